// The texture subsystem's state and routines that its own code, the texture
// list and the writers use: picture readers, texture names for output, the
// per-corner UV lists, projections, the UV projection file and clip-map
// objects, and the texture folders. Read_Bitmap belongs to the picture part
// (app/picture_part.h); the relocation choices stay core members because the
// export dialog's settings table names them through member pointers; the
// clip-map command stays a core member.
#pragma once

#include <cstdint>

#include "textures/texture_types.h"

class TVexaBase;
class TMy_Bitmap;
struct tag_DXF_DATA;
struct tag_DXF_LAYER;
struct tag_FTEXEL;
struct tag_INMEM_BUFFER;
struct tag_MY_FILE_PATH;
struct tag_OGL_TEXTURE;
struct tag_VERTUV;
struct tag_CORNER_TEXELS;

class TTexturesPart {
public:
  explicit TTexturesPart(TVexaBase& core);
  TTexturesPart(const TTexturesPart&) = delete;
  TTexturesPart& operator=(const TTexturesPart&) = delete;

  TVexaBase& core;

  tag_MY_FILE_PATH* textureFolders = nullptr;  // searched in order; each ends with a backslash

  // ---- pictures -------------------------------------------------------------------------
  // Picture-to-model conversion: 2 points, 1 elevation grid, other values outline.
  int bitmapConvertMode = 0;
  tag_IFF_STATE iffState = {};
  // Set while a picture is read into the input map, where a palette picture
  // stays one byte a pixel; everywhere else it becomes true colour.
  bool inputMapRead = false;

  int Read_BMP_File_To_TBitmap(const char* path, TMy_Bitmap* bitmap);
  void Write_BMP_File(const char* path);
  void Read_inputMap8_File(const char* path);
  // Whether the picture, weighed from its header with the conversion that
  // follows, may be read for it; false after saying why.
  bool Weigh_Conversion(const char* path);
  void Read_BMP_File_To_input8(const char* path);
  int Read_IFF_File(const char* path, TMy_Bitmap* bitmap);
  int Is_It_IFF(uint64_t handle, struct tag_INMEM_BUFFER* buffer);
  void Close_scrIFF();
  // The chunks of an open IFF picture into the bitmap: 1 when a picture was
  // made. `path` names the picture in a refusal.
  int Decode_IFF_Picture(uint64_t handle, struct tag_INMEM_BUFFER* buffer, TMy_Bitmap* bitmap, const char* path);
  bool Open_IFF_Canvas(const char* path);
  // A picture read as points or as a grid goes to the extrusion engine's converters.
  void aka_Make_XYZ_From_Bitmap();
  void aka_Make_DEM_From_Bitmap();

  // ---- texture names for output -------------------------------------------------------------
  void Get_Texture_Mask_Output_Filename(const char* outputPath, const char* folder, const char* name,
                                        const char* extension, char* result, int resultSize, int mode);
  void Get_Partial_TexturePath(const char* folder, const char* outputPath);
  void Set_Texture_Read_Filter(char* buffer, int size, int kind);

  // ---- relocation and copying of pictures -------------------------------------------------
  int Relocate_Textures(const char* destination, int overwrite, int format);
  int Convert_And_Save_Bitmap(const char* source, const char* target, TMy_Bitmap* picture);
  // A target that exists is replaced only with `overwrite` 1; otherwise it
  // counts as the copy only when it holds the very bytes of the source.
  int Copy_Bitmap_File(const char* source, const char* target, int overwrite, int embedded, int nameMode);
  // The picture `source` put into `folder` as `name` + `ext` (converted when
  // `picture` is given), or, when a different file of that name is there,
  // under the first free "name-N" instead: a file of the name holding the
  // same bytes is the copy. False when nothing could be written; else
  // `placed` (80 bytes) holds the name used, without folder or extension.
  bool Place_Picture(const char* source, const char* folder, const char* name, const char* ext, int embedded,
                     TMy_Bitmap* picture, char* placed);

  // ---- texture list and texture search --------------------------------------------------------
  int textureListPending = 0;        // a rebuild was asked for while drawing was suspended
  char thumbnailUVFolder[260] = {};  // texture folder of a command-line thumbnail run

  static bool Is_Pseudo_Folder(const char* folder);
  // The folder a written file may name a picture by: none for the in-memory
  // folders, which name no place on disk.
  static const char* Writable_Folder(const char* folder);
  void Get_In_Filepath(char* buffer, int size);
  tag_OGL_TEXTURE* Alloc_Ogl_Texture();
  void Free_Ogl_Texture(tag_OGL_TEXTURE* texture);
  // The node's texture and the node itself, the layers' links to it left as
  // they are: for callers that clear those in one pass of their own.
  void Release_Ogl_Texture(tag_OGL_TEXTURE* texture);
  void Fill_OglTextureList();
  void Expand_Texture_Mask_Relative_Path();
  void Check_Texture_Mask_Names();
  // After a read: each texture and mask the layers name that is neither a
  // file nor held in the model is noted as left out (those the search asked
  // about are not).
  void Note_Pictures_Not_Found();
  // A picture a writer could not read (folder, name and extension joined),
  // noted as left out with why: not there, or there and no picture.
  void Note_Picture_Not_Read(const char* path);
  void Add_Texture_Folder(const char* folder);
  void Update_MaskColor_Change(tag_DXF_LAYER* layer);

  // ---- per-corner UV lists for writers --------------------------------------------------------
  double uvTolerance = 1e-4;  // sort tolerance of texture coordinates

  void Set_uvOutFormatStr();
  tag_VERTUV* Alloc_One_vertexUVList(int count);
  void Free_One_vertexUVList(tag_VERTUV* list);
  // The lists as the writer of `kind` takes them (its texture origin and quads).
  void Alloc_vertexUVLists(tag_DXF_DATA* first, int kind);
  void Alloc_vertexUVLists(tag_DXF_DATA* first);  // for the kind being written
  void Free_vertexUVLists(tag_DXF_DATA* first);
  // Whether the writer of `kind` numbers texture coordinates at all now, and
  // whether a chunk's corners are taken as quads.
  bool UV_Lists_Wanted(int kind) const;
  bool UV_Quad_Mode(const tag_DXF_DATA* c) const;
  // The numbering of one chunk's lists, for a kind whose entries carry no
  // positions, without their per-corner records: 1 when numbered, 0 for a
  // chunk with nothing to number, -1 when memory ran short (nothing held).
  int Number_Corner_Texels(tag_DXF_DATA* c, int kind, tag_CORNER_TEXELS* out);
  static void Free_Corner_Texels(tag_CORNER_TEXELS* texels);
  void Alloc_vertNormUVLists(tag_DXF_DATA* first);
  void Free_vertNormUVLists(tag_DXF_DATA* first);
  // Clears the layer's face texture coordinates; the number of chunks that had any.
  int Remove_UV_Coordinates(tag_DXF_LAYER* layer);
  void Check_Texel_For_NAN(tag_FTEXEL* texel);

  // ---- texture coordinates by projection ------------------------------------------------------
  // The layer's texture transform, row-major, for column vectors (u, v, 0, 1).
  double textureTransformMatrix[4][4] = {};
  void Get_textureTransformMatrix(tag_DXF_LAYER* layer);
  // 1 when done; 0 for no layer, an elevation grid, a layer without mesh
  // chunks, or no memory. The other two answer the number of chunks done.
  int Create_Planar_UV_Coordinates(tag_DXF_LAYER* layer);
  int Create_Cylindrical_UV_Coordinates(tag_DXF_LAYER* layer);
  int Create_Spherical_UV_Coordinates(tag_DXF_LAYER* layer);
  // The UV projection file (".auv") of every layer's transform, projection and
  // planar sides. Reading changes the layers of matching names, and none when
  // the file is refused (with a message); 1 when it was read.
  int Read_Auv_File(const char* path);
  int Save_Auv_File(const char* path);
  void Set_TexelFlag_All_Layers();
  void MoveTextureOriginToBottom(tag_DXF_DATA* chunk);

  // ---- the clip-map object being saved ------------------------------------------------------
  // While `clipMapSaving` is set the writers save the clip-map rectangle: its
  // height and width in model units, and whether its texture carries the mask
  // in an alpha channel. The clip-map tool sets them.
  double clipMapHeight = 0, clipMapWidth = 0;
  int clipMapHasAlpha = 0;

  // ---- clip-map objects ------------------------------------------------------------------------
  // The folders of the objects and of the copied pictures (each ends in a
  // separator), and the last picture added to the list. They are kept in
  // the preferences' remembered folders (bound in the constructor).
  char (&clipMapObjectPath)[260];
  char (&clipMapCopyPath)[260];
  char (&clipMapLastPath)[260];
  // The picture's proportions with its longer side 250 pixels.
  int clipMapPreviewWidth = 0, clipMapPreviewHeight = 0;
  void SetVerts_ClipMapObject(tag_DXF_DATA* chunk, double width, double height);
  // 1 when the picture is ready to be saved; 0 when it is skipped.
  int Set_ClipMapObject(tag_DXF_DATA* chunk, const char* path);
  void Save_ClipMapObject(tag_DXF_DATA* chunk, const char* path);
  // The clip-map run behind its command: the dialog, the rectangles built and
  // saved one picture after another, the work area cleared at the end.
  void Make_Clip_Map_Object();
};
