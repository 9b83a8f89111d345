// Checks of writer output shared by the tests of this folder.
//
// A small well-formedness check for the XML the writers make: elements
// balance, every attribute value is quoted, every entity is one of the five
// predefined or a character reference. Empty when sound, else the fault.
#pragma once

#include <cctype>
#include <cstring>

#include "app/vexabase.h"
#include "layers/layers_part.h"
#include "layers/layertree.h"
#include "model/memory.h"
#include "model/paged.h"
#include <string>
#include <vector>

#include "support/avatar_rig.h"
#include "xgl_fixture.h"

// A chain hip > mid > leaf in the layer tree, their pivots at (1, 2, 3),
// (2, 4, 5) and (4, 5, 9); mid is switched off.
inline void Chain_Hip_Mid_Leaf(TVexaBase& core, tag_DXF_LAYER* hip, tag_DXF_LAYER* mid, tag_DXF_LAYER* leaf) {
  const double joints[3][3] = {{1, 2, 3}, {2, 4, 5}, {4, 5, 9}};
  tag_DXF_LAYER* layers[3] = {hip, mid, leaf};
  for (int i = 0; i < 3; ++i) std::memcpy(layers[i]->jointValues, joints[i], sizeof joints[i]);
  core.Layers().LayerTreeDlg_LayersTree_AddChildObject(
      core.Layers().LayerTreeDlg_LayersTree_AddChildObject(core.Layers().LayerTreeDlg_LayersTree_AddObject(nullptr, hip), mid), leaf);
  mid->display = 0;
}

// An XGL object of one triangle, its points at height y = z.
inline std::string Object(const char* name, double z) {
  const std::string zs = std::to_string(z);
  return std::string("<OBJECT><NAME>") + name + "</NAME><MESH><P ID=\"0\">0," + zs + ",0</P><P ID=\"1\">1," + zs +
         ",0</P><P ID=\"2\">0," + zs + ",1</P>" + XglTriangle(0) + "</MESH></OBJECT>";
}

// The XGL of the figure's three layers, one triangle each.
inline std::string Figure_Xgl() {
  return "<WORLD>" + Object("pelvis", 0) + Object("thigh", 1) + Object("shin", 2) + "</WORLD>";
}

// How often `what` occurs in the text, not overlapping.
inline int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

inline std::string Check_Xml(const std::string& text) {
  std::vector<std::string> open;
  auto entity = [&](size_t at) {
    const size_t end = text.find(';', at);
    if (end == std::string::npos || end - at > 8) return false;
    const std::string e = text.substr(at, end - at + 1);
    return e == "&amp;" || e == "&lt;" || e == "&gt;" || e == "&quot;" || e == "&apos;" || e.rfind("&#", 0) == 0;
  };
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '&' && !entity(i)) return "bad entity at " + std::to_string(i);
    if (text[i] != '<') {
      if (text[i] == '>') return "stray '>' at " + std::to_string(i);
      ++i;
      continue;
    }
    if (text.compare(i, 4, "<!--") == 0) {
      const size_t end = text.find("-->", i);
      if (end == std::string::npos) return "open comment";
      i = end + 3;
      continue;
    }
    if (text.compare(i, 2, "<?") == 0) {
      i = text.find("?>", i);
      if (i == std::string::npos) return "open declaration";
      i += 2;
      continue;
    }
    const bool closing = text.compare(i, 2, "</") == 0;
    size_t p = i + (closing ? 2 : 1);
    const size_t nameStart = p;
    while (p < text.size() && !std::isspace(static_cast<unsigned char>(text[p])) && text[p] != '>' && text[p] != '/')
      ++p;
    const std::string name = text.substr(nameStart, p - nameStart);
    if (name.empty()) return "element without name at " + std::to_string(i);
    bool empty = false;
    for (;;) {
      while (p < text.size() && std::isspace(static_cast<unsigned char>(text[p]))) ++p;
      if (p >= text.size()) return "open tag " + name;
      if (text[p] == '>') break;
      if (text.compare(p, 2, "/>") == 0) {
        empty = true;
        ++p;
        break;
      }
      if (closing) return "attribute in closing tag " + name;
      const size_t attr = p;
      while (p < text.size() && text[p] != '=' && !std::isspace(static_cast<unsigned char>(text[p])) && text[p] != '>')
        ++p;
      if (p == attr || p >= text.size() || text[p] != '=') return "attribute without value in " + name;
      ++p;
      if (p >= text.size() || text[p] != '"') return "unquoted attribute in " + name;
      const size_t end = text.find('"', p + 1);
      if (end == std::string::npos) return "open attribute in " + name;
      for (size_t k = p + 1; k < end; ++k) {
        if (text[k] == '<') return "'<' in attribute of " + name;
        if (text[k] == '&' && !entity(k)) return "bad entity in attribute of " + name;
      }
      p = end + 1;
    }
    if (closing) {
      if (open.empty() || open.back() != name) return "mismatched </" + name + ">";
      open.pop_back();
    } else if (!empty) {
      open.push_back(name);
    }
    i = p + 1;
  }
  return open.empty() ? "" : "unclosed <" + open.back() + ">";
}

// Rewires a chunk of four vertices and two faces as one quad pair: faces
// (0, 1, 2) and (2, 3, 0) over edges 0-1, 1-2, 2-0, 2-3, 3-0, 0-2, the
// shared diagonal being each face's third edge.
inline void Make_Quad_Pair(tag_DXF_DATA* c) {
  const int ends[6][2] = {{0, 1}, {1, 2}, {2, 0}, {2, 3}, {3, 0}, {0, 2}};
  for (int e = 0; e < 6 && e < c->edgeCount; ++e) {
    Get_Edge(c->edges, e)->startVertex = ends[e][0];
    Get_Edge(c->edges, e)->endVertex = ends[e][1];
  }
  const int verts[2][3] = {{0, 1, 2}, {2, 3, 0}};
  for (int f = 0; f < 2; ++f) {
    tag_CONNECT* face = Get_Connect(c->faces, f);
    for (int k = 0; k < 3; ++k) face->verts[k] = verts[f][k], face->edges[k] = 3 * f + k;
    face->quadPart = uint8_t(f + 1);
    face->quadMate = f == 0 ? 2 : 1;
  }
  c->quadCount = 1;
  c->triangleCount = 0;
}
