// The table of Modo item types: for each type the channels its record keeps,
// their output defaults and how each is written. Rows are in record order,
// which is also the order of writing.
#include <cstring>

#include "formats/lightwave/lxo_items.h"
#include "model/mystring.h"

namespace {
// Marks decide when Write_LXO_ITEM emits a row. A row needs A to appear in an ACTN entry, a row
// with C is dropped while clipMapSaving is set, and a row with R is dropped while reducedMaterial_
// is set. Marks combine: channel 125, marked A | C, goes into the action except during clip map
// saving. A writable row without marks appears in the ITEM body and stays out of the action.
constexpr uint8_t A = kLxoMarkActn, C = kLxoMarkClip, R = kLxoMarkReduced;

// The integer default travels as a float, since number[] serves both kinds, and Init_LXO_OutItem
// casts it back. A float holds whole numbers exactly up to 16,777,216, so the largest integer
// default here, 100000 for channel 312, survives. Keep new defaults within that range.
constexpr LxoRow I(uint16_t ch, float d, uint8_t m = 0) { return {ch, 0, kLxoInt, kLxoOutChan, m, {d, 0, 0}, nullptr}; }
constexpr LxoRow F(uint16_t ch, float d, uint8_t m = 0) { return {ch, 0, kLxoFloat, kLxoOutChan, m, {d, 0, 0}, nullptr}; }
// S rows go out through Chan, which identifies the channel by number. The N rows below go through
// Chns, which in an ITEM body writes the channel's name instead.
constexpr LxoRow S(uint16_t ch, const char* d, uint8_t m = 0) {
  return {ch, 0, kLxoText, kLxoOutChan, m, {0, 0, 0}, d};
}
constexpr LxoRow N(uint16_t ch, const char* d, uint8_t m = 0) {
  return {ch, 0, kLxoText, kLxoOutChns, m, {0, 0, 0}, d};
}
// ch is the first of three consecutive channels and vec is the number of the vector as a whole. An
// ITEM body gets one CHNV under the vector's name, while an ACTN entry gets three CHANs for ch, ch
// + 1 and ch + 2, so both numbers must denote the same value.
constexpr LxoRow V(uint16_t ch, uint16_t vec, float a, float b, float c, uint8_t m = 0) {
  return {ch, vec, kLxoTriple, kLxoOutRgb, m, {a, b, c}, nullptr};
}
// Differs from V in the form alone, which makes Chnv label the elements X, Y, Z instead of R, G,
// B.
constexpr LxoRow X(uint16_t ch, uint16_t vec, float a, float b, float c, uint8_t m = 0) {
  return {ch, vec, kLxoTriple, kLxoOutXyz, m, {a, b, c}, nullptr};
}
// Fr, Ir and Sr rows reserve a slot so that a value can be stored and looked up, but kLxoOutNever
// makes the writer pass over them. They start as 0 or a null text.
constexpr LxoRow Fr(uint16_t ch) { return {ch, 0, kLxoFloat, kLxoOutNever, 0, {0, 0, 0}, nullptr}; }
constexpr LxoRow Ir(uint16_t ch) { return {ch, 0, kLxoInt, kLxoOutNever, 0, {0, 0, 0}, nullptr}; }
constexpr LxoRow Sr(uint16_t ch) { return {ch, 0, kLxoText, kLxoOutNever, 0, {0, 0, 0}, nullptr}; }

// The thirteen locator channels with the marks of the other channels and of "size".
#define LOCATOR(m, sizeMarks)                                                                           \
  I(1, 1, m), I(2, 1, m), I(3, 1, m), S(4, "default", m), S(5, "default", m), S(6, "default", m),      \
      S(7, "default", m), F(8, 1, sizeMarks), S(9, "default", m), S(10, "none", m), S(11, "default", m), \
      S(12, "default", m), F(13, 0, m)
// Keep this in step with LOCATOR: the same channels in the same order put the locator values in
// slots 0 to 12 whichever of the two a table uses.
#define LOCATOR_READ \
  Ir(1), Ir(2), Ir(3), Sr(4), Sr(5), Sr(6), Sr(7), Fr(8), Sr(9), Sr(10), Sr(11), Sr(12), Fr(13)
// Nine single floats, not triples, so there are no vector numbers to look them up by. After the
// locator rows they take slots 13 to 21 in both tables that use them.
#define PIVOTS Fr(439), Fr(440), Fr(441), Fr(442), Fr(443), Fr(444), Fr(445), Fr(446), Fr(447)
// The layer channels that open the shader-tree records.
#define LAYER(m, effect, effectMarks) \
  I(111, 1, m), F(112, 1, m), S(113, "normal", m), I(114, 0, m), N(115, effect, effectMarks)

// LAYER fills slots 0 to 4, the triple at 117 fills 5 to 7, and 120 gets slot 8; the table needs
// 57 slots in total. Clip map saving leaves the effect, 117, 120, 121, 124, 137, 77, 160 and 176.
// If reducedMaterial_ is set as well, just the effect, 121 and 124 remain.
constexpr LxoRow kAdvancedMaterial[] = {
    LAYER(C, nullptr, A),
    V(117, 7005, 1, 1, 1, A | R), F(120, 0.8f, A | R), V(121, 7006, 1, 1, 1, A), F(124, 0, A),
    V(125, 7007, 1, 1, 1, A | C), F(128, 0, A | C), V(129, 7008, 1, 1, 1, A | C), F(132, 0, A | C),
    V(133, 7009, 0.8f, 0.8f, 0.8f, A | C), F(136, 0, A | C), V(137, 7010, 0, 0, 0, A | R), F(77, 0, A | R),
    V(140, 7011, 0, 0, 0, A | C), F(143, 0, C), F(144, 0, C), F(146, 0.4f, C), F(147, 0, C), F(148, 0, C),
    F(149, 0, C), F(150, 1, C), F(151, 0, C), F(152, 0, C), F(153, 0, C), F(154, 0.005f, C), F(156, 0.5f, C),
    F(157, 1, C), F(159, 0.02f, C), F(160, 1, R), F(161, 0.6981317f, C), I(176, 0, R), I(177, 0, C),
    S(179, "full", C), I(180, 0, C), I(181, 64, C), I(182, 64, C), I(183, 64, C), I(184, 0, C), N(53, nullptr, C)};

// Size and channel 29 are the two rows marked A, so a camera's action entry holds those two
// channels.
constexpr LxoRow kCamera[] = {LOCATOR(0, A), F(22, 0.05f), F(23, 0.036f), F(24, 0.024f), F(25, 0), F(26, 0),
                          F(27, 1), S(28, "fill"), F(29, 4, A), F(30, 4), F(34, 0), F(35, 0.5f), F(36, 0),
                          F(37, 0.065f), F(38, 1), S(39, "persp"), F(40, 4)};

constexpr LxoRow kDefaultShader[] = {
    LAYER(0, "fullShade", A), F(207, 1), F(208, 1), F(209, 1), F(210, 1), S(211, "ic"), S(212, "none"),
    I(213, 0), V(214, 7014, 0.5f, 0.5f, 0.5f), F(219, 0.1f), S(220, "opacity"), F(221, 1), S(222, "exclude"),
    I(223, 1), I(224, 1), I(78, 1), I(79, 1), I(80, 1), I(81, 1)};

constexpr LxoRow kEnvironment[] = {F(77, 1, A), I(78, 1), I(79, 1), I(80, 1), I(81, 1)};

constexpr LxoRow kEnvMaterial[] = {
    LAYER(0, "envColor", A), S(82, "grad4", A), V(389, 7019, 0.12f, 0.28f, 0.6f, A),
    V(392, 7020, 0.52f, 0.68f, 1, A), V(395, 7021, 0.34f, 0.44f, 0.56f, A), V(398, 7022, 0.16f, 0.2f, 0.12f, A),
    F(401, 8, A), F(402, 8, A), I(403, 1, A), F(404, 1, A)};

// Here the action entry carries all thirteen locator channels, whereas camera and sunLight put
// just the size of theirs there. The pivots are stored but not written.
constexpr LxoRow kGroupLocator[] = {LOCATOR(A, A), PIVOTS};

// Defaults belong to the type, not to the channel: 205 starts at 1 / 2.2, about 0.4545, here and
// at 1.6 in kRenderOutput.
constexpr LxoRow kImageMap[] = {LAYER(0, nullptr, A), I(194, 1), F(195, 1), S(196, "bilinear"), F(197, 1, C),
                            F(198, 0, C), F(199, 1), I(202, 0, C), I(203, 0, C), I(204, 0, C),
                            F(205, float(1.0 / 2.2), A), S(206, "use", C)};

constexpr LxoRow kLightMaterial[] = {LAYER(0, nullptr, A), V(373, 7016, 1, 1, 1, A), F(376, 1), F(377, 1), F(378, 1),
                                 V(380, 7017, 0, 0, 0), F(383, 1), V(384, 7018, 1, 1, 1), F(175, 0.5f),
                                 F(387, 0.1f), F(388, 0)};

constexpr LxoRow kMask[] = {LAYER(C, nullptr, A), N(188, nullptr, A), N(189, nullptr, A), I(190, 0, C),
                        S(191, "all", C), I(192, 1, C)};

// No row has A, so a mesh's action entry is its item id alone. During clip map saving, size is the
// one channel left in the ITEM body, because its marks are 0 while the others have C.
constexpr LxoRow kMesh[] = {LOCATOR(C, 0), I(20, 0, C), F(21, 0.05f, C)};

// This type is not writable. The rows exist so that its channels have slots and can be found
// through Lxo_Slot_Of.
constexpr LxoRow kMeshInst[] = {LOCATOR_READ, PIVOTS};

// Channel 337 is the one row without C and the one row with A, so it alone remains during clip map
// saving and it alone enters the action. Channel 194 is a text here but an integer in kImageMap,
// which is why kinds are looked up by type and slot, not by channel. This is the longest table: 74
// rows and 76 slots.
constexpr LxoRow kPolyRender[] = {
    V(277, 7015, 1, 1, 1, C), F(280, 0.05f, C), I(281, 0, C), S(282, "all", C), I(283, 1, C), I(284, 64, C),
    F(285, 0, C), S(286, "none", C), I(287, 0, C), I(289, 1, C), I(290, 0, C), S(291, "refraction", C),
    I(292, 1, C), I(293, 1, C), I(294, 0, C), I(295, 256, C), F(296, 0.25f, C), F(297, 2.5f, C), F(298, 6, C),
    I(300, 1, C), S(301, "both", C), I(304, 0, C), I(305, 0, C), N(306, nullptr, C), I(307, 0, C),
    N(308, nullptr, C), I(310, 0, C), F(311, 1, C), I(312, 100000, C), I(313, 32, C), I(315, 1, C), I(316, 8, C),
    I(317, 8, C), F(318, 0.001f, C), I(319, 1, C), I(321, 0, C), I(325, 0, C), F(326, 10, C), I(327, 1, C),
    F(328, 1, C), F(329, 4, C), F(331, 0.0001f, C), I(332, 1, C), I(336, 1, C), I(337, 120, A), I(338, 1, C),
    S(339, "pixels", C), F(340, 300, C), I(341, 720, C), I(342, 480, C), F(343, 1, C), I(344, 0, C),
    F(345, 0, C), F(346, 1, C), F(347, 0, C), F(348, 1, C), S(349, "auto", C), S(194, "s8", C),
    S(350, "gaussian", C), F(353, 0.25f, C), F(354, 0.1f, C), I(355, 0, C), I(356, 0, C), I(358, 0, C),
    I(360, 0, C), I(361, 0, C), I(364, 40, C), I(365, 40, C), S(366, "hilbert", C), I(367, 0, C), I(368, 0, C),
    I(369, 0, C), I(370, 0, C), I(371, 1, C)};

constexpr LxoRow kRenderOutput[] = {LAYER(0, "shade.color", A), N(109, nullptr), N(110, nullptr), F(226, 0), F(227, 1),
                                F(205, 1.6f, A), I(228, 1), I(230, 0), I(438, 1), I(231, 0), F(232, 1),
                                F(233, 0.02f), F(235, 10), I(237, 64), F(238, 0)};

// Three rows but five slots: 82 takes slot 0, the triple at 86 takes 1 to 3, and 89 takes 4.
// Inserting a row shifts the slots after it, so reach values through Lxo_Slot_Of instead of fixed
// slot numbers.
constexpr LxoRow kRotation[] = {S(82, "core", A), X(86, 7003, 0, 0, 0, A), S(89, "zxy", A)};
constexpr LxoRow kScale[] = {S(82, "core", A), X(90, 7004, 1, 1, 1, A)};
constexpr LxoRow kTranslation[] = {S(82, "core", A), X(83, 7002, 0, 0, 0, A)};
constexpr LxoRow kTransform[] = {Sr(82)};

constexpr LxoRow kScene[] = {F(93, 0, A), F(94, 0, A), F(95, 5, A), F(96, 0, A), F(97, 5, A),
                         S(98, "frames", A), F(99, 24, A), I(100, 1, A), F(101, 1, A)};

constexpr LxoRow kSunLight[] = {LOCATOR(0, A), F(77, 3, A), S(49, "invdist2"), S(407, "raytrace", A), I(408, 1024),
                            F(409, 1), I(410, 64), I(411, 1), F(40, 4), I(412, 0), I(413, 40), F(414, 0),
                            F(415, 0), F(416, 2), I(417, 0), F(418, -2.134564f), F(419, 0.655057f),
                            F(420, 2009172), F(93, 12), F(421, 0), F(422, 0), F(423, 2), I(228, 1), F(424, 0),
                            F(425, -8), F(426, 10), F(21, 0.5f)};

constexpr LxoRow kTxtrLocator[] = {LOCATOR(C, 0), S(39, "uv", A), I(43, 2), S(44, "repeat"), F(45, 1),
                               S(46, "repeat"), F(47, 1), I(48, 0), S(49, "cubic"), V(50, 7001, 0, 0, 0),
                               N(53, nullptr, A), F(55, 1, C), F(56, 0, C), F(57, 0, C), F(58, 0, C), F(59, 1, C),
                               F(60, 0, C), F(61, 0, C), F(62, 0, C), F(63, 1, C), I(64, 0, A | C)};

// During clip map saving only channel 109 remains, as the other rows have C.
constexpr LxoRow kVideoStill[] = {F(102, 0, C), I(103, 0, C), I(104, 1, C), F(99, 1, C), N(109, nullptr),
                              N(110, nullptr, C)};

constexpr LxoRow kVmapTexture[] = {LAYER(0, "color", 0), F(427, 0), V(428, 7012, 0, 0, 0), F(431, 1), F(432, 1),
                               V(433, 7013, 1, 1, 1), F(436, 1), F(67, 0.5f), F(68, 0.5f), N(437, nullptr)};

// Counts values, not rows, since a triple takes three slots. Being constexpr, it lets the asserts
// below and the type table use the count at compile time.
constexpr int Slots(const LxoRow* rows, int n) {
  int s = 0;
  for (int i = 0; i < n; ++i) s += rows[i].kind == kLxoTriple ? 3 : 1;
  return s;
}
// SlotMaps::kind has kLxoMaxSlots entries per type and is filled without a bounds check, so a
// longer table would write past it. The two longest tables are tested here, with 76 and 57 slots;
// a table that grows beyond them needs an assert too.
static_assert(Slots(kPolyRender, int(sizeof kPolyRender / sizeof kPolyRender[0])) <= kLxoMaxSlots);
static_assert(Slots(kAdvancedMaterial, int(sizeof kAdvancedMaterial / sizeof kAdvancedMaterial[0])) <= kLxoMaxSlots);
// Expands to three initialisers: the rows, the row count and the slot count. t must be the array
// itself, because sizeof on a pointer would give a wrong count.
#define ROWS(t) \
  t, int(sizeof t / sizeof t[0]), Slots(t, int(sizeof t / sizeof t[0]))
}  // namespace

// name, label, rows, LAYR, links read, links written, link marks, ITAG, UNIQ, UIDX, writable, ACTN entry,
// ITAG defaults, LAYR flags default.
const LxoTypeInfo kLxoTypes[kLxoTypeCount] = {
    {"advancedMaterial", "advancedMaterialItemList", ROWS(kAdvancedMaterial), 0, 1, 1, 0, 0, 1, 1, 1, 1, nullptr, nullptr, 0},
    {"camera", "cameraItemList", ROWS(kCamera), 1, 0, 0, 0, 0, 1, 1, 1, 1, nullptr, nullptr, 9},
    {"defaultShader", "defaultShaderItemList", ROWS(kDefaultShader), 0, 1, 1, 0, 0, 1, 1, 1, 1, nullptr, nullptr, 0},
    {"environment", "environmentItemList", ROWS(kEnvironment), 0, 0, 0, 0, 0, 1, 1, 1, 1, nullptr, nullptr, 0},
    {"envMaterial", "envMaterialItemList", ROWS(kEnvMaterial), 0, 2, 2, 0, 0, 1, 1, 1, 1, nullptr, nullptr, 0},
    {"groupLocator", "groupLocatorItemList", ROWS(kGroupLocator), 1, 1, 0, 0, 1, 1, 1, 1, 1, nullptr, nullptr, 9},
    {"imageMap", "imageMapItemList", ROWS(kImageMap), 0, 3, 3, 0, 0, 1, 1, 1, 1, nullptr, nullptr, 0},
    {"lightMaterial", "lightMaterialItemList", ROWS(kLightMaterial), 0, 1, 1, 0, 0, 1, 1, 1, 1, nullptr, nullptr, 0},
    {"mask", "maskItemList", ROWS(kMask), 0, 1, 1, 0, 0, 1, 1, 1, 1, nullptr, nullptr, 0},
    {"mesh", "meshItemList", ROWS(kMesh), 1, 1, 1, C, 0, 1, 1, 1, 1, nullptr, nullptr, 5},
    {"meshInst", "meshInstItemList", ROWS(kMeshInst), 1, 2, 0, 0, 0, 1, 1, 0, 0, nullptr, nullptr, 0},
    {"polyRender", "polyRenderItemList", ROWS(kPolyRender), 0, 1, 1, 0, 1, 1, 1, 1, 1, "LOCK", "locked", 0},
    {"renderOutput", "renderOutputItemList", ROWS(kRenderOutput), 0, 1, 1, 0, 0, 1, 1, 1, 1, nullptr, nullptr, 0},
    {"rotation", "rotationItemList", ROWS(kRotation), 0, 2, 2, 0, 0, 1, 1, 1, 1, nullptr, nullptr, 0},
    {"scale", "scaleItemList", ROWS(kScale), 0, 2, 1, 0, 0, 1, 1, 1, 1, nullptr, nullptr, 0},
    {"scene", "sceneItemList", ROWS(kScene), 0, 0, 0, 0, 1, 1, 1, 1, 1, "LOCK", "locked", 0},
    {"sunLight", "sunLightItemList", ROWS(kSunLight), 1, 0, 0, 0, 0, 1, 1, 1, 1, nullptr, nullptr, 9},
    {"transform", "transformItemList", ROWS(kTransform), 0, 1, 0, 0, 0, 1, 1, 0, 0, nullptr, nullptr, 0},
    {"translation", "translationItemList", ROWS(kTranslation), 0, 2, 1, 0, 0, 1, 1, 1, 1, nullptr, nullptr, 0},
    {"txtrLocator", "txtrLocatorItemList", ROWS(kTxtrLocator), 1, 1, 1, 0, 0, 1, 1, 1, 1, nullptr, nullptr, 9},
    {"videoStill", "videoStillItemList", ROWS(kVideoStill), 0, 0, 0, 0, 1, 0, 1, 1, 0, nullptr, nullptr, 0},
    {"vmapTexture", "vmapTextureItemList", ROWS(kVmapTexture), 0, 1, 1, 0, 0, 1, 1, 1, 0, nullptr, nullptr, 0},
};

namespace {
// The position in this list is the channel number used in the rows and written by Chan, and
// Write_CHNM_Chunk emits the names in the same order. Inserting or removing a name in the middle
// would renumber the channels after it, so the rows would point at wrong names. The elements of a
// triple must stay adjacent: 83, 84 and 85 are pos.X, pos.Y and pos.Z.
const char* const kDefaultNames[kLxoChannelCount] = {
    "unknown", "inheritPos", "inheritRot", "inheritScl", "visible", "render", "select", "lock", "size",
    "drawShape", "link", "center", "pivot", "dissolve", "glstate", "hVisible", "glsurf", "silhouette",
    "deformMode", "deformation", "curves", "radius", "focalLen", "apertureX", "apertureY", "offsetX",
    "offsetY", "squeeze", "filmFit", "focusDist", "fStop", "irisBlades", "irisRot", "irisBias", "distort",
    "blurLen", "blurOff", "ioDist", "convDist", "projType", "target", "clipDist", "clipping", "projAxis",
    "tileU", "wrapU", "tileV", "wrapV", "world", "fallType", "falloff.X", "falloff.Y", "falloff.Z", "uvMap",
    "stack", "m00", "m01", "m02", "m10", "m11", "m12", "m20", "m21", "m22", "worldXfrm", "legacyRotation",
    "psize", "bias", "gain", "sizeRandom", "rotation", "rotRandom", "localProjection", "localNormal",
    "falloff.R", "falloff.G", "falloff.B", "radiance", "visCam", "visInd", "visRefl", "visRefr", "type",
    "pos.X", "pos.Y", "pos.Z", "rot.X", "rot.Y", "rot.Z", "order", "scl.X", "scl.Y", "scl.Z", "time",
    "sceneS", "sceneE", "currentS", "currentE", "timeSys", "fps", "upAxis", "drawSize", "playback",
    "interlace", "alphaMode", "colorRange.R", "colorRange.G", "colorRange.B", "colorRange.A", "filename",
    "format", "enable", "opacity", "blend", "invert", "effect", "filter", "diffCol.R", "diffCol.G",
    "diffCol.B", "diffAmt", "specCol.R", "specCol.G", "specCol.B", "specAmt", "reflCol.R", "reflCol.G",
    "reflCol.B", "reflAmt", "tranCol.R", "tranCol.G", "tranCol.B", "tranAmt", "subsCol.R", "subsCol.G",
    "subsCol.B", "subsAmt", "lumiCol.R", "lumiCol.G", "lumiCol.B", "exitCol.R", "exitCol.G", "exitCol.B",
    "coatAmt", "dissAmt", "diffRough", "rough", "aniso", "specFres", "reflFres", "refIndex", "disperse",
    "tranRough", "tranDist", "subsDist", "subsDepth", "subsPhase", "bump", "bumpAmp", "displace", "smooth",
    "smAngle", "rndWidth", "clipCol.R", "clipCol.G", "clipCol.B", "clipValue", "scatterAmt", "scatterCol.R",
    "scatterCol.G", "scatterCol.B", "absorbAmt", "absorbCol.R", "absorbCol.G", "absorbCol.B", "density",
    "dblSided", "physical", "reflSpec", "reflType", "reflBlur", "reflRays", "tranRays", "subsSmps",
    "sameSurf", "clearBump", "clipMatte", "clipEnable", "ptag", "ptyp", "submask", "surfType", "addLayer",
    "binFilter", "aa", "aaVal", "pixBlend", "minSpot", "min", "max", "sourceLow", "sourceHigh", "redInv",
    "greenInv", "blueInv", "gamma", "alpha", "shadeRate", "dirMult", "indMult", "indSat", "indType",
    "fogType", "fogEnv", "fogColor.R", "fogColor.G", "fogColor.B", "fogStart", "fogEnd", "fogDensity",
    "alphaType", "alphaVal", "lightLink", "shadCast", "shadRecv", "visOccl", "toneAmt", "white", "clamp",
    "clampThr", "unpremul", "bloom", "bloomThr", "bloomRad", "remap", "depthMax", "motionMax", "occlRays",
    "occlRange", "contour", "contCol.R", "contCol.G", "contCol.B", "contWid", "contFade", "contStart",
    "contAngle", "saveProcessed", "levelOffset", "redLevelOffset", "greenLevelOffset", "blueLevelOffset",
    "inputBlackLevel", "inputGrayLevel", "inputMinRedLevel", "inputRedGrayLevel", "red", "inputMinGreenLevel",
    "inputGreenGrayLevel", "green", "inputMinBlueLevel", "inputBlueGrayLevel", "blue", "hueOffset",
    "saturation", "colorization", "targetColor.R", "targetColor.G", "targetColor.B", "outputBlackLevel",
    "outputWhiteLevel", "outputMinRedLevel", "outputMaxRedLevel", "outputMinGreenLevel",
    "outputMaxGreenLevel", "outputMinBlueLevel", "outputMaxBlueLevel", "ambColor.R", "ambColor.G",
    "ambColor.B", "ambRad", "globEnable", "globScope", "globLimit", "globRays", "globRange", "globSubs",
    "globVols", "globBump", "globSuper", "globReject", "globCaus", "irrCache", "irrCache2", "irrDirect2",
    "irrRays", "irrRays2", "irrRate", "irrRatio", "irrSmooth", "irrVals", "irrGrads", "irrStart", "irrEnd",
    "irrWalk", "irrLEnable", "irrLName", "irrSEnable", "irrSName", "radCache", "causEnable", "causMult",
    "causTotal", "causLocal", "causWalk", "rayShadow", "reflDepth", "refrDepth", "rayThresh", "unbiased",
    "specSmps", "animNoise", "rayAccel", "batchSize", "multiGeo", "subdAdapt", "subdRate", "dispEnable",
    "dispRate", "dispRatio", "dispJitter", "edgeMin", "dispSmooth", "dispBump", "shadeStack", "binStack",
    "first", "last", "step", "resUnit", "dpi", "resX", "resY", "pAspect", "region", "regX0", "regX1", "regY0",
    "regY1", "rendType", "aaFilter", "aaImpMin", "coarseRate", "fineRate", "fineThresh", "bktRefine",
    "aRefine", "mergeRad", "mBlur", "field", "dof", "stereo", "stereoEye", "stereoComposite", "bucketX",
    "bucketY", "bktOrder", "bktReverse", "bktWrite", "bktSkip", "fullBuff", "frmPasses", "outPat",
    "lightCol.R", "lightCol.G", "lightCol.B", "diffuse", "specular", "caustics", "subsurface", "shadCol.R",
    "shadCol.G", "shadCol.B", "scattering", "scatteringColor.R", "scatteringColor.G", "scatteringColor.B",
    "attenuate", "shift", "zenColor.R", "zenColor.G", "zenColor.B", "skyColor.R", "skyColor.G", "skyColor.B",
    "gndColor.R", "gndColor.G", "gndColor.B", "nadColor.R", "nadColor.G", "nadColor.B", "skyExp", "gndExp",
    "normalize", "disc", "clampedGamma", "range", "shadType", "shadRes", "shadSpot", "samples", "fast",
    "volumetrics", "vsamples", "vdissolve", "spread", "mapSize", "sunPos", "lon", "lat", "day", "azimuth",
    "elevation", "haze", "north", "timeZone", "height", "value1", "color1.R", "color1.G", "color1.B",
    "alpha1", "value2", "color2.R", "color2.G", "color2.B", "alpha2", "vmap", "dither", "pivPos.X",
    "pivPos.Y", "pivPos.Z", "pivPosC.X", "pivPosC.Y", "pivPosC.Z", "pivRot.X", "pivRot.Y", "pivRot.Z",
    "hidden",
};
// Indexed by the vector number less kLxoVectorBase. The order must follow the vec numbers in the
// rows, or Chnv would write a triple under another vector's name.
const char* const kVectorNames[kLxoVectorCount] = {
    "unknown", "falloff",  "pos",      "rot",    "scl",    "diffCol",  "specCol",  "reflCol",
    "tranCol", "subsCol",  "lumiCol",  "exitCol", "color1", "color2",  "fogColor", "ambColor",
    "lightCol", "shadCol", "scatteringColor", "zenColor", "skyColor", "gndColor", "nadColor"};

// Per type, the slot of every channel (scalar, triple element or vector), -1 when the type has none.
struct SlotMaps {
  // Indexed by channel number. The channels of a triple have consecutive slots, so an element can
  // be reached on its own.
  int16_t scalar[kLxoTypeCount][kLxoChannelCount];
  // Holds the slot of the vector's first element; the other two follow it directly.
  int16_t vector[kLxoTypeCount][kLxoVectorCount];
  LxoKind kind[kLxoTypeCount][kLxoMaxSlots];
  // Walks the rows just as Init_LXO_OutItem and Write_LXO_ITEM do, adding 3 for a triple and 1
  // otherwise. The three walks must agree, or a lookup would hit another channel's value. For
  // kRotation this gives scalar[86] = 1, scalar[87] = 2, scalar[88] = 3 and scalar[89] = 4. If a
  // table listed a channel twice, the later slot would win here while both rows would still be
  // written.
  SlotMaps() {
    for (int t = 0; t < kLxoTypeCount; ++t) {
      for (auto& s : scalar[t]) s = -1;
      for (auto& s : vector[t]) s = -1;
      const LxoTypeInfo& info = kLxoTypes[t];
      int slot = 0;
      for (int r = 0; r < info.rowCount; ++r) {
        const LxoRow& row = info.rows[r];
        const int width = row.kind == kLxoTriple ? 3 : 1;
        for (int k = 0; k < width; ++k) {
          scalar[t][row.channel + k] = int16_t(slot + k);
          // An element of a triple is a plain float to anyone who asks by slot, so kLxoTriple
          // never gets into this map.
          kind[t][slot + k] = row.kind == kLxoTriple ? kLxoFloat : row.kind;
        }
        // Zero means that the row has no vector number, as with scalar rows.
        if (row.vector) vector[t][row.vector - kLxoVectorBase] = int16_t(slot);
        slot += width;
      }
    }
  }
};
// The maps are built on the first lookup and kept from then on. The language guarantees that this
// happens once, even when several threads make the first call together.
const SlotMaps& Maps() {
  static const SlotMaps maps;
  return maps;
}
}  // namespace

// Accepts a channel number or a vector number, which lie in separate ranges. For a translation, 83
// and 7002 both give slot 1, as slot 0 belongs to channel 82. The result is -1 for a bad type, for
// a number outside both ranges and for a channel the type lacks.
int Lxo_Slot_Of(int type, uint32_t channel) {
  if (type < 0 || type >= kLxoTypeCount) return -1;
  // Channel 0 is the "unknown" name and belongs to no row, so it falls through to -1.
  if (channel > 0 && channel < uint32_t(kLxoChannelCount)) return Maps().scalar[type][channel];
  if (channel > kLxoVectorBase && channel < kLxoVectorBase + kLxoVectorCount)
    return Maps().vector[type][channel - kLxoVectorBase];
  return -1;
}

// The index found here is the type number that the other functions expect. A null or unknown name
// gives -1, which Lxo_Slot_Of accepts and answers with -1.
int Lxo_Type_Of(const char* name) {
  if (!name) return -1;
  for (int t = 0; t < kLxoTypeCount; ++t)
    if (my_stricmp(kLxoTypes[t].name, name) == 0) return t;
  return -1;
}

// Bad arguments give kLxoInt, the same answer as a real integer slot, so check the slot before
// relying on the kind. Slots past the end of a type's table hold the zero value that static
// storage starts with.
LxoKind Lxo_Slot_Kind(int type, int slot) {
  if (type < 0 || type >= kLxoTypeCount || slot < 0 || slot >= kLxoMaxSlots) return kLxoInt;
  return Maps().kind[type][slot];
}

// Number 0 gives "unknown"; a number past the end gives null, which Chns takes as a reason to
// write nothing.
const char* Lxo_Default_Channel_Name(uint32_t channel) {
  return channel < uint32_t(kLxoChannelCount) ? kDefaultNames[channel] : nullptr;
}

// Zero gives "unknown", but kLxoVectorBase itself gives null, since valid vectors start one above
// it.
const char* Lxo_Vector_Name(uint32_t vector) {
  if (vector == 0) return kVectorNames[0];
  if (vector > kLxoVectorBase && vector < kLxoVectorBase + kLxoVectorCount) return kVectorNames[vector - kLxoVectorBase];
  return nullptr;
}

namespace {
// The item is const but the values it points to are not, so the getters and the setters can share
// this lookup. Null means that the type lacks the channel or that the item has no values attached.
LxoValue* Slot(const tag_LXO_ITEM& item, int type, uint32_t channel) {
  const int s = Lxo_Slot_Of(type, channel);
  return s >= 0 && item.values ? &item.values[s] : nullptr;
}
}  // namespace

// A missing channel reads as 0, just like a stored 0; call Lxo_Slot_Of where the difference
// matters. None of these accessors checks the slot's kind, so the caller must choose the one that
// fits the row.
int32_t Lxo_Int(const tag_LXO_ITEM& item, int type, uint32_t channel) {
  const LxoValue* v = Slot(item, type, channel);
  return v ? v->i : 0;
}
float Lxo_Float(const tag_LXO_ITEM& item, int type, uint32_t channel) {
  const LxoValue* v = Slot(item, type, channel);
  return v ? v->f : 0.0f;
}
const char* Lxo_Text(const tag_LXO_ITEM& item, int type, uint32_t channel) {
  const LxoValue* v = Slot(item, type, channel);
  return v ? v->s : nullptr;
}
// Setting a channel that the type lacks does nothing and reports nothing, as in the other two
// setters.
void Lxo_Set_Int(tag_LXO_ITEM& item, int type, uint32_t channel, int32_t value) {
  if (LxoValue* v = Slot(item, type, channel)) v->i = value;
}
void Lxo_Set_Float(tag_LXO_ITEM& item, int type, uint32_t channel, float value) {
  if (LxoValue* v = Slot(item, type, channel)) v->f = value;
}
// Stores the pointer without copying the text, so the string must stay alive and unchanged until
// the item has been written.
void Lxo_Set_Text(tag_LXO_ITEM& item, int type, uint32_t channel, const char* value) {
  if (LxoValue* v = Slot(item, type, channel)) v->s = value;
}
