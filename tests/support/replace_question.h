// A save box whose file is there already: the file is replaced only after
// the user's Yes, and No shows the box again with nothing written.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/vcl/message_box_codes.h"
#include "support/fake_ui.h"
#include "support/files.h"

// `save` runs the command once; its box is answered with `typed` (a name
// the box may give its extension to) and the question with No, then Yes.
inline void Expect_Replaced_Only_After_Yes(FakeUi& ui, const std::filesystem::path& file, const std::string& typed,
                                           const std::function<void()>& save) {
  const std::string users = "the user's own file\n";
  for (const int answer : {IDNO, IDYES}) {
    SCOPED_TRACE(answer == IDYES ? "answered Yes" : "answered No");
    ASSERT_TRUE(Write_File(file, users));
    const size_t said = ui.messages.size();
    ui.answers = {answer};
    ui.saveAnswers = {typed, ""};  // after No the box shows again, and is cancelled
    save();
    ASSERT_GT(ui.messages.size(), said) << "no question";
    EXPECT_EQ(ui.messages[said].text, file.string() + " already exists.\nDo you want to replace it?");
    EXPECT_TRUE(ui.saveAnswers.empty() || answer == IDYES) << "No did not show the box again";
    EXPECT_EQ(Read_File(file) == users, answer == IDNO);
    ui.answers.clear();
    ui.saveAnswers.clear();
  }
}
