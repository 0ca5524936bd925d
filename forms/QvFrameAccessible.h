// A skinned form's title bar as assistive tools see it. The frame is drawn
// by the suite, so the platform's own object for it would describe a
// caption and buttons that are not there: the form answers WM_GETOBJECT for
// its title bar with this object instead. Its name is the caption; its
// simple children are the system-menu icon and the caption buttons, with
// the platform's child ids where the platform has them (1 the icon, 2
// minimize, 3 maximize or restore, 4 help, 5 close) and 6 and 7 for roll-up
// and minimize-to-tray; a button the frame does not show is invisible. Each
// is a push button named from the suite's string table (the icon is the
// system menu), and its default action presses it as a click would: the
// press is posted to the form, so it runs from the program's loop and never
// inside a client's call.
//
// The object watches the form and checks its window: once either is gone,
// every call answers CO_E_OBJNOTCONNECTED.
#pragma once
#include <windows.h>

#include <cstdint>
#include <memory>

#include "classlib/AccessibleObject.h"
#include "classlib/Classes.h"
#include "forms/QvFormTypes.h"

class TComponentWatch;
class TQvCustomForm;

// Posted to a skinned form's window: press the caption button WParam (a
// TQvBorderIcon).
inline constexpr uint32_t QM_PRESSFRAMEBUTTON = 0x056F;

class TQvTitleBarAccessible : public TAccessibleObject {
 public:
  explicit TQvTitleBarAccessible(TQvCustomForm& Form);
  ~TQvTitleBarAccessible() override;

  // The border icon of a child id; false for an id that names none.
  static bool IconOfChild(long Id, TQvBorderIcon& Icon);

 protected:
  bool Connected() override;
  long ChildCount() override;
  IDispatch* NewParentObject() override;
  void Describe(long Id, TDescription& Out) override;
  HRESULT DoDefaultAction(long Id) override;

 private:
  bool Shows(TQvBorderIcon Icon);

  TQvCustomForm* FForm;  // checked through the watch before each use
  std::unique_ptr<TComponentWatch> FWatch;
  HWND FWindow;
};

// Answers WM_GETOBJECT for the form's title bar; false, and nothing set,
// for any other part, which the platform answers.
bool AnswerFrameObject(TQvCustomForm& Form, TMessage& Message);
// Handles QM_PRESSFRAMEBUTTON: the button does what a click on it does.
bool PressFrameButton(TQvCustomForm& Form, TMessage& Message);
