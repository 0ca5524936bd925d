// The view of one menu level: the visible children of one item, as the rows
// of a popup or the entries of a menu bar. It measures them in its bitmap's
// font, places them (QvItemLayout), finds the item under the mouse, keeps the
// selection and the state of a menu in use, and has the items paint
// themselves. It owns no window: it works for a host control (the menu bar,
// a popup window), which it tells through four virtual operations to take
// the content's size, move, repaint, and paint the items.
//
// The items, controls and views it refers to are owned elsewhere. A view
// hears of each of them going away and forgets it, however the field was
// written: a menu whose item is freed while it is shown keeps no dangling
// reference.
#pragma once
#include <cstdint>
#include <vector>

#include "classlib/Classes.h"
#include "classlib/Controls.h"
#include "classlib/Types.h"
#include "graphics/QvDpiScale.h"
#include "items/QvItemLayout.h"
#include "items/QvItems.h"

class TQvBitmap;

// Where the last mouse move that a menu's loop handled was, on the screen,
// kept from one menu to the next. The system repeats the last move whenever a
// window appears or goes away under a resting mouse; such moves are ignored,
// so that a submenu closed from the keyboard does not open again at once.
extern TPoint LastMousePos;

class TQvItemView : public TComponent {
 public:
  QV_CLASS(TQvItemView, TComponent)
  // A menu bar's view is made with (True, True), a popup's with (False,
  // False). The maker then sets the item, the host, the control, the bitmap
  // and, for a popup, the parent view.
  TQvItemView(TComponent* AOwner, bool AMenuBarMode, bool AHorizontal);

  // Measures the visible children and hands the content size to ApplySize.
  // Nothing without an item.
  void UpdateSize();
  // Item's rectangle in the control's client coordinates plus the origin;
  // empty for a hidden item. The system items sit on the host instead.
  void GetItemRect(TQvCustomItem* Item, TRect& R);
  TRect GetItemRect(TQvCustomItem* Item) {
    TRect R;
    GetItemRect(Item, R);
    return R;
  }
  // Selects the item under ScreenPt and repaints. Outside every item the
  // selection is cleared, unless the menu is being tracked: then it stays.
  void SelectItemAt(const TPoint& ScreenPt);

  // The host adapts to the content size.
  virtual void ApplySize(const TPoint& Size) {}
  // The host moves its client origin to Pos (screen coordinates).
  virtual void ApplyPosition(const TPoint& Pos) {}
  // The host repaints.
  virtual void Redraw() {}
  // Paints every visible child into Bitmap: the selected one selected, and
  // all of them in the hover look while the menu is not being tracked.
  virtual void PaintItems(TQvBitmap* Bitmap);

  // The menu in use (items/QvItemTracking.cpp). Track reads the keyboard and
  // the mouse for this level until the level closes or the whole menu is
  // cancelled; submenus opened meanwhile run their own Track inside it, and
  // the levels tell each other what to do by posted messages, which the
  // innermost running loop acts on. It sleeps while nothing happens. Always
  // True.
  bool Track();
  // The state Track starts in, set without a repaint: tracking, no submenu
  // to follow, the first item that can be selected unless the mouse rests
  // on an item. A popup takes it before it shows, so that its first paint
  // is its only one; Track then finds nothing to change.
  void PrepareTracking();
  // The views whose loops run now, the outermost first: for whoever must end
  // every menu in use whatever it is doing, such as a test's safety net.
  static std::vector<TQvItemView*> TrackingViews();
  // Opens the popup of the selected item when it has children (hidden ones
  // count) and returns once that has closed: True. False, and nothing done,
  // otherwise.
  bool OpenSubmenu();
  // Selects the next (previous) visible item that is not a separator,
  // wrapping round at the ends, and opens its submenu while a submenu is to
  // follow the selection.
  void SelectNext();
  void SelectPrev();

  TQvCustomItem* GetItem() const { return FItem; }
  void SetItem(TQvCustomItem* Value) { FItem = Value; }
  bool GetMenuBarMode() const { return FMenuBarMode; }
  void SetMenuBarMode(bool Value) { FMenuBarMode = Value; }
  uint8_t GetLayout() const { return FLayout; }
  void SetLayout(uint8_t Value) { FLayout = Value; }
  TWinControl* GetHost() const { return FHost; }
  void SetHost(TWinControl* Value) { FHost = Value; }
  TControl* GetControl() const { return FControl; }
  void SetControl(TControl* Value) { FControl = Value; }
  TQvCustomItem* GetSelected() const { return FSelected; }
  void SetSelected(TQvCustomItem* Value) { FSelected = Value; }
  bool GetDropped() const { return FDropped; }
  void SetDropped(bool Value) { FDropped = Value; }
  bool GetTracking() const { return FTracking; }
  void SetTracking(bool Value) { FTracking = Value; }
  TQvItemView* GetParentView() const { return FParentView; }
  void SetParentView(TQvItemView* Value) { FParentView = Value; }
  TQvItemView* GetChildView() const { return FChildView; }
  void SetChildView(TQvItemView* Value) { FChildView = Value; }
  TQvBitmap* GetBitmap() const { return FBitmap; }
  void SetBitmap(TQvBitmap* Value) { FBitmap = Value; }
  // The DPI the items are measured and painted at: a popup's is its
  // monitor's, a menu bar's its window's. The system's until the host says.
  // Nothing is measured again by setting it: the host does that.
  int32_t Dpi() const { return FDpi; }
  void SetDpi(int32_t Value) { FDpi = QvUsableDpi(Value); }
  int32_t GetOriginX() const { return FOriginX; }
  void SetOriginX(int32_t Value) { FOriginX = Value; }
  int32_t GetOriginY() const { return FOriginY; }
  void SetOriginY(int32_t Value) { FOriginY = Value; }

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // The size Item asks for in this view.
  virtual TPoint MeasureChild(TQvCustomItem& Item);
  // A screen point in the control's client coordinates, where the control
  // is or, for a popup about to be moved as it shows, where it will be.
  virtual TPoint ScreenToControl(TPoint ScreenPt) { return FControl->ScreenToClient(ScreenPt); }

  // A component the view refers to without owning it. Storing one links the
  // view to it for free notification, and the link goes when no field of
  // the view refers to it any more; a freed component is cleared from every
  // field that holds it.
  template <class T>
  class TRef {
   public:
    explicit TRef(TQvItemView& View) : FView(View) {}
    TRef(const TRef&) = delete;
    TRef& operator=(const TRef& Other) { return *this = Other.FValue; }
    TRef& operator=(T* Value) {
      T* Old = FValue;
      FValue = Value;
      if (Old != Value) FView.Relink(Old, Value);
      return *this;
    }
    operator T*() const { return FValue; }
    T* operator->() const { return FValue; }
    T* Get() const { return FValue; }

   private:
    friend class TQvItemView;
    TQvItemView& FView;
    T* FValue = nullptr;
  };

  // The layout of this view's level as the view measures it.
  TQvItemLayoutParams LayoutParams() const;

  TRef<TQvCustomItem> FItem{*this};  // whose children the view shows
  bool FMenuBarMode = false;
  uint8_t FLayout = ItemLayoutVertical;
  TRef<TWinControl> FHost{*this};  // its size places the MDI system items
  TRef<TControl> FControl{*this};  // item rectangles are in its client coordinates
  TRef<TQvCustomItem> FSelected{*this};
  bool FDropped = false;                 // a submenu is open, or is to follow the selection
  bool FTracking = false;                // the menu's tracking loop runs
  TRef<TQvItemView> FParentView{*this};  // the view whose item opened this view's popup
  TRef<TQvItemView> FChildView{*this};   // the view of the popup open from this one
  TQvBitmap* FBitmap = nullptr;          // borrowed from the host: its font measures the texts
  int32_t FDpi;
  int32_t FOriginX = 0;                  // added to every item rectangle while a popup paints
  int32_t FOriginY = 0;

 private:
  void Relink(TComponent* Old, TComponent* New);
  bool Refers(const TComponent* C) const;
};
