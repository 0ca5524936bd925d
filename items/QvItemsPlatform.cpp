#include "items/QvItemsPlatform.h"

#include <windows.h>

#include <deque>
#include <utility>
#include <vector>

#include "classlib/Application.h"
#include "classlib/Dpi.h"
#include "classlib/TypInfo.h"
#include "graphics/QvDpiScale.h"
#include "forms/QvCommonConst.h"
#include "items/QvGlazeItems.h"
#include "items/QvItemPaint.h"
#include "items/QvSuiteUnits.h"

TFont* MenuFont = nullptr;
TQvClickHandler* ClickHandler = nullptr;

namespace {

// The menu fonts of the DPIs other than the system's that views were shown
// at; a program meets few.
struct TDpiFont {
  int32_t Dpi;
  TOwned<TFont> Font;
};
std::vector<TDpiFont> DpiMenuFonts;

void PostItemClick(uint64_t Serial) {
  if (!ClickHandler) {
    ClickHandler = TCustomForm::CreateNew<TQvClickHandler>(nullptr);
    // Far off the screen and of no size: it is never shown.
    ClickHandler->SetBounds(10000, 10000, 0, 0);
  }
  ClickHandler->PostClick(Serial);
}

// The serial number travels in two halves so that it fits the message on
// 32-bit Windows too.
uint64_t ClickSerial(const TMessage& Message) {
  return (static_cast<uint64_t>(static_cast<uint32_t>(Message.WParam)) << 32) | static_cast<uint32_t>(Message.LParam);
}

}  // namespace

TFont* MenuFontForDpi(int32_t Dpi) {
  Dpi = QvUsableDpi(Dpi);
  if (!MenuFont || Dpi == SystemDpi()) return MenuFont;
  for (const TDpiFont& Entry : DpiMenuFonts)
    if (Entry.Dpi == Dpi) return Entry.Font.get();
  // Its height is in pixels of that DPI already; the font keeps the design
  // resolution that the bitmaps' fonts it is given to have, so that they
  // take the height as it is.
  TOwned<TFont> Font(CreateNonClientFont(&NONCLIENTMETRICSW::lfMenuFont, Dpi));
  if (!Font) return MenuFont;
  DpiMenuFonts.push_back({Dpi, std::move(Font)});
  return DpiMenuFonts.back().Font.get();
}

void InitializeItemsPlatform() {
  if (MenuFont) return;
  MenuFont = CreateNonClientFont(&NONCLIENTMETRICSW::lfMenuFont);
  ItemPlatform.MeasureItem = &MeasureItemOnPlatform;
  ItemPlatform.DrawItem = &DrawDefaultItem;
  ItemPlatform.DrawGlazeItem = &DrawGlazeItem;
  ItemPlatform.PostClick = &PostItemClick;
}

void FinalizeItemsPlatform() {
  // Nothing is measured or painted without the menu font.
  ItemPlatform.MeasureItem = nullptr;
  ItemPlatform.DrawItem = nullptr;
  ItemPlatform.DrawGlazeItem = nullptr;
  // Items clicked from now on run at once.
  ItemPlatform.PostClick = nullptr;
  TObject::Free(ClickHandler);
  ClickHandler = nullptr;
  DpiMenuFonts.clear();
  TObject::Free(MenuFont);
  MenuFont = nullptr;
}

const TClassInfo& TQvClickHandler::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TQvClickHandler>("TQvClickHandler", TForm::StaticClassInfo());
  return Info;
}

void TQvClickHandler::PostClick(uint64_t Serial) {
  PostMessageA(Handle(), QM_ITEMCLICK, static_cast<WPARAM>(Serial >> 32),
               static_cast<LPARAM>(static_cast<uint32_t>(Serial)));
}

void TQvClickHandler::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case QM_ITEMCLICK: QMItemClick(Message); return;
  }
  inherited::Dispatch(Message);
}

void TQvClickHandler::QMItemClick(TMessage& Message) {
  uint64_t Serial = ClickSerial(Message);
  Message.Result = 0;
  if (Serial == 0 || !FindLiveItem(Serial)) return;
  if (FFlushing) {
    FHeldBack.push_back(Serial);
    return;
  }
  std::deque<uint64_t> Queue{Serial};
  while (!Queue.empty()) {
    uint64_t Next = Queue.front();
    Queue.pop_front();
    if (!FindLiveItem(Next)) continue;
    {
      FFlushing = true;
      struct TResetFlushing {
        bool& Flushing;
        ~TResetFlushing() { Flushing = false; }
      } Reset{FFlushing};
      Application->ProcessMessages();
    }
    Queue.insert(Queue.end(), FHeldBack.begin(), FHeldBack.end());
    FHeldBack.clear();
    // The messages just handled may have freed the item.
    if (TQvCustomItem* Item = FindLiveItem(Next)) {
      try {
        Item->ExecuteClick();
      } catch (...) {
        // The clicks after it still run.
        Application->HandleException(this);
      }
    }
  }
}
