// Popup menu windows. A popup is a borderless, top-most tool window that is
// shown without ever being activated, so that the form owning the menu keeps
// its active caption and the keyboard, whose input the menu's loop reads
// from the thread's queue. Three objects make it: TQvPopupWindow, the window;
// TQvPopupForm, a skinned form on it that gives it a fixed 3-pixel border
// and the suite's off-screen painting, translucency, drop shadow and show
// animation; and TQvPopupView, the item view that lays out, paints and
// tracks the items inside it. TQvCustomItem::Popup takes one, places it next
// to the item it opens from, shows it and runs its loop; a submenu is a Popup
// inside the loop of its parent's. A window that has closed is kept hidden,
// with its form, its view and its off-screen bitmap, for the next popup of
// its class (one for each level open at once), and freed when the units are
// finalized: building them is most of what opening a popup used to cost.
#pragma once
#include <windows.h>

#include <cstdint>
#include <unordered_map>

#include "classlib/Forms.h"
#include "forms/QvForms.h"
#include "items/QvItemView.h"
#include "items/QvItems.h"

class TQvPopupWindow;

// The skinned form of a popup window: no caption and no buttons, a fixed
// 3-pixel border that is neither moved nor sized, the items in the client
// area. Active from its construction.
class TQvPopupForm : public TQvCustomForm {
 public:
  QV_CLASS(TQvPopupForm, TQvCustomForm)
  explicit TQvPopupForm(TComponent* AOwner);

  // (3, 3, W - 3, H - 3) of the drawn frame.
  TRect GetClientArea() override;
  // 10 × 10, so that even a popup placed at no size has a frame bitmap with
  // pixels to measure its texts with.
  TPoint GetMinTrackSize() override;
  // A classic raised border; nothing before the window shows items.
  void PaintFrame(TQvBitmap* Bitmap) override;
  // The items, painted by the view in frame coordinates.
  void PaintClient(TQvBitmap* Bitmap) override;

  TQvPopupWindow* PopupWindow() const { return FPopupWindow; }
  // The DPI of the popup's items (its view's), at which the border is
  // measured and painted.
  int32_t PopupDpi() const;

 protected:
  // Whether the window shows items: the frame is painted only then.
  bool ShowsItems() const;
  void PaintClassicFrame(TQvBitmap* Bitmap);
  // Ring 0, 1 or 2 of the border, from the outside: a one-pixel bevel at
  // 96 DPI, as many pixels thick as its edges scale to at the popup's DPI.
  void PaintBorderRing(TQvBitmap* Bitmap, int Ring, TQvPixel TopLeft, TQvPixel BottomRight);

 private:
  friend class TQvPopupWindow;
  friend class TQvPopupView;
  TQvPopupWindow* FPopupWindow = nullptr;  // the window this form serves; it owns the form
};

// The class of a popup window's form, as the function that makes one.
using TQvPopupFormClass = TQvPopupForm* (*)(TComponent* AOwner);

template <class T>
TQvPopupForm* CreatePopupForm(TComponent* AOwner) {
  return New<T>(AOwner);
}

// The view of a popup: its content size and place are the window's, and a
// repaint is the window's.
class TQvPopupView : public TQvItemView {
 public:
  QV_CLASS(TQvPopupView, TQvItemView)
  explicit TQvPopupView(TQvPopupWindow* AWindow);

  // The window becomes the content plus the 3-pixel border on each side
  // plus the drop shadow at the right and the bottom, keeping its place.
  void ApplySize(const TPoint& Size) override;
  // Moves the window so that its client area starts at Pos.
  void ApplyPosition(const TPoint& Pos) override;
  void Redraw() override;

  TQvPopupWindow* PopupWindow() const { return FPopupWindow; }
  // Forgets every measured size: the window shows another menu.
  void ForgetMeasured() { FMeasured.clear(); }

 protected:
  // Each item is measured once for each opening of the popup: the window
  // keeps the size it opened with, and every repaint, hit test and item rectangle
  // would otherwise measure every text again.
  TPoint MeasureChild(TQvCustomItem& Item) override;
  TPoint ScreenToControl(TPoint ScreenPt) override;

 private:
  TQvPopupWindow* FPopupWindow;                    // the window this view belongs to; it owns the view
  std::unordered_map<uint64_t, TPoint> FMeasured;  // by item serial, which no other item ever gets
};

class TQvPopupWindow : public TForm {
 public:
  QV_CLASS(TQvPopupWindow, TForm)
  TQvPopupWindow(TComponent* AOwner, TCreateNewForm);
  ~TQvPopupWindow() override;

  // Makes a popup window of class T for Item's children, opened from
  // ParentView (null for a menu of its own): the window, its form with
  // Item's popup settings, and its view.
  template <class T>
  static TQvPopupWindow* CreatePopup(TComponent* AOwner, TQvCustomItem* Item, TQvItemView* ParentView);

  // The class of this window's form.
  virtual TQvPopupFormClass GetFormClass() const;
  // Measures the items and sizes the window to them, once the form has a
  // frame bitmap to measure with.
  void UpdateSize();
  // The window size the items need, measured as UpdateSize does, leaving the
  // window as it is.
  TPoint MeasureSize();
  // Moves and sizes the window with one position change, which also makes
  // the form measure its frame: MeasureSize left it a frame size no window
  // has.
  void PlaceInOne(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight);
  // The view's loop (TQvItemView::Track).
  bool Track();
  // The DPI the items are measured and painted at: the view forgets what it
  // measured and the drop shadow is scaled to it. The window is not
  // resized: whoever sets it measures again.
  void SetDpi(int32_t Value);
  // Moves, sizes and shows the window with one position change where that
  // shows the same as placing it first: not for a translucent, shadowed or
  // animated popup, whose showing captures the screen at the window's place.
  void ShowAt(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight);

  // Hidden and kept for another popup: the view shows no item and refers to
  // no other view. Such a window is no open popup, whoever enumerates them.
  bool Parked() const { return FParked; }
  // Forgets the menu it showed; the window must be hidden.
  void Park();
  // Shows Item's children from now on, opened from ParentView, as a window
  // just made for them would: the form takes Item's popup settings again and
  // measures its frame afresh at the next position change.
  void Reuse(TQvCustomItem* Item, TQvItemView* ParentView);
  // The class the window was made by, for the cache of parked windows.
  TQvPopupWindowClass MadeBy() const { return FMadeBy; }
  void SetMadeBy(TQvPopupWindowClass Value) { FMadeBy = Value; }

  TQvPopupView* View() const { return FView; }
  TQvPopupForm* PopupForm() const { return FForm; }

 protected:
  // Builds the form and the view; called once the window object is complete,
  // so that GetFormClass answers for the final class.
  virtual void BuildPopup(TQvCustomItem* Item, TQvItemView* ParentView);
  void CreateParams(TCreateParams& Params) override;
  void Dispatch(TMessage& Message) override;

 private:
  friend class TQvPopupView;
  // Shows or hides the window without activating it.
  void CMShowingChanged(TMessage& Message);
  // Resizes the window in place, also to the size it has: the form has been
  // told a frame size that only a size change corrects.
  void ResizeInPlace(int32_t AWidth, int32_t AHeight);
  // The form refreshes its frame on every setting again from now on.
  void ReleaseFrameRefresh();
  // The form's settings from Item's popup settings, and the view on Item.
  void ApplyItem(TQvCustomItem* Item, TQvItemView* ParentView);
  // The drop shadow of the item's popup settings, its width at the view's
  // DPI.
  void ApplyShadow();
  // Moved to a monitor of another DPI: the items are measured again at it
  // and the window takes their size where the system suggests.
  void WMDpiChanged(TMessage& Message);

  TQvPopupView* FView = nullptr;  // owned; freed by the destructor
  TQvPopupForm* FForm = nullptr;  // owned (also a component of the window); freed by the destructor
  bool FMeasuring = false;        // MeasureSize runs: the view's size goes to FMeasuredSize, not to the window
  TPoint FMeasuredSize{};
  bool FParked = false;
  TQvPopupWindowClass FMadeBy = nullptr;
  // ShowAt's place, taken by the showing's one position change.
  bool FPlacePending = false;
  TRect FPendingBounds{};
};

template <class T>
TQvPopupWindow* TQvPopupWindow::CreatePopup(TComponent* AOwner, TQvCustomItem* Item, TQvItemView* ParentView) {
  TOwned<TQvPopupWindow> Window(TCustomForm::CreateNew<T>(AOwner));
  Window->BuildPopup(Item, ParentView);
  return Window.release();
}
