// COLLADA reading: the content test, the loading of a .dae file, and the
// scanner that cuts the document into segments (one tag, or the text between
// two tags) and names the tags a scan context knows.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>

#include "app/vexabase.h"
#include "formats/collada/rwdae.h"
#include "formats/kit/line_writer.h"
#include "io/filescope.h"
#include "io/iotypes.h"
#include "io/io_part.h"
#include "model/mystring.h"
#include "model/spare_pages.h"

// Decides whether a file is COLLADA text, then cuts it into segments and turns tag names into
// numbers for the code that builds the element tree. Read_DAE_File opens a window over the file
// and starts the reading; Get_DAE_Segment then delivers one segment per call through Get_DAE_Tag
// or Get_DAE_Data. Positions are byte offsets in the document, and Window_Reach loads the part of
// the file that holds them, so a pointer into fileText may go stale at its next call. Each segment
// overwrites the tag and attribute members, so a caller takes what it needs before asking for the
// next one.
TRwdae* rwdae = nullptr;

namespace {
// An element's number is its index here, and the context table below refers to names by that
// index: 13 is "asset" and 86 is "extra". Inserting or reordering a name shifts the numbers after
// it, so a new name belongs at the end, together with a larger kNameCount. Lookup keeps 0 as its
// answer for a name it does not know.
const char* const kNames[TRwdae::kNameCount] = {
    "unknown", "accessor", "alpha_func", "alpha_test_enable", "alpha", "ambient", "angular_velocity", "angular",
    "animation_clip", "animation", "annotate", "argument", "array", "asset", "attachment", "author",
    "authoring_tool", "auto_normal_enable", "bind_material", "bind_vertex_input", "bind", "blend_color",
    "blend_enable", "blend_equation_separate", "blend_equation", "blend_func_separate", "blend_func", "blinn",
    "bool_array", "border_color", "box", "camera", "capsule", "channel", "channels", "clear_color", "clear_depth",
    "clear_stencil", "clip_plane_enable", "clip_plane", "code", "COLLADA", "color_clear", "color_logic_op_enable",
    "color_mask", "color_material_enable", "color_material", "color_target", "color", "comments",
    "common_color_or_texture_type", "compiler_target", "connect_param", "constant", "contributor",
    "control_vertices", "controller", "convex_mesh", "copyright", "created", "cull_face_enable", "cull_face",
    "cylinder", "damping", "data", "density", "depth_bounds_enable", "depth_bounds", "depth_clamp_enable",
    "depth_clear", "depth_func", "depth_mask", "depth_range", "depth_target", "depth_test_enable", "diffuse",
    "directional", "dither_enable", "draw", "dynamic_friction", "dynamic", "effect", "emission", "enabled",
    "equation", "evaluate_scene", "extra", "float_array", "float", "float2", "float3", "float4", "fog_color",
    "fog_coord_src", "fog_density", "fog_enable", "fog_end", "fog_mode", "fog_state", "force_field",
    "format_hint", "format", "front_face", "func", "generator", "geometry", "half_extents", "height", "hollow",
    "IDREF_array", "image", "imager", "include", "index_of_refraction", "inertia", "init_as_null",
    "init_as_target", "init_cube", "init_from", "init_planar", "init_volume", "input", "instance_animation",
    "instance_camera", "instance_controller", "instance_effect", "instance_force_field", "instance_geometry",
    "instance_light", "instance_material", "instance_node", "instance_physics_material",
    "instance_physics_model", "instance_physics_scene", "instance_rigid_body", "instance_rigid_contraint",
    "instance_visual_scene", "int_array", "interpenetrate", "joints", "keywords", "lambert", "layer",
    "library_animation_clips", "library_animations", "library_cameras", "library_controllers", "library_effects",
    "library_force_fields", "library_geometries", "library_images", "library_lights", "library_materials",
    "library_nodes", "library_physics_materials", "library_physics_models", "library_physics_scenes",
    "library_visual_scenes", "light", "light_ambient", "light_constant_attenuation", "light_diffuse",
    "light_enable", "light_linear_attenuation", "light_model_ambient", "light_model_color_control",
    "light_model_local_viewer_enable", "light_model_two_side_enable", "light_position",
    "light_quadratic_attenuation", "light_specular", "light_spot_cutoff", "light_spot_direction",
    "light_spot_exponent", "lighting_enable", "lights", "limits", "line_smooth_enable", "line_stipple_enable",
    "line_stipple", "line_width", "linear", "lines", "linestrips", "logic_op_enable", "logic_op", "lookat",
    "magfilter", "mass_frame", "mass", "material_ambient", "material_diffuse", "material_emission",
    "material_shininess", "material_specular", "material", "matrix", "mesh", "minfilter", "mip_levels",
    "mipfilter", "mipmap_bias", "mipmap_generate", "mipmap_maxlevel", "model_view_matrix", "modified",
    "modifier", "morph", "multisample_enable", "Name_array", "name", "newparam", "node", "normalize_enable",
    "optics", "option", "orthographic", "p", "param", "pass", "perspective", "phong", "physics_material",
    "physics_model", "physics_scene", "plane", "point_distance_attenuation", "point_fade_threshold_size",
    "point_size_max", "point_size_min", "point_size", "point_smooth_enable", "point", "polygon_mode",
    "polygon_offset_fill_enable", "polygon_offset_line_enable", "polygon_offset_point_enable", "polygon_offset",
    "polygon_smooth_enable", "polygon_stipple_enable", "polygons", "polylist", "precision", "profile_CG",
    "profile_COMMON", "profile_GLES", "profile_GLSL", "projection_matrix", "radius", "radius1", "radius2",
    "range", "ref_attachment", "reflective", "reflectivity", "render", "rescale_normal_enable", "restitution",
    "revision", "RGB", "rigid_body", "rigid_constraint", "rotate", "sample_alpha_to_coverage_enable",
    "sample_alpha_to_one_enable", "sample_coverage_enable", "sampler_state", "sampler", "sampler1D", "sampler2D",
    "sampler3D", "samplerCUBE", "samplerDEPTH", "samplerRECT", "scale", "scene", "scissor_test_enable",
    "scissor", "semantic", "setparam", "shade_model", "shader", "shape", "shininess", "size", "skeleton",
    "skew", "skin", "source_data", "source", "specular", "sphere", "spline", "spot", "spring",
    "static_friction", "stencil_clear", "stencil_func_separate", "stencil_func", "stencil_mask_separate",
    "stencil_mask", "stencil_op_separate", "stencil_op", "stencil_target", "stencil_test_enable", "stiffness",
    "subject", "surface", "swing_cone_and_twist", "tapered_capsule", "tapered_cylinder", "target_value",
    "targets", "technique_common", "technique_hint", "technique", "texcombiner", "texcoord", "texenv",
    "texture_env_color", "texture_env_mode", "texture_pipeline_enable", "texture_pipeline", "texture_unit",
    "texture", "texture1D_enable", "texture1D", "texture2D_enable", "texture2D", "texture3D_enable", "texture3D",
    "textureCUBE_enable", "textureCUBE", "textureDEPTH_enable", "textureDEPTH", "textureRECT_enable",
    "textureRECT", "title", "translate", "transparency", "transparent", "triangles", "trifans", "tristrips",
    "unit", "up_axis", "usertype", "value", "vcount", "velocity", "vertex_weights", "vertices", "viewport_ratio",
    "visual_scene", "wrap_p", "wrap_s", "wrap_t", "double_sided"};

// The names each scan context recognises, in the order they are compared.
struct Context {
  // Contexts 0 and 1 have no row: Get_DAE_Segment handles 0 by naming nothing, and Lookup handles
  // 1 by comparing the whole name table.
  int number;
  // Indexes into kNames. The lists live as long as the table they are written in, so a row must
  // not be built from a temporary list and kept.
  std::initializer_list<int> names;
};
// Row 10, for instance, starts with 105, 13, 57 and 197: geometry, asset, convex_mesh and mesh. A
// scan that waits for an element's end tag needs that element in its row as well, or the end tag
// goes by unnamed.
const Context kContexts[] = {
    {2, {144, 13, 8, 86}},
    {3, {143, 13, 8, 86}},
    {4, {145, 13, 31, 86}},
    {5, {146, 13, 56, 86}},
    {6, {147, 13, 81, 86}},
    {7, {81, 13, 10, 110, 211, 243, 245, 246, 244, 86}},
    {8, {148, 13, 99, 86}},
    {9, {149, 13, 105, 86}},
    {10, {105, 13, 57, 197, 292, 86}},
    {11, {57, 289, 351, 182, 183, 240, 241, 341, 342, 343, 86}},
    {12, {197, 289, 351, 182, 183, 240, 241, 341, 342, 343, 86}},
    {13, {292, 289, 55, 86}},
    {14, {150, 13, 110, 86}},
    {15, {110, 13, 64, 118, 86}},
    {16, {151, 13, 158, 86}},
    {17, {152, 13, 195, 86}},
    {18, {195, 13, 125, 86}},
    {19, {125, 314, 279, 86}},
    {20, {153, 13, 212, 86}},
    {21, {154, 13, 222, 86}},
    {22, {155, 13, 223, 86}},
    {23, {156, 13, 224, 86}},
    {24, {157, 13, 353, 86}},
    {25, {353, 13, 212, 85, 86}},
    {26, {275, 133, 136, 86}},
    {27, {289, 13, 109, 209, 28, 87, 137, 313, 1, 218, 315}},
    {28, {351, 121, 86}},
    {29, {182, 121, 217, 86}},
    {30, {241, 121, 348, 217, 86}},
    {31, {341, 121, 217, 86}},
    {32, {244, 13, 110, 211, 315, 86}},
    {33, {315, 13, 110, 211, 27, 53, 141, 221, 86}},
    {34, {27, 82, 5, 75, 290, 283, 253, 254, 340, 339, 113}},
    {35, {53, 82, 253, 254, 340, 339, 113}},
    {36, {141, 82, 5, 75, 253, 254, 340, 339, 113}},
    {37, {221, 82, 5, 75, 290, 283, 253, 254, 340, 339, 113}},
    {39, {13, 54, 59, 140, 205, 258, 306, 337, 344, 345}},
    {40, {86}},
    {41, {243, 13, 86}},
    {42, {245, 13, 86}},
    {43, {246, 13, 86}},
    {44, {212, 13, 186, 196, 262, 274, 286, 338, 123, 124, 127, 128, 130, 86}},
    {45, {85}},
    {46, {123, 86}},
    {47, {124, 285, 18, 86}},
    {48, {127, 18, 86}},
    {49, {128, 86}},
    {50, {130, 86}},
    {51, {48, 218, 324}},
    {52, {88, 218}},
    {53, {18, 218, 313, 315, 86}},
    {54, {315}},
    {55, {313, 129}},
    {56, {129, 20, 19, 86}},
    {57, {211, 278, 88, 89, 90, 91, 307, 269}},
    {58, {307, 118, 101, 100, 284, 352, 199, 202, 86, 104}},
    {59, {269, 289, 355, 356, 198, 187, 200, 29, 203, 201, 86}},
    {60, {104, 10, 40, 112, 210, 279}},
    {61, {86, 315, 357}},
    // Not a context of the table: "annotate" passed over by depth.
    {62, {10}},
};

// The four characters XML counts as white space; isspace would add others and depend on the
// locale.
bool Blank(char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t'; }

// Returns the kNames index of a tag name, or 0 when the name is empty, the context has no row, or
// the row does not list the name. Get_DAE_Segment leaves tagFound at 0 in these cases, so a tag
// foreign to the context is passed over while listed tags inside it are still reported.
int Lookup(const char* name, int context) {
  if (!*name) return 0;
  if (context == 1) {
    for (int i = 1; i < TRwdae::kNameCount; ++i)
      if (my_stricmp(name, kNames[i]) == 0) return i;
    return 0;
  }
  for (const Context& c : kContexts)
    if (c.number == context) {
      for (int n : c.names)
        if (my_stricmp(name, kNames[n]) == 0) return n;
      return 0;
    }
  return 0;
}

// Ties an attribute's name to the member that Read_Attributes stores it in. The kind selects the
// array and the slot the place in it; for kind 2 the slot is unused, and for kind 3 slot 0 means
// attrStart and slot 1 attrEnd.
struct AttrName {
  const char* name;
  int kind;  // 0 text, 1 int, 2 closed, 3 double
  int slot;
};
const AttrName kAttrs[] = {
    {"id", 0, TRwdae::aId}, {"sid", 0, TRwdae::aSid}, {"name", 0, TRwdae::aName}, {"format", 0, TRwdae::aFormat},
    {"material", 0, TRwdae::aMaterial}, {"meter", 0, TRwdae::aMeter},
    {"convex_hull_of", 0, TRwdae::aConvexHullOf}, {"source", 0, TRwdae::aSource}, {"url", 0, TRwdae::aUrl},
    {"xmlns", 0, TRwdae::aXmlns}, {"profile", 0, TRwdae::aProfile}, {"type", 0, TRwdae::aType},
    {"semantic", 0, TRwdae::aSemantic}, {"target", 0, TRwdae::aTarget}, {"symbol", 0, TRwdae::aSymbol},
    {"texture", 0, TRwdae::aTexture}, {"texcoord", 0, TRwdae::aTexcoord}, {"opaque", 0, TRwdae::aOpaque},
    {"count", 1, TRwdae::aCount}, {"offset", 1, TRwdae::aOffset}, {"stride", 1, TRwdae::aStride},
    {"set", 1, TRwdae::aSet}, {"width", 1, TRwdae::aWidth}, {"height", 1, TRwdae::aHeight},
    {"depth", 1, TRwdae::aDepth}, {"digits", 1, TRwdae::aDigits}, {"magnitude", 1, TRwdae::aMagnitude},
    {"mininclusive", 1, TRwdae::aMin}, {"maxinclusive", 1, TRwdae::aMax}, {"closed", 2, 0},
    {"start", 3, 0}, {"end", 3, 1}};
// Indexed by the integer attribute slots, so its order must follow theirs. A given value can equal
// its default, such as count="-1"; attrIntGiven tells the two apart.
const int kIntDefaults[TRwdae::kIntAttrs] = {-1, -1, -1, -1, -1, -1, -1, 6, 38, -2147483647, 2147483647};

// The leading decimal integer of a text (blanks, a sign, digits), clamped to int.
int Leading_Int(const std::string& s) {
  // strtoll itself stops at the limits of long long, so the clamp sees a defined value however
  // many digits there are. "3000000000" becomes 2147483647, "12px" becomes 12, and a text without
  // leading digits becomes 0.
  long long v = std::strtoll(s.c_str(), nullptr, 10);
  return int(std::clamp<long long>(v, INT_MIN, INT_MAX));
}
}  // namespace

const char* TRwdae::Element_Name(int number) {
  // A number outside the table, negative ones included, gives an empty text rather than a null
  // pointer.
  return number >= 0 && number < kNameCount ? kNames[number] : "";
}

std::string Dae_Unescape(const std::string& text) {
  if (text.find('&') == std::string::npos) return text;
  static const struct {
    const char* entity;
    char c;
  } kEntities[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
  std::string out;
  out.reserve(text.size());
  // One pass over the source, and what is written to out is not looked at again: "&amp;lt;"
  // becomes "&lt;" and not "<". An ampersand that starts none of the five entities is copied as it
  // stands, so numeric references such as "&#65;" stay in the text.
  for (size_t i = 0; i < text.size();) {
    bool done = false;
    if (text[i] == '&')
      for (const auto& e : kEntities) {
        size_t n = std::strlen(e.entity);
        if (text.compare(i, n, e.entity) == 0) {
          out += e.c;
          i += n;
          done = true;
          break;
        }
      }
    if (!done) out += text[i++];
  }
  return out;
}

TRwdae::TRwdae(TVexaBase* core) : vexa_(core) { Init_tagData(); }

TRwdae::~TRwdae() {
  Free_Libraries();
  Free_daeFileBuffer();
}

bool TRwdae::Failed() const { return Write_Failed(*vexa_); }

// ---- content test and file entry ---------------------------------------------------------

int TRwdae::Is_It_DAE(uint64_t handle) {
  TVexaBase& v = *vexa_;
  v.Io().MyFileRewind(handle, nullptr);
  char text[32668];
  const int64_t n = v.Io().MyFileRead(handle, text, sizeof text - 1, nullptr);
  if (n <= 0) return 0;
  // The read asks for one byte less than the array holds, which leaves room for this zero; it ends
  // the text for comparisons that start near its end.
  text[n] = 0;
  bool declaration = false, root = false, version = false;
  for (int64_t i = 0; i < n; ++i) {
    if (!declaration && my_strnicmp(text + i, "<?xml ", 6) == 0) declaration = true;
    if (!root && my_strnicmp(text + i, "<COLLADA", 8) == 0 && i + 8 < n && Blank(text[i + 8])) root = true;
    if (!version && (my_strnicmp(text + i, "version=\"1.4.0", 14) == 0 || my_strnicmp(text + i, "version=\"1.4.1", 14) == 0))
      version = true;
    if (declaration && root && version) return 1;
  }
  return 0;
}

// The whole-document form of the buffer: the window spans all of it and windowFile stays 0, so
// Window_Reach answers from memory and does not read. The caller fills the returned text; the
// extra zeroed byte ends it. Null means that the size was out of range or that memory ran out.
char* TRwdae::Alloc_daeFileBuffer(int64_t size) {
  Free_daeFileBuffer();
  if (size < 1 || size > INT_MAX - 1) return nullptr;
  fileText = static_cast<char*>(std::calloc(size_t(size) + 1, 1));
  if (!fileText) {
    vexa_->Display_OutOfMemory_Msg64("daeBuffer", uint64_t(size));
    return nullptr;
  }
  fileSize = windowLength = windowRoom = int(size);
  // The whole document is copied into it: its pages in one call, not a fault each.
  Model_Populate(fileText, uint64_t(size) + 1);
  return fileText;
}

// Reserves the window but reads nothing: the first Window_Reach does that, from the file's current
// position, so the file must stand at its start. The text in this buffer has no closing zero,
// which is why the scanner works with lengths. The handle is only borrowed, and the caller closes
// it.
bool TRwdae::Open_daeFileWindow(uint64_t handle, int64_t size) {
  Free_daeFileBuffer();
  if (!handle || size < 1 || size > INT_MAX - 1) return false;
  // A megabyte at a time: pages of one window are reused, where a whole
  // copy of the file costs a fault (and a first touch) on every page of it.
  const int room = int(std::min<int64_t>(size, std::max(windowStep, 1)));
  fileText = static_cast<char*>(std::malloc(size_t(room)));
  if (!fileText) {
    vexa_->Display_OutOfMemory_Msg64("daeBuffer", uint64_t(room));
    return false;
  }
  windowRoom = room;
  fileSize = int(size);
  windowFile = handle;
  return true;
}

void TRwdae::Free_daeFileBuffer() {
  std::free(fileText);
  fileText = nullptr;
  // The view points into the text just freed, so it must not outlive it.
  dataText = {};
  dataRunMost = 0;
  fileSize = 0;
  windowStart = windowLength = windowRoom = 0;
  windowFile = 0;
  windowShort = false;
  // The last text run can be as long as the largest index list: its copy
  // must not stay held through the build.
  std::string().swap(segment);
}

// Makes position p readable and returns whether it is. Text from keep onwards stays in the window;
// text before it may be dropped. The file stands at the window's end after each read, so reading
// on needs no seek, only a jump does. Indexes computed from windowStart and pointers into fileText
// must be worked out again after a call that loads text.
bool TRwdae::Window_Reach(int p, int keep) {
  if (p >= windowStart && p - windowStart < windowLength) return true;
  if (!windowFile || p < 0 || p >= fileSize) return false;
  TIoPart& io = vexa_->Io();
  const int end = windowStart + windowLength;
  // A keep that lies past p or outside the loaded text cannot be honoured, so the window then
  // starts at p.
  if (keep > p || keep < windowStart || keep > end) keep = p;
  if (p < windowStart || keep > end) {
    // Back in the document, or on past the window: read from there.
    if (io.MyFileSeek(windowFile, keep, 0, nullptr) != keep) {
      // The document is declared to end with the text in hand. Scan loops test against fileSize,
      // so lowering it ends them instead of having them retry the same seek.
      windowShort = true;
      fileSize = end;
      return false;
    }
    windowStart = keep;
    windowLength = 0;
  } else if (keep > windowStart) {
    windowLength = end - keep;
    std::memmove(fileText, fileText + (keep - windowStart), size_t(windowLength));
    windowStart = keep;
  }
  // A run kept whole that fills the window: it takes a larger one.
  if (windowLength + windowStep / 2 >= windowRoom && windowRoom < fileSize - windowStart) {
    const int64_t grown = std::min<int64_t>(int64_t(windowRoom) * 2, int64_t(fileSize - windowStart));
    // The result goes to a separate pointer because a failed realloc leaves the old block
    // allocated; fileText still owns it when the exception is thrown.
    char* larger = static_cast<char*>(std::realloc(fileText, size_t(grown)));
    if (!larger) throw std::bad_alloc();
    fileText = larger;
    windowRoom = int(grown);
  }
  const int want = std::min(windowRoom - windowLength, fileSize - (windowStart + windowLength));
  const int64_t got = want > 0 ? io.MyFileRead(windowFile, fileText + windowLength, want, nullptr) : 0;
  if (got < want) {
    // The file is shorter than when it was opened.
    windowShort = true;
    // A failed read may report a negative count, which is taken as nothing read.
    fileSize = windowStart + windowLength + int(std::max<int64_t>(got, 0));
  }
  windowLength += int(std::max<int64_t>(got, 0));
  return p - windowStart < windowLength;
}

// Returns the first position from p on that holds no blank, or one at or past fileSize when only
// blanks remain. The pointers are taken anew in each round because Window_Reach may slide or move
// the buffer.
int TRwdae::Skip_Blanks(int p) {
  while (p < fileSize && Window_Reach(p)) {
    const char* s = fileText + (p - windowStart);
    const char* const e = fileText + windowLength;
    while (s < e && Blank(*s)) ++s;
    p = windowStart + int(s - fileText);
    if (s < e) return p;
  }
  // Window_Reach may have lowered fileSize, or failed short of it. The larger of the two makes the
  // callers' test p >= fileSize hold either way.
  return std::max(p, fileSize);
}

void TRwdae::Read_DAE_File(const char* path) {
  TVexaBase& v = *vexa_;
  TReadScope file(v, path);
  if (!file.Enter(kKindCollada)) return;
  // Positions in the document are ints.
  if (file.Size() > INT_MAX - 1) {
    file.Close();
    ++v.errorCount;
    v.aka_MessageBox("The file is 2 GiB or larger: too large to read as a COLLADA document.",
                     "Collada File Read Aborted", MB_ICONWARNING);
    return;
  }
  // The first window is read without a seek, so the file has to stand at its start here, wherever
  // earlier reads left it.
  v.Io().MyFileRewind(file.Handle(), nullptr);
  if (!Open_daeFileWindow(file.Handle(), file.Size())) {
    ++v.errorCount;
    return;
  }
  Do_Read_DAE_File(0);
  // Released while the file is still open, because the window refers to its handle.
  Free_daeFileBuffer();
  file.Close();
  v.SetStatusbarText(nullptr);
  v.Display_InMsg1(".");
}

// ---- scanner ----------------------------------------------------------------------------

void TRwdae::Init_tagData() {
  tagFound = tagEmpty = 0;
  tagNumber = -1;
  for (std::string& s : attrText) s.clear();
  for (int i = 0; i < kIntAttrs; ++i) {
    attrInt[i] = kIntDefaults[i];
    attrIntGiven[i] = false;
  }
  attrClosed = 0;
  attrStart = attrEnd = 0;
}

// Copies the text from p up to the next `stop` into segment (the stop too
// when `inclusive`), keeping at most `most` characters; returns where the
// stop stands, or the document's end. Line breaks and tabs become blanks:
// exporters separate values by lines.
int TRwdae::Copy_Until(int p, char stop, bool inclusive, size_t most) {
  int q = p;
  while (q < fileSize && Window_Reach(q)) {
    const char* s = fileText + (q - windowStart);
    const int n = windowStart + windowLength - q;
    const char* end = static_cast<const char*>(std::memchr(s, stop, size_t(n)));
    const int run = end ? int(end - s) : n;
    const size_t take = size_t(run) + (end && inclusive ? 1 : 0);
    if (segment.size() < most) segment.append(s, std::min(take, most - segment.size()));
    q += run;
    if (end) break;
  }
  for (char& c : segment)
    if (c == '\r' || c == '\n' || c == '\t') c = ' ';
  return q;
}

// Returns the position of the tag's '>', or the document's last position if none follows. When the
// next non-blank character is no '<', the position comes back unchanged and segment stays empty.
int TRwdae::Get_DAE_Tag(int position) {
  segment.clear();
  if (!Valid(position)) return position;
  const int p = Skip_Blanks(position);
  if (p >= fileSize || At(p) != '<') return position;
  // A tag longer than the scanner takes is read past but not stored whole.
  const int at = Copy_Until(p, '>', true, kMaxTag + 1);
  return at < fileSize ? at : fileSize - 1;
}

// Returns the position of the run's last non-blank character. With dataInPlace the text is handed
// out as dataText, a view into the window that holds only until the window next changes, and
// segment stays empty. Otherwise segment gets a copy of the run. In both forms the text may still
// end in blanks that the returned position leaves out.
int TRwdae::Get_DAE_Data(int position) {
  segment.clear();
  dataText = {};
  dataRunMost = 0;
  if (!Valid(position)) return position;
  const int p = Skip_Blanks(position);
  if (p >= fileSize || At(p) == '<') return position;
  if (dataInPlace) {
    // The run up to the next tag, or, when it goes on past what the window
    // can hold, up to the window's last blank: the rest comes as further runs.
    for (bool moved = false;;) {
      const char* s = fileText + (p - windowStart);
      const int n = windowStart + windowLength - p;
      const char* end = static_cast<const char*>(std::memchr(s, '<', size_t(n)));
      if (end || windowStart + windowLength >= fileSize) {
        int last = end ? p + int(end - s) - 1 : fileSize - 1;
        // This run is complete, so dataRunMost is its exact length. For a cut run it is only an
        // upper bound, the distance from p to the document's end.
        dataText = std::string_view(s, size_t(last - p + 1));
        dataRunMost = int64_t(dataText.size());
        while (last > p && Blank(At(last))) --last;
        return last;
      }
      // A run that fills half the window or more is cut where it stands:
      // moved to the window's start it would leave no room to read on
      // into, and the window would grow.
      if (moved || n >= windowStep / 2) {
        // Cutting at a blank keeps a number whole: if the loaded text ends in "1.25 3.1", the run
        // stops after 1.25 and the next one starts at "3.1", reading its remaining digits. The
        // text starts with a non-blank, so cut reaching 0 means that no blank was found and the
        // window has to take in more.
        int cut = n - 1;
        while (cut > 0 && !Blank(s[cut])) --cut;
        if (cut > 0) {
          dataText = std::string_view(s, size_t(cut));
          dataRunMost = int64_t(fileSize) - p;
          return p + cut;
        }
      }
      // Start the window at the run and read on; a word longer than the
      // window makes it larger.
      if (!Window_Reach(windowStart + windowLength, p)) {
        dataText = std::string_view(fileText + (p - windowStart), size_t(windowStart + windowLength - p));
        dataRunMost = int64_t(dataText.size());
        return windowStart + windowLength - 1;
      }
      moved = true;
    }
  }
  // No length limit here: the step back over trailing blanks needs one character in segment for
  // each document position, and so does the computed end.
  Copy_Until(p, '<', false, std::string::npos);
  int last = p + int(segment.size()) - 1;
  while (last > p && Blank(segment[size_t(last - p)])) --last;
  return last;
}

// Parses name="value" pairs from index i, the end of the tag's name. Copy_Until has already turned
// tabs and line breaks into spaces, so only spaces are tested. A word without '=' is skipped, a
// value without quotes ends at the next space, and names missing from kAttrs are dropped. When an
// attribute is repeated, the last one wins.
void TRwdae::Read_Attributes(const std::string& inside, size_t i) {
  const size_t n = inside.size();
  while (i < n) {
    while (i < n && (inside[i] == ' ' || inside[i] == '/')) ++i;
    size_t nameStart = i;
    while (i < n && inside[i] != '=' && inside[i] != ' ' && inside[i] != '/') ++i;
    std::string name = inside.substr(nameStart, i - nameStart);
    while (i < n && inside[i] == ' ') ++i;
    if (i >= n || inside[i] != '=') {
      if (name.empty()) ++i;
      continue;
    }
    ++i;
    while (i < n && inside[i] == ' ') ++i;
    std::string value;
    if (i < n && (inside[i] == '"' || inside[i] == '\'')) {
      const char quote = inside[i++];
      size_t close = inside.find(quote, i);
      // A missing closing quote gives the value the rest of the tag; i then passes n and the loop
      // ends.
      if (close == std::string::npos) close = n;
      value = inside.substr(i, close - i);
      i = close + 1;
    } else {
      size_t s = i;
      while (i < n && inside[i] != ' ') ++i;
      value = inside.substr(s, i - s);
    }
    value = Dae_Unescape(value);
    for (const AttrName& a : kAttrs) {
      if (my_stricmp(name.c_str(), a.name) != 0) continue;
      switch (a.kind) {
        case 0: attrText[a.slot] = value; break;
        case 1:
          attrInt[a.slot] = Leading_Int(value);
          attrIntGiven[a.slot] = true;
          break;
        // Any value other than "false" counts as closed, an empty one too; a missing attribute
        // leaves the 0 set by Init_tagData.
        case 2: attrClosed = my_stricmp(value.c_str(), "false") != 0; break;
        default: (a.slot ? attrEnd : attrStart) = my_atof_d(value.c_str()); break;
      }
      break;
    }
  }
}

// Returns the position of the segment's last character, so a scan continues at the result plus
// one. Comments and declarations are passed over inside the call. With context 0 the segment is
// only cut. Otherwise a known tag sets tagFound, tagEmpty and tagNumber, with kDaeEnd added for an
// end tag. Attributes are read when wanted, even if the context does not know the name.
int TRwdae::Get_DAE_Segment(int position, int context, int attributesWanted) {
  Init_tagData();
  int result = position;
  segment.clear();
  // A tag or the document's end leaves no run of text from an earlier segment.
  dataText = {};
  dataRunMost = 0;
  int p = position;
  while (Valid(p)) {
    p = Skip_Blanks(p);
    if (p >= fileSize) {
      // Only blanks are left: the scan is at the document's end, not where
      // it began, or the caller would step one blank on and look again.
      segment.clear();
      result = fileSize - 1;
      break;
    }
    result = At(p) == '<' ? Get_DAE_Tag(p) : Get_DAE_Data(p);
    if (segment.size() >= 7 && segment.compare(0, 4, "<!--") == 0 &&
        segment.compare(segment.size() - 3, 3, "-->") == 0) {
      p = result + 1;
      segment.clear();
      continue;
    }
    // "<?xml ...?>" and "<!DOCTYPE ...>" carry nothing the reader uses.
    if (segment.size() >= 2 && segment[0] == '<' && (segment[1] == '?' || segment[1] == '!')) {
      p = result + 1;
      segment.clear();
      continue;
    }
    break;
  }
  // Text handed out in place leaves segment empty, so it returns here with tagFound still 0.
  if (segment.empty() || context == 0) return result;
  const size_t n = segment.size();
  if (n < 3 || segment[0] != '<' || segment[n - 1] != '>') return result;
  const bool endTag = segment[1] == '/';
  const bool empty = segment[n - 2] == '/';
  const size_t from = endTag ? 2 : 1;
  const size_t to = n - 1 - (empty ? 1 : 0);
  // Drops a tag with nothing between its marks. In "</>" the one slash counts both as end mark and
  // as empty mark, which gives from = 2 and to = 1, and substr would get a wrapped length. For
  // "<mesh/>" the values are 1 and 5, and inside becomes "mesh".
  if (to <= from) return result;
  std::string inside = segment.substr(from, to - from);
  size_t nameEnd = 0;
  while (nameEnd < inside.size() && inside[nameEnd] != ' ' && inside[nameEnd] != '/' && inside[nameEnd] != '>')
    ++nameEnd;
  std::string name = inside.substr(0, nameEnd);
  // A name of 80 characters or more is none the reader knows.
  if (name.size() >= 80) name.clear();
  // A namespace prefix ("dae:node") does not change what the element is.
  if (size_t colon = name.find(':'); colon != std::string::npos) name.erase(0, colon + 1);
  if (attributesWanted && !endTag) Read_Attributes(inside, nameEnd);
  int number = Lookup(name.c_str(), context);
  if (number > 0) {
    if (endTag) number += kDaeEnd;
    tagFound = 1;
    tagEmpty = empty && !endTag;
    tagNumber = number;
  }
  return result;
}

// Expects position to lie behind the start tag of a non-empty element and returns the position of
// its matching end tag, or the document's end. The context must list the element, or its end tag
// is not seen.
int TRwdae::Skip_Element(int context, int element, int position) {
  if (element == 0) return position;
  int depthHere = 1;
  for (int p = position; Valid(p); ++p) {
    p = Get_DAE_Segment(p, context, 0);
    if (!tagFound) continue;
    if (tagNumber == element + kDaeEnd) {
      if (--depthHere < 1) return p;
    } else if (tagNumber == element && !tagEmpty) {
      ++depthHere;
    }
  }
  return Document_End();
}

// ---- node stack ---------------------------------------------------------------------------

void TRwdae::Push_daeNodeStack(tag_DAE_NODE* node) {
  if (node) node->parent = currentNode;
  nodeStack.push_back(currentNode);
  currentNode = node;
}

void TRwdae::Pop_daeNodeStack() {
  // An extra pop leaves no current node instead of reading from an empty stack.
  if (nodeStack.empty()) {
    currentNode = nullptr;
    return;
  }
  currentNode = nodeStack.back();
  nodeStack.pop_back();
}
