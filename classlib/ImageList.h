// A list of equally sized images kept in one platform image list, each with
// an optional mask, drawn by index. The suite keeps its caption glyphs in one
// (the system menu shows them beside its entries).
#pragma once
#include <windows.h>
#include <commctrl.h>

#include <cstdint>

#include "classlib/Color.h"
#include "classlib/ImgList.h"

enum class TDrawingStyle : uint8_t { dsFocus, dsSelected, dsNormal, dsTransparent };
using enum TDrawingStyle;

class TImageList : public TCustomImageList {
 public:
  QV_CLASS(TImageList, TCustomImageList)
  explicit TImageList(TComponent* AOwner);
  ~TImageList() override;

  int32_t Width() const override { return FWidth; }
  int32_t Height() const override { return FHeight; }
  // Changing the size empties the list.
  void SetSize(int32_t AWidth, int32_t AHeight);
  TDrawingStyle DrawingStyle() const { return FDrawingStyle; }
  void SetDrawingStyle(TDrawingStyle Value) { FDrawingStyle = Value; }
  bool Masked() const { return FMasked; }
  // Changing it empties the list: the platform list is made again.
  void SetMasked(bool Value);
  int Count() const override;
  // The platform image list, made on first use; owned by this object.
  HIMAGELIST Handle();

  // Adds Image with every pixel of MaskColor transparent; the image is cut to
  // the list's size from its top-left corner. Image stays the caller's.
  // Returns the new index, or -1 when the image could not be added.
  int AddMasked(HBITMAP Image, TColor MaskColor);
  void Draw(HDC DC, int32_t X, int32_t Y, int Index);

 private:
  void Recreate();

  HIMAGELIST FHandle = nullptr;  // owned: ImageList_Destroy
  int32_t FWidth = 16;
  int32_t FHeight = 16;
  TDrawingStyle FDrawingStyle = dsNormal;
  bool FMasked = true;
};
