#include "classlib/MessageParams.h"
#include "controls/QvMenus.h"

#include "classlib/Dpi.h"
#include "classlib/Forms.h"
#include "classlib/Handles.h"
#include "classlib/TypInfo.h"
#include "forms/QvForms.h"
#include "graphics/QvUtils.h"
#include "items/QvMenuAccessible.h"

// ---------------------------------------------------------------------------
// TQvMenuBarView

const TClassInfo& TQvMenuBarView::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TQvMenuBarView>("TQvMenuBarView", TQvItemView::StaticClassInfo());
  return Info;
}

TQvMenuBarView::TQvMenuBarView(TQvCustomMenuBar* ABar, TQvBitmap* ABitmap) : TQvItemView(ABar, true, true), FBar(ABar) {
  SetBitmap(ABitmap);
}

void TQvMenuBarView::ApplySize(const TPoint& Size) {
  inherited::ApplySize(Size);
  TRect R;
  FBar->GetViewRect(R);
  FBar->SetBounds(FBar->Left(), FBar->Top(), FBar->Width(), Size.Y + R.Top + (FBar->FPaintHeight - R.Bottom));
}

void TQvMenuBarView::Redraw() { FBar->Invalidate(); }

// ---------------------------------------------------------------------------
// TQvCustomMenuBar

namespace {
// Sent to a child window once its top-level window has handled a change of
// DPI.

// Whether a window has anything outside its client area: a border, a frame,
// an edge or scroll bars.
bool HasNonClientParts(HWND Wnd) {
  constexpr LONG FrameStyles = WS_BORDER | WS_DLGFRAME | WS_THICKFRAME | WS_HSCROLL | WS_VSCROLL;
  constexpr LONG FrameExStyles = WS_EX_CLIENTEDGE | WS_EX_STATICEDGE | WS_EX_WINDOWEDGE | WS_EX_DLGMODALFRAME;
  return (GetWindowLongA(Wnd, GWL_STYLE) & FrameStyles) != 0 || (GetWindowLongA(Wnd, GWL_EXSTYLE) & FrameExStyles) != 0;
}
}  // namespace

const TClassInfo& TQvCustomMenuBar::StaticClassInfo() {
  using T = TQvCustomMenuBar;
  // None of the popup settings has a default: a description always says
  // how the bar's popups look.
  static const TClassInfo Info = TClassBuilder<T>("TQvCustomMenuBar", TQvCustomControl::StaticClassInfo())
                                     .Property("Images", &T::GetImages, &T::SetImages)
                                     .Property("Items", &T::GetItems, nullptr)
                                     .Stored(false)
                                     .Property("PopupBlend", &T::GetPopupBlend, &T::SetPopupBlend)
                                     .Property("PopupBlendValue", &T::GetPopupBlendValue, &T::SetPopupBlendValue)
                                     .Property("DropShadow", &T::GetDropShadow, &T::SetDropShadow)
                                     .Property("ShadowWidth", &T::GetShadowWidth, &T::SetShadowWidth)
                                     .Property("ShowAnimation", &T::GetShowAnimation, &T::SetShowAnimation)
                                     .Property("ShowAnimationTime", &T::GetShowAnimationTime, &T::SetShowAnimationTime);
  return Info;
}

TQvCustomMenuBar::TQvCustomMenuBar(TComponent* AOwner) : TQvCustomMenuBar(AOwner, &TQvCustomMenuBar::ItemClass) {}

TQvCustomMenuBar::TQvCustomMenuBar(TComponent* AOwner, TQvGetItemClassProc ItemClass)
    : TQvCustomControl(AOwner), FItemClass(ItemClass) {
  FItems = As<TQvCustomItem>(GetItemClass().Factory()(this));
  FItems->SetParentComponentField(this);
  FView = New<TQvMenuBarView>(this, FBitmap.get());
  FView->SetHost(this);
  FView->SetControl(this);
  FView->SetItem(FItems);
  SetColor(DefaultColor());
  SetAlign(alTop);
  SetHeight(SystemMetricForDpi(SM_CYMENU, FView->Dpi()));
}

void TQvCustomMenuBar::AfterConstruction() {
  inherited::AfterConstruction();
  FRegistered = &ClassInfo();
  RegisterItemContainer(*FRegistered, &TQvCustomMenuBar::AddItem, FItemClass);
}

TQvCustomMenuBar::~TQvCustomMenuBar() {
  TObject::Free(FView);
  FView = nullptr;
  TObject::Free(FItems);
  FItems = nullptr;
  if (FRegistered) UnregisterItemContainer(*FRegistered);
}

void TQvCustomMenuBar::CreateWnd() {
  inherited::CreateWnd();
  // Made on a monitor of another DPI than the system's.
  SetDpi(DpiOfWindow(Handle()));
}

void TQvCustomMenuBar::SetDpi(int32_t Value) {
  Value = QvUsableDpi(Value);
  if (!FView || Value == FView->Dpi()) return;
  FView->SetDpi(Value);
  if (ComponentState().Contains(csDestroying)) return;
  // A bar not read yet has the system's menu height for it; one read is as
  // high as its entries measured at the new DPI.
  if (FSizing) {
    if (!FSizeChanging) SetHeight(SystemMetricForDpi(SM_CYMENU, Value));
    return;
  }
  {
    TFlagScope Held(FRenderHeld);
    if (FView->GetBitmap()) {
      TFlagScope Sizing(FSizing);
      FView->UpdateSize();
    }
    Invalidate();
  }
  RenderUnlessHeld();
}

void TQvCustomMenuBar::AddItem(TObject* AParent, TQvCustomItem* Item) {
  As<TQvCustomMenuBar>(AParent)->FItems->Add(Item);
}

const TClassInfo& TQvCustomMenuBar::ItemClass() { return TQvCustomItem::StaticClassInfo(); }

void TQvCustomMenuBar::GetViewRect(TRect& R) { R = Rect(0, 0, FPaintWidth, FPaintHeight); }

void TQvCustomMenuBar::Loaded() {
  inherited::Loaded();
  // Items read with settings of their own take the bar's.
  FItems->ApplyPopupSettings(FPopup);
  if (!IsDesigning())
    if (auto* Form = dynamic_cast<TCustomForm*>(Owner()); Form && Form->FormStyle() == fsMDIForm) {
      // The icon goes first so that it comes before the entries; the
      // buttons are placed at the bar's right end whatever their position.
      FSysIconItem = CreateSysItem(Form, TQvItemKind::ikSysIcon);
      FItems->Insert(0, FSysIconItem);
      FMinimizeItem = CreateSysItem(Form, TQvItemKind::ikMinimize);
      FItems->Add(FMinimizeItem);
      FRestoreItem = CreateSysItem(Form, TQvItemKind::ikRestore);
      FItems->Add(FRestoreItem);
      FCloseItem = CreateSysItem(Form, TQvItemKind::ikClose);
      FItems->Add(FCloseItem);
    }
  FSizing = false;
  FView->UpdateSize();
}

TQvCustomItem* TQvCustomMenuBar::CreateSysItem(TCustomForm* Form, TQvItemKind Kind) {
  auto* Item = As<TQvCustomItem>(GetItemClass().Factory()(Form));
  Item->SetKind(Kind);
  Item->SetVisible(false);
  Item->SetOnClick([this](TObject* Sender) { MDIButtonClick(Sender); });
  // The form frees the item, possibly before the bar.
  Item->FreeNotification(this);
  return Item;
}

bool TQvCustomMenuBar::IsSysItem(const TQvCustomItem* Item) const {
  return Item && (Item == FSysIconItem || Item == FMinimizeItem || Item == FRestoreItem || Item == FCloseItem);
}

void TQvCustomMenuBar::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  if (!FView || !FView->GetBitmap() || FSizing) {
    inherited::SetBounds(ALeft, ATop, AWidth, AHeight);
    return;
  }
  // The measuring sets the height through SetBounds again, which then only
  // moves the bounds. The size change and the measuring each ask for a new
  // picture; one, of the entries measured for the new size, is enough.
  TFlagScope Sizing(FSizing);
  {
    TFlagScope Held(FRenderHeld);
    inherited::SetBounds(ALeft, ATop, AWidth, AHeight);
    FView->UpdateSize();
  }
  RenderBitmap();
}

void TQvCustomMenuBar::Resize() {
  inherited::Resize();
  if (ComponentState().Contains(csLoading) || ComponentState().Contains(csDestroying)) return;
  {
    // The measuring and the repaint each ask for a picture: one is drawn.
    TFlagScope Held(FRenderHeld);
    // A size change that did not come through SetBounds is measured here.
    if (!FSizing && FView && FView->GetBitmap()) {
      TFlagScope Sizing(FSizing);
      FView->UpdateSize();
    }
    // A picture drawn before the size change placed the system items by the
    // width the bar had before; and a window made smaller keeps its old
    // picture where nothing asks it to paint.
    Invalidate();
  }
  RenderUnlessHeld();
}

void TQvCustomMenuBar::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  FItems->GetChildren(
      [&](TComponent* Child) {
        if (!IsSysItem(dynamic_cast<TQvCustomItem*>(Child))) Proc(Child);
      },
      Root);
  inherited::GetChildren(Proc, Root);
}

void TQvCustomMenuBar::Notification(TComponent* AComponent, TOperation Operation) {
  inherited::Notification(AComponent, Operation);
  if (Operation != opRemove || !AComponent) return;
  // A child's skin going away while its buttons are shown (its form was
  // closed and freed without restoring it first) takes them along.
  if (AComponent == FSysForm) {
    FSysForm = nullptr;
    HideMDIButtons();
  }
  if (AComponent == FSysIconItem) FSysIconItem = nullptr;
  if (AComponent == FMinimizeItem) FMinimizeItem = nullptr;
  if (AComponent == FRestoreItem) FRestoreItem = nullptr;
  if (AComponent == FCloseItem) FCloseItem = nullptr;
}

TCustomImageList* TQvCustomMenuBar::GetImages() const { return FItems->GetImages(); }

void TQvCustomMenuBar::SetImages(TCustomImageList* Value) { FItems->SetImages(Value); }

void TQvCustomMenuBar::SetPopupSettings(const TQvPopupSettings& Value) {
  FPopup = Value;
  FItems->ApplyPopupSettings(Value);
}

bool TQvCustomMenuBar::EnterMenu() {
  FItems->SetAnimatePending(true);
  FItems->SetAnimateOnce(true);
  return FView->Track();
}

void TQvCustomMenuBar::DispatchShortCut(uint16_t Key, TShiftState Shift) { FItems->DispatchShortCut(Key, Shift); }

void TQvCustomMenuBar::SetSysItemsVisible(bool Value) {
  for (TQvCustomItem* Item : {FSysIconItem, FMinimizeItem, FRestoreItem, FCloseItem})
    if (Item) Item->SetVisible(Value);
}

void TQvCustomMenuBar::ShowMDIButtons(TQvCustomForm* Form) {
  SetSysItemsVisible(true);
  if (FSysForm != Form) {
    if (FSysForm) RemoveFreeNotification(FSysForm);
    FSysForm = Form;
    if (Form) FreeNotification(Form);
  }
  FItems->SetSysForm(Form);
  Invalidate();
}

void TQvCustomMenuBar::HideMDIButtons() {
  SetSysItemsVisible(false);
  if (FSysForm) RemoveFreeNotification(FSysForm);
  FSysForm = nullptr;
  FItems->SetSysForm(nullptr);
  Invalidate();
}

void TQvCustomMenuBar::MDIButtonClick(TObject* Sender) {
  auto* Item = dynamic_cast<TQvCustomItem*>(Sender);
  if (!Item || !FSysForm) return;
  switch (Item->GetKind()) {
    case TQvItemKind::ikClose: FSysForm->CloseOwner(); break;
    case TQvItemKind::ikRestore: FSysForm->Restore(); break;
    case TQvItemKind::ikMinimize: FSysForm->Minimize(); break;
    case TQvItemKind::ikSysIcon: FSysForm->PopupSysMenu(); break;
    case TQvItemKind::ikNormal: break;
  }
}

void TQvCustomMenuBar::DrawBackground() {
  FBitmap->FillRect(Rect(0, 0, FPaintWidth, FPaintHeight), ColorToPixel(Color(), 255));
}

void TQvCustomMenuBar::DrawContent() {
  if (!FView || !FBitmap) return;
  TRect R;
  GetViewRect(R);
  FView->SetOriginX(R.Left);
  FView->SetOriginY(R.Top);
  FView->PaintItems(FBitmap.get());
}

void TQvCustomMenuBar::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case WM_LBUTTONDOWN: {
      inherited::Dispatch(Message);
      // While the mouse is captured a press may come from outside the bar.
      if (GetClientRect().Contains(PointFromLParam(Message.LParam))) EnterMenu();
      return;
    }
    case WM_MOUSEMOVE: {
      inherited::Dispatch(Message);
      if (FView) FView->SelectItemAt(ClientToScreen(PointFromLParam(Message.LParam)));
      return;
    }
    case WM_WINDOWPOSCHANGING: {
      // A picture rendered here would place the entries by the old width:
      // the size change (Resize) measures them and renders, or, with no
      // size change after all, the next erase renders what is stale.
      auto* Pos = reinterpret_cast<WINDOWPOS*>(Message.LParam);
      if (Pos && !(Pos->flags & SWP_NOSIZE)) FSizeChanging = true;
      TFlagScope Held(FRenderHeld);
      inherited::Dispatch(Message);
      return;
    }
    case WM_ERASEBKGND:
      // The system erases the window before it says the size changed; left
      // pending, the erase comes again with the paint, when the picture is
      // the one of the new size.
      if (FSizeChanging && FRedrawNeeded) {
        Message.Result = 0;
        return;
      }
      inherited::Dispatch(Message);
      return;
    case WM_NCCALCSIZE:
    case WM_NCPAINT:
      // A bar without a border or scroll bars has no non-client parts: its
      // client area is the window and there is nothing around it to paint.
      // The default handling would come to the same after asking the system
      // for a window DC on every size change.
      if (!HasNonClientParts(Handle())) {
        Message.Result = 0;
        return;
      }
      inherited::Dispatch(Message);
      return;
    case WM_WINDOWPOSCHANGED:
    case WM_PAINT:
      FSizeChanging = false;
      inherited::Dispatch(Message);
      return;
    case CM_MOUSELEAVE:
      // Instead of the control's leave: a bar fires no OnMouseLeave; it only
      // drops the entry it showed hot.
      TWinControl::Dispatch(Message);
      FMouseInControl = false;
      if (FView) FView->SelectItemAt(Point(-1, -1));
      return;
    case WM_GETOBJECT:
      if (!AnswerMenuObject(FView, Message)) inherited::Dispatch(Message);
      return;
    case QvWMDpiChangedAfterParent:
      // The system sends it without a DPI, when the window's DPI is the new
      // one already; a form that tells its children itself names it.
      SetDpi(Message.WParam ? static_cast<int32_t>(LOWORD(Message.WParam)) : DpiOfWindow(Handle()));
      Message.Result = 0;
      return;
    default: inherited::Dispatch(Message);
  }
}

void RegisterQvMenuClasses() { RegisterClasses({&TQvCustomMenuBar::StaticClassInfo()}); }
