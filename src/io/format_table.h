// The format table: one row per file kind, per input type and per output
// type, keyed by the enums of io/iotypes.h, and the list of format objects.
// Every list of kinds or types the program shows or tests, the File menu's
// Open As items and their click rows are derived from these rows; a new
// format is its folder, its enum values and its rows here.
#pragma once

#include <cstdint>

#include "io/iotypes.h"

// Where an input type is offered in the open box.
enum TListGroup : uint8_t {
  kListNone,      // only in the type list, never in the open box
  kListModel,     // every listing and the add-file listing
  kListTerrain,   // every listing and the grid listing
  kListFullOnly,  // the full listing only
};

// When an output type shows in the save box.
enum TOutputShown : uint8_t {
  kShownAlways,
  kShownGridOnly,     // only while an elevation grid is held
  kShownUnlessGrid,   // while a grid is held only when asked for
  kShownNever,
};

// Row flags.
enum : unsigned {
  kConfirmByExtension = 1u << 0,  // kind: its extension confirms the chosen kind without a test
  kGridInput = 1u << 1,           // kind: read into a held elevation grid
  kThumbnailKind = 1u << 2,       // kind: in the thumbnail command's default set
  kBatchInput = 1u << 3,          // input: read by the batch and addable to an open model
  kMultiOpenInput = 1u << 4,      // input: offered by the multiple-open dialog
  kNoShowInput = 1u << 5,         // input: converted by "-noshow"
  kNeverListed = 1u << 6,         // input: identified but never offered
  kNotModelOutput = 1u << 7,      // output: a picture or grid the batch replaces by VRML 1.0
  kOlderForm = 1u << 8,           // output: an older form of a format a later type also writes
};

// What a kind's writer does: the facts the shared list builders, the grid
// writers and the save dispatch ask of the kind being written.
enum : unsigned {
  kWriteBoxLimbs = 1u << 0,       // an avatar saved as boxes writes each limb as its box
  kWriteOnlyFaces = 1u << 1,      // no line chunks and no point clouds
  kWriteNoClouds = 1u << 2,       // no point clouds (lines still)
  kWriteGridOnly = 1u << 3,       // writes an elevation grid and nothing else
  kWriteByColor = 1u << 4,        // a DXF model is written by DXF colour when asked
  kWriteWhole = 1u << 5,          // never split into one file per layer
  kWriteSplitQuads = 1u << 6,     // keeps its quads when split into one file per layer
  kWriteQuadFaces = 1u << 7,      // the shared face writer writes quads
  kWriteFaceUv = 1u << 8,         // the shared face writer writes texture coordinates
  kWriteUvListIndexes = 1u << 9,  // vertices and texture coordinates as one indexed list
  kWriteOutlinePolygons = 1u << 10,  // a closed outline is written as a polygon
  kWriteQuadNormals = 1u << 11,   // vertex-normal lists are made for quads
  kWriteQuadColors = 1u << 12,    // vertex-colour lists are made for quads
  kWriteQuadUv = 1u << 13,        // texture-coordinate lists are made for quads
  kWriteUvPositions = 1u << 14,   // its texture-coordinate entries carry positions
  kWriteUvWrapped = 1u << 15,     // texture coordinates are wrapped into 0..1
  kWriteNormalUv = 1u << 16,      // normal-and-UV pair lists
  kWriteGridUv = 1u << 17,        // a grid is written with texture coordinates
  kWriteGridEdges = 1u << 18,     // a grid is written as edges and edge faces
  kWriteGridFaces = 1u << 19,     // a grid is written as corner faces
  kWriteGridLimits = 1u << 20,    // a grid's counts are checked against the element limits
  // The steps its write scope takes as the writing begins (TExportScope::Prepare):
  kWriteCrLf = 1u << 21,          // its lines end in CR LF
  kWritePatterns = 1u << 22,      // the number patterns are made afresh from the settings
  kWriteFreshLists = 1u << 23,    // the chunks' normal, texture and colour lists start and end empty
  kWriteKeepsCentre = 1u << 24,   // the drawing centre comes back when the write ends
  kWriteKeepsQuads = 1u << 25,    // the quad-face setting comes back when the write ends
  kWriteNoLines = 1u << 26,       // no line chunks (point clouds still)
  kWriteMaterialLibrary = 1u << 27,  // a ".mtl" library beside it, when Write Material File is on
};

// What a file of an output type carries of the model besides its faces
// (its lines and points are the kind's writer facts): the save's left-out
// step names whatever the model holds that the type does not carry, or that
// an export option left out. A fact without "always" holds while its export
// option is ticked.
enum : unsigned {
  kCarriesPictures = 1u << 0,         // the layers' picture names (UV)
  kCarriesUv = 1u << 1,               // texture places (UV)
  kCarriesNormals = 1u << 2,          // the normals a model was read with (Vertex Normals)
  kCarriesNormalsAlways = 1u << 3,    // them, whatever the option
  kCarriesColors = 1u << 4,           // corner colours (Vertex Colors)
  kCarriesHierarchy = 1u << 5,        // the layer tree (Hierarchy)
  kCarriesHierarchyAlways = 1u << 6,  // it, whatever the option
  kCarriesAvatar = 1u << 7,           // an avatar's layers with their own transformations (Avatar)
  kCarriesKeyFrames = 1u << 8,        // an avatar's animation (Avatar and Key Frames)
  kCarriesScene = 1u << 9,            // the cameras and lights a read kept in the model
  kCarriesViewPicture = 1u << 10,     // a picture of the view: nothing of the model is left out of it
  kCarriesPicturesAlways = 1u << 11,  // the picture names, whatever the option
  // The colours of a point cloud's points: as they are (Vertex Colors), as
  // DXF pens whatever the option, or as one part per colour (VColor Divide).
  kCarriesPointColors = 1u << 12,
  kCarriesPointColorsAlways = 1u << 13,
  kCarriesPointColorsDivided = 1u << 14,
};

// What the format itself cannot hold, whatever a writer of it does: a kind
// left out is said to be one the format "holds none" of only with its fact;
// without it, the save says its writer writes none.
enum : unsigned {
  kLacksPictures = 1u << 0,
  kLacksUv = 1u << 1,
  kLacksNormals = 1u << 2,
  kLacksColors = 1u << 3,       // corner colours
  kLacksPointColors = 1u << 4,
  kLacksTree = 1u << 5,         // a layer hierarchy
  kLacksKeyFrames = 1u << 6,
  kLacksScene = 1u << 7,        // cameras and lights
  kLacksLines = 1u << 8,
  kLacksPoints = 1u << 9,
};

// What the model read from a kind needs after or during its read: the facts
// the after-read steps, the polygon builders and the line reader ask of the
// kind being read; and whether it is read at all.
enum : unsigned {
  kReadScaled = 1u << 0,           // the input scale applies to what it reads
  kReadOutlinesForExtrusion = 1u << 1,  // a drawing opened to be extruded is cleaned up first
  kReadCornerUv = 1u << 2,         // its polygons carry texture coordinates per corner
  kReadCornerUvDivided = 1u << 3,  // and keep them when divided into triangles
  kReadColorsByVertex = 1u << 4,   // a polygon's colour list is indexed by vertex, not by corner
  kReadLongLinesSplit = 1u << 5,   // an over-long text line is split, not refused
  kReadOwnLayerTree = 1u << 6,     // its reader builds the layer tree itself
  // Written only: a read says "Not currently supported." under the door's
  // label, counts nothing and fails for want of anything read. Its row has
  // no reader of its own.
  kReadNotSupported = 1u << 7,
  // Its reader asks its questions (a dialog) before it makes anything, and
  // takes the work area (TIoPart::Begin_Building) once they are answered:
  // an open in the window holds the work area for them, so a Cancel keeps it.
  kReadAsksFirst = 1u << 8,
};

// How a read holds its file's bytes once it begins.
enum TReadHold : uint8_t {
  kHoldHandle,  // every read goes to the handle, or the reader holds them its own way
  kHoldLoad,    // the whole file in the reader's buffer; reads fall back to the handle without it
  kHoldWindow,  // a window of the buffer that refills as the reader moves on
  kHoldWhole,   // the whole file in the buffer or a copy; refused without either
  kHoldLoadOrRefuse,  // the whole file in the buffer; refused without it, the label as the title
  kHoldLoadOrLeave,   // the whole file in the buffer; the read does not go on without it
};

// How a kind's read begins at the front door (TReadScope::Enter).
struct tag_READ_DOOR {
  const char* message;  // the status line as the read begins
  TReadHold hold;
  bool test;            // the kind's content test leaves another format silently
  const char* label;    // what a refusal of the hold names; the title of a kind not read
  bool goesOn = false;  // a further file of a read that has begun: the count and cancel stay as they are
};

// A picture read for a texture or a map: held whole, and whatever read it
// serves goes on.
inline constexpr tag_READ_DOOR kPictureDoor{nullptr, kHoldLoad, false, nullptr, true};

constexpr int kNoInput = -1;  // no input type; in a kind row: the kind's own rule
constexpr int kNoOrder = -1;  // not in that listing

struct tag_KIND_ROW {
  FileKind kind;
  const char* dialogName;  // row of the file-extensions dialog; null: none
  const char* openPattern;
  const char* savePattern;
  KindReader reader;  // null: the kind is not read (kReadNotSupported: its reads say so)
  KindWriter writer;  // null: the kind writes nothing
  int limitClass;     // element-limit class of a save; -1 keeps the previous
  int input;          // input type a match gives; kNoInput: the DXF variant or picture rule
  int matchOrder;     // trial order of the content test; kNoOrder: none
  const char* matchExtensions[4];
  ContentTest test;
  const char* fallbackExtensions;  // ";"-separated: taken by extension alone when nothing matched
  unsigned flags;
  unsigned writes = 0;  // kWrite* facts of its writer
  tag_READ_DOOR door = {};  // kinds whose reader enters through TReadScope::Enter
  unsigned reads = 0;       // kRead* facts of what it reads
};

// The File submenu that offers an input type's item.
enum TOpenMenu : uint8_t {
  kOpenAs,     // "Open As"
  kOpenDemAs,  // "Open DEM As"
};

// An input type's item in a File submenu: the main window makes the item
// and its click row (which opens the type) from it, the items of a submenu
// in the order of their captions.
struct tag_OPEN_ITEM {
  const char* name = nullptr;  // null: the type has no item
  const char* caption = nullptr;
  int helpTopic = 0;
  TOpenMenu menu = kOpenAs;
};

struct tag_INPUT_ROW {
  InputType type;
  const char* label;
  int kind;      // -1: the type leaves the kind as it was
  int listRow;   // row of the type list; kNoOrder: not listed
  TListGroup group;
  unsigned flags;
  tag_OPEN_ITEM openItem = {};
};

struct tag_OUTPUT_ROW {
  OutputType type;
  const char* label;
  int kind;  // -1: the type has no writer
  int listOrder;   // save-box order; kNoOrder: not listed
  TOutputShown shown;
  const char* fixedPattern;  // null: the kind's save pattern
  int batchOrder;  // batch-dialog order; kNoOrder: not offered
  const char* exportPage;  // its page in Save With Options; null: none
  unsigned flags;
  unsigned carries = 0;  // kCarries* facts of its files
  unsigned lacks = 0;    // kLacks* facts of its format
};

// A format object: the reader and writer behind some kind rows, kept in a
// global of its own (null while not made).
struct tag_FORMAT_OBJECT {
  const char* name;  // its global
  void (*make)(TVexaBase* core);
  bool (*held)();
  void (*release)();  // and sets its global to null
};
// The format objects, in the order the core makes and releases them.
const tag_FORMAT_OBJECT* Format_Objects(int* count);

const tag_KIND_ROW& Kind_Row(int kind);      // kind in range
const tag_INPUT_ROW& Input_Row(int type);    // type in range
// Whether the writer of `kind` has the kWrite* fact (false out of range).
bool Kind_Writes(int kind, unsigned fact);
// Whether a read of the kind has the kRead* fact; false for no kind.
bool Kind_Reads(int kind, unsigned fact);
// The element-limit class a save of `kind` as `outputType` counts against;
// -1 for a kind without one.
int Element_Limit_Class(int kind, int outputType);
const tag_OUTPUT_ROW& Output_Row(int type);  // type in range
// Whether files of the output type have the kCarries* fact (false out of range).
bool Output_Carries(int type, unsigned fact);
// Whether the output type's format has the kLacks* fact (false out of range).
bool Output_Lacks(int type, unsigned fact);

// Derived listings, each ended by -1.
const int* Input_Types_By_Row();        // kInputListRows entries, -1 in rows without a type
const int* Input_Types_In_Open_Box();   // by list row, groups model, terrain and full-only
const int* Batch_Input_Types();         // by list row
const int* Multi_Open_Input_Types();    // by list row
const int* Output_Types_In_Save_Box();  // by list order
const int* Batch_Output_Types();        // by batch order
const int* Extension_Dialog_Kinds();    // by dialog name, case ignored

// Entries of a listing above.
inline int Type_Count(const int* types) {
  int n = 0;
  while (types[n] >= 0) ++n;
  return n;
}
// Output types the batch dialog offers (checked against the rows).
constexpr int kBatchOutputs = 36;

// Where the output labels start in the core's `typeLabels`.
constexpr int kOutputLabelBase = kInputTypes + 1;
class TVexaBase;
// The label of an output type ("" out of range or unset).
const char* Output_Type_Label(const TVexaBase& core, int outputType);
// The pattern an output type lists with: its fixed one or its kind's save pattern.
const char* Output_Type_Pattern(const TVexaBase& core, int outputType);
// Saves the model as `kind`: Imagine has a save of its own, the rest share one.
void Save_As_Kind(TVexaBase& v, int kind);
// Whether a save as `kind` writes an avatar's limbs as their boxes.
bool Writes_Box_Limbs(const TVexaBase& core, int kind);
