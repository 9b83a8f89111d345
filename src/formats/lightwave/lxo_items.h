// Modo item records and the table that describes each item type. Every type
// (mesh, camera, mask, ...) is one row of kLxoTypes; its channels are a list
// of rows saying where a channel's value lives in the record, its default for
// output, and how it is written in the ITEM and ACTN forms. One reader, one
// default setter and one writer walk those rows for every type, so counting
// and writing cannot disagree and a type differs from another only by data.
#pragma once

#include <cstdint>

class TMy_UInt32_List;
class TMy_Pointer_List;

// The item types, in the order of their lists (alphabetical, case-insensitive).
enum LxoType : int {
  kLxoAdvancedMaterial,
  kLxoCamera,
  kLxoDefaultShader,
  kLxoEnvironment,
  kLxoEnvMaterial,
  kLxoGroupLocator,
  kLxoImageMap,
  kLxoLightMaterial,
  kLxoMask,
  kLxoMesh,
  kLxoMeshInst,
  kLxoPolyRender,
  kLxoRenderOutput,
  kLxoRotation,
  kLxoScale,
  kLxoScene,
  kLxoSunLight,
  kLxoTransform,
  kLxoTranslation,
  kLxoTxtrLocator,
  kLxoVideoStill,
  kLxoVmapTexture,
  kLxoTypeCount
};

constexpr int kLxoChannelCount = 449;  // the default channel-name table
constexpr int kLxoVectorCount = 23;    // the vector (old) channel-name table
constexpr uint32_t kLxoVectorBase = 7000;
constexpr int kLxoMaxSlots = 96;  // value slots of the largest type

// Channel numbers the reader and writer name in code.
enum : uint16_t {
  kChVisible = 4,
  kChSize = 8,
  kChUvMap = 53,
  kChRadiance = 77,
  kChType = 82,
  kChPosX = 83,
  kChRotX = 86,
  kChOrder = 89,
  kChSclX = 90,
  kChFilename = 109,
  kChFormat = 110,
  kChEffect = 115,
  kChDiffCol = 117,
  kChDiffAmt = 120,
  kChSpecCol = 121,
  kChSpecAmt = 124,
  kChTranCol = 129,
  kChTranAmt = 132,
  kChLumiCol = 137,
  kChDblSided = 176,
  kChPtag = 188,
  kChPtyp = 189,
  kChAa = 194,
  kChGamma = 205,
  kChLast = 337,
  kChVmap = 437,
};

// One value slot of a record.
union LxoValue {
  int32_t i;
  float f;
  const char* s;
};

// How a channel row is stored and written.
enum LxoKind : uint8_t { kLxoInt, kLxoFloat, kLxoText, kLxoTriple };
enum LxoForm : uint8_t {
  kLxoOutChan,    // CHAN with the row's value type
  kLxoOutChns,    // CHNS (text)
  kLxoOutRgb,     // a triple as CHNV with components R, G, B
  kLxoOutXyz,     // a triple as CHNV with components X, Y, Z
  kLxoOutNever,   // read only
};
enum : uint8_t {
  kLxoMarkActn = 1,     // also written in the ACTN form
  kLxoMarkClip = 2,     // left out in clip-map mode
  kLxoMarkReduced = 4,  // left out while the reduced-material switch is on
};

struct LxoRow {
  uint16_t channel;  // scalar channel; for a triple the first of its three
  uint16_t vector;   // a triple's vector number (7001..7022), else 0
  LxoKind kind;
  LxoForm form;
  uint8_t marks;
  float number[3];   // defaults of numbers (an int default is stored as float)
  const char* text;  // default of a text channel
};

// The fixed parts of a type: which of LAYR, LINK, ITAG, UNIQ, UIDX it reads
// and writes.
struct LxoTypeInfo {
  const char* name;
  const char* listLabel;
  const LxoRow* rows;
  int rowCount;
  int slotCount;       // value slots: one per scalar row, three per triple
  uint8_t layr;        // reads and writes LAYR
  uint8_t linksRead;   // LINK slots stored (0..3)
  uint8_t linksWrite;  // LINK slots written
  uint8_t linkMarks;   // marks of the written links (kLxoMarkClip for a mesh)
  uint8_t itag, uniq, uidx;
  uint8_t writable;    // has an output record
  uint8_t actnEntry;   // has an entry in the ACTN "setup" action
  const char* defaultItag;
  const char* defaultItagText;
  uint32_t defaultLayrFlags;
};

extern const LxoTypeInfo kLxoTypes[kLxoTypeCount];

// One item, read or to be written. Texts are not owned: read ones point into
// the input buffer, written ones at constants or model text.
struct tag_LXO_ITEM {
  const char* itemType;
  const char* itemName;
  uint32_t itemId;
  uint32_t layrIndex, layrFlags;
  uint8_t layrColor[4];
  const char* linkGraph;
  uint32_t linkItem, linkIndex;
  const char* link2Graph;
  uint32_t link2Item, link2Index;
  const char* link3Graph;
  uint32_t link3Item, link3Index;
  uint32_t itagType;
  const char* itagText;
  const char* uniqName;
  int32_t uniqIndex;
  int32_t valueSet;  // a transform item read one of its value channels
  LxoValue* values;  // the type's slots, in row order
  // mesh
  TMy_UInt32_List* instanceIds;
  TMy_Pointer_List* instanceChunks;
  // meshInst
  double instanceMatrix[4][4];
  int32_t hasInstanceParent;
  // mask
  int32_t hasMaterialChild;
  tag_LXO_ITEM* groupMaterial;
};

// One list per type: records in file order.
struct tag_LXO_ITEM_LIST {
  tag_LXO_ITEM* records;
  LxoValue* slots;  // every record's values, one block
  uint32_t counted, capacity, filled;
};

// Where a channel lives in a type's record: the slot, or -1.
int Lxo_Slot_Of(int type, uint32_t channel);
// The type whose name matches (case-insensitively), or -1.
int Lxo_Type_Of(const char* name);
// The kind stored in a slot (a triple's elements are floats).
LxoKind Lxo_Slot_Kind(int type, int slot);
const char* Lxo_Default_Channel_Name(uint32_t channel);
const char* Lxo_Vector_Name(uint32_t vector);

// Values of a record by channel number; a channel the type does not keep
// reads as 0 or null and is not stored.
int32_t Lxo_Int(const tag_LXO_ITEM& item, int type, uint32_t channel);
float Lxo_Float(const tag_LXO_ITEM& item, int type, uint32_t channel);
const char* Lxo_Text(const tag_LXO_ITEM& item, int type, uint32_t channel);
void Lxo_Set_Int(tag_LXO_ITEM& item, int type, uint32_t channel, int32_t value);
void Lxo_Set_Float(tag_LXO_ITEM& item, int type, uint32_t channel, float value);
void Lxo_Set_Text(tag_LXO_ITEM& item, int type, uint32_t channel, const char* value);
