// The help says what the program does: every menu row and key a topic names
// is one the menus show, every box a topic names is one its window shows,
// and every topic a window's controls ask for has text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/dialog_globals.h"
#include "commands/command_table.h"
#include "io/format_table.h"
#include "io/iotypes.h"
#include "mainwindow/button_place_dialog.h"
#include "mainwindow/click_handlers.h"
#include "mainwindow/menu_table.h"
#include "model/mystring.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/controls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"
#include "support/core_test.h"
#include "ui/form_registry.h"
#include "ui/help_topic_names.h"
#include "ui/help_topics.h"
#include "ui/popup_sizes.h"
#include "ui/ui_part.h"
#include "ui/wrappers.h"

namespace {
std::string Trimmed(const std::string& s) {
  const size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
  return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// A caption as it reads: no '&' marks, no "..." after it, blanks single.
std::string Plain(const std::string& caption) {
  std::string out;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&' && (i + 1 >= caption.size() || caption[i + 1] != '&')) continue;
    if (caption[i] == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += caption[i];
  }
  out = Trimmed(out);
  while (out.size() >= 3 && out.compare(out.size() - 3, 3, "...") == 0) out = Trimmed(out.substr(0, out.size() - 3));
  return out;
}

// A name and the key in brackets after it: "Lock Pivot (F5)", "Zoom In   ( F2 )".
struct TNamed {
  std::string name, key;
};
TNamed Split_Key(const std::string& text) {
  TNamed n{Plain(text), ""};
  const size_t open = n.name.rfind('(');
  if (open != std::string::npos && !n.name.empty() && n.name.back() == ')') {
    const std::string inside = Trimmed(n.name.substr(open + 1, n.name.size() - open - 2));
    if (inside.size() >= 2 && inside.size() <= 12 && (inside[0] == 'F' || inside.rfind("Ctrl", 0) == 0)) {
      n.key = inside;
      n.name = Plain(n.name.substr(0, open));
    }
  }
  return n;
}

// What a topic's own line names: the text before its first ": ", or before
// the final '.' of a line that only names.
TNamed Line_Names(const std::string& line) {
  const size_t colon = line.find(": ");
  std::string named = colon != std::string::npos ? line.substr(0, colon) : line;
  if (colon == std::string::npos && !named.empty() && named.back() == '.') named.pop_back();
  return Split_Key(named);
}

// The pieces of a text between any of the separators, each trimmed and
// without a final '.'.
std::vector<std::string> Split(const std::string& text, std::initializer_list<const char*> separators) {
  std::vector<std::string> parts;
  for (size_t at = 0;;) {
    size_t cut = std::string::npos, step = 0;
    for (const char* sep : separators)
      if (const size_t f = text.find(sep, at); f < cut) cut = f, step = std::strlen(sep);
    std::string part = Trimmed(text.substr(at, cut == std::string::npos ? std::string::npos : cut - at));
    while (!part.empty() && part.back() == '.') part.pop_back();
    parts.push_back(part);
    if (cut == std::string::npos) return parts;
    at = cut + step;
  }
}

// A control's name as words, the way an identifier reads out:
// "LwColorFilter" -> "Lw Color Filter", "MainForm_PrimaryMonitor" ->
// "Main Form_Primary Monitor".
std::string Spelt_Out(const std::string& name) {
  std::string out;
  for (size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    const bool upper = c >= 'A' && c <= 'Z', digit = c >= '0' && c <= '9';
    const char before = i ? name[i - 1] : 0;
    const bool lowerBefore = (before >= 'a' && before <= 'z');
    if (i && (upper || digit) && lowerBefore) out += ' ';
    out += c;
  }
  return out;
}

bool Same(const std::string& a, const std::string& b) { return my_stricmp(a.c_str(), b.c_str()) == 0; }
std::string Lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
bool Ends_With(const std::string& s, const char* end) {
  const size_t n = std::strlen(end);
  return s.size() >= n && s.compare(s.size() - n, n, end) == 0;
}

THelpTopics Program_Topics() {
  THelpTopics t;
  EXPECT_TRUE(t.Read(VEXA_SOURCE_DIR "/src/ui/help_program/vexa.chm"));
  return t;
}

// The menu rows the bar shows, by help topic; a submenu's own caption
// counts for the topic of its rows.
std::multimap<int, TNamed> Menu_Rows(bool withSubmenus = false) {
  std::multimap<int, TNamed> rows;
  int count = 0;
  const TMenuDef* menus = Main_Menu_Table(&count);
  std::map<std::string, std::string> captionOf;
  for (int i = 0; i < count; ++i) captionOf[menus[i].name] = menus[i].caption;
  std::set<std::pair<int, std::string>> submenus;
  for (int i = 0; i < count; ++i) {
    if (!menus[i].name[0] || !menus[i].parent[0] || std::string(menus[i].caption) == "-" || menus[i].helpContext <= 0 ||
        (menus[i].flags & kNeverOffered))
      continue;
    rows.emplace(menus[i].helpContext, Split_Key(menus[i].caption));
    if (withSubmenus && captionOf.count(menus[i].parent)) submenus.insert({menus[i].helpContext, captionOf[menus[i].parent]});
  }
  for (const auto& [topic, caption] : submenus) rows.emplace(topic, Split_Key(caption));
  return rows;
}
}  // namespace

// A menu's topic names each of its rows as the menu shows it, with the key
// the row shows; a row it names that no menu has is not there.
TEST(HelpNames, MenuTopicsNameRowsAndKeysAsTheMenusShowThem) {
  const THelpTopics topics = Program_Topics();
  const std::multimap<int, TNamed> rows = Menu_Rows(true);
  for (const THelpTopic& e : topics.Entries()) {
    if (e.title.size() < 5 || e.title.compare(e.title.size() - 5, 5, " Menu") != 0) continue;
    for (const auto& [topic, line] : e.lines) {
      // The rows a line names: the whole name, or each of "A / B", "A, B and C".
      const TNamed named = Line_Names(line);
      std::vector<TNamed> parts = {named, Split_Key(Split(line, {}).front())};
      for (const std::string& p : Split(named.name, {" / ", ", ", " and "})) parts.push_back(Split_Key(p));
      const auto [from, to] = rows.equal_range(topic);
      bool found = false;
      std::string shown;
      for (auto it = from; it != to; ++it) {
        shown += (shown.empty() ? "" : " / ") + it->second.name + (it->second.key.empty() ? "" : " (" + it->second.key + ")");
        for (const TNamed& p : parts)
          found = found || (Same(it->second.name, p.name) && (p.key.empty() || Same(p.key, it->second.key)));
      }
      EXPECT_TRUE(found) << e.title << ", topic " << topic << ": \"" << named.name
                         << (named.key.empty() ? "" : " (" + named.key + ")") << "\" is "
                         << (shown.empty() ? "no row of the menus" : "shown as " + shown);
    }
  }
}

// Open As names exactly the readers of its two submenus.
TEST(HelpNames, OpenAsNamesTheReadersOfItsSubmenusAndNoOther) {
  const THelpTopics topics = Program_Topics();
  const THelpTopic* file = topics.Find(105);
  ASSERT_NE(file, nullptr);
  const std::string line = file->lines.at(105);
  const size_t list = line.find("extension: ");
  ASSERT_NE(list, std::string::npos) << line;
  std::set<std::string> named;
  std::string rest = line.substr(list + 11);
  if (!rest.empty() && rest.back() == '.') rest.pop_back();
  for (size_t at = 0; at <= rest.size();) {
    const size_t comma = rest.find(", ", at);
    named.insert(rest.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
    if (comma == std::string::npos) break;
    at = comma + 2;
  }
  // The rows the two submenus show, whatever their own topics: an input
  // type's row shows the type's label (its pattern after it), and a type
  // that is never listed has no row there.
  std::map<std::string, std::string> shownAs;
  for (int type = 0; type < kInputTypes; ++type)
    if (const tag_INPUT_ROW& row = Input_Row(type); row.openItem.name)
      shownAs[row.openItem.name] = row.flags & kNeverListed ? "" : row.label + (row.label[0] == '_' ? 1 : 0);
  std::set<std::string> items;
  int count = 0;
  const TMenuDef* menus = Main_Menu_Table(&count);
  for (int i = 0; i < count; ++i) {
    const std::string parent = menus[i].parent;
    if ((parent != "FileOpenAs" && parent != "FileOpenDemAs") || (menus[i].flags & kNeverOffered)) continue;
    const auto it = shownAs.find(menus[i].name);
    const std::string caption = it == shownAs.end() ? Split_Key(menus[i].caption).name : it->second;
    // "XGL, ZGL" is listed as two names.
    for (const std::string& part : Split(caption, {", "}))
      if (!part.empty()) items.insert(part);
  }
  for (const std::string& n : named) EXPECT_TRUE(items.count(n)) << "Open As names \"" << n << "\", which no submenu has";
  for (const std::string& i : items) EXPECT_TRUE(named.count(i)) << "Open As leaves out \"" << i << "\"";
}

namespace {
// The topics context help asks for: those a click traced.
std::vector<int> Shown_Topics(const std::vector<std::string>& trace) {
  const std::string shown = "MainForm_DoContextSensitiveHelp ";
  std::vector<int> topics;
  for (const std::string& e : trace)
    if (e.rfind(shown, 0) == 0) topics.push_back(std::stoi(e.substr(shown.size())));
  return topics;
}

// What is wrong with a topic context help shows: "" when it pops up with text.
std::string Popup_Fault(const THelpTopics& topics, int topic) {
  int width = 0, height = 0;
  Get_Help_Popup_Size(topic, &width, &height);
  if (width == 0 || height == 0) return "topic " + std::to_string(topic) + ", which has no popup";
  if (topics.PopupText(topic).empty()) return "topic " + std::to_string(topic) + ", which has no text";
  return "";
}
}  // namespace

namespace {
class HelpNamesForms : public CoreTest {};

// Each window's controls and the topics its context help gives them.
struct TControlTopic {
  std::string form, control, caption;
  int topic;
};

// Push buttons whose click context help leaves without a topic: the avatar's
// action-mode buttons and the contour dialog's heights-file browse button
// ignore it, and the palette's tape button is never shown.
const std::set<std::string> kButtonsWithoutTopic = {
    "Avatar.ActionRotate",   "Avatar.ActionTranslate", "Avatar.ActionLocation", "Avatar.ActionAltitude",
    "Avatar.ActionFacingAngle", "DemMult.VariableBrowse", "LayerEdit.TapeMeasure"};

// The topics context help shows for a click on each of the form's push
// buttons, those with a window of their own among them; a button that shows
// none, and whose window has no topic either (`asked`), is a fault.
void Click_Buttons_For_Help(FakeUi& ui, TVexaBase& core, const char* name, TForm* form,
                            const std::set<const TControl*>& asked, std::vector<TControlTopic>& out) {
  for (int i = 0; i < form->ComponentCount(); ++i) {
    auto* b = dynamic_cast<TControl*>(form->Components(i));
    if (!b || !b->OnClick || (!dynamic_cast<TSpeedButton*>(b) && !dynamic_cast<TButton*>(b))) continue;
    // The window's own context-help button ends the mode: each click starts in it.
    core.helpMode = 1;
    ui.trace.clear();
    b->OnClick(b);
    const std::vector<int> shown = Shown_Topics(ui.trace);
    const std::string control = b->Name().str();
    if (shown.empty() && core.helpMode && !asked.count(b) && !kButtonsWithoutTopic.count(std::string(name) + "." + control))
      ADD_FAILURE() << name << "." << control << " (\"" << Plain(b->Caption().str()) << "\") shows nothing in context help";
    for (const int topic : shown) {
      // OK, Cancel and Help are named by what they are, whatever their faces show.
      const bool shared = topic == kTopicOk || topic == kTopicCancel || topic == kTopicHelp;
      out.push_back({name, control, shared ? "" : Plain(b->Caption().str()), topic});
    }
  }
  core.helpMode = 0;
}

// The window's labels and captions, what a topic may call its boxes, and
// every control's identifier, with a topic or not (-1).
void Note_Texts(const char* name, TForm* form, std::vector<TControlTopic>& out) {
  for (int i = 0; i < form->ComponentCount(); ++i)
    if (auto* c = dynamic_cast<TControl*>(form->Components(i)); c && !dynamic_cast<TEdit*>(c) && !dynamic_cast<TComboBox*>(c))
      if (std::string text = Plain(c->Caption().str()); !text.empty()) {
        while (!text.empty() && (text.back() == ':' || text.back() == ' ')) text.pop_back();
        out.push_back({name, "", text, 0});
      }
  for (int i = 0; i < form->ComponentCount(); ++i)
    if (auto* c = dynamic_cast<TControl*>(form->Components(i)); c && !c->Name().str().empty())
      out.push_back({name, c->Name().str(), "", -1});
}

// A box's entry: only a button, a box or a group shows its caption; an edit's is its text.
TControlTopic Box_Topic(const char* name, TWinControl* c, int topic) {
  const bool captioned = dynamic_cast<TButton*>(c) || dynamic_cast<TCaptionedBox*>(c) || dynamic_cast<TGroupBox*>(c) ||
                         dynamic_cast<TRadioGroup*>(c);
  return {name, c->Name().str(), captioned ? Plain(c->Caption().str()) : "", topic};
}

template <class I>
void Ask_Controls(FakeUi& ui, TVexaBase& core, const char* name, IVexaForm* (*make)(int), std::vector<TControlTopic>& out) {
  if constexpr (requires(I& d) { d.ContextSensitiveHelp(0, HWND{}); }) {
    IVexaForm* made = make(0);
    auto* form = dynamic_cast<TForm*>(made);
    auto* dialog = dynamic_cast<I*>(made);
    std::set<const TControl*> asked;
    for (int i = 0; form && dialog && i < form->ComponentCount(); ++i) {
      auto* c = dynamic_cast<TWinControl*>(form->Components(i));
      if (!c) continue;
      const int topic = dialog->ContextSensitiveHelp(0, c->Handle());
      if (topic > 0) out.push_back(Box_Topic(name, c, topic)), asked.insert(c);
    }
    if (form && dialog) Click_Buttons_For_Help(ui, core, name, form, asked, out);
    if (form && dialog) Note_Texts(name, form, out);
    delete made;
  }
}

// The toolbar placement window answers context help through the message
// hook itself: each of its boxes is asked as a click in the mode asks it.
void Ask_Placement_Window(FakeUi& ui, TVexaBase& core, std::vector<TControlTopic>& out) {
  auto* window = new TButtonPlaceDialog;
  ButtonPlaceOrigDlg = window;
  window->Show();
  std::set<const TControl*> asked;
  core.helpMode = 1;
  for (int i = 0; i < window->ComponentCount(); ++i) {
    auto* c = dynamic_cast<TWinControl*>(window->Components(i));
    if (!c) continue;
    ui.trace.clear();
    MSG message{c->Handle(), WM_LBUTTONUP, 0, 0, 0};
    bool handled = false;
    core.Ui().Process_ContextSensitiveHelp_Message(message, handled);
    for (const int topic : Shown_Topics(ui.trace)) out.push_back(Box_Topic("ButtonPlace", c, topic)), asked.insert(c);
  }
  core.helpMode = 0;
  Click_Buttons_For_Help(ui, core, "ButtonPlace", window, asked, out);
  Note_Texts("ButtonPlace", window, out);
  ButtonPlaceOrigDlg = nullptr;
  delete window;
}

// Every window with context help: the wrapper table's, the layer list beside
// the view and the toolbar placement window.
std::vector<TControlTopic> Every_Control_Topic(FakeUi& ui, TVexaBase& core) {
  std::vector<TControlTopic> out;
#define VEXA_ASK_FORM(Name) Ask_Controls<I##Name##Dialog>(ui, core, #Name, &Make_##Name##_Form, out);
  VEXA_FORM_DIALOGS(VEXA_ASK_FORM)
  VEXA_ASK_FORM(LayerTree)
#undef VEXA_ASK_FORM
  Ask_Placement_Window(ui, core, out);
  return out;
}
}  // namespace

namespace {
// The names a line may give its boxes: the whole line and each piece of
// "A: ... / B, C and D: ..." (a caption may hold ": " or " / " itself).
std::vector<std::string> Line_Pieces(const std::string& line) {
  std::vector<std::string> names = Split(line, {});
  names.push_back(Line_Names(line).name);
  for (const std::string& segment : Split(line, {" / "})) {
    names.push_back(segment);
    const std::string name = Line_Names(segment).name;
    names.push_back(name);
    for (const std::string& part : Split(name, {", ", " and "})) names.push_back(part);
  }
  return names;
}
}  // namespace

// Every topic a window's control asks for has text. A line names its boxes
// as the window shows them (a box with a caption by its caption or a label of
// the window, a box without one by its label or in words of its own), says
// what they do, and names no control by its identifier.
TEST_F(HelpNamesForms, EveryControlsTopicHasTextAndBoxesAreNamedAsShown) {
  const THelpTopics topics = Program_Topics();
  const std::vector<TControlTopic> controls = Every_Control_Topic(ui, *core);
  ASSERT_GT(controls.size(), 300u);
  std::map<int, std::set<std::string>> captions;
  std::map<std::string, std::set<std::string>> texts;        // each window's labels and captions
  std::map<std::string, std::set<std::string>> identifiers;  // each window's controls
  std::map<int, std::set<std::string>> forms;
  std::set<int> uncaptioned;
  std::set<std::string> anyIdentifier, anyText;  // of every window, in lower case
  std::map<int, std::string> faults;             // by topic
  for (const TControlTopic& c : controls) {
    if (c.topic < 0) {
      anyIdentifier.insert(Lower(c.control));
      anyIdentifier.insert(Lower(Spelt_Out(c.control)));
      continue;
    }
    if (c.topic == 0) {
      anyText.insert(Lower(c.caption));
      anyText.insert(Lower(Split_Key(c.caption).name));
      texts[c.form].insert(c.caption);
      // A caption with its key ("Flip (Ctrl + R)") may be named without it.
      texts[c.form].insert(Split_Key(c.caption).name);
      continue;
    }
    forms[c.topic].insert(c.form);
    auto [fault, made] = faults.try_emplace(c.topic);
    if (made) fault->second = Popup_Fault(topics, c.topic);
    EXPECT_TRUE(fault->second.empty()) << c.form << "." << c.control << " asks for " << fault->second;
    if (!c.caption.empty()) captions[c.topic].insert(c.caption);
    if (!c.caption.empty()) captions[c.topic].insert(Split_Key(c.caption).name);
    anyText.insert(Lower(c.caption));
    anyText.insert(Lower(Split_Key(c.caption).name));
    if (c.caption.empty()) uncaptioned.insert(c.topic);
    identifiers[c.form].insert(c.control);
    identifiers[c.form].insert(Spelt_Out(c.control));
  }
  const std::multimap<int, TNamed> rows = Menu_Rows();
  const std::set<std::string> none;
  std::map<std::string, std::pair<std::set<std::string>, std::set<std::string>>> windows;
  for (const THelpTopic& e : topics.Entries())
    for (const auto& [topic, line] : e.lines) {
      // A line no box asks for (a window's own topic, a box the window
      // hides) names no control by its identifier either.
      if (!forms.count(topic) && !rows.count(topic) && !Ends_With(e.title, " Menu")) {
        for (const std::string& n : Line_Pieces(line)) {
          if (!anyIdentifier.count(Lower(n)) || anyText.count(Lower(n))) continue;
          ADD_FAILURE() << e.title << ", topic " << topic << ": \"" << n
                        << "\" is a control's identifier, not what a window shows";
          break;
        }
        continue;
      }
      // OK, Cancel and Help are named by what they are, whatever their faces show.
      if (!forms.count(topic) || rows.count(topic) || topic == kTopicOk || topic == kTopicCancel || topic == kTopicHelp)
        continue;
      const auto it = captions.find(topic);
      const std::set<std::string>& boxes = it == captions.end() ? none : it->second;
      // A line may name several boxes of its topic ("Row, Column", or
      // "Lit: ... / Filter: ..."): one at least is a box of the window, and
      // none is an identifier.
      // A caption may hold ": " or " / " itself: the whole line and each piece count too.
      const std::vector<std::string> names = Line_Pieces(line);
      // The texts and identifiers of the topic's windows, in lower case.
      const auto lowered = [&](const std::string& f) -> const std::pair<std::set<std::string>, std::set<std::string>>& {
        auto [window, made] = windows.try_emplace(f);
        if (made) {
          for (const std::string& t : texts[f]) window->second.first.insert(Lower(t));
          for (const std::string& c : identifiers[f]) window->second.second.insert(Lower(c));
        }
        return window->second;
      };
      // A topic of several windows takes all their texts and identifiers.
      std::pair<std::set<std::string>, std::set<std::string>> several;
      const auto& one = forms[topic].size() == 1 ? lowered(*forms[topic].begin()) : several;
      if (forms[topic].size() > 1)
        for (const std::string& f : forms[topic]) {
          const auto& [t, c] = lowered(f);
          several.first.insert(t.begin(), t.end());
          several.second.insert(c.begin(), c.end());
        }
      const std::set<std::string>& shownTexts = one.first;
      const std::set<std::string>& own = one.second;
      // Each piece says what its boxes do; a piece without ": " may be the
      // start of a caption that holds " / " ("Down / Up").
      bool says = true;
      std::string piece;
      for (const std::string& segment : Split(line, {" / "})) {
        piece = piece.empty() ? segment : piece + " / " + segment;
        const size_t colon = piece.find(": ");
        if (colon != std::string::npos && colon + 2 < piece.size()) {
          piece.clear();
          continue;
        }
        // The caption may end a list: "..., LightWave / modo and Maya: ...".
        const std::string joined = Split(Line_Names(piece).name, {", ", " and "}).back();
        const std::string start = Lower(joined + " / ");
        const auto next = shownTexts.lower_bound(start);
        const bool startsCaption = next != shownTexts.end() && next->compare(0, start.size(), start) == 0;
        if (!startsCaption) says = false, piece.clear();
      }
      says = says && piece.empty();
      bool found = false;
      std::string identifier;
      for (const std::string& n : names) {
        const auto same = [&](const std::string& c) { return Same(c, n); };
        const bool box = std::any_of(boxes.begin(), boxes.end(), same);
        const bool label = shownTexts.count(Lower(n)) > 0;
        found = found || box || (label && uncaptioned.count(topic));
        if (!box && !label && identifier.empty() && own.count(Lower(n))) identifier = n;
      }
      const std::string named = Line_Names(line).name;
      if (!identifier.empty()) {
        ADD_FAILURE() << e.title << ", topic " << topic << ": \"" << identifier
                      << "\" is a control's identifier, not what its window shows";
      } else if (!says) {
        ADD_FAILURE() << e.title << ", topic " << topic << ": \"" << line << "\" does not say what the box does";
      } else if (it != captions.end()) {
        std::string shown;
        for (const std::string& c : it->second) shown += (shown.empty() ? "" : " / ") + c;
        // A name that is no caption may be a box's label, when the topic has a box without one.
        EXPECT_TRUE(found) << e.title << ", topic " << topic << ": \"" << named << "\" is shown as " << shown;
      }
    }
}

// A click in context help on any row the menus offer, or on any toolbar
// button, pops up a topic with text: its command shows its own topic
// instead of running.
TEST_F(HelpNamesForms, EveryMenuRowAndToolbarButtonShowsATopicWithText) {
  const THelpTopics topics = Program_Topics();
  int count = 0;
  const TMenuDef* menus = Main_Menu_Table(&count);
  std::set<std::string> holders;  // menus and submenus: a click opens them
  for (int i = 0; i < count; ++i) holders.insert(menus[i].parent);
  std::vector<std::pair<std::string, const TClickHandler*>> clicked;
  for (int i = 0; i < count; ++i)
    if (menus[i].name[0] && std::string(menus[i].caption) != "-" && !(menus[i].flags & kNeverOffered) &&
        !holders.count(menus[i].name))
      clicked.emplace_back(std::string("row \"") + Split_Key(menus[i].caption).name + "\"", Find_Click_Handler(menus[i].name));
  int handlers = 0;
  const TClickHandler* rows = Click_Handler_Table(&handlers);
  for (int i = 0; i < handlers; ++i)
    if (rows[i].button[0]) clicked.emplace_back(std::string("button ") + rows[i].button, &rows[i]);
  ASSERT_GT(clicked.size(), 400u);
  for (const auto& [what, handler] : clicked) {
    core->helpMode = 1;  // a click may end the mode
    ui.trace.clear();
    if (handler) Run_Click_Handler(*handler);
    const std::vector<int> shown = Shown_Topics(ui.trace);
    EXPECT_FALSE(shown.empty()) << what << " shows nothing in context help";
    for (int topic : shown) {
      const std::string fault = Popup_Fault(topics, topic);
      EXPECT_TRUE(fault.empty()) << what << " shows " << fault;
    }
  }
  core->helpMode = 0;
}

