/*
 * Changes the folder, name and extension strings held in a layer's origLD, for its texture or its
 * mask as a flag chooses. The edits reach these strings through pointers into the record, so a
 * write changes the layer at once. Each edit returns false before it writes anything when the
 * layer is null or its chosen picture lies in a marker folder. Browsing and folder copying can go
 * on through the current model's layer list, passing over the layer they started from.
 */
#include "textures/layer_texture_edits.h"

#include <string>

#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "layers/layer_settings.h"
#include "model/mystring.h"
#include "textures/textures_part.h"

namespace {
struct TPictureName {
  char* folder;
  char* name;
  char* extension;
};
TPictureName Picture_Of(tag_DXF_LAYER* l, bool mask) {
  tag_LAYERDATA& d = l->origLD;
  return mask ? TPictureName{d.maskDir, d.maskName, d.maskExt} : TPictureName{d.textureDir, d.textureName, d.textureExt};
}
}  // namespace

bool Is_InMemory_Texture_Folder(const char* folder) {
  return folder && (my_stricmp(folder, "c:\\vexa_embedded_file\\") == 0 ||
                    my_stricmp(folder, "c:\\vexa_embedded_image\\") == 0);
}

bool Browse_Layer_Texture(TVexaBase& core, tag_DXF_LAYER* layer, bool mask, bool same, const char* title) {
  if (!layer) return false;
  const TPictureName p = Picture_Of(layer, mask);
  if (Is_InMemory_Texture_Folder(p.folder)) return false;
  // Both are copies: the fields are overwritten below, while the old name must still be compared
  // with the other layers' names.
  const std::string old = p.name, start = std::string(p.name) + p.extension;
  char filter[512];
  core.Textures().Set_Texture_Read_Filter(filter, sizeof filter, mask ? 1 : 0);
  // The file and its folder must exist.
  if (!core.Dialogs().Do_OpenFileDlg(0x1000 | 0x800 | 0x4, filter, 1, p.folder, start.c_str(), title)) return false;
  if (!core.fileDlgName.c_str()[0]) return false;
  char drive[3] = {}, dir[256] = {}, base[256] = {}, extension[256] = {};
  my_fnsplit(core.fileDlgName.c_str(), drive, sizeof drive, dir, sizeof dir, base, sizeof base, extension,
             sizeof extension);
  // The name field takes 80 bytes, so a longer base name is cut to 79 characters.
  base[79] = 0;
  my_strcpy(p.name, 80, base);
  my_strcpy(p.extension, 256, extension);
  my_sprintf(p.folder, 260, "%s%s", drive, dir);
  // An empty old name would match every layer that has no picture of this kind.
  if (same && !old.empty())
    for (tag_DXF_LAYER* l = core.currentModel->firstLayer; l; l = l->next) {
      const TPictureName o = Picture_Of(l, mask);
      if (l == layer || Is_InMemory_Texture_Folder(o.folder) || my_stricmp(o.name, old.c_str()) != 0) continue;
      my_strcpy(o.name, 80, p.name);
      my_strcpy(o.extension, 256, p.extension);
      my_strcpy(o.folder, 260, p.folder);
    }
  return true;
}

bool Erase_Layer_Texture(tag_DXF_LAYER* layer, bool mask) {
  if (!layer) return false;
  const TPictureName p = Picture_Of(layer, mask);
  if (Is_InMemory_Texture_Folder(p.folder)) return false;
  p.folder[0] = p.name[0] = p.extension[0] = 0;
  // The size kept in the record belongs to the texture, so erasing a mask leaves it.
  if (!mask) layer->origLD.textureWidth = layer->origLD.textureHeight = 0;
  return true;
}

bool Copy_Layer_Texture_Folder(TVexaBase& core, tag_DXF_LAYER* layer, bool mask) {
  if (!layer || (!layer->origLD.textureName[0] && !layer->origLD.maskName[0])) return false;
  const std::string source = Picture_Of(layer, mask).folder;
  if (Is_InMemory_Texture_Folder(source.c_str())) return false;
  for (tag_DXF_LAYER* l = core.currentModel->firstLayer; l; l = l->next) {
    if (l == layer || (!core.set.layers.globalCopyOption && !l->display) || Is_InMemory_Texture_Folder(Picture_Of(l, mask).folder))
      continue;
    tag_LAYERDATA& d = l->origLD;
    if (source.empty()) {
      d.textureDir[0] = d.maskDir[0] = 0;
      continue;
    }
    // The flag chose only the source folder: texture and mask folders are both set to it, each
    // where its name is filled.
    if (d.textureName[0]) my_strcpy(d.textureDir, 260, source.c_str());
    if (d.maskName[0]) my_strcpy(d.maskDir, 260, source.c_str());
  }
  return true;
}
