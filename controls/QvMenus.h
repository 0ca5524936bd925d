// The suite's menu bar: a buffered control, normally along the top of a form,
// that shows the top entries of an item tree in one row and opens their popup
// menus. The bar owns the tree's root item and carries the settings that every
// popup of the tree uses (translucency, drop shadow, show animation), which it
// passes down the tree whenever they change and once the form is read. An
// item view working on the bar's picture lays the entries out, paints them,
// follows the mouse and runs the menu loop.
//
// On an MDI frame the bar also holds four system items (the icon, minimize,
// restore and close of a maximized child, whose own caption is gone); they
// stay hidden until a child's skin shows them. The skinned form that names
// the bar as its MenuBar sends it the form's keys: shortcuts, Alt, F10 and
// Alt with a letter.
#pragma once
#include <windows.h>

#include <cstdint>

#include "classlib/ImgList.h"
#include "controls/QvControls.h"
#include "forms/QvMDIButtonBar.h"
#include "forms/QvMenuBarKeys.h"
#include "graphics/QvAnimationKind.h"
#include "items/QvItemView.h"
#include "items/QvItems.h"
#include "items/QvPopupSettings.h"

class TQvCustomForm;
class TQvCustomMenuBar;
class TCustomForm;

// The view of a menu bar's entries. Its host and control are the bar, and it
// measures with the bar's picture, whose font the items set.
class TQvMenuBarView : public TQvItemView {
 public:
  QV_CLASS(TQvMenuBarView, TQvItemView)
  TQvMenuBarView(TQvCustomMenuBar* ABar, TQvBitmap* ABitmap);

  // The bar becomes as high as its entries, plus whatever its view rectangle
  // leaves above and below them.
  void ApplySize(const TPoint& Size) override;
  void Redraw() override;

  TQvCustomMenuBar* Bar() const { return FBar; }

 private:
  TQvCustomMenuBar* FBar;  // the bar that owns this view
};

class TQvCustomMenuBar : public TQvCustomControl, public IQvMDIButtonBar, public IQvMenuBarKeys {
 public:
  QV_CLASS(TQvCustomMenuBar, TQvCustomControl)
  explicit TQvCustomMenuBar(TComponent* AOwner);
  ~TQvCustomMenuBar() override;
  // Registers the bar's class as an item container: items written inside a
  // bar's block join its tree as they are read. Done here, where the class
  // is the one the bar finally is.
  void AfterConstruction() override;
  // Every size change measures the entries again (unless the bar is still
  // being read), which may change the height once more.
  void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;
  // Whichever way the size changed, the entries are laid out and drawn
  // again for the new size.
  void Resize() override;
  // The item tree is written as the bar's children; the MDI system items,
  // which the bar makes for itself, are not.
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;

  // The container's side of the registry: adds Item to AParent's tree
  // (EInvalidCast when AParent is no menu bar), and the class of the items
  // a bar of this class makes.
  static void AddItem(TObject* AParent, TQvCustomItem* Item);
  static const TClassInfo& ItemClass();
  // The item class of this bar, the one its root and system items are of.
  const TClassInfo& GetItemClass() const { return FItemClass(); }

  // The part of the picture the entries are laid out in.
  virtual void GetViewRect(TRect& R);
  // The DPI the entries are measured and painted at: the window's, learnt
  // when it is made and when its form has moved to another DPI
  // (WM_DPICHANGED_AFTERPARENT). A new DPI measures the entries again.
  int32_t Dpi() const { return FView ? FView->Dpi() : QvDesignDpi; }
  void SetDpi(int32_t Value);

  // The root item, whose children are the bar's entries.
  TQvCustomItem* GetItems() const { return FItems; }
  // The root item's image list, which serves every item without its own.
  TCustomImageList* GetImages() const;
  void SetImages(TCustomImageList* Value);
  // Popup settings: each setter stores the value and gives it to the whole
  // tree.
  const TQvPopupSettings& GetPopupSettings() const { return FPopup; }
  void SetPopupSettings(const TQvPopupSettings& Value);
  bool GetPopupBlend() const { return FPopup.Blend; }
  void SetPopupBlend(bool Value) { SetPopupSetting(&TQvPopupSettings::Blend, Value); }
  int32_t GetPopupBlendValue() const { return FPopup.BlendValue; }
  void SetPopupBlendValue(int32_t Value) { SetPopupSetting(&TQvPopupSettings::BlendValue, Value); }
  bool GetDropShadow() const { return FPopup.DropShadow; }
  void SetDropShadow(bool Value) { SetPopupSetting(&TQvPopupSettings::DropShadow, Value); }
  int32_t GetShadowWidth() const { return FPopup.ShadowWidth; }
  void SetShadowWidth(int32_t Value) { SetPopupSetting(&TQvPopupSettings::ShadowWidth, Value); }
  TQvAnimation GetShowAnimation() const { return FPopup.ShowAnimation; }
  void SetShowAnimation(TQvAnimation Value) { SetPopupSetting(&TQvPopupSettings::ShowAnimation, Value); }
  int32_t GetShowAnimationTime() const { return FPopup.ShowAnimationTime; }
  void SetShowAnimationTime(int32_t Value) { SetPopupSetting(&TQvPopupSettings::ShowAnimationTime, Value); }

  // Runs the menu loop; the first popup it opens plays the show animation,
  // the ones opened while moving along the bar do not.
  bool EnterMenu() override;
  void DispatchShortCut(uint16_t Key, TShiftState Shift) override;
  // Shows the system items for Form, the skin of the maximized child, until
  // HideMDIButtons or until that skin goes away.
  void ShowMDIButtons(TQvCustomForm* Form) override;
  void HideMDIButtons() override;
  // The click of the four system items: acts on the child shown.
  void MDIButtonClick(TObject* Sender);

  TQvMenuBarView* View() const { return FView; }
  // The skin whose system items are shown; null when none.
  TQvCustomForm* SysForm() const { return FSysForm; }
  TQvCustomItem* SysIconItem() const { return FSysIconItem; }
  TQvCustomItem* MinimizeItem() const { return FMinimizeItem; }
  TQvCustomItem* RestoreItem() const { return FRestoreItem; }
  TQvCustomItem* CloseItem() const { return FCloseItem; }

 protected:
  // For descendants whose items are of another class: ItemClass is asked
  // before any virtual call could reach the descendant.
  TQvCustomMenuBar(TComponent* AOwner, TQvGetItemClassProc ItemClass);

  void CreateWnd() override;
  void Dispatch(TMessage& Message) override;
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // The bar's colour is its look's, not a setting of its own.
  bool ColorStored() const override { return false; }
  TColor DefaultColor() const override { return clMenu; }

  // The colour over the view rectangle; the parent's background is not
  // asked for, so Transparent shows nothing on a bar (Blend still does).
  void DrawBackground() override;
  void DrawContent() override;

 private:
  friend class TQvMenuBarView;
  template <class V>
  void SetPopupSetting(V TQvPopupSettings::*Field, V Value) {
    FPopup.*Field = Value;
    FItems->ApplyPopupSetting(Field, Value);
  }
  void SetSysItemsVisible(bool Value);
  TQvCustomItem* CreateSysItem(TCustomForm* Form, TQvItemKind Kind);
  bool IsSysItem(const TQvCustomItem* Item) const;

  TQvGetItemClassProc FItemClass;
  TQvCustomItem* FItems = nullptr;  // owned: freed by the destructor, after the view
  TQvMenuBarView* FView = nullptr;  // owned: freed by the destructor
  TQvPopupSettings FPopup = QvContainerPopupDefaults;
  TQvCustomForm* FSysForm = nullptr;  // borrowed; cleared by free notification
  // Set until the bar is read (a bar made in code stays so) and while the
  // entries are measured again after a size change.
  bool FSizing = true;
  // Between a size change's WM_WINDOWPOSCHANGING and its
  // WM_WINDOWPOSCHANGED.
  bool FSizeChanging = false;
  // The system items of an MDI frame: owned by the form, destroyed with the
  // tree, forgotten by free notification.
  TQvCustomItem* FSysIconItem = nullptr;
  TQvCustomItem* FMinimizeItem = nullptr;
  TQvCustomItem* FRestoreItem = nullptr;
  TQvCustomItem* FCloseItem = nullptr;
  // The class registered as an item container, once AfterConstruction ran.
  const TClassInfo* FRegistered = nullptr;
};

// Registers the menu bar classes for form descriptions.
void RegisterQvMenuClasses();
