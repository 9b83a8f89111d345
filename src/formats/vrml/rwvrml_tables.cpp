// The node types and field lists of VRML 1.0 and VRML97.
#include <cstring>

#include "formats/vrml/rwvrml.h"

// Holds the static schema of both VRML dialects: for each built-in node type a name and a list of
// its fields, plus the lookup functions that read them. A caller picks the dialect with a version
// number, walks or selects a node index, fetches that node's field list and resolves a field name
// to its position in the list. Zero selects the VRML 1.0 tables and a nonzero version the VRML97
// ones, so a node index means something only together with its version. Everything is constant
// data with static storage, so returned pointers need no release. The name array below is sized by
// kFieldTypes: too many strings fail to compile, too few leave null entries at the end.
const char* const TRwvrml::kFieldTypeNames[kFieldTypes] = {
    "SFBitMask", "SFBool",     "SFColor",    "MFColor",  "SFEnum",   "SFFloat", "MFFloat", "SFImage",
    "SFInt32",   "MFInt32",    "SFLong",     "MFLong",   "SFMatrix", "SFNode",  "MFNode",  "SFRotation",
    "MFRotation", "SFString", "MFString",   "SFTime",   "SFVec2f",  "MFVec2f", "SFVec3f", "MFVec3f"};

namespace {

// One-letter aliases keep the tables readable. They live in the unnamed namespace, so they do not
// leak into other translation units, but END expands to an entry that uses F and therefore works
// only where F is visible.
constexpr int I = kEventIn, E = kExposedField, F = kField, O = kEventOut;
// Sentinel that closes each list. Lists carry no length, and Find_Field stops on the name
// "endOfData" alone, so the class and type given here do not matter. A list without it would be
// read past its end, and a real field could not use this name.
#define END {F, kSFBool, "endOfData"}

// ---- VRML 1.0 -------------------------------------------------------------------------------
const tag_VRML_FIELD v1None[] = {END};
// The VRML 1.0 lists use F for every entry, since that dialect has no events or exposed fields.
// They also use the Long integer types, while the VRML97 lists below use Int32, so the two sets of
// types must not be mixed when an entry is added.
const tag_VRML_FIELD v1AsciiText[] = {{F, kMFString, "string"}, {F, kSFFloat, "spacing"}, {F, kSFEnum, "justification"},
                                      {F, kMFFloat, "width"}, END};
// The visible parts are one bit mask here. The VRML97 Cone has no such field and uses separate
// booleans, "side" and "bottom", so converting between the dialects means splitting or merging
// this value.
const tag_VRML_FIELD v1Cone[] = {{F, kSFBitMask, "parts"}, {F, kSFFloat, "bottomRadius"}, {F, kSFFloat, "height"}, END};
const tag_VRML_FIELD v1Coordinate3[] = {{F, kMFVec3f, "point"}, END};
const tag_VRML_FIELD v1Cube[] = {{F, kSFFloat, "width"}, {F, kSFFloat, "height"}, {F, kSFFloat, "depth"}, END};
// As with the cone, "parts" covers what VRML97 expresses as the three booleans "bottom", "side"
// and "top".
const tag_VRML_FIELD v1Cylinder[] = {{F, kSFBitMask, "parts"}, {F, kSFFloat, "radius"}, {F, kSFFloat, "height"}, END};
const tag_VRML_FIELD v1DirectionalLight[] = {{F, kSFBool, "on"}, {F, kSFFloat, "intensity"}, {F, kSFColor, "color"},
                                             {F, kSFVec3f, "direction"}, END};
const tag_VRML_FIELD v1FontStyle[] = {{F, kSFFloat, "size"}, {F, kSFEnum, "family"}, {F, kSFBitMask, "style"}, END};
// Shared by IndexedFaceSet and IndexedLineSet, so a field added or renamed here changes both node
// types.
const tag_VRML_FIELD v1IndexedSet[] = {{F, kMFLong, "coordIndex"}, {F, kMFLong, "materialIndex"},
                                       {F, kMFLong, "normalIndex"}, {F, kMFLong, "textureCoordIndex"}, END};
const tag_VRML_FIELD v1Info[] = {{F, kSFString, "string"}, END};
// Positions differ between dialects even for equal names: "range" is entry 0 here but entry 2 in
// v2LOD, where "level" and "center" come first. An index from Find_Field is valid only for the
// list it was looked up in.
const tag_VRML_FIELD v1LOD[] = {{F, kMFFloat, "range"}, {F, kSFVec3f, "center"}, END};
// Every property is a multi-value field, so one node can hold a whole palette of materials. The
// VRML97 Material holds single values instead, and has a float "ambientIntensity" in place of
// "ambientColor".
const tag_VRML_FIELD v1Material[] = {{F, kMFColor, "ambientColor"},  {F, kMFColor, "diffuseColor"},
                                     {F, kMFColor, "specularColor"}, {F, kMFColor, "emissiveColor"},
                                     {F, kMFFloat, "shininess"},     {F, kMFFloat, "transparency"}, END};
// Shared by MaterialBinding and NormalBinding. The list cannot tell them apart, so the node name
// has to.
const tag_VRML_FIELD v1Binding[] = {{F, kSFEnum, "value"}, END};
const tag_VRML_FIELD v1MatrixTransform[] = {{F, kSFMatrix, "matrix"}, END};
const tag_VRML_FIELD v1Normal[] = {{F, kMFVec3f, "vector"}, END};
const tag_VRML_FIELD v1OrthographicCamera[] = {{F, kSFVec3f, "position"}, {F, kSFRotation, "orientation"},
                                               {F, kSFFloat, "focalDistance"}, {F, kSFFloat, "height"}, END};
const tag_VRML_FIELD v1PerspectiveCamera[] = {{F, kSFVec3f, "position"},      {F, kSFRotation, "orientation"},
                                              {F, kSFFloat, "nearDistance"},  {F, kSFFloat, "farDistance"},
                                              {F, kSFFloat, "focalDistance"}, {F, kSFFloat, "heightAngle"}, END};
const tag_VRML_FIELD v1PointLight[] = {{F, kSFBool, "on"}, {F, kSFFloat, "intensity"}, {F, kSFColor, "color"},
                                       {F, kSFVec3f, "location"}, END};
const tag_VRML_FIELD v1PointSet[] = {{F, kSFLong, "startIndex"}, {F, kSFLong, "numPoints"}, END};
const tag_VRML_FIELD v1Rotation[] = {{F, kSFRotation, "rotation"}, END};
const tag_VRML_FIELD v1Scale[] = {{F, kSFVec3f, "scaleFactor"}, END};
// No child field is listed, although Separator is a grouping node. VRML 1.0 writes child nodes
// directly between the braces, so none of the 1.0 lists has an SFNode or MFNode entry, and
// children must be recognised by means of Is_Grouping rather than by a field.
const tag_VRML_FIELD v1Separator[] = {{F, kSFEnum, "renderCaching"}, {F, kSFEnum, "renderCulling"}, END};
const tag_VRML_FIELD v1ShapeHints[] = {{F, kSFEnum, "vertexOrdering"}, {F, kSFEnum, "shapeType"},
                                       {F, kSFEnum, "faceType"}, {F, kSFFloat, "creaseAngle"}, END};
const tag_VRML_FIELD v1Sphere[] = {{F, kSFFloat, "radius"}, END};
const tag_VRML_FIELD v1SpotLight[] = {{F, kSFBool, "on"},           {F, kSFFloat, "intensity"},   {F, kSFVec3f, "color"},
                                      {F, kSFVec3f, "location"},    {F, kSFVec3f, "direction"},   {F, kSFFloat, "dropOffRate"},
                                      {F, kSFFloat, "cutOffAngle"}, END};
const tag_VRML_FIELD v1Switch[] = {{F, kSFLong, "whichChild"}, END};
// One node covers both external and inline images, through "filename" and "image". VRML97 divides
// these between ImageTexture and PixelTexture.
const tag_VRML_FIELD v1Texture2[] = {{F, kSFString, "filename"}, {F, kSFImage, "image"}, {F, kSFEnum, "wrapS"},
                                     {F, kSFEnum, "wrapT"},      {F, kSFEnum, "model"},   {F, kSFColor, "blendColor"}, END};
const tag_VRML_FIELD v1Texture2Transform[] = {{F, kSFVec2f, "translation"}, {F, kSFFloat, "rotation"},
                                              {F, kSFVec2f, "scaleFactor"}, {F, kSFVec2f, "center"}, END};
const tag_VRML_FIELD v1TextureCoordinate2[] = {{F, kMFVec2f, "point"}, END};
const tag_VRML_FIELD v1Transform[] = {{F, kSFVec3f, "translation"}, {F, kSFRotation, "rotation"},
                                      {F, kSFVec3f, "scaleFactor"}, {F, kSFRotation, "scaleOrientation"},
                                      {F, kSFVec3f, "center"}, END};
const tag_VRML_FIELD v1Translation[] = {{F, kSFVec3f, "translation"}, END};
const tag_VRML_FIELD v1WWWAnchor[] = {{F, kSFString, "name"}, {F, kSFString, "description"}, {F, kSFEnum, "map"}, END};
const tag_VRML_FIELD v1WWWInline[] = {{F, kSFString, "name"}, {F, kSFVec3f, "bboxSize"}, {F, kSFVec3f, "bboxCenter"}, END};
// Shared by the Text2 and Text3 entries at the end of kV1Nodes.
const tag_VRML_FIELD v1Text[] = {{F, kSFString, "string"}, END};

// Ties a node name to its field list. Both pointers are borrowed from static data: string literals
// and the arrays above.
struct NodeType {
  const char* name;
  const tag_VRML_FIELD* fields;
};
// The position in this array is the node index that callers pass around, so inserting an entry in
// the middle renumbers all that follow. Group and TransformSeparator share the empty list v1None,
// which holds just the sentinel; they therefore return a valid list pointer and not null.
const NodeType kV1Nodes[] = {
    {"Group", v1None},
    {"AsciiText", v1AsciiText},
    {"Cone", v1Cone},
    {"Coordinate3", v1Coordinate3},
    {"Cube", v1Cube},
    {"Cylinder", v1Cylinder},
    {"DirectionalLight", v1DirectionalLight},
    {"FontStyle", v1FontStyle},
    {"IndexedFaceSet", v1IndexedSet},
    {"IndexedLineSet", v1IndexedSet},
    {"Info", v1Info},
    {"LOD", v1LOD},
    {"Material", v1Material},
    {"MaterialBinding", v1Binding},
    {"MatrixTransform", v1MatrixTransform},
    {"Normal", v1Normal},
    {"NormalBinding", v1Binding},
    {"OrthographicCamera", v1OrthographicCamera},
    {"PerspectiveCamera", v1PerspectiveCamera},
    {"PointLight", v1PointLight},
    {"PointSet", v1PointSet},
    {"Rotation", v1Rotation},
    {"Scale", v1Scale},
    {"Separator", v1Separator},
    {"ShapeHints", v1ShapeHints},
    {"Sphere", v1Sphere},
    {"SpotLight", v1SpotLight},
    {"Switch", v1Switch},
    {"Texture2", v1Texture2},
    {"Texture2Transform", v1Texture2Transform},
    {"TextureCoordinate2", v1TextureCoordinate2},
    {"Transform", v1Transform},
    {"TransformSeparator", v1None},
    {"Translation", v1Translation},
    {"WWWAnchor", v1WWWAnchor},
    {"WWWInline", v1WWWInline},
    {"Text2", v1Text},
    {"Text3", v1Text},
};
// Ties the table to the literal 38 in Node_Type_Count. Adding a node stops the build here; both
// numbers then have to change, because raising only this one would leave the new last entry out of
// reach.
static_assert(sizeof kV1Nodes / sizeof kV1Nodes[0] == 38);

// ---- VRML97 ---------------------------------------------------------------------------------
#define GROUPING_EVENTS {I, kMFNode, "addChildren"}, {I, kMFNode, "removeChildren"}
// Expands to two entries, as GROUPING_EVENTS does, so positions must be counted after expansion.
// In v2Group "addChildren" is 0, "removeChildren" 1, "children" 2, "bboxCenter" 3, "bboxSize" 4
// and the sentinel 5.
#define BBOX {F, kSFVec3f, "bboxCenter"}, {F, kSFVec3f, "bboxSize"}
// Builds a complete braced initializer, sentinel included, so no END may follow a use. The first
// argument is the type of the "keyValue" list and the second the type of the event sent out. All
// interpolators thus share one layout: "set_fraction" 0, "key" 1, "keyValue" 2, "value_changed" 3.
#define INTERPOLATOR(value, changed)                                                     \
  {                                                                                      \
    {I, kSFFloat, "set_fraction"}, {E, kMFFloat, "key"}, {E, value, "keyValue"},        \
        {O, changed, "value_changed"}, END                                               \
  }
// From here on the access class matters: events carry no stored value in a file, while F and E
// entries do. Code that reads or writes node contents has to look at the class as well as the
// name.
const tag_VRML_FIELD v2Anchor[] = {GROUPING_EVENTS,
                                   {E, kMFNode, "children"},
                                   {E, kSFString, "description"},
                                   {E, kMFString, "parameter"},
                                   {E, kMFString, "url"},
                                   BBOX,
                                   END};
// The parts are separate nodes held in SFNode fields, where VRML 1.0 has independent Material and
// Texture2 nodes that affect the shapes after them.
const tag_VRML_FIELD v2Appearance[] = {
    {E, kSFNode, "material"}, {E, kSFNode, "texture"}, {E, kSFNode, "textureTransform"}, END};
const tag_VRML_FIELD v2AudioClip[] = {{E, kSFString, "description"}, {E, kSFBool, "loop"},
                                      {E, kSFFloat, "pitch"},        {E, kSFTime, "startTime"},
                                      {E, kSFTime, "stopTime"},      {E, kMFString, "url"},
                                      {O, kSFTime, "duration_changed"}, {O, kSFBool, "isActive"}, END};
const tag_VRML_FIELD v2Background[] = {{I, kSFBool, "set_bind"},    {E, kMFFloat, "groundAngle"},
                                       {E, kMFColor, "groundColor"}, {E, kMFString, "backUrl"},
                                       {E, kMFString, "bottomUrl"},  {E, kMFString, "frontUrl"},
                                       {E, kMFString, "leftUrl"},    {E, kMFString, "rightUrl"},
                                       {E, kMFString, "topUrl"},     {E, kMFFloat, "skyAngle"},
                                       {E, kMFColor, "skyColor"},    {O, kSFBool, "isBound"}, END};
const tag_VRML_FIELD v2Billboard[] = {GROUPING_EVENTS, {E, kSFVec3f, "axisOfRotation"}, {E, kMFNode, "children"}, BBOX,
                                      END};
const tag_VRML_FIELD v2Box[] = {{F, kSFVec3f, "size"}, END};
const tag_VRML_FIELD v2Collision[] = {GROUPING_EVENTS,         {E, kMFNode, "children"}, {E, kSFBool, "collide"}, BBOX,
                                      {F, kSFNode, "proxy"}, {O, kSFTime, "collideTime"}, END};
const tag_VRML_FIELD v2Color[] = {{E, kMFColor, "color"}, END};
// Output is a single colour interpolated from a list, hence the MF and SF pair of one base type.
const tag_VRML_FIELD v2ColorInterpolator[] = INTERPOLATOR(kMFColor, kSFColor);
const tag_VRML_FIELD v2Cone[] = {{F, kSFFloat, "bottomRadius"}, {F, kSFFloat, "height"}, {F, kSFBool, "side"},
                                 {F, kSFBool, "bottom"}, END};
const tag_VRML_FIELD v2Coordinate[] = {{E, kMFVec3f, "point"}, END};
// Both types are multi-value because each key stands for a whole set of points. With 2 keys and 3
// points, "keyValue" holds 6 vectors and "value_changed" sends 3. PositionInterpolator has the
// same "keyValue" type but sends one vector, so the two must not share a list.
const tag_VRML_FIELD v2CoordinateInterpolator[] = INTERPOLATOR(kMFVec3f, kMFVec3f);
const tag_VRML_FIELD v2Cylinder[] = {{F, kSFBool, "bottom"}, {F, kSFFloat, "height"}, {F, kSFFloat, "radius"},
                                     {F, kSFBool, "side"},   {F, kSFBool, "top"}, END};
const tag_VRML_FIELD v2CylinderSensor[] = {{E, kSFBool, "autoOffset"}, {E, kSFFloat, "diskAngle"},
                                           {E, kSFBool, "enabled"},    {E, kSFFloat, "maxAngle"},
                                           {E, kSFFloat, "minAngle"},  {E, kSFFloat, "offset"},
                                           {O, kSFBool, "isActive"},   {O, kSFRotation, "rotation_changed"},
                                           {O, kSFVec3f, "trackPoint_changed"}, END};
const tag_VRML_FIELD v2DirectionalLight[] = {{E, kSFFloat, "ambientIntensity"}, {E, kSFColor, "color"},
                                             {E, kSFVec3f, "direction"},        {E, kSFFloat, "intensity"},
                                             {E, kSFBool, "on"}, END};
// "height" is a plain field, so its input event needs an entry of its own. Lookup compares whole
// names: "set_height" gives 0 and "height" gives 4. No prefix is stripped, so the implied event
// names of exposed fields, such as "set_color" here, are not found.
const tag_VRML_FIELD v2ElevationGrid[] = {{I, kMFFloat, "set_height"},    {E, kSFNode, "color"},
                                          {E, kSFNode, "normal"},         {E, kSFNode, "texCoord"},
                                          {F, kMFFloat, "height"},        {F, kSFBool, "ccw"},
                                          {F, kSFBool, "colorPerVertex"}, {F, kSFFloat, "creaseAngle"},
                                          {F, kSFBool, "normalPerVertex"}, {F, kSFBool, "solid"},
                                          {F, kSFInt32, "xDimension"},    {F, kSFFloat, "xSpacing"},
                                          {F, kSFInt32, "zDimension"},    {F, kSFFloat, "zSpacing"}, END};
// The four "set_" events pair with the fields "crossSection", "orientation", "scale" and "spine",
// and each event has the same type as its field. Keep the pairs in step when a type changes.
const tag_VRML_FIELD v2Extrusion[] = {{I, kMFVec2f, "set_crossSection"}, {I, kMFRotation, "set_orientation"},
                                      {I, kMFVec2f, "set_scale"},        {I, kMFVec3f, "set_spine"},
                                      {F, kSFBool, "beginCap"},          {F, kSFBool, "ccw"},
                                      {F, kSFBool, "convex"},            {F, kSFFloat, "creaseAngle"},
                                      {F, kMFVec2f, "crossSection"},     {F, kSFBool, "endCap"},
                                      {F, kMFRotation, "orientation"},   {F, kMFVec2f, "scale"},
                                      {F, kSFBool, "solid"},             {F, kMFVec3f, "spine"}, END};
// "set_bind" comes after the exposed fields here, at entry 3, whereas in Background,
// NavigationInfo and Viewpoint it is entry 0. Find bindable nodes by field name, not by a fixed
// position.
const tag_VRML_FIELD v2Fog[] = {{E, kSFColor, "color"}, {E, kSFString, "fogType"}, {E, kSFFloat, "visibilityRange"},
                                {I, kSFBool, "set_bind"}, {O, kSFBool, "isBound"}, END};
const tag_VRML_FIELD v2FontStyle[] = {{F, kMFString, "family"},  {F, kSFBool, "horizontal"}, {F, kMFString, "justify"},
                                      {F, kSFString, "language"}, {F, kSFBool, "leftToRight"}, {F, kSFFloat, "size"},
                                      {F, kSFFloat, "spacing"},  {F, kSFString, "style"},    {F, kSFBool, "topToBottom"},
                                      END};
const tag_VRML_FIELD v2Group[] = {GROUPING_EVENTS, {E, kMFNode, "children"}, BBOX, END};
const tag_VRML_FIELD v2ImageTexture[] = {{E, kMFString, "url"}, {F, kSFBool, "repeatS"}, {F, kSFBool, "repeatT"}, END};
// Only the four index lists have a "set_" event. Flags such as "ccw" and "solid" are plain fields,
// which VRML97 fixes when the node is created.
const tag_VRML_FIELD v2IndexedFaceSet[] = {
    {I, kMFInt32, "set_colorIndex"}, {I, kMFInt32, "set_coordIndex"}, {I, kMFInt32, "set_normalIndex"},
    {I, kMFInt32, "set_texCoordIndex"}, {E, kSFNode, "color"},         {E, kSFNode, "coord"},
    {E, kSFNode, "normal"},          {E, kSFNode, "texCoord"},         {F, kSFBool, "ccw"},
    {F, kMFInt32, "colorIndex"},     {F, kSFBool, "colorPerVertex"},   {F, kSFBool, "convex"},
    {F, kMFInt32, "coordIndex"},     {F, kSFFloat, "creaseAngle"},     {F, kMFInt32, "normalIndex"},
    {F, kSFBool, "normalPerVertex"}, {F, kSFBool, "solid"},            {F, kMFInt32, "texCoordIndex"}, END};
const tag_VRML_FIELD v2IndexedLineSet[] = {{I, kMFInt32, "set_colorIndex"}, {I, kMFInt32, "set_coordIndex"},
                                           {E, kSFNode, "color"},           {E, kSFNode, "coord"},
                                           {F, kMFInt32, "colorIndex"},     {F, kSFBool, "colorPerVertex"},
                                           {F, kMFInt32, "coordIndex"}, END};
const tag_VRML_FIELD v2Inline[] = {{E, kMFString, "url"}, BBOX, END};
// Child nodes sit in "level", and the node has neither the "addChildren" events nor a "children"
// field, although Is_Grouping accepts it.
const tag_VRML_FIELD v2LOD[] = {{E, kMFNode, "level"}, {F, kSFVec3f, "center"}, {F, kMFFloat, "range"}, END};
const tag_VRML_FIELD v2Material[] = {{E, kSFFloat, "ambientIntensity"}, {E, kSFColor, "diffuseColor"},
                                     {E, kSFColor, "emissiveColor"},    {E, kSFFloat, "shininess"},
                                     {E, kSFColor, "specularColor"},    {E, kSFFloat, "transparency"}, END};
const tag_VRML_FIELD v2MovieTexture[] = {{E, kSFBool, "loop"},      {E, kSFFloat, "speed"},  {E, kSFTime, "startTime"},
                                         {E, kSFTime, "stopTime"},  {E, kMFString, "url"},   {F, kSFBool, "repeatS"},
                                         {F, kSFBool, "repeatT"},   {O, kSFTime, "duration_changed"},
                                         {O, kSFBool, "isActive"}, END};
const tag_VRML_FIELD v2NavigationInfo[] = {{I, kSFBool, "set_bind"},  {E, kMFFloat, "avatarSize"},
                                           {E, kSFBool, "headlight"}, {E, kSFFloat, "speed"},
                                           {E, kMFString, "type"},    {E, kSFFloat, "visibilityLimit"},
                                           {O, kSFBool, "isBound"}, END};
const tag_VRML_FIELD v2Normal[] = {{E, kMFVec3f, "vector"}, END};
// Uses the same types as CoordinateInterpolator: each key holds a full set of normals, and a full
// set is sent out.
const tag_VRML_FIELD v2NormalInterpolator[] = INTERPOLATOR(kMFVec3f, kMFVec3f);
const tag_VRML_FIELD v2OrientationInterpolator[] = INTERPOLATOR(kMFRotation, kSFRotation);
const tag_VRML_FIELD v2PixelTexture[] = {{E, kSFImage, "image"}, {F, kSFBool, "repeatS"}, {F, kSFBool, "repeatT"}, END};
const tag_VRML_FIELD v2PlaneSensor[] = {{E, kSFBool, "autoOffset"},   {E, kSFBool, "enabled"},
                                        {E, kSFVec2f, "maxPosition"}, {E, kSFVec2f, "minPosition"},
                                        {E, kSFVec3f, "offset"},      {O, kSFBool, "isActive"},
                                        {O, kSFVec3f, "trackPoint_changed"}, {O, kSFVec3f, "translation_changed"}, END};
const tag_VRML_FIELD v2PointLight[] = {{E, kSFFloat, "ambientIntensity"}, {E, kSFVec3f, "attenuation"},
                                       {E, kSFColor, "color"},            {E, kSFFloat, "intensity"},
                                       {E, kSFVec3f, "location"},         {E, kSFBool, "on"},
                                       {E, kSFFloat, "radius"}, END};
const tag_VRML_FIELD v2PointSet[] = {{E, kSFNode, "color"}, {E, kSFNode, "coord"}, END};
const tag_VRML_FIELD v2PositionInterpolator[] = INTERPOLATOR(kMFVec3f, kSFVec3f);
// Holds the same region fields as VisibilitySensor but in another order: "enabled" is entry 2 here
// and entry 1 there.
const tag_VRML_FIELD v2ProximitySensor[] = {{E, kSFVec3f, "center"},  {E, kSFVec3f, "size"},
                                            {E, kSFBool, "enabled"},  {O, kSFBool, "isActive"},
                                            {O, kSFVec3f, "position_changed"}, {O, kSFRotation, "orientation_changed"},
                                            {O, kSFTime, "enterTime"}, {O, kSFTime, "exitTime"}, END};
const tag_VRML_FIELD v2ScalarInterpolator[] = INTERPOLATOR(kMFFloat, kSFFloat);
// Lists just the built-in fields. VRML97 lets each Script declare fields and events of its own;
// Find_Field returns -1 for those, so for this node a miss does not prove that the file is wrong.
const tag_VRML_FIELD v2Script[] = {{E, kMFString, "url"}, {F, kSFBool, "directOutput"}, {F, kSFBool, "mustEvaluate"},
                                   END};
const tag_VRML_FIELD v2Shape[] = {{E, kSFNode, "appearance"}, {E, kSFNode, "geometry"}, END};
const tag_VRML_FIELD v2Sound[] = {{E, kSFVec3f, "direction"}, {E, kSFFloat, "intensity"}, {E, kSFVec3f, "location"},
                                  {E, kSFFloat, "maxBack"},   {E, kSFFloat, "minBack"},   {E, kSFFloat, "minFront"},
                                  {E, kSFFloat, "priority"},  {E, kSFNode, "source"},     {F, kSFBool, "spatialize"},
                                  END};
const tag_VRML_FIELD v2Sphere[] = {{F, kSFFloat, "radius"}, END};
const tag_VRML_FIELD v2SphereSensor[] = {{E, kSFBool, "autoOffset"}, {E, kSFBool, "enabled"},
                                         {E, kSFRotation, "offset"}, {O, kSFBool, "isActive"},
                                         {O, kSFRotation, "rotation_changed"}, {O, kSFVec3f, "trackPoint_changed"},
                                         END};
const tag_VRML_FIELD v2SpotLight[] = {{E, kSFFloat, "ambientIntensity"}, {E, kSFVec3f, "attenuation"},
                                      {E, kSFFloat, "beamWidth"},        {E, kSFColor, "color"},
                                      {E, kSFFloat, "cutOffAngle"},      {E, kSFVec3f, "direction"},
                                      {E, kSFFloat, "intensity"},        {E, kSFVec3f, "location"},
                                      {E, kSFBool, "on"},                {E, kSFFloat, "radius"}, END};
// Children are in "choice", and the selector is "whichChoice" as an Int32, against "whichChild" as
// a Long in VRML 1.0.
const tag_VRML_FIELD v2Switch[] = {{E, kMFNode, "choice"}, {E, kSFInt32, "whichChoice"}, END};
const tag_VRML_FIELD v2Text[] = {{E, kMFString, "string"}, {E, kSFNode, "fontStyle"}, {E, kMFFloat, "length"},
                                 {E, kSFFloat, "maxExtent"}, END};
const tag_VRML_FIELD v2TextureCoordinate[] = {{E, kMFVec2f, "point"}, END};
const tag_VRML_FIELD v2TextureTransform[] = {{E, kSFVec2f, "center"}, {E, kSFFloat, "rotation"},
                                             {E, kSFVec2f, "scale"},  {E, kSFVec2f, "translation"}, END};
// "cycleTime", "fraction_changed", "isActive" and "time" are outputs only, so they have no value
// to read from or write to a file.
const tag_VRML_FIELD v2TimeSensor[] = {{E, kSFTime, "cycleInterval"}, {E, kSFBool, "enabled"},
                                       {E, kSFBool, "loop"},          {E, kSFTime, "startTime"},
                                       {E, kSFTime, "stopTime"},      {O, kSFTime, "cycleTime"},
                                       {O, kSFFloat, "fraction_changed"}, {O, kSFBool, "isActive"},
                                       {O, kSFTime, "time"}, END};
const tag_VRML_FIELD v2TouchSensor[] = {{E, kSFBool, "enabled"},          {O, kSFVec3f, "hitNormal_changed"},
                                        {O, kSFVec3f, "hitPoint_changed"}, {O, kSFVec2f, "hitTexCoord_changed"},
                                        {O, kSFBool, "isActive"},         {O, kSFBool, "isOver"},
                                        {O, kSFTime, "touchTime"}, END};
// Unlike its VRML 1.0 namesake, which only changes the state for later nodes, this node holds its
// own children. That is why the name appears in kV2Grouping and not in kV1Grouping.
const tag_VRML_FIELD v2Transform[] = {GROUPING_EVENTS,
                                      {E, kSFVec3f, "center"},
                                      {E, kMFNode, "children"},
                                      {E, kSFRotation, "rotation"},
                                      {E, kSFVec3f, "scale"},
                                      {E, kSFRotation, "scaleOrientation"},
                                      {E, kSFVec3f, "translation"},
                                      BBOX,
                                      END};
const tag_VRML_FIELD v2Viewpoint[] = {{I, kSFBool, "set_bind"},        {E, kSFFloat, "fieldOfView"},
                                      {E, kSFBool, "jump"},            {E, kSFRotation, "orientation"},
                                      {E, kSFVec3f, "position"},       {F, kSFString, "description"},
                                      {O, kSFTime, "bindTime"},        {O, kSFBool, "isBound"}, END};
const tag_VRML_FIELD v2VisibilitySensor[] = {{E, kSFVec3f, "center"}, {E, kSFBool, "enabled"}, {E, kSFVec3f, "size"},
                                             {O, kSFTime, "enterTime"}, {O, kSFTime, "exitTime"},
                                             {O, kSFBool, "isActive"}, END};
const tag_VRML_FIELD v2WorldInfo[] = {{F, kMFString, "info"}, {F, kSFString, "title"}, END};

// Kept in alphabetical order for reading only, since no lookup here relies on sorting. The index
// is the position, just as in kV1Nodes, but the numbering is unrelated: index 0 is Anchor here and
// Group there.
const NodeType kV2Nodes[] = {
    {"Anchor", v2Anchor},
    {"Appearance", v2Appearance},
    {"AudioClip", v2AudioClip},
    {"Background", v2Background},
    {"Billboard", v2Billboard},
    {"Box", v2Box},
    {"Collision", v2Collision},
    {"Color", v2Color},
    {"ColorInterpolator", v2ColorInterpolator},
    {"Cone", v2Cone},
    {"Coordinate", v2Coordinate},
    {"CoordinateInterpolator", v2CoordinateInterpolator},
    {"Cylinder", v2Cylinder},
    {"CylinderSensor", v2CylinderSensor},
    {"DirectionalLight", v2DirectionalLight},
    {"ElevationGrid", v2ElevationGrid},
    {"Extrusion", v2Extrusion},
    {"Fog", v2Fog},
    {"FontStyle", v2FontStyle},
    {"Group", v2Group},
    {"ImageTexture", v2ImageTexture},
    {"IndexedFaceSet", v2IndexedFaceSet},
    {"IndexedLineSet", v2IndexedLineSet},
    {"Inline", v2Inline},
    {"LOD", v2LOD},
    {"Material", v2Material},
    {"MovieTexture", v2MovieTexture},
    {"NavigationInfo", v2NavigationInfo},
    {"Normal", v2Normal},
    {"NormalInterpolator", v2NormalInterpolator},
    {"OrientationInterpolator", v2OrientationInterpolator},
    {"PixelTexture", v2PixelTexture},
    {"PlaneSensor", v2PlaneSensor},
    {"PointLight", v2PointLight},
    {"PointSet", v2PointSet},
    {"PositionInterpolator", v2PositionInterpolator},
    {"ProximitySensor", v2ProximitySensor},
    {"ScalarInterpolator", v2ScalarInterpolator},
    {"Script", v2Script},
    {"Shape", v2Shape},
    {"Sound", v2Sound},
    {"Sphere", v2Sphere},
    {"SphereSensor", v2SphereSensor},
    {"SpotLight", v2SpotLight},
    {"Switch", v2Switch},
    {"Text", v2Text},
    {"TextureCoordinate", v2TextureCoordinate},
    {"TextureTransform", v2TextureTransform},
    {"TimeSensor", v2TimeSensor},
    {"TouchSensor", v2TouchSensor},
    {"Transform", v2Transform},
    {"Viewpoint", v2Viewpoint},
    {"VisibilitySensor", v2VisibilitySensor},
    {"WorldInfo", v2WorldInfo},
};
// Partner of the literal 54 in Node_Type_Count; change both together.
static_assert(sizeof kV2Nodes / sizeof kV2Nodes[0] == 54);

// Matched by exact string against the node table, so a node renamed there must be renamed here
// too. A mismatch gives no error; Is_Grouping just starts to return false for that node.
const char* const kV1Grouping[] = {"Group", "Separator", "Switch", "TransformSeparator", "WWWAnchor", "LOD"};
// Inline is listed although it has no child field, just "url" and the bounding box, while
// WWWInline is absent from the 1.0 list. A true result from Is_Grouping therefore does not promise
// a "children" field.
const char* const kV2Grouping[] = {"Anchor", "Billboard", "Collision", "Group", "Inline", "LOD", "Switch", "Transform"};

}  // namespace

// The literals are the bounds for every indexed lookup below, and the two static_asserts keep them
// equal to the table sizes. Version acts as a flag: 1, 2 and 97 all mean VRML97.
int TRwvrml::Node_Type_Count(int version) { return version ? 54 : 38; }

// Null marks an index out of range, so a caller can also loop from 0 until null. The limit depends
// on the version: index 40 is Sound in VRML97 but gives null for VRML 1.0, which ends at 37.
const char* TRwvrml::Node_Type_Name(int version, int index) {
  if (index < 0 || index >= Node_Type_Count(version)) return nullptr;
  return version ? kV2Nodes[index].name : kV1Nodes[index].name;
}

// Applies the same bounds as Node_Type_Name, so for one version and index both return null or
// neither does. Null means an unknown node; a node without fields yields a list whose first entry
// is the sentinel.
const tag_VRML_FIELD* TRwvrml::Node_Field_List(int version, int index) {
  if (index < 0 || index >= Node_Type_Count(version)) return nullptr;
  return version ? kV2Nodes[index].fields : kV1Nodes[index].fields;
}

// Linear, case-sensitive search that returns the entry's position or -1. In v2Group "children"
// gives 2 and "Children" gives -1.
int TRwvrml::Find_Field(const tag_VRML_FIELD* list, const char* name) {
  // Accepting a null list lets the result of Node_Field_List be passed straight in: a bad node
  // index then ends as -1 here.
  if (!list || !name) return -1;
  // The sentinel is tested before the wanted name, so searching for "endOfData" itself gives -1,
  // and an empty list ends at once without a match.
  for (int i = 0; std::strcmp(list[i].name, "endOfData") != 0; ++i)
    if (std::strcmp(list[i].name, name) == 0) return i;
  return -1;
}

// Goes through the node name instead of a flag in the table, and relies on Node_Type_Name for the
// range check, so a bad index counts as not grouping.
bool TRwvrml::Is_Grouping(int version, int index) {
  const char* name = Node_Type_Name(version, index);
  if (!name) return false;
  // The version must choose the list, because equal names can differ in role: Transform is a
  // grouping node in VRML97 but not in VRML 1.0.
  if (version) {
    for (const char* g : kV2Grouping)
      if (std::strcmp(g, name) == 0) return true;
  } else {
    for (const char* g : kV1Grouping)
      if (std::strcmp(g, name) == 0) return true;
  }
  return false;
}
