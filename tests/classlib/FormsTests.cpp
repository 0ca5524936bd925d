/*
 * Puts forms through their life on real windows: built from a stored text description, shown,
 * arranged as MDI children, resized, painted, closed and freed, with what the form reports often
 * compared with what the system reports. New runs ReadStoredDescription, which the two described
 * form classes override to read a text constant; CreateNew skips that step. The MDI tests share a
 * fixture that shows a frame and hands its children a common log. A child closed with caFree goes
 * only when the message queue is next processed, so those tests call ProcessMessages before they
 * expect it in the log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classlib/Application.h"
#include "classlib/Forms.h"
#include "classlib/Reader.h"
#include "classlib/Screen.h"
#include "classlib/TypInfo.h"
#include "classlib/Writer.h"

namespace {

// Has no Visible line, so the form stays hidden until Show is called. The tests compare the form,
// its window and its written text with these values, so a change here has to be made there too.
const char* const MainText = R"(object frmTestMain: TfrmTestMain
  Left = 300
  Top = 198
  BorderIcons = []
  Caption = 'MDI Form'
  ClientHeight = 312
  ClientWidth = 558
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  FormStyle = fsMDIForm
  OldCreateOrder = False
  Position = poDesktopCenter
  PixelsPerInch = 96
  TextHeight = 13
end
)";

// Visible = True puts the window on screen while the form is still being built, and OnClose names
// a method that the reader finds through the class information. The written-text test expects
// several of these lines back word for word.
const char* const ChildText = R"(object frmTestChild: TfrmTestChild
  Left = 375
  Top = 279
  BorderIcons = []
  Caption = 'Child Window'
  ClientHeight = 147
  ClientWidth = 261
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  FormStyle = fsMDIChild
  OldCreateOrder = False
  Position = poDefault
  Visible = True
  OnClose = FormClose
  PixelsPerInch = 96
  TextHeight = 13
end
)";

// The MDI frame of these tests, described by MainText.
class TfrmTestMain : public TForm {
 public:
  QV_CLASS(TfrmTestMain, TForm)
  using TForm::TForm;

 protected:
  // Takes the place of the default lookup, which raises EResNotFound when a class has no
  // description.
  void ReadStoredDescription() override { ReadComponentText(this, MainText); }
};

// Records its life so tests can tell exactly when it went away.
class TfrmTestChild : public TForm {
 public:
  QV_CLASS(TfrmTestChild, TForm)
  using TForm::TForm;
  // Caption is still usable here because the TForm part is destroyed after this body. The entry
  // gives both the moment and the order in which children go.
  ~TfrmTestChild() override {
    if (Log) Log->push_back("freed " + Caption());
  }
  // Bound to OnClose by its name in ChildText. Answering caFree makes Close release the form
  // instead of only hiding or minimizing it.
  void FormClose(TObject*, TCloseAction& Action) {
    ++Closes;
    Action = caFree;
  }
  // Set by the fixture after construction; a child made without the fixture keeps null and logs
  // nothing.
  std::vector<std::string>* Log = nullptr;
  int Closes = 0;
  bool CloseInHandler = false;

 protected:
  void ReadStoredDescription() override { ReadComponentText(this, ChildText); }
  // Gives the tests a private message, WM_USER + 1, that closes the form from inside its own
  // message handling. Everything after Close still uses members, so it relies on the freeing being
  // put off until the handler has returned.
  void Dispatch(TMessage& M) override {
    if (M.Msg == WM_USER + 1) {
      Close();
      // Still here after asking to be freed: the form must outlive its handler.
      Caption();
      // Written before the destructor's entry, so the log shows "handler done A" ahead of "freed
      // A".
      if (Log) Log->push_back("handler done " + Caption());
      M.Result = 1;
      return;
    }
    TForm::Dispatch(M);
  }
};

// Overrides nothing, so New falls back to the default lookup and fails, while CreateNew works.
class TfrmNoDescription : public TForm {
 public:
  QV_CLASS(TfrmNoDescription, TForm)
  using TForm::TForm;
};

}  // namespace

// The classes sit in an unnamed namespace, but their members may be defined here in the enclosing
// one. The static local is built on the first call, after the information of its parent TForm,
// which is an argument to it.
const TClassInfo& TfrmTestMain::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TfrmTestMain>("TfrmTestMain", TForm::StaticClassInfo());
  return Info;
}
const TClassInfo& TfrmTestChild::StaticClassInfo() {
  // Registering FormClose under its name is what lets the description's OnClose line be read, and
  // written back as the same name.
  static const TClassInfo Info = TClassBuilder<TfrmTestChild>("TfrmTestChild", TForm::StaticClassInfo())
                                     .Method<&TfrmTestChild::FormClose>("FormClose");
  return Info;
}
const TClassInfo& TfrmNoDescription::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TfrmNoDescription>("TfrmNoDescription", TForm::StaticClassInfo());
  return Info;
}

namespace {

// A client rectangle starts at 0, 0, so Right and Bottom are also its width and height.
TRect ClientRectOf(HWND Wnd) {
  RECT R;
  GetClientRect(Wnd, &R);
  return Rect(R.left, R.top, R.right, R.bottom);
}

// A child's rectangle in its MDI client's coordinates.
TRect RectInParent(HWND Wnd) {
  RECT R;
  GetWindowRect(Wnd, &R);
  // A null source window means screen coordinates. The count of 2 has the rectangle converted as
  // two points, its top left and bottom right corners.
  MapWindowPoints(nullptr, GetParent(Wnd), reinterpret_cast<POINT*>(&R), 2);
  return Rect(R.left, R.top, R.right, R.bottom);
}

// Checks the values as read, then the text written from them before any window is shown, and last
// the live window.
TEST(FormDescription, MainFormReadsIntoAnMDIFrameOfTheStoredClientSize) {
  TOwned<TfrmTestMain> Main(New<TfrmTestMain>(nullptr));
  EXPECT_EQ(Main->GetName(), "frmTestMain");
  EXPECT_EQ(Main->FormStyle(), fsMDIForm);
  EXPECT_EQ(Main->Position(), poDesktopCenter);
  EXPECT_TRUE(Main->BorderIcons().Empty());
  EXPECT_EQ(Main->Color(), clBtnFace);
  EXPECT_EQ(Main->Font()->GetName(), "MS Sans Serif");
  EXPECT_EQ(Main->Font()->GetHeight(), -11);
  EXPECT_FALSE(Main->Visible());
  std::string Written = WriteComponentText(Main.get());
  for (const char* Line : {"ClientHeight = 312", "ClientWidth = 558", "FormStyle = fsMDIForm", "OldCreateOrder = False",
                           "Position = poDesktopCenter", "PixelsPerInch = 96", "TextHeight = 13", "BorderIcons = []",
                           "Caption = 'MDI Form'", "Color = clBtnFace"})
    EXPECT_NE(Written.find(Line), std::string::npos) << Line << "\n" << Written;
  // The first "Width = " must be the tail of "ClientWidth = ", six letters in, after "Client". A
  // separate Width line written earlier would be found first and break the equality.
  EXPECT_EQ(Written.find("Width = "), Written.find("ClientWidth = ") + 6) << Written;
  // The form is hidden at this point, and that state is left out of the text.
  EXPECT_EQ(Written.find("Visible"), std::string::npos) << Written;
  Main->Show();
  ASSERT_TRUE(Main->HandleAllocated());
  EXPECT_EQ(Main->Caption(), "MDI Form");
  EXPECT_EQ(ClientRectOf(Main->Handle()), Rect(0, 0, 558, 312));
  EXPECT_EQ(Main->ClientWidth(), 558);
  EXPECT_EQ(Main->ClientHeight(), 312);
  // The empty BorderIcons set takes the system menu off the window.
  EXPECT_FALSE(GetWindowLongA(Main->Handle(), GWL_STYLE) & WS_SYSMENU);
  // Centred on the desktop when first shown; the design place does not count.
  EXPECT_EQ(Main->Left(), (Screen->Width() - Main->Width()) / 2);
  EXPECT_EQ(Main->Top(), (Screen->Height() - Main->Height()) / 2);
  // The MDI client window fills the client area.
  ASSERT_NE(Main->ClientHandle(), nullptr);
  EXPECT_EQ(GetParent(Main->ClientHandle()), Main->Handle());
  EXPECT_EQ(RectInParent(Main->ClientHandle()), Rect(0, 0, 558, 312));
}

// The same class fails through New and succeeds through CreateNew, so the difference lies in
// reading the description and not in the class.
TEST(FormDescription, MissingDescriptionRaisesExceptForAPlainForm) {
  try {
    TOwned<TfrmNoDescription> Form(New<TfrmNoDescription>(nullptr));
    FAIL() << "no exception";
  } catch (const EResNotFound& E) {
    EXPECT_STREQ(E.what(), "Resource TFRMNODESCRIPTION not found");
  }
  // Counted after the failed construction, so the form that raised does not enter into the sum.
  int Forms = Screen->FormCount();
  TOwned<TfrmNoDescription> Empty(TCustomForm::CreateNew<TfrmNoDescription>(nullptr));
  EXPECT_EQ(Screen->FormCount(), Forms + 1);
  EXPECT_EQ(Empty->Caption(), "");
  TOwned<TForm> Plain(New<TForm>(nullptr));  // TForm itself needs no description
  EXPECT_FALSE(Plain->Visible());
}

// Gives each test a frame of its own, already shown, so that its client window exists before the
// first child is made.
struct MDITest : ::testing::Test {
  TOwned<TfrmTestMain> Main{New<TfrmTestMain>(nullptr)};
  std::vector<std::string> Log;

  void SetUp() override { Main->Show(); }

  // The frame owns the child, so the plain pointer returned is good only until the child is closed
  // and freed, or the frame goes. The window is already visible when New returns, so the caption
  // is changed on a live window.
  TfrmTestChild* NewChild(const std::string& Caption) {
    auto* Child = New<TfrmTestChild>(Main.get());
    Child->Log = &Log;
    Child->SetCaption(Caption);
    return Child;
  }
};

TEST_F(MDITest, ChildrenLiveInTheClientWindowAndTheLastCreatedIsActive) {
  TfrmTestChild* A = NewChild("A");
  ASSERT_TRUE(A->HandleAllocated());  // stored Visible = True: shown once loaded
  EXPECT_TRUE(IsWindowVisible(A->Handle()));
  EXPECT_EQ(GetParent(A->Handle()), Main->ClientHandle());
  EXPECT_TRUE(GetWindowLongA(A->Handle(), GWL_EXSTYLE) & WS_EX_MDICHILD);
  TfrmTestChild* B = NewChild("B");
  EXPECT_EQ(Main->MDIChildCount(), 2);
  EXPECT_EQ(Main->ActiveMDIChild(), B);
  // Index 0 is the top of the z-order, which is the active child, so the newest comes first. With
  // two children, index 2 is already out of range and raises.
  EXPECT_EQ(Main->MDIChildren(0), B);
  EXPECT_EQ(Main->MDIChildren(1), A);
  EXPECT_THROW(Main->MDIChildren(2), EListError);
  // poDefault: the client window chose the places, one below the other.
  EXPECT_NE(A->BoundsRect(), B->BoundsRect());
  EXPECT_GT(B->Top(), A->Top());
  A->BringToFront();
  EXPECT_EQ(Main->ActiveMDIChild(), A);
  EXPECT_EQ(Main->MDIChildren(0), A);
  // An MDI child refuses to be hidden.
  EXPECT_THROW(A->Hide(), EInvalidOperation);
  EXPECT_EQ(A->Owner(), Main.get());
  // One description, several instances under one owner: unique names.
  EXPECT_EQ(A->GetName(), "frmTestChild");
  // The owner already holds a component named frmTestChild, so the second instance gets a suffix.
  EXPECT_EQ(B->GetName(), "frmTestChild_1");
}

TEST_F(MDITest, TileAndCascadeArrangeTheChildren) {
  TfrmTestChild* A = NewChild("A");
  TfrmTestChild* B = NewChild("B");
  Main->Tile();  // horizontal: one above the other, full width
  TRect Client = ClientRectOf(Main->ClientHandle());
  // The edge takes 2 pixels on each side: 558 - 4 = 554 and 312 - 4 = 308.
  EXPECT_EQ(Client, Rect(0, 0, 554, 308));  // 558 x 312 less the client edge
  TRect RA = RectInParent(A->Handle()), RB = RectInParent(B->Handle());
  EXPECT_EQ(RA.Right - RA.Left, Client.Right);
  EXPECT_EQ(RB.Right - RB.Left, Client.Right);
  // Which child lands on top is left open. The upper one must start at 0, the lower one must end
  // at the client's bottom, and the two must not overlap.
  EXPECT_EQ(std::min(RA.Top, RB.Top), 0);
  EXPECT_EQ(std::max(RA.Bottom, RB.Bottom), Client.Bottom);
  EXPECT_TRUE(RA.Bottom <= RB.Top || RB.Bottom <= RA.Top);
  EXPECT_EQ(A->BoundsRect(), RA);  // the controls know where they went

  Main->SetTileMode(tbVertical);
  Main->Tile();  // side by side, full height
  RA = RectInParent(A->Handle());
  RB = RectInParent(B->Handle());
  EXPECT_EQ(RA.Bottom - RA.Top, Client.Bottom);
  EXPECT_TRUE(RA.Right <= RB.Left || RB.Right <= RA.Left);

  Main->Cascade();  // overlapping, each one step further down and right
  RA = RectInParent(A->Handle());
  RB = RectInParent(B->Handle());
  // Sorted by Top, since either child may be the first of the cascade. The second is moved by the
  // same step across and down, which is why its Left equals its Top.
  TRect First = RA.Top < RB.Top ? RA : RB, Second = RA.Top < RB.Top ? RB : RA;
  EXPECT_EQ(First.Left, 0);
  EXPECT_EQ(First.Top, 0);
  EXPECT_GT(Second.Left, 0);
  EXPECT_EQ(Second.Left, Second.Top);
  EXPECT_LT(Second.Left, First.Right);
}

// Closes children in three ways: by a direct call, from a handler run by SendMessage, and from a
// handler run by the message loop. In each case the form is freed only after the handler has
// finished.
TEST_F(MDITest, AClosedChildIsFreedAfterItsMessagesAndTheOtherBecomesActive) {
  TfrmTestChild* A = NewChild("A");
  TfrmTestChild* B = NewChild("B");
  ASSERT_EQ(Main->ActiveMDIChild(), B);
  B->Close();
  EXPECT_EQ(B->Closes, 1);
  EXPECT_TRUE(Log.empty());  // released, not freed yet
  Application->ProcessMessages();
  EXPECT_EQ(Log, (std::vector<std::string>{"freed B"}));
  EXPECT_EQ(Main->MDIChildCount(), 1);
  EXPECT_EQ(Main->ActiveMDIChild(), A);

  // Closed from inside its own message handler.
  SendMessageA(A->Handle(), WM_USER + 1, 0, 0);
  // SendMessage returns after the handler has run, so its entry is there, but the form is freed
  // only by the ProcessMessages that follows.
  EXPECT_EQ(Log, (std::vector<std::string>{"freed B", "handler done A"}));
  Application->ProcessMessages();
  EXPECT_EQ(Log, (std::vector<std::string>{"freed B", "handler done A", "freed A"}));
  EXPECT_EQ(Main->ActiveMDIChild(), nullptr);
  EXPECT_EQ(Main->MDIChildCount(), 0);

  // Posted: the handler runs inside the loop; the form goes after it.
  TfrmTestChild* C = NewChild("C");
  PostMessageA(C->Handle(), WM_USER + 1, 0, 0);
  Application->ProcessMessages();
  // One ProcessMessages call both runs the posted handler and frees the form afterwards, so the
  // two entries are the last in the log, in that order.
  EXPECT_EQ(Log.back(), "freed C");
  EXPECT_EQ(Log[Log.size() - 2], "handler done C");
}

TEST_F(MDITest, OnCloseQueryCanVetoAndTheFrameAsksItsChildren) {
  TfrmTestChild* A = NewChild("A");
  bool Allow = false;
  int Asked = 0;
  // Captures by reference, so setting Allow later changes the answer without a new handler.
  A->SetOnCloseQuery([&](TObject* Sender, bool& CanClose) {
    EXPECT_EQ(Sender, A);
    ++Asked;
    CanClose = Allow;
  });
  A->Close();
  Application->ProcessMessages();
  EXPECT_EQ(Asked, 1);
  // A veto stops Close before OnClose is raised, so the count stays 0 and nothing is released.
  EXPECT_EQ(A->Closes, 0);
  EXPECT_TRUE(Log.empty());
  // Asking the frame puts the question to its child once more, making Asked 2, and the child's
  // refusal becomes the frame's answer. CloseQuery only asks; it closes nothing.
  EXPECT_FALSE(Main->CloseQuery());
  EXPECT_EQ(Asked, 2);
  Allow = true;
  EXPECT_TRUE(Main->CloseQuery());
  // WM_CLOSE from the system goes the same way.
  SendMessageA(A->Handle(), WM_CLOSE, 0, 0);
  Application->ProcessMessages();
  EXPECT_EQ(Log, (std::vector<std::string>{"freed A"}));
}

TEST_F(MDITest, FreeingTheFrameFreesItsChildren) {
  NewChild("A");
  NewChild("B");
  // Kept beforehand, because the frame can no longer be asked once it is freed.
  HWND Client = Main->ClientHandle();
  Main.reset();
  EXPECT_FALSE(IsWindow(Client));
  // Both children are gone at once, with no messages processed in between, unlike a child that
  // closes itself.
  EXPECT_EQ(Log.size(), 2u);
}

// The places the MDI client window was about to take, recorded by a
// procedure put in front of its own.
std::vector<TRect> ClientPlaces;
// A window procedure is a plain function with no room for captured state, so the procedure it
// replaces has to be kept outside it.
WNDPROC ClientPreviousProc = nullptr;
// Notes each proposed place before the window takes it, then passes every message on unchanged.
// Moves without a new size are skipped, since cx and cy mean nothing under SWP_NOSIZE.
LRESULT CALLBACK RecordClientPlaces(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
  if (Msg == WM_WINDOWPOSCHANGING) {
    const auto* Pos = reinterpret_cast<const WINDOWPOS*>(LParam);
    if (!(Pos->flags & SWP_NOSIZE)) ClientPlaces.push_back(Bounds(Pos->x, Pos->y, Pos->cx, Pos->cy));
  }
  return CallWindowProcA(ClientPreviousProc, Wnd, Msg, WParam, LParam);
}

TEST_F(MDITest, AResizedFrameMovesItsClientWindowStraightBelowATopAlignedControl) {
  auto* Bar = New<TWinControl>(Main.get());
  Bar->SetAlign(alTop);
  Bar->SetHeight(24);
  Bar->SetParent(Main.get());
  HWND Client = Main->ClientHandle();
  ASSERT_EQ(RectInParent(Client).Top, 24);
  ClientPreviousProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(Client, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RecordClientPlaces)));
  // Restores the procedure when the test body ends, also when an ASSERT leaves it early, and so
  // before the fixture destroys the frame and its client window.
  struct TPutBack {
    HWND Wnd;
    ~TPutBack() { SetWindowLongPtrA(Wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ClientPreviousProc)); }
  } PutBack{Client};
  // Grows the frame by 10 and then shrinks it back, as the two directions may lay the controls out
  // differently.
  for (int Step : {10, -10}) {
    SCOPED_TRACE(Step);
    ClientPlaces.clear();
    Main->SetBounds(Main->Left(), Main->Top(), Main->Width() + Step, Main->Height() + Step);
    const TRect Frame = ClientRectOf(Main->Handle());
    // The bar is 24 high, so the client window should take the full width from y = 24 down to the
    // frame's bottom.
    const TRect Below = Rect(0, 24, Frame.Right, Frame.Bottom);
    EXPECT_EQ(RectInParent(Client), Below);
    // Never stretched over the control first, to be moved back at once: that
    // shows the client over the control for a moment and paints it twice.
    ASSERT_FALSE(ClientPlaces.empty());
    for (const TRect& Place : ClientPlaces) EXPECT_EQ(Place, Below);
  }
}

// The handler's answer, and not the action it was offered, decides what becomes of the form. A
// minimized form still counts as visible, both for the form and for the system.
TEST(Form, CloseActionsHideMinimizeOrKeepTheForm) {
  struct TCase {
    TCloseAction Action;
    bool Visible;
    TWindowState State;
  };
  for (TCase C :
       {TCase{caHide, false, wsNormal}, TCase{caNone, true, wsNormal}, TCase{caMinimize, true, wsMinimized}}) {
    // Made anew for each case, since closing leaves the previous one hidden or minimized.
    TOwned<TForm> Form(TCustomForm::CreateNew<TForm>(nullptr));
    Form->SetBounds(10, 10, 200, 150);
    Form->Show();
    int Closes = 0;
    Form->SetOnClose([&](TObject*, TCloseAction& Action) {
      EXPECT_EQ(Action, caHide);  // the default for a normal form
      ++Closes;
      Action = C.Action;
    });
    Form->Close();
    EXPECT_EQ(Closes, 1);
    EXPECT_EQ(Form->Visible(), C.Visible) << static_cast<int>(C.Action);
    EXPECT_EQ(IsWindowVisible(Form->Handle()) != 0, C.Visible) << static_cast<int>(C.Action);
    EXPECT_EQ(Form->WindowState(), C.State) << static_cast<int>(C.Action);
  }
}

TEST(Form, ClientSizeBorderAndStateSettings) {
  TOwned<TForm> Form(TCustomForm::CreateNew<TForm>(nullptr));
  Form->SetClientWidth(300);  // no window yet: computed from the styles
  Form->SetClientHeight(200);
  // The dialog border has a frame of another size, so the client size is set again before it is
  // checked.
  Form->SetBorderStyle(bsDialog);
  Form->SetClientWidth(300);
  Form->SetClientHeight(200);
  Form->Show();
  EXPECT_EQ(ClientRectOf(Form->Handle()), Rect(0, 0, 300, 200));
  LONG Ex = GetWindowLongA(Form->Handle(), GWL_EXSTYLE);
  EXPECT_TRUE(Ex & WS_EX_DLGMODALFRAME);
  // A new border style replaces the window, so a handle kept from before no longer belongs to the
  // form. The new window must come up visible, as the old one was.
  HWND Before = Form->Handle();
  Form->SetBorderStyle(bsSizeable);  // a new window with the new frame
  EXPECT_NE(Form->Handle(), Before);
  EXPECT_TRUE(GetWindowLongA(Form->Handle(), GWL_STYLE) & WS_THICKFRAME);
  EXPECT_TRUE(IsWindowVisible(Form->Handle()));
  Form->SetClientWidth(320);
  EXPECT_EQ(ClientRectOf(Form->Handle()).Right, 320);
  Form->SetWindowState(wsMaximized);
  EXPECT_TRUE(IsZoomed(Form->Handle()));
  Form->SetWindowState(wsNormal);
  EXPECT_FALSE(IsZoomed(Form->Handle()));
  // Goes past SetWindowState on purpose: the form has to learn of the change from its window.
  ShowWindow(Form->Handle(), SW_MAXIMIZE);  // the system's change is seen too
  EXPECT_EQ(Form->WindowState(), wsMaximized);
}

TEST(Form, PaintToDrawsTheBackgroundAndGraphicChildren) {
  // A control with no window of its own, so it appears only if the form passes the painting on to
  // it.
  class TSwatch : public TControl {
   public:
    using TControl::TControl;

   protected:
    void Dispatch(TMessage& M) override {
      if (M.Msg == WM_PAINT) {
        // Draws from 0, 0 in its own coordinates. The form has already shifted the device context
        // to the control's place.
        RECT R{0, 0, Width(), Height()};
        TBrushHandle Brush(CreateSolidBrush(RGB(0, 0, 255)));
        FillRect(reinterpret_cast<HDC>(M.WParam), &R, Brush.Get());
        return;
      }
      TControl::Dispatch(M);
    }
  };
  TOwned<TForm> Form(TCustomForm::CreateNew<TForm>(nullptr));
  Form->SetBorderStyle(bsNone);
  Form->SetBounds(0, 0, 60, 40);
  Form->SetColor(clRed);
  auto* Swatch = new TSwatch(Form.get());
  Swatch->SetBounds(10, 10, 5, 5);
  Swatch->SetParent(Form.get());
  Form->Show();
  TWindowDC Screen(nullptr);
  TMemoryDC DC(CreateCompatibleDC(Screen.Get()));
  // Made to match the screen and not the memory context, whose initial bitmap is monochrome and
  // would lose the colours tested below.
  TBitmapHandle Bitmap(CreateCompatibleBitmap(Screen.Get(), 100, 100));
  TSelectObject Select(DC.Get(), Bitmap.Get());
  RECT All{0, 0, 100, 100};
  FillRect(DC.Get(), &All, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  // Painted at 20, 30, the 60 x 40 form covers x 20 to 79 and y 30 to 69. The 5 x 5 swatch at 10,
  // 10 then covers x 30 to 34 and y 40 to 44. The pixels read are the corners just inside and just
  // outside these ranges.
  Form->PaintTo(DC.Get(), 20, 30);
  EXPECT_EQ(GetPixel(DC.Get(), 19, 30), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(DC.Get(), 20, 30), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(DC.Get(), 79, 69), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(DC.Get(), 80, 70), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(DC.Get(), 30, 40), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(DC.Get(), 34, 44), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(DC.Get(), 35, 45), RGB(255, 0, 0));
}

TEST(ScreenMetrics, SizeAndWorkAreaComeFromTheSystem) {
  EXPECT_EQ(Screen->Width(), GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(Screen->Height(), GetSystemMetrics(SM_CYSCREEN));
  RECT Work;
  // Asks the system directly, so the expected values do not come from the Screen object under
  // test.
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &Work, 0));
  EXPECT_EQ(Screen->WorkAreaRect(), Rect(Work.left, Work.top, Work.right, Work.bottom));
  EXPECT_EQ(Screen->WorkAreaWidth(), Work.right - Work.left);
  EXPECT_EQ(Screen->WorkAreaHeight(), Work.bottom - Work.top);
}

}  // namespace

namespace {

// The caption must come out whole even when the window reports a length of 0, so the returned
// length alone cannot decide what was read.
TEST(FormText, CaptionSurvivesASubclasserThatAnswersZeroToGetText) {
  TOwned<TForm> Form(TCustomForm::CreateNew<TForm>(nullptr));
  Form->SetCaption("Child Window 4");
  HWND Wnd = Form->Handle();
  // Static, so the lambda can use it without a capture; only a lambda without captures converts to
  // a window procedure, which the unary plus below brings about.
  static WNDPROC Previous;
  Previous = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(Wnd, GWLP_WNDPROC));
  auto Subclass = [](HWND W, UINT Msg, WPARAM WP, LPARAM LP) -> LRESULT {
    LRESULT R = CallWindowProcA(Previous, W, Msg, WP, LP);
    return Msg == WM_GETTEXT ? 0 : R;  // buffer filled, length hidden
  };
  SetWindowLongPtrA(Wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+Subclass));
  EXPECT_EQ(Form->Caption(), "Child Window 4");
  // Put back while the window still exists, before the form is destroyed at the end of the test.
  SetWindowLongPtrA(Wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Previous));
}

TEST(FormText, ASystemPlacedFormWritesThePlaceAndSizeItWasDesignedWith) {
  TOwned<TfrmTestMain> Main(New<TfrmTestMain>(nullptr));
  Main->Show();
  // Declared after Main, so it is freed first and has left its owner before the frame frees the
  // children it still has.
  TOwned<TfrmTestChild> Child(New<TfrmTestChild>(Main.get()));
  ASSERT_TRUE(IsWindowVisible(Child->Handle()));
  // The client window chose the actual place because of poDefault, yet the text must carry the
  // design values, 375 and 279, so that writing a shown form does not alter its description.
  std::string Written = WriteComponentText(Child.get());
  for (const char* Line : {"Left = 375", "Top = 279", "ClientHeight = 147", "ClientWidth = 261", "Visible = True",
                           "OnClose = FormClose", "Position = poDefault"})
    EXPECT_NE(Written.find(Line), std::string::npos) << Line << "\n" << Written;
}

}  // namespace

// A form that shows and hides its window itself, without activating it.
class TQuietForm : public TForm {
 public:
  using TForm::TForm;
  std::vector<bool> Changes;  // Visible at each CM_SHOWINGCHANGED

 protected:
  // Handles the showing change in full and returns, because passing it on would let the form show
  // and activate its window as usual. Visible already holds the new value when the message
  // arrives.
  void Dispatch(TMessage& Message) override {
    if (Message.Msg == CM_SHOWINGCHANGED) {
      Changes.push_back(Visible());
      // The zero position and size are ignored under SWP_NOMOVE and SWP_NOSIZE, so only the
      // visibility changes.
      SetWindowPos(
          Handle(), nullptr, 0, 0, 0, 0,
          SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | (Visible() ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
      return;
    }
    TForm::Dispatch(Message);
  }
};

TEST(Form, ShowingAndHidingGoThroughShowingChanged) {
  TOwned<TForm> Active(TCustomForm::CreateNew<TForm>(nullptr));
  Active->SetBounds(10, 10, 200, 150);
  Active->Show();
  // Fixes the starting point: this form must still be the active one after the quiet form has
  // appeared.
  ASSERT_EQ(GetActiveWindow(), Active->Handle());

  TOwned<TQuietForm> Quiet(TCustomForm::CreateNew<TQuietForm>(nullptr));
  Quiet->SetBounds(260, 10, 200, 150);
  Quiet->SetVisible(true);
  EXPECT_TRUE(IsWindowVisible(Quiet->Handle()));
  EXPECT_EQ(GetActiveWindow(), Active->Handle());
  Quiet->SetVisible(true);  // already showing: nothing to change
  Quiet->SetVisible(false);
  EXPECT_FALSE(IsWindowVisible(Quiet->Handle()));
  // Three SetVisible calls give two entries, because the repeated true sends no message.
  EXPECT_EQ(Quiet->Changes, (std::vector<bool>{true, false}));

  // Without a handler of its own a form shows and activates as before.
  TOwned<TForm> Plain(TCustomForm::CreateNew<TForm>(nullptr));
  Plain->SetBounds(510, 10, 200, 150);
  Plain->SetVisible(true);
  EXPECT_TRUE(IsWindowVisible(Plain->Handle()));
  // The counterpart to the quiet form: the default handling takes the activation away from the
  // first form.
  EXPECT_EQ(GetActiveWindow(), Plain->Handle());
  Plain->SetVisible(false);
  EXPECT_FALSE(IsWindowVisible(Plain->Handle()));
}
