// The HEADER section of a DXF output: the selected variables in the order
// of Release 10 and 11 drawings, each only for the releases that know it.
#include <cstring>

#include "formats/dxf/dxf_internal.h"
#include "formats/dxf/rwdxf.h"
#include "formats/kit/output_settings.h"
#include "model/mystring.h"

namespace {
// Which output releases a variable is written for.
enum ReleaseClass { kEvery, kRelease10Flat, kRelease11 };
// The position in the table is the position in the output, so moving a row moves its variable in
// the HEADER section.
struct WriteRow {
  const char* name;
  ReleaseClass release;
};
// Variables that Release 11 and 12 added (paper space, dimension styles and
// colours, shading, code pages) are written only for Release 11+. Release 10
// knows the rest; none of them is meant for the flat form of Release 10 alone,
// "$FLATLAND" excepted, which has a rule of its own.
constexpr WriteRow kWriteOrder[] = {
    {"$ACADVER", kEvery}, {"$INSBASE", kEvery}, {"$EXTMIN", kEvery}, {"$EXTMAX", kEvery}, {"$LIMMIN", kEvery},
    {"$LIMMAX", kEvery}, {"$ORTHOMODE", kEvery}, {"$REGENMODE", kEvery}, {"$FILLMODE", kEvery},
    {"$QTEXTMODE", kEvery}, {"$MIRRTEXT", kEvery}, {"$DRAGMODE", kEvery}, {"$LTSCALE", kEvery},
    {"$OSMODE", kEvery}, {"$ATTMODE", kEvery}, {"$TEXTSIZE", kEvery}, {"$TRACEWID", kEvery},
    {"$TEXTSTYLE", kEvery}, {"$CLAYER", kEvery}, {"$CELTYPE", kEvery}, {"$CECOLOR", kEvery},
    {"$DIMSCALE", kEvery}, {"$DIMASZ", kEvery}, {"$DIMEXO", kEvery}, {"$DIMDLI", kEvery}, {"$DIMRND", kEvery},
    {"$DIMDLE", kEvery}, {"$DIMEXE", kEvery}, {"$DIMTP", kEvery}, {"$DIMTM", kEvery}, {"$DIMTXT", kEvery},
    {"$DIMCEN", kEvery}, {"$DIMTSZ", kEvery}, {"$DIMTOL", kEvery}, {"$DIMLIM", kEvery}, {"$DIMTIH", kEvery},
    {"$DIMTOH", kEvery}, {"$DIMSE1", kEvery}, {"$DIMSE2", kEvery}, {"$DIMTAD", kEvery}, {"$DIMZIN", kEvery},
    {"$DIMBLK", kEvery}, {"$DIMASO", kEvery}, {"$DIMSHO", kEvery}, {"$DIMPOST", kEvery}, {"$DIMAPOST", kEvery},
    {"$DIMALT", kEvery}, {"$DIMALTD", kEvery}, {"$DIMALTF", kEvery}, {"$DIMLFAC", kEvery}, {"$DIMTOFL", kEvery},
    {"$DIMTVP", kEvery}, {"$DIMTIX", kEvery}, {"$DIMSOXD", kEvery}, {"$DIMSAH", kEvery}, {"$DIMBLK1", kEvery},
    {"$DIMBLK2", kEvery}, {"$DIMSTYLE", kRelease11}, {"$DIMCLRD", kRelease11}, {"$DIMCLRE", kRelease11},
    {"$DIMCLRT", kRelease11}, {"$DIMTFAC", kRelease11}, {"$DIMGAP", kRelease11}, {"$LUNITS", kEvery},
    {"$LUPREC", kEvery}, {"$AXISMODE", kEvery}, {"$AXISUNIT", kEvery}, {"$SKETCHINC", kEvery},
    {"$FILLETRAD", kEvery}, {"$AUNITS", kEvery}, {"$AUPREC", kEvery}, {"$MENU", kEvery}, {"$ELEVATION", kEvery},
    {"$PELEVATION", kRelease11}, {"$THICKNESS", kEvery}, {"$LIMCHECK", kEvery}, {"$BLIPMODE", kEvery},
    {"$CHAMFERA", kEvery}, {"$CHAMFERB", kEvery}, {"$SKPOLY", kEvery}, {"$TDCREATE", kEvery},
    {"$TDUPDATE", kEvery}, {"$TDINDWG", kEvery}, {"$TDUSRTIMER", kEvery}, {"$USRTIMER", kEvery},
    {"$ANGBASE", kEvery}, {"$ANGDIR", kEvery}, {"$PDMODE", kEvery}, {"$PDSIZE", kEvery}, {"$PLINEWID", kEvery},
    {"$COORDS", kEvery}, {"$SPLFRAME", kEvery}, {"$SPLINETYPE", kEvery}, {"$SPLINESEGS", kEvery},
    {"$ATTDIA", kEvery}, {"$ATTREQ", kEvery}, {"$HANDLING", kEvery}, {"$HANDSEED", kEvery},
    {"$SURFTAB1", kEvery}, {"$SURFTAB2", kEvery}, {"$SURFTYPE", kEvery}, {"$SURFU", kEvery}, {"$SURFV", kEvery},
    {"$FLATLAND", kEvery}, {"$UCSNAME", kEvery}, {"$UCSORG", kEvery}, {"$UCSXDIR", kEvery},
    {"$UCSYDIR", kEvery}, {"$PUCSNAME", kRelease11}, {"$PUCSORG", kRelease11}, {"$PUCSXDIR", kRelease11},
    {"$PUCSYDIR", kRelease11}, {"$USERI1", kEvery}, {"$USERI2", kEvery}, {"$USERI3", kEvery},
    {"$USERI4", kEvery}, {"$USERI5", kEvery}, {"$USERR1", kEvery}, {"$USERR2", kEvery}, {"$USERR3", kEvery},
    {"$USERR4", kEvery}, {"$USERR5", kEvery}, {"$WORLDVIEW", kEvery}, {"$SHADEDGE", kRelease11},
    {"$SHADEDIF", kRelease11}, {"$TILEMODE", kRelease11}, {"$MAXACTVP", kRelease11}, {"$PINSBASE", kRelease11},
    {"$PLIMCHECK", kRelease11}, {"$PEXTMIN", kRelease11}, {"$PEXTMAX", kRelease11}, {"$PLIMMIN", kRelease11},
    {"$PLIMMAX", kRelease11}, {"$UNITMODE", kRelease11}, {"$VISRETAIN", kRelease11}, {"$PLINEGEN", kRelease11},
    {"$PSLTSCALE", kRelease11}, {"$TREEDEPTH", kRelease11}, {"$DWGCODEPAGE", kRelease11}, {"$VIEWCTR", kEvery},
    {"$VIEWSIZE", kEvery}, {"$SNAPMODE", kEvery}, {"$SNAPUNIT", kEvery}, {"$SNAPBASE", kEvery},
    {"$SNAPANG", kEvery}, {"$SNAPSTYLE", kEvery}, {"$SNAPISOPAIR", kEvery}, {"$GRIDMODE", kEvery},
    {"$GRIDUNIT", kEvery}, {"$FASTZOOM", kEvery}, {"$VIEWDIR", kEvery},
};
// Guards against a row lost or doubled while the table is edited. Adding or removing a variable
// means changing this number as well.
static_assert(sizeof kWriteOrder / sizeof kWriteOrder[0] == 151);

// The release number is 0 for the flat form of Release 10, 2 for Release 11 and later. Release 1
// matches neither special class and gets only the kEvery rows.
bool Admits(ReleaseClass c, int release) {
  switch (c) {
    case kRelease10Flat: return release == 0;
    case kRelease11: return release == 2;
    default: return true;
  }
}
}  // namespace

// Walks the table in order and passes each variable through three gates: the release, a known name
// in headerNames and the selection in headerSelect. A variable that fails one is left out without
// an error. Those that remain are written as a group 9 with the name, followed by their value
// groups.
void TRwdxf::Write_DXF_Header_Variables(uint64_t stream) {
  TVexaBase& v = *vexa_;
  const int release = v.set.out.dxfRelease;
  tag_DXF_HEADER_ATTRIBUTE value;
  for (const WriteRow& row : kWriteOrder) {
    // Tested before each row, so nothing more is written once a group has failed.
    if (v.errorCount) return;
    if (!Admits(row.release, release)) continue;
    int index = 0;
    // The search starts at 1, which leaves 0 free to mean that the name was not found. The same
    // index then serves headerSelect, headerCodes and the value lookup, so these arrays have to
    // stay parallel.
    for (int i = 1; i < kDxfHeaderRows && !index; ++i)
      if (headerNames[i] && std::strcmp(headerNames[i], row.name) == 0) index = i;
    if (!index || !headerSelect[index]) continue;
    const auto is = [&](const char* name) { return std::strcmp(row.name, name) == 0; };
    // Decided before the name is written, since a group 9 without a value after it would put the
    // next variable in its place. The stored value is not consulted: release 0 writes 1, release 1
    // writes 0 and release 2 leaves the variable out.
    if (is("$FLATLAND")) {
      if (release == 2) continue;
      Write_DXF_String(stream, 9, row.name);
      Write_DXF_Int(stream, 70, release == 0 ? 1 : 0);
      continue;
    }
    Write_DXF_String(stream, 9, row.name);
    // The seed and the handle switch are fixed instead of taken from the drawing. $HANDLING 0
    // declares a drawing without handles, and a seed of 0 goes with it.
    if (is("$HANDSEED")) {
      Write_DXF_String(stream, 5, "0");
      continue;
    }
    if (is("$HANDLING")) {
      Write_DXF_Int(stream, 70, 0);
      continue;
    }
    Get_DXF_Header_Value(&header, index, &value);
    const int code = headerCodes[index];
    // Dates and durations keep ten decimals because they count in days, where a second is only
    // about 0.0000116. A value of 2448988.5 comes out as 2448988.5000000000. The largest double
    // needs 309 digits before the point, which the buffer of 400 still holds.
    if (is("$TDCREATE") || is("$TDINDWG") || is("$TDUPDATE") || is("$TDUSRTIMER")) {
      char number[400];
      std::snprintf(number, sizeof number, "%#.10f", value.real);
      Write_DXF_String(stream, code, number);
      continue;
    }
    // The kind, derived from the group code, selects the member of value that is read.
    switch (Dxf_Header_Kind(code)) {
      case DxfHeaderKind::Text: Write_DXF_String(stream, code, value.text.c_str()); break;
      // Points always go out under 10, 20 and 30, whatever code the row carries.
      case DxfHeaderKind::Point2:
        Write_DXF_Float(stream, 10, value.xyz[0]);
        Write_DXF_Float(stream, 20, value.xyz[1]);
        break;
      case DxfHeaderKind::Point3:
        Write_DXF_Float(stream, 10, value.xyz[0]);
        Write_DXF_Float(stream, 20, value.xyz[1]);
        // Before Release 11 the two extents are written flat. In release 1, $INSBASE gets groups
        // 10, 20 and 30, while $EXTMAX gets only 10 and 20.
        if (release == 2 || !(is("$EXTMIN") || is("$EXTMAX"))) Write_DXF_Float(stream, 30, value.xyz[2]);
        break;
      case DxfHeaderKind::Real: Write_DXF_Float(stream, code, value.real); break;
      case DxfHeaderKind::Int: Write_DXF_Int(stream, code, value.value); break;
      default: break;
    }
  }
}
