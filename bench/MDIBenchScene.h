// What the MDI benchmarks dress their frames with: ours gets the demo's
// Glaze form and Glaze menu bar, the unskinned one the platform's menu of
// the same entries.
#pragma once
#include <windows.h>

#include <string>

#include "classlib/Application.h"
#include "classlib/Forms.h"
#include "controls/QvGlazeMenus.h"
#include "items/QvGlazeItems.h"
#include "render/QvGlazeForms.h"

namespace bench {

// A Glaze menu bar with File and Window entries, and a Glaze form that
// carries it, on Frame; both owned by the frame.
inline void DressFrameWithGlaze(TForm* Frame) {
  auto* Bar = New<TQvGlazeMenuBar>(Frame);
  Bar->SetParent(Frame);
  for (const char* Caption : {"&File", "&Window"}) {
    auto* Entry = New<TQvGlazeItem>(Frame);
    Entry->SetCaption(Caption);
    Bar->GetItems()->Add(Entry);
    auto* Close = New<TQvGlazeItem>(Frame);
    Close->SetCaption("&Close");
    Entry->Add(Close);
  }
  static_cast<TComponent*>(Bar)->Loaded();
  auto* Skin = New<TQvGlazeForm>(Frame);
  Skin->SetMenuBar(Bar);
  Skin->Loaded();
}

// The platform's menu bar of the same entries for the frame without the
// suite. The window owns the menu once it is set and destroys it with itself.
inline void SetPlatformMenu(HWND Wnd) {
  HMENU Bar = CreateMenu();
  for (const char* Caption : {"&File", "&Window"}) {
    HMENU Popup = CreatePopupMenu();
    AppendMenuA(Popup, MF_STRING, 1, "&Close");
    AppendMenuA(Bar, MF_POPUP, reinterpret_cast<UINT_PTR>(Popup), Caption);
  }
  if (!SetMenu(Wnd, Bar)) DestroyMenu(Bar);
}

// A shown MDI frame at Bounds, ours (Skinned) or the unskinned one; owned
// by the application.
inline TForm* NewMDIFrame(const std::string& Caption, const TRect& Bounds, bool Skinned) {
  TForm* Frame = TCustomForm::CreateNew<TForm>(Application);
  Frame->SetFormStyle(fsMDIForm);
  Frame->SetCaption(Caption);
  Frame->SetBoundsRect(Bounds);
  if (Skinned) DressFrameWithGlaze(Frame);
  Frame->Show();
  if (!Skinned) SetPlatformMenu(Frame->Handle());
  return Frame;
}

}  // namespace bench
