#include "io/filescope.h"

#include "app/vexabase.h"
#include "io/io_part.h"
#include "io/iotypes.h"

TReadScope::TReadScope(TVexaBase& core, const char* path, tag_INMEM_BUFFER* buffer)
    : core_(core), buffer_(buffer) {
  if (buffer_) *buffer_ = {};
  handle_ = path && *path ? core_.Io().MyFileOpen(path, 1) : 0;
  if (handle_) size_ = core_.Io().GetFileSize(handle_, nullptr);
}

bool TReadScope::Open_As_Input() {
  if (!handle_) return false;
  core_.inputFileSize = size_;
  return true;
}

void TReadScope::Begin_Read(const char* message) {
  core_.errorCount = 0;
  core_.viewAbort = 0;
  if (message) core_.SetStatusbarText(message);
}

bool TReadScope::Load() {
  if (!handle_ || !buffer_) return false;
  buffer_->size = size_;
  core_.Io().Alloc_readMemBuffer(handle_, buffer_);
  return buffer_->base != nullptr;
}

bool TReadScope::Load_Window() {
  if (!handle_ || !buffer_) return false;
  return Open_Read_Window(handle_, buffer_, size_, kWindowBytes);
}

void TReadScope::Close() {
  if (buffer_) core_.Io().Free_readMemBuffer(buffer_);
  if (handle_) core_.Io().MyFileClose(handle_);
  handle_ = 0;
}

TExportScope::~TExportScope() {
  Close();
  for (auto step = undo_.rbegin(); step != undo_.rend(); ++step) (*step)();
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

void TExportScope::Close() {
  if (!handle_) return;
  if (direct_)
    core_.outFileBufferActive = keptBufferActive_;
  else
    core_.Io().Flush_Stop_outFileBuffer(handle_);
  core_.Io().MyFileClose(handle_);
  handle_ = 0;
}
