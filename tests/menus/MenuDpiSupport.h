// What the tests of menus at two DPIs share: reading what a menu drew (a copy
// of a part of the screen, and where the ink of a text or a glyph is in it,
// the pixels that differ from the background around them), the DPI change
// the system would send, and a popup opened over a plain backdrop with its
// owner form.
#pragma once
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "classlib/Dpi.h"
#include "classlib/Handles.h"
#include "classlib/Types.h"
#include "controls/QvGlazeMenus.h"
#include "controls/QvMenus.h"
#include "tests/menus/MenuTestSupport.h"

namespace menu_dpi {

// The smallest rectangle around the points of Area for which IsInk holds;
// empty when there are none.
template <class F>
TRect InkBounds(const TRect& Area, F&& IsInk) {
  TRect Found{};
  bool Any = false;
  for (int32_t Y = Area.Top; Y < Area.Bottom; ++Y)
    for (int32_t X = Area.Left; X < Area.Right; ++X) {
      if (!IsInk(X, Y)) continue;
      if (!Any) Found = Rect(X, Y, X + 1, Y + 1);
      Any = true;
      Found.Left = std::min(Found.Left, X);
      Found.Top = std::min(Found.Top, Y);
      Found.Right = std::max(Found.Right, X + 1);
      Found.Bottom = std::max(Found.Bottom, Y + 1);
    }
  return Found;
}

// The screen's pixels in R, row by row, as 0x00RRGGBB.
class TScreenCopy {
 public:
  static constexpr uint32_t Outside = 0xFFFFFFFF;

  explicit TScreenCopy(const TRect& R) : FBounds(R), FPixels(static_cast<size_t>(R.Width()) * R.Height()) {
    if (R.Width() <= 0 || R.Height() <= 0) return;
    TWindowDC Screen(nullptr);
    HDC Memory = CreateCompatibleDC(Screen.Get());
    BITMAPINFO Info{};
    Info.bmiHeader.biSize = sizeof(Info.bmiHeader);
    Info.bmiHeader.biWidth = R.Width();
    Info.bmiHeader.biHeight = -R.Height();
    Info.bmiHeader.biPlanes = 1;
    Info.bmiHeader.biBitCount = 32;
    void* Bits = nullptr;
    HBITMAP Bitmap = CreateDIBSection(Screen.Get(), &Info, DIB_RGB_COLORS, &Bits, nullptr, 0);
    if (Memory && Bitmap) {
      HGDIOBJ Old = SelectObject(Memory, Bitmap);
      BitBlt(Memory, 0, 0, R.Width(), R.Height(), Screen.Get(), R.Left, R.Top, SRCCOPY);
      GdiFlush();
      const auto* Source = static_cast<const uint32_t*>(Bits);
      for (size_t I = 0; I < FPixels.size(); ++I) FPixels[I] = Source[I] & 0xFFFFFF;
      SelectObject(Memory, Old);
    }
    if (Bitmap) DeleteObject(Bitmap);
    if (Memory) DeleteDC(Memory);
  }

  // X and Y on the screen; Outside outside the copy.
  uint32_t At(int32_t X, int32_t Y) const {
    if (!FBounds.Contains(Point(X, Y))) return Outside;
    return FPixels[static_cast<size_t>(Y - FBounds.Top) * FBounds.Width() + (X - FBounds.Left)];
  }
  const std::vector<uint32_t>& Pixels() const { return FPixels; }

  // Around the pixels of Area (screen coordinates) that are not Background.
  TRect InkBounds(const TRect& Area, uint32_t Background) const {
    return menu_dpi::InkBounds(Area, [&](int32_t X, int32_t Y) {
      const uint32_t P = At(X, Y);
      return P != Background && P != Outside;
    });
  }
  // Around the pixels of Area of exactly one colour.
  TRect ColourBounds(const TRect& Area, uint32_t Colour) const {
    return menu_dpi::InkBounds(Area, [&](int32_t X, int32_t Y) { return At(X, Y) == Colour; });
  }

 private:
  TRect FBounds;
  std::vector<uint32_t> FPixels;
};

// What the system sends a top-level window whose DPI changed, with the
// window's own rectangle suggested.
inline void SendDpiChanged(HWND Wnd, int32_t Dpi) {
  RECT Suggested{};
  GetWindowRect(Wnd, &Suggested);
  SendMessageW(Wnd, QvWMDpiChanged, MAKEWPARAM(Dpi, Dpi), reinterpret_cast<LPARAM>(&Suggested));
}

inline TRect ScreenBounds(HWND Wnd) {
  RECT R{};
  GetWindowRect(Wnd, &R);
  return Rect(R.left, R.top, R.right, R.bottom);
}

// A popup menu of Root's children opened at a point over a green backdrop,
// with the mouse resting at Parking, away from every popup (a popup opening
// under the mouse selects the item there).
class TPopupOverBackdrop {
 public:
  static constexpr COLORREF Green = RGB(0, 160, 0);

  TPopupOverBackdrop(const RECT& Screen, TPoint Parking) {
    Backdrop = std::make_unique<menu_test::TBackdrop>(Green, Screen);
    Parked = menu_test::MoveTo(Parking.X, Parking.Y);
    Owner = std::make_unique<menu_test::TOwnerForm>(Bounds(40, 40, 300, 200));
  }
  ~TPopupOverBackdrop() {
    TObject::Free(Root);
    Owner.reset();
    Backdrop.reset();
    Application->ProcessMessages();
  }
  TPopupOverBackdrop(const TPopupOverBackdrop&) = delete;
  TPopupOverBackdrop& operator=(const TPopupOverBackdrop&) = delete;

  // Opens Root's children at At and runs Check on the popup once it is up,
  // then closes it with Escape. Whether the menu ran and closed as it
  // should.
  bool WithPopupAt(TPoint At, const std::function<void(TQvPopupWindow*)>& Check) {
    menu_test::TMenuScript Script;
    Script.Add("", [&] {
      std::vector<TQvPopupWindow*> Popups = menu_test::OpenPopups();
      EXPECT_EQ(Popups.size(), 1u);
      if (Popups.empty()) return;
      Check(Popups.front());
      PostMessageA(Popups.front()->Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
    });
    return Script.Run([&] { Root->Popup(nullptr, At.X, At.Y, TRect{}); });
  }

  bool Parked = false;
  std::unique_ptr<menu_test::TBackdrop> Backdrop;
  std::unique_ptr<menu_test::TOwnerForm> Owner;
  TOwned<TComponent> Holder{New<TComponent>(nullptr)};
  menu_test::TItemFactory Items{Holder.get(), nullptr};
  TQvCustomItem* Root = nullptr;
};

// A shown form with a menu bar of the default or the Glaze look along its
// top, holding the entries File, Edit and Window, read as from a
// description.
class TFormWithBar {
 public:
  explicit TFormWithBar(bool Glaze) {
    Form->SetBoundsRect(Bounds(60, 60, 500, 200));
    Bar = Glaze ? New<TQvGlazeMenuBar>(Form.get()) : New<TQvCustomMenuBar>(Form.get());
    HeightMade = Bar->Height();
    Bar->SetParent(Form.get());
    for (const char* Caption : {"File", "Edit", "Window"}) {
      auto* Item = As<TQvCustomItem>(Bar->GetItemClass().Factory()(Form.get()));
      Item->SetCaption(Caption);
      Bar->GetItems()->Add(Item);
      Entries.push_back(Item);
    }
    static_cast<TComponent*>(Bar)->Loaded();
    Form->Show();
    Application->ProcessMessages();
  }

  // The bar's face colour, 0x00RRGGBB.
  uint32_t Face() const { return ColorToPixel(Bar->Color(), 255) & 0xFFFFFF; }
  // The bar as the screen shows it now.
  TScreenCopy Shown() const {
    const TPoint Origin = Bar->ClientToScreen(Point(0, 0));
    return TScreenCopy(Bounds(Origin.X, Origin.Y, Bar->Width(), Bar->Height()));
  }
  // Waits until the screen shows some caption on the bar.
  bool Drawn() const {
    const TPoint Origin = Bar->ClientToScreen(Point(0, 0));
    return menu_test::PumpUntil(
        [&] { return !Shown().InkBounds(Bounds(Origin.X, Origin.Y, Bar->Width(), Bar->Height()), Face()).IsEmpty(); });
  }
  // Every entry's caption is drawn inside the entry, off its edges.
  void ExpectCaptionsInside(const TScreenCopy& Copy) const {
    const TPoint Origin = Bar->ClientToScreen(Point(0, 0));
    for (TQvCustomItem* Item : Entries) {
      SCOPED_TRACE(Item->GetCaption());
      const TRect R = Bar->View()->GetItemRect(Item).Translated(Origin.X, Origin.Y);
      const TRect Ink = Copy.InkBounds(R, Face());
      ASSERT_FALSE(Ink.IsEmpty());
      EXPECT_GT(Ink.Left, R.Left);
      EXPECT_LT(Ink.Right, R.Right);
      EXPECT_GT(Ink.Top, R.Top);
      EXPECT_LT(Ink.Bottom, R.Bottom);
    }
  }

  TOwned<TForm> Form{TCustomForm::CreateNew<TForm>(nullptr)};
  TQvCustomMenuBar* Bar = nullptr;  // owned by the form
  int32_t HeightMade = 0;           // before it was read
  std::vector<TQvCustomItem*> Entries;
};

}  // namespace menu_dpi
