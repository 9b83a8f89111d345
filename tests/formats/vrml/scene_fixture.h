// The model the VRML, X3D and Inventor writers are checked on: layer "Tri"
// a red triangle (0 0 0, 1 0 0, 1 2 3), layer "Top" a blue triangle at
// height 3; box (0 0 0) to (2 2 3), output unscaled and uncentred. Saves go
// through the save rows of the file kinds, as the save dispatch calls them.
#pragma once

#include <filesystem>
#include <string>

#include "formats/kit/output_settings.h"
#include "formats/render/render_fixture.h"
#include "formats/vrml/vrml_settings.h"
#include "io/iotypes.h"
#include "layers/layertree.h"
#include "scene_checks.h"

class SceneTest : public RenderTest {
protected:
  void SetUp() override {
    RenderTest::SetUp();
    core->set.out.dropZerosOut = 1;
    core->set.out.uvOut = core->set.out.vertexNormalsOut = core->set.out.vertexColorsOut = 0;
    core->set.out.saveLines = core->set.out.savePointCloud = 1;
    core->set.out.noIndent = core->set.out.quadFace = core->set.out.avatarOut = core->set.out.hierarchyOutput = 0;
    core->set.out.doubleSidedOut = core->set.out.embedTextures = 0;
    core->set.vrml.vrmlInfo = 1;
    core->set.vrml.vrmlHeaderNodes = 1 | 2 | 4;
    core->set.vrml.x3dHeaderNodes = 1 | 2 | 4;
    core->set.out.ivHeaderNodes = 1 | 2;
  }
  void Two_Layers() {
    tag_DXF_LAYER* a = Layer("Tri", 1, 0, 0);
    Chunk(a, {{0, 0, 0}, {1, 0, 0}, {1, 2, 3}}, {{0, 1, 2}});
    tag_DXF_LAYER* b = Layer("Top", 0, 0, 1);
    Chunk(b, {{0, 0, 3}, {2, 0, 3}, {0, 2, 3}}, {{0, 1, 2}});
    Bounds({0, 0, 0}, {2, 2, 3});
  }
  void Bounds(std::array<double, 3> lo, std::array<double, 3> hi) {
    tag_OBJECT_DATA* m = core->currentModel;
    for (int k = 0; k < 3; ++k) {
      m->modelMin[k] = lo[k], m->modelMax[k] = hi[k];
      m->modelCentre[k] = (lo[k] + hi[k]) / 2;
    }
  }
  static int Kind_Of(int type) {
    return type == kOutX3d ? kKindX3d : type == kOutOpenInventor ? kKindOpenInventor : kKindVrml;
  }
  std::string Path(const char* name) { return (dir / name).string(); }
  // Saves with the writer of the output type's kind; the file's text.
  std::string Save(int type, const std::string& path) {
    core->set.out.outputType = type;
    core->exportFileKind = Kind_Of(type);
    Writer_For_Kind(core->exportFileKind)(*core, path.c_str(), core->currentModel->firstDXF);
    // A device (the full one) reads forever: only files are read back.
    return std::filesystem::is_regular_file(path) ? Slurp(path) : std::string();
  }
  std::string Save(int type) {
    static const char* const kNames[] = {"m.wrl", "m.x3d", "m.iv"};
    return Save(type, Path(kNames[type == kOutX3d ? 1 : type == kOutOpenInventor ? 2 : 0]));
  }
  // Text with "\n" line ends as the writers put "\r\n".
  static std::string Lf(std::string s) {
    std::string out;
    for (char c : s)
      if (c != '\r') out += c;
    return out;
  }
  // The structure checker of the type's format ("" for VRML, checked by reading it back).
  static std::string Check(int type, const std::string& text) {
    if (type == kOutX3d) return scene_checks::Check_X3d(text);
    if (type == kOutOpenInventor) return scene_checks::Check_Inventor(text);
    return "";
  }
  static bool Has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }
};
