/*
 * Holds an input or output file open for the length of one read or write and cleans up when the
 * scope object dies. The read side opens and measures in its constructor, then supplies bytes
 * through a buffer, a window or its own copy; refusals go through one message box path and
 * normally raise the core's errorCount. The write side keeps a newest-first list of steps, which
 * its destructor runs after closing the file.
 */
#include "io/filescope.h"

#include <algorithm>
#include <new>

#include "app/vexabase.h"
#include "formats/kit/output_settings.h"
#include "io/format_table.h"
#include "io/inmem_buffer.h"
#include "io/io_part.h"
#include "io/write_plan.h"
#include "model/model_part.h"
#include "model/records.h"
#include "textures/textures_part.h"
#include "model/mystring.h"

TReadScope::TReadScope(TVexaBase& core, const char* path, tag_INMEM_BUFFER* buffer)
    : core_(core), buffer_(buffer) {
  // Old pointers are dropped here, not freed, so the buffer must own nothing when it is passed in.
  if (buffer_) *buffer_ = {};
  handle_ = path && *path ? core_.Io().MyFileOpen(path, 1) : 0;
  if (handle_) size_ = core_.Io().GetFileSize(handle_, nullptr);
  // A run never writes over what it read.
  if (handle_) Note_Read(core_, path);
}

TReadScope::~TReadScope() {
  Close();
  delete[] copy_;
}

bool TReadScope::Open_As_Input() {
  if (!handle_) return false;
  core_.inputFileSize = size_;
  return true;
}

void TReadScope::Begin_Read(const char* message) {
  // Errors counted before this call are lost, so a failure that must show has to be counted after
  // it.
  core_.errorCount = 0;
  core_.viewAbort = 0;
  if (message) core_.SetStatusbarText(message);
}

bool TReadScope::Load() {
  if (!handle_ || !buffer_) return false;
  // The size goes in first because the allocation is given only the handle and the buffer.
  buffer_->size = size_;
  core_.Io().Alloc_readMemBuffer(handle_, buffer_);
  return buffer_->base != nullptr;
}

bool TReadScope::Load_Window() {
  if (!handle_ || !buffer_) return false;
  return Open_Read_Window(handle_, buffer_, size_, kWindowBytes);
}

bool TReadScope::Load_Whole(const char* what) {
  if (Load() && buffer_->base) {
    bytes_ = buffer_->base;
    byteCount_ = buffer_->size;
    return true;
  }
  const int64_t count = std::max<int64_t>(size_, 0);
  try {
    // Allocated before the old copy goes, so a failed allocation leaves copy_ valid.
    uint8_t* copy = count ? new uint8_t[size_t(count)]() : nullptr;
    delete[] copy_;
    copy_ = copy;
  } catch (const std::bad_alloc&) {
    ++core_.errorCount;
    core_.Display_OutOfMemory_Msg64(what, uint64_t(size_));
    return false;
  }
  core_.Io().MyFileRewind(handle_, nullptr);
  // A short read lowers the count and a failed one makes it 0. An empty file that reaches this
  // point still succeeds, with null bytes and count 0.
  byteCount_ = count ? std::max<int64_t>(core_.Io().MyFileRead(handle_, copy_, count, nullptr), 0) : 0;
  bytes_ = copy_;
  return true;
}

void TReadScope::Close() {
  // Bytes() pointing into the buffer are stale after this; a private copy lasts until the
  // destructor.
  if (buffer_) core_.Io().Free_readMemBuffer(buffer_);
  if (handle_) core_.Io().MyFileClose(handle_);
  handle_ = 0;
}

void Refuse_Read(TVexaBase& core, const char* why, const char* title) { Refuse_Read(core, core.inputPath, why, title); }

void Refuse_Read(TVexaBase& core, const char* path, const char* why, const char* title) {
  Refuse_Read(core, path, why, title, MB_ICONWARNING);
}

void Refuse_Read(TVexaBase& core, const char* path, const char* why, const char* title, int style,
                 TRefuseCount count) {
  if (path) {
    char text[520];
    my_sprintf(text, sizeof text, "%s\n%s", path, why);
    core.aka_MessageBox(text, title, style);
  } else {
    core.aka_MessageBox(why, title, style);
  }
  if (count == kRefuseCounted) ++core.errorCount;
}

void Refuse_Read_At_Line(TVexaBase& core, int line, const char* why, const char* title, int style) {
  // The longest int takes 11 characters, so the text needs 18 bytes with its terminator.
  char head[24];
  my_sprintf(head, sizeof head, "Line: %d", line);
  Refuse_Read(core, head, why, title, style);
}

void Refuse_Read_Once(TVexaBase& core, bool& told, const char* why, const char* title) {
  // Three faults in one read give one box and an errorCount raised by 3.
  if (told) {
    ++core.errorCount;
    return;
  }
  told = true;
  Refuse_Read(core, nullptr, why, title, MB_ICONWARNING);
}

TExportScope::~TExportScope() {
  Close();
  while (TStep* step = steps_) {
    step->Run();
    // Unlinked only after it has run, so a step must not add steps to this scope: they would be
    // dropped from the list.
    steps_ = step->next;
    delete step;
  }
}

bool TExportScope::Open(const char* path, Output output) {
  if (handle_) return false;
  handle_ = core_.Io().MyFile_OpenWrite(path);
  if (!handle_) return false;
  direct_ = output == kDirect;
  if (direct_) {
    // The file takes its bytes straight; a buffer another write holds waits.
    keptBufferActive_ = core_.outFileBufferActive;
    core_.outFileBufferActive = 0;
  } else {
    core_.Io().Start_outFileBuffer();
  }
  return true;
}

void TExportScope::Prepare(int kind, tag_DXF_DATA* first) {
  TVexaBase& v = core_;
  if (Kind_Writes(kind, kWriteCrLf)) v.lineEnd = "\r\n";
  if (Kind_Writes(kind, kWritePatterns)) {
    v.Io().Set_vertOutFormatStr();
    v.Io().Set_normOutFormatStr();
    v.Io().Set_attrOutFormatStr();
    v.Textures().Set_uvOutFormatStr();
  }
  if (Kind_Writes(kind, kWriteKeepsCentre)) Keep(v.currentModel->drawingCentre);
  if (Kind_Writes(kind, kWriteKeepsQuads)) Keep(v.set.out.quadFace);
  if (Kind_Writes(kind, kWriteFreshLists)) {
    auto freeLists = [&v, first] {
      v.Model().Free_vertNormLists(first);
      v.Textures().Free_vertexUVLists(first);
      v.Textures().Free_vertNormUVLists(first);
      v.Model().Free_vertColorLists(first);
    };
    freeLists();
    // The step runs after this method has returned, so the chunks from first must still exist when
    // the scope ends.
    Release(freeLists);
  }
}

void TExportScope::Keep_One_Object_Switches() {
  TVexaBase& v = core_;
  // Registered before the switches, so it runs after they are restored.
  Release(v.Model(), &TModelPart::Free_shrinkDXF);
  Keep(v.set.out.hierarchyOutput);
  Keep(v.set.out.avatarOut);
  Keep(v.set.out.saveLines);
  Keep(v.set.out.savePointCloud);
}

void TExportScope::Close() {
  if (!handle_) return;
  if (direct_)
    core_.outFileBufferActive = keptBufferActive_;
  else
    core_.Io().Flush_Stop_outFileBuffer(handle_);
  core_.Io().MyFileClose(handle_);
  handle_ = 0;
}
