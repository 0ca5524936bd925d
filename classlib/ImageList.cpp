/*
 * Wraps a platform image list that Handle() creates on demand and that a change of size or masking
 * destroys, as both are arguments of its creation. Adding an image goes through Handle() and so
 * may create the list, while Count and Draw treat a missing list as empty. Creation and
 * destruction are each reported to THandleCounter.
 */
#include "classlib/ImageList.h"

#include "classlib/Handles.h"
#include "classlib/TypInfo.h"

const TClassInfo& TImageList::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TImageList>("TImageList", TCustomImageList::StaticClassInfo());
  return Info;
}

TImageList::TImageList(TComponent* AOwner) : TCustomImageList(AOwner) {}

TImageList::~TImageList() {
  if (FHandle) {
    ImageList_Destroy(FHandle);
    THandleCounter::Released(THandleKind::GdiObject);
  }
}

void TImageList::Recreate() {
  if (FHandle) {
    ImageList_Destroy(FHandle);
    THandleCounter::Released(THandleKind::GdiObject);
    // Null makes the next Handle() call build a list from the current size and mask flag; earlier
    // images must be added again.
    FHandle = nullptr;
  }
}

void TImageList::SetSize(int32_t AWidth, int32_t AHeight) {
  // A size that is not positive is ignored, and an unchanged one keeps the images.
  if (AWidth <= 0 || AHeight <= 0 || (AWidth == FWidth && AHeight == FHeight)) return;
  FWidth = AWidth;
  FHeight = AHeight;
  Recreate();
}

void TImageList::SetMasked(bool Value) {
  if (Value == FMasked) return;
  FMasked = Value;
  Recreate();
}

HIMAGELIST TImageList::Handle() {
  if (!FHandle) {
    FHandle = ImageList_Create(FWidth, FHeight, ILC_COLOR24 | (FMasked ? ILC_MASK : 0), 4, 4);
    if (FHandle) THandleCounter::Created(THandleKind::GdiObject);
  }
  return FHandle;
}

int TImageList::Count() const { return FHandle ? ImageList_GetImageCount(FHandle) : 0; }

int TImageList::AddMasked(HBITMAP Image, TColor MaskColor) {
  HIMAGELIST List = Handle();
  if (!List || !Image) return -1;
  BITMAP Info{};
  if (!GetObjectA(Image, sizeof(Info), &Info)) return -1;
  // The platform takes the image's whole width as a strip of images; cut it
  // to exactly one image first (larger sources keep their top-left corner).
  TMemoryDC Screen(CreateCompatibleDC(nullptr));
  TWindowDC Desktop(nullptr);
  // Made from the desktop's DC because a new memory DC holds a monochrome bitmap, and a bitmap
  // compatible with it would lose the colours.
  TBitmapHandle Cell(CreateCompatibleBitmap(Desktop.Get(), FWidth, FHeight));
  TMemoryDC Source(CreateCompatibleDC(nullptr));
  if (!Screen || !Cell || !Source) return -1;
  COLORREF Mask = static_cast<COLORREF>(ColorToRGB(MaskColor));
  {
    TSelectObject SelectCell(Screen.Get(), Cell.Get());
    TSelectObject SelectSource(Source.Get(), Image);
    TBrushHandle Fill(CreateSolidBrush(Mask));
    // The fill covers what a small source leaves bare: a 10 by 10 image in a 16 by 16 cell keeps
    // mask colour in columns and rows 10 to 15, which a masked list shows as transparent.
    RECT All{0, 0, FWidth, FHeight};
    ::FillRect(Screen.Get(), &All, Fill.Get());
    BitBlt(Screen.Get(), 0, 0, FWidth, FHeight, Source.Get(), 0, 0, SRCCOPY);
  }
  return FMasked ? ImageList_AddMasked(List, Cell.Get(), Mask) : ImageList_Add(List, Cell.Get(), nullptr);
}

void TImageList::Draw(HDC DC, int32_t X, int32_t Y, int Index) {
  if (!FHandle || Index < 0 || Index >= Count()) return;
  UINT Style = ILD_NORMAL;
  if (FDrawingStyle == dsTransparent) Style = ILD_TRANSPARENT;
  if (FDrawingStyle == dsSelected) Style = ILD_SELECTED;
  if (FDrawingStyle == dsFocus) Style = ILD_FOCUS;
  // In a masked list the normal style also draws through the mask.
  if (FMasked && FDrawingStyle == dsNormal) Style = ILD_TRANSPARENT;
  ImageList_Draw(FHandle, Index, DC, X, Y, Style);
}
