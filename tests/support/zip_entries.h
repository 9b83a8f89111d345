// Archives as the tests read and make them: every entry read whole, and an
// archive made of named entries. A test using these links minizip.
#pragma once

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <string>
#include <utility>
#include <vector>

using Zip_Entries = std::vector<std::pair<std::string, std::string>>;

// The entries of the archive, in its order; none when it cannot be opened.
inline Zip_Entries Unzip(const std::string& path) {
  Zip_Entries out;
  unzFile z = unzOpen64(path.c_str());
  if (!z) return out;
  for (int r = unzGoToFirstFile(z); r == UNZ_OK; r = unzGoToNextFile(z)) {
    char name[300];
    unz_file_info64 info;
    unzGetCurrentFileInfo64(z, &info, name, sizeof name, nullptr, 0, nullptr, 0);
    std::string bytes(size_t(info.uncompressed_size), '\0');
    unzOpenCurrentFile(z);
    unzReadCurrentFile(z, bytes.data(), unsigned(bytes.size()));
    unzCloseCurrentFile(z);
    out.emplace_back(name, bytes);
  }
  unzClose(z);
  return out;
}

// An archive of the entries, deflated; false when it could not be written.
inline bool Zip_Archive(const std::string& path, const Zip_Entries& entries) {
  zipFile z = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  if (!z) return false;
  bool ok = true;
  for (const auto& [name, bytes] : entries) {
    zip_fileinfo info = {};
    ok = ok && zipOpenNewFileInZip(z, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6) == ZIP_OK;
    ok = ok && zipWriteInFileInZip(z, bytes.data(), unsigned(bytes.size())) == ZIP_OK;
    ok = ok && zipCloseFileInZip(z) == ZIP_OK;
  }
  return zipClose(z, nullptr) == ZIP_OK && ok;
}
