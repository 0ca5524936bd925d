/*
 * Keeps one owned icon handle together with a cached width and height. Loading a resource and
 * assigning another icon both end in SetHandle, which swaps the handle, reads the size again and
 * reports the change. ReleaseHandle takes the opposite path and leaves the object empty.
 */
#include "classlib/Icon.h"

#include "classlib/Canvas.h"
#include "classlib/Utf8.h"

const TClassInfo& TIcon::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TIcon>("TIcon", TGraphic::StaticClassInfo());
  return Info;
}

void TIcon::SetWidth(int Value) {
  if (!FHandle) FWidth = Value;
}

void TIcon::SetHeight(int Value) {
  if (!FHandle) FHeight = Value;
}

void TIcon::SetHandle(HICON Value) {
  // Setting the handle already held changes nothing and reports no change.
  if (Value == FHandle.Get()) return;
  FHandle.Reset(Value);
  // Cleared first, so an empty icon, or one whose bitmaps cannot be read, reports 0 by 0 instead
  // of the previous size.
  FWidth = FHeight = 0;
  ICONINFO Info{};
  if (Value && GetIconInfo(Value, &Info)) {
    // GetIconInfo hands out copies of the icon's bitmaps; they are ours to delete.
    TBitmapHandle Mask(Info.hbmMask), Colour(Info.hbmColor);
    BITMAP B{};
    if (Colour && GetObjectA(Colour.Get(), sizeof(B), &B)) {
      FWidth = B.bmWidth;
      FHeight = B.bmHeight;
    } else if (Mask && GetObjectA(Mask.Get(), sizeof(B), &B)) {
      // A monochrome icon stacks its AND and XOR masks in one bitmap.
      FWidth = B.bmWidth;
      // For example, a mask 32 wide and 64 high gives a 32 by 32 icon.
      FHeight = B.bmHeight / 2;
    }
  }
  Changed();
}

HICON TIcon::ReleaseHandle() {
  HICON Result = FHandle.Release();
  FWidth = FHeight = 0;
  Changed();
  return Result;
}

bool TIcon::LoadFromResourceName(HINSTANCE Instance, const char* Name) {
  // A resource number travels in the pointer itself and is not text.
  const std::wstring WideName = IS_INTRESOURCE(Name) ? std::wstring() : Utf8ToWide(Name);
  const wchar_t* Id = IS_INTRESOURCE(Name) ? MAKEINTRESOURCEW(reinterpret_cast<uintptr_t>(Name)) : WideName.c_str();
  HICON Loaded = static_cast<HICON>(LoadImageW(Instance, Id, IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
  // A failed load leaves the current icon in place.
  if (!Loaded) return false;
  SetHandle(Loaded);
  return true;
}

void TIcon::Assign(TPersistent* Source) {
  if (Source == this) return;
  if (auto* Other = dynamic_cast<TIcon*>(Source)) {
    // Both objects own their handles, so the source's icon is duplicated; if CopyIcon fails, its
    // null result empties this icon.
    SetHandle(Other->FHandle ? CopyIcon(Other->FHandle.Get()) : nullptr);
    return;
  }
  if (!Source) {
    SetHandle(nullptr);
    return;
  }
  inherited::Assign(Source);
}

void TIcon::Draw(TCanvas* Canvas, const TRect& R) {
  if (!FHandle) return;
  if (HDC DC = Canvas->GetHandle())
    DrawIconEx(DC, R.Left, R.Top, FHandle.Get(), R.Right - R.Left, R.Bottom - R.Top, 0, nullptr, DI_NORMAL);
}
