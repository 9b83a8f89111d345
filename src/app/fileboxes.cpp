// The open and save boxes, window placement on monitors, bad-face
// compaction and starting the programs that lie beside ours.
#include <cstring>
#include <cstdio>
#include <string>
#include <vector>

#include "app/dialogs_part.h"
#include "app/ui_bridge.h"
#include "app/vexabase.h"
#include "io/io_part.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "platform/rtl/process.h"

namespace {
// "desc|pattern|desc|pattern" as description and pattern pairs; the window
// side takes the text as it is.
bool ValidFilter(const char* filter) { return filter && filter[0]; }

// The open box's bits (1 several, 2 the file must exist, 4 no read-only
// box, 0x20 the folder must exist); a caller that gives the system's own
// flags for them (0x200, 0x1000, 0x800) means the same.
unsigned Open_Box_Bits(uint32_t options) {
  // Bits outside these four are dropped, then the system's flags are folded in: 0x1200 comes out
  // as 3, several files that must exist.
  unsigned bits = options & (1u | 2u | 4u | 0x20u);
  if (options & 0x200u) bits |= 1u;
  if (options & 0x1000u) bits |= 2u;
  if (options & 0x800u) bits |= 0x20u;
  return bits;
}

// `path` with `extension` when its name has none, or only a '.'; as it is
// when the longer path would not fit a path of the program's.
std::string With_Default_Extension(const std::string& path, const char* extension) {
  char drive[3] = {}, dir[256] = {}, name[256] = {}, ext[256] = {};
  // A name that cannot be split, or that has at least one character after the dot, stays as it is.
  // "plan" and "plan." both become "plan.dxf" for ".dxf"; the extension is joined as given, so it
  // has to bring its own dot.
  if (!my_fnsplit(path.c_str(), drive, sizeof drive, dir, sizeof dir, name, sizeof name, ext, sizeof ext) ||
      my_strlen(ext) >= 2)
    return path;
  const std::string extended = std::string(drive) + dir + name + extension;
  // 259 characters and the closing null fill a 260-byte path.
  return extended.size() <= 259 ? extended : path;
}
}  // namespace

// Results go into the core: the chosen name, the filter index, the list of files and a copy of the
// name in lineBuffer. The name and list are emptied first, so a cancelled box returns 0 with no
// old choice left in them.
int TDialogsPart::Do_OpenFileDlg(uint32_t options, const char* filter, int filterIndex, const char* initialFolder,
                                 const char* fileName, const char* title) {
  if (core.selectedFiles) core.selectedFiles->Clear();
  core.fileDlgName = "";
  (void)fileName;
  int index = filterIndex;
  std::vector<std::string> paths;
  const char* folder = initialFolder && initialFolder[0] ? initialFolder : nullptr;
  const char* caption = title && title[0] ? title : nullptr;
  const unsigned bits = Open_Box_Bits(options);
  if (!VexaUi()->OpenFileBoxMulti(caption, ValidFilter(filter) ? filter : nullptr, &index, folder, &paths, bits) ||
      paths.empty())
    return 0;
  core.fileDlgFilterIndex = index;
  // Only the several-files mode fills selectedFiles; otherwise the one path is handed over in
  // fileDlgName alone.
  if (bits & 1) {
    // A path that does not fit the program's 260-byte paths is skipped and
    // reported once rather than read under a cut name.
    bool tooLong = false;
    for (const std::string& p : paths) {
      if (p.size() > 259) {
        tooLong = true;
        continue;
      }
      if (core.selectedFiles) core.selectedFiles->Add(p.c_str());
    }
    if (tooLong && !core.quietMode) core.aka_MessageBox("A file path is too long and was skipped.", "Open", MB_OK);
    // One path is kept whole; with several, the first one's folder stands for them, without its
    // last separator: "C:/a/x.dxf" and "C:/a/y.dxf" give "C:/a".
    std::string folderOf = paths.size() == 1 ? paths[0] : paths[0].substr(0, paths[0].find_last_of("/\\"));
    core.fileDlgName = folderOf.c_str();
  } else {
    core.fileDlgName = paths[0].c_str();
  }
  my_strcpy(core.lineBuffer, sizeof core.lineBuffer, core.fileDlgName.c_str());
  return 1;
}

bool TDialogsPart::Replace_Confirmed(const char* path) {
  // An empty path or a file that does not exist counts as agreed, with no question asked.
  if (!path || !path[0] || !core.Io().MyFileExists(path)) return true;
  char text[520];
  my_sprintf(text, sizeof text, "%s already exists.\nDo you want to replace it?", path);
  return core.aka_MessageBox(text, "Confirm Save As", MB_YESNO | MB_ICONWARNING) == IDYES;
}

// Prepares the starting name, then repeats box and question until a name is accepted or the box is
// cancelled. On cancel the name is empty and the filter index 0; both are set only after the loop.
int TDialogsPart::Do_SaveFileDlg(uint32_t options, const char* filter, int filterIndex, const char* initialFolder,
                                 const char* fileName, const char* title, const char* defaultExtension) {
  if (core.selectedFiles) core.selectedFiles->Clear();
  core.fileDlgName = "";
  core.fileDlgFilterIndex = 0;
  std::string path;
  if (fileName && my_strlen(fileName) <= 259) path = fileName;
  std::string opened;
  if (!path.empty()) {
    char drive[3] = {}, dir[256] = {}, name[256] = {}, ext[256] = {};
    my_fnsplit(path.c_str(), drive, sizeof drive, dir, sizeof dir, name, sizeof name, ext, sizeof ext);
    // A path that ends in a folder has no name to offer, so it is dropped and the box opens
    // without one.
    if (name[0])
      opened = std::string(name) + ext;
    else
      path.clear();
    // A bare name opens the box in the folder asked for.
    if (!path.empty() && !drive[0] && !dir[0] && initialFolder && initialFolder[0]) {
      // "plan.dxf" with the folder "C:/jobs" opens as "C:/jobs/plan.dxf"; if the joined path would
      // be too long, the bare name is kept.
      std::string folder = initialFolder;
      if (folder.back() != '/' && folder.back() != '\\') folder += '/';
      if (folder.size() + path.size() <= 259) path = folder + path;
    }
  }
  int index = filterIndex;
  // The hook captures nothing and reaches the dialogs through the global core, doing nothing while
  // that is null.
  auto hook = [](int i, const char* openedName, std::string* shown) {
    if (vexa) vexa->Dialogs().SaveDlg_TypeChanged(i, openedName, shown);
  };
  // An existing file is replaced only when the user says so; No goes back
  // to the box with the name chosen.
  const bool askReplace = (options & kSaveNoReplaceQuestion) == 0;
  // index and path are both input and output of the box, so after a No it opens again with the
  // last type and name, including any extension added here.
  do {
    if (!VexaUi()->SaveFileBoxHooked(title, ValidFilter(filter) ? filter : nullptr, &index, &path, hook,
                                     opened.c_str()))
      return 0;
    if (defaultExtension) path = With_Default_Extension(path, defaultExtension);
  } while (askReplace && !Replace_Confirmed(path.c_str()));
  core.fileDlgName = path.c_str();
  core.fileDlgFilterIndex = index;
  return 1;
}

int TDialogsPart::Do_MySaveFileDlg(uint32_t options, const char* filter, int filterIndex,
                                   const char* initialFolder, const char* fileName, const char* title) {
  // No default extension is passed, so a name typed without one stays without one.
  return Do_SaveFileDlg(options, filter, filterIndex, initialFolder, fileName, title);
}

// Takes the extension from the chosen type's pattern, stores it for the writer and rebuilds the
// shown name. With "DXF|*.dxf" and "site.dgn" the result is ".dxf" and "site.dxf". It starts from
// openedName each time, so repeated changes do not pile up extensions.
void TDialogsPart::SaveDlg_TypeChanged(int i, const char* openedName, std::string* shownName) {
  if (i < 0 || i >= core.Io().outLabelCount || !saveTypeChoice) return;
  char entry[80];
  my_strncpy(entry, sizeof entry, core.Io().outTypeFilters[i], 79);
  entry[79] = 0;
  const char* bar = std::strrchr(entry, '|');
  // The length counts the bar itself: "|*." is 3, so at least one character must follow the dot.
  if (!bar || my_strlen(bar) <= 3) return;
  char drive[3] = {}, dir[256] = {}, name[256] = {}, ext[256] = {};
  // This overwrites the core's shared lineBuffer; a null name counts as empty.
  my_strcpy(core.lineBuffer, sizeof core.lineBuffer, openedName ? openedName : "");
  my_fnsplit(core.lineBuffer, drive, sizeof drive, dir, sizeof dir, name, sizeof name, ext, sizeof ext);
  char pd[3] = {}, pdir[256] = {}, pname[256] = {}, pext[256] = {};
  my_fnsplit(bar + 1, pd, sizeof pd, pdir, sizeof pdir, pname, sizeof pname, pext, sizeof pext);
  my_strcpy(core.outFileExtension, sizeof core.outFileExtension, pext);
  if (shownName) *shownName = std::string(name) + pext;
}

// ---- monitors ------------------------------------------------------------------------------------

int TVexaBase::Get_Monitor_Data(HWND window, tag_MONITOR_DATA* record) {
  if (!window || !record) return 0;
  if (!VexaUi()->MonitorData(window, record)) return 0;
  // A record with a zero side counts as no data, even though the call itself succeeded.
  return (record->width != 0 && record->height != 0) ? 1 : 0;
}

void TVexaBase::Adjust_Form_Size_For_AutoScroll(HWND window, int height, int width, int* outHeight,
                                                int* outWidth) {
  if (!window || !outHeight || !outWidth) return;
  tag_MONITOR_DATA md = {};
  // The screen size is the fallback. A monitor that answers replaces it, and the work area then
  // replaces that on the primary monitor or when the window's monitor is unknown.
  int availH = screenHeight, availW = screenWidth;
  bool useWorkArea = true;
  if (Get_Monitor_Data(window, &md)) {
    availH = md.height;
    availW = md.width;
    useWorkArea = md.primary == 1;
  }
  tag_MONITOR_DATA work = {};
  if (useWorkArea && VexaUi()->MonitorData(nullptr, &work)) {
    availH = work.bottom - work.top;
    availW = work.right - work.left;
  }
  if (height > availH) {
    *outHeight = availH;
    *outWidth = width + 16;
  } else {
    *outHeight = height;
  }
  if (width > availW || *outWidth > availW)
    *outWidth = availW;
  else
    *outWidth = width;
}

void TVexaBase::Adjust_Form_Position_On_Monitor(HWND window, int height, int width, int* left, int* top) {
  if (!window || !left || !top) return;
  tag_MONITOR_DATA md = {};
  if (!Get_Monitor_Data(window, &md)) return;
  // The far edge is tested before the near one, so an oversized window keeps its left and top on
  // the monitor: width 2000 at left 100 on 0 to 1920 goes to -80, then to 0.
  if (*left > md.right - width) *left = md.right - width;
  if (*left < md.left) *left = md.left;
  if (*top > md.bottom - height) *top = md.bottom - height;
  if (*top < md.top) *top = md.top;
}

// ---- bad-face compaction ---------------------------------------------------------------------------

void TVexaBase::Move_Bad_Connects_Down(tag_DXF_DATA* chunk) {
  if (!chunk) return;
  // The old counts are kept because the chunk's own shrink on the way, while the tails up to the
  // old ends must still be cleared.
  const int faceCount = chunk->faceCount, edgeCount = chunk->edgeCount, vertexCount = chunk->vertexCount;
  auto F = [&](int i) { return Get_Connect(chunk->faces, i); };
  auto E = [&](int i) { return Get_Edge(chunk->edges, i); };
  auto V = [&](int i) { return Get_Vertex(chunk->vertexs, i); };
  for (int i = 0; i < edgeCount; ++i)
    if (tag_EDGE* e = E(i)) e->work = -1;
  bool bad = false;
  for (int i = 0; i < faceCount; ++i) {
    tag_CONNECT* f = F(i);
    if (!f) continue;
    // Only a face with all three edges zero starts the compaction; without one the chunk keeps its
    // faces, edges and vertices as they are.
    if (!f->edges[0] && !f->edges[1] && !f->edges[2]) {
      bad = true;
      continue;
    }
    for (int k = 0; k < 3; ++k)
      if (tag_EDGE* e = E(f->edges[k])) e->work = 1;
  }
  if (!bad) return;

  int faces = 0;
  for (int i = 0; i < faceCount; ++i) {
    tag_CONNECT* f = F(i);
    if (!f) continue;
    const int* ed = f->edges;
    // Once started, faces with a repeated or out-of-range edge are dropped too. work holds the new
    // number or -1: with 1 and 3 bad, faces 0 to 4 get 0, -1, 1, -1, 2.
    bool ok = ed[0] != ed[1] && ed[0] != ed[2] && ed[1] != ed[2];
    for (int k = 0; k < 3 && ok; ++k) ok = ed[k] >= 0 && ed[k] < edgeCount;
    f->work = ok ? faces++ : -1;
  }
  if (faces < faceCount) {
    // Quad halves follow their partners to the new numbering, or end unpaired.
    for (int i = 0; i < faceCount; ++i) {
      tag_CONNECT* f = F(i);
      if (!f || f->work < 0 || f->quadMate <= 0) continue;
      // quadMate is one-based, 0 meaning none. In that example a mate of 3 is face 2, now 1, so it
      // becomes 2. This must come before the copying, while each mate still lies at its old index.
      tag_CONNECT* mate = F(f->quadMate - 1);
      if (mate && mate->work >= 0) {
        f->quadMate = mate->work + 1;
      } else {
        f->quadMate = 0;
        f->quadPart = 1;
      }
    }
    for (int i = 0; i < faceCount; ++i) {
      tag_CONNECT* f = F(i);
      // A new number is never above the old one, so copying upwards overwrites only slots already
      // dealt with.
      if (f && f->work >= 0 && f->work != i) Copy_Face(chunk->faces, f->work, chunk->faces, i);
    }
    for (int i = faces; i < faceCount; ++i)
      if (tag_CONNECT* f = F(i)) {
        *f = {};
        // Extra face data is held apart from the face record, so it needs its own clearing; a
        // failure is counted in errorCount.
        if (Has_Face_Extras(chunk->faces) && !Face_Extra_Put(chunk->faces, i, {})) ++errorCount;
      }
    chunk->faceCount = faces;
  }

  // The edges are marked afresh from the kept faces only, then numbered in order; an edge no kept
  // face uses stays at -1 and is dropped.
  for (int i = 0; i < edgeCount; ++i)
    if (tag_EDGE* e = E(i)) e->work = -1;
  for (int i = 0; i < chunk->faceCount; ++i)
    if (tag_CONNECT* f = F(i))
      for (int k = 0; k < 3; ++k)
        if (tag_EDGE* e = E(f->edges[k])) e->work = 0;
  int edges = 0;
  for (int i = 0; i < edgeCount; ++i)
    if (tag_EDGE* e = E(i))
      if (e->work >= 0) e->work = edges++;
  if (edges < edgeCount) {
    // The faces take the new edge numbers before any edge moves, since each number is read from
    // the edge at its old index.
    for (int i = 0; i < chunk->faceCount; ++i)
      if (tag_CONNECT* f = F(i))
        for (int k = 0; k < 3; ++k)
          if (tag_EDGE* e = E(f->edges[k])) f->edges[k] = e->work;
    for (int i = 0; i < edgeCount; ++i) {
      tag_EDGE* e = E(i);
      if (e && e->work >= 0 && e->work != i)
        if (tag_EDGE* to = E(e->work)) *to = *e;
    }
    for (int i = edges; i < edgeCount; ++i)
      if (tag_EDGE* e = E(i)) *e = {};
    chunk->edgeCount = edges;
  }

  for (int i = 0; i < vertexCount; ++i)
    if (tag_FVECTOR* v = V(i)) v->work = -1;
  // Only the corners of kept faces mark a vertex, so the ends of the kept edges are taken to be
  // among those corners.
  for (int i = 0; i < chunk->faceCount; ++i)
    if (tag_CONNECT* f = F(i))
      for (int k = 0; k < 3; ++k)
        if (tag_FVECTOR* v = V(f->verts[k])) v->work = 0;
  int verts = 0;
  for (int i = 0; i < vertexCount; ++i)
    if (tag_FVECTOR* v = V(i))
      if (v->work >= 0) v->work = verts++;
  if (verts < vertexCount) {
    // Vertices are named by both edges and faces, so both are renumbered before the vertices move.
    for (int i = 0; i < chunk->edgeCount; ++i)
      if (tag_EDGE* e = E(i)) {
        if (tag_FVECTOR* v = V(e->startVertex)) e->startVertex = v->work;
        if (tag_FVECTOR* v = V(e->endVertex)) e->endVertex = v->work;
      }
    for (int i = 0; i < chunk->faceCount; ++i)
      if (tag_CONNECT* f = F(i))
        for (int k = 0; k < 3; ++k)
          if (tag_FVECTOR* v = V(f->verts[k])) f->verts[k] = v->work;
    for (int i = 0; i < vertexCount; ++i) {
      tag_FVECTOR* v = V(i);
      if (v && v->work >= 0 && v->work != i)
        if (tag_FVECTOR* to = V(v->work)) *to = *v;
    }
    for (int i = verts; i < vertexCount; ++i)
      if (tag_FVECTOR* v = V(i)) *v = {};
    chunk->vertexCount = verts;
  }
}

// ---- programs beside ours ----------------------------------------------------------------------------

int TVexaBase::Start_Program_Beside_Us(const char* program, const char* const* args) {
  // The program is given as a bare name; one with a '/' is refused with 0, like a null or empty
  // one.
  if (!program || !program[0] || std::strchr(program, '/')) return 0;
  const std::string folder = ProgramFolder();
  if (folder.empty()) return 0;
  // The two are joined directly, so the folder has to end with its separator.
  const std::string path = folder + program;
  // The list starts with the program's own path and ends with a null: {"-q", null} becomes {path,
  // "-q", null}. Null args means no arguments. It holds pointers only, so path must outlive the
  // call.
  std::vector<const char*> argv{path.c_str()};
  for (const char* const* a = args; a && *a; ++a) argv.push_back(*a);
  argv.push_back(nullptr);
  return VexaUi()->StartProgram(path.c_str(), argv.data()) ? 1 : 0;
}
