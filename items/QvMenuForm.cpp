// The popup window, its form and its view, and the showing of an item's
// children (TQvCustomItem::Popup), which this unit plugs into ItemPlatform
// when the application is initialised.
#include "items/QvMenuForm.h"

#include <iterator>
#include <utility>
#include <vector>

#include "classlib/Application.h"
#include "classlib/ComponentWatch.h"
#include "classlib/Dpi.h"
#include "classlib/Screen.h"
#include "classlib/SysUtils.h"
#include "classlib/TypInfo.h"
#include "graphics/QvBitmap.h"
#include "graphics/QvDpiScale.h"
#include "graphics/QvGeometry.h"
#include "graphics/QvUtils.h"
#include "items/QvMenuAccessible.h"
#include "items/QvPopupPlacement.h"
#include "items/QvSuiteUnits.h"

namespace {

// At 96 DPI; the popup's DPI scales it, each of its three rings ending
// where the 96-DPI ring ends, scaled.
constexpr int32_t PopupBorder = 3;
// A frame size told to the form before the window is sized to its content:
// the client area is measured against it, and no real size equals it, so the
// resize that follows always makes the form measure its frame again.
constexpr int32_t ProvisionalFrameExtent = 1000;

BOOL CALLBACK CollectThreadWindow(HWND Wnd, LPARAM Param) {
  reinterpret_cast<std::vector<HWND>*>(Param)->push_back(Wnd);
  return TRUE;
}

// Has the thread's windows repaint, on the screen, what a popup covered. A
// popup that opens there next (the neighbouring entry's, as the user moves
// along the bar) captures the screen behind it for its shadow; with the
// repaint left to the queue, which it comes before, it would capture the
// remains of the popup that closed.
void RepaintUncovered(const RECT& Covered) {
  std::vector<HWND> Windows;
  EnumThreadWindows(GetCurrentThreadId(), &CollectThreadWindow, reinterpret_cast<LPARAM>(&Windows));
  for (HWND Wnd : Windows) {
    RECT Bounds{}, Uncovered{};
    if (!IsWindowVisible(Wnd) || !GetWindowRect(Wnd, &Bounds) || !IntersectRect(&Uncovered, &Bounds, &Covered))
      continue;
    MapWindowPoints(nullptr, Wnd, reinterpret_cast<POINT*>(&Uncovered), 2);
    RedrawWindow(Wnd, &Uncovered, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  }
  // What was painted reaches the screen now, not when the thread next waits.
  GdiFlush();
}

// The popup windows that have closed, hidden, each kept for the next popup
// of the class that made it. A window is taken out while it shows a menu,
// so a popup opened while others of its class are open gets one of its own:
// the cache holds as many windows of a class as were ever open at once.
std::vector<TQvPopupWindow*> ParkedWindows;  // owned
bool KeepingWindows = false;                 // between the units' initialization and finalization

// The window parked last is taken first: the levels of a menu park from the
// innermost out, so each level gets the window it had the last time.
TQvPopupWindow* TakePopupWindow(TQvPopupWindowClass WindowClass, TQvCustomItem& Item, TQvItemView* View) {
  for (auto It = ParkedWindows.rbegin(); It != ParkedWindows.rend(); ++It) {
    TQvPopupWindow* Window = *It;
    if (Window->MadeBy() != WindowClass) continue;
    ParkedWindows.erase(std::next(It).base());
    TOwned<TQvPopupWindow> Taken(Window);
    Window->Reuse(&Item, View);
    return Taken.release();
  }
  TQvPopupWindow* Window = WindowClass(nullptr, &Item, View);
  if (Window) Window->SetMadeBy(WindowClass);
  return Window;
}

// Keeps a closed, hidden window for the next popup; one that cannot serve
// again (its handle is gone, the units are finalized) is freed.
void ParkPopupWindow(TQvPopupWindow* Window) {
  TOwned<TQvPopupWindow> Owned(Window);
  if (!KeepingWindows || !Window->HandleAllocated() || IsWindowVisible(Window->Handle())) return;
  Window->Park();
  ParkedWindows.push_back(Owned.release());
}

void FreeParkedWindows() {
  // Freed one at a time off the list: a window's going never finds itself
  // on it.
  while (!ParkedWindows.empty()) {
    TQvPopupWindow* Window = ParkedWindows.back();
    ParkedWindows.pop_back();
    TObject::Free(Window);
  }
}

void ShowPopup(TQvCustomItem& Item, TQvItemView* View, int32_t X, int32_t Y, const TRect& R) {
  const TQvPopupWindowClass WindowClass = Item.GetPopupWindowClass();
  if (!WindowClass) return;
  // A message the popup's loop handles may free the opener.
  const TComponentWatch Opener(View);
  // Handed back to the cache (or freed) on every way out, after the two
  // below have run.
  struct TParkLast {
    TQvPopupWindow* Window;
    ~TParkLast() {
      if (Window) ParkPopupWindow(Window);
    }
  } ParkLast{TakePopupWindow(WindowClass, Item, View)};
  if (!ParkLast.Window) return;
  TQvPopupWindow& Window = *ParkLast.Window;
  // Declared after the window, so it runs before the window is parked: the
  // popup leaves the screen, and what it covered is back.
  struct THideFirst {
    TQvPopupWindow& Window;
    ~THideFirst() {
      if (!Window.HandleAllocated() || !IsWindowVisible(Window.Handle())) return;
      RECT Covered{};
      GetWindowRect(Window.Handle(), &Covered);
      // Hidden without being activated (TQvPopupWindow::CMShowingChanged),
      // and no longer visible for whoever asks the form.
      try {
        Window.SetVisible(false);
      } catch (...) {
        Application->HandleException(&Window);
      }
      RepaintUncovered(Covered);
    }
  } HideFirst{Window};
  // Declared after the window, so it runs first on every way out: the opener
  // stops pointing at the popup's view before the window is parked.
  struct TForgetChild {
    TQvItemView* View;
    const TComponentWatch& Opener;
    ~TForgetChild() {
      if (View && Opener.Alive()) View->SetChildView(nullptr);
    }
  } ForgetChild{View, Opener};

  // The monitor the popup opens on: its edges are where it flips, and its
  // DPI is the one the items are measured and painted at.
  const TRect ScreenRect = Screen->MonitorBoundsAt(Point(X, Y));
  Window.SetDpi(DpiAtPoint(Point(X, Y)));
  const TQvPopupOpening Opening = PopupOpening(View && View->GetMenuBarMode(), R);
  // Measured before the window is touched, then placed, sized and shown at
  // once: every size change of the hidden window would measure its frame and
  // set its region again.
  const TPoint Size = Window.MeasureSize();
  const TPoint Place = PlacePopup(Opening, R, Point(X, Y), Size, ScreenRect);
  Window.ShowAt(Place.X, Place.Y, Size.X, Size.Y);
  if (View) View->SetChildView(Window.View());
  Window.Track();
}

}  // namespace

void InitializeMenuForms() {
  ItemPlatform.PopupWindowClass = &TQvPopupWindow::CreatePopup<TQvPopupWindow>;
  ItemPlatform.Popup = &ShowPopup;
  KeepingWindows = true;
}

void FinalizeMenuForms() {
  KeepingWindows = false;
  FreeParkedWindows();
  ItemPlatform.Popup = nullptr;
  ItemPlatform.PopupWindowClass = nullptr;
}

// ---------------------------------------------------------------------------
// TQvPopupForm

const TClassInfo& TQvPopupForm::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TQvPopupForm>("TQvPopupForm", TQvCustomForm::StaticClassInfo());
  return Info;
}

// The popup's window is top-level and hears the frame metrics announcements
// itself; a popup never goes to the tray.
TQvPopupForm::TQvPopupForm(TComponent* AOwner) : TQvCustomForm(AOwner, TWithoutTrayWindow{}) {
  SetBorderIcons(TQvBorderIcons{});
  SetBorderStyle(TQvBorderStyle::qbsNone);
  SetCanMove(false);
  SetCanResize(false);
  // The window is sized to its items before it shows (TQvPopupWindow lets
  // go of the hold then).
  HoldFrameRefresh(true);
  SetActive(true);
}

int32_t TQvPopupForm::PopupDpi() const {
  return FPopupWindow && FPopupWindow->View() ? FPopupWindow->View()->Dpi() : SystemDpi();
}

TRect TQvPopupForm::GetClientArea() {
  const int32_t Border = QvScaleToDpi(PopupBorder, PopupDpi());
  return Rect(Border, Border, FrameWidth() - Border, FrameHeight() - Border);
}

void TQvPopupForm::PaintBorderRing(TQvBitmap* Bitmap, int Ring, TQvPixel TopLeft, TQvPixel BottomRight) {
  const int32_t Dpi = PopupDpi();
  const int32_t Outer = QvScaleToDpi(Ring, Dpi), Inner = QvScaleToDpi(Ring + 1, Dpi);
  TRect R = Rect(0, 0, FrameWidth(), FrameHeight()).Shrunk(Outer);
  for (int32_t Line = Outer; Line < Inner; ++Line) {
    Bitmap->BevelRect(R, TopLeft, BottomRight);
    R = R.Shrunk(1);
  }
}

TPoint TQvPopupForm::GetMinTrackSize() { return Point(10, 10); }

bool TQvPopupForm::ShowsItems() const {
  return FPopupWindow && FPopupWindow->View() && FPopupWindow->View()->GetItem();
}

void TQvPopupForm::PaintFrame(TQvBitmap* Bitmap) {
  if (Bitmap && ShowsItems()) PaintClassicFrame(Bitmap);
}

void TQvPopupForm::PaintClassicFrame(TQvBitmap* Bitmap) {
  PaintBorderRing(Bitmap, 0, ColorToPixel(clBtnFace, 255), ColorToPixel(clBlack, 255));
  PaintBorderRing(Bitmap, 1, ColorToPixel(clBtnHighlight, 255), ColorToPixel(clBtnShadow, 255));
  PaintBorderRing(Bitmap, 2, ColorToPixel(clMenu, 255), ColorToPixel(clMenu, 255));
}

void TQvPopupForm::PaintClient(TQvBitmap* Bitmap) {
  if (!Bitmap || !FPopupWindow || !FPopupWindow->View()) return;
  TQvPopupView& View = *FPopupWindow->View();
  const TRect C = GetClientArea();
  // Item rectangles are in frame coordinates only while they are painted;
  // hit tests work in client coordinates.
  struct TOriginBack {
    TQvPopupView& View;
    ~TOriginBack() {
      View.SetOriginX(0);
      View.SetOriginY(0);
    }
  } OriginBack{View};
  View.SetOriginX(C.Left);
  View.SetOriginY(C.Top);
  View.PaintItems(Bitmap);
}

// ---------------------------------------------------------------------------
// TQvPopupView

const TClassInfo& TQvPopupView::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TQvPopupView>("TQvPopupView", TQvItemView::StaticClassInfo());
  return Info;
}

TQvPopupView::TQvPopupView(TQvPopupWindow* AWindow) : TQvItemView(AWindow, false, false), FPopupWindow(AWindow) {}

void TQvPopupView::ApplySize(const TPoint& Size) {
  if (!FPopupWindow || !FPopupWindow->FForm) return;
  TQvPopupForm& Form = *FPopupWindow->FForm;
  Form.Pipeline().SetFrameExtent(ProvisionalFrameExtent, ProvisionalFrameExtent);
  const int32_t Shadow = Form.HasShadow() ? Form.ShadowWidth() : 0;
  const TRect C = Form.GetClientArea();
  const int32_t Width = CheckedAdd(CheckedAdd(CheckedAdd(Size.X, C.Left), ProvisionalFrameExtent - C.Right), Shadow);
  const int32_t Height = CheckedAdd(CheckedAdd(CheckedAdd(Size.Y, C.Top), ProvisionalFrameExtent - C.Bottom), Shadow);
  if (FPopupWindow->FMeasuring)
    FPopupWindow->FMeasuredSize = Point(Width, Height);
  else
    FPopupWindow->ResizeInPlace(Width, Height);
}

void TQvPopupView::ApplyPosition(const TPoint& Pos) {
  if (!FPopupWindow || !FPopupWindow->FForm) return;
  const TRect C = FPopupWindow->FForm->GetClientArea();
  FPopupWindow->SetBounds(CheckedSub(Pos.X, C.Left), CheckedSub(Pos.Y, C.Top), FPopupWindow->Width(),
                          FPopupWindow->Height());
}

TPoint TQvPopupView::MeasureChild(TQvCustomItem& Item) {
  const auto [Entry, New] = FMeasured.try_emplace(Item.Serial());
  if (New) Entry->second = TQvItemView::MeasureChild(Item);
  return Entry->second;
}

TPoint TQvPopupView::ScreenToControl(TPoint ScreenPt) {
  if (!FPopupWindow || !FPopupWindow->FForm || !FPopupWindow->FPlacePending)
    return inherited::ScreenToControl(ScreenPt);
  const TRect& B = FPopupWindow->FPendingBounds;
  const TRect C = FPopupWindow->FForm->GetClientArea();
  return Point(ScreenPt.X - B.Left - C.Left, ScreenPt.Y - B.Top - C.Top);
}

void TQvPopupView::Redraw() {
  if (FPopupWindow) FPopupWindow->Invalidate();
}

// ---------------------------------------------------------------------------
// TQvPopupWindow

const TClassInfo& TQvPopupWindow::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TQvPopupWindow>("TQvPopupWindow", TForm::StaticClassInfo());
  return Info;
}

TQvPopupWindow::TQvPopupWindow(TComponent* AOwner, TCreateNewForm) : TForm(AOwner, CreateNewForm) {}

TQvPopupWindow::~TQvPopupWindow() {
  TObject::Free(std::exchange(FView, nullptr));
  TObject::Free(std::exchange(FForm, nullptr));
}

TQvPopupFormClass TQvPopupWindow::GetFormClass() const { return &CreatePopupForm<TQvPopupForm>; }

void TQvPopupWindow::BuildPopup(TQvCustomItem* Item, TQvItemView* ParentView) {
  FForm = GetFormClass()(this);
  FForm->FPopupWindow = this;
  FForm->SetStayOnTop(true);
  FView = New<TQvPopupView>(this);
  FView->SetBitmap(FForm->FrameBitmap());
  FView->SetHost(this);
  FView->SetControl(this);
  ApplyItem(Item, ParentView);
}

void TQvPopupWindow::ApplyItem(TQvCustomItem* Item, TQvItemView* ParentView) {
  const TQvPopupSettings& Settings = Item->GetPopupSettings();
  FForm->SetBlend(Settings.Blend);
  FForm->SetBlendValue(Settings.BlendValue);
  // Opened from a menu bar, only the first popup after the bar was entered
  // animates; it takes the mark off the whole tree below its opener.
  if (!Item->GetAnimateOnce() || Item->GetAnimatePending()) {
    FForm->SetShowAnimation(Settings.ShowAnimation);
    FForm->SetShowAnimationTime(Settings.ShowAnimationTime);
    (Item->GetParent() ? Item->GetParent() : Item)->SetAnimatePending(false);
  } else {
    // A window that showed an animated popup before shows this one as a
    // window just made would: without an animation, at the default time.
    const TQvFormSettings Defaults;
    FForm->SetShowAnimation(Defaults.ShowAnimation);
    FForm->SetShowAnimationTime(Defaults.ShowAnimationTime);
  }
  FView->SetItem(Item);
  FView->SetParentView(ParentView);
  ApplyShadow();
}

void TQvPopupWindow::ApplyShadow() {
  if (!FForm || !FView || !FView->GetItem()) return;
  // The width is a 96-DPI width; the form takes it in the popup's pixels.
  const TQvPopupSettings& Settings = FView->GetItem()->GetPopupSettings();
  FForm->Pipeline().SetDropShadow(Settings.DropShadow, QvScaleToDpi(Settings.ShadowWidth, FView->Dpi()));
}

void TQvPopupWindow::SetDpi(int32_t Value) {
  if (!FView || QvUsableDpi(Value) == FView->Dpi()) return;
  FView->SetDpi(Value);
  FView->ForgetMeasured();
  if (FForm) FForm->SetDpi(Value);
  ApplyShadow();
}

void TQvPopupWindow::WMDpiChanged(TMessage& Message) {
  Message.Result = 0;
  const int32_t NewDpi = HIWORD(Message.WParam);
  if (!FView || !FForm || NewDpi <= 0 || NewDpi == FView->Dpi()) return;
  SetDpi(NewDpi);
  if (!FView->GetItem() || !HandleAllocated()) return;
  // The items at the new DPI, where the system suggests the window goes.
  TPoint Origin = Point(Left(), Top());
  if (const auto* Suggested = reinterpret_cast<const RECT*>(Message.LParam))
    Origin = Point(Suggested->left, Suggested->top);
  const TPoint Size = MeasureSize();
  PlaceInOne(Origin.X, Origin.Y, Size.X, Size.Y);
  Invalidate();
}

void TQvPopupWindow::Park() {
  FParked = true;
  FPlacePending = false;
  // The levels of a menu talk to each other by messages posted to their
  // windows, and a message meant for a level that has closed must come to
  // nothing, as it does when its window is destroyed: the keys left for
  // this one would otherwise reach the next menu's loop.
  if (HandleAllocated()) {
    MSG Msg;
    while (PeekMessageW(&Msg, Handle(), 0, 0, PM_REMOVE | PM_NOYIELD)) {
      if (Msg.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(Msg.wParam));
        break;
      }
    }
  }
  if (!FView) return;
  FView->SetItem(nullptr);
  FView->SetParentView(nullptr);
  FView->SetChildView(nullptr);
  FView->SetSelected(nullptr);
  FView->SetTracking(false);
  FView->SetDropped(false);
  FView->ForgetMeasured();
}

void TQvPopupWindow::Reuse(TQvCustomItem* Item, TQvItemView* ParentView) {
  FParked = false;
  if (!FForm || !FView) return;
  // The settings below are only stored until the window is placed, as for a
  // window just made.
  FForm->HoldFrameRefresh(true);
  // The frame is measured again at the next position change even when the
  // new menu needs the size the last one had: the pipeline takes a window
  // it knows no size of as changing its size.
  FForm->Pipeline().ForgetSize();
  ApplyItem(Item, ParentView);
}

void TQvPopupWindow::CreateParams(TCreateParams& Params) {
  inherited::CreateParams(Params);
  // A plain popup, whatever border the form was given (a skinned form makes
  // its form sizeable): the runtime hands a window with a caption, a sizing
  // frame or a system menu to a window manager, which then manages it as an
  // application window, and where none runs waits for one about two seconds
  // whenever it is hidden or destroyed.
  Params.Style &= ~static_cast<DWORD>(WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
  Params.Style |= WS_POPUP;
  Params.ExStyle &= ~static_cast<DWORD>(WS_EX_APPWINDOW | WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE | WS_EX_CONTEXTHELP);
  // No taskbar button, above every ordinary window.
  Params.ExStyle |= WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
}

void TQvPopupWindow::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case CM_SHOWINGCHANGED: CMShowingChanged(Message); return;
    case QvWMDpiChanged: WMDpiChanged(Message); return;
    case WM_MOUSEACTIVATE:
      // A press on a popup must not take the activation from the form that
      // owns the menu either.
      Message.Result = MA_NOACTIVATE;
      return;
    case WM_GETOBJECT:
      if (!AnswerMenuObject(FView, Message)) inherited::Dispatch(Message);
      return;
    default: inherited::Dispatch(Message); return;
  }
}

void TQvPopupWindow::CMShowingChanged(TMessage& Message) {
  // Never activated: the form that owns the menu keeps its active caption
  // and the keyboard, and the menu's loop reads the keys from the queue.
  // A window shown without being sized first is measured by the showing.
  ReleaseFrameRefresh();
  UINT Flags = SWP_NOZORDER | SWP_NOACTIVATE | (Visible() ? SWP_SHOWWINDOW : SWP_HIDEWINDOW);
  const TRect B = FPendingBounds;
  if (!std::exchange(FPlacePending, false) || !Visible()) Flags |= SWP_NOSIZE | SWP_NOMOVE;
  SetWindowPos(Handle(), nullptr, B.Left, B.Top, B.Width(), B.Height(), Flags);
  if (!(Flags & SWP_NOMOVE)) UpdateBounds();
  Message.Result = 0;
}

void TQvPopupWindow::ShowAt(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  const bool CapturesOnShowing =
      FForm && (FForm->GetBlend() || FForm->HasShadow() || FForm->GetShowAnimation() != TQvAnimation::qaNone);
  if (CapturesOnShowing || !HandleAllocated()) {
    PlaceInOne(ALeft, ATop, AWidth, AHeight);
  } else {
    FPendingBounds = Bounds(ALeft, ATop, AWidth, AHeight);
    FPlacePending = true;
  }
  // The first paint, which comes with the showing, shows the selection the
  // menu starts with.
  if (FView) FView->PrepareTracking();
  SetVisible(true);
  FPlacePending = false;
}

void TQvPopupWindow::ResizeInPlace(int32_t AWidth, int32_t AHeight) {
  ReleaseFrameRefresh();
  SetWindowPos(Handle(), nullptr, 0, 0, AWidth, AHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  UpdateBounds();
}

void TQvPopupWindow::ReleaseFrameRefresh() {
  if (FForm) FForm->HoldFrameRefresh(false);
}

void TQvPopupWindow::PlaceInOne(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  ReleaseFrameRefresh();
  SetWindowPos(Handle(), nullptr, ALeft, ATop, AWidth, AHeight, SWP_NOZORDER | SWP_NOACTIVATE);
  UpdateBounds();
}

void TQvPopupWindow::UpdateSize() {
  if (FView && FForm && FForm->FrameBitmap()) FView->UpdateSize();
}

TPoint TQvPopupWindow::MeasureSize() {
  if (!FView || !FForm || !FForm->FrameBitmap()) return Point(Width(), Height());
  // The texts are measured in the frame bitmap's font; a window never sized
  // has no pixels in it yet. The first real size grows it.
  TQvBitmap& Bitmap = *FForm->FrameBitmap();
  if (Bitmap.Width() == 0) Bitmap.SetSize(1, 1);
  FMeasuredSize = Point(Width(), Height());
  TFlagScope Measuring(FMeasuring);
  FView->UpdateSize();
  return FMeasuredSize;
}

bool TQvPopupWindow::Track() {
  if (FView) FView->Track();
  return true;
}
