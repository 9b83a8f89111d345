// The VRML service object: reads VRML 1.0 and VRML97 worlds into layers,
// scene cameras and scene lights. Created once by the core and kept in the
// global `rwvrml`.
//
// A read runs in three steps: the tokenizer cuts the world into tokens, the
// parser turns them into a tree of node records (DEF/USE, PROTO instances
// and Inline worlds resolved there), and the build walks that tree once with
// the transforms, materials and VRML 1.0 state in force, making mesh chunks.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/large_vector.h"

class TVexaBase;
class TLetterSource;
struct TLayerTreeNode;
struct tag_DXF_DATA;
struct tag_DXF_LAYER;
struct tag_VRML_NODE;
struct tag_VRML_PROTO;
namespace vrml {
class TVrmlBuild;
}

// Field type indexes.
enum : int {
  kSFBitMask = 0, kSFBool, kSFColor, kMFColor, kSFEnum, kSFFloat, kMFFloat, kSFImage, kSFInt32, kMFInt32,
  kSFLong, kMFLong, kSFMatrix, kSFNode, kMFNode, kSFRotation, kMFRotation, kSFString, kMFString, kSFTime,
  kSFVec2f, kMFVec2f, kSFVec3f, kMFVec3f, kFieldTypes
};
// Field access codes.
enum : int { kEventIn = 0, kExposedField, kField, kEventOut };

// One entry of a node type's field list.
struct tag_VRML_FIELD {
  int access;
  int type;
  const char* name;
};

// One field value as read. Numbers of float-valued types go to `floats`,
// of int-valued types (bools included) to `ints`; enum words and strings to
// `strings`; nodes to `nodes`.
using Vrml_Floats = Large_Vector<float>;
using Vrml_Ints = Large_Vector<int32_t>;
struct tag_VRML_VALUE {
  int type = -1;
  Vrml_Floats floats;
  Vrml_Ints ints;
  std::vector<std::string> strings;  // strings without their quotes
  std::vector<tag_VRML_NODE*> nodes;
};

// A node as read. Kind codes: 1000 + index in the VRML 1.0 table, 2000 +
// index in the VRML 2.0 table; a PROTO instance has kind kProtoKind and its
// declaration; a USE has kind kUseKind and the node it names.
struct tag_VRML_NODE {
  int kind = 0;
  std::string defName;  // as the file gives it
  tag_VRML_NODE* parent = nullptr;
  tag_VRML_NODE* use = nullptr;          // the node a USE names
  const tag_VRML_PROTO* proto = nullptr;  // a PROTO instance's declaration
  int line = 0;                          // where it opened, for messages
  int walking = 0;                       // on the build's walk now: a USE of it is a cycle
  int nameUses = 0;                      // times it lent its DEF name to a child's layer
  // Field values by index in the kind's field list (or the PROTO's interface).
  std::vector<std::pair<int, tag_VRML_VALUE>> fields;
  // VRML 1.0 children, the nodes of an expanded PROTO body, an Inline's world.
  std::vector<tag_VRML_NODE*> children;

  const tag_VRML_VALUE* Field(int index) const;
};

// A PROTO declaration: its interface with default values and its body tokens.
struct tag_VRML_PROTO {
  char name[80] = {};
  std::vector<tag_VRML_FIELD> fieldList;  // interface, ended by "endOfData"
  std::vector<std::string> fieldNames;   // storage of the interface names
  std::vector<tag_VRML_VALUE> defaults;  // one per interface field
  std::vector<std::string> body;         // tokens between the body's braces
};

// One token stream: the bytes of a file, or the stored tokens of a PROTO
// body being replayed.
struct tag_VRML_SOURCE {
  const char* text = nullptr;
  int64_t size = 0;
  int64_t at = 0;
  const std::vector<std::string>* replay = nullptr;
  size_t replayAt = 0;
  std::string line;        // the prepared line
  size_t linePos = 0;      // where the next token search starts
  int lineBegun = 0;       // the line's first token has been taken
  int lineNumber = 0;      // lines read so far
  int progressCounter = 0; // lines since the last cancel poll
  bool ended = false;      // no more input
  bool stringOpen = false; // the next line continues a quoted string
  std::string token;       // the token last cut
  std::string peeked;
  bool hasPeek = false;
};

class TRwvrml {
public:
  explicit TRwvrml(TVexaBase* core);
  ~TRwvrml();
  TRwvrml(const TRwvrml&) = delete;
  TRwvrml& operator=(const TRwvrml&) = delete;

  // Content test: 1 when the stream starts with a VRML 1.0 or 2.0 header
  // and records its version.
  int Is_It_VRML(uint64_t stream);
  int vrmlVersion = 1;  // of the file last tested: 0 VRML 1.0, 1 VRML 2.0
  // Where Text nodes take their letters from; none builds no text.
  TLetterSource* letters = nullptr;
  // The header's version: 0 VRML 1.0, 1 VRML 2.0, -1 not a VRML header.
  static int Header_Version(const char* text, int64_t size);
  // Reads the world into the current work area.
  void Read_VRML_File(const char* path);

  // ---- limits on what a file can ask for ----
  static constexpr int kMaxNodeDepth = 1000;       // nesting of nodes in one file
  static constexpr int kMaxProtoDepth = 64;        // PROTO instances inside PROTO bodies
  static constexpr int kMaxInlineDepth = 16;       // Inline worlds inside Inline worlds
  static constexpr int64_t kMaxGridPoints = 16777216;    // ElevationGrid x * z, Extrusion rings * points
  static constexpr int kMaxPixelSide = 16384;            // PixelTexture width and height
  static constexpr int64_t kMaxNodes = 2000000;         // nodes made in one read
  static constexpr int64_t kMaxWalkedNodes = 20000000;  // nodes visited, USE copies counted each time
  static constexpr int kProtoKind = 3000;
  static constexpr int kUseKind = 3001;

  // ---- node tables (rwvrml_tables.cpp) ----
  static const char* const kFieldTypeNames[kFieldTypes];
  // Node type names and field lists of one version (0: 1.0, 1: 2.0).
  static int Node_Type_Count(int version);
  static const char* Node_Type_Name(int version, int index);
  static const tag_VRML_FIELD* Node_Field_List(int version, int index);
  // Index of a field in a list ended by "endOfData", or -1.
  static int Find_Field(const tag_VRML_FIELD* list, const char* name);
  static bool Is_Grouping(int version, int index);

  // ---- tokenizer (rwvrml_tokens.cpp) ----
  // Reads and prepares the next line of the source: brackets, braces and
  // "#" set apart outside strings, DEF / USE names kept whole.
  void Read_VRML_Line(tag_VRML_SOURCE& src);
  void Count_Line(tag_VRML_SOURCE& src);  // the line count and the cancel poll
  // Next token of the prepared line (reading on while a string is open);
  // null at the line's end. Mode 2 also cuts at ".".
  const char* Vrml_strtok(tag_VRML_SOURCE& src, int restart, int mode);
  // Next token of the source, comments dropped; null at its end.
  const char* Get_ParseToken(tag_VRML_SOURCE& src, int mode);

#include "formats/vrml/vrml_writer.inc"

private:
  friend class vrml::TVrmlBuild;
  // ---- parser (rwvrml_parse.cpp) ----
  void Do_vrmlSetup();
  void Do_vrmlCleanup();
  void Do_Read_File(tag_VRML_SOURCE& src, int top, std::vector<tag_VRML_NODE*>* out);
  const char* Next(tag_VRML_SOURCE& src);
  const char* Peek(tag_VRML_SOURCE& src);
  tag_VRML_NODE* Parse_Node(tag_VRML_SOURCE& src, const char* first, int depth);
  bool Parse_Fields(tag_VRML_SOURCE& src, tag_VRML_NODE* node, const tag_VRML_FIELD* list, int depth);
  bool Parse_Value(tag_VRML_SOURCE& src, int type, tag_VRML_VALUE* value, int depth);
  bool Take_Plain_Number(tag_VRML_SOURCE& src, bool ints, tag_VRML_VALUE* value);
  bool Next_Number_Line(tag_VRML_SOURCE& src);
  bool Read_Proto_Node(tag_VRML_SOURCE& src, bool external);
  void Do_Proto_Node(tag_VRML_NODE* instance, int depth);
  int64_t Proto_Nodes(const tag_VRML_PROTO* proto, std::vector<const tag_VRML_PROTO*>* open);
  void Do_Inline_File(tag_VRML_NODE* inlineNode, const std::string& url);
  void Skip_Route(tag_VRML_SOURCE& src);
  bool Skip_Field_Value(tag_VRML_SOURCE& src);
  void Skip_Node(tag_VRML_SOURCE& src);
  void Skip_Body(tag_VRML_SOURCE& src);
  int Node_Index(const char* name) const;
  const tag_VRML_PROTO* Find_Proto(const char* name) const;
  tag_VRML_NODE* Find_Def(const char* name) const;
  tag_VRML_NODE* New_Node(int kind, int line);
  void Vrml_Error(const char* text);

  TVexaBase* vexa_;

  // ---- parse state ----
  int lineNumber = 0;                   // line shown in messages
  tag_VRML_NODE* currentNode = nullptr; // the node whose fields are being read
  int expectedFieldType = kSFNode;      // type of the field being read
  std::string defName;                  // the name that followed "DEF"
  int protoReplayDepth = 0;             // PROTO bodies being replayed, nested
  std::vector<const tag_VRML_PROTO*> replaying;  // their declarations, outermost first
  int inlineDepth = 0;                  // Inline worlds being read, nested
  std::vector<std::string> openFiles;   // canonical paths of the files being read
  std::string topFolder;                // folder of the file being opened
  std::vector<std::unique_ptr<tag_VRML_NODE>> nodeList;    // every node, in creation order
  std::vector<tag_VRML_NODE*> defList;                      // DEF'd nodes, newest last
  std::vector<std::unique_ptr<tag_VRML_PROTO>> protoList;   // declarations in scope
  std::vector<tag_VRML_NODE*> roots;                        // the top file's top-level nodes
  bool stopped_ = false;                // an error or a cancel ended the parse
  std::vector<tag_VRML_NODE*> instances_;  // PROTO instances being replayed, outermost first
  std::vector<std::unique_ptr<tag_VRML_PROTO>> retiredProtos_;  // of inlined files, still named by instances
  std::unordered_map<const tag_VRML_PROTO*, int64_t> protoNodes_;  // nodes a PROTO's replay makes
  std::unordered_map<std::string, std::vector<tag_VRML_NODE*>> inlined_;  // worlds read, by canonical path
  // What a parsed node holds besides its numbers, for the read's budget.
  static constexpr int64_t kNodeBytes = 512;
};

extern TRwvrml* rwvrml;
