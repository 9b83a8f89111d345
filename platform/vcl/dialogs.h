// The system's dialog boxes behind one interface: open and save boxes,
// folder browser, colour dialog with sixteen custom colours, font chooser
// and the system message box. The display's implementation shows them;
// without a display they answer "cancelled" (message boxes write to
// standard error and give the answer of the safe button). Tests install
// TScriptedDialogs, which expects each box in turn and gives its answer.
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/vcl/controls.h"
#include "platform/vcl/message_box_codes.h"

// Options of the file boxes.
enum TFileDialogOption : unsigned {
  ofAllowMultiSelect = 1, ofFileMustExist = 2, ofHideReadOnly = 4, ofNoReadOnlyReturn = 8, ofOverwritePrompt = 0x10,
  ofPathMustExist = 0x20
};

struct TFileFilter {
  std::string Description, Pattern;  // "Text", "*.txt;*.text"
};
// "Text|*.txt|All|*.*" into its pairs; a trailing description without a
// pattern is dropped.
std::vector<TFileFilter> ParseFilter(const std::string& vclFilter);
// The toolkit's form: "Text \t*.txt\nAll \t*". Every pattern of an entry
// reaches the toolkit: "*.{a,b}", "*{.a,catd.ddf}" or "{p,q}"; the
// toolkit shows the patterns itself, so a description's own "(*.txt)" goes.
std::string ToolkitFilter(const std::string& vclFilter);
// The extension of entry index (1-based) as ".obj", "" when the entry has
// no single usable extension ("*.*", missing entry).
std::string FilterExtension(const std::string& vclFilter, int index);
// name with its extension replaced by ext (or ext appended).
std::string ReplaceExtension(const std::string& name, const std::string& ext);

struct TFileDialogRequest {
  unsigned Options = 0;
  std::string Filter;       // VCL form
  int FilterIndex = 1;      // 1-based
  std::string InitialDir, FileName, Title;
  // Save box: called when the user picks another type, with the new
  // 1-based index and the name shown; it may change the name shown.
  std::function<void(int index, std::string& fileName)> OnTypeChange;
};

struct TFileDialogResult {
  std::string FileName;              // the file (first of several)
  std::vector<std::string> Files;    // every chosen file, full paths
  int FilterIndex = 0;               // 1-based
};

struct TFontChoice {
  std::string Name;
  int Size = 8;
  unsigned Style = 0;  // TFontStyle bits
};

class IDialogServices {
public:
  virtual ~IDialogServices() = default;
  virtual bool OpenFile(const TFileDialogRequest& req, TFileDialogResult& out) = 0;
  virtual bool SaveFile(const TFileDialogRequest& req, TFileDialogResult& out) = 0;
  // start may be empty; the chosen folder comes back without a trailing separator.
  virtual bool BrowseFolder(const std::string& start, const std::string& title, std::string& folder) = 0;
  // colour in and out; custom colours in and out (kept when cancelled).
  virtual bool PickColor(TColor& colour, std::array<TColor, 16>& custom) = 0;
  // TrueType families only; sizes limited to [minSize, maxSize] (0: no limit).
  virtual bool PickFont(TFontChoice& font, int minSize, int maxSize) = 0;
  // IDOK, IDCANCEL, IDYES or IDNO.
  virtual int MessageBox(const std::string& text, const std::string& caption, UINT flags) = 0;
};

// The services in use: the installed ones, else the display's, else the
// headless answers.
IDialogServices& Dialogs();
// Null puts the default back.
void SetDialogServices(IDialogServices* services);

// Font families of the TrueType outline files (.ttf of version 1.0) in the
// folders, read from each file's name table; sorted, without repeats.
std::vector<std::string> TrueTypeFamilies(const std::vector<std::string>& folders);
// True when the file starts as a TrueType 1.0 font (no collection, no CFF font).
bool IsTrueTypeOutlineFile(const std::string& path);
// The family name in one font file's name table, "" when unreadable.
std::string ReadFontFamily(const std::string& path);
// The system's font folders (those that exist).
std::vector<std::string> SystemFontFolders();

// Expects the boxes in order and answers each; a box that was not
// expected, or of another kind, is recorded as a failure and cancelled.
class TScriptedDialogs : public IDialogServices {
public:
  enum Kind { kOpen, kSave, kFolder, kColor, kFont, kMessage };
  struct Step {
    Kind kind = kOpen;
    bool ok = true;
    TFileDialogResult file;
    int typeChoice = 0;        // save box: the user picks this type first (1-based; 0 none)
    std::string folder;
    TColor colour = 0;
    int customSlot = -1;       // colour dialog: also stores the colour here
    TFontChoice font;
    int answer = IDOK;
  };
  // What each box was asked, for checks.
  struct Seen {
    Kind kind = kOpen;
    TFileDialogRequest request;
    std::string text, caption;
    UINT flags = 0;
    int minSize = 0, maxSize = 0;
  };

  TScriptedDialogs& ExpectOpen(std::vector<std::string> files, int filterIndex = 1);
  TScriptedDialogs& ExpectSave(std::string fileName, int typeChoice = 0);
  TScriptedDialogs& ExpectFolder(std::string folder);
  TScriptedDialogs& ExpectColor(TColor colour, int customSlot = -1);
  TScriptedDialogs& ExpectFont(TFontChoice font);
  TScriptedDialogs& ExpectMessage(int answer);
  // The next expected box is cancelled by the user.
  TScriptedDialogs& ExpectCancel(Kind kind);

  bool OpenFile(const TFileDialogRequest& req, TFileDialogResult& out) override;
  bool SaveFile(const TFileDialogRequest& req, TFileDialogResult& out) override;
  bool BrowseFolder(const std::string& start, const std::string& title, std::string& folder) override;
  bool PickColor(TColor& colour, std::array<TColor, 16>& custom) override;
  bool PickFont(TFontChoice& font, int minSize, int maxSize) override;
  int MessageBox(const std::string& text, const std::string& caption, UINT flags) override;

  const std::vector<Seen>& SeenBoxes() const { return seen_; }
  const std::vector<std::string>& Failures() const { return failures_; }
  bool AllAnswered() const { return steps_.empty(); }

private:
  bool next(Kind k, Step& s);
  std::deque<Step> steps_;
  std::vector<Seen> seen_;
  std::vector<std::string> failures_;
};
