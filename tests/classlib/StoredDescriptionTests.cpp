#include <gtest/gtest.h>

#include <string>

#include "classlib/Application.h"
#include "classlib/Forms.h"
#include "classlib/Reader.h"
#include "classlib/Screen.h"

namespace {

// Its stored description (StoredDescriptionTests.form, compiled into this
// program) leaves a property without a value on line 4.
class TBrokenStoredForm : public TForm {
 public:
  QV_CLASS(TBrokenStoredForm, TForm)
  using TForm::TForm;
};

}  // namespace

const TClassInfo& TBrokenStoredForm::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TBrokenStoredForm>("TBrokenStoredForm", TForm::StaticClassInfo());
  return Info;
}

namespace {

TEST(StoredDescription, AFormWhoseDescriptionDoesNotReadRaisesWithItsResourceLineAndColumn) {
  const int FormsBefore = Screen->FormCount();
  const int ComponentsBefore = Application->ComponentCount();
  TBrokenStoredForm* Form = nullptr;
  try {
    Application->CreateForm(Form);
    ADD_FAILURE() << "the form was created";
  } catch (const EReadError& E) {
    EXPECT_EQ(E.File(), "TBROKENSTOREDFORM");
    EXPECT_EQ(E.Line(), 5);
    EXPECT_EQ(E.Column(), 1);
    EXPECT_EQ(E.Reason(), "expected an integer for 'ClientWidth' but found 'end'");
    EXPECT_EQ(std::string(E.what()), "TBROKENSTOREDFORM: line 5, column 1: " + E.Reason());
  }
  // Nothing of the form survives: not the form, not a window of it.
  EXPECT_EQ(Form, nullptr);
  EXPECT_EQ(Screen->FormCount(), FormsBefore);
  EXPECT_EQ(Application->ComponentCount(), ComponentsBefore);
}

}  // namespace
