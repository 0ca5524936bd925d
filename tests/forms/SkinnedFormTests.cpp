// The skinned form on real windows: the frame geometry it reports, what the
// system learns from WM_NCCALCSIZE and WM_NCHITTEST, the frame pixels that
// reach the screen (opaque, translucent and shadowed), the frame buffer's
// sizing, the MDI client window, the settings' side effects and handle
// hygiene over many repaints.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "classlib/Application.h"
#include "classlib/Forms.h"
#include "classlib/Handles.h"
#include "classlib/PlatformRect.h"
#include "classlib/ImageList.h"
#include "forms/QvForms.h"
#include "forms/QvHitTest.h"
#include "render/QvFrameBitmap.h"
#include "render/QvFrameMetrics.h"
#include "tests/forms/ScreenTestSupport.h"

namespace {

using namespace screen_test;
using enum TQvBorderIcon;
using enum TQvWindowState;
using enum TQvBorderStyle;

// A bitmap whose memory can never be had, as when the system runs out of it.
class TUnallocatableBitmap : public TQvBitmap {
 protected:
  // A null section is how the failed allocation reaches the bitmap. The failed capture test
  // expects it to surface as an exception with the text "Can't allocate the DIB handle".
  HBITMAP CreateSection(BITMAPINFO&, void**) override { return nullptr; }
};

// Exposes the frame size and the metrics so that geometry can be checked
// without a window, and counts what the component dispatches.
class TTestSkin : public TQvCustomForm {
 public:
  using TQvCustomForm::TQvCustomForm;
  // When set, these replace the metrics measured from the system, so the expected rectangles of
  // the geometry tests do not depend on the machine's settings. Left empty, the inherited
  // measurement is used, as the window tests need.
  std::optional<TQvFrameMetrics> Metrics;
  // Position changes that do not carry SWP_NOSIZE. One that names the size the window already has
  // counts too, so this counts requests and not real changes of size.
  int SizeMessages = 0;
  // Answers to WM_NCCALCSIZE that measure the client area (WParam 1).
  int FrameMeasures = 0;
  // One entry for each WM_GETTEXT that passed through the window procedure, whoever sent it, so a
  // test has to clear the list before the stretch it wants to count.
  std::vector<intptr_t> GetTextResults;
  // The region the skin gives the window at its size; none when empty.
  std::function<HRGN(int32_t W, int32_t H)> Region;

  // Asked anew for the current window size. The handle is given away to the caller and not kept
  // here, so a test's function has to create a fresh region on each call.
  HRGN CreateFrameRegion() override { return Region ? Region(WindowWidth(), WindowHeight()) : nullptr; }

  // Puts the size straight into the pipeline, which lets layout and hit testing be calculated for
  // a skin that has neither a form nor a window.
  void SetFrameSize(int32_t W, int32_t H) { Pipeline().SetFrameSize(W, H); }
  // The capture of what lies behind the window will fail to be sized.
  void MakeBackgroundUnallocatable() { Pipeline().ReplaceBackgroundBitmap(New<TUnallocatableBitmap>()); }
  // The shadow takes its room from the window and not from around it: with a width of 4, a window
  // 304 wide has a frame 300 wide.
  void SetShadow(int32_t Width) { Pipeline().SetDropShadow(true, Width); }
  // The inherited handler runs first, so the result recorded is the one the sender will see,
  // including a result that the skin itself replaced.
  void AfterWndProc(TObject* Sender, TMessage& Message, bool& Handled) override {
    TQvCustomForm::AfterWndProc(Sender, Message, Handled);
    if (Message.Msg == WM_GETTEXT) GetTextResults.push_back(Message.Result);
  }

 protected:
  TQvFrameMetrics FrameMetrics() const override { return Metrics ? *Metrics : TQvCustomForm::FrameMetrics(); }
  // Counting comes before the inherited dispatch, so the flags are read as the message brought
  // them, before the skin can change the position record.
  void Dispatch(TMessage& Message) override {
    if (Message.Msg == WM_WINDOWPOSCHANGING && !(reinterpret_cast<WINDOWPOS*>(Message.LParam)->flags & SWP_NOSIZE))
      ++SizeMessages;
    // With a zero WParam the message carries a plain rectangle instead of the parameter record.
    // Such calls are left out of the count.
    if (Message.Msg == WM_NCCALCSIZE && Message.WParam) ++FrameMeasures;
    TQvCustomForm::Dispatch(Message);
  }
};

// The expected rectangles below add up from these numbers. The normal client top of 23 is 4 + 19
// and the tool window's 19 is 4 + 15; the buttons are 16 by 14, which is 18 - 2 by 18 - 4, and in
// the tool window 11 by 11, which is 13 - 2 by 15 - 4. Changing a number here means working out
// the geometry cases again.
const TQvFrameMetrics ExampleMetrics{4, 4, 19, 15, 18, 18, 13, 15, 160};

// Runs what is queued now.
void Pump() { Application->ProcessMessages(); }

// Holds the one form a test works on. The skin is created with the form as its owner and goes when
// the form is freed, so a skin pointer must not be used after that.
class SkinnedForm : public ::testing::Test {
 protected:
  // Frees whatever Form still points to, also after a failed assertion. A test that frees the form
  // itself therefore has to set Form to null. The pump then works off messages still queued before
  // the next test starts.
  void TearDown() override {
    TObject::Free(Form);
    Pump();
  }

  // A form with a skin, hooked and loaded the way a form description does it.
  TTestSkin* MakeForm(TRect Bounds, const std::function<void(TTestSkin*)>& Configure = {},
                      TFormStyle Style = fsNormal) {
    // The order matters to the tests: the bounds and the form style are set before the skin
    // exists, Configure runs before the skin is hooked, and the form is shown only after loading.
    // Settings made in Configure are thus in place for the first measuring and painting, while
    // settings made on the returned skin meet a visible window.
    Form = TCustomForm::CreateNew<TForm>(Application);
    Form->SetFormStyle(Style);
    Form->SetBoundsRect(Bounds);
    auto* Skin = New<TTestSkin>(Form);
    if (Configure) Configure(Skin);
    Skin->SetActive(true);
    Skin->Loaded();
    Form->Show();
    Pump();
    return Skin;
  }

  // MakeForm overwrites this without freeing the form it held. A test that makes several forms in
  // turn frees each one first.
  TForm* Form = nullptr;
};

// ---------------------------------------------------------------------------
// Geometry from (state, size, metrics), no window needed.

struct TLayoutCase {
  // Shown in the trace of a failing case, since the cases share one set of expectations.
  const char* Name;
  TQvBorderStyle Style;
  TQvWindowState State;
  TQvBorderIcons Icons;
  // The client area and the caption band are in window coordinates, with the right and bottom
  // edges exclusive: a band of (4, 4, 396, 22) has its last row at 21.
  TRect Client;
  TRect Band;
  // Only the buttons listed are checked. An empty rectangle states that the button must not be
  // laid out; a button left out of the list is not tested in that case.
  std::vector<std::pair<TQvBorderIcon, TRect>> Buttons;
};

TEST(SkinnedFormGeometry, WorkedExamplesOfTheDefaultLayout) {
  // Tray and help are missing on purpose: the normal case expects empty rectangles for both, which
  // shows that an icon outside the set gets no place.
  const TQvBorderIcons Five{qbiClose, qbiSystemMenu, qbiMinimize, qbiMaximize, qbiRollup};
  const TRect None{};
  // Buttons are laid out from the right. In the normal case close ends at 394, 2 short of the
  // band's 396, and starts at 378; maximize ends at 376, again 2 further left; minimize touches it
  // at 360; roll-up ends at 342, 2 left of minimize. Minimized, maximize and roll-up drop out and
  // minimize moves up to 360 to 376. Without a border the band is the whole window, so the system
  // menu becomes a square of its height, 300 by 300.
  const std::vector<TLayoutCase> Cases = {
      {"normal",
       qbsStandard,
       qwsNormal,
       Five,
       Rect(4, 23, 396, 296),
       Rect(4, 4, 396, 22),
       {{qbiSystemMenu, Rect(4, 4, 22, 22)},
        {qbiClose, Rect(378, 6, 394, 20)},
        {qbiMaximize, Rect(360, 6, 376, 20)},
        {qbiMinimize, Rect(344, 6, 360, 20)},
        {qbiRollup, Rect(326, 6, 342, 20)},
        {qbiTray, None},
        {qbiHelp, None}}},
      {"minimized",
       qbsStandard,
       qwsMinimized,
       Five,
       Rect(4, 23, 396, 296),
       Rect(4, 4, 396, 22),
       {{qbiClose, Rect(378, 6, 394, 20)},
        {qbiMinimize, Rect(360, 6, 376, 20)},
        {qbiMaximize, None},
        {qbiRollup, None},
        {qbiHelp, None}}},
      {"tool window",
       qbsToolWindow,
       qwsNormal,
       Five,
       Rect(4, 19, 396, 296),
       Rect(4, 4, 396, 18),
       {{qbiClose, Rect(383, 6, 394, 17)}, {qbiSystemMenu, Rect(4, 4, 18, 18)}, {qbiMinimize, None}}},
      {"no border",
       qbsNone,
       qwsNormal,
       Five,
       Rect(0, 0, 400, 300),
       Rect(0, 0, 400, 300),
       {{qbiClose, Rect(382, 2, 398, 16)}, {qbiSystemMenu, Rect(0, 0, 300, 300)}}},
  };
  for (const TLayoutCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    // A new skin without an owner for each case, so that no style or state is carried over from
    // the case before and no window is involved.
    TTestSkin Skin(nullptr);
    Skin.Metrics = ExampleMetrics;
    Skin.SetFrameSize(400, 300);
    Skin.SetBorderStyle(Case.Style);
    Skin.SetBorderIcons(Case.Icons);
    Skin.SetWindowState(Case.State);
    EXPECT_EQ(Skin.GetClientArea(), Case.Client);
    EXPECT_EQ(Skin.GetCaptionBand(), Case.Band);
    for (const auto& [Icon, R] : Case.Buttons) EXPECT_EQ(Skin.GetButtonRect(Icon), R) << static_cast<int>(Icon);
  }
}

TEST(SkinnedFormGeometry, HitZonesFollowTheFrame) {
  struct TCase {
    TQvWindowState State;
    int32_t X, Y;
    TQvHitZone Zone;
  };
  using enum TQvHitZone;
  // The edges decide the cases. On the left border row 19 still belongs to the corner and row 20
  // no longer does. Column 396 and row 296 count as client although the client rectangle ends
  // there exclusively. Maximized, minimized and rolled up windows have no sizing borders: the same
  // point (1, 100) that is qhzLeft in the normal state is client when maximized or rolled up.
  const TCase Cases[] = {
      {qwsNormal, 200, 100, qhzClient},    {qwsNormal, 200, 10, qhzCaption},  {qwsNormal, 200, 1, qhzTop},
      {qwsNormal, 10, 1, qhzTopLeft},      {qwsNormal, 390, 1, qhzTopRight},  {qwsNormal, 1, 100, qhzLeft},
      {qwsNormal, 1, 19, qhzTopLeft},      {qwsNormal, 1, 20, qhzLeft},       {qwsNormal, 1, 281, qhzBottomLeft},
      {qwsNormal, 398, 100, qhzRight},     {qwsNormal, 200, 298, qhzBottom},  {qwsNormal, 398, 298, qhzBottomRight},
      {qwsNormal, 396, 100, qhzClient},    {qwsNormal, 200, 296, qhzClient},  {qwsNormal, 380, 10, qhzClose},
      {qwsNormal, 10, 10, qhzSystemMenu},  {qwsNormal, 350, 10, qhzMinimize}, {qwsNormal, 365, 10, qhzMaximize},
      {qwsNormal, 330, 10, qhzRollup},     {qwsMaximized, 1, 100, qhzClient}, {qwsMaximized, 200, 1, qhzCaption},
      {qwsMinimized, 398, 298, qhzClient}, {qwsRollup, 200, 298, qhzClient},  {qwsRollup, 1, 100, qhzClient},
  };
  for (const TCase& Case : Cases) {
    TTestSkin Skin(nullptr);
    Skin.Metrics = ExampleMetrics;
    Skin.SetFrameSize(400, 300);
    Skin.SetBorderIcons({qbiClose, qbiSystemMenu, qbiMinimize, qbiMaximize, qbiRollup});
    Skin.SetWindowState(Case.State);
    // The buttons are tested inside the rectangles of the layout test: 350 lies in minimize's 344
    // to 360 and 365 in maximize's 360 to 376. A button wins over the caption it lies in.
    EXPECT_EQ(Skin.HitTestZone(Case.X, Case.Y), Case.Zone)
        << "state " << static_cast<int>(Case.State) << " at " << Case.X << ", " << Case.Y;
  }
}

TEST(SkinnedFormGeometry, TrackSizesAndStateRectangles) {
  TTestSkin Skin(nullptr);
  Skin.Metrics = ExampleMetrics;
  Skin.SetFrameSize(400, 300);
  // With no constraints set, the skin answers with its own smallest size.
  EXPECT_EQ(Skin.GetMinTrackSize(), Point(150, 40));
  // A constraint replaces the skin's own limit even when it is lower, 90 instead of 150, and only
  // in its own direction: the height stays at 40.
  Skin.GetConstraints()->SetMinWidth(90);
  Skin.GetConstraints()->SetMaxHeight(500);
  EXPECT_EQ(Skin.GetMinTrackSize(), Point(90, 40));
  EXPECT_EQ(Skin.GetMaxTrackSize().Y, 500);
  // Without a form: the roll-up stays at the origin and maximizing uses the fallback.
  EXPECT_EQ(Skin.GetRollupRect(), Rect(0, 0, 400, 27));
  EXPECT_EQ(Skin.GetMaximizedRect(), Rect(0, 0, 101, 101));
}

// ---------------------------------------------------------------------------
// On a real window.

TEST_F(SkinnedForm, ConstructionTakesOverTheFormSettings) {
  Form = TCustomForm::CreateNew<TForm>(Application);
  // A border style other than the one expected afterwards, so that the change to bsSizeable can
  // only come from constructing the skin.
  Form->SetBorderStyle(bsDialog);
  auto* Skin = New<TTestSkin>(Form);
  EXPECT_EQ(Form->BorderStyle(), bsSizeable);
  // The form gives up its own caption icons, while the skin starts with a set of its own that
  // includes the tray icon.
  EXPECT_TRUE(Form->BorderIcons().Empty());
  EXPECT_FALSE(Form->AutoScroll());
  // Construction changes the form's settings but does not hook the window yet; that takes
  // SetActive(true).
  EXPECT_FALSE(Skin->GetActive());
  EXPECT_EQ(Skin->GetBlendValue(), 150);
  EXPECT_EQ(Skin->GetMagneticValue(), 20);
  EXPECT_TRUE(Skin->GetBorderIcons().Contains(qbiTray));
  // The size tells the shell which layout of the record it is given, so it has to match the fields
  // that are filled in.
  EXPECT_EQ(Skin->TrayData().cbSize, NOTIFYICONDATAA_V1_SIZE);
  EXPECT_EQ(Skin->TrayData().uCallbackMessage, QM_TRAYNOTIFY);
  EXPECT_EQ(Skin->TrayData().uFlags, static_cast<UINT>(NIF_MESSAGE | NIF_ICON | NIF_TIP));
  // The window that receives the tray messages exists from construction on, before the skin is
  // active.
  EXPECT_TRUE(IsWindow(Skin->TrayWindow()));
}

TEST_F(SkinnedForm, ClientAreaAndHitTestsOnTheWindow) {
  TTestSkin* Skin = MakeForm(Bounds(100, 120, 400, 300));
  // The points below are counted from a frame 400 wide, so a window that came out at another size
  // makes them meaningless and ends the test here.
  ASSERT_EQ(Skin->FrameWidth(), 400);
  const TRect C = Skin->GetClientArea();
  HWND Wnd = Form->Handle();
  RECT Window, Client;
  GetWindowRect(Wnd, &Window);
  GetClientRect(Wnd, &Client);
  POINT Origin{0, 0};
  // The client origin mapped to the screen, less the window's corner, gives the offset of the
  // client area inside the window. That is what the system really uses, independent of what the
  // skin reports.
  ClientToScreen(Wnd, &Origin);
  EXPECT_EQ(Origin.x - Window.left, C.Left);
  EXPECT_EQ(Origin.y - Window.top, C.Top);
  EXPECT_EQ(Client.right, C.Right - C.Left);
  EXPECT_EQ(Client.bottom, C.Bottom - C.Top);

  const TRect Close = Skin->GetButtonRect(qbiClose);
  struct TCase {
    int32_t X, Y;
    LRESULT Expected;
  };
  // Points relative to the window's corner. The caption is tried 5 rows above the client area and
  // at column 200, clear of the buttons; its height depends on the system, so it is not written as
  // a number.
  const TCase Cases[] = {{200, 150, HTCLIENT},
                         {200, C.Top - 5, HTCAPTION},
                         {1, 150, HTLEFT},
                         {398, 150, HTRIGHT},
                         {200, 1, HTTOP},
                         {200, 298, HTBOTTOM},
                         {2, 2, HTTOPLEFT},
                         {397, 2, HTTOPRIGHT},
                         {2, 297, HTBOTTOMLEFT},
                         {397, 297, HTBOTTOMRIGHT},
                         {Close.Left + 2, Close.Top + 2, HTCLOSE}};
  for (const TCase& Case : Cases) {
    // WM_NCHITTEST carries screen coordinates, so the window's corner is added.
    LPARAM Point = MAKELPARAM(Window.left + Case.X, Window.top + Case.Y);
    EXPECT_EQ(SendMessageA(Wnd, WM_NCHITTEST, 0, Point), Case.Expected) << Case.X << ", " << Case.Y;
  }
  // Without sizing and moving, the left border and the caption answer as client area, which keeps
  // the system from starting a drag there. The close button must go on working.
  Skin->SetCanResize(false);
  Skin->SetCanMove(false);
  EXPECT_EQ(SendMessageA(Wnd, WM_NCHITTEST, 0, MAKELPARAM(Window.left + 1, Window.top + 150)), HTCLIENT);
  EXPECT_EQ(SendMessageA(Wnd, WM_NCHITTEST, 0, MAKELPARAM(Window.left + 200, Window.top + C.Top - 5)), HTCLIENT);
  EXPECT_EQ(SendMessageA(Wnd, WM_NCHITTEST, 0, MAKELPARAM(Window.left + Close.Left + 2, Window.top + Close.Top + 2)),
            HTCLOSE);
}

TEST_F(SkinnedForm, FrameOnScreenEqualsTheFrameBitmap) {
  TTestSkin* Skin = MakeForm(Bounds(60, 80, 320, 200));
  // Sets the active look by message, so the picture does not depend on whether the test's window
  // really has the focus.
  SendMessageA(Form->Handle(), WM_NCACTIVATE, 1, 0);
  Pump();
  RECT Window;
  GetWindowRect(Form->Handle(), &Window);
  const TRect C = Skin->GetClientArea();
  TQvBitmap* Frame = Skin->FrameBitmap();
  // Four strips around the client area that do not overlap: the upper and lower ones take the full
  // width, the side ones only the rows between them.
  const TRect Bands[] = {Rect(0, 0, 320, C.Top), Rect(0, C.Bottom, 320, 200), Rect(0, C.Top, C.Left, C.Bottom),
                         Rect(C.Right, C.Top, 320, C.Bottom)};
  // Set back to zero at the start of each count, because the lambda runs repeatedly while waiting.
  // The check at the end keeps empty bands from passing as a match; a full-width band gives 64
  // samples for each row tried.
  int Compared = 0;
  auto Mismatches = [&] {
    int Count = 0;
    Compared = 0;
    for (const TRect& Band : Bands)
      for (int32_t Y = Band.Top; Y < Band.Bottom; Y += 3)
        for (int32_t X = Band.Left; X < Band.Right; X += 5) {
          ++Compared;
          // Rows are addressed by the bitmap's own width. The frame bitmap is sized in steps and
          // can be wider than the window, as 200 for a window of 151.
          if (ScreenPixel(Window.left + X, Window.top + Y) != PixelToRGB(Frame->Bits()[Y * Frame->Width() + X]))
            ++Count;
        }
    return Count;
  };
  // What was painted can reach the screen a little later, so this waits for the match. The check
  // after it counts again and reports how many points still differ.
  PumpUntil([&] { return Mismatches() == 0; });
  EXPECT_EQ(Mismatches(), 0);
  EXPECT_GT(Compared, 100);
}

TEST_F(SkinnedForm, CaptionGradientFollowsActivation) {
  TTestSkin* Skin = MakeForm(Bounds(60, 80, 320, 200));
  const TRect B = Skin->GetCaptionBand();
  RECT Window;
  GetWindowRect(Form->Handle(), &Window);
  // The row under the buttons and the icon shows the gradient alone.
  const int32_t Row = B.Bottom - 1;
  // Waits only for the colour at the left end, then reads both ends, so a failure shows the
  // colours found instead of just a timeout.
  auto Ends = [&](COLORREF Start) {
    PumpUntil([&] { return ScreenPixel(Window.left + B.Left, Window.top + Row) == Start; });
    // The band's right edge is exclusive, so its last painted column is one to the left.
    return std::pair(ScreenPixel(Window.left + B.Left, Window.top + Row),
                     ScreenPixel(Window.left + B.Right - 1, Window.top + Row));
  };
  // The tolerance is for the far end of the gradient; the near end has to be the system colour
  // exactly.
  auto Near = [](COLORREF A, COLORREF B) {
    return std::abs(GetRValue(A) - GetRValue(B)) <= 2 && std::abs(GetGValue(A) - GetGValue(B)) <= 2 &&
           std::abs(GetBValue(A) - GetBValue(B)) <= 2;
  };
  SendMessageA(Form->Handle(), WM_NCACTIVATE, 1, 0);
  auto [ActiveStart, ActiveEnd] = Ends(GetSysColor(COLOR_ACTIVECAPTION));
  EXPECT_EQ(ActiveStart, GetSysColor(COLOR_ACTIVECAPTION));
  EXPECT_TRUE(Near(ActiveEnd, GetSysColor(COLOR_GRADIENTACTIVECAPTION)));
  SendMessageA(Form->Handle(), WM_NCACTIVATE, 0, 0);
  auto [InactiveStart, InactiveEnd] = Ends(GetSysColor(COLOR_INACTIVECAPTION));
  EXPECT_EQ(InactiveStart, GetSysColor(COLOR_INACTIVECAPTION));
  EXPECT_TRUE(Near(InactiveEnd, GetSysColor(COLOR_GRADIENTINACTIVECAPTION)));
  EXPECT_FALSE(Skin->FormActive());
}

TEST_F(SkinnedForm, LongTitleEndsInAnEllipsis) {
  TTestSkin* Skin = MakeForm(Bounds(60, 80, 320, 200));
  const TRect B = Skin->GetCaptionBand();
  // The title starts after a square as wide as the caption is high, where the icon has its place.
  const TRect T = Rect(B.Left + (B.Bottom - B.Top), B.Top, B.Right, B.Bottom);
  // The title may run up to seven system button widths before the window's right edge. The width
  // is the system's, so the expected text is measured at run time instead of being written down.
  const int32_t Room = 320 - T.Left - 7 * GetSystemMetrics(SM_CXSIZE);
  const std::string Long(60, 'W');
  // The shortened title, measured here in the caption font on our own.
  std::string Expected;
  {
    TMemoryDC DC(CreateCompatibleDC(nullptr));
    // Declared after the memory device context and so destroyed before it: the font selection ends
    // while the context still exists.
    TSelectObject Font(DC.Get(), CaptionFont->GetHandle());
    auto Width = [&](const std::string& S) {
      SIZE Size{};
      GetTextExtentPoint32A(DC.Get(), S.c_str(), static_cast<int>(S.size()), &Size);
      return Size.cx;
    };
    // If the long title fitted, nothing would be shortened and the comparison below would prove
    // nothing.
    ASSERT_GT(Width(Long), Room);
    while (Width(Expected + "W...") <= Room) Expected += 'W';
    // The loop measured each further letter together with the dots, so this is the longest run of
    // letters that still fits once the dots are added.
    Expected += "...";
  }
  // Returns a copy of the title area's pixels with the alpha byte masked off. Each call sets its
  // own caption and redraws, so the order in which the two sides of a comparison are evaluated
  // does not matter.
  auto FrameCaption = [&](const std::string& Caption) {
    Form->SetCaption(Caption);
    Pump();
    Skin->RedrawFrame();
    std::vector<TQvPixel> Pixels;
    TQvBitmap* Frame = Skin->FrameBitmap();
    for (int32_t Y = B.Top; Y < B.Bottom; ++Y)
      for (int32_t X = T.Left; X < 320 - 7 * GetSystemMetrics(SM_CXSIZE); ++X)
        Pixels.push_back(Frame->Bits()[Y * Frame->Width() + X] & 0xFFFFFF);
    return Pixels;
  };
  EXPECT_EQ(FrameCaption(Long), FrameCaption(Expected));
  // The counter-check: the same letters without the dots give a different picture, so the match
  // above really depends on the ellipsis.
  EXPECT_NE(FrameCaption(Long), FrameCaption(Expected.substr(0, Expected.size() - 3)));
}

TEST_F(SkinnedForm, TranslucentFrameIsBlendedOverWhatWasBehind) {
  const COLORREF Behind = RGB(200, 40, 90);
  // Created before the form, so that its colour is on the screen when the translucent window
  // captures what lies behind it.
  TBackdrop Backdrop(Behind, RECT{0, 0, 700, 600});
  TTestSkin* Skin = MakeForm(Bounds(100, 100, 320, 200), [](TTestSkin* S) {
    S->SetBlend(true);
    S->SetBlendValue(128);
  });
  SendMessageA(Form->Handle(), WM_NCACTIVATE, 1, 0);
  Pump();
  RECT Window;
  GetWindowRect(Form->Handle(), &Window);
  // The face colour with its alpha byte replaced by 0x80, which is the blend value of 128 set
  // above.
  const TQvPixel Face = (ColorToPixel(clBtnFace, 255) & 0xFFFFFF) | 0x80000000u;
  const COLORREF Expected = PixelToRGB(BlendPixel(Face, RGBToPixel(Behind)));
  // The face-coloured bands inside the raised edge, left and bottom.
  PumpUntil([&] { return ScreenPixel(Window.left + 160, Window.top + 197) == Expected; });
  EXPECT_EQ(ScreenPixel(Window.left + 2, Window.top + 100), Expected);
  EXPECT_EQ(ScreenPixel(Window.left + 3, Window.top + 150), Expected);
  EXPECT_EQ(ScreenPixel(Window.left + 160, Window.top + 197), Expected);
  // The blending is done in the frame bitmap and not only on the way to the screen. The alpha byte
  // is masked off because only the colour is compared.
  EXPECT_EQ(Skin->FrameBitmap()->Bits()[100 * Skin->FrameBitmap()->Width() + 2] & 0xFFFFFF,
            BlendPixel(Face, RGBToPixel(Behind)) & 0xFFFFFF);
}

TEST_F(SkinnedForm, ShadowIsBlendedOverWhatWasBehind) {
  const COLORREF Behind = RGB(30, 160, 220);
  TBackdrop Backdrop(Behind, RECT{0, 0, 700, 600});
  // The window is 304 by 204, so with a shadow of 4 the frame covers 300 by 200 and the shadow
  // lies in columns 300 to 303 and rows 200 to 203.
  TTestSkin* Skin = MakeForm(Bounds(100, 100, 304, 204), [](TTestSkin* S) { S->SetShadow(4); });
  Pump();
  ASSERT_EQ(Skin->FrameWidth(), 300);
  ASSERT_EQ(Skin->WindowWidth(), 304);
  RECT Window;
  GetWindowRect(Form->Handle(), &Window);
  const TQvPixel Back = RGBToPixel(Behind);
  struct TCase {
    int32_t X, Y;
    TQvPixel Shadow;
  };
  // The shadow fades outward: at row 100 its alpha is 0xB0 in column 301 and 0x70 in column 303.
  // At row 1 on the right and column 1 at the bottom it has an alpha of 1 and is hardly visible,
  // since the shadow is set off from the upper right and lower left corners.
  const TCase Cases[] = {{301, 1, 0x01FFFFFF}, {301, 100, 0xB05F5F5F}, {303, 100, 0x707F7F7F},
                         {1, 202, 0x01FFFFFF}, {150, 202, 0xB05F5F5F}, {302, 203, 0xB05F5F5F}};
  // Waits until all the points match at once; the loop after it tests them singly, so a failure
  // names the point.
  PumpUntil([&] {
    for (const TCase& Case : Cases)
      if (ScreenPixel(Window.left + Case.X, Window.top + Case.Y) != PixelToRGB(BlendPixel(Case.Shadow, Back)))
        return false;
    return true;
  });
  for (const TCase& Case : Cases)
    EXPECT_EQ(ScreenPixel(Window.left + Case.X, Window.top + Case.Y), PixelToRGB(BlendPixel(Case.Shadow, Back)))
        << Case.X << ", " << Case.Y;
}

// Where the system puts the client area: the frame's client area, whatever
// brought the window up. Region changes of translucent and shadowed forms on
// show, and the first show of a form hooked in code without being loaded,
// ask for the frame with position changes that neither move nor size; their
// position record then carries no rectangle.
TEST_F(SkinnedForm, TheSystemsClientRectangleIsTheFramesClientArea) {
  struct TCase {
    const char* Name;
    std::function<void(TTestSkin*)> Configure;
  };
  // The opaque case has an empty function, which MakeForm and the second loop below test for
  // before calling.
  const TCase Cases[] = {
      {"opaque", {}},
      {"translucent", [](TTestSkin* S) { S->SetBlend(true); }},
      {"shadowed", [](TTestSkin* S) { S->SetShadow(4); }},
      {"translucent, fixed in place",
       [](TTestSkin* S) {
         S->SetBlend(true);
         S->SetCanMove(false);
       }},
      {"tool window", [](TTestSkin* S) { S->SetBorderStyle(qbsToolWindow); }},
  };
  // Builds the rectangle from what the system reports, the client origin relative to the window
  // and the client size, and compares it with the skin's own in one step.
  auto Check = [](HWND Wnd, TTestSkin* Skin) {
    RECT Window{}, Client{};
    GetWindowRect(Wnd, &Window);
    GetClientRect(Wnd, &Client);
    POINT Origin{0, 0};
    ClientToScreen(Wnd, &Origin);
    const TRect C = Skin->GetClientArea();
    EXPECT_EQ(Rect(Origin.x - Window.left, Origin.y - Window.top, Origin.x - Window.left + Client.right,
                   Origin.y - Window.top + Client.bottom),
              C);
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TTestSkin* Skin = MakeForm(Bounds(100, 100, 320, 200), Case.Configure);
    Check(Form->Handle(), Skin);
    // A frame change that neither moves nor sizes, as a region change or a
    // changed style brings.
    SetWindowPos(Form->Handle(), nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Check(Form->Handle(), Skin);
    // Taking the region away makes the system calculate the frame once more, again without a move
    // or a new size.
    SetWindowRgn(Form->Handle(), nullptr, TRUE);
    Check(Form->Handle(), Skin);
    // Freed and cleared before the next case, because MakeForm would otherwise lose the pointer to
    // this form.
    TObject::Free(Form);
    Form = nullptr;
    Pump();
  }
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(std::string(Case.Name) + ", hooked in code and not loaded");
    Form = TCustomForm::CreateNew<TForm>(Application);
    Form->SetBoundsRect(Bounds(100, 100, 320, 200));
    auto* Skin = New<TTestSkin>(Form);
    if (Case.Configure) Case.Configure(Skin);
    // Hooked as in MakeForm, but Loaded is not called, so the first show has to bring the frame by
    // itself.
    Skin->SetActive(true);
    Form->Show();
    Pump();
    Check(Form->Handle(), Skin);
    TObject::Free(Form);
    Form = nullptr;
    Pump();
  }
  // A form that is on the screen already takes the frame when it is hooked.
  Form = TCustomForm::CreateNew<TForm>(Application);
  Form->SetBoundsRect(Bounds(100, 100, 320, 200));
  Form->Show();
  Pump();
  // The window exists with the system's frame at this point, so hooking has to have the client
  // area measured again without a resize to prompt it.
  auto* Skin = New<TTestSkin>(Form);
  Skin->SetActive(true);
  Pump();
  Check(Form->Handle(), Skin);
  EXPECT_EQ(Skin->FrameWidth(), 320);
  // Unhooked again, the system's own frame comes back.
  Skin->SetActive(false);
  Pump();
  RECT Window{}, Client{};
  GetWindowRect(Form->Handle(), &Window);
  GetClientRect(Form->Handle(), &Client);
  // Works out the system's border for the styles the window has now: the rectangle is enlarged
  // from a client to a window, and the growth in width is taken off 320. If it became -8 to 328,
  // the growth would be 16 and the client 304 wide.
  RECT Expected{0, 0, 320, 200};
  AdjustWindowRectEx(&Expected, GetWindowLongA(Form->Handle(), GWL_STYLE), FALSE,
                     GetWindowLongA(Form->Handle(), GWL_EXSTYLE));
  EXPECT_EQ(Client.right, 320 - (Expected.right - Expected.left - 320));
}

// The position record of a frame calculation is the caller's: a call that
// neither moves nor sizes leaves its rectangle zero (or stale), and the
// proposed window rectangle is the first of the parameters.
TEST_F(SkinnedForm, FrameCalculationTakesWhatThePositionRecordDoesNotCarryFromTheProposedRectangle) {
  TTestSkin* Skin = MakeForm(Bounds(100, 100, 320, 200));
  const TRect C = Skin->GetClientArea();
  struct TCase {
    const char* Name;
    UINT Flags;
    int X, Y, CX, CY;
    RECT Proposed;
    RECT Expected;
  };
  // Values that must not be used are made wrong on purpose. When the record both moves and sizes,
  // the proposed rectangle is a useless 1 by 1. When it only sizes, its position of 0, 0 must lose
  // to the proposed 100, 100. When it only moves, the size comes from the proposed rectangle, 350
  // - 30 = 320.
  const TCase Cases[] = {
      {"moves and sizes", 0, 10, 20, 320, 200, {0, 0, 1, 1}, {10 + C.Left, 20 + C.Top, 10 + C.Right, 20 + C.Bottom}},
      {"neither",
       SWP_NOMOVE | SWP_NOSIZE,
       0,
       0,
       0,
       0,
       {100, 100, 420, 300},
       {100 + C.Left, 100 + C.Top, 100 + C.Right, 100 + C.Bottom}},
      {"sizes only",
       SWP_NOMOVE,
       0,
       0,
       320,
       200,
       {100, 100, 420, 300},
       {100 + C.Left, 100 + C.Top, 100 + C.Right, 100 + C.Bottom}},
      {"moves only",
       SWP_NOSIZE,
       30,
       40,
       0,
       0,
       {30, 40, 350, 240},
       {30 + C.Left, 40 + C.Top, 30 + C.Right, 40 + C.Bottom}},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    WINDOWPOS Pos{Form->Handle(), nullptr, Case.X, Case.Y, Case.CX, Case.CY, Case.Flags | SWP_FRAMECHANGED};
    NCCALCSIZE_PARAMS Params{};
    // The first rectangle works both ways: the proposed window goes in and the client area comes
    // out, both in the same coordinates. The record and the parameters only have to last for the
    // call, since SendMessage returns after the message is handled.
    Params.rgrc[0] = Case.Proposed;
    Params.lppos = &Pos;
    // Zero tells the system to take the first rectangle as the new client area without the other
    // two as areas to keep.
    EXPECT_EQ(SendMessageA(Form->Handle(), WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&Params)), 0);
    EXPECT_EQ(Rect(Params.rgrc[0].left, Params.rgrc[0].top, Params.rgrc[0].right, Params.rgrc[0].bottom),
              Rect(Case.Expected.left, Case.Expected.top, Case.Expected.right, Case.Expected.bottom));
  }
}

// While the screen behind a translucent window is captured, the window is
// hidden behind an empty region. A capture that fails must not leave it
// invisible, and the failure goes to the application's exception handling.
TEST_F(SkinnedForm, AFailedBackgroundCaptureLeavesTheWindowVisibleAndIsReported) {
  std::vector<std::string> Reported;
  Application->SetOnException([&](TObject*, const std::exception& E) { Reported.push_back(E.what()); });
  // The handler refers to the local list, so it has to be gone before the list is. This object is
  // declared after the list and is destroyed first, however the test ends.
  struct TResetHandler {
    ~TResetHandler() { Application->SetOnException(nullptr); }
  } ResetHandler;
  const COLORREF Behind = RGB(10, 200, 30);
  TBackdrop Backdrop(Behind, RECT{0, 0, 700, 600});
  // Built by hand instead of with MakeForm, because the bitmap has to be replaced after loading
  // and before the first show, when the capture takes place.
  Form = TCustomForm::CreateNew<TForm>(Application);
  Form->SetBoundsRect(Bounds(100, 100, 320, 200));
  auto* Skin = New<TTestSkin>(Form);
  Skin->SetBlend(true);
  Skin->SetCanMove(false);
  Skin->SetActive(true);
  Skin->Loaded();
  Skin->MakeBackgroundUnallocatable();
  Form->Show();
  Pump();
  // Comparing the whole list also checks that the failure is reported exactly once.
  EXPECT_EQ(Reported, std::vector<std::string>{"Can't allocate the DIB handle"});
  // No region at all: the window is whole again.
  TRegionHandle Region(CreateRectRgn(0, 0, 0, 0));
  // ERROR means that the window has no region. An empty region left behind would give a different
  // answer and would keep the window from being seen.
  EXPECT_EQ(GetWindowRgn(Form->Handle(), Region.Get()), ERROR);
  EXPECT_TRUE(IsWindowVisible(Form->Handle()));
  // The frame is on the screen, not what was behind it.
  RECT Window;
  GetWindowRect(Form->Handle(), &Window);
  const TRect C = Skin->GetClientArea();
  EXPECT_TRUE(PumpUntil([&] { return ScreenPixel(Window.left + 2, Window.top + C.Top + 20) != Behind; }));
}

// Setting a region is a frame change of its own. A size change sets it only
// when the skin gives one, or when one must go; then always, at the new size.
TEST_F(SkinnedForm, ASizeChangeSetsTheRegionOnlyWhenTheSkinGivesOneOrOneMustGo) {
  TTestSkin* Skin = MakeForm(Bounds(50, 50, 300, 200));
  Pump();
  // Counts the client measurements made while the bounds are set. Nothing is pumped in between, so
  // posted work does not enter the count.
  auto Resize = [&](int32_t W, int32_t H) {
    const int Before = Skin->FrameMeasures;
    Form->SetBoundsRect(Bounds(50, 50, W, H));
    return Skin->FrameMeasures - Before;
  };
  // No value stands for a window without a region, which is different from a region with an empty
  // box.
  auto RegionBox = [&] {
    RECT Box{};
    return GetWindowRgnBox(Form->Handle(), &Box) == ERROR ? std::optional<TRect>{} : FromRECT(Box);
  };
  // Without a region only the size change itself measures the client area.
  EXPECT_EQ(Resize(320, 210), 1);
  EXPECT_EQ(RegionBox(), std::nullopt);

  Skin->Region = [](int32_t W, int32_t H) { return CreateRectRgn(0, 0, W - 5, H - 5); };
  // Two sizes in a row show that the region is made again each time and not left at the first: 330
  // by 220 gives a box of 325 by 215, then 340 by 230 gives 335 by 225. The second measurement is
  // the one that setting the region causes.
  for (const TSize Size : {TSize{330, 220}, TSize{340, 230}}) {
    EXPECT_EQ(Resize(Size.cx, Size.cy), 2) << Size.cx;
    EXPECT_EQ(RegionBox(), std::optional<TRect>(Rect(0, 0, Size.cx - 5, Size.cy - 5))) << Size.cx;
  }

  Skin->Region = nullptr;
  // The last region still has to be removed, which costs a second measurement once. The resize
  // after it is back to one.
  EXPECT_EQ(Resize(350, 240), 2);
  EXPECT_EQ(RegionBox(), std::nullopt);
  EXPECT_EQ(Resize(360, 250), 1);
  // The window is painted whole at its last size.
  EXPECT_EQ(Skin->WindowWidth(), 360);
  EXPECT_EQ(Skin->WindowHeight(), 250);
}

TEST_F(SkinnedForm, FrameBufferGrowsAndShrinksInSteps) {
  // The lower limits allow the small steps below; a greater minimum width would hold the window
  // wider than the 120 asked for.
  TTestSkin* Skin = MakeForm(Bounds(50, 50, 300, 200), [](TTestSkin* S) {
    S->GetConstraints()->SetMinWidth(100);
    S->GetConstraints()->SetMinHeight(40);
  });
  struct TStep {
    int32_t W, H, BitmapW, BitmapH;
  };
  // The sizes fit steps of 50, always going to the next step above: 120 by 80 gives 150 by 100. A
  // window of 150 by 100 fills that bitmap exactly and keeps it. One more column makes it too
  // small, and then both directions are sized anew, so the height of 100 becomes 150 although it
  // had not changed. The last step shrinks it again.
  const TStep Steps[] = {{120, 80, 150, 100}, {150, 100, 150, 100}, {151, 100, 200, 150}, {120, 80, 150, 100}};
  for (const TStep& Step : Steps) {
    Form->SetBoundsRect(Bounds(50, 50, Step.W, Step.H));
    // Read without pumping: the bitmap has its new size by the time setting the bounds returns.
    EXPECT_EQ(Skin->FrameBitmap()->Width(), Step.BitmapW) << Step.W << " x " << Step.H;
    EXPECT_EQ(Skin->FrameBitmap()->Height(), Step.BitmapH) << Step.W << " x " << Step.H;
  }
}

TEST_F(SkinnedForm, SettingsRefreshTheFrameWithTwoSizeChanges) {
  TTestSkin* Skin = MakeForm(Bounds(50, 50, 300, 200));
  // Each setter gives a value different from the current one, and they build on each other: the
  // later ones run on a translucent form.
  const std::vector<std::function<void()>> Setters = {[&] { Skin->SetBlend(true); },
                                                      [&] { Skin->SetBlendValue(90); },
                                                      [&] { Skin->SetBorderStyle(qbsToolWindow); },
                                                      [&] { Skin->SetBorderIcons({qbiClose}); },
                                                      [&] { Skin->SetCanMove(false); },
                                                      [&] { Skin->SetCanResize(false); }};
  for (size_t I = 0; I < Setters.size(); ++I) {
    // Reset before each setter, so the count belongs to that one alone.
    Skin->SizeMessages = 0;
    Setters[I]();
    EXPECT_EQ(Skin->SizeMessages, 2) << "setter " << I;
  }
  // The two size changes cancel out, so the window keeps its width after all the setters.
  EXPECT_EQ(Form->Width(), 300);
}

TEST_F(SkinnedForm, QueryBlendAnswersOnlyWhileTranslucent) {
  TTestSkin* Skin = MakeForm(Bounds(50, 50, 300, 200));
  EXPECT_EQ(SendMessageA(Form->Handle(), QM_QUERYBLEND, 0, 0), 0);
  Skin->SetBlend(true);
  EXPECT_EQ(SendMessageA(Form->Handle(), QM_QUERYBLEND, 0, 0), 1);
  Skin->SetBlend(false);
  EXPECT_EQ(SendMessageA(Form->Handle(), QM_QUERYBLEND, 0, 0), 0);
}

TEST_F(SkinnedForm, CaptionLengthChangeReturnsZeroOnce) {
  TTestSkin* Skin = MakeForm(Bounds(50, 50, 300, 200));
  // The message returns the number of characters copied, which is why the result can be compared
  // with the caption's length.
  auto ReadCaption = [&] {
    char Buffer[64];
    return SendMessageA(Form->Handle(), WM_GETTEXT, sizeof(Buffer), reinterpret_cast<LPARAM>(Buffer));
  };
  auto Zeros = [&] {
    int N = 0;
    for (intptr_t R : Skin->GetTextResults) N += R == 0;
    return N;
  };
  // Brings the caption to a known length of 7 and reads it once, so that a zero still due from
  // this change is used up before the list is cleared.
  Form->SetCaption("Seven!!");
  Pump();
  ReadCaption();
  Skin->GetTextResults.clear();
  Form->SetCaption("A longer caption");
  Pump();
  // Three reads and a single zero among all the recorded answers: the change of length from 7 to
  // 16 is answered with zero once, and reads after that give the real length.
  for (int I = 0; I < 3; ++I) ReadCaption();
  EXPECT_EQ(Zeros(), 1);
  EXPECT_EQ(ReadCaption(), 16);
  // The same length again does not pass through the path.
  Skin->GetTextResults.clear();
  // Cut off on purpose to have 16 characters, like the caption before it.
  Form->SetCaption("A shorter captio");
  Pump();
  EXPECT_EQ(ReadCaption(), 16);
  EXPECT_EQ(Zeros(), 0);
  // Once the posted message ran, the caption style is back.
  EXPECT_TRUE(GetWindowLongA(Form->Handle(), GWL_STYLE) & WS_CAPTION);
}

TEST_F(SkinnedForm, MDIClientShowsTheFormBackgroundAndLetsHitsThrough) {
  COLORREF Painted = RGB(10, 200, 30);
  TTestSkin* Skin = MakeForm(
      Bounds(80, 60, 400, 300),
      [&](TTestSkin* S) {
        // The handler is called long after this configuring function has returned, so it keeps its
        // own copies of the skin pointer and the colour.
        S->SetOnPaint([S, Painted](TCanvas* Canvas) {
          const TRect C = S->GetClientArea();
          TBrushHandle Brush(CreateSolidBrush(Painted));
          // A square of 30 pixels in window coordinates, starting 10 in from the client area. The
          // client point (20, 20) tested below lies in it and (100, 100) outside, where the plain
          // background has to show.
          RECT R{C.Left + 10, C.Top + 10, C.Left + 40, C.Top + 40};
          FillRect(Canvas->GetHandle(), &R, Brush.Get());
        });
      },
      fsMDIForm);
  HWND Client = Form->ClientHandle();
  ASSERT_NE(Client, nullptr);
  // The sunken edge would take up room between the frame and the client window and show as a
  // border inside the skin.
  EXPECT_FALSE(GetWindowLongA(Client, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
  InvalidateRect(Client, nullptr, TRUE);
  UpdateWindow(Client);
  Pump();
  POINT Origin{0, 0};
  ClientToScreen(Client, &Origin);
  PumpUntil([&] { return ScreenPixel(Origin.x + 20, Origin.y + 20) == Painted; });
  EXPECT_EQ(ScreenPixel(Origin.x + 20, Origin.y + 20), Painted);
  EXPECT_EQ(ScreenPixel(Origin.x + 100, Origin.y + 100), GetSysColor(COLOR_BTNFACE));
  // HTTRANSPARENT makes the system go on to the window underneath, here the form, which can then
  // answer the mouse itself.
  EXPECT_EQ(SendMessageA(Client, WM_NCHITTEST, 0, MAKELPARAM(Origin.x + 100, Origin.y + 100)), HTTRANSPARENT);
  // The form itself paints nothing for an untagged erase.
  EXPECT_EQ(SendMessageA(Form->Handle(), WM_ERASEBKGND, 0, 0), 1);
}

TEST_F(SkinnedForm, FreeingTheSkinGivesTheMDIClientItsProcedureBack) {
  MakeForm(Bounds(80, 60, 400, 300), {}, fsMDIForm);
  HWND Client = Form->ClientHandle();
  // Read after the skin has hooked the client window, so this is the skin's procedure and must no
  // longer be in place once the skin is freed.
  LONG_PTR Subclassed = GetWindowLongPtrA(Client, GWLP_WNDPROC);
  TQvCustomForm* Skin = nullptr;
  for (int I = 0; I < Form->ComponentCount(); ++I)
    if (auto* S = dynamic_cast<TQvCustomForm*>(Form->Components(I))) Skin = S;
  ASSERT_NE(Skin, nullptr);
  // Only the skin goes; the form and its client window live on and have to keep working without
  // it.
  TObject::Free(Skin);
  EXPECT_NE(GetWindowLongPtrA(Client, GWLP_WNDPROC), Subclassed);
  // The client window answers with its own procedure again.
  POINT Origin{0, 0};
  ClientToScreen(Client, &Origin);
  EXPECT_NE(SendMessageA(Client, WM_NCHITTEST, 0, MAKELPARAM(Origin.x + 50, Origin.y + 50)), HTTRANSPARENT);
}

TEST_F(SkinnedForm, ApplicationChainSurvivesAFreedMember) {
  int Calls = 0;
  // Set before either skin is hooked, so it is the handler that the chain has to reach in the end.
  Application->SetOnMinimize([&](TObject*) { ++Calls; });
  TForm* Other = TCustomForm::CreateNew<TForm>(Application);
  auto* First = New<TTestSkin>(Other);
  First->SetActive(true);
  TTestSkin* Second = MakeForm(Bounds(50, 50, 300, 200));
  SendMessageA(Other->Handle(), WM_NCACTIVATE, 1, 0);
  SendMessageA(Form->Handle(), WM_NCACTIVATE, 1, 0);
  First->SetMinimizeApplication(false);  // keeps the test from minimizing anything
  Second->SetMinimizeApplication(false);
  TObject::Free(Other);  // frees the first member, which the second still holds
  // Minimizing goes through the second skin's handler. It has to get past the freed first one and
  // reach the application's own handler exactly once.
  Application->GetOnMinimize()(nullptr);
  EXPECT_EQ(Calls, 1);
  TObject::Free(Form);
  // Cleared so that the teardown does not free the form a second time.
  Form = nullptr;
  // The application has its own handler back.
  Application->GetOnMinimize()(nullptr);
  EXPECT_EQ(Calls, 2);
  // The handler counts into a local variable and must not outlive the test.
  Application->SetOnMinimize(nullptr);
}

TEST_F(SkinnedForm, NoHandleLeaksOverManyRepaints) {
  TTestSkin* Skin = MakeForm(Bounds(50, 50, 300, 200));
  Pump();
  // Taken once the form has been shown and its messages handled, so that what the first painting
  // creates is already part of the starting count.
  const long Gdi = THandleCounter::LiveGdi(), User = THandleCounter::LiveUser();
  for (int I = 0; I < 1000; ++I) {
    // The widths run from 300 to 419 and the heights from 200 to 269 with different periods, so
    // the frame bitmap is made larger and smaller many times in varying combinations.
    Form->SetBoundsRect(Bounds(50, 50, 300 + (I % 120), 200 + (I % 70)));
    // The activation changes with each round, so both looks of the caption are painted at changing
    // sizes.
    SendMessageA(Form->Handle(), WM_NCACTIVATE, I % 2, 0);
    SendMessageA(Form->Handle(), WM_NCPAINT, 1, 0);
    SendMessageA(Form->Handle(), WM_ERASEBKGND, 0, 0);
  }
  Skin->RedrawFrame();
  Pump();
  EXPECT_EQ(THandleCounter::LiveGdi(), Gdi);
  EXPECT_EQ(THandleCounter::LiveUser(), User);
}

// The frame bands of the frame bitmap, colour only.
std::vector<TQvPixel> FrameBands(TTestSkin* Skin) {
  // Collects row by row and leaves out the client area, whose contents belong to the form. Two
  // results can only be compared when the frame had the same size and layout for both.
  const TRect C = Skin->GetClientArea();
  TQvBitmap* Frame = Skin->FrameBitmap();
  std::vector<TQvPixel> Pixels;
  for (int32_t Y = 0; Y < Skin->FrameHeight(); ++Y)
    for (int32_t X = 0; X < Skin->FrameWidth(); ++X)
      if (!(X >= C.Left && X < C.Right && Y >= C.Top && Y < C.Bottom))
        Pixels.push_back(Frame->Bits()[Y * Frame->Width() + X] & 0xFFFFFF);
  return Pixels;
}

TEST_F(SkinnedForm, ARepaintPutsBackWhatWasDrawnOverTheFrame) {
  TTestSkin* Skin = MakeForm(Bounds(60, 80, 320, 200));
  Skin->RedrawFrame();
  const std::vector<TQvPixel> Painted = FrameBands(Skin);
  // Covers the whole frame with black directly in the bitmap, without the skin being told, so the
  // next redraw cannot rely on what it painted before.
  Skin->FrameBitmap()->FillRect(Rect(0, 0, 320, 200), 0xFF000000);
  Skin->RedrawFrame();
  EXPECT_EQ(FrameBands(Skin), Painted);
}

// A paint handler draws in window coordinates into the bitmap the frame is
// kept in; what it draws over the frame must not reach the frame on screen,
// even though a repaint usually finds the frame still in the bitmap.
TEST_F(SkinnedForm, APaintHandlerDrawingOverTheFrameLeavesTheFrameAlone) {
  const COLORREF Marker = RGB(250, 10, 200);
  TTestSkin* Skin = MakeForm(Bounds(60, 80, 320, 200), [&](TTestSkin* S) {
    S->SetOnPaint([Marker](TCanvas* Canvas) {
      TBrushHandle Brush(CreateSolidBrush(Marker));
      // The full window, frame included, so a handler whose drawing is kept would be noticed in
      // all four bands.
      RECT R{0, 0, 320, 200};
      FillRect(Canvas->GetHandle(), &R, Brush.Get());
    });
  });
  SendMessageA(Form->Handle(), WM_NCACTIVATE, 1, 0);
  Skin->RedrawFrame();
  const std::vector<TQvPixel> Frame = FrameBands(Skin);
  // Erases, repaints the frame and finishes before returning, so the handler has drawn by the time
  // the frame is redrawn and compared.
  RedrawWindow(Form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
  Pump();
  Skin->RedrawFrame();
  EXPECT_EQ(FrameBands(Skin), Frame);

  RECT Window;
  GetWindowRect(Form->Handle(), &Window);
  const TRect C = Skin->GetClientArea();
  // The caption shows its own colours and the client the handler's.
  PumpUntil([&] { return ScreenPixel(Window.left + C.Left + 5, Window.top + C.Top + 5) == Marker; });
  EXPECT_EQ(ScreenPixel(Window.left + C.Left + 5, Window.top + C.Top + 5), Marker);
  // The middle row of the caption, tried at the left border and at two points further right. The
  // screen is compared with the bitmap, so the test needs no knowledge of the title or the
  // colours.
  const int32_t CaptionY = (Skin->GetCaptionBand().Top + Skin->GetCaptionBand().Bottom) / 2;
  for (int32_t X : {1, 60, 200})
    EXPECT_EQ(ScreenPixel(Window.left + X, Window.top + CaptionY),
              PixelToRGB(Skin->FrameBitmap()->Bits()[CaptionY * Skin->FrameBitmap()->Width() + X]))
        << X;
  EXPECT_NE(ScreenPixel(Window.left + 1, Window.top + 1), Marker);
}

TEST_F(SkinnedForm, ACaptionOfTheSameLengthIsDrawnAtTheNextPaint) {
  TTestSkin* Skin = MakeForm(Bounds(60, 80, 320, 200));
  // Both captions have five letters, so the path for a changed length is not taken and the redraw
  // has to notice the new text by itself.
  Form->SetCaption("Alpha");
  Pump();
  Skin->RedrawFrame();
  const std::vector<TQvPixel> Alpha = FrameBands(Skin);
  Form->SetCaption("Omega");
  Pump();
  Skin->RedrawFrame();
  const std::vector<TQvPixel> Omega = FrameBands(Skin);
  EXPECT_NE(Omega, Alpha);
  Form->SetCaption("Alpha");
  Pump();
  Skin->RedrawFrame();
  // Going back to the first text must give the same pixels again, with nothing left over from the
  // second.
  EXPECT_EQ(FrameBands(Skin), Alpha);
}

// Changes one system colour for the test's duration.
class TSysColorScope {
 public:
  // The old colour is read while the members are initialized, before the body changes it. The
  // change applies to the whole desktop and not only to this program.
  TSysColorScope(int Index, COLORREF Color) : FIndex(Index), FOld(GetSysColor(Index)) {
    SetSysColors(1, &FIndex, &Color);
  }
  // Puts the colour back however the scope is left, also after a failed assertion.
  ~TSysColorScope() { SetSysColors(1, &FIndex, &FOld); }
  // A copy would put the colour back a second time, possibly while the first scope is still meant
  // to be in force.
  TSysColorScope(const TSysColorScope&) = delete;
  TSysColorScope& operator=(const TSysColorScope&) = delete;

 private:
  int FIndex;
  COLORREF FOld;
};

TEST_F(SkinnedForm, AChangedSystemColourIsDrawnAtTheNextPaint) {
  TTestSkin* Skin = MakeForm(Bounds(60, 80, 320, 200));
  // The caption has to be in its active state, or the first case would change a colour that is not
  // being drawn.
  SendMessageA(Form->Handle(), WM_NCACTIVATE, 1, 0);
  const TRect B = Skin->GetCaptionBand();
  struct TCase {
    const char* Name;
    int Index;
    int32_t X, Y;  // a pixel painted in that colour alone
  };
  const TCase Cases[] = {{"caption start", COLOR_ACTIVECAPTION, B.Left, B.Bottom - 1},
                         {"button face", COLOR_BTNFACE, 2, 100}};
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    // Paints with the unchanged colour first, so the redraw after the change finds a finished
    // frame and has to recognize that it is out of date.
    Skin->RedrawFrame();
    const COLORREF Changed = RGB(12, 34, 56);
    TSysColorScope Scope(Case.Index, Changed);
    Skin->RedrawFrame();
    TQvBitmap* Frame = Skin->FrameBitmap();
    EXPECT_EQ(PixelToRGB(Frame->Bits()[Case.Y * Frame->Width() + Case.X]), Changed);
  }
  // The scopes have ended and the colours are back, so this redraw has to follow the change in the
  // other direction too.
  Skin->RedrawFrame();
  TQvBitmap* Frame = Skin->FrameBitmap();
  EXPECT_EQ(PixelToRGB(Frame->Bits()[100 * Frame->Width() + 2]), GetSysColor(COLOR_BTNFACE));
}

TEST_F(SkinnedForm, AnAnnouncedMetricsChangeIsLaidOutAtOnce) {
  TTestSkin* Skin = MakeForm(Bounds(60, 80, 320, 200));
  const TRect Before = Skin->GetClientArea();
  NONCLIENTMETRICSA Old{};
  // The call fails unless the record states its own size.
  Old.cbSize = sizeof(Old);
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(Old), &Old, 0));
  NONCLIENTMETRICSA Taller = Old;
  Taller.iCaptionHeight += 7;
  // Made before the metrics are changed, so the user's settings come back even if a later
  // assertion ends the test.
  struct TPutBack {
    NONCLIENTMETRICSA& Metrics;
    ~TPutBack() {
      SystemParametersInfoA(SPI_SETNONCLIENTMETRICS, sizeof(Metrics), &Metrics, SPIF_UPDATEINIFILE | SPIF_SENDCHANGE);
    }
  } PutBack{Old};
  ASSERT_TRUE(
      SystemParametersInfoA(SPI_SETNONCLIENTMETRICS, sizeof(Taller), &Taller, SPIF_UPDATEINIFILE | SPIF_SENDCHANGE));
  // Lets the announcement that goes out with the change be handled. The client area is then
  // checked without a redraw being asked for.
  Pump();
  EXPECT_EQ(Skin->GetClientArea().Top, Before.Top + 7);
  Skin->RedrawFrame();
  TQvBitmap* Frame = Skin->FrameBitmap();
  // What was the client area's top row is the caption's bottom row now.
  const TRect B = Skin->GetCaptionBand();
  // The caption ends one row above the client area. With the client top at the old top + 7, the
  // band ends at + 6 exclusively, so its last row is + 5.
  ASSERT_EQ(B.Bottom - 1, Before.Top + 5);
  EXPECT_EQ(PixelToRGB(Frame->Bits()[(B.Bottom - 1) * Frame->Width() + B.Left]),
            GetSysColor(Skin->FormActive() ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
}

TEST(CaptionGlyphs, HoldTheSixGlyphsWithTheirBlackPixels) {
  ASSERT_NE(CaptionGlyphs, nullptr);
  ASSERT_EQ(CaptionGlyphs->Count(), 6);
  // Row: columns, as the resources define them.
  const std::vector<std::vector<std::pair<int, std::vector<int>>>> Black = {
      {{4, {3, 4, 9, 10}},
       {5, {4, 5, 8, 9}},
       {6, {5, 6, 7, 8}},
       {7, {6, 7}},
       {8, {5, 6, 7, 8}},
       {9, {4, 5, 8, 9}},
       {10, {3, 4, 9, 10}}},
      {{10, {4, 5, 6, 7, 8, 9}}, {11, {4, 5, 6, 7, 8, 9}}},
      {{3, {3, 4, 5, 6, 7, 8, 9, 10, 11}},
       {4, {3, 4, 5, 6, 7, 8, 9, 10, 11}},
       {5, {3, 11}},
       {6, {3, 11}},
       {7, {3, 11}},
       {8, {3, 11}},
       {9, {3, 11}},
       {10, {3, 11}},
       {11, {3, 4, 5, 6, 7, 8, 9, 10, 11}}},
      {{3, {5, 6, 7, 8, 9, 10}},
       {4, {5, 6, 7, 8, 9, 10}},
       {5, {5, 10}},
       {6, {3, 4, 5, 6, 7, 8, 10}},
       {7, {3, 4, 5, 6, 7, 8, 10}},
       {8, {3, 8, 9, 10}},
       {9, {3, 8}},
       {10, {3, 8}},
       {11, {3, 4, 5, 6, 7, 8}}},
      {{6, {3, 4, 5, 6, 7, 8, 9, 10, 11}},
       {7, {4, 5, 6, 7, 8, 9, 10}},
       {8, {5, 6, 7, 8, 9}},
       {9, {6, 7, 8}},
       {10, {7}}},
      {{9, {6, 7, 8, 9}}, {10, {5, 6, 7, 8, 9, 10}}, {11, {5, 6, 7, 8, 9, 10}}, {12, {6, 7, 8, 9}}},
  };
  TQvBitmap Canvas;
  Canvas.SetSize(16, 16);
  const COLORREF Back = RGB(255, 255, 255);
  for (int Index = 0; Index < 6; ++Index) {
    SCOPED_TRACE(Index);
    // Starts each glyph on plain white, so black left by the one before cannot count for it.
    Canvas.FillRect(Rect(0, 0, 16, 16), 0xFFFFFFFF);
    CaptionGlyphs->Draw(Canvas.DC(), 0, 0, Index);
    // GDI may hold drawing back in a batch; this makes sure the glyph is in the bitmap before its
    // pixels are read.
    GdiFlush();
    for (int Y = 0; Y < 16; ++Y)
      for (int X = 0; X < 16; ++X) {
        bool IsBlack = false;
        // A row without an entry is expected to have no black pixel.
        for (const auto& [Row, Columns] : Black[Index])
          if (Row == Y)
            for (int Column : Columns) IsBlack |= Column == X;
        COLORREF Seen = GetPixel(Canvas.DC(), X, Y);
        // Checks both directions: the listed pixels are black and the others are still the white
        // background, so a glyph drawn with a background of its own would fail.
        EXPECT_EQ(Seen, IsBlack ? RGB(0, 0, 0) : Back) << X << ", " << Y;
      }
  }
}

}  // namespace
