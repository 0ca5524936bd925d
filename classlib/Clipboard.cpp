/*
 * Moves a picture between a bitmap object and the system clipboard as CF_BITMAP. Both directions
 * open the clipboard through a scope object, on a hidden window made on first need, and return
 * quietly when it cannot be opened. A source or target that is not a bitmap goes to the inherited
 * method.
 */
#include "classlib/Clipboard.h"

#include "classlib/Bitmap.h"

const TClassInfo& TClipboard::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TClipboard>("TClipboard", TPersistent::StaticClassInfo());
  return Info;
}

TClipboard::TClipboard() = default;
TClipboard::~TClipboard() = default;

HWND TClipboard::Owner() {
  // EmptyClipboard makes the window passed to OpenClipboard the clipboard's owner; with a null one
  // SetClipboardData would fail. A message-only window is enough, as it is never shown.
  if (!FOwner) FOwner.Reset(CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr));
  return FOwner.Get();
}

namespace {
// OpenClipboard / CloseClipboard for a scope.
class TOpenClipboard {
 public:
  explicit TOpenClipboard(HWND Owner) : FOpen(OpenClipboard(Owner) != 0) {}
  ~TOpenClipboard() {
    if (FOpen) CloseClipboard();
  }
  TOpenClipboard(const TOpenClipboard&) = delete;
  TOpenClipboard& operator=(const TOpenClipboard&) = delete;
  explicit operator bool() const { return FOpen; }

 private:
  bool FOpen;
};
}  // namespace

void TClipboard::Assign(TPersistent* Source) {
  auto* Bitmap = dynamic_cast<TBitmap*>(Source);
  if (!Bitmap) {
    inherited::Assign(Source);
    return;
  }
  TOpenClipboard Open(Owner());
  if (!Open) return;
  EmptyClipboard();
  // An empty bitmap thus still clears the clipboard.
  if (Bitmap->Empty()) return;
  // The clipboard owns what it is given: hand it a copy, never the bitmap's own handle.
  HBITMAP Copy = static_cast<HBITMAP>(CopyImage(Bitmap->GetHandle(), IMAGE_BITMAP, 0, 0, 0));
  // The system takes the copy over only when SetClipboardData succeeds, so a refused one is
  // deleted here.
  if (Copy && !SetClipboardData(CF_BITMAP, Copy)) DeleteObject(Copy);
}

bool TClipboard::HasFormat(UINT Format) const { return IsClipboardFormatAvailable(Format) != 0; }

void TClipboard::AssignTo(TPersistent* Dest) {
  auto* Bitmap = dynamic_cast<TBitmap*>(Dest);
  if (!Bitmap) {
    inherited::AssignTo(Dest);
    return;
  }
  TOpenClipboard Open(Owner());
  if (!Open) return;
  // Owned by the clipboard: only read from it.
  HBITMAP Shared = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
  BITMAP Info{};
  if (!Shared || !GetObjectA(Shared, sizeof(Info), &Info)) return;
  Bitmap->SetSize(Info.bmWidth, Info.bmHeight);
  TMemoryDC From(CreateCompatibleDC(nullptr));
  HDC To = Bitmap->Canvas()->GetHandle();
  if (!From || !To) return;
  TSelectObject Select(From.Get(), Shared);
  // The pixels are copied into the target's own canvas, so nothing depends on the shared handle
  // after the clipboard closes.
  BitBlt(To, 0, 0, Info.bmWidth, Info.bmHeight, From.Get(), 0, 0, SRCCOPY);
}

TClipboard* Clipboard() {
  static TOwned<TClipboard> Instance(New<TClipboard>());
  return Instance.get();
}
