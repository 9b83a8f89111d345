// The per-work-area list of distinct (texture, mask) pairs, the making of
// texture references absolute, the search for texture files that are not
// where the model says, and the layers' texture-coordinate flags: all part
// of every read, so they live with the model.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <unordered_set>

#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "layers/layers_part.h"
#include "model/layer_cut.h"
#include "model/model_part.h"
#include "model/paged.h"
#include "model/paged_at.h"
#include "model/texture_nodes.h"
#include "textures/picture_refs.h"
#include "model/mystring.h"
#include "model/upcalls.h"
#include "platform/rtl/filestream.h"
#include "platform/rtl/paths.h"
#include "model/texture_paths.h"
#include "textures/texture_settings.h"
#include "textures/texture_types.h"
#include "textures/textures_part.h"
#include "view/view_settings.h"

namespace {
// Counts the terminating zero: the longest path the checks below let through has 259 characters.
constexpr size_t kPathSize = 260;
// These mark a picture held in the model, looked up with Find_EmbeddedImageFile, so the disk
// searches and the path joins pass them by.
const char kTextureListEmbeddedFile[] = "c:\\vexa_embedded_file\\";
const char kTextureListEmbeddedImage[] = "c:\\vexa_embedded_image\\";

bool HasDrive(const char* s) {
  return ((s[0] >= 'a' && s[0] <= 'z') || (s[0] >= 'A' && s[0] <= 'Z')) && s[1] == ':';
}

// Model references use '\'; this platform opens with '/'.
std::string ToHostPath(std::string p) {
  for (char& c : p)
    if (c == '\\') c = '/';
  return p;
}

bool Readable(const std::string& hostPath) {
  if (!FileExists(UnicodeString(hostPath.c_str()))) return false;
  FILE* f = std::fopen(hostPath.c_str(), "rb");
  if (!f) return false;
  std::fclose(f);
  return true;
}

bool FolderExists(const char* folder) {
  if (!folder[0] || TTexturesPart::Is_Pseudo_Folder(folder)) return false;
  std::string host = ToHostPath(folder);
  return DirectoryExists(UnicodeString(host.c_str())) ||
         DirectoryExists(ExcludeTrailingPathDelimiter(UnicodeString(host.c_str())));
}

// folder + name + ext when it can be read, else the entry that matches it
// apart from letter case. False when neither exists.
// Each folder is read once for the whole search: a model naming thousands
// of pictures that are not there, or not in that letter case, would read it
// again for each of them and each extension tried.
bool FindReadable(TFolderFinder& entries, const std::string& folder, const char* name, const char* ext) {
  if (folder.empty() || TTexturesPart::Is_Pseudo_Folder(folder.c_str())) return false;
  std::string full = folder + name + ext;
  // Callers store what is found in buffers of kPathSize, so a longer path counts as not found.
  if (full.size() >= kPathSize) return false;
  if (entries.Surely_Absent(ToHostPath(folder), std::string(name) + ext)) return false;
  if (Readable(ToHostPath(full))) return true;
  // The hit only proves that the file is there: callers keep the name as the model spells it, not
  // the spelling on disk.
  UnicodeString hit =
      entries.Find(UnicodeString(ToHostPath(folder).c_str()), UnicodeString((std::string(name) + ext).c_str()));
  return !hit.IsEmpty() && Readable(hit.str());
}

// Both bounded: a join that does not fit gives the empty text.
void JoinFull(char* out, const char* folder, const char* name, const char* ext) {
  out[0] = 0;
  if (!my_strcpy(out, kPathSize, folder) || !my_strcat(out, kPathSize, name) || !my_strcat(out, kPathSize, ext))
    out[0] = 0;
}

bool Texture_List_Any_Textured_Face(TVexaBase&, tag_DXF_DATA* c) {
  for (int i = 0; c->faces && i < c->faceCount; ++i)
    if (tag_CONNECT* f = Get_Connect(c->faces, i); f && f->uvFlag) return true;
  return false;
}

const char* const kOrder[] = {".bmp", ".jpg", ".png", ".tga", ".tif", ".iff", ".gif"};

// Candidate extensions: the own one first when known, then the others.
int Candidates(char* ext, const char* out[8]) {
  int n = 0;
  const char* own = nullptr;
  for (const char* k : kPictureExtensions)
    if (my_stricmp(ext, k) == 0) own = k;
  if (own) {
    my_strcpy(ext, 256, own);  // written back in lower case
    out[n++] = own;
  }
  // ".jpeg" and ".jpg" are one type: after an own ".jpeg" come .bmp, .png, .tga, .tif, .iff and
  // .gif.
  const char* ownType = own && my_stricmp(own, ".jpeg") == 0 ? ".jpg" : own;
  for (const char* k : kOrder)
    if (!ownType || my_stricmp(k, ownType) != 0) out[n++] = k;
  return n;
}
}  // namespace

// The whole text must match, closing '\' included, so a folder cut from a path has to keep its
// last delimiter. Null is no pseudo folder.
bool TTexturesPart::Is_Pseudo_Folder(const char* folder) {
  return folder && (my_stricmp(folder, kTextureListEmbeddedFile) == 0 || my_stricmp(folder, kTextureListEmbeddedImage) == 0);
}

// The folder of the model being read, with its closing delimiter: "/m/a.obj" has its last one at
// index 2, so 3 characters are kept, "/m/". A bare name gives the empty text, and a set
// thumbnailUVFolder takes the place of all this.
void TTexturesPart::Get_In_Filepath(char* buffer, int size) {
  if (!buffer || size <= 0) return;
  buffer[0] = 0;
  const char* source = core.inputPath;
  if (thumbnailUVFolder[0]) {
    my_strcpy(buffer, uint64_t(size), thumbnailUVFolder);
    return;
  }
  const char* cut = nullptr;
  for (const char* p = source; *p; ++p)
    if (IsPathDelimiter(*p)) cut = p;
  // my_strncpy copies without a terminator, so each cut ends the text itself.
  const size_t keep = !cut ? (HasDrive(source) ? 2 : 0) : size_t(cut - source + 1);
  if (keep == 0 || keep >= size_t(size)) return;
  my_strncpy(buffer, uint64_t(size), source, uint64_t(keep));
  buffer[keep] = 0;
}

// There must be a current model. The new node goes to the head of its list, so the newest come
// first. Null means no memory, already counted in errorCount.
tag_OGL_TEXTURE* TTexturesPart::Alloc_Ogl_Texture() {
  tag_OGL_TEXTURE* t = new (std::nothrow) tag_OGL_TEXTURE{};
  if (!t) {
    ++core.errorCount;
    return nullptr;
  }
  t->frameIndex = -1;
  tag_OBJECT_DATA* m = core.currentModel;
  t->next = m->oglTextureList;
  if (m->oglTextureList) m->oglTextureList->prev = t;
  m->oglTextureList = t;
  return t;
}

// For one node at a time, as it walks all the layers; whoever drops many clears the links in one
// pass and calls Release_Ogl_Texture.
void TTexturesPart::Free_Ogl_Texture(tag_OGL_TEXTURE* t) {
  if (!t) return;
  // Layers linked to the node forget it.
  if (tag_OBJECT_DATA* m = core.currentModel)
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
      if (l->oglTexture == t) l->oglTexture = nullptr;
  Release_Ogl_Texture(t);
}

// Leaves the layers' links alone, so they must be cleared before this or they point at freed
// memory.
void TTexturesPart::Release_Ogl_Texture(tag_OGL_TEXTURE* t) {
  if (!t) return;
  // Comes first, while the node and its frameTextures can still be read.
  upcall::MainForm_OGL_Free_Texture(core, t);
  tag_OBJECT_DATA* m = core.currentModel;
  if (t->prev) t->prev->next = t->next;
  if (t->next) t->next->prev = t->prev;
  if (m && m->oglTextureList == t) m->oglTextureList = t->next;
  delete[] t->frameTextures;
  delete t;
}

// The loop ends because Release_Ogl_Texture moves the list's head on whenever it drops the head.
void TVexaBase::Free_Ogl_Texture_List() {
  if (!currentModel) return;
  // One pass over the layers, not one for each of thousands of nodes.
  for (tag_DXF_LAYER* l = currentModel->firstLayer; l; l = l->next) l->oglTexture = nullptr;
  while (currentModel->oglTextureList) Textures().Release_Ogl_Texture(currentModel->oglTextureList);
}

void TVexaBase::DeleteTexturePaths() {
  // A reference to the member, so the loop leaves the list itself null and not just a local copy.
  tag_MY_FILE_PATH*& folders = Textures().textureFolders;
  while (folders) {
    tag_MY_FILE_PATH* next = folders->next;
    delete folders;
    folders = next;
  }
}

// Pass 0 takes the textures, pass 1 the masks. References made absolute once come out unchanged,
// so Fill_OglTextureList can call this each time.
void TTexturesPart::Expand_Texture_Mask_Relative_Path() {
  if (!core.currentModel) return;
  char modelFolder[kPathSize];
  Get_In_Filepath(modelFolder, sizeof modelFolder);
  // A model read on this platform: its references become absolute here, once,
  // so no later join or change of folder can make them point elsewhere.
  const bool hostModel = Is_Host_Folder(modelFolder);
  const std::string hostFolder = hostModel ? Absolute_Folder(modelFolder) : std::string();
  for (int pass = 0; pass < 2; ++pass)
    for (tag_DXF_LAYER* l = core.currentModel->firstLayer; l; l = l->next) {
      RefFields r = Ref(l, pass);
      if (!r.name[0] || Is_Pseudo_Folder(r.dir)) continue;
      // Done before any search or join, so that the pair's text and the file looked for agree on
      // it.
      if (!r.ext[0]) my_strcpy(r.ext, 256, ".bmp");
      if (hostModel && Is_Host_Folder(r.dir)) {
        // With the model in "/m/", "tex\" becomes "/m/tex/", and so does "\tex\", whose leading
        // '\' is dropped; an empty folder becomes "/m/" itself. One that starts with '/' does not
        // depend on the model's folder.
        const std::string full = r.dir[0] == '/' ? Absolute_Folder(r.dir)
                                                 : Absolute_Folder(hostFolder + (r.dir[0] == '\\' ? r.dir + 1 : r.dir));
        if (full.size() < kPathSize) my_strcpy(r.dir, kPathSize, full.c_str());
        continue;
      }
      if (!r.dir[0]) {
        my_strcpy(r.dir, kPathSize, modelFolder);
        continue;
      }
      for (char* p = r.dir; *p; ++p)
        if (*p == '/') *p = '\\';
      if (HasDrive(r.dir) || (r.dir[0] == '\\' && r.dir[1] == '\\')) continue;
      char joined[kPathSize];
      const char* rest = r.dir[0] == '\\' ? r.dir + 1 : r.dir;
      if (my_strcpy(joined, sizeof joined, modelFolder) && my_strcat(joined, sizeof joined, rest))
        my_strcpy(r.dir, kPathSize, joined);
    }
}

// textureWorkMark holds what is still open within one pass: set for each reference to look for,
// cleared once it is found, asked about or matched to an earlier answer.
void TTexturesPart::Check_Texture_Mask_Names() {
  if (!core.currentModel || !core.set.tex.checkTextureMaskNames) return;
  char modelFolder[kPathSize];
  Get_In_Filepath(modelFolder, sizeof modelFolder);
  TFolderFinder entries;
  for (int pass = 0; pass < 2; ++pass) {
    const char* title = pass == 0 ? "Texture File" : "Mask File";
    for (tag_DXF_LAYER* l = core.currentModel->firstLayer; l; l = l->next) {
      RefFields r = Ref(l, pass);
      l->textureWorkMark = r.name[0] && !Is_Pseudo_Folder(r.dir) ? 1 : 0;
    }
    // Nobody can answer in quiet or unattended runs.
    int ask = core.set.tex.textureSearchMsg && !core.quietMode && !core.unattendedRun;
    for (tag_DXF_LAYER* l = core.currentModel->firstLayer; l; l = l->next) {
      if (!l->textureWorkMark) continue;
      RefFields r = Ref(l, pass);
      // Kept as they were, since Candidates rewrites the extension and a picked file overwrites
      // all three: later layers are compared with these, and a failed search puts folder and
      // extension back.
      char oldDir[kPathSize], oldName[80], oldExt[256];
      my_strcpy(oldDir, sizeof oldDir, r.dir);
      my_strcpy(oldName, sizeof oldName, r.name);
      my_strcpy(oldExt, sizeof oldExt, r.ext);
      std::string folder = r.dir;
      // The model's folder as the references hold it: absolute on this platform.
      if (folder.empty() || !FolderExists(folder.c_str()))
        folder = Is_Host_Folder(modelFolder) ? Absolute_Folder(modelFolder) : std::string(modelFolder);
      const char* cands[8];
      int n = Candidates(r.ext, cands);
      bool found = false;
      std::string foundDir;
      const char* foundExt = nullptr;
      // A: the folder itself, then the texture folders.
      for (int i = 0; i < n && !found; ++i) {
        // Extension is the outer loop, so for a reference to "wood.png" that file in a texture
        // folder wins over "wood.bmp" in the reference's own folder.
        if (FindReadable(entries, folder, r.name, cands[i])) {
          found = true, foundDir = folder, foundExt = cands[i];
          break;
        }
        if (core.set.tex.searchTextureFolders)
          for (tag_MY_FILE_PATH* f = textureFolders; f; f = f->next)
            if (FindReadable(entries, f->path, r.name, cands[i])) {
              found = true, foundDir = f->path, foundExt = cands[i];
              break;
            }
      }
      // B: an Images folder beside an Objects folder.
      if (!found) {
        // "/Objects/" takes nine characters, hence the bound. In "/m/Objects/" it starts at 2:
        // "/m/" + "Images" + "/" makes "/m/Images/". Only the first such folder is tried.
        for (size_t p = 0; p + 9 <= folder.size(); ++p)
          if (IsPathDelimiter(folder[p]) && IsPathDelimiter(folder[p + 8]) &&
              my_strnicmp(folder.c_str() + p + 1, "Objects", 7) == 0) {
            std::string images = folder.substr(0, p + 1) + "Images" + folder.substr(p + 8);
            for (int i = 0; i < n && !found; ++i)
              if (FindReadable(entries, images, r.name, cands[i]))
                found = true, foundDir = images, foundExt = cands[i];
            break;
          }
      }
      // C: Images\ and Textures\ below the folder.
      for (const char* sub : {"Images\\", "Textures\\"})
        for (int i = 0; i < n && !found; ++i)
          if (FindReadable(entries, folder + sub, r.name, cands[i]))
            found = true, foundDir = folder + sub, foundExt = cands[i];
      if (found && foundDir.size() < kPathSize) {
        my_strcpy(r.dir, kPathSize, foundDir.c_str());
        my_strcpy(r.ext, 256, foundExt);
        l->textureWorkMark = 0;
        continue;
      }
      found = false;
      // D: ask.
      if (ask) {
        l->textureWorkMark = 0;
        char text[700];
        my_sprintf(text, sizeof text, "File not found.  Search for file?\n%s%s%s", folder.c_str(), oldName, oldExt);
        my_strcpy(core.msgText, sizeof core.msgText, text);
        my_strcpy(core.msgTitle, sizeof core.msgTitle, title);
        core.msgStyle = 4;
        core.msgNoDisplayAgain = 0;
        // Note_Pictures_Not_Found passes over paths kept here, so a picture the user was asked
        // about is not reported as well.
        core.Model().picturesLeftOut.Asked(std::string(folder) + oldName + oldExt);
        int yes = core.Do_MsgBoxDlg(1);
        // A no ends the questions for this pass only: the next one sets `ask` afresh from the
        // settings.
        if (!yes) ask = 0;
        core.set.tex.textureSearchMsg = core.msgNoDisplayAgain ? 0 : 1;
        if (ask) {
          char filter[1024] = {};
          Set_Texture_Read_Filter(filter, sizeof filter, pass);
          char fileName[kPathSize];
          my_sprintf(fileName, sizeof fileName, "%s%s", oldName, oldExt);
          bool chosen = core.Dialogs().Do_OpenFileDlg(0, filter, 1, folder.c_str(), fileName, title) != 0;
          // Files may have been added or moved while the dialog was open, so folder listings read
          // earlier no longer count.
          entries.Forget();
          char drive[3] = {}, dir[256] = {}, name[80] = {}, ext[256] = {};
          std::string picked = chosen ? core.fileDlgName.c_str() : "";
          if (chosen && FileExists(UnicodeString(picked.c_str())) &&
              my_fnsplit(picked.c_str(), drive, sizeof drive, dir, sizeof dir, name, sizeof name, ext, sizeof ext)) {
            char newDir[kPathSize];
            my_sprintf(newDir, sizeof newDir, "%s%s", drive, dir);
            // One answer serves each later layer with the same old reference: forty layers naming
            // one missing file bring one question.
            for (tag_DXF_LAYER* o = l; o; o = o->next) {
              RefFields q = Ref(o, pass);
              if (o != l && !(o->textureWorkMark && my_stricmp(q.name, oldName) == 0 &&
                              my_stricmp(q.dir, oldDir) == 0 && my_stricmp(q.ext, oldExt) == 0))
                continue;
              my_strcpy(q.dir, kPathSize, newDir);
              my_strcpy(q.name, 80, name);
              my_strcpy(q.ext, 256, ext);
              o->textureWorkMark = 0;
            }
            found = true;
            bool known = false;
            for (tag_MY_FILE_PATH* f = textureFolders; f; f = f->next)
              if (my_stricmp(f->path, newDir) == 0) known = true;
            // Once listed, the folder is searched in step A for the references still to come, if
            // searchTextureFolders is on.
            if (!known) {
              my_sprintf(text, sizeof text, "Path:\n%s\n\n Add path to Texture Folders?", newDir);
              if (core.aka_MessageBox(text, title, MB_YESNO | MB_ICONQUESTION) == IDYES) Add_Texture_Folder(newDir);
            }
          } else {
            // Nothing usable was picked, so the same reference on later layers is let go too and
            // not asked about again. It keeps its old text.
            for (tag_DXF_LAYER* o = l->next; o; o = o->next) {
              RefFields q = Ref(o, pass);
              if (my_stricmp(q.name, oldName) == 0 && my_stricmp(q.dir, oldDir) == 0 && my_stricmp(q.ext, oldExt) == 0)
                o->textureWorkMark = 0;
            }
          }
        }
        // Read only now, so a yes given together with "do not ask again" still gets its file
        // dialog.
        if (!core.set.tex.textureSearchMsg) ask = 0;
      }
      if (!found) {
        my_strcpy(r.dir, kPathSize, oldDir);
        my_strcpy(r.ext, 256, oldExt);
      }
    }
    for (tag_DXF_LAYER* l = core.currentModel->firstLayer; l; l = l->next) l->textureWorkMark = 0;
  }
}

// Tries each reference just as it stands, with no other extension or folder. A layer without a
// texture is skipped together with its mask.
void TTexturesPart::Note_Pictures_Not_Found() {
  if (!core.currentModel) return;
  TPicturesLeftOut& out = core.Model().picturesLeftOut;
  TFolderFinder entries;
  for (tag_DXF_LAYER* l = core.currentModel->firstLayer; l; l = l->next)
    for (int pass = 0; pass < 2 && l->origLD.textureName[0]; ++pass) {
      const RefFields r = Ref(l, pass);
      if (!r.name[0]) continue;
      const std::string file = std::string(r.name) + r.ext;
      if (Is_Pseudo_Folder(r.dir)) {
        if (!core.Model().Find_EmbeddedImageFile(r.name, r.ext)) out.Note(file, TPicturesLeftOut::kNotInFile);
        continue;
      }
      const std::string full = std::string(r.dir) + file;
      if (!out.Was_Asked(full) && !FindReadable(entries, r.dir, r.name, r.ext))
        out.Note(full, TPicturesLeftOut::kNotFound);
    }
}

// "/m/wood.png" splits into "/m/" and "wood.png". The folder keeps its delimiter, which
// Is_Pseudo_Folder needs for a match.
void TTexturesPart::Note_Picture_Not_Read(const char* picture) {
  if (!picture || !*picture) return;
  TPicturesLeftOut& out = core.Model().picturesLeftOut;
  const std::string path = picture;
  const size_t cut = path.find_last_of("/\\");
  const std::string folder = cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
  const std::string file = path.substr(folder.size());
  if (Is_Pseudo_Folder(folder.c_str())) {
    const size_t dot = file.rfind('.');
    // The last dot decides: "a.b.png" gives "a.b" and ".png". Without a dot the whole text is the
    // name, since substr takes npos as everything.
    const std::string name = file.substr(0, dot), ext = dot == std::string::npos ? std::string() : file.substr(dot);
    out.Note(file, core.Model().Find_EmbeddedImageFile(name.c_str(), ext.c_str()) ? TPicturesLeftOut::kNotReadable
                                                                                  : TPicturesLeftOut::kNotInFile);
    return;
  }
  out.Note(path, FileKindOf(UnicodeString(ToHostPath(path).c_str())) == fkRegular ? TPicturesLeftOut::kNotReadable
                                                                               : TPicturesLeftOut::kNotFound);
}

// Appended at the end, because the list's order is the order of searching. It does not look for
// duplicates, so the caller does; without memory nothing is added.
void TTexturesPart::Add_Texture_Folder(const char* folder) {
  tag_MY_FILE_PATH* f = new (std::nothrow) tag_MY_FILE_PATH{};
  if (!f) return;
  my_strcpy(f->path, sizeof f->path, folder);
  tag_MY_FILE_PATH** tail = &textureFolders;
  while (*tail) tail = &(*tail)->next;
  *tail = f;
}

// Brings the node list into line with the layers: add a node for each new pair, count users
// afresh, release the unused. Nodes whose pair is still used stay, with what they already hold.
void TTexturesPart::Fill_OglTextureList() {
  if (!core.currentModel) return;
  // While a split save has the model cut down to one file's layers, the
  // list is made once for the whole model's layers and then kept.
  TLayerCut* cut = core.Layers().cut;
  if (cut && cut->texturesListed && !core.set.view.drawingSuspended) return;
  std::optional<TLayerCut::TWholeLayerList> whole;
  if (cut) whole.emplace(*cut);
  // Done even when drawing is suspended and the list itself has to wait, so the references are
  // absolute in either case.
  Expand_Texture_Mask_Relative_Path();
  if (core.set.view.drawingSuspended) {
    textureListPending = 1;
    return;
  }
  textureListPending = 0;
  // Set only past the suspended return, or the postponed list would count as made.
  if (cut) cut->texturesListed = true;
  if (core.set.tex.checkTextureMaskNames) Check_Texture_Mask_Names();
  tag_OBJECT_DATA* m = core.currentModel;
  // The renderer creates the textures of new pairs and sets this again.
  m->textureListsExist = 0;
  char texture[kPathSize], mask[kPathSize];
  // Starts with the nodes from earlier calls, so only pairs not seen before get a new one.
  TTextureNodes nodes(m->oglTextureList);
  bool canAdd = true;
  for (tag_DXF_LAYER* l = m->firstLayer; l && canAdd; l = l->next) {
    tag_LAYERDATA& d = l->origLD;
    if (!d.textureName[0]) continue;
    JoinFull(texture, d.textureDir, d.textureName, d.textureExt);
    JoinFull(mask, d.maskDir, d.maskName, d.maskExt);
    if (nodes.Find(texture, mask)) continue;
    tag_OGL_TEXTURE* t = Alloc_Ogl_Texture();
    if (!t) {
      // Out of memory stops the adding, not the method: counting and releasing still run for the
      // nodes there are.
      canAdd = false;
      break;
    }
    // Both paths go in before nodes.Add, which builds its key from them. The mask colour is that
    // of the first layer with this pair.
    my_strcpy(t->texturePath, sizeof t->texturePath, texture);
    my_strcpy(t->maskPath, sizeof t->maskPath, mask);
    t->maskColor = int32_t(d.maskColor);
    nodes.Add(t);
  }
  for (tag_OGL_TEXTURE* t = m->oglTextureList; t; t = t->next) t->useCount = 0;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
    tag_LAYERDATA& d = l->origLD;
    if (!d.textureName[0]) continue;
    JoinFull(texture, d.textureDir, d.textureName, d.textureExt);
    JoinFull(mask, d.maskDir, d.maskName, d.maskExt);
    if (tag_OGL_TEXTURE* t = nodes.Find(texture, mask)) ++t->useCount;
  }
  // The nodes no layer uses go; layers still linked to one forget it, all in one pass.
  std::unordered_set<tag_OGL_TEXTURE*> unused;
  for (tag_OGL_TEXTURE* t = m->oglTextureList; t; t = t->next)
    if (t->useCount == 0) unused.insert(t);
  if (unused.empty()) return;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
    if (unused.count(l->oglTexture)) l->oglTexture = nullptr;
  // `nodes` still holds these pointers, so it must not be used after this.
  for (tag_OGL_TEXTURE* t : unused) Release_Ogl_Texture(t);
}

// A node gets its mask colour when it is made, so one with the old colour is freed, letting the
// next Fill_OglTextureList make it anew. The colour then goes to the other layers with the same
// texture and mask names.
void TTexturesPart::Update_MaskColor_Change(tag_DXF_LAYER* layer) {
  if (!layer || !core.currentModel || !layer->origLD.textureName[0]) return;
  tag_LAYERDATA& d = layer->origLD;
  char texture[kPathSize], mask[kPathSize];
  JoinFull(texture, d.textureDir, d.textureName, d.textureExt);
  JoinFull(mask, d.maskDir, d.maskName, d.maskExt);
  for (tag_OGL_TEXTURE* t = core.currentModel->oglTextureList; t; t = t->next)
    if (my_stricmp(t->texturePath, texture) == 0 && my_stricmp(t->maskPath, mask) == 0 &&
        uint32_t(t->maskColor) != d.maskColor) {
      Free_Ogl_Texture(t);
      break;
    }
  for (tag_DXF_LAYER* o = core.currentModel->firstLayer; o; o = o->next)
    if (o != layer && my_stricmp(o->origLD.textureName, d.textureName) == 0 &&
        my_stricmp(o->origLD.maskName, d.maskName) == 0)
      o->origLD.maskColor = d.maskColor;
}

namespace {
// A texture coordinate that is not finite, or within a hair of zero, is zero.
inline float Clean_Texel_Value(float x) {
  if (!std::isfinite(x)) return 0;
  return std::fabs(double(x)) < double(1e-6f) ? 0 : x;
}
}  // namespace

void TTexturesPart::Check_Texel_For_NAN(tag_FTEXEL* texel) {
  if (!texel) return;
  texel->u = Clean_Texel_Value(texel->u);
  texel->v = Clean_Texel_Value(texel->v);
}

void TTexturesPart::Set_TexelFlag_All_Layers() {
  if (!core.currentModel) return;
  // Cleared for all first and only ever set below, because several DXF objects may share a layer
  // and one without coordinates must not undo another's flag.
  for (tag_DXF_LAYER* l = core.currentModel->firstLayer; l; l = l->next) l->hasTexels = 0;
  auto clean = [](tag_FACE_CORNERS& x, int k) {
    x.uv[k][0] = Clean_Texel_Value(x.uv[k][0]);
    x.uv[k][1] = Clean_Texel_Value(x.uv[k][1]);
  };
  for (tag_DXF_DATA* c = core.currentModel->firstDXF; c; c = c->next) {
    if (!c->faces || !c->layer) continue;
    if (c->layer->origLD.textureName[0]) {
      if (Texture_List_Any_Textured_Face(core, c)) c->layer->hasTexels = 1;
      continue;
    }
    // Without a texture the coordinates matter only if they differ: the first corner of the first
    // flagged face is what the rest are compared with.
    tag_FTEXEL ref{0, 0};
    bool haveRef = false, allUniform = true;
    // Zeros, all an array without values reads, are clean already.
    const bool hasValues = Has_Face_Extras(c->faces);
    // The values' block once it is had: face i's values are its i-th record.
    tag_FACE_CORNERS* block = nullptr;
    const auto faceAt = Paged_At<tag_CONNECTS>{c->faces, c->faceCount}.Now();
    for (int i = 0; i < c->faceCount; ++i) {
      tag_CONNECT* f = faceAt(i);
      if (!f || !f->uvFlag) continue;
      tag_FACE_CORNERS* x = nullptr;
      // Once one record's address is known the others follow by offset: if face 3 came first,
      // block is x - 3 and face 7 is block + 7. This saves a Face_Extra_Set call for each face.
      if (block && i < c->faces->capacity)
        x = block + i;
      else if (hasValues && (x = Face_Extra_Set(c->faces, i)))
        block = x - i;
      static const tag_FACE_CORNERS kNone{};
      const tag_FACE_CORNERS& values = x ? *x : kNone;
      if (!haveRef) {
        ref = {values.uv[0][0], values.uv[0][1]};
        Check_Texel_For_NAN(&ref);
        haveRef = true;
      }
      // Goes on after a corner that differs, because the cleaning must still reach all the rest.
      for (int k = 0; k < 3; ++k) {
        if (x) clean(*x, k);
        // `values` refers to the record just cleaned, so no NaN comes in. With ref.u 0.5, 0.50005
        // counts as the same and 0.5002 does not.
        if (!(std::fabs(values.uv[k][0] - ref.u) < 1e-4 && std::fabs(values.uv[k][1] - ref.v) < 1e-4))
          allUniform = false;
      }
    }
    // The walk above already tells whether a textured face stays.
    if (!haveRef) continue;
    if (!allUniform) {
      c->layer->hasTexels = 1;
      continue;
    }
    // One coordinate everywhere carries nothing.
    for (int i = 0; i < c->faceCount; ++i)
      if (tag_CONNECT* f = Get_Connect(c->faces, i)) {
        if (hasValues)
          if (tag_FACE_CORNERS* x = Face_Extra_Set(c->faces, i)) std::memset(x->uv, 0, sizeof x->uv);
        f->uvFlag = 0;
      }
  }
}

// Builds label and pattern pairs such as "Mask (*.bmp)|*.bmp", joined by ";|": first all picture
// types, then each alone, then any file. `kind` 0 and 1 match the search's pass numbers; a value
// outside 0 to 2 takes the last label.
void TTexturesPart::Set_Texture_Read_Filter(char* buffer, int size, int kind) {
  if (!buffer || size < 2) return;
  static const char* const kLabels[] = {"Texture", "Mask", "Clip Map", "Bitmap To XYZ"};
  const char* label = kLabels[kind >= 0 && kind <= 2 ? kind : 3];
  static const char kAll[] = "*.bmp;*.gif;*.iff;*.jpg;*.jpeg;*.png;*.tga;*.tif";
  buffer[0] = 0;
  my_sprintf(buffer, uint64_t(size), "%s (%s)|%s", label, kAll, kAll);
  static const char* const kOne[] = {"*.bmp", "*.gif", "*.iff", "*.jpg", "*.jpeg", "*.png", "*.tga", "*.tif"};
  for (const char* pattern : kOne) {
    char piece[48];
    if (my_sprintf(piece, sizeof piece, ";|%s (%s)|%s", label, pattern, pattern)) my_strcat(buffer, uint64_t(size), piece);
  }
  my_strcat(buffer, uint64_t(size), ";|All Types (*.*)|*.*");
}
