/*
 * Draws with real GDI through the canvas, bitmap, picture and icon wrappers and reads single
 * pixels back to see where the drawing landed. Surface hands out a white 24-bit bitmap, so a pixel
 * that stays white was not painted. The pen, brush and font keep their settings between calls, so
 * later steps of a test build on earlier ones. The leak checks compare a THandleCounter reading
 * taken before the handles exist with one taken after their owners are gone, which makes scopes
 * and resets part of the test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "classlib/Bitmap.h"
#include "classlib/Canvas.h"
#include "classlib/Handles.h"
#include "classlib/Icon.h"
#include "classlib/Picture.h"

namespace {

TOwned<TBitmap> Surface(int W, int H) {
  TOwned<TBitmap> B(New<TBitmap>());
  B->SetPixelFormat(pf24bit);
  B->SetSize(W, H);
  B->Canvas()->Brush()->SetColor(clWhite);
  B->Canvas()->FillRect(Rect(0, 0, W, H));
  return B;
}

TEST(Canvas, ShapesUsePenAndBrush) {
  TOwned<TBitmap> B = Surface(20, 20);
  TCanvas* C = B->Canvas();
  C->Pen()->SetColor(clRed);
  C->Brush()->SetColor(clBlue);
  // Right and bottom are exclusive: with 10 as the limit the border lies on column 9, and (10, 10)
  // stays white.
  C->Rectangle(2, 2, 10, 10);
  EXPECT_EQ(C->GetPixel(2, 2), clRed);
  EXPECT_EQ(C->GetPixel(9, 5), clRed);
  EXPECT_EQ(C->GetPixel(5, 5), clBlue);
  EXPECT_EQ(C->GetPixel(10, 10), clWhite);

  C->Brush()->SetStyle(bsClear);
  C->Pen()->SetColor(clLime);
  const std::vector<TPoint> Triangle{Point(12, 12), Point(18, 12), Point(12, 18)};
  C->Polygon(Triangle);
  EXPECT_EQ(C->GetPixel(15, 12), clLime);
  EXPECT_EQ(C->GetPixel(13, 14), clWhite);  // clear brush: interior stays

  C->Pen()->SetColor(clBlack);
  const std::vector<TPoint> Line{Point(0, 19), Point(5, 19)};
  C->Polyline(Line);
  EXPECT_EQ(C->GetPixel(3, 19), clBlack);
  EXPECT_EQ(C->GetPixel(5, 19), clWhite);  // the last point is not drawn

  // Setting a colour must also turn the clear brush solid again, or the ellipse, drawn without a
  // pen, would leave no yellow at its centre (4, 16).
  C->Brush()->SetColor(clYellow);
  C->Pen()->SetStyle(psClear);
  C->Ellipse(0, 12, 8, 20);
  EXPECT_EQ(C->GetPixel(4, 16), clYellow);
  EXPECT_EQ(C->GetPixel(0, 12), clWhite);
}

TEST(Canvas, TextUsesFontColourAndBrush) {
  TOwned<TBitmap> B = Surface(60, 20);
  TCanvas* C = B->Canvas();
  C->Font()->SetColor(clRed);
  C->Brush()->SetStyle(bsClear);
  const TSize Size = C->TextExtent("Wg");
  EXPECT_GT(Size.cx, 0);
  EXPECT_GT(Size.cy, 0);
  C->TextOut(0, 0, "Wg");
  int Red = 0, Other = 0;
  for (int Y = 0; Y < 20; ++Y)
    for (int X = 0; X < 60; ++X) {
      const TColor P = C->GetPixel(X, Y);
      Red += P == clRed;
      Other += P != clRed && P != clWhite;
    }
  EXPECT_GT(Red, 5);
  C->Font()->SetHeight(-20);
  EXPECT_GT(C->TextHeight("Wg"), Size.cy);
}

TEST(Canvas, ToolChangesAndBitmapLifetimeLeakNothing) {
  const long Live = THandleCounter::LiveGdi();
  {
    TOwned<TBitmap> B = Surface(8, 8);
    TCanvas* C = B->Canvas();
    for (TColor Colour : {clRed, clGreen, clBlue}) {
      C->Pen()->SetColor(Colour);
      C->Brush()->SetColor(Colour);
      // The remainder gives each pass another height, so the font must renew its handle: clRed is
      // 255, 255 % 7 is 3 and the height -13, while clBlue leaves 6 and gives -16.
      C->Font()->SetHeight(-10 - Colour % 7);
      C->Rectangle(0, 0, 4, 4);
      C->TextOut(0, 0, "x");
    }
    EXPECT_EQ(C->GetPixel(1, 1), clBlue);
    B->SetSize(12, 12);  // a new bitmap under the same canvas keeps the picture
    EXPECT_EQ(B->Canvas()->GetPixel(1, 1), clBlue);
    // The strip gained by growing from 8 to 12 is black, not the white of Surface.
    EXPECT_EQ(B->Canvas()->GetPixel(11, 11), clBlack);
  }
  EXPECT_EQ(THandleCounter::LiveGdi(), Live);
}

TEST(Bitmap, FormatsAndAssign) {
  TOwned<TBitmap> B(New<TBitmap>());
  EXPECT_TRUE(B->Empty());
  EXPECT_EQ(B->GetHandle(), nullptr);
  B->SetHandleType(bmDIB);
  B->SetPixelFormat(pf24bit);
  B->SetWidth(5);
  B->SetHeight(4);
  BITMAP Info{};
  ASSERT_TRUE(GetObjectA(B->GetHandle(), sizeof(Info), &Info));
  EXPECT_EQ(Info.bmBitsPixel, 24);
  EXPECT_EQ(Info.bmWidth, 5);
  B->Canvas()->SetPixel(4, 3, clFuchsia);
  TOwned<TBitmap> Copy(New<TBitmap>());
  Copy->Assign(B.get());
  EXPECT_EQ(Copy->GetPixelFormat(), pf24bit);
  EXPECT_EQ(Copy->Canvas()->GetPixel(4, 3), clFuchsia);
  EXPECT_NE(Copy->GetHandle(), B->GetHandle());
  B->SetPixelFormat(pf32bit);
  EXPECT_EQ(B->Canvas()->GetPixel(4, 3), clFuchsia);
  B->SetPixelFormat(pfDevice);
  EXPECT_EQ(B->GetHandleType(), bmDDB);
  EXPECT_EQ(B->Canvas()->GetPixel(4, 3), clFuchsia);
  // A device-dependent bitmap has no pixel rows in reach of the program, so there is no row to
  // point to.
  EXPECT_EQ(B->ScanLine(0), nullptr);
  TOwned<TFont> Font(New<TFont>());
  EXPECT_THROW(B->Assign(Font.get()), EConvertError);
}

TEST(Picture, HoldsOneGraphicAndReportsChanges) {
  TOwned<TPicture> P(New<TPicture>());
  int Changes = 0;
  P->SetOnChange([&](TObject*) { ++Changes; });
  EXPECT_EQ(P->GetGraphic(), nullptr);
  EXPECT_EQ(P->GetWidth(), 0);
  TBitmap* B = P->Bitmap();
  EXPECT_EQ(P->GetGraphic(), B);
  B->SetSize(3, 4);
  EXPECT_EQ(P->GetHeight(), 4);
  EXPECT_GE(Changes, 2);
  TIcon* I = P->Icon();  // replaces the bitmap
  EXPECT_EQ(P->GetGraphic(), I);
  EXPECT_EQ(P->GetWidth(), 0);
  P->Assign(nullptr);
  EXPECT_EQ(P->GetGraphic(), nullptr);
  TOwned<TFont> Font(New<TFont>());
  EXPECT_THROW(P->Assign(Font.get()), EConvertError);
}

TEST(Icon, SizeAndDrawing) {
  TOwned<TIcon> I(New<TIcon>());
  const long LiveUser = THandleCounter::LiveUser();
  // LoadIconA returns a shared system icon that must not be destroyed; the copy can be owned and
  // freed by the TIcon.
  I->SetHandle(CopyIcon(LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION))));
  EXPECT_EQ(I->GetWidth(), GetSystemMetrics(SM_CXICON));
  EXPECT_EQ(I->GetHeight(), GetSystemMetrics(SM_CYICON));
  EXPECT_EQ(THandleCounter::LiveUser(), LiveUser + 1);
  TOwned<TBitmap> B = Surface(40, 40);
  B->Canvas()->Draw(0, 0, I.get());
  int Changed = 0;
  for (int Y = 0; Y < 32; ++Y)
    for (int X = 0; X < 32; ++X) Changed += B->Canvas()->GetPixel(X, Y) != clWhite;
  EXPECT_GT(Changed, 20);
  // This holds while the system icon size is below 40 pixels.
  EXPECT_EQ(B->Canvas()->GetPixel(39, 39), clWhite);
  I.reset();
  EXPECT_EQ(THandleCounter::LiveUser(), LiveUser);
}

}  // namespace
