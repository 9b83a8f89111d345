// X3D writing, the document: head, WorldInfo, NavigationInfo, the six
// viewpoints and the layers flat or along the layer tree.
#include "formats/vrml/rwx3d.h"

#include <cstring>
#include <string>

#include "app/vexabase.h"
#include "formats/kit/output_settings.h"
#include "formats/kit/terrain_formats_part.h"
#include "formats/shared/yup_scene.h"
#include "formats/vrml/vrml_settings.h"
#include "io/filescope.h"
#include "io/io_part.h"
#include "io/iotypes.h"
#include "layers/layers_part.h"
#include "model/mystring.h"

// Writes the current model as an X3D document in XML. Write_X3D_File drives it: it opens the
// output, settles colours, layout, number patterns and layer names, then writes the head, one
// enclosing Transform and the layers, either along the layer tree through Write_Node or in list
// order. Those settings have to be in place before the first shape, since the shape writers work
// from them. Numbers are formatted into numbered slots of numberText, so two numbers on one line
// need different slots. The aka_ functions let the io and terrain parts reach the object through
// the global pointer.
TRwx3d* rwx3d = nullptr;

int64_t TRwx3d::Write_Buffer(uint64_t stream, int level) { return vexa_->Io().Write_Text_Buffer(stream, level, 1, 0); }

int64_t TRwx3d::Write_BlankLine(uint64_t stream) {
  // Write_Buffer sends whatever lineBuffer holds, so it is emptied first; its earlier text is
  // lost.
  vexa_->lineBuffer[0] = 0;
  return Write_Buffer(stream, 0);
}

// Without the object the same arguments go straight to the text write, so the output does not
// change.
int64_t TIoPart::aka_Write_X3D_Buffer(uint64_t stream, int indent) {
  return rwx3d ? rwx3d->Write_Buffer(stream, indent) : Write_Text_Buffer(stream, indent, 1, 0);
}

void TRwx3d::Write_X3D_UV_From_DEM(uint64_t stream, const float* texel) {
  TVexaBase& v = *vexa_;
  if (!v.currentModel->demActive || !texel) return;
  // Grid output reaches this line once per coordinate, so demUvIndent has to be set before that
  // output starts.
  Yup_Line(v, stream, demUvIndent + 3, "%s %s,", Yup_Num(v, numberText, 3, v.uvOutFormatStr, texel[0]),
           Yup_Num(v, numberText, 4, v.uvOutFormatStr, texel[1]));
}

void TTerrainFormatsPart::aka_Write_X3D_UV_From_DEM(uint64_t stream, const float* uv) {
  if (rwx3d)
    rwx3d->Write_X3D_UV_From_DEM(stream, uv);
  else ++core.errorCount;
}

void TRwx3d::Write_Head(uint64_t stream, const char* path) {
  TVexaBase& v = *vexa_;
  // A bit mask: 1 gives WorldInfo and 2 NavigationInfo, and the whole value goes on to the
  // viewpoint writer. A value of 2 drops WorldInfo and keeps NavigationInfo.
  const int nodes = v.set.vrml.x3dHeaderNodes;
  Yup_Line(v, stream, 0, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  Yup_Line(v, stream, 0,
           "<!DOCTYPE X3D PUBLIC \"ISO//Web3D//DTD X3D 3.0//EN\" "
           "\"http://www.web3d.org/specifications/x3d-3.0.dtd\">");
  if (!Write_Failed(v)) Write_BlankLine(stream);
  // Every X3D document names its profile: an ElevationGrid is past the
  // Interchange profile and needs Immersive.
  const bool elevationGrid = v.currentModel->demActive && v.set.out.x3dElevationGrid;
  Yup_Line(v, stream, 0, "<X3D profile=\"%s\" version=\"3.0\">", elevationGrid ? "Immersive" : "Interchange");
  Yup_Line(v, stream, 1, "<Scene>");
  const char* producer = v.producerName.c_str();
  if ((nodes & 1) && producer && *producer) {
    Yup_Line(v, stream, 2, "<WorldInfo");
    Yup_Line(v, stream, 3, "title=\"%s\"", Xml_Text(Yup_Base_Name(path).c_str()).c_str());
    // The attribute holds a list of strings: single quotes delimit the attribute, and the string
    // inside keeps its own double quotes.
    Yup_Line(v, stream, 3, "info='\"File produced by %s\"'", Xml_Text(producer).c_str());
    Yup_Line(v, stream, 2, "/>");
  }
  if (nodes & 2) {
    Yup_Line(v, stream, 2, "<NavigationInfo");
    Yup_Line(v, stream, 3, "type='\"EXAMINE\" \"ANY\"'");
    Yup_Line(v, stream, 2, "/>");
  }
  // The formats are filled in by Yup_Write_Viewpoints, so the number and order of their % marks
  // must stay as they are; the VRML writer passes a table of the same shape.
  static const Yup_Viewpoint_Words kWords = {"<Viewpoint DEF='VP%d'", "position='%s %s %s'", "orientation='%s'",
                                             "fieldOfView='%s'",      "description=\"%s\"", "/>"};
  Yup_Write_Viewpoints(v, stream, nodes, 2, kWords, numberText);
}

void TRwx3d::Write_Node(uint64_t stream, TLayerTreeNode* node, tag_DXF_DATA* firstChunk, int level) {
  TVexaBase& v = *vexa_;
  Yup_Walk_Tree(
      v, node, v.currentModel->drawingCentre,
      [&](const Yup_Tree_Visit& t) {
        // A step in depth takes two levels. With level 3, a node at depth 1 opens at 5 and its
        // shape goes to 6.
        const int at = level + 2 * t.depth;
        if (t.layer) {
          const std::string name = Xml_Text(Yup_Node_Name(v, t.layer));
          const char* f = v.vertOutFormatStr;
          // An XML name may not begin with a digit, so a layer named 12 becomes _12.
          Yup_Line(v, stream, at, "<Transform DEF='%s%.79s' translation='%s %s %s'>",
                   name[0] >= '0' && name[0] <= '9' ? "_" : "", name.c_str(),
                   Yup_Num(v, numberText, 0, f, t.offset[0]), Yup_Num(v, numberText, 1, f, t.offset[1]),
                   Yup_Num(v, numberText, 2, f, t.offset[2]));
        } else {
          // A node without a layer still opens a Transform, because the closing function writes an
          // end tag for it too.
          Yup_Line(v, stream, at, "<Transform>");
        }
        // A hidden layer loses its shape but keeps its Transform, so the nodes below it keep their
        // place.
        if (t.layer && t.layer->display) Write_Shape(stream, t.layer, firstChunk, at + 1);
      },
      [&](const Yup_Tree_Visit& t) { Yup_Line(v, stream, level + 2 * t.depth, "</Transform>"); });
}

void TRwx3d::Write_X3D_File(const char* path, tag_DXF_DATA* firstChunk) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  const bool grid = m->demActive != 0;
  TExportScope out(v);
  if (!Yup_Open(v, out, path, firstChunk, kKindX3d, "Writing X3D File")) return;
  const uint64_t stream = out.Handle();
  // The pointer is kept, not the text, so it is good only while the caller's string lives.
  outPath = path;
  out.Keep(cloudColorOutput);
  cloudColorOutput = Yup_Cloud_Colors(v, out, firstChunk, !v.set.out.vertexColorsOut);
  const int nested = Yup_Choose_Layout(v, out, !grid);
  // An ElevationGrid holds heights at a fixed spacing from its own origin, with no x and z per
  // point to carry a centre. The model's own centre is cleared here, not a copy.
  if (grid && v.set.out.x3dElevationGrid)
    for (double& c : m->drawingCentre) c = 0;
  Yup_Set_Patterns(v);
  Yup_Build_Lists(v, out, firstChunk, true);
  v.Layers().Set_All_OutName_Layer({.maxLength = 79, .letterStart = true, .capitalFirst = true});

  Write_Head(stream, path);
  Yup_Line(v, stream, 2, "<Transform>");
  if (nested) {
    Yup_Write_Along_Tree(
        v, [&] { Write_Node(stream, v.Layers().LayerTreeDlg_LayersTree_GetFirstNode(), firstChunk, 3); },
        [&](tag_DXF_LAYER* l) {
          // Tested before the Transform is opened, so a refused layer leaves no empty group.
          if (!Yup_Writable(v, l, firstChunk)) return;
          Yup_Line(v, stream, 3, "<Transform>");
          Write_Shape(stream, l, firstChunk, 4);
          Yup_Line(v, stream, 3, "</Transform>");
        });
  } else {
    // With one displayed layer the enclosing Transform is enough and the shape goes to level 3;
    // with more, each written layer gets its own Transform. The count includes layers that
    // Yup_Writable refuses later, so two displayed layers with one refused still give a wrapped
    // shape. A grid counts as one.
    int count = 0;
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) count += l->display ? 1 : 0;
    if (grid) count = 1;
    for (tag_DXF_LAYER* l = m->firstLayer; l && !Write_Failed(v); l = l->next) {
      if (!l->display || !Yup_Writable(v, l, firstChunk)) continue;
      if (count > 1) Yup_Line(v, stream, 3, "<Transform>");
      Write_Shape(stream, l, firstChunk, count > 1 ? 4 : 3);
      if (count > 1) Yup_Line(v, stream, 3, "</Transform>");
    }
  }
  Yup_Line(v, stream, 2, "</Transform>");
  Yup_Line(v, stream, 1, "</Scene>");
  Yup_Line(v, stream, 0, "</X3D>");
  // Reached after a failed write too, since the loop above stops early without returning.
  Yup_Finish(v, out, path);
}
