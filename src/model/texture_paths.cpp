/*
 * Tells whether a folder is written the platform's way, and turns folders into absolute or
 * relative ones with '/'. Relative_Folder sends both its folders through Absolute_Folder first, so
 * the two compare in one form. Failures of the path calls arrive as error codes, not exceptions.
 */
#include "model/texture_paths.h"

#include <filesystem>
#include <system_error>

#include "app/vexabase.h"
#include "textures/textures_part.h"

namespace fs = std::filesystem;

bool Is_Host_Folder(const char* folder) {
  if (!folder || TTexturesPart::Is_Pseudo_Folder(folder)) return false;
  const bool drive = ((folder[0] >= 'a' && folder[0] <= 'z') || (folder[0] >= 'A' && folder[0] <= 'Z')) &&
                     folder[1] == ':';
  return !drive && !(folder[0] == '\\' && folder[1] == '\\');
}

std::string Absolute_Folder(const std::string& folder) {
  std::string text = folder;
  for (char& c : text)
    if (c == '\\') c = '/';
  std::error_code error;
  fs::path p = text.empty() ? fs::current_path(error) : fs::absolute(fs::path(text), error);
  // Without a current folder the text is still normalised, just not made absolute.
  if (error) p = fs::path(text);
  std::string out = p.lexically_normal().generic_string();
  if (out.empty() || out.back() != '/') out += '/';
  return out;
}

namespace {
// Without its closing '/': a trailing empty element would count as a step.
fs::path Bare(std::string folder) {
  if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return fs::path(folder);
}
}  // namespace

std::string Relative_Folder(const std::string& from, const std::string& to) {
  // From "/m/obj/" to "/m/tex/" the bare paths give "../tex", returned as "../tex/".
  const fs::path base = Bare(Absolute_Folder(from)), target = Bare(Absolute_Folder(to));
  std::string out = target.lexically_relative(base).generic_string();
  if (out.empty()) return Absolute_Folder(to);  // no relative form
  if (out == ".") return "";
  if (out.back() != '/') out += '/';
  return out;
}
