// The core's file and format plumbing: file handles and whole-file input,
// the line reader, the output buffer with deflate and inflate, the
// big-endian chunk slots, number text and output patterns, the format and
// type tables, identification and the read and save dispatch, the generic
// writers and the point-cloud colour output.
#pragma once

#include <cstdint>
#include <string>

#include "io/grid_save_modes.h"
#include "io/iotypes.h"
#include "model/lists.h"

class TPlanScope;
class TVexaBase;
class TWriteRun;
struct TStagedFiles;
struct tag_CLOUD_COLOR_RGB;
struct tag_CONNECTS;
struct tag_DXF_DATA;
struct tag_DXF_LAYER;
struct tag_FVECTOR;
struct tag_FVECTORS;
struct tag_INMEM_BUFFER;
struct z_stream_s;

class TIoPart {
public:
  explicit TIoPart(TVexaBase& core);
  ~TIoPart();
  TIoPart(const TIoPart&) = delete;
  TIoPart& operator=(const TIoPart&) = delete;

  TVexaBase& core;

  // ---- releases that save scopes run (TExportScope::Release) ---------------------------
  int Z_UnInitializeDeflate();
  void aka_Free_DummyLimb();
  void Cleanup_Cloud_Color_Output();

  // ---- file handles, whole-file input, text lines ------------------------------------
  // Handles are opaque: 0 means no file.
  int identifyingFile = 0;   // content tests run: long lines are cut silently
  int lineEndedByCR = 0;     // line reader: the last line ended with a carriage return
  uint8_t lastLineByte = 0;  // line reader: the last byte it classified
  int clipMapSaving = 0;
  int openWriteFailures = 0;
  int memoryInput = 0;       // a file is being served from a memory image: named files count as present

  uint64_t MyFileOpen(const char* path, int mode);
  int MyFileExists(const char* path);
  uint64_t MyFile_OpenWrite(const char* path);
  void MyFileClose(uint64_t handle);
  void MyFileRewind(uint64_t handle, struct tag_INMEM_BUFFER* buffer);
  int64_t MyFileTell(uint64_t handle, struct tag_INMEM_BUFFER* buffer);
  int64_t MyFileSeek(uint64_t handle, int64_t offset, int origin, struct tag_INMEM_BUFFER* buffer);
  int64_t GetFileSize(uint64_t handle, struct tag_INMEM_BUFFER* buffer);
  int64_t MyFileRead(uint64_t handle, void* destination, int64_t count, struct tag_INMEM_BUFFER* buffer);
  int64_t MyFileWrite(uint64_t handle, const void* data, int64_t count);
  void Alloc_readMemBuffer(uint64_t handle, struct tag_INMEM_BUFFER* buffer);
  void Free_readMemBuffer(struct tag_INMEM_BUFFER* buffer);
  // The first `limit` bytes of a file in one read, for a content test that
  // looks only as far as its format needs (released with Free_readMemBuffer).
  void Alloc_headMemBuffer(uint64_t handle, struct tag_INMEM_BUFFER* buffer, int64_t limit);
  void Read_Ascii_Line(uint64_t handle, char* line, int lineSize, struct tag_INMEM_BUFFER* buffer);
  void Read_Ascii_Line_Bytes(uint64_t handle, char* line, int lineSize, struct tag_INMEM_BUFFER* buffer);
  void Skip_Paired_LF(struct tag_INMEM_BUFFER* buffer);
  const char* Line_In_Window(struct tag_INMEM_BUFFER* buffer, int lineSize, const char** end);
  // Consumes the line [p, p + k) of the window and the byte k that ends it.
  const char* Take_Window_Line(struct tag_INMEM_BUFFER* buffer, const char* p, int64_t k, const char** end);
  // The next line as Read_Ascii_Line reads it, as [return, *end): the
  // buffer's own bytes when the whole line lies in its window (valid until
  // the next read), else copied into `line`. Either may hold a zero byte.
  const char* Read_Ascii_Line_View(uint64_t handle, char* line, int lineSize, struct tag_INMEM_BUFFER* buffer,
                                   const char** end);
  // The read position of a loaded buffer (false without one) or of a handle.
  bool InMem_Position(const struct tag_INMEM_BUFFER* buffer, int64_t* position);
  int64_t Handle_Position(void* handle);

  // ---- shared output buffer, deflate and inflate ----------------------------------------
  int zStageCount = 0;                    // bytes waiting in deflateBuffer
  struct z_stream_s* zStream = nullptr;   // the deflate stream of one ZGL write

  void Start_outFileBuffer();
  int64_t CopyTo_outFileBuffer(uint64_t handle, const void* data, int64_t count);
  void Flush_outFileBuffer(uint64_t handle, int mode);
  void Flush_Stop_outFileBuffer(uint64_t handle);
  int Z_InitializeDeflate();
  // While `runs` is on, a ZGL write deflates what it is given for runs
  // (zlib's run-length strategy): a picture's digits, which it keeps about
  // as small as level 9 does, several times faster. Nothing for other writes.
  void Z_Deflate_Runs(uint64_t handle, bool runs);
  int64_t Read_ZGL_File(uint64_t handle, int copy, int64_t destinationSize, void* destination);

  // ---- big-endian chunk slots ------------------------------------------------------------
  uint32_t chunkID = 0;
  uint32_t chunkSize = 0;
  int chunkOdd = 0;
  uint8_t chunkPad = 0;
  uint8_t chunkUInt8 = 0;
  uint16_t chunkEdge[2] = {};
  uint16_t chunkFace[3] = {};
  uint16_t chunkUWord = 0;
  int16_t chunkWord = 0;
  uint32_t chunkULong = 0;
  int32_t chunkLong[4] = {};
  double chunkDouble = 0;
  float chunkFloat[3] = {};
  int32_t chunkLVector[3] = {};
  double chunkPoint[3] = {};

  void ReadChunk_Header(uint64_t handle, struct tag_INMEM_BUFFER* buffer);
  void ReadChunk_ID(uint64_t handle, struct tag_INMEM_BUFFER* buffer);
  void ReadChunk_Pad(uint64_t handle, struct tag_INMEM_BUFFER* buffer);
  void ReadChunk_UWord(uint64_t handle, struct tag_INMEM_BUFFER* buffer);
  void ReadChunk_Word(uint64_t handle, struct tag_INMEM_BUFFER* buffer);
  void ReadChunk_ULong(uint64_t handle, struct tag_INMEM_BUFFER* buffer);
  void ReadChunk_Long1(uint64_t handle, struct tag_INMEM_BUFFER* buffer);
  void ReadChunk_Long2(uint64_t handle, struct tag_INMEM_BUFFER* buffer);
  void ReadChunk_Long3(uint64_t handle, struct tag_INMEM_BUFFER* buffer);
  void ReadChunk_Long4(uint64_t handle, struct tag_INMEM_BUFFER* buffer);
  void ReadChunk_Float1(uint64_t handle, struct tag_INMEM_BUFFER* buffer);
  void ReadChunk_Float2(uint64_t handle, struct tag_INMEM_BUFFER* buffer);
  void ReadChunk_Float3(uint64_t handle, struct tag_INMEM_BUFFER* buffer);
  void ReadChunk_Double(uint64_t handle, struct tag_INMEM_BUFFER* buffer);
  void ReadChunk_LVector(uint64_t handle, struct tag_INMEM_BUFFER* buffer);
  void ReadChunk_Edge(uint64_t handle, struct tag_INMEM_BUFFER* buffer);
  void ReadChunk_Face(uint64_t handle, struct tag_INMEM_BUFFER* buffer);
  void ReadChunk_Point(uint64_t handle, struct tag_INMEM_BUFFER* buffer);
  void ReadChunk_F2Dot14(uint64_t handle, struct tag_INMEM_BUFFER* buffer);
  void SkipChunk_Data(uint64_t handle, struct tag_INMEM_BUFFER* buffer);
  void WriteChunk_Header(uint64_t handle);
  void WriteChunk_ID(uint64_t handle);
  void WriteChunk_Pad(uint64_t handle);
  void WriteChunk_UInt8(uint64_t handle);
  void WriteChunk_UWord(uint64_t handle);
  void WriteChunk_Word(uint64_t handle);
  void WriteChunk_ULong(uint64_t handle);
  void WriteChunk_Long1(uint64_t handle);
  void WriteChunk_Long2(uint64_t handle);
  void WriteChunk_Long3(uint64_t handle);
  void WriteChunk_Long4(uint64_t handle);
  void WriteChunk_Float1(uint64_t handle);
  void WriteChunk_Float2(uint64_t handle);
  void WriteChunk_Float3(uint64_t handle);
  void WriteChunk_Double(uint64_t handle);
  void WriteChunk_LVector(uint64_t handle);
  void WriteChunk_Edge(uint64_t handle);
  void WriteChunk_Face(uint64_t handle);
  void WriteChunk_Point(uint64_t handle);

  // ---- number text and output patterns ---------------------------------------------------
  void FormatOutFloat(char* text, int textSize, const char* pattern, double value);
  // A number pattern looked at once for a run of numbers.
  struct OutPattern {
    const char* text = nullptr;
    bool own = false;  // one of the writers' own patterns
    int minInt = 0, minDec = 0, maxDec = 0;
  };
  static OutPattern Take_Out_Pattern(const char* pattern);
  // FormatOutFloat's text (at most 39 bytes) put at `to`, which has room for
  // 64; returns its end.
  char* Put_Out_Float(char* to, const OutPattern& pattern, double value);
  const char* MyFormatInteger(int value);
  // "#.###...;;0" or "0.0##...;;0" with `decimals` places; returns the smallest step.
  static double Build_Out_Pattern(char* pattern, int patternSize, int dropZeros, int decimals);
  // The absolute value, at most 15 and at least `low`.
  static int Clamp_Decimals(int value, int low);
  void Set_vertOutFormatStr();
  void Set_transOutFormatStr(int decimals);
  void Set_normOutFormatStr();
  void Set_attrOutFormatStr();
  void Scale_FVector_By_OutFactor(tag_FVECTOR* out, const tag_FVECTOR* in);
  // Whether the output factors turn normals: unequal, or not all positive.
  bool Normals_Follow_OutFactor() const;
  // A corner normal as written: it follows the output factors (a negative
  // product's faces are reversed for the write, which negates it first).
  void Scale_Normal_By_OutFactor(float n[3]) const;
  // (x, y, z) as written: the output scale times its offset from the
  // drawing centre. Inline for writers that scale every corner.
  static void Scale_For_Output(const double scale[3], const double centre[3], double x, double y, double z,
                               double out[3]) {
    out[0] = scale[0] * (x - centre[0]);
    out[1] = scale[1] * (y - centre[1]);
    out[2] = scale[2] * (z - centre[2]);
  }

  // ---- format tables ----------------------------------------------------------------------
  const char* typeLabels[kTypeLabelCount] = {};
  char defaultOpenPatterns[kFileKinds][40] = {};
  char defaultSavePatterns[kFileKinds][20] = {};
  char defaultAttributePatterns[2][20] = {};
  char openPatterns[kFileKinds][40] = {};
  char savePatterns[kFileKinds][20] = {};
  char attributePatterns[2][20] = {};
  // The folder each kind was last read from and written to; the kinds the
  // thumbnail run reads (thumbKinds2: those the format table marks).
  char inFolders[kFileKinds][260] = {};
  char outFolders[kFileKinds][260] = {};
  int thumbKinds[kFileKinds] = {}, thumbKinds2[kFileKinds] = {};

  // ---- type selection -----------------------------------------------------------------------
  int toDemFlag = 0;
  int imagineVersion = 1;
  int ascii3ds = 0;
  int binaryTrueSpace = 0;

  // ---- type lists for display ------------------------------------------------------------------
  // inTypeShown, outTypeShown and the two switches are preferences; declared here until they land.
  uint8_t inTypeShown[kInputTypes] = {};
  uint8_t outTypeShown[kOutputTypes] = {};
  uint8_t inTypeEnabled[kInputTypes] = {};
  uint8_t outTypeEnabled[kOutputTypes] = {};
  int inComboTypes[kInputTypes] = {};
  int outComboTypes[kOutputTypes] = {};
  int inRowIndex[kInputListRows] = {};
  int inLabelCount = 0;
  int outLabelCount = 0;
  char inDisplayLabels[kInputTypes + 1][80] = {};
  char outDisplayLabels[kOutputTypes + 1][80] = {};
  char outTypeFilters[kOutputTypes + 1][80] = {};  // save-box filter of each listed output type, filled with the type lists
  // The listed output type that writes the work area's own file (of its
  // kind, the pattern of its extension first), or -1: what a work area not
  // yet saved proposes in the save box.
  int Own_Output_Type();

  void Set_inTypeLabels();
  void Set_outTypeLabels(int showXyzOnDem);

  // ---- identification and reading ----------------------------------------------------------------
  int measureLocationsMode = 0;  // the measure page's picking mode; cleared before every read
  // The path in inputPath was given outside the open box (the command line):
  // the master read shows no box, and a missing or empty file is reported as
  // the box would have kept it from being chosen.
  int givenInputPath = 0;

  int Universal_File_Indentifier();
  int Universal_File_Match(uint64_t handle, const char* extension);
  int ImportFlag_File_Match(uint64_t handle, const char* extension);
  void Do_Read_Files();
  void Universal_Reader();
  void Say_Layer_Names_Changed();
  // Whether the input file would be read into the model held (Add New
  // File): one missing, empty, of no known kind or of a kind that is not
  // added is said now, before the model is touched.
  bool File_Can_Be_Added();
  void Do_Master_Read();
  // The two halves of the master read: the open box (false when cancelled;
  // when adding, it offers only the formats that can be added), and the
  // read of inputPath into the cleared work area.
  bool Choose_Input_File(bool addListing = false);
  // keptPath and keptType name the work area's own file, for a read that
  // gives the work area back (null: inputPath and the input type as they are).
  void Read_Chosen_File(const char* keptPath = nullptr, int keptType = -1);

  // ---- the work area a read replaces ----
  // Closes the work area's pages and view and clears it, the DXF import
  // options kept, before a read of `kind` into it; in the window, for a kind
  // whose reader asks first (kReadAsksFirst), holds all of that back until
  // the reader calls Begin_Building, once its questions are answered and
  // before it makes anything. A read that ends with the work area still held
  // (a Cancel, a file refused before anything was made) gives it back as it
  // was: its layers, totals, title and file. keptPath and keptType as above;
  // with keepCamera the model read keeps the work area's camera.
  void Clear_For_Read(int kind, const char* keptPath = nullptr, int keptType = -1, bool keepCamera = false);
  void Begin_Building();
  bool Work_Area_Held() const { return held_.active; }
  // The held work area's own file name and input type label, which the
  // window still shows while the reader asks.
  const char* Held_File_Name() const { return held_.fileName.c_str(); }
  const char* Held_Format_Label() const { return held_.formatLabel.c_str(); }

  // Content tests, each handed to its format object; 0 until that format lands.
  int Check_If_3DMF(uint64_t handle);
  int Check_If_3DStudio(uint64_t handle);
  int Check_If_CableMod(uint64_t handle);
  int Check_If_Collada(uint64_t handle);
  int Check_If_DirectX(uint64_t handle);
  int Check_If_DXF(uint64_t handle);
  int Check_If_GeoGratis_Canada(uint64_t handle);
  int Check_If_IFF(uint64_t handle);
  int Check_If_Imagine(uint64_t handle);
  int Check_If_ISO8211(uint64_t handle);
  int Check_If_Kerkythea(uint64_t handle);
  int Check_If_LAS(uint64_t handle);
  int Check_If_Lightscape(uint64_t handle);
  int Check_If_LightWave(uint64_t handle);
  int Check_If_Maya_RTG(uint64_t handle);
  int Check_If_MICRODEM(uint64_t handle);
  int Check_If_Modo(uint64_t handle);
  int Check_If_RealiMation(uint64_t handle);
  int Check_If_SatelliteToolKit(uint64_t handle);
  int Check_If_SceneryAnimator(uint64_t handle);
  int Check_If_Sculpt(uint64_t handle);
  int Check_If_trueSpace(uint64_t handle);
  int Check_If_VideoScape(uint64_t handle);
  int Check_If_VistaPro(uint64_t handle);
  int Check_If_VRML(uint64_t handle);
  int Check_If_Wavefront(uint64_t handle);
  int Check_If_XSI(uint64_t handle);
  int Check_If_XYZ(uint64_t handle);

  // After-read checks between a reader and the after-read pipeline.
  void Post_Read_Processing();

private:
  void Clear_Work_Area_Now(bool keepCamera);
  void Give_Back_Held_Work_Area();
  struct tag_HELD_WORK_AREA {
    bool active = false;
    std::string path, folder, fileName, formatLabel;
    int inputType = 0;
    bool keepCamera = false;
  } held_;

public:

  // ---- save dispatch ----------------------------------------------------------------------------
  int outNameChosen = 0;        // the save command already asked for the name
  int demSaveMode = 0;          // elevation-grid save mode for one save (0 normal)
  int avatarPosing = 0;         // the avatar page poses the model
  int viewpointWriting = 0;     // the Viewpoint writer runs (OBJ vertices keep +y)
  int outputOpenedBySave = 0;   // the writer opened outputPath for writing in this save
  int outputOpenTried = 0;      // the writer tried to open outputPath for writing
  int outputWriteFailures = 0;  // writes of this save that did not take every byte
  int nonFiniteWritten = 0;     // numbers of this save's text that were not finite
  bool vertexDigitsWritten = false;  // the master save wrote coordinates with the vertex decimals
  int watchOutputOpen = 0;      // set while the dispatch runs a writer: the files it writes are staged
  int stagingPaused = 0;        // set while a writer writes a scratch file of its own: that file is not staged
  // A file a save writes goes to a staged file beside its target and takes the
  // target's place only when the whole save succeeded, so a failed save leaves
  // what was there; devices and pipes are written in place.
  struct StagedFile;                   // io/staged_files.h
  TStagedFiles& stagedFiles;           // owned; io/staged_files.h
  const StagedFile* Staged_File(const char* path) const;
  // Puts every staged file in its target's place (keep) or removes it.
  void Finish_Staged_Files(int keep);
  int tdddCloudColors = 0;      // the Imagine save split coloured clouds for its writer
  // The points a master save's writers wrote elsewhere than they lie (a
  // format of whole units, or of a narrow range): how many were written,
  // moved and by how much at most, and how many lay past the format's range
  // (from `lowest` to `highest`). Said with what it left out.
  struct TPointsMoved {
    int64_t written = 0, moved = 0, clamped = 0;
    double most = 0, lowest = 0, highest = 0;
    void Note(const double held[3], const double put[3], bool past) {
      ++written;
      double d = 0;
      for (int k = 0; k < 3; ++k) {
        const double by = held[k] > put[k] ? held[k] - put[k] : put[k] - held[k];
        if (by > d) d = by;
      }
      if (past) {
        ++clamped;
      } else if (d > 0) {
        ++moved;
        if (d > most) most = d;
      }
    }
    // A point as a format of whole 32-bit numbers holds it: cut toward zero,
    // one past their range at its nearest end.
    void Whole_Units(const double held[3], int32_t out[3]);
    // A point as Imagine's fixed-point numbers hold it (1/65536 of a unit,
    // up to 32768): only what lies past them is noted.
    void Imagine_Fixed(const double held[3], int32_t out[3]);
  };
  TPointsMoved pointsMoved;
  // The layers whose shininess a writer of the master save held to the most
  // its format holds; said with what the save left out.
  struct TShininessHeld {
    int layers = 0;
    char first[80] = {};  // the first layer's name
    float most = 1, highest = 0;
    const tag_DXF_LAYER* seen[32] = {};  // layers counted already (the first 32)
  };
  TShininessHeld shininessHeld;
  // What the stored read options did to the data of the read under way,
  // as its reader noted it; a quiet run says it once.
  struct TReadOptionsUsed {
    double inputScale = 1;  // the input scale factor the coordinates were multiplied by
    double zScale = 1;      // the XYZ Z scale factor the heights were multiplied by
    int arcs = 0;           // arcs and circles divided as Segments Per Arc sets
    int primitives = 0;     // VRML cones, cylinders and spheres given the stored crease angles
    int lightsMerged = 0;   // VRML lights taken as one within the stored merge distance
    bool kmzFactors = false;  // a KMZ's altitude, turns and scale applied to its vertices
  };
  TReadOptionsUsed readOptionsUsed;
  // The shininess of `layer` as a format that holds at most `most` writes
  // it; noted when it had to be cut.
  float Shininess_Within(const tag_DXF_LAYER* layer, float most);

  void Do_Master_Save();
  int Get_outFileName();
  int Settle_Output_Name();
  // Set when a writer of the master save wrote its file whole.
  int workWritten = 0;
  // The files the last master save wrote, in order (a per-layer save writes several).
  struct TSavedFiles;                  // io/staged_files.h
  TSavedFiles& savedFiles;             // owned
  // The run whose reads and writes are noted, and the settled plan of the
  // save running now (io/write_plan.h); null when none.
  TWriteRun* writeRun = nullptr;
  const TPlanScope* savePlan = nullptr;
  void Do_Save_Other_Files();
  void Do_Save_TDDD_File();
  // A write problem: a box, or a line on stderr in a silent run (never blocks).
  void Report_Write_Problem(const char* text, const char* title);

  // ---- generic writers ---------------------------------------------------------------------------------
  int textIndent = 0;          // indent level of the text writers
  int dxfColorOut = 0;         // write group 62 with each entity
  int objTexelBase = 0;        // running OBJ / trueSpace texture-coordinate base
  int objNormalBase = 0;       // running OBJ normal base
  // RWX writer state the generic writers share with it.
  int rwxVertexBase = 0;
  int rwxVertexLabelCount = 0;
  int rwxPrelightPending = 0;
  char rwxPrelightText[3][40] = {};
  // "Block Name" of the Lightscape page: kept, but the writer names its block
  // after the output file.
  char lightscapeBlockName[80] = {};
  char rwxProtoName[80] = {};  // "Prototype Name" of the export options
  // The avatar bounding box that stands in for a layer's mesh in RWX and
  // trueSpace output while "Avatar" and "Save As Bounding Boxes" are on.
  tag_FVECTORS* dummyLimbVertexs = nullptr;
  tag_CONNECTS* dummyLimbFaces = nullptr;
  void aka_Alloc_DummyLimb();
  void aka_SetVertices_DummyLimb(tag_DXF_DATA* chunk);
  char outNumberText[5][40] = {};

  void WritePoints(uint64_t stream, tag_DXF_DATA* chunk, int firstLabel, int multiMaterial);
  bool Write_Point_Of_Kind(uint64_t stream, const tag_FVECTOR& v, const tag_FVECTOR& s, bool listMode, int& label);
  void WriteAllPoints(uint64_t stream, tag_DXF_DATA* firstChunk);
  int WriteFaces(uint64_t stream, tag_DXF_DATA* chunkList, tag_DXF_LAYER* layer, int base, int multiMaterial);
  int WriteAllFaces(uint64_t stream, tag_DXF_DATA* firstChunk, int base);
  int Write2DEdges(uint64_t stream, tag_DXF_DATA* chunkList, tag_DXF_LAYER* layer, int base);
  int WriteAll2DEdges(uint64_t stream, tag_DXF_DATA* firstChunk, int base);
  void Write_LP_Entity(uint64_t stream, tag_FVECTOR* a, tag_FVECTOR* b, tag_FVECTOR* c, tag_FVECTOR* d,
                       tag_DXF_LAYER* layer);
  // Text lines of lineBuffer through each format's line writer.
  int64_t Write_Text_Buffer(uint64_t stream, int indent, int newline, int alwaysIndent);
  int64_t aka_Write_WFT_Buffer(uint64_t stream, int indent);
  int64_t aka_Write_VRML_Buffer(uint64_t stream, int indent, int newline);
  int64_t aka_Write_X3D_Buffer(uint64_t stream, int indent);
  int64_t aka_Write_Open_Inventor_Buffer(uint64_t stream, int indent);
  int64_t aka_Write_POV_Buffer(uint64_t stream, int indent);
  int64_t aka_Write_RWX_Buffer(uint64_t stream, int indent);
  // The RWX writer's material and texture statements for one layer; the first
  // call of a clump passes firstWritten 0, which starts from the defaults.
  void aka_Write_RWX_Material(uint64_t stream, int firstWritten, tag_DXF_LAYER* layer, int level);
  void aka_Write_RWX_Texture(uint64_t stream, tag_DXF_LAYER* layer, int level);
  void aka_Write_DXF_String(uint64_t stream, int code, const char* text);
  void aka_Write_DXF_Name(uint64_t stream, int code, const char* name);
  void aka_Write_DXF_Int(uint64_t stream, int code, int value);
  void aka_Write_DXF_Float(uint64_t stream, int code, double value);
  void aka_Write_3DS_Float3(uint64_t stream, float x, float y, float z);

  // ---- point-cloud colour output -------------------------------------------------------------------------
  int32_t cloudPenCounts[256] = {};
  int32_t cloudPenFills[256] = {};
  tag_FVECTOR** cloudPenVertices[256] = {};
  TMy_Pointer_List cloudSourceLayers, cloudColorLayers, cloudColorChunks;

  void Set_Cloud_Color_RGB(tag_CLOUD_COLOR_RGB* record, float red, float green, float blue);
  void Find_DXF_Pen_For_Cloud_Colors(tag_DXF_DATA* chunk);
  int Setup_Cloud_Color_Output(tag_DXF_DATA* firstChunk);
  void Get_Cloud_Color_Layer_Totals();

  // ---- pictures beside the output (textures/relocate.cpp) ---------------------------------------------------
  // False when the save must fail: a picture held in the model found no file.
  bool Copy_Textures_On_Save();

  // ---- scale log -----------------------------------------------------------------------------------------
  void Write_OutScaleFactor();
};
