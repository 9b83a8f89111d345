// The "-tn" command line: its options, what they found wrong, and the report
// the "-w" switch asks for.
#pragma once

#include <string>
#include <vector>

struct TThumbnailOptions {
  bool showErrors = false;
  std::string sourceFolder, destFolder, uvFolder;  // empty when not given or missing
  bool noSource = true, sourceMissing = false;
  bool noDest = true, destMissing = false;
  bool noImageType = true, imageTypeUnsupported = false;
  bool noSize = true;
  bool uvMissing = false;
  int imageType = 1;  // 0 BMP, 1 JPEG, 2 PNG
  int width = 0, height = 0;
  int rotation[3] = {0, 0, 0};
  bool overwrite = false;
  bool addPrefix = false;
  std::string prefix;           // at most 79 characters
  bool allKinds = false;        // "-all": every kind the thumbnail batch reads
  std::vector<int> kinds;       // file kinds the kind switches turned on
};

// `args` are the arguments after the program's name; folder names are tested
// for existence on the disk.
TThumbnailOptions Parse_Thumbnail_Options(const std::vector<std::string>& args);

// True when the run can go ahead with a view of `viewWidth` x `viewHeight`
// and `kindCount` kinds selected.
bool Thumbnail_Options_Valid(const TThumbnailOptions& o, int kindCount, int viewWidth, int viewHeight);

// "Errors with Command Line Parameters:" and each line that applies.
std::string Thumbnail_Options_Report(const TThumbnailOptions& o, int kindCount, int viewWidth, int viewHeight);

// The folder rule: '\' becomes '/', the folder part of the text ending in a
// separator is kept; empty when that folder does not exist.
std::string Thumbnail_Folder(const std::string& text, bool* missing);
