#include <gtest/gtest.h>

#include <set>
#include <string>

#include "commands/command_table.h"
#include "io/format_table.h"
#include "io/iotypes.h"
#include "mainwindow/menu_table.h"
#include "ui/help_topics.h"

// The reader takes entries, ranges and lines, and skips what does not fit.
TEST(HelpTopics, ReadsEntriesRangesAndLines) {
  THelpTopics t;
  t.Parse("stray text before any entry\n"
          "# a comment\n"
          "@ 10 20-22, 30 | First\n"
          "What the first does,\n"
          "  in one paragraph.\n"
          "\n"
          "A second paragraph.\n"
          "= 21 The control with topic 21.\n"
          "= 40 A line claims its topic too.\n"
          "@ 21 50 | Second\n"  // 21 stays the first's
          "Second text.\n"
          "@ 9-3 | Backwards range: skipped\n"
          "never shown\n"
          "@ 60 no bar\n"
          "@ 70 | Third\n"
          "= 70 Only a line.\n");
  ASSERT_EQ(t.Entries().size(), 3u);
  EXPECT_EQ(t.Entries()[0].title, "First");
  EXPECT_EQ(t.Entries()[0].text, "What the first does, in one paragraph.\n\nA second paragraph.");
  const struct {
    int topic;
    const char* title;  // "" when none
  } cases[] = {{10, "First"}, {20, "First"}, {21, "First"}, {22, "First"}, {23, ""}, {30, "First"},
               {40, "First"}, {50, "Second"}, {3, ""},    {60, ""},      {70, "Third"}, {0, ""}};
  for (const auto& c : cases) {
    const THelpTopic* e = t.Find(c.topic);
    EXPECT_EQ(e ? e->title : std::string(), c.title) << c.topic;
  }
  // A popup gives the topic's own line and the entry's first paragraph.
  EXPECT_EQ(t.PopupText(21), "The control with topic 21.\n\nWhat the first does, in one paragraph.");
  EXPECT_EQ(t.PopupText(20), "What the first does, in one paragraph.");
  EXPECT_EQ(t.PopupText(70), "Only a line.");
  EXPECT_EQ(t.PopupText(23), "");
  EXPECT_EQ(THelpTopics::PageText(t.Entries()[0]),
            "What the first does, in one paragraph.\n\nA second paragraph.\n\nThe control with topic 21.\n"
            "A line claims its topic too.");
}

// The help file that comes with the program: every entry has a title of its
// own and text, and every command of the menus and the windows' Help buttons
// find their topic.
TEST(HelpTopics, TheProgramsHelpFileCoversItsTopics) {
  THelpTopics t;
  ASSERT_TRUE(t.Read(VEXA_SOURCE_DIR "/src/ui/help_program/vexa.chm"));
  ASSERT_GT(t.Entries().size(), 50u);
  std::set<std::string> titles;
  for (const THelpTopic& e : t.Entries()) {
    EXPECT_TRUE(titles.insert(e.title).second) << "twice: " << e.title;
    EXPECT_NE(e.title, "Contents");
    EXPECT_GT(e.text.size(), 40u) << e.title;
  }
  int count = 0;
  const TMenuDef* menus = Main_Menu_Table(&count);
  // A row the menus never offer needs no topic.
  for (int i = 0; i < count; ++i)
    if (menus[i].helpContext > 0 && !(menus[i].flags & kNeverOffered)) {
      EXPECT_NE(t.Find(menus[i].helpContext), nullptr) << menus[i].name;
    }
  // The Open As topic names the format of every item that shows it, as the
  // item reads (its type's label); a type never listed has no item shown.
  const std::string openAs = t.PopupText(105);
  for (int type = 0; type < kInputTypes; ++type)
    if (const tag_INPUT_ROW& row = Input_Row(type); row.openItem.name && !(row.flags & kNeverListed)) {
      const char* shown = row.label + (row.label[0] == '_' ? 1 : 0);
      EXPECT_NE(openAs.find(shown), std::string::npos) << shown;
    }
  // The Help buttons of the windows, the 3D view and the standard buttons.
  for (int topic : {7,   30,  60,  62,  78,  91,  680, 681, 682, 683, 685, 687, 689, 690, 693, 694, 695, 696,
                    698, 699, 700, 702, 703, 709, 711, 712, 713, 714, 717, 718, 720, 721, 722, 725, 726, 729,
                    730, 731, 767, 870, 1192, 1245, 1259})
    EXPECT_FALSE(t.PopupText(topic).empty()) << topic;
}
