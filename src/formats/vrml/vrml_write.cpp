// VRML writing, the file level: the options switched for the write, the
// header, information, navigation and viewpoint nodes, the top group, and
// the walk over the layers or the layer tree.
#include <cstring>

#include "app/vexabase.h"
#include "formats/kit/output_settings.h"
#include "formats/kit/terrain_formats_part.h"
#include "formats/shared/yup_scene.h"
#include "formats/vrml/rwvrml.h"
#include "formats/vrml/vrml_settings.h"
#include "io/filescope.h"
#include "io/io_part.h"
#include "io/iotypes.h"
#include "layers/layers_part.h"
#include "model/mystring.h"

// Writes the current model as VRML 1.0 or VRML97 text. Write_VRML_File fixes the version in
// isVrml2 before anything is written, and the head, node and shape writers all read it from there.
// It then settles colours, layout, number patterns, lists and names, writes the head, opens the
// top group and sends the layers out through Write_Node or one after another. Text passes through
// the core's one lineBuffer; a write with addLineEnd 0 leaves the line open for the next piece.
int64_t TRwvrml::Write_Buffer(uint64_t stream, int levels, int addLineEnd) {
  return vexa_->Io().Write_Text_Buffer(stream, levels, addLineEnd, 0);
}

int64_t TRwvrml::Write_BlankLine(uint64_t stream) {
  // The buffer may still hold an earlier line, which would be sent again.
  vexa_->lineBuffer[0] = 0;
  return Write_Buffer(stream, 0, 1);
}

int64_t TIoPart::aka_Write_VRML_Buffer(uint64_t stream, int indent, int newline) {
  return rwvrml ? rwvrml->Write_Buffer(stream, indent, newline) : Write_Text_Buffer(stream, indent, newline, 0);
}

void TRwvrml::Write_VRML_UV_From_DEM(uint64_t stream, const float* texel) {
  TVexaBase& v = *vexa_;
  if (!v.currentModel->demActive || !texel) return;
  // The coordinates lie one bracket deeper in VRML97, inside the geometry node. With demUvIndent 2
  // they go to level 6 there and to 5 in VRML 1.0, the levels the shape writers use for mesh
  // coordinates.
  Yup_Line(v, stream, demUvIndent + (v.set.out.outputType == kOutVrml2 ? 4 : 3), "%s %s,",
           Yup_Num(v, numberText, 7, v.uvOutFormatStr, texel[0]), Yup_Num(v, numberText, 8, v.uvOutFormatStr, texel[1]));
}

// There is no plain substitute for this call, so a missing object counts as an error.
void TTerrainFormatsPart::aka_Write_VRML_UV_From_DEM(uint64_t stream, const float* uv) {
  if (rwvrml)
    rwvrml->Write_VRML_UV_From_DEM(stream, uv);
  else ++core.errorCount;
}

void TRwvrml::Write_Vrml_Head(uint64_t stream, const char* path) {
  TVexaBase& v = *vexa_;
  // Readers tell the version from the first line of the file, so nothing may be written before it.
  Yup_Line(v, stream, 0, isVrml2 ? "#VRML V2.0 utf8" : "#VRML V1.0 ascii");
  if (!Write_Failed(v)) Write_BlankLine(stream);
  const char* producer = v.producerName.c_str();
  // VRML97 has a bit mask of head nodes. For VRML 1.0 bit 1 alone matters, because the method
  // returns before the others are tested.
  const int nodes = isVrml2 ? v.set.vrml.vrmlHeaderNodes : v.set.vrml.vrmlInfo;
  if ((nodes & 1) && producer && *producer) {
    const std::string by = Quoted_Text(producer);
    if (isVrml2) {
      Yup_Line(v, stream, 0, "WorldInfo {");
      Yup_Line(v, stream, 1, "title \"%s\"", Quoted_Text(Yup_Base_Name(path).c_str()).c_str());
      Yup_Line(v, stream, 1, "info  [ \"File produced by %s\" ]", by.c_str());
    } else {
      Yup_Line(v, stream, 0, "Info {");
      Yup_Line(v, stream, 1, "string \"File produced by %s\"", by.c_str());
    }
    Yup_Line(v, stream, 0, "}");
  }
  // NavigationInfo and Viewpoint are VRML97 nodes, so a VRML 1.0 head ends here.
  if (!isVrml2) return;
  if (nodes & 2) {
    Yup_Line(v, stream, 0, "NavigationInfo {");
    Yup_Line(v, stream, 1, "type  [ \"EXAMINE\", \"ANY\" ]");
    Yup_Line(v, stream, 0, "}");
  }
  static const Yup_Viewpoint_Words kWords = {"DEF VP%d Viewpoint {", "position %s %s %s", "orientation %s",
                                             "fieldOfView %s",       "description \"%s\"", "}"};
  Yup_Write_Viewpoints(v, stream, nodes, 0, kWords, numberText);
}

void TRwvrml::Write_Node(uint64_t stream, TLayerTreeNode* node, tag_DXF_DATA* firstEntity, int indent) {
  TVexaBase& v = *vexa_;
  Yup_Walk_Tree(
      v, node, v.currentModel->drawingCentre,
      [&](const Yup_Tree_Visit& t) {
        // With indent 2, a node at depth 1 opens at 4, its children list at 5 and its shape at 6,
        // which is also where a node at depth 2 opens.
        const int level = indent + 2 * t.depth;
        if (t.layer) {
          const char* name = Yup_Node_Name(v, t.layer);
          // A VRML name may not begin with a digit, hence the underscore.
          Yup_Line(v, stream, level, name[0] >= '0' && name[0] <= '9' ? "DEF _%.79s Transform {" : "DEF %.79s Transform {",
                   name);
          const char* f = v.vertOutFormatStr;
          Yup_Line(v, stream, level + 1, "translation %s %s %s", Yup_Num(v, numberText, 0, f, t.offset[0]),
                   Yup_Num(v, numberText, 1, f, t.offset[1]), Yup_Num(v, numberText, 2, f, t.offset[2]));
        } else {
          Yup_Line(v, stream, level, "Transform {");
        }
        // Opened for hidden layers and for nodes without a layer as well, since the closing
        // function writes both brackets regardless.
        Yup_Line(v, stream, level + 1, "children [");
        if (t.layer && t.layer->display) Write_Shape(stream, t.layer, firstEntity, level + 2);
      },
      [&](const Yup_Tree_Visit& t) {
        const int level = indent + 2 * t.depth;
        Yup_Line(v, stream, level + 1, "]");
        Yup_Line(v, stream, level, "}");
      });
}

void TRwvrml::Write_VRML_File(const char* path, tag_DXF_DATA* firstEntity) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  const bool grid = m->demActive != 0;
  // Set before Yup_Open, whose title depends on it. Any output type other than kOutVrml1 gives
  // VRML97.
  isVrml2 = v.set.out.outputType != kOutVrml1;
  TExportScope out(v);
  if (!Yup_Open(v, out, path, firstEntity, kKindVrml, isVrml2 ? "Writing VRML 2.0 File" : "Writing VRML 1.0 File"))
    return;
  const uint64_t stream = out.Handle();
  outPath = path;
  out.Keep(cloudColorOutput);
  // VRML97 with vertex colours writes a cloud's own colours instead.
  cloudColorOutput = Yup_Cloud_Colors(v, out, firstEntity, !isVrml2 || !v.set.out.vertexColorsOut);
  // The tree layout is asked for with VRML97 and no grid; Write_Node writes Transform nodes, which
  // VRML 1.0 does not nest children in.
  const int nested = Yup_Choose_Layout(v, out, isVrml2 && !grid);
  // These are the conditions that choose gridForm in Write_Face_Shape, and the two must stay in
  // step: an ElevationGrid carries heights alone and has no points to hold a centre.
  if (grid && isVrml2 && v.set.out.vrmlElevationGrid)
    for (double& c : m->drawingCentre) c = 0;
  Yup_Set_Patterns(v);
  Yup_Build_Lists(v, out, firstEntity, isVrml2);
  v.Layers().Set_All_OutName_Layer({.maxLength = 79, .letterStart = true, .capitalFirst = true});
  // Names follow DEF without quotes, so they must be legal identifiers. This works on the names
  // made by the line above and has to come before the first shape prints one.
  Yup_Identifier_Names(v);

  Write_Vrml_Head(stream, path);
  if (isVrml2) {
    Yup_Line(v, stream, 0, "Transform {");
    Yup_Line(v, stream, 1, "children [");
  } else {
    Yup_Line(v, stream, 0, "Separator {");
  }
  if (nested) {
    Yup_Write_Along_Tree(
        v, [&] { Write_Node(stream, v.Layers().LayerTreeDlg_LayersTree_GetFirstNode(), firstEntity, 2); },
        [&](tag_DXF_LAYER* l) { Write_Shape(stream, l, firstEntity, 2); });
  } else {
    for (tag_DXF_LAYER* l = m->firstLayer; l && !Write_Failed(v); l = l->next)
      if (l->display) Write_Shape(stream, l, firstEntity, isVrml2 ? 2 : 1);
  }
  // Closes the children list, which the VRML 1.0 Separator does not have.
  if (isVrml2) Yup_Line(v, stream, 1, "]");
  Yup_Line(v, stream, 0, "}");
  Yup_Finish(v, out, path);
}
