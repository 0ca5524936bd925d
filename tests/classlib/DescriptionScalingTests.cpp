// A form description made on a desktop of another scale is carried to this
// desktop's DPI (96 here) once it is read: sizes, fonts and the controls
// inside, and written back it states the DPI its sizes are now at.
#include <gtest/gtest.h>
#include <windows.h>

#include "classlib/Application.h"
#include "classlib/Controls.h"
#include "classlib/Font.h"
#include "classlib/Forms.h"
#include "classlib/Reader.h"
#include "classlib/Writer.h"
#include "graphics/QvDpiScale.h"

namespace {

std::string DescriptionAt(int Dpi) {
  return "object Form1: TForm\n"
         "  ClientHeight = 100\n"
         "  ClientWidth = 201\n"
         "  Font.Height = -11\n"
         "  PixelsPerInch = " +
         std::to_string(Dpi) +
         "\n"
         "  TextHeight = 13\n"
         "  object Panel1: TWinControl\n"
         "    Left = 10\n"
         "    Top = 5\n"
         "    Width = 81\n"
         "    Height = 30\n"
         "    Font.Height = -13\n"
         "    object Label1: TControl\n"
         "      Left = 3\n"
         "      Top = 1\n"
         "      Width = 40\n"
         "      Height = 15\n"
         "    end\n"
         "  end\n"
         "end\n";
}

struct TReadForm {
  TOwned<TForm> Form{TCustomForm::CreateNew<TForm>(nullptr)};
  explicit TReadForm(const std::string& Text) { ReadComponentText(Form.get(), Text); }
  TControl* Panel() const { return Form->Controls(0); }
  TControl* Label() const { return static_cast<TWinControl*>(Panel())->Controls(0); }
};

TEST(DescriptionScaling, ADescriptionAtTheDesktopsDpiIsReadAsItStands) {
  TReadForm Read(DescriptionAt(96));
  EXPECT_EQ(Read.Form->ClientWidth(), 201);
  EXPECT_EQ(Read.Form->ClientHeight(), 100);
  EXPECT_EQ(Read.Form->Font()->GetHeight(), -11);
  EXPECT_EQ(Read.Panel()->BoundsRect(), Bounds(10, 5, 81, 30));
  EXPECT_EQ(Read.Panel()->Font()->GetHeight(), -13);
  EXPECT_EQ(Read.Label()->BoundsRect(), Bounds(3, 1, 40, 15));
}

TEST(DescriptionScaling, ADescriptionMadeAtAnotherDpiIsCarriedToTheDesktops) {
  // Made at 64 DPI: everything 1.5 times as large here, rounded as the
  // suite rounds (halves away from zero).
  TReadForm Read(DescriptionAt(64));
  EXPECT_EQ(Read.Form->ClientWidth(), 302);  // 301.5
  EXPECT_EQ(Read.Form->ClientHeight(), 150);
  EXPECT_EQ(Read.Form->Font()->GetHeight(), -17);  // -16.5
  EXPECT_EQ(Read.Form->PixelsPerInch(), 96);
  EXPECT_EQ(Read.Form->TextHeight(), 20);
  EXPECT_EQ(Read.Panel()->BoundsRect(), Bounds(15, 8, 122, 45));
  EXPECT_EQ(Read.Panel()->Font()->GetHeight(), -20);
  EXPECT_EQ(Read.Label()->BoundsRect(), Bounds(5, 2, 60, 23));
  // Written back, it states the sizes it has now and the DPI they are at,
  // and reads again unchanged.
  const std::string Written = WriteComponentText(Read.Form.get());
  EXPECT_NE(Written.find("ClientWidth = 302\n"), std::string::npos) << Written;
  EXPECT_NE(Written.find("PixelsPerInch = 96\n"), std::string::npos) << Written;
  TReadForm Again(Written);
  EXPECT_EQ(Again.Form->ClientWidth(), 302);
  EXPECT_EQ(Again.Label()->BoundsRect(), Bounds(5, 2, 60, 23));
  EXPECT_EQ(WriteComponentText(Again.Form.get()), Written);
  // Made at 192 DPI: half as large.
  TReadForm Half(DescriptionAt(192));
  EXPECT_EQ(Half.Form->ClientWidth(), 101);  // 100.5
  EXPECT_EQ(Half.Panel()->BoundsRect(), Bounds(5, 3, 41, 15));
}

TEST(DescriptionScaling, AFormMadeInCodeOrADescriptionWithoutADpiIsNotScaled) {
  TReadForm Read("object Form1: TForm\n  ClientHeight = 100\n  ClientWidth = 201\nend\n");
  EXPECT_EQ(Read.Form->ClientWidth(), 201);
  TOwned<TForm> Made(TCustomForm::CreateNew<TForm>(nullptr));
  Made->SetPixelsPerInch(48);
  Made->SetClientWidth(201);
  EXPECT_EQ(Made->ClientWidth(), 201);
}

// A form whose window is told that it moved to a monitor of another scale
// carries its controls there and takes the rectangle the system suggests;
// back at 96 DPI everything is where it was.
TEST(FormDpiChange, ControlsAndFontsFollowTheWindowAndTheSuggestedRectangleIsTaken) {
  TReadForm Read(DescriptionAt(96));
  TForm* Form = Read.Form.get();
  Form->SetBounds(100, 120, 300, 200);
  Form->Show();
  const TRect Before = Form->BoundsRect();
  auto Tell = [Form](int Dpi, RECT Suggested) {
    return SendMessageW(Form->Handle(), 0x02E0 /* WM_DPICHANGED */, MAKEWPARAM(Dpi, Dpi),
                        reinterpret_cast<LPARAM>(&Suggested));
  };
  EXPECT_EQ(Tell(144, RECT{90, 110, 540, 410}), 0);
  RECT Window{};
  GetWindowRect(Form->Handle(), &Window);
  EXPECT_EQ((TRect{Window.left, Window.top, Window.right, Window.bottom}), (TRect{90, 110, 540, 410}));
  EXPECT_EQ(Read.Panel()->BoundsRect(), Bounds(15, 8, 122, 45));
  EXPECT_EQ(Read.Label()->BoundsRect(), Bounds(5, 2, 60, 23));
  EXPECT_EQ(Read.Panel()->Font()->GetHeight(), -20);
  EXPECT_EQ(Form->Font()->GetHeight(), -17);
  EXPECT_EQ(Form->PixelsPerInch(), 144);

  EXPECT_EQ(Tell(96, RECT{Before.Left, Before.Top, Before.Right, Before.Bottom}), 0);
  EXPECT_EQ(Form->BoundsRect(), Before);
  EXPECT_EQ(Read.Panel()->BoundsRect(), Bounds(10, 5, 81, 30));
  EXPECT_EQ(Read.Label()->BoundsRect(), Bounds(3, 1, 40, 15));
  EXPECT_EQ(Read.Panel()->Font()->GetHeight(), -13);
  EXPECT_EQ(Form->Font()->GetHeight(), -11);
  EXPECT_EQ(Form->PixelsPerInch(), 96);
}

// The MDI children go with their frame: their places and sizes in the
// frame's client window, their fonts and the windows inside them, there and
// back; and a message without a DPI changes nothing inside.
TEST(FormDpiChange, AnMdiFramesChildrenGoWithIt) {
  TOwned<TForm> Frame(TCustomForm::CreateNew<TForm>(nullptr));
  Frame->SetFormStyle(fsMDIForm);
  Frame->SetBoundsRect(Bounds(40, 40, 600, 450));
  Frame->Show();
  TForm* Child = TCustomForm::CreateNew<TForm>(Frame.get());
  Child->SetFormStyle(fsMDIChild);
  Child->SetBoundsRect(Bounds(10, 20, 200, 150));
  Child->Show();
  auto* Inside = New<TWinControl>(Child);
  Inside->SetParent(Child);
  Inside->SetBoundsRect(Bounds(4, 6, 60, 30));
  Application->ProcessMessages();
  const int32_t ChildFont = Child->Font()->GetHeight();
  auto Tell = [&Frame](int Dpi) {
    RECT Suggested{};
    GetWindowRect(Frame->Handle(), &Suggested);
    SendMessageW(Frame->Handle(), 0x02E0 /* WM_DPICHANGED */, MAKEWPARAM(Dpi, Dpi), reinterpret_cast<LPARAM>(&Suggested));
  };
  Tell(144);
  EXPECT_EQ(Child->BoundsRect(), Bounds(15, 30, 300, 225));
  EXPECT_EQ(Inside->BoundsRect(), Bounds(6, 9, 90, 45));
  EXPECT_EQ(Child->Font()->GetHeight(), QvRescaleDpi(ChildFont, 96, 144));
  EXPECT_EQ(Child->PixelsPerInch(), 144);
  Tell(0);
  EXPECT_EQ(Inside->BoundsRect(), Bounds(6, 9, 90, 45));
  Tell(96);
  EXPECT_EQ(Child->BoundsRect(), Bounds(10, 20, 200, 150));
  EXPECT_EQ(Inside->BoundsRect(), Bounds(4, 6, 60, 30));
  EXPECT_EQ(Child->Font()->GetHeight(), ChildFont);
}

}  // namespace
