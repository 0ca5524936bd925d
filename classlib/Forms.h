// Forms: top-level windows built from a form description stored in the
// executable, with their border and caption settings, placement, window
// state, the close protocol (OnCloseQuery, OnClose with a TCloseAction, freeing
// a closed form only after its messages are done), modal showing, and the
// multiple-document interface: an MDI frame form with its MDI client window
// and the MDI child forms that live inside it.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

#include "classlib/Controls.h"
#include "classlib/MDIChildList.h"

enum class TFormStyle : uint8_t { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
using enum TFormStyle;
enum class TPosition : uint8_t {
  poDesigned,
  poDefault,
  poDefaultPosOnly,
  poDefaultSizeOnly,
  poScreenCenter,
  poDesktopCenter,
  poMainFormCenter,
  poOwnerFormCenter
};
using enum TPosition;
enum class TFormBorderStyle : uint8_t { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
using enum TFormBorderStyle;
enum class TBorderIcon : uint8_t { biSystemMenu, biMinimize, biMaximize, biHelp };
using enum TBorderIcon;
using TBorderIcons = TSet<TBorderIcon>;
enum class TWindowState : uint8_t { wsNormal, wsMinimized, wsMaximized };
using enum TWindowState;
enum class TCloseAction : uint8_t { caNone, caHide, caFree, caMinimize };
using enum TCloseAction;
enum class TFormStateFlag : uint8_t { fsCreating, fsVisible, fsShowing, fsModal, fsCreatedMDIChild, fsActivated };
using enum TFormStateFlag;
using TFormState = TSet<TFormStateFlag>;
enum class TTileMode : uint8_t { tbHorizontal, tbVertical };
using enum TTileMode;

using TModalResult = int;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = IDOK;
inline constexpr TModalResult mrCancel = IDCANCEL;
inline constexpr TModalResult mrAbort = IDABORT;
inline constexpr TModalResult mrRetry = IDRETRY;
inline constexpr TModalResult mrIgnore = IDIGNORE;
inline constexpr TModalResult mrYes = IDYES;
inline constexpr TModalResult mrNo = IDNO;

using TCloseEvent = TEvent<TObject*, TCloseAction&>;
using TCloseQueryEvent = TEvent<TObject*, bool&>;

QV_DECLARE_EXCEPTION(EResNotFound, Exception);

// Picks the constructor that makes an empty form without reading a stored
// description: New<TForm>(Owner, CreateNewForm) or TCustomForm::CreateNew.
struct TCreateNewForm {};
inline constexpr TCreateNewForm CreateNewForm{};

// What a new form is, and what a form description leaves out.
struct TFormDefaults {
  static constexpr bool AutoScroll = true;
  static constexpr TBorderIcons BorderIcons{biSystemMenu, biMinimize, biMaximize};
  static constexpr TFormBorderStyle BorderStyle = bsSizeable;
  static constexpr TFormStyle FormStyle = fsNormal;
  static constexpr TPosition Position = poDesigned;
  static constexpr TTileMode TileMode = tbHorizontal;
  static constexpr TWindowState WindowState = wsNormal;
};

class TCustomForm : public TWinControl {
 public:
  QV_CLASS(TCustomForm, TWinControl)
  explicit TCustomForm(TComponent* AOwner);
  TCustomForm(TComponent* AOwner, TCreateNewForm);
  ~TCustomForm() override;
  // Reads the form's description (unless made by CreateNew), runs OnCreate
  // and shows the form when the description says Visible.
  void AfterConstruction() override;
  void BeforeDestruction() override;

  template <class T>
  static T* CreateNew(TComponent* AOwner);

  std::string Caption() const { return GetText(); }
  void SetCaption(const std::string& Value) { SetText(Value); }
  TFormStyle FormStyle() const { return FFormStyle; }
  void SetFormStyle(TFormStyle Value);
  TPosition Position() const { return FPosition; }
  void SetPosition(TPosition Value) { FPosition = Value; }
  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TFormBorderStyle Value);
  TBorderIcons BorderIcons() const { return FBorderIcons; }
  void SetBorderIcons(TBorderIcons Value);
  bool AutoScroll() const { return FAutoScroll; }
  void SetAutoScroll(bool Value) { FAutoScroll = Value; }
  TWindowState WindowState() const { return FWindowState; }
  void SetWindowState(TWindowState Value);
  TFormState FormState() const { return FFormState; }
  // The form's own icon; null means the application's. Borrowed.
  HICON Icon() const { return FIcon; }
  void SetIcon(HICON Value);
  void SetClientWidth(int32_t Value) override;
  void SetClientHeight(int32_t Value) override;
  bool OldCreateOrder() const { return FOldCreateOrder; }
  void SetOldCreateOrder(bool Value) { FOldCreateOrder = Value; }
  // The DPI the form's stored sizes and fonts are at. A form read from a
  // description carries them to the desktop's DPI once it is read.
  int32_t PixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(int32_t Value) {
    FPixelsPerInch = Value;
    if (IsLoading()) FPixelsPerInchRead = true;
  }
  int32_t TextHeight() const { return FTextHeight; }
  void SetTextHeight(int32_t Value) { FTextHeight = Value; }
  TTileMode TileMode() const { return FTileMode; }
  void SetTileMode(TTileMode Value) { FTileMode = Value; }
  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult Value) { FModalResult = Value; }

  TRect GetClientRect() const override;
  void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;
  void SetVisible(bool Value) override;
  void Show();
  void Hide() { SetVisible(false); }
  TModalResult ShowModal();
  // Runs the close protocol: OnCloseQuery, then OnClose with the default
  // action, then hides, minimizes or frees the form (closing the main form
  // ends the application).
  void Close();
  virtual bool CloseQuery();
  // Calls OnClose with Action.
  virtual void DoClose(TCloseAction& Action);
  // Frees the form once the messages being handled now are done.
  void Release();
  void BringToFront() override;

  // MDI frame forms.
  HWND ClientHandle() const { return FClientHandle; }
  TCustomForm* ActiveMDIChild();
  int MDIChildCount();
  TCustomForm* MDIChildren(int Index);
  // The MDI children, top of the z-order (the active child) first; empty
  // unless this is an MDI frame. Valid until a child's window is made,
  // destroyed or moved in the z-order: a loop that makes any of that happen
  // goes by MDIChildren(I) instead.
  const std::vector<TCustomForm*>& MDIChildList();
  void Tile();
  void Cascade();
  void ArrangeIcons();
  void Next();
  void Previous();

  void DefWndProc(TMessage& Message) override;

  const TNotifyEvent& GetOnCreate() const { return FOnCreate; }
  void SetOnCreate(const TNotifyEvent& V) { FOnCreate = V; }
  const TNotifyEvent& GetOnDestroy() const { return FOnDestroy; }
  void SetOnDestroy(const TNotifyEvent& V) { FOnDestroy = V; }
  const TNotifyEvent& GetOnShow() const { return FOnShow; }
  void SetOnShow(const TNotifyEvent& V) { FOnShow = V; }
  const TNotifyEvent& GetOnHide() const { return FOnHide; }
  void SetOnHide(const TNotifyEvent& V) { FOnHide = V; }
  const TCloseEvent& GetOnClose() const { return FOnClose; }
  void SetOnClose(const TCloseEvent& V) { FOnClose = V; }
  const TCloseQueryEvent& GetOnCloseQuery() const { return FOnCloseQuery; }
  void SetOnCloseQuery(const TCloseQueryEvent& V) { FOnCloseQuery = V; }
  const TNotifyEvent& GetOnActivate() const { return FOnActivate; }
  void SetOnActivate(const TNotifyEvent& V) { FOnActivate = V; }
  const TNotifyEvent& GetOnDeactivate() const { return FOnDeactivate; }
  void SetOnDeactivate(const TNotifyEvent& V) { FOnDeactivate = V; }
  const TNotifyEvent& GetOnPaint() const { return FOnPaint; }
  void SetOnPaint(const TNotifyEvent& V) { FOnPaint = V; }

 protected:
  void Dispatch(TMessage& Message) override;
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void CreateWindowHandle(const TCreateParams& Params) override;
  void DestroyWindowHandle() override;
  void AlignControls(TControl* AControl, TRect& Rect) override;
  void PaintWindow(HDC DC) override;
  void Loaded() override;
  // Carries the sizes and fonts read at PixelsPerInch to ToDpi.
  void RescaleDescription(int32_t ToDpi);
  // Carries the form's font and its controls' places and fonts from one
  // DPI to another; PixelsPerInch then states the new one.
  void RescaleControls(int32_t From, int32_t To);
  void WMDpiChanged(TMessage& Message);
  bool VisibleStored() const override { return FVisible; }
  bool SizeStored() const override { return false; }
  int32_t StreamedLeft() const override;
  int32_t StreamedTop() const override;
  TColor DefaultColor() const override { return clBtnFace; }
  // A form always writes its colour, as form descriptions have it.
  bool ColorStored() const override { return true; }
  // Several instances of one form class may share an owner (MDI children):
  // the name its description gives is made unique with a number.
  void SetName(const std::string& NewName) override;
  // Client size kept while loading, read by the writer.
  int32_t StoredClientWidth() const;
  int32_t StoredClientHeight() const;
  // Reads the description stored as an RCDATA resource named after the class
  // in upper case; only TForm itself may go without one.
  virtual void ReadStoredDescription();
  // The MDI frame whose client window an MDI child of this form lives in.
  TCustomForm* MDIParentForm() const;
  // Shows or hides the window as Visible says (showing activates it). A
  // form that must appear without taking the activation handles
  // CM_SHOWINGCHANGED itself.
  void CMShowingChanged(TMessage& Message);

 private:
  // The frame around the client area: measured on the window when it
  // exists, else computed from the styles it would be created with.
  TSize NonClientSize() const;
  void ApplyPosition();
  void CloseModal();
  // An MDI child's window was made or moved in the z-order: it takes its
  // place in the list of the frame it is in now, and leaves the list of a
  // frame it was taken from.
  void MDIChildMoved();
  // An MDI child's window is gone: it leaves its frame's list.
  void MDIChildGone();
  // The frame's list is read from the windows again when next asked for.
  void ForgetMDIChildren();
  // The MDI frame whose client window Client is, or null.
  static TCustomForm* FrameOfClient(HWND Client);
  bool IsLoading() const { return ComponentState().Contains(csLoading); }

  TFormStyle FFormStyle = TFormDefaults::FormStyle;
  TFormStyle FCreatedStyle = TFormDefaults::FormStyle;  // the kind of window that exists now
  TPosition FPosition = TFormDefaults::Position;
  TFormBorderStyle FBorderStyle = TFormDefaults::BorderStyle;
  TBorderIcons FBorderIcons = TFormDefaults::BorderIcons;
  bool FAutoScroll = TFormDefaults::AutoScroll;
  TWindowState FWindowState = TFormDefaults::WindowState;
  TFormState FFormState;
  HICON FIcon = nullptr;         // borrowed from whoever set it
  HWND FClientHandle = nullptr;  // owned by the frame window: destroyed with it
  TMDIChildList FMDIChildren;    // of an MDI frame
  // Borrowed: the frame whose list names this child. The frame clears it
  // when it forgets its list, the child takes itself out when its window goes.
  TCustomForm* FMDIListedIn = nullptr;
  bool FCreatedNew = false;
  bool FPositioned = false;
  bool FOldCreateOrder = false;
  int32_t FPixelsPerInch = 96;
  bool FPixelsPerInchRead = false;  // a description stated the DPI of its sizes
  int32_t FWindowDpi = 0;           // the DPI its window is laid out at, once it has one
  int32_t FTextHeight = 13;
  int32_t FPendingClientWidth = -1;  // stored values, applied once loaded
  int32_t FPendingClientHeight = -1;
  // The place and client size the description gave: what a form that the
  // system places (poDefault …) writes back, instead of where it landed.
  int32_t FDesignLeft = 0, FDesignTop = 0, FDesignClientWidth = -1, FDesignClientHeight = -1;
  bool FDesignPlaceRead = false;
  TTileMode FTileMode = TFormDefaults::TileMode;
  TModalResult FModalResult = mrNone;
  TNotifyEvent FOnCreate, FOnDestroy, FOnShow, FOnHide, FOnActivate, FOnDeactivate, FOnPaint;
  TCloseEvent FOnClose;
  TCloseQueryEvent FOnCloseQuery;
};

class TForm : public TCustomForm {
 public:
  QV_CLASS(TForm, TCustomForm)
  using TCustomForm::TCustomForm;
};

template <class T>
T* TCustomForm::CreateNew(TComponent* AOwner) {
  return New<T>(AOwner, CreateNewForm);
}

// Registers the form classes for form descriptions.
void RegisterFormClasses();
