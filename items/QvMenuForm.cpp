// The popup window, its form and its view, and the showing of an item's
// children (TQvCustomItem::Popup), which this unit plugs into ItemPlatform
// when the application is initialised.
#include "items/QvMenuForm.h"

#include <vector>

#include "classlib/ComponentWatch.h"
#include "classlib/Screen.h"
#include "classlib/SysUtils.h"
#include "classlib/TypInfo.h"
#include "graphics/QvBitmap.h"
#include "graphics/QvGeometry.h"
#include "graphics/QvUtils.h"
#include "items/QvPopupPlacement.h"
#include "items/QvSuiteUnits.h"

namespace {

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

void ShowPopup(TQvCustomItem& Item, TQvItemView* View, int32_t X, int32_t Y, const TRect& R) {
  const TQvPopupWindowClass WindowClass = Item.GetPopupWindowClass();
  if (!WindowClass) return;
  // A message the popup's loop handles may free the opener.
  const TComponentWatch Opener(View);
  TOwned<TQvPopupWindow> Window(WindowClass(nullptr, &Item, View));
  // Declared after the window, so it runs before the window goes: the popup
  // leaves the screen, and what it covered is back, before its form and its
  // window are taken apart.
  struct THideFirst {
    TQvPopupWindow& Window;
    ~THideFirst() {
      if (!Window.HandleAllocated() || !IsWindowVisible(Window.Handle())) return;
      RECT Covered{};
      GetWindowRect(Window.Handle(), &Covered);
      SetWindowPos(Window.Handle(), nullptr, 0, 0, 0, 0,
                   SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      RepaintUncovered(Covered);
    }
  } HideFirst{*Window};
  // Declared after the window, so it runs first on every way out: the opener
  // stops pointing at the popup's view before the window goes with it.
  struct TForgetChild {
    TQvItemView* View;
    const TComponentWatch& Opener;
    ~TForgetChild() {
      if (View && Opener.Alive()) View->SetChildView(nullptr);
    }
  } ForgetChild{View, Opener};

  const TRect ScreenRect = Rect(0, 0, Screen->Width(), Screen->Height());
  const TQvPopupOpening Opening = PopupOpening(View && View->GetMenuBarMode(), R);
  // Measured before the window is touched, then placed and sized at once:
  // every size change of the hidden window would measure its frame and set
  // its region again.
  const TPoint Size = Window->MeasureSize();
  const TPoint Place = PlacePopup(Opening, R, Point(X, Y), Size, ScreenRect);
  Window->PlaceInOne(Place.X, Place.Y, Size.X, Size.Y);
  Window->SetVisible(true);
  if (View) View->SetChildView(Window->View());
  Window->Track();
}

}  // namespace

void InitializeMenuForms() {
  ItemPlatform.PopupWindowClass = &TQvPopupWindow::CreatePopup<TQvPopupWindow>;
  ItemPlatform.Popup = &ShowPopup;
}

void FinalizeMenuForms() {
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

TRect TQvPopupForm::GetClientArea() {
  return Rect(PopupBorder, PopupBorder, FrameWidth() - PopupBorder, FrameHeight() - PopupBorder);
}

TPoint TQvPopupForm::GetMinTrackSize() { return Point(10, 10); }

bool TQvPopupForm::ShowsItems() const {
  return FPopupWindow && FPopupWindow->View() && FPopupWindow->View()->GetItem();
}

void TQvPopupForm::PaintFrame(TQvBitmap* Bitmap) {
  if (Bitmap && ShowsItems()) PaintClassicFrame(Bitmap);
}

void TQvPopupForm::PaintClassicFrame(TQvBitmap* Bitmap) {
  TRect R = Rect(0, 0, FrameWidth(), FrameHeight());
  Bitmap->BevelRect(R, ColorToPixel(clBtnFace, 255), ColorToPixel(clBlack, 255));
  R = R.Shrunk(1);
  Bitmap->BevelRect(R, ColorToPixel(clBtnHighlight, 255), ColorToPixel(clBtnShadow, 255));
  R = R.Shrunk(1);
  Bitmap->BevelRect(R, ColorToPixel(clMenu, 255), ColorToPixel(clMenu, 255));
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
  const TQvPopupSettings& Settings = Item->GetPopupSettings();
  FForm->SetBlend(Settings.Blend);
  FForm->SetBlendValue(Settings.BlendValue);
  FForm->Pipeline().SetDropShadow(Settings.DropShadow, Settings.ShadowWidth);
  // Opened from a menu bar, only the first popup after the bar was entered
  // animates; it takes the mark off the whole tree below its opener.
  if (!Item->GetAnimateOnce() || Item->GetAnimatePending()) {
    FForm->SetShowAnimation(Settings.ShowAnimation);
    FForm->SetShowAnimationTime(Settings.ShowAnimationTime);
    (Item->GetParent() ? Item->GetParent() : Item)->SetAnimatePending(false);
  }
  FView = New<TQvPopupView>(this);
  FView->SetBitmap(FForm->FrameBitmap());
  FView->SetHost(this);
  FView->SetItem(Item);
  FView->SetParentView(ParentView);
  FView->SetControl(this);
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
    case WM_MOUSEACTIVATE:
      // A press on a popup must not take the activation from the form that
      // owns the menu either.
      Message.Result = MA_NOACTIVATE;
      return;
    default: inherited::Dispatch(Message); return;
  }
}

void TQvPopupWindow::CMShowingChanged(TMessage& Message) {
  // Never activated: the form that owns the menu keeps its active caption
  // and the keyboard, and the menu's loop reads the keys from the queue.
  // A window shown without being sized first is measured by the showing.
  ReleaseFrameRefresh();
  const UINT Flags = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
  SetWindowPos(Handle(), nullptr, 0, 0, 0, 0, Flags | (Visible() ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
  Message.Result = 0;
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
