// The one reader of typed numbers: its rule over a table of texts, and the
// boxes of a form: a refusal names the box and keeps its text, a box that
// acts at once takes its value on Return, on leaving and at OK alike.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/vcl/formbuild.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/simulate.h"
#include "platform/vcl/stdctrls.h"
#include "support/dialog_test.h"
#include "ui/forms/number_boxes.h"

namespace {

// A row with an empty fault must give exactly its value. For a refused row only the fault text is
// compared, so the 0 in its value column is a filler and not a promise about what the reader
// returns.
TEST(TypedNumberRule, ReadsOneNumberOrSaysWhyNot) {
  // Rows below test the edges of these ranges: 1 is accepted by unit and 1000 by count, so the
  // upper ends belong to them, while size refuses 0 itself and takes 1e-9.
  const TNumberRange any = Any_Number(), unit = Number_From(0, 1), count = Whole_From(3, 1000),
                     size = Number_Above(0);
  const struct {
    const char* text;
    TNumberRange range;
    // Settles the one ambiguous form. "1,000" reads as 1000 when this is true and is refused when
    // false, since the comma could be a decimal mark. "1,000,000" needs no such hint because two
    // commas cannot both be decimal marks, nor does "0,125", which reads as 0.125.
    bool shown;
    double value;
    const char* fault;  // empty: read as `value`
  } cases[] = {
      {"2.5", any, false, 2.5, ""},
      {"  -2.5 ", any, false, -2.5, ""},
      {"2,5", any, false, 2.5, ""},
      {".5", any, false, 0.5, ""},
      {"1e3", any, false, 1000, ""},
      {"-0", any, false, 0, ""},
      {"1,234.5", any, false, 1234.5, ""},
      {"1.234,5", any, false, 1234.5, ""},
      {"1,000,000", any, false, 1e6, ""},
      {"1,000", any, true, 1000, ""},  // the program's own thousands
      {"1,000", any, false, 0, "could be read as 1 or as 1000"},
      {"0,125", any, false, 0.125, ""},
      {"", any, false, 0, "is empty"},
      {"   ", any, false, 0, "is empty"},
      {"abc", any, false, 0, "is not one number"},
      {"2.5abc", any, false, 0, "is not one number"},
      {"2,5,3", any, false, 0, "is not one number"},
      {"1,00,0", any, false, 0, "is not one number"},
      {"2.5.1", any, false, 0, "is not one number"},
      {"inf", any, false, 0, "is not one number"},
      {"nan", any, false, 0, "is not one number"},
      {"0x10", any, false, 0, "is not one number"},
      {"1e", any, false, 0, "is not one number"},
      {"1 000", any, false, 0, "is not one number"},
      {"1e400", any, false, 0, "is too large to hold"},
      {"-1e400", any, false, 0, "is too large to hold"},
      {"1e-400", any, false, 0, "is too close to 0 to hold"},
      {"1.5", unit, false, 0, "is out of range"},
      {"-0.1", unit, false, 0, "is out of range"},
      {"1", unit, false, 1, ""},
      {"2.5", count, false, 0, "is not a whole number"},
      {"2", count, false, 0, "is out of range"},
      {"1e1", count, false, 10, ""},
      {"1,000", count, true, 1000, ""},
      {"0", size, false, 0, "is out of range"},
      {"1e-9", size, false, 1e-9, ""},
      {"0", Number_Not_Zero(), false, 0, "is out of range"},
      {"-0.5", Number_Not_Zero(), false, -0.5, ""},
  };
  for (const auto& c : cases) {
    const TTypedNumber t = Read_Typed_Number(c.text, c.range, c.shown);
    EXPECT_EQ(t.fault, c.fault) << "\"" << c.text << "\"";
    if (!*c.fault) {
      // The comparison is by ==, so "-0" matches 0 whichever sign of zero comes back.
      EXPECT_EQ(t.value, c.value) << "\"" << c.text << "\"";
    }
  }
  // These phrases have to read on after "type", because Refusal_Text ends its sentence with them,
  // as the two messages below show.
  EXPECT_EQ(Range_Words(count), "a whole number from 3 to 1000");
  EXPECT_EQ(Range_Words(size), "a number above 0");
  EXPECT_EQ(Range_Words(Number_At_Least(-1)), "a number of -1 or more");
  EXPECT_EQ(Range_Words(any), "a number, as 2.5");
  EXPECT_EQ(Range_Words(Number_Not_Zero()), "a number other than 0");
  EXPECT_EQ(Range_Words(Number_Above_Up_To(0, 127)), "a number above 0 and at most 127");
  EXPECT_EQ(Refusal_Text("Red", "1.5", Read_Typed_Number("1.5", unit), unit),
            "The value for Red (\"1.5\") is out of range: type a number from 0 to 1.");
  // With nothing typed, the quoted text in brackets is left out of the sentence.
  EXPECT_EQ(Refusal_Text("Red", "", Read_Typed_Number("", unit), unit),
            "The value for Red is empty: type a number from 0 to 1.");
}

// A form with one box of each kind: Red is only read when asked, Size hands its value to a
// callback, and Name holds plain text. The form has no owner, so TearDown deletes it, and does so
// before the base fixture is taken down.
class NumberBoxes : public DialogTest {
protected:
  void SetUp() override {
    DialogTest::SetUp();
    form = new TForm(nullptr);
    form->SetCaption("Boxes");
    BuildControls(form, {{ckEdit, "Red", "", "", "", 8, 8, 60, 21},
                         {ckEdit, "Size", "", "", "", 8, 40, 60, 21},
                         {ckEdit, "Name", "", "", "", 8, 72, 60, 21}});
    // The order of these three registrations is the order in Number_Boxes_Of: a test below reads
    // entry 0 as Red and entry 2 as Name.
    Number_Box(form, "Red", "Red", Number_From(0, 1));
    // The callback holds this fixture's pointer and appends to taken, so the form must not outlive
    // the fixture.
    Acting_Number_Box(form, "Size", "Size", Number_Above(0), [this](double v) { taken.push_back(v); });
    Text_Box(form, "Name");
    form->Show();
  }
  void TearDown() override {
    delete form;
    DialogTest::TearDown();
  }
  // Replaces the text as a user would, by selecting it all and deleting it before typing. The
  // focus stays in the box afterwards, so a test about leaving must move the focus itself.
  void Type(const char* box, const char* text) {
    TEdit* e = form->Find<TEdit>(box);
    e->SetFocus();
    e->SelectAll();
    Simulate::PressKey(e, VK_BACK);
    Simulate::TypeText(e, text);
  }
  TForm* form = nullptr;
  std::vector<double> taken;
};

TEST_F(NumberBoxes, ARefusedBoxIsNamedKeepsItsTextAndTakesTheFocus) {
  Type("Red", "2,5");
  // With the focus on Name first, finding it on Red later shows that the refusal moved it.
  form->Find<TEdit>("Name")->SetFocus();
  TTypedBoxes typed(form);
  // "2,5" is a good number, 2.5, but lies above Red's limit of 1, so the refusal is about range
  // and quotes the text as typed, comma included.
  typed.Number("Red");
  ASSERT_TRUE(typed.Refused());
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "The value for Red (\"2,5\") is out of range: type a number from 0 to 1.");
  EXPECT_EQ(ui.messages[0].title, "Boxes");
  EXPECT_EQ(form->Find<TEdit>("Red")->Text().str(), "2,5");
  EXPECT_TRUE(form->Find<TEdit>("Red")->Focused());
  Type("Red", "0,5");
  // A second reader is used for the second pass; it starts with no refusal of its own.
  TTypedBoxes again(form);
  EXPECT_EQ(again.Number("Red"), 0.5);
  EXPECT_FALSE(again.Refused());
  const std::vector<TNumberBox>& boxes = *Number_Boxes_Of(form);
  ASSERT_EQ(boxes.size(), 3u);
  // An accepted value is also kept in the box's entry.
  EXPECT_EQ(boxes[0].taken, 0.5);
  EXPECT_TRUE(boxes[2].text);
}

TEST_F(NumberBoxes, AnActingBoxTakesItsValueOnReturnOnLeavingAndAtOk) {
  Type("Size", "2,5");
  Simulate::PressKey(form->Find<TEdit>("Size"), VK_RETURN);
  EXPECT_EQ(taken, std::vector<double>{2.5});
  Type("Size", "4");
  form->Find<TEdit>("Name")->SetFocus();  // Tab or a click elsewhere
  EXPECT_EQ(taken, (std::vector<double>{2.5, 4}));
  // Left unchanged, or with text the rule refuses: nothing taken, nothing said.
  form->Find<TEdit>("Size")->SetFocus();
  form->Find<TEdit>("Name")->SetFocus();
  Type("Size", "0");
  form->Find<TEdit>("Name")->SetFocus();
  // Still 2.5 and 4: neither the unchanged visit nor the refused "0" reached the callback.
  EXPECT_EQ(taken.size(), 2u);
  EXPECT_TRUE(ui.messages.empty());
  // OK names it and keeps the dialog; typed again, OK takes it.
  EXPECT_FALSE(Take_Changed_Boxes(form));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "The value for Size (\"0\") is out of range: type a number above 0.");
  Type("Size", "8");
  // The focus is still in Size, so the 8 is taken by this call and not by leaving the box.
  EXPECT_TRUE(Take_Changed_Boxes(form));
  EXPECT_EQ(taken.back(), 8);
  EXPECT_TRUE(Take_Changed_Boxes(form));
  // The three are 2.5, 4 and 8; the second call found nothing changed and still returned true.
  EXPECT_EQ(taken.size(), 3u) << "a box taken once is not taken again";
  // Return on a refused text says so.
  Type("Size", "abc");
  Simulate::PressKey(form->Find<TEdit>("Size"), VK_RETURN);
  // One message from the refused "0" at OK and one from this Return. Leaving a box with refused
  // text stays silent, but Return does not.
  EXPECT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(taken.size(), 3u);
}

}  // namespace
