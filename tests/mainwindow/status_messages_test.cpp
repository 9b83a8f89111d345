// The status line: every message the program writes there fits the status
// panel of the main window at its first size, in the panel's font; a text
// the panel cuts (a long path, a narrow window) is also the panel's hint.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "mainwindow/headless_window.h"
#include "mainwindow/layout.h"
#include "mainwindow/toolbars.h"
#include "mainwindow/window_settings.h"
#include "platform/vcl/stdctrls.h"
#include "ui/main_form.h"

namespace fs = std::filesystem;

namespace {
struct TStatusMessage {
  std::string where;  // file:line
  std::string text;
};

// The end of the call whose argument list opens at `open` (just past its
// '('), strings and character literals skipped.
size_t Argument_End(const std::string& s, size_t open) {
  int depth = 1;
  char quote = 0;
  size_t i = open;
  for (; i < s.size() && depth > 0; ++i) {
    const char c = s[i];
    if (quote) {
      if (c == '\\') ++i;
      else if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')') {
      --depth;
    }
  }
  return i - 1;
}

// The texts an argument can show: its string literals, those only blanks
// apart joined into one (the alternatives of a condition stay apart).
std::vector<std::string> Literal_Texts(const std::string& arg) {
  std::vector<std::string> texts;
  static const std::regex literal(R"re("((?:[^"\\]|\\.)*)")re");
  size_t last = std::string::npos;
  for (auto it = std::sregex_iterator(arg.begin(), arg.end(), literal); it != std::sregex_iterator(); ++it) {
    std::string text = (*it)[1].str();
    for (size_t k = 0; (k = text.find("\\\"", k)) != std::string::npos;) text.replace(k, 2, "\"");
    const size_t at = size_t(it->position());
    const bool joined = last != std::string::npos &&
                        arg.find_first_not_of(" \t\r\n", last) == at;
    if (joined)
      texts.back() += text;
    else
      texts.push_back(text);
    last = at + size_t(it->length());
  }
  return texts;
}

// Every literal message of a call that writes the status line, in the
// program's sources; read once.
const std::vector<TStatusMessage>& Literal_Status_Messages() {
  static const std::vector<TStatusMessage> found = [] {
    const char* const calls[] = {"SetStatusbarText", "SetStatusbarText_Held", "Display_InMsg1", "Display_OutMsg1",
                                 "Set_StatusBar1_SimpleText", "Mesh_InMsg", "Show_Progress"};
    std::vector<TStatusMessage> all;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(VEXA_SOURCE_DIR) / "src")) {
      if (entry.path().extension() != ".cpp") continue;
      std::ifstream in(entry.path());
      std::stringstream buffer;
      buffer << in.rdbuf();
      const std::string s = buffer.str();
      for (const char* name : calls) {
        const std::string call = std::string(name) + "(";
        for (size_t at = s.find(call); at != std::string::npos; at = s.find(call, at + 1)) {
          const char before = at ? s[at - 1] : ' ';
          if (std::isalnum(static_cast<unsigned char>(before)) || before == '_') continue;
          const size_t open = at + call.size();
          const std::string arg = s.substr(open, Argument_End(s, open) - open);
          const std::string where = entry.path().filename().string() + ":" +
                                    std::to_string(std::count(s.begin(), s.begin() + long(open), '\n') + 1);
          for (const std::string& text : Literal_Texts(arg))
            if (!text.empty()) all.push_back({where, text});
        }
      }
    }
    return all;
  }();
  return found;
}

class StatusMessages : public HeadlessWindow {
protected:
  // The status bar as the window lays it out at its first size with a page
  // in the tool palette beside the view, which leaves the text the least room.
  TStatusBar* Bar_At_First_Size() {
    TStatusBar* bar = form->StatusBar1();
    const TMainLayout layout = Layout_Main_Window(Current_Toolbar_Layout(*vexa), vexa->set.win.mainWindowWidth,
                                                  vexa->set.win.mainWindowHeight, vexa->set.win.mainWindowWidth,
                                                  vexa->set.win.mainWindowHeight, true, {}, 4, {});
    bar->SetWidth(layout.statusText.width);
    return bar;
  }
};
}  // namespace

// The scan finds the messages: a sample of known ones.
TEST_F(StatusMessages, TheSourcesNameTheirMessages) {
  const std::vector<TStatusMessage> all = Literal_Status_Messages();
  ASSERT_GT(all.size(), 100u);
  auto has = [&](const std::string& text) {
    return std::any_of(all.begin(), all.end(), [&](const TStatusMessage& m) { return m.text == text; });
  };
  EXPECT_TRUE(has("Reading GeoGratis Canada CSV File"));
  EXPECT_TRUE(has("Reading XYZ File"));
  EXPECT_TRUE(has("File read finished."));
}

// The messages added last were cut mid-sentence by the panel.
TEST_F(StatusMessages, EveryFixedMessageFitsThePanelAtTheWindowsFirstSize) {
  TStatusBar* bar = Bar_At_First_Size();
  ASSERT_GT(Status_Text_Room(*bar), 300);
  for (const TStatusMessage& m : Literal_Status_Messages())
    EXPECT_TRUE(Status_Text_Fits(*bar, m.text.c_str()))
        << m.where << " \"" << m.text << "\" " << TextWidth(*bar->Font(), m.text.c_str()) << " > "
        << Status_Text_Room(*bar);
}

// Messages made with their numbers, at the largest numbers they are shown with.
TEST_F(StatusMessages, MessagesWithNumbersFitThePanel) {
  TStatusBar* bar = Bar_At_First_Size();
  const char* const made[] = {
      "Hard smoothing normals on 10000 layers (crease angle 179.5).",
      "Removed 3 check layers.",
      "Batch attributes applied to 10000 layers.",
      "Percent Read: 100",
      "(File 1000 of 1000) Percent Read: 100",
      "Total Entities Created: 2147483647",
  };
  for (const char* text : made)
    EXPECT_TRUE(Status_Text_Fits(*bar, text)) << "\"" << text << "\" " << TextWidth(*bar->Font(), text) << " > "
                                              << Status_Text_Room(*bar);
}

// A text the panel cuts can be read whole under the pointer; a text that
// fits leaves the panel without a hint.
TEST_F(StatusMessages, ATextThePanelCutsIsThePanelsHint) {
  TStatusBar* bar = form->StatusBar1();
  WMainAppDialog main;
  const std::string path = "/home/someone/models/" + std::string(300, 'x') + "/a|b.obj";
  main.Set_StatusBar1_SimpleText(path.c_str());
  EXPECT_EQ(bar->SimpleText(), path.c_str());
  std::string tip = path;
  std::replace(tip.begin(), tip.end(), '|', '/');
  EXPECT_EQ(bar->Hint(), tip.c_str());
  main.Set_StatusBar1_SimpleText("File read finished.");
  EXPECT_EQ(bar->SimpleText(), "File read finished.");
  EXPECT_EQ(bar->Hint(), "");
}
