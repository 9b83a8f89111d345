// The header variable table, the value set's operations and the HEADER
// section reader.
#include <algorithm>
#include <cstring>

#include "formats/dxf/dxf_internal.h"
#include "formats/dxf/rwdxf.h"
#include "model/mystring.h"

namespace {
// One header variable. The code decides through Dxf_Header_Kind which array of tag_DXF_HEADER
// holds the value, so changing it can move the slots of other rows too.
struct HeaderRow {
  // Compared whole with the line read, so the leading $ is part of the name. Row 0, ENDSEC, is no
  // variable: it stands in the table so that the name search also finds the end of the section.
  const char* name;
  // For most rows this is the group code that carries the value in the file. For points, 12 and 13
  // only mark two or three coordinates; the reader takes those from groups 10, 20 and 30.
  int code;
};
// Row order is fixed: the dialog's pages and the writer's output use it.
const HeaderRow kHeaderRows[kDxfHeaderRows] = {
    {"ENDSEC", 0}, {"$ACADMAINTVER", 70}, {"$ACADVER", 1}, {"$ANGBASE", 50}, {"$ANGDIR", 70}, {"$ATTDIA", 70},
    {"$ATTMODE", 70}, {"$ATTREQ", 70}, {"$AUNITS", 70}, {"$AUPREC", 70}, {"$AXISMODE", 70}, {"$AXISUNIT", 12},
    {"$BLIPMODE", 70}, {"$CECOLOR", 62}, {"$CELTSCALE", 40}, {"$CELTYPE", 6}, {"$CELWEIGHT", 370},
    {"$CEPSNID", 390}, {"$CEPSNTYPE", 380}, {"$CHAMFERA", 40}, {"$CHAMFERB", 40}, {"$CHAMFERC", 40},
    {"$CHAMFERD", 40}, {"$CLAYER", 8}, {"$COORDS", 70}, {"$CMLJUST", 70}, {"$CMLSCALE", 40}, {"$CMLSTYLE", 2},
    {"$CSHADOW", 280}, {"$DIMADEC", 70}, {"$DIMALT", 70}, {"$DIMALTD", 70}, {"$DIMALTF", 40}, {"$DIMALTRND", 40},
    {"$DIMALTTD", 70}, {"$DIMALTTZ", 70}, {"$DIMALTU", 70}, {"$DIMALTZ", 70}, {"$DIMAPOST", 1}, {"$DIMASO", 70},
    {"$DIMASSOC", 280}, {"$DIMASZ", 40}, {"$DIMATFIT", 70}, {"$DIMAUNIT", 70}, {"$DIMAZIN", 70}, {"$DIMBLK", 1},
    {"$DIMBLK1", 1}, {"$DIMBLK2", 1}, {"$DIMCEN", 40}, {"$DIMCLRD", 40}, {"$DIMCLRE", 70}, {"$DIMCLRT", 70},
    {"$DIMDEC", 70}, {"$DIMDLE", 40}, {"$DIMDLI", 40}, {"$DIMDSEP", 70}, {"$DIMEXE", 40}, {"$DIMEXO", 40},
    {"$DIMFAC", 40}, {"$DIMGAP", 40}, {"$DIMJUST", 70}, {"$DIMLDRBLK", 1}, {"$DIMLFAC", 40}, {"$DIMLIM", 70},
    {"$DIMLUNIT", 70}, {"$DIMLWD", 70}, {"$DIMLWE", 70}, {"$DIMPOST", 1}, {"$DIMRND", 40}, {"$DIMSAH", 70},
    {"$DIMSCALE", 40}, {"$DIMSD1", 70}, {"$DIMSD2", 70}, {"$DIMSE1", 70}, {"$DIMSE2", 70}, {"$DIMSHO", 70},
    {"$DIMSOXD", 70}, {"$DIMSTYLE", 2}, {"$DIMTAD", 70}, {"$DIMTDEC", 70}, {"$DIMTFAC", 40}, {"$DIMTIH", 70},
    {"$DIMTIX", 70}, {"$DIMTM", 40}, {"$DIMTMOVE", 70}, {"$DIMTOFL", 70}, {"$DIMTOH", 70}, {"$DIMTOL", 70},
    {"$DIMTOLJ", 70}, {"$DIMTP", 40}, {"$DIMTSZ", 40}, {"$DIMTVP", 40}, {"$DIMTXSTY", 7}, {"$DIMTXT", 40},
    {"$DIMTZIN", 70}, {"$DIMUPT", 70}, {"$DIMZIN", 70}, {"$DISPSILH", 70}, {"$DRAGVS", 349}, {"$DRAGMODE", 70},
    {"$DWGCODEPAGE", 3}, {"$ELEVATION", 40}, {"$ENDCAPS", 280}, {"$EXTMAX", 13}, {"$EXTMIN", 13},
    {"$EXTNAMES", 290}, {"$FILLETRAD", 40}, {"$FILLMODE", 70}, {"$FINGERPRINTGUID", 2}, {"$HALOGAP", 280},
    {"$HANDLING", 70}, {"$HANDSEED", 5}, {"$HIDETEXT", 290}, {"$HYPERLINKBASE", 1}, {"$INDEXCTL", 280},
    {"$INSBASE", 13}, {"$INSUNITS", 70}, {"$INTERFERECOLOR", 62}, {"$INTERFEREOBJVS", 345},
    {"$INTERFEREVPVS", 346}, {"$INTERSECTIONCOLOR", 70}, {"$INTERSECTIONDISPLAY", 290}, {"$JOINSTYLE", 280},
    {"$LIMCHECK", 70}, {"$LIMMAX", 12}, {"$LIMMIN", 12}, {"$LTSCALE", 40}, {"$LUNITS", 70}, {"$LUPREC", 70},
    {"$LWDISPLAY", 290}, {"$MAXACTVP", 70}, {"$MEASUREMENT", 70}, {"$MENU", 1}, {"$MIRRTEXT", 70},
    {"$OBSCOLOR", 70}, {"$OBSLTYPE", 280}, {"$ORTHOMODE", 70}, {"$OSMODE", 70}, {"$PDMODE", 70}, {"$PDSIZE", 40},
    {"$PELEVATION", 40}, {"$PEXTMAX", 13}, {"$PEXTMIN", 13}, {"$PINSBASE", 13}, {"$PLIMCHECK", 70},
    {"$PLIMMAX", 12}, {"$PLIMMIN", 12}, {"$PLINEGEN", 70}, {"$PLINEWID", 40}, {"$PROJECTNAME", 1},
    {"$PROXYGRAPHICS", 70}, {"$PSLTSCALE", 70}, {"$PSTYLEMODE", 290}, {"$PSVPSCALE", 40}, {"$PUCSBASE", 2},
    {"$PUCSNAME", 2}, {"$PUCSORG", 13}, {"$PUCSORGBACK", 13}, {"$PUCSORGBOTTOM", 13}, {"$PUCSORGFRONT", 13},
    {"$PUCSORGLEFT", 13}, {"$PUCSORGRIGHT", 13}, {"$PUCSORGTOP", 13}, {"$PUCSORTHOREF", 2},
    {"$PUCSORTHOVIEW", 70}, {"$PUCSXDIR", 13}, {"$PUCSYDIR", 13}, {"$QTEXTMODE", 70}, {"$REGENMODE", 70},
    {"$SHADEDGE", 70}, {"$SHADEDIF", 70}, {"$SHADOWPLANELOCATION", 40}, {"$SKETCHINC", 40}, {"$SKPOLY", 70},
    {"$SPLFRAME", 70}, {"$SORTENTS", 280}, {"$SPLINESEGS", 70}, {"$SPLINETYPE", 70}, {"$SURFTAB1", 70},
    {"$SURFTAB2", 70}, {"$SURFTYPE", 70}, {"$SURFU", 70}, {"$SURFV", 70}, {"$TDCREATE", 40}, {"$TDINDWG", 40},
    {"$TDUCREATE", 40}, {"$TDUPDATE", 40}, {"$TDUSRTIMER", 40}, {"$TDUUPDATE", 40}, {"$TEXTSIZE", 40},
    {"$TEXTSTYLE", 7}, {"$THICKNESS", 40}, {"$TILEMODE", 70}, {"$TRACEWID", 40}, {"$TREEDEPTH", 70},
    {"$UCSBASE", 2}, {"$UCSNAME", 2}, {"$UCSORG", 13}, {"$UCSORGBACK", 13}, {"$UCSORGBOTTOM", 13},
    {"$UCSORGFRONT", 13}, {"$UCSORGLEFT", 13}, {"$UCSORGRIGHT", 13}, {"$UCSORGTOP", 13}, {"$UCSORTHOREF", 2},
    {"$UCSORTHOVIEW", 70}, {"$UCSXDIR", 13}, {"$UCSYDIR", 13}, {"$UNITMODE", 70}, {"$USERI1", 70},
    {"$USERI2", 70}, {"$USERI3", 70}, {"$USERI4", 70}, {"$USERI5", 70}, {"$USERR1", 40}, {"$USERR2", 40},
    {"$USERR3", 40}, {"$USERR4", 40}, {"$USERR5", 40}, {"$USRTIMER", 70}, {"$VERSIONGUID", 2},
    {"$VISRETAIN", 70}, {"$WORLDVIEW", 70}, {"$XCLIPFRAME", 290}, {"$XEDIT", 290}, {"$FASTZOOM", 70},
    {"$FLATLAND", 70}, {"$GRIDMODE", 70}, {"$GRIDUNIT", 12}, {"$SNAPANG", 50}, {"$SNAPBASE", 12},
    {"$SNAPISOPAIR", 70}, {"$SNAPMODE", 70}, {"$SNAPSTYLE", 70}, {"$SNAPUNIT", 12}, {"$VIEWCTR", 12},
    {"$VIEWDIR", 13}, {"$VIEWSIZE", 40},
};

// Slot of each row in the array of its kind: rows of a kind ordered by
// group code, then by row.
struct Slots {
  // Indexed by row. Two rows of different kinds can share a slot number, so a slot means something
  // only together with its row's kind.
  int slot[kDxfHeaderRows];
  Slots() {
    int order[kDxfHeaderRows];
    for (int i = 0; i < kDxfHeaderRows; ++i) order[i] = i;
    // Sorting starts at 1 to leave ENDSEC out. The sort has to be stable, as rows with equal codes
    // must stay in table order for the slots to come out as described above.
    std::stable_sort(order + 1, order + kDxfHeaderRows,
                     [](int a, int b) { return kHeaderRows[a].code < kHeaderRows[b].code; });
    // One running counter per kind, indexed by the enum's value. For Int, the two rows with code
    // 62 come first: $CECOLOR gets slot 0 and $INTERFERECOLOR slot 1, then the rows with code 70
    // follow, with $ACADMAINTVER at slot 2.
    int next[6] = {};
    // ENDSEC holds no value, and -1 is no valid index. Get and Set therefore refuse index 0 before
    // they use the slot.
    slot[0] = -1;
    for (int k = 1; k < kDxfHeaderRows; ++k) {
      const int row = order[k];
      slot[row] = next[int(Dxf_Header_Kind(kHeaderRows[row].code))]++;
    }
  }
};
// Built at the first call and shared by all later ones; the language guarantees that a local
// static is initialised only once.
const Slots& Slot_Table() {
  static const Slots slots;
  return slots;
}
}  // namespace

// The slot table, Get, Set and the reader all choose the array by this one mapping, so they agree
// on where a value lives. Codes 345, 346, 349 and 390 are handles, which DXF writes as hexadecimal
// text, and so count as Text. A code not listed here, such as the 0 of ENDSEC, gives None and is
// neither stored nor fetched.
DxfHeaderKind Dxf_Header_Kind(int code) {
  switch (code) {
    case 1: case 2: case 3: case 5: case 6: case 7: case 8: case 345: case 346: case 349: case 390:
      return DxfHeaderKind::Text;
    case 12: return DxfHeaderKind::Point2;
    case 13: return DxfHeaderKind::Point3;
    case 40: case 50: return DxfHeaderKind::Real;
    case 62: case 70: case 280: case 290: case 370: case 380: return DxfHeaderKind::Int;
    default: return DxfHeaderKind::None;
  }
}

// Has to run before Get, Set or the reader: they take names and codes from these member arrays but
// slots from the table itself, and the two must match row by row.
void TRwdxf::Set_DXF_Header_Names_Codes() {
  for (int i = 0; i < kDxfHeaderRows; ++i) {
    headerNames[i] = kHeaderRows[i].name;
    headerCodes[i] = kHeaderRows[i].code;
  }
}

// Assigning a fresh value resets every field at once, so a field added to the struct needs no
// change here.
void TRwdxf::Clear_DXF_Header(tag_DXF_HEADER* h) {
  if (h) *h = tag_DXF_HEADER{};
}

void TRwdxf::Clear_DXF_Header_Table() { Clear_DXF_Header(&header); }

// Copies the whole value set; with either pointer null the destination keeps what it had.
void TRwdxf::Transfer_DXF_Header(tag_DXF_HEADER* destination, tag_DXF_HEADER* source) {
  if (destination && source) *destination = *source;
}

// Index 0 and indexes outside the table return early and leave `a` as it was, so the caller can't
// tell from `a` alone that nothing was fetched.
void TRwdxf::Get_DXF_Header_Value(tag_DXF_HEADER* h, int index, tag_DXF_HEADER_ATTRIBUTE* a) {
  if (!h || !a || index < 1 || index >= kDxfHeaderRows) return;
  const int s = Slot_Table().slot[index];
  // All fields are cleared first because only the one of the row's kind is filled below. For index
  // 11, $AXISUNIT with code 12, xyz gets the two values of points2[0] and a third coordinate of 0,
  // not a leftover from an earlier call.
  a->text = TMy_AnsiString();
  a->value = 0;
  a->real = 0;
  a->xyz[0] = a->xyz[1] = a->xyz[2] = 0;
  switch (Dxf_Header_Kind(headerCodes[index])) {
    case DxfHeaderKind::Text: a->text = h->texts[s]; break;
    case DxfHeaderKind::Point2: a->xyz[0] = h->points2[s][0], a->xyz[1] = h->points2[s][1]; break;
    case DxfHeaderKind::Point3: std::copy(h->points3[s], h->points3[s] + 3, a->xyz); break;
    case DxfHeaderKind::Real: a->real = h->reals[s]; break;
    case DxfHeaderKind::Int: a->value = h->ints[s]; break;
    case DxfHeaderKind::None: break;
  }
}

// The counterpart of Get_DXF_Header_Value: it reads only the field that fits the row's kind and
// ignores the others, so a value put in the wrong field of `a` is not noticed. For a Point2 row
// the third coordinate is dropped.
void TRwdxf::Set_DXF_Header_Value(tag_DXF_HEADER* h, int index, tag_DXF_HEADER_ATTRIBUTE* a) {
  if (!h || !a || index < 1 || index >= kDxfHeaderRows) return;
  const int s = Slot_Table().slot[index];
  switch (Dxf_Header_Kind(headerCodes[index])) {
    case DxfHeaderKind::Text: h->texts[s] = a->text; break;
    case DxfHeaderKind::Point2: h->points2[s][0] = a->xyz[0], h->points2[s][1] = a->xyz[1]; break;
    case DxfHeaderKind::Point3: std::copy(a->xyz, a->xyz + 3, h->points3[s]); break;
    case DxfHeaderKind::Real: h->reals[s] = a->real; break;
    case DxfHeaderKind::Int: h->ints[s] = a->value; break;
    case DxfHeaderKind::None: break;
  }
}

// Names are matched exactly (case and blanks count); an unknown name's
// groups are passed over. Only a DXF-to-DXF read keeps the values.
void TRwdxf::Read_DXF_Header(uint64_t stream) {
  TVexaBase& v = *vexa_;
  // An error counted earlier also sends the section to SkipRead_DXF, and `header` then stays as it
  // was.
  if (!v.currentModel->dxfToDxfMode || v.errorCount != 0) {
    SkipRead_DXF(stream);
    return;
  }
  // The loop below relies on one rule: at its top a group code has been read but its value line
  // has not. This call sets that up for the first name.
  if (!Read_Code(stream)) return;
  const Slots& slots = Slot_Table();
  while (true) {
    if (!Read_Line(stream)) return;
    // Reset for each name, or the groups of an unknown variable would be stored under the one
    // before it.
    currentEntity = -1;
    for (int i = 0; i < kDxfHeaderRows; ++i)
      if (std::strcmp(v.lineBuffer, headerNames[i]) == 0) {
        currentEntity = i;
        // Records that the file holds this row, even if none of its groups turns out to fit.
        headerSelect[i] = 1;
        break;
      }
    // Row 0 is ENDSEC, the regular end of the section.
    if (currentEntity == 0) return;
    while (true) {
      if (!Read_Code(stream)) return;
      // Code 9 introduces the next variable name and 0 the ENDSEC line. The value line is left
      // unread, because the outer loop reads it as the name.
      if (groupCode == 9 || groupCode == 0) break;
      if (!Read_Line(stream)) return;
      // Tested only after the value line has been read; skipping sooner would leave codes and
      // values out of step.
      if (currentEntity < 0) continue;
      const int rowCode = headerCodes[currentEntity], s = slots.slot[currentEntity];
      switch (Dxf_Header_Kind(rowCode)) {
        case DxfHeaderKind::Text:
          // A group with another code than the row's is read but not stored. If a variable appears
          // twice, the later value replaces the earlier one.
          if (groupCode == rowCode) header.texts[s] = TMy_AnsiString(v.lineBuffer);
          break;
        case DxfHeaderKind::Int:
          if (groupCode == rowCode) header.ints[s] = Dxf_Int(v.lineBuffer);
          break;
        case DxfHeaderKind::Real:
          if (groupCode == rowCode) header.reals[s] = my_atof_d(v.lineBuffer);
          break;
        case DxfHeaderKind::Point2:
          // The code gives the coordinate's index: 10 / 10 - 1 = 0 for x and 20 / 10 - 1 = 1 for
          // y. A group 30 is ignored here, as the slot has room for two values.
          if (groupCode == 10 || groupCode == 20) header.points2[s][groupCode / 10 - 1] = my_atof_d(v.lineBuffer);
          break;
        case DxfHeaderKind::Point3:
          // As for two coordinates, with 30 / 10 - 1 = 2 for z. A coordinate missing from the file
          // keeps the value `header` already had.
          if (groupCode == 10 || groupCode == 20 || groupCode == 30)
            header.points3[s][groupCode / 10 - 1] = my_atof_d(v.lineBuffer);
          break;
        case DxfHeaderKind::None: break;
      }
      if (At_End()) return;
    }
    // Errors are looked at only between variables, so the groups of the current one are finished
    // first. Values stored up to then remain in `header`.
    if (At_End() || v.errorCount != 0) return;
  }
}
