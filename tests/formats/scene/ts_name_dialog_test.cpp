/*
 * Checks that the name prompt passes its text to core->lineBuffer and closes with mrOk on a normal
 * OK click, while a click in help mode leaves both the buffer and the modal result untouched.
 */
#include <string>

#include "formats/scene/forms/tsname_dialog.h"
#include "platform/vcl/stdctrls.h"
#include "ts_fixture.h"

TEST_F(TsTest, NamePromptHandsItsTextBackOnOKOnly) {
  TTsNameDialog dialog(Application);
  EXPECT_EQ(dialog.Name->MaxLength(), 79);
  dialog.Name->SetCaption("a name of twenty one");
  core->helpMode = 1;  // a click in help mode only shows help
  dialog.OKClick(nullptr);
  EXPECT_EQ(dialog.ModalResult(), 0);
  EXPECT_STREQ(core->lineBuffer, "");
  core->helpMode = 0;
  dialog.OKClick(nullptr);
  EXPECT_EQ(dialog.ModalResult(), mrOk);
  EXPECT_STREQ(core->lineBuffer, "a name of twenty one");
}
