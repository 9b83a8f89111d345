/*
 * Shows one modal open or save box built from FLTK widgets and hands back the files chosen in it.
 * RunFileBox builds a FileBox on the stack and Run spins the event loop until the window is
 * hidden. The widget callbacks change the folder, type or name, and Accept alone leads to a chosen
 * result. Each change of folder or type goes through Load, so the list follows dir_ and the
 * current pattern. While Run is active g_shownBox points at the box, and the vclview functions use
 * it to inspect and drive it from within the event loop.
 */
#include "platform/vcl/filebox.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_File_Browser.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Menu_Item.H>
#include <FL/Fl_Return_Button.H>
#include <FL/fl_ask.H>
#include <FL/filename.H>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "platform/vcl/forms.h"
#include "platform/vcl/list_popup.h"
#include "platform/vcl/message_box.h"
#include "platform/vcl/view.h"
#include "platform/win32/messages.h"

namespace {
namespace fs = std::filesystem;

// The pattern is not fixed: a wildcard typed as the file name overwrites it, see Accept.
struct TTypeEntry {
  std::string label, pattern;  // as the list shows it; the toolkit's pattern
};

std::string Trimmed(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  return s.substr(i);
}

// The request's filter entries: each description as its label (cut when it
// would widen the box), each pattern in the toolkit's form.
std::vector<TTypeEntry> Type_Entries(const std::string& filter) {
  std::vector<TTypeEntry> out;
  // Walked line by line beside ParseFilter's entries. This works because ToolkitFilter writes one
  // line per entry and strips newlines and tabs from descriptions.
  const std::string toolkit = ToolkitFilter(filter);
  size_t start = 0;
  for (const TFileFilter& f : ParseFilter(filter)) {
    size_t end = toolkit.find('\n', start);
    if (end == std::string::npos) end = toolkit.size();
    const std::string line = start < toolkit.size() ? toolkit.substr(start, end - start) : std::string();
    start = end + 1;
    const size_t tab = line.find('\t');
    TTypeEntry e{Trimmed(f.Description), tab == std::string::npos ? "*" : line.substr(tab + 1)};
    if (e.label.empty()) e.label = Trimmed(f.Pattern);
    // 69 bytes and three dots make 72, the longest label let through.
    if (e.label.size() > 72) e.label = e.label.substr(0, 69) + "...";
    out.push_back(e);
  }
  // The list is never empty, so types_[type_] is valid everywhere and the clamp in the constructor
  // has a proper range.
  if (out.empty()) out.push_back({"All Files", "*"});
  return out;
}

// A name typed as "~/x" means the home folder's x.
std::string Expanded(const std::string& typed) {
  // Only "~/" is expanded; "~name" stays as typed, and so does everything when HOME is not set.
  if (typed.size() >= 2 && typed[0] == '~' && typed[1] == '/')
    if (const char* home = std::getenv("HOME")) return std::string(home) + typed.substr(1);
  return typed;
}

class FileBox;
// Set only while Run is showing a box, null otherwise. It points at an object on RunFileBox's
// stack and must be cleared before Run returns.
FileBox* g_shownBox = nullptr;

// Made for a single use: construct, Run once, destroy.
class FileBox {
public:
  FileBox(const TFileDialogRequest& req, bool save)
      : req_(req), save_(save), multi_(!save && (req.Options & ofAllowMultiSelect)), types_(Type_Entries(req.Filter)),
        title_(!req.Title.empty() ? req.Title : std::string(save ? "Save As" : "Open")),
        win_(0, 0, kWidth, kHeight, title_.c_str()),
        lookIn_(10, 10, 75, 25, "Look in:"), folder_(90, 10, kWidth - 165, 25), up_(kWidth - 70, 10, 60, 25, "Up"),
        list_(10, 45, kWidth - 20, kHeight - 145),
        nameLabel_(10, kHeight - 90, 75, 25, "File name:"), name_(90, kHeight - 90, kWidth - 195, 25),
        typeLabel_(10, kHeight - 55, 75, 25, "Files of type:"), types_Choice_(90, kHeight - 55, kWidth - 195, 25),
        ok_(kWidth - 95, kHeight - 90, 85, 25, save ? "Save" : "Open"),
        cancel_(kWidth - 95, kHeight - 55, 85, 25, "Cancel") {
    for (Fl_Box* b : {&lookIn_, &nameLabel_, &typeLabel_}) b->align(FL_ALIGN_RIGHT | FL_ALIGN_INSIDE);
    // Enter in the folder field must act even when the text was not edited.
    folder_.when(FL_WHEN_ENTER_KEY | FL_WHEN_NOT_CHANGED);
    folder_.callback([](Fl_Widget*, void* box) { static_cast<FileBox*>(box)->FolderTyped(); }, this);
    up_.callback([](Fl_Widget*, void* box) { static_cast<FileBox*>(box)->Up(); }, this);
    list_.type(multi_ ? FL_MULTI_BROWSER : FL_HOLD_BROWSER);
    // The second click of a double click lands on a line already selected. Without the not-changed
    // flag it would not reach Picked, and double clicks would do nothing.
    list_.when(FL_WHEN_CHANGED | FL_WHEN_NOT_CHANGED);
    list_.callback([](Fl_Widget*, void* box) { static_cast<FileBox*>(box)->Picked(); }, this);
    // The type list shows the labels as given: no menu shortcuts in them.
    for (TTypeEntry& t : types_) {
      std::string shown;
      // FLTK reads a single & as the mark of a shortcut and shows && as one, so "A & B" is stored
      // as "A && B".
      for (char c : t.label) shown += c == '&' ? std::string("&&") : std::string(1, c);
      labels_.push_back(shown);
    }
    // A second loop on purpose: the menu items keep pointers into labels_, which must have stopped
    // growing before the first one is taken.
    for (const std::string& l : labels_) menu_.push_back(Fl_Menu_Item{l.c_str(), 0, nullptr, nullptr, 0, 0, 0, 0, 0});
    // An item with null text ends an FLTK menu array.
    menu_.push_back(Fl_Menu_Item{nullptr, 0, nullptr, nullptr, 0, 0, 0, 0, 0});
    types_Choice_.menu(menu_.data());
    // From the request's 1-based index to 0-based, forced into range: with three types, 0 selects
    // the first and 9 the last.
    type_ = std::clamp(req.FilterIndex - 1, 0, int(types_.size()) - 1);
    types_Choice_.value(type_);
    types_Choice_.callback([](Fl_Widget*, void* box) { static_cast<FileBox*>(box)->TypeChosen(); }, this);
    ok_.callback([](Fl_Widget*, void* box) { static_cast<FileBox*>(box)->Accept(); }, this);
    // Hiding is all that Cancel does: chosen_ stays false, so Run reports no choice.
    cancel_.callback([](Fl_Widget* w, void*) { w->window()->hide(); });
    // Closes the group that the window opened when it was constructed; widgets made later no
    // longer become its children.
    win_.end();
    win_.resizable(list_);
    win_.size_range(420, 300);
  }

  bool Run(TFileDialogResult& out) {
    // The folder asked for, else the named file's, else the current one.
    std::string start = req_.InitialDir;
    const std::string named = Expanded(req_.FileName);
    if (start.empty() && !named.empty() && fs::path(named).has_parent_path())
      start = fs::path(named).parent_path().string();
    std::error_code error;
    // An InitialDir that does not exist falls back to the current folder instead of failing the
    // box.
    if (start.empty() || !fs::is_directory(start, error)) start = fs::current_path(error).string();
    Go(start);
    // Only the last part of the name goes into the field; a folder in front of it has served above
    // if no InitialDir was given.
    name_.value(fs::path(named).filename().string().c_str());
    Place();
    g_shownBox = this;
    win_.set_modal();
    win_.show();
    Fl::focus(&name_);
    // The proposed name is selected: what the user types replaces it.
    name_.position(name_.size(), 0);
    // A session end (SIGTERM) cancels the box: the program ends in its own loop.
    while (win_.shown() && !SessionEndRequested()) Fl::wait(0.1);
    // Needed when a session end broke the loop with the window still up; after Accept or Cancel it
    // is hidden already.
    win_.hide();
    g_shownBox = nullptr;
    if (!chosen_) return false;
    out = TFileDialogResult{};
    out.Files = files_;
    // Accept fills files_ before it calls Done, so a chosen result has at least one file here.
    out.FileName = files_.front();
    out.FilterIndex = type_ + 1;
    return true;
  }

  void State(vclview::FileBoxState& s) const {
    s.x = win_.x(), s.y = win_.y(), s.w = win_.w(), s.h = win_.h();
    s.types.clear();
    for (const TTypeEntry& t : types_) s.types.push_back(t.label);
    s.type = type_;
    s.folder = dir_;
    s.name = name_.value();
    s.listed.clear();
    // Browser lines count from 1.
    for (int i = 1; i <= list_.size(); ++i) s.listed.push_back(list_.text(i));
    // The cast is there because State is const while the placement function takes a plain pointer
    // to the widget.
    const TListPlace at = List_Popup_Place(&const_cast<FileBox*>(this)->types_Choice_, labels_,
                                           types_Choice_.textfont(), types_Choice_.textsize());
    s.typesX = at.x, s.typesY = at.y, s.typesW = at.w, s.typesH = at.h;
  }
  void Type(const std::string& text) { name_.value(text.c_str()); }
  void Choose(int index) {
    // An index out of range is ignored, leaving the current type.
    if (index < 0 || index >= int(types_.size())) return;
    // Setting the value in code does not run the callback, so TypeChosen is called by hand to act
    // as a user's pick would.
    types_Choice_.value(index);
    TypeChosen();
  }
  Fl_Window& Window() { return win_; }

private:
  static constexpr int kWidth = 640, kHeight = 440;

  // Centred on the main window, or on the screen, and inside its work area.
  void Place() {
    int sx, sy, sw, sh;
    Fl::screen_work_area(sx, sy, sw, sh);
    // The room for the box's own area once the window manager's frame is round it.
    int fl, ft, fr, fb;
    vclview::FrameExtents(fl, ft, fr, fb);
    // Shrinks the work area to where the box's own area may lie. A 1920x1080 area at 0,0 with a
    // frame of 1, 25, 1, 1 becomes 1918x1054 at 1,25.
    sx += fl, sy += ft, sw = std::max(1, sw - fl - fr), sh = std::max(1, sh - ft - fb);
    const int w = std::min(win_.w(), sw - 20), h = std::min(win_.h(), sh - 60);
    int mx, my, mw, mh;
    int x = sx + (sw - w) / 2, y = sy + (sh - h) / 2;
    if (Application && Application->MainForm && vclview::WindowRect(Application->MainForm, mx, my, mw, mh))
      x = mx + (mw - w) / 2, y = my + (mh - h) / 2;
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires; a box larger than the area then sits at its top left.
    x = std::clamp(x, sx, std::max(sx, sx + sw - w));
    y = std::clamp(y, sy, std::max(sy, sy + sh - h));
    win_.resize(x, y, w, h);
  }

  // Checks the folder before touching dir_, so a failure beeps and leaves the box where it was.
  void Go(const std::string& folder) {
    std::error_code error;
    // Makes the path absolute and folds dots: "/home/a/../b" becomes "/home/b".
    fs::path p = fs::absolute(fs::path(folder), error).lexically_normal();
    if (error || !fs::is_directory(p, error)) return fl_beep();
    std::string d = p.string();
    // dir_ always ends in a slash; Up, Picked and Accept build on that when they cut it or append
    // names.
    if (d.empty() || d.back() != '/') d += '/';
    dir_ = d;
    folder_.value(dir_.c_str());
    Load();
  }

  // The folder's entries that pass the type's patterns; hidden ones (a
  // leading dot) left out, the way up kept.
  void Load() {
    // The filter must be set before load, since the browser applies it while reading the folder.
    list_.filter(types_[size_t(type_)].pattern.c_str());
    list_.load(dir_.c_str(), fl_casealphasort);
    // Runs backwards because removing a line moves up those after it.
    for (int i = list_.size(); i >= 1; --i) {
      const char* t = list_.text(i);
      if (!t || (t[0] == '.' && std::string(t) != "../")) list_.remove(i);
    }
    list_.topline(1);
  }

  // The first parent_path only removes the closing slash: "/a/b/" becomes "/a/b", then "/a". At
  // the root both steps stay at "/".
  void Up() { Go(fs::path(dir_).parent_path().parent_path().string()); }

  void FolderTyped() {
    const std::string typed = Expanded(Trimmed(folder_.value()));
    std::error_code error;
    if (fs::is_directory(typed, error)) Go(typed);
    else fl_beep();
  }

  // Folders carry a closing slash in the list and are left out, so selecting one never makes it
  // part of the result.
  std::vector<std::string> Selected_Files() const {
    std::vector<std::string> names;
    for (int i = 1; i <= list_.size(); ++i)
      if (list_.selected(i))
        if (const char* t = list_.text(i); t && *t && t[std::strlen(t) - 1] != '/') names.push_back(t);
    return names;
  }
  // One name stays bare; several become "a.txt" "b.txt", each in quotes. Accept compares against
  // this same text, so the form must not differ between the two uses.
  static std::string Joined(const std::vector<std::string>& names) {
    if (names.size() == 1) return names[0];
    std::string s;
    for (const std::string& n : names) s += (s.empty() ? "\"" : " \"") + n + "\"";
    return s;
  }

  void Picked() {
    const int i = list_.value();
    const char* t = i ? list_.text(i) : nullptr;
    if (!t) return;
    const bool folder = *t && t[std::strlen(t) - 1] == '/';
    if (Fl::event_clicks() > 0 && (Fl::event() == FL_PUSH || Fl::event() == FL_RELEASE)) {
      // Reset so that the next click, now in a newly loaded list, is not taken for another double
      // click.
      Fl::event_clicks(0);
      if (folder) Go(std::string(t) == "../" ? fs::path(dir_).parent_path().parent_path().string() : dir_ + t);
      else Accept();
      return;
    }
    // A single click on a folder leaves the typed name alone, so a save name survives browsing.
    if (!folder) name_.value(Joined(multi_ ? Selected_Files() : std::vector<std::string>{t}).c_str());
  }

  void TypeChosen() {
    // type_ has to be set before Load, which reads the pattern through it.
    type_ = std::max(0, types_Choice_.value());
    Load();
    if (!save_) return;
    // Saving, the name takes the extension of the type chosen.
    std::string name = name_.value();
    const std::string ext = FilterExtension(req_.Filter, type_ + 1);
    if (!ext.empty() && !name.empty()) name = ReplaceExtension(name, ext);
    // The callback sees the name with its new extension already on, and what it leaves there is
    // what the field shows.
    if (req_.OnTypeChange) req_.OnTypeChange(type_ + 1, name);
    name_.value(name.c_str());
  }

  // Works through the meanings of the name field in turn: several picked files, nothing, a folder,
  // a pattern, and last a file. Only the first and the last finish the box; the others change what
  // is shown or return and leave it open.
  void Accept() {
    const std::string typed = Expanded(Trimmed(name_.value()));
    const std::vector<std::string> picked = multi_ ? Selected_Files() : std::vector<std::string>{};
    // The selection counts only while the field still holds exactly its joined names. Once the
    // user edits that text, it is treated as one typed name.
    if (multi_ && picked.size() > 1 && typed == Joined(picked)) {
      files_.clear();
      for (const std::string& n : picked) files_.push_back(dir_ + n);
      return Done();
    }
    if (typed.empty()) {
      // A folder picked in the list opens.
      const int i = list_.value();
      const char* t = i ? list_.text(i) : nullptr;
      if (t && *t && t[std::strlen(t) - 1] == '/') Go(dir_ + t);
      return;
    }
    // A name without a leading slash is taken from the folder shown, not from the process's
    // current one.
    const std::string path = typed[0] == '/' ? typed : dir_ + typed;
    std::error_code error;
    if (fs::is_directory(path, error)) {
      Go(path);
      // Emptied because the text named the folder just entered; otherwise the next Accept would
      // look for it again inside that folder.
      name_.value("");
      return;
    }
    // A pattern typed lists what it matches.
    if (typed.find_first_of("*?") != std::string::npos) {
      // Replaces the pattern of the current type for as long as this box lives. The request's
      // filter is untouched, so extensions still come from the original entry.
      types_[size_t(type_)].pattern = typed;
      Load();
      return;
    }
    // The box's own title heads what it says, as the system's box does, in
    // the display's message box, which wraps a long name to fit the screen.
    if (!save_ && (req_.Options & ofFileMustExist) && !fs::exists(path, error)) {
      vclview::RunMessageBox(path + "\nFile not found. Check the file name and try again.", title_, {"OK"}, false);
      return;
    }
    if ((req_.Options & ofPathMustExist) && !fs::is_directory(fs::path(path).parent_path(), error)) {
      vclview::RunMessageBox(path + "\nThe folder does not exist.", title_, {"OK"}, false);
      return;
    }
    // Dots are folded in the result: "/a/b/../c.txt" comes back as "/a/c.txt".
    files_ = {fs::path(path).lexically_normal().string()};
    Done();
  }

  void Done() {
    // Hiding the window ends the loop in Run, which then reads chosen_ to tell this from a cancel.
    chosen_ = true;
    win_.hide();
  }

  // Held by reference, so the request must outlive the box; RunFileBox keeps it so.
  const TFileDialogRequest& req_;
  const bool save_, multi_;
  std::vector<TTypeEntry> types_;
  const std::string title_;
  std::vector<std::string> labels_;
  // The items point into labels_, and the choice widget is given this array, so neither vector may
  // change after the constructor.
  std::vector<Fl_Menu_Item> menu_;
  int type_ = 0;
  std::string dir_;
  bool chosen_ = false;
  std::vector<std::string> files_;
  // Declaration order matters from here on. The window takes title_'s text, so title_ stands above
  // it, and the widgets below join the window because constructing it makes it FLTK's current
  // group.
  Fl_Double_Window win_;
  Fl_Box lookIn_;
  Fl_Input folder_;
  Fl_Button up_;
  Fl_File_Browser list_;
  Fl_Box nameLabel_;
  Fl_Input name_;
  Fl_Box typeLabel_;
  ListChoice types_Choice_;
  Fl_Return_Button ok_;
  Fl_Button cancel_;
};
}  // namespace

bool RunFileBox(const TFileDialogRequest& req, TFileDialogResult& out, bool save) {
  // With a group still open elsewhere, the new window would become a child of it instead of a
  // window of its own.
  Fl_Group::current(nullptr);
  FileBox box(req, save);
  return box.Run(out);
}

namespace vclview {
bool ShownFileBox(FileBoxState& out) {
  // False also covers a box that exists but is not yet or no longer on screen; out is then left
  // untouched.
  if (!g_shownBox || !g_shownBox->Window().shown()) return false;
  g_shownBox->State(out);
  return true;
}

bool TypeIntoFileBox(const std::string& text) {
  if (!g_shownBox) return false;
  g_shownBox->Type(text);
  return true;
}

// True means that a box was there, not that the index was valid.
bool ChooseFileBoxType(int index) {
  if (!g_shownBox) return false;
  g_shownBox->Choose(index);
  return true;
}

bool FileBoxKey(unsigned keysym) {
  return g_shownBox && SendWindowKey(&g_shownBox->Window(), keysym);
}

bool FileBoxClose() { return g_shownBox && SendWindowClose(&g_shownBox->Window()); }

void AfterSeconds(double seconds, std::function<void()> f) {
  // FLTK's timeout takes a plain function and one pointer, so the callable is moved to the heap to
  // last until then.
  auto* call = new std::function<void()>(std::move(f));
  Fl::add_timeout(seconds, [](void* p) {
    // Takes ownership before the call, so the callable is freed even if it throws. The timeout
    // fires once, so nothing uses the pointer again.
    std::unique_ptr<std::function<void()>> run(static_cast<std::function<void()>*>(p));
    (*run)();
  }, call);
}
}  // namespace vclview
