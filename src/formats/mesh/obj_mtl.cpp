// Material libraries of an OBJ file: the "newmtl" records of each library
// its "mtllib" lines name, and their colours and textures set on the layers
// of the materials of the same names.
#include "formats/mesh/rwwft.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "app/vexabase.h"
#include "formats/kit/mesh_common.h"
#include "formats/mesh/obj_internal.h"
#include "io/filescope.h"
#include "layers/layers_part.h"
#include "materials/materials_part.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/names.h"
#include "platform/rtl/paths.h"

// Gathers material records from the listed libraries, then lays them on layers. Read_MTL_File
// fills mtlMaterials_, borrowing the OBJ reader's line buffer, line counter switch and end-of-file
// mark, so it puts the last two back. Copy_Materials_To_Layers runs after it, pairs each entry of
// layerMaterials_ with a record by name and hands the pair to Set_Material, which writes the
// layer's origLD.
void TRwwft::Read_MTL_File(const char*) {
  TVexaBase& v = *vexa_;
  if (mtlNames_.empty()) return;
  // Library lines also go through Read_WFT_Line; this keeps them out of lineCount_ and the
  // progress display.
  countingOff_ = 1;
  for (const std::string& listed : mtlNames_) {
    char drive[3], dir[256], base[256], ext[256];
    my_fnsplit(listed.c_str(), drive, sizeof drive, dir, sizeof dir, base, sizeof base, ext, sizeof ext);
    char file[300];
    // Folder and extension are dropped: "lib/wood.mtl" is looked for as "wood.mtl".
    my_sprintf(file, sizeof file, "%s.mtl", base);
    // The library lies beside the OBJ file; its name may differ in case.
    UnicodeString found = besideObj_.Find(UnicodeString(objFolder_), UnicodeString(file));
    if (found.IsEmpty()) continue;
    tag_INMEM_BUFFER libraryText = {};
    TReadScope library(v, found.c_str(), &libraryText);
    if (!library) continue;
    library.Load_Window();
    const uint64_t stream = library.Handle();
    tag_WFT_MATERIAL* current = nullptr;
    // A -1 left by the previous read would end the loop below before its first line.
    v.lastReadChar = 0;
    Mesh_Tokens tok;
    while (v.lastReadChar != -1) {
      Read_WFT_Line(stream, &libraryText);
      tok.Split(lineText_, " ");
      if (tok.Is(0, "newmtl")) {
        // Cleared first, so that after a nameless or failed "newmtl" the lines that follow are
        // skipped instead of changing the previous material.
        current = nullptr;
        char rest[32768];
        my_strcpy(rest, sizeof rest, Wft_Rest_Of(lineText_, 6));
        Wft_Trim_Blanks(rest);
        if (!*rest) continue;
        try {
          tag_WFT_MATERIAL mat = {};
          // Without a "d" line the zeroed record would come out fully transparent.
          mat.dissolve = 1;
          my_strncpy(mat.name, sizeof mat.name, Wft_Drop_Underscore(rest), 79);
          // The uncut name serves the exact match; mat.name, cut to 79 characters, serves the one
          // without regard to case.
          mat.written = Wft_Drop_Underscore(rest);
          Check_For_Illegal_Characters(mat.name);
          mtlMaterials_.push_back(mat);
          current = &mtlMaterials_.back();
        } catch (const std::bad_alloc&) {
          current = nullptr;
        }
        continue;
      }
      if (!current || tok.count < 2) continue;
      if (tok.Is(0, "Ns")) {
        current->specularExponent = my_atof_f(tok.Get(1));
      } else if (tok.Is(0, "d")) {
        float d = my_atof_f(tok.Get(1));
        current->dissolve = d > 1 ? 1 : d < 0 ? 0 : d;
      } else if (tok.Is(0, "illum")) {
        current->illumination = std::atoi(tok.Get(1));
      } else if (tok.Is(0, "Kd") || tok.Is(0, "Ka") || tok.Is(0, "Ks")) {
        float* rgb = tok.Is(0, "Kd") ? current->diffuse : tok.Is(0, "Ka") ? current->ambient : current->specular;
        if (tok.count == 2) {
          rgb[0] = rgb[1] = rgb[2] = my_atof_f(tok.Get(1));
        } else {
          // Missing components keep their value: "Kd 0.2 0.4" on a new record leaves blue at 0.
          for (int i = 0; i < 3 && i + 1 < tok.count; ++i) rgb[i] = my_atof_f(tok.Get(i + 1));
        }
      } else if (tok.Is(0, "map_Kd") || tok.Is(0, "mapKd")) {
        // Taken from the line, not from a token, so a file name with blanks stays whole.
        const char* rest = Wft_Rest_Of(lineText_, std::strlen(tok.Get(0)));
        if (*rest == '"') ++rest;
        char text[260] = {};
        my_strncpy(text, sizeof text, rest, 259);
        // The comma goes before the closing quote is looked for: "wood.jpg",x becomes wood.jpg"
        // and then wood.jpg.
        if (char* comma = std::strchr(text, ',')) *comma = 0;
        size_t n = std::strlen(text);
        if (n && text[n - 1] == '"') text[n - 1] = 0;
        my_strcpy(current->texturePath, sizeof current->texturePath, text);
      }
    }
    v.lastReadChar = 0;
  }
  countingOff_ = 0;
}

void TRwwft::Set_Material(const tag_WFT_MATERIAL* mat, tag_DXF_LAYER* layer) {
  if (!mat || !layer) return;
  TVexaBase& v = *vexa_;
  tag_LAYERDATA* ld = &layer->origLD;
  float rgb[3];
  std::memcpy(rgb, mat->diffuse, sizeof rgb);
  v.Materials().Set_Layer_Attribute_diffuseRGB(ld, rgb);
  std::memcpy(rgb, mat->ambient, sizeof rgb);
  v.Materials().Set_Layer_Attribute_ambientRGB(ld, rgb);
  std::memcpy(rgb, mat->specular, sizeof rgb);
  v.Materials().Set_Layer_Attribute_specularRGB(ld, rgb);
  // The inverse of Write_MTL's shininess * 127 + 1: Ns 1 gives 0, 64.5 gives 0.5, 128 gives 1. A
  // record without "Ns" gives -1/127, raised to 0 below.
  float shine = my_double_to_float((double(mat->specularExponent) - 1.0) / 127.0);
  ld->shininess = shine < 0 ? 0 : shine;
  v.Materials().Set_Layer_Attribute_transparency1(ld, 1.0f - mat->dissolve);
  if (mat->texturePath[0]) {
    // A texture named relative to the OBJ file is found in its folder, in any
    // case, and kept by its absolute name: the folder it was found from is
    // the current folder's, not the model's.
    char full[520];
    // Stays as the library wrote it when no such file is found.
    my_strcpy(full, sizeof full, mat->texturePath);
    UnicodeString found = besideObj_.Find(UnicodeString(objFolder_), UnicodeString(mat->texturePath));
    if (!found.IsEmpty()) {
      std::error_code error;
      const std::filesystem::path absolute = std::filesystem::absolute(found.str(), error);
      my_strcpy(full, sizeof full, error ? found.c_str() : absolute.lexically_normal().c_str());
    }
    v.Materials().Set_Layer_Attribute_TextureName(ld, full);
  }
  v.Model().Set_origLD_ColorNumber(layer);
}

void TRwwft::Copy_Materials_To_Layers() {
  tag_OBJECT_DATA* m = vexa_->currentModel;
  if (!m->firstLayer || mtlMaterials_.empty()) return;
  // A layer takes the MTL material of its name as written; only when none
  // is written so, the first whose name matches without regard to case.
  std::unordered_map<std::string, const tag_WFT_MATERIAL*> exact;
  std::vector<const tag_WFT_MATERIAL*> sorted;
  for (const tag_WFT_MATERIAL& mat : mtlMaterials_) {
    // Of several records written alike, the first read is kept.
    exact.try_emplace(mat.written, &mat);
    sorted.push_back(&mat);
  }
  // Stable, so names equal but for case stay in reading order and lower_bound, which needs this
  // same ordering, meets the first.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const tag_WFT_MATERIAL* a, const tag_WFT_MATERIAL* b) { return my_stricmp(a->name, b->name) < 0; });
  for (const auto& [l, written] : layerMaterials_) {
    if (const auto found = exact.find(written); found != exact.end()) {
      Set_Material(found->second, l);
      continue;
    }
    auto it = std::lower_bound(sorted.begin(), sorted.end(), l->name, [](const tag_WFT_MATERIAL* a, const char* n) {
      return my_stricmp(a->name, n) < 0;
    });
    // lower_bound may stop at a later, different name, hence the second comparison; a layer
    // without a match is left as it is.
    if (it != sorted.end() && my_stricmp((*it)->name, l->name) == 0) Set_Material(*it, l);
  }
}
