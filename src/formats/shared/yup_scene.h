// What the Y-up scene writers share (VRML, X3D and Open Inventor): the
// layout a write takes and the values it switches for it, the camera frame
// of the bounding box, what a layer gives, its lists written as lines, and
// outside text made safe inside quotes and markup.
//
// Every position goes out as (x, z, -y) after the output origin and scale;
// every triangle with its corners reversed (third, second, first).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "formats/kit/line_writer.h"

class TVexaBase;
class TExportScope;
struct TLayerTreeNode;
struct tag_DXF_DATA;
struct tag_DXF_LAYER;

// Chunk kinds as these writers see them.
bool Yup_Faces(const tag_DXF_DATA* c);   // vertices and faces
bool Yup_Lines(const tag_DXF_DATA* c);   // vertices and edges, no faces
bool Yup_Points(const tag_DXF_DATA* c);  // vertices alone

// Formats one line into the core's line buffer and writes it at `level`
// (two blanks a level unless NoIndent) with the line end; nothing once the
// write has failed.
void Yup_Line(TVexaBase& v, uint64_t stream, int level, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

// The start every scene write shares: nothing without a path or chunks;
// counters cleared and CR LF; the grid's write step asked; the file kind
// set for the write and the file opened with `message` shown. False when
// nothing is written (an open that failed is counted).
bool Yup_Open(TVexaBase& v, TExportScope& out, const char* path, tag_DXF_DATA* first, int kind, const char* message);
// Splits coloured point clouds into temporary colour layers for the write
// when the model is no grid and SavePointCloud and VColorDivide are on and
// `wanted`; 1 when the layers exist (they go when the scope ends).
int Yup_Cloud_Colors(TVexaBase& v, TExportScope& out, tag_DXF_DATA* first, bool wanted);
// The four number patterns of a write.
void Yup_Set_Patterns(TVexaBase& v);
// The end: the file flushed and closed (a failed flush is a failed write),
// the path taken as the model's file name after a complete write, "."
// shown.
void Yup_Finish(TVexaBase& v, TExportScope& out, const char* path);

// Keeps QuadFace (then off), the output origin and centre, Avatar and
// HierarchyOutput in the write's scope, then chooses the layout: avatar
// when asked, allowed and a shown layer carries the pelvis tag; else the
// layer tree when asked, allowed and the tree has a node; else flat. The
// first two copy every layer's pivot into its working pivot and put the
// origin at 0 (on the pelvis, at its height or the model's lowest point,
// for an avatar). Returns 1 for a nested layout.
int Yup_Choose_Layout(TVexaBase& v, TExportScope& out, bool allowed);

// Frees the per-corner lists from `first` on now and when the scope ends,
// then builds those the options ask for (not for a grid). Colour lists only
// with `colours`.
void Yup_Build_Lists(TVexaBase& v, TExportScope& out, tag_DXF_DATA* first, bool colours);

// The cameras' frame: 1.5 times the largest scaled extent, and the model's
// centre relative to the output origin, scaled.
struct Yup_Frame {
  double d, cx, cy, cz;
};
Yup_Frame Yup_Camera_Frame(const TVexaBase& v);

// One of the six fixed views around the frame: its name, the position in
// output axes and the axis-angle orientation text.
struct Yup_View {
  const char* name;
  double position[3];
  const char* orientation;
};
Yup_View Yup_Camera_View(const Yup_Frame& f, int which);
// Whether a viewpoint of this DEF name and description is one of the six
// views the writers add ("VP3", "Back"), so that a file they wrote reads
// back with only the cameras the user's model held.
bool Yup_Is_Own_View(const char* defName, const char* description);

// How a VRML97 or X3D file spells a viewpoint: its head (with its number),
// its position (three numbers), orientation, field of view and description
// (one text each), one level in, and its close.
struct Yup_Viewpoint_Words {
  const char *head, *position, *orientation, *fieldOfView, *description, *close;
};
// The fixed views that `nodes` asks for (bit 4 << i for view i) at `level`,
// their numbers formatted in slots 0 to 2.
void Yup_Write_Viewpoints(TVexaBase& v, uint64_t stream, int nodes, int level, const Yup_Viewpoint_Words& words,
                          char (*numberText)[40]);

// What one layer gives: face, line and point shapes, and what the face
// shape carries. `cloudColorOutput` says the temporary colour layers exist.
struct Yup_Marks {
  bool face = false, line = false, point = false;
  bool normal = false, color = false, uv = false;
  bool pointColor = false;  // point-cloud colours with VertexColors
  bool gridUv = false;      // a textured grid with UV on
};
Yup_Marks Yup_Layer_Marks(TVexaBase& v, tag_DXF_LAYER* layer, tag_DXF_DATA* first, int cloudColorOutput);
// True when the layer may be written at all: shown, and the grid's own
// layer when the model is a grid.
bool Yup_Writable(const TVexaBase& v, const tag_DXF_LAYER* layer, const tag_DXF_DATA* first);

enum class Yup_List { kNormal, kColor, kUv };
// The distinct values of the layer's face chunks that hold the list, one
// line each: normals "%s %s %s," (x, z, -y), colours "%s %s %s," and
// texture pairs "%s %s,"; a chunk's values stop at the first failed write.
void Yup_Write_Distinct(TVexaBase& v, uint64_t stream, tag_DXF_LAYER* layer, tag_DXF_DATA* first, Yup_List list,
                        int level);
// Per face the distinct-value numbers of its corners, third first, each
// plus the values of the layer's earlier chunks: "%d, %d, %d, -1,". A list
// shorter than the faces gives the base three times.
void Yup_Write_Corner_Indexes(TVexaBase& v, uint64_t stream, tag_DXF_LAYER* layer, tag_DXF_DATA* first,
                              Yup_List list, int level);
// The vertices of the layer's face chunks through the generic point writer,
// and their triangles through the generic face writer, at `level`.
void Yup_Write_Face_Points(TVexaBase& v, uint64_t stream, tag_DXF_LAYER* layer, tag_DXF_DATA* first, int level);
void Yup_Write_Face_Indexes(TVexaBase& v, uint64_t stream, tag_DXF_LAYER* layer, tag_DXF_DATA* first, int level);
// "%s %s %s," for every vertex of the layer's line chunks (`lines`) or
// point chunks; for a temporary colour layer, the points collected for it.
void Yup_Write_Vertices(TVexaBase& v, uint64_t stream, tag_DXF_LAYER* layer, tag_DXF_DATA* first, bool lines,
                        int cloudColorOutput, int level);
// "%d, %d, -1," per edge of the layer's line chunks, numbered across them.
void Yup_Write_Edge_Indexes(TVexaBase& v, uint64_t stream, tag_DXF_LAYER* layer, tag_DXF_DATA* first, int level);
// "%s %s %s," with each point's cloud colour, for the layer's point chunks.
void Yup_Write_Cloud_Colors(TVexaBase& v, uint64_t stream, tag_DXF_LAYER* layer, tag_DXF_DATA* first, int level);

// A number in one of the core's output patterns, in a slot of `slots`.
const char* Yup_Num(TVexaBase& v, char (*slots)[40], int slot, const char* pattern, double value);

// Text for an XML attribute value or element: the five markup characters
// become entities, control characters blanks.
std::string Xml_Text(const char* text);
// Text for a double-quoted VRML or Inventor string: '"' and '\' take a
// backslash, line breaks and other control characters become blanks.
std::string Quoted_Text(const char* text);

// The output file's name without folder and extension.
std::string Yup_Base_Name(const char* path);

// The texture file name written for a layer: the bare name with its
// extension (".bmp" when none), or with its folder as the options ask,
// in forward slashes.
std::string Yup_Texture_Name(TVexaBase& v, const char* outPath, const tag_DXF_LAYER* layer);

// Layer output names made safe as VRML and Inventor node names: blanks,
// quotes, brackets, braces and the other characters those files give a
// meaning become '_'.
std::string Yup_Identifier(const char* name);
void Yup_Identifier_Names(TVexaBase& v);

// The grid's texture coordinates at the write step in the order of its
// vertices, four pairs a line at `level`; v counted from the top with
// `fromTop`. A texture frame one column or row wide gives 0.
void Yup_Write_Grid_Uvs(TVexaBase& v, uint64_t stream, int level, bool fromTop);

// A node of the layer tree met by the walk: its depth below the first
// node, the origin its parent placed it in, the origin it gives its own
// children (a layer's pivot, else the parent's) and, for a layer, that
// pivot relative to the parent's origin, scaled and in output axes.
struct Yup_Tree_Visit {
  TLayerTreeNode* node;
  tag_DXF_LAYER* layer;
  int depth;
  double parent[3];
  double own[3];
  double offset[3];
};
// Walks `top`, its following siblings and all their subtrees depth first
// without recursion (the tree's depth comes from the model): `open` before
// a node's children, `close` after them. While a node is open `origin` (the
// output origin) is the node's own, so its shapes are written relative to
// it. Stops when a failure is counted.
void Yup_Walk_Tree(TVexaBase& v, TLayerTreeNode* top, double* origin,
                   const std::function<void(const Yup_Tree_Visit&)>& open,
                   const std::function<void(const Yup_Tree_Visit&)>& close);
// A nested layout: `tree` writes the layer tree, then `rest` each shown
// layer the tree does not hold (the layers a point cloud split by colour
// becomes) at the root, with the root's origin.
void Yup_Write_Along_Tree(TVexaBase& v, const std::function<void()>& tree,
                          const std::function<void(tag_DXF_LAYER*)>& rest);
// The name of a layer in a nested layout: its joint name when it carries a
// known avatar tag, else its output name.
const char* Yup_Node_Name(const TVexaBase& v, const tag_DXF_LAYER* layer);
