// The mouse entering and leaving a control, with real input: xdotool moves
// the pointer on the virtual display while this process handles its
// messages.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "classlib/Application.h"
#include "classlib/Forms.h"
#include "controls/QvControls.h"
#include "tests/controls/ControlProbe.h"
#include "tests/forms/ScreenTestSupport.h"

namespace {

using namespace control_test;
using screen_test::MoveTo;
using screen_test::PumpUntil;
using screen_test::RunOnHost;

const char* const Title = "Control Mouse Test";

TEST(ControlMouse, EnterAndLeaveFollowThePointerAndReachTheEvents) {
  TForm* Form = TCustomForm::CreateNew<TForm>(Application);
  Form->SetCaption(Title);
  Form->SetBoundsRect(Bounds(300, 300, 400, 200));
  auto* Control = New<TProbeControl>(Form);
  Control->SetBoundsRect(Bounds(50, 40, 200, 30));
  Control->SetParent(Form);
  std::vector<std::string> Events;
  // Both handlers refer to the local Events, so the form is freed while that vector still exists.
  Control->SetOnMouseEnter([&](TObject* Sender) { Events.push_back(Sender == Control ? "enter" : "enter from?"); });
  Control->SetOnMouseLeave([&](TObject* Sender) { Events.push_back(Sender == Control ? "leave" : "leave from?"); });
  Form->Show();
  // Blocks until a visible window with this title is found, so the pointer does not move before
  // the form is up; the wait ends after 30 seconds at the latest.
  ASSERT_TRUE(RunOnHost(std::string("timeout 30 xdotool search --sync --onlyvisible --name '") + Title + "'"));
  const TPoint Inside = Control->ClientToScreen(Point(100, 15));
  // The control is 30 high, so y = 80 lies 50 below its lower edge but still over the form, at its
  // client point (150, 120).
  const TPoint OnForm = Control->ClientToScreen(Point(100, 80));

  // Starting outside the control makes the next move a real entry.
  ASSERT_TRUE(MoveTo(OnForm.X, OnForm.Y));
  EXPECT_FALSE(Control->MouseInControl());
  ASSERT_TRUE(MoveTo(Inside.X, Inside.Y));
  // The flag follows mouse messages this process has to handle, so the test pumps until it flips
  // instead of reading it once.
  EXPECT_TRUE(PumpUntil([&] { return Control->MouseInControl(); }));
  EXPECT_EQ(Events, (std::vector<std::string>{"enter"}));
  // Moving within the control enters nothing again.
  ASSERT_TRUE(MoveTo(Inside.X + 20, Inside.Y + 5));
  EXPECT_EQ(Events, (std::vector<std::string>{"enter"}));
  ASSERT_TRUE(MoveTo(OnForm.X, OnForm.Y));
  EXPECT_TRUE(PumpUntil([&] { return !Control->MouseInControl(); }));
  EXPECT_EQ(Events, (std::vector<std::string>{"enter", "leave"}));
  // Off the window altogether, straight from inside.
  ASSERT_TRUE(MoveTo(Inside.X, Inside.Y));
  EXPECT_TRUE(PumpUntil([&] { return Control->MouseInControl(); }));
  // The form's corner is at (300, 300), so this point is outside it and no later move over the
  // form can reveal that the pointer left.
  ASSERT_TRUE(MoveTo(10, 10));
  EXPECT_TRUE(PumpUntil([&] { return !Control->MouseInControl(); }));
  EXPECT_EQ(Events, (std::vector<std::string>{"enter", "leave", "enter", "leave"}));
  TObject::Free(Form);
  Application->ProcessMessages();
}

}  // namespace
