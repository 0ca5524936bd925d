/*
 * Tests TQvBitmap, a 32-bit pixel buffer that GDI can also draw into through a DC. Pixels are
 * reached directly through Bits and Surface or through GDI, and much of the testing is about
 * keeping the two in step: pending GDI calls are flushed before raw access, and Written tells
 * which area may have changed. The rest covers sizing and its failure paths, conversion to and
 * from the classlib graphics, clipping and blending, and the font held in the DC. Handle counts
 * are compared around scopes, so lazily made handles must be accounted for at the first reading.
 */
#include <gtest/gtest.h>

#include <vector>

#include "classlib/Bitmap.h"
#include "classlib/Clipboard.h"
#include "classlib/Handles.h"
#include "classlib/Icon.h"
#include "classlib/Picture.h"
#include "graphics/QvBitmap.h"

namespace {

TOwned<TQvBitmap> MakeBitmap(int W, int H) {
  TOwned<TQvBitmap> B(New<TQvBitmap>());
  B->SetSize(W, H);
  return B;
}

TQvPixel At(const TQvBitmap& B, int X, int Y) { return B.Surface().At(X, Y); }

TEST(QvBitmap, NewBitmapIsEmptyWithAUsableFont) {
  TOwned<TQvBitmap> B(New<TQvBitmap>());
  EXPECT_TRUE(B->Empty());
  EXPECT_EQ(B->Width(), 0);
  EXPECT_EQ(B->Height(), 0);
  EXPECT_EQ(B->DC(), nullptr);
  EXPECT_EQ(B->Bits(), nullptr);
  EXPECT_FALSE(B->GetAlphaBlend());
  // The font exists before there is a DC; measuring text needs the DC and so gives 0 here.
  ASSERT_NE(B->Font(), nullptr);
  EXPECT_NE(B->Font()->GetHandle(), nullptr);
  EXPECT_EQ(B->TextWidth("abc"), 0);
  // Operations on an empty bitmap do nothing.
  B->Fill(WhitePixel);
  B->FillRect(Rect(0, 0, 5, 5), WhitePixel);
  B->DrawText("x", Rect(0, 0, 5, 5), 0);
  B->RoundFill(Rect(0, 0, 5, 5), 2, WhitePixel);
}

TEST(QvBitmap, SetSizeRules) {
  TOwned<TQvBitmap> B(New<TQvBitmap>());
  int Changes = 0;
  B->SetOnChange([&](TObject* Sender) {
    EXPECT_EQ(Sender, B.get());
    ++Changes;
  });
  // A zero in either dimension is ignored altogether: no section is made and no event is fired.
  B->SetSize(0, 20);
  B->SetSize(20, 0);
  EXPECT_TRUE(B->Empty());
  EXPECT_EQ(Changes, 0);

  B->SetSize(-5, -7);
  EXPECT_EQ(Changes, 1);
  EXPECT_EQ(B->Width(), 5);
  EXPECT_EQ(B->Height(), 7);
  BITMAP Info{};
  ASSERT_TRUE(GetObjectA(GetCurrentObject(B->DC(), OBJ_BITMAP), sizeof(Info), &Info));
  EXPECT_EQ(Info.bmWidth, 5);
  EXPECT_EQ(Info.bmHeight, 7);
  EXPECT_EQ(Info.bmBitsPixel, 32);

  B->Fill(0x12345678);
  B->SetSize(5, 7);  // same size: nothing happens, pixels stay
  B->SetSize(0, 3);
  EXPECT_EQ(Changes, 1);
  // (4, 6) is the last pixel, so neither the repeated size nor the zero width has replaced the
  // section.
  EXPECT_EQ(At(*B, 4, 6), 0x12345678u);

  // A real change of size makes a fresh section of zero pixels; 0x12345678 is not carried over.
  B->SetSize(4, 3);
  EXPECT_EQ(Changes, 2);
  for (int Y = 0; Y < 3; ++Y)
    for (int X = 0; X < 4; ++X) EXPECT_EQ(At(*B, X, Y), 0u);
  // Pixel (2, 1) is 24 bytes from the start; row 0 is the top on screen.
  reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(B->Bits()) + 24)[0] = 0xFF0000FF;
  // With rows of 4 pixels and 4 bytes each, (2, 1) was at (1 * 4 + 2) * 4 = 24. A pixel keeps red
  // above blue, a COLORREF the other way round, so 0xFFFF0000 here reads back as RGB(255, 0, 0).
  reinterpret_cast<uint32_t*>(B->Bits())[0] = 0xFFFF0000;
  EXPECT_EQ(GetPixel(B->DC(), 2, 1), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(B->DC(), 0, 0), RGB(255, 0, 0));
}

// Fails one chosen step of SetSize and counts what the others made.
class TFailingBitmap : public TQvBitmap {
 public:
  int FailStep = 0;  // 1: section, 2: DC, 3: select

 protected:
  // SetSize reaches these steps through virtual calls and takes a null result as failure, so no
  // GDI shortage is needed to reach the three error paths.
  HBITMAP CreateSection(BITMAPINFO& Info, void** Bits) override {
    if (FailStep == 1) return nullptr;
    return TQvBitmap::CreateSection(Info, Bits);
  }
  HDC CreateMemoryDC() override { return FailStep == 2 ? nullptr : TQvBitmap::CreateMemoryDC(); }
  HGDIOBJ SelectSection(HDC DC, HBITMAP Section) override {
    // Nothing is selected when this step fails, yet the section and the DC from the earlier steps
    // exist and have to be released.
    return FailStep == 3 ? nullptr : TQvBitmap::SelectSection(DC, Section);
  }
};

TEST(QvBitmap, SetSizeFailuresReleaseEverythingAndFireOnChange) {
  struct Case {
    int Step;
    const char* Message;
  } Cases[] = {
      {1, "Can't allocate the DIB handle"}, {2, "Can't create compatible DC"}, {3, "Can't select an object into DC"}};
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Message);
    TOwned<TFailingBitmap> B(New<TFailingBitmap>());
    // The first size succeeds, so the failing one has an old section and DC to give up.
    B->SetSize(8, 8);
    // The font makes its handle lazily; made here, it is in the count below and cannot blur the
    // comparison.
    B->Font()->GetHandle();
    const long Live = THandleCounter::LiveGdi();
    int Changes = 0;
    bool EmptyWhenFired = false;
    B->SetOnChange([&](TObject*) {
      ++Changes;
      // Read inside the handler: the bitmap must already be empty when the event fires, so a
      // listener cannot meet half of the old or new state.
      EmptyWhenFired = B->Empty() && B->Width() == 0 && B->Bits() == nullptr;
    });
    B->FailStep = C.Step;
    try {
      B->SetSize(16, 16);
      ADD_FAILURE() << "no exception";
    } catch (const Exception& E) {
      EXPECT_EQ(E.Message(), C.Message);
    }
    EXPECT_EQ(Changes, 1);
    EXPECT_TRUE(EmptyWhenFired);
    EXPECT_TRUE(B->Empty());
    EXPECT_EQ(B->Width(), 0);
    EXPECT_EQ(B->Height(), 0);
    EXPECT_EQ(B->DC(), nullptr);
    EXPECT_EQ(B->Bits(), nullptr);
    // The old section and DC are gone and the attempt left nothing behind.
    EXPECT_EQ(THandleCounter::LiveGdi(), Live - 2);
    B->FailStep = 0;
    B->SetSize(16, 16);
    EXPECT_FALSE(B->Empty());
  }
  // A size no memory holds fails for real.
  TOwned<TQvBitmap> Huge(New<TQvBitmap>());
  const long Live = THandleCounter::LiveGdi();
  // 2^20 by 2^20 pixels of 4 bytes come to 2^42 bytes, and the pixel count of 2^40 does not fit in
  // 32 bits.
  EXPECT_THROW(Huge->SetSize(1 << 20, 1 << 20), Exception);
  EXPECT_TRUE(Huge->Empty());
  EXPECT_EQ(THandleCounter::LiveGdi(), Live);
}

TEST(QvBitmap, HandlesAreReleasedOnDestruction) {
  const long Live = THandleCounter::LiveGdi();
  {
    TOwned<TQvBitmap> B = MakeBitmap(10, 10);
    B->Font()->GetHandle();
    B->TextWidth("abc");
    B->RoundFill(Rect(0, 0, 10, 10), 4, WhitePixel);
    // The three are the section, the DC and the font; whatever RoundFill makes for its shape must
    // be gone when it returns.
    EXPECT_EQ(THandleCounter::LiveGdi(), Live + 3);
  }
  EXPECT_EQ(THandleCounter::LiveGdi(), Live);
}

TEST(QvBitmap, AssignFromBitmapMakesEveryPixelOpaque) {
  TOwned<TBitmap> Source(New<TBitmap>());
  Source->SetPixelFormat(pf24bit);
  Source->SetSize(3, 2);
  Source->Canvas()->Brush()->SetColor(RGBColor(10, 20, 30));
  Source->Canvas()->FillRect(Rect(0, 0, 3, 2));
  Source->Canvas()->SetPixel(2, 1, RGBColor(200, 100, 50));
  TOwned<TQvBitmap> B(New<TQvBitmap>());
  B->Assign(Source.get());
  ASSERT_EQ(B->Width(), 3);
  ASSERT_EQ(B->Height(), 2);
  // 10, 20 and 30 become 0A, 14 and 1E with red on top, and the alpha, which a 24-bit source
  // lacks, is filled in as FF.
  EXPECT_EQ(At(*B, 0, 0), 0xFF0A141Eu);
  EXPECT_EQ(At(*B, 2, 1), 0xFFC86432u);

  // Back to a 24-bit bitmap of the same size and colours.
  TOwned<TBitmap> Target(New<TBitmap>());
  B->FillRect(Rect(1, 0, 2, 1), 0x00FF8040);  // alpha does not travel
  Target->Assign(B.get());
  EXPECT_EQ(Target->GetPixelFormat(), pf24bit);
  EXPECT_EQ(Target->GetHandleType(), bmDIB);
  EXPECT_EQ(Target->GetWidth(), 3);
  EXPECT_EQ(Target->GetHeight(), 2);
  EXPECT_EQ(Target->Canvas()->GetPixel(1, 0), RGBColor(0xFF, 0x80, 0x40));
  EXPECT_EQ(Target->Canvas()->GetPixel(2, 1), RGBColor(200, 100, 50));
  // Pixel (2, 1) starts at byte 2 * 3 = 6 of row 1, so blue is at 6, green at 7 and red at 8.
  auto* Row = static_cast<uint8_t*>(Target->ScanLine(1));
  ASSERT_NE(Row, nullptr);
  EXPECT_EQ(Row[6], 50);  // blue, green, red; three bytes a pixel
  EXPECT_EQ(Row[8], 200);
}

TEST(QvBitmap, AssignFromPictureAndIcon) {
  TOwned<TPicture> Picture(New<TPicture>());
  TOwned<TQvBitmap> B = MakeBitmap(4, 4);
  B->Fill(0x11223344);
  B->Assign(Picture.get());  // no graphic: unchanged
  EXPECT_EQ(B->Width(), 4);
  EXPECT_EQ(At(*B, 0, 0), 0x11223344u);

  Picture->Bitmap()->SetSize(2, 5);
  Picture->Bitmap()->Canvas()->Brush()->SetColor(clBlue);
  Picture->Bitmap()->Canvas()->FillRect(Rect(0, 0, 2, 5));
  B->Assign(Picture.get());
  EXPECT_EQ(B->Width(), 2);
  EXPECT_EQ(B->Height(), 5);
  EXPECT_EQ(At(*B, 1, 4), 0xFF0000FFu);

  TOwned<TIcon> Icon(New<TIcon>());
  Icon->SetHandle(CopyIcon(LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION))));
  ASSERT_GT(Icon->GetWidth(), 0);
  B->Assign(Icon.get());
  EXPECT_EQ(B->Width(), Icon->GetWidth());
  EXPECT_EQ(B->Height(), Icon->GetHeight());
  bool AllOpaque = true, SomeColour = false;
  const TQvSurface S = B->Surface();
  for (int Y = 0; Y < S.Height; ++Y)
    for (int X = 0; X < S.Width; ++X) {
      AllOpaque &= PixelAlpha(S.At(X, Y)) == 255;
      SomeColour |= (S.At(X, Y) & 0xFFFFFF) != 0;
    }
  EXPECT_TRUE(AllOpaque);
  EXPECT_TRUE(SomeColour);

  TOwned<TPicture> IconPicture(New<TPicture>());
  IconPicture->SetGraphic(Icon.get());
  TOwned<TQvBitmap> C(New<TQvBitmap>());
  C->Assign(IconPicture.get());
  EXPECT_EQ(C->Width(), Icon->GetWidth());
}

TEST(QvBitmap, AssignOfUnsupportedObjectsRaisesAndKeepsTheBitmap) {
  TOwned<TQvBitmap> B = MakeBitmap(3, 3);
  B->Fill(0x55667788);
  int Changes = 0;
  B->SetOnChange([&](TObject*) { ++Changes; });
  TOwned<TFont> Font(New<TFont>());
  EXPECT_THROW(B->Assign(Font.get()), EConvertError);
  TOwned<TQvBitmap> Other = MakeBitmap(9, 9);
  B->Assign(Other.get());  // copies nothing
  EXPECT_EQ(B->Width(), 3);
  EXPECT_EQ(At(*B, 2, 2), 0x55667788u);
  EXPECT_EQ(Changes, 0);
  EXPECT_THROW(Font->Assign(B.get()), EConvertError);
}

TEST(QvBitmap, AssignToPictureAndClipboard) {
  TOwned<TQvBitmap> B = MakeBitmap(4, 3);
  B->Fill(0xFF204060);
  TOwned<TPicture> Picture(New<TPicture>());
  Picture->Assign(B.get());
  // The picture does not hold the TQvBitmap itself but a TBitmap made from it.
  ASSERT_NE(dynamic_cast<TBitmap*>(Picture->GetGraphic()), nullptr);
  EXPECT_EQ(Picture->GetWidth(), 4);
  EXPECT_EQ(Picture->Bitmap()->Canvas()->GetPixel(3, 2), RGBColor(0x20, 0x40, 0x60));

  const long Live = THandleCounter::LiveGdi();
  Clipboard()->Assign(B.get());
  // The clipboard takes ownership of the bitmap it is given, so the handle made for it must have
  // left this program's count.
  EXPECT_EQ(THandleCounter::LiveGdi(), Live);
  ASSERT_TRUE(Clipboard()->HasFormat(CF_BITMAP));
  TOwned<TBitmap> Back(New<TBitmap>());
  Back->Assign(Clipboard());
  EXPECT_EQ(Back->GetWidth(), 4);
  EXPECT_EQ(Back->GetHeight(), 3);
  EXPECT_EQ(Back->Canvas()->GetPixel(1, 1), RGBColor(0x20, 0x40, 0x60));
  TOwned<TFont> Font(New<TFont>());
  EXPECT_THROW(Clipboard()->Assign(Font.get()), EConvertError);
}

TEST(QvBitmap, DrawAndDrawRectCopyColourToADC) {
  TOwned<TQvBitmap> B = MakeBitmap(4, 4);
  B->Fill(0x00FF0000);  // alpha is ignored by the target
  B->FillRect(Rect(2, 2, 4, 4), 0xFF00FF00);
  TOwned<TBitmap> Target(New<TBitmap>());
  Target->SetPixelFormat(pf24bit);
  Target->SetSize(6, 6);
  B->DrawCanvas(Target->Canvas(), 1, 1);
  EXPECT_EQ(Target->Canvas()->GetPixel(0, 0), clBlack);
  EXPECT_EQ(Target->Canvas()->GetPixel(1, 1), clRed);
  EXPECT_EQ(Target->Canvas()->GetPixel(4, 4), clLime);
  B->DrawRect(Target->Canvas()->GetHandle(), 0, 0, Rect(2, 2, 3, 3));
  EXPECT_EQ(Target->Canvas()->GetPixel(0, 0), clLime);
  EXPECT_EQ(Target->Canvas()->GetPixel(1, 0), clBlack);
}

TEST(QvBitmap, AlphaBlendSwitchesFillAndDrawRectTo) {
  TOwned<TQvBitmap> B = MakeBitmap(10, 10);
  B->Fill(0xFF00FF00);
  B->SetAlphaBlend(true);
  // The rectangle is clipped to columns 0 to 2 and rows 0 to 1, so (3, 0) keeps its colour.
  B->FillRect(Rect(-5, -5, 3, 2), 0x800000FF);
  EXPECT_EQ(At(*B, 0, 0), BlendPixel(0x800000FF, 0xFF00FF00));
  EXPECT_EQ(At(*B, 3, 0), 0xFF00FF00u);
  B->SetAlphaBlend(false);
  B->FillRect(Rect(-5, -5, 3, 2), 0x800000FF);
  EXPECT_EQ(At(*B, 2, 1), 0x800000FFu);

  TOwned<TQvBitmap> Src = MakeBitmap(4, 4);
  Src->Fill(0x80FF0000);
  Src->FillRect(Rect(0, 0, 1, 4), 0xFF0000FF);
  TOwned<TQvBitmap> Dst = MakeBitmap(20, 6);
  Dst->Fill(0xFF000000);
  // Copying drops two source columns and moves the target along by as much: column 0 lands on 10 +
  // 2 = 12, column 1 on 13, and 10 stays black.
  Src->DrawRectTo(Dst.get(), 10, 0, Rect(-2, 0, 4, 4));  // copy: the corner of Src lands on (10, 0)
  EXPECT_EQ(At(*Dst, 12, 0), 0xFF0000FFu);
  EXPECT_EQ(At(*Dst, 13, 0), 0x80FF0000u);
  EXPECT_EQ(At(*Dst, 10, 0), 0xFF000000u);
  Dst->Fill(0xFF000000);
  Src->SetAlphaBlend(true);
  // Blending clips the source but leaves the target where it was: column 0 lands on 10, column 3
  // on 13, and 14 stays black. Callers that pass a rectangle reaching past the source's left edge
  // get a different position in the two modes.
  Src->DrawRectTo(Dst.get(), 10, 0, Rect(-2, 0, 4, 4));  // blend: the clipped corner lands there
  EXPECT_EQ(At(*Dst, 10, 0), 0xFF0000FFu);
  EXPECT_EQ(At(*Dst, 11, 0), BlendPixel(0x80FF0000, 0xFF000000));
  EXPECT_EQ(At(*Dst, 14, 0), 0xFF000000u);
  Src->DrawTo(Dst.get(), 0, 2);
  EXPECT_EQ(At(*Dst, 0, 5), 0xFF0000FFu);
  EXPECT_EQ(At(*Dst, 3, 5), BlendPixel(0x80FF0000, 0xFF000000));

  TOwned<TQvBitmap> Self = MakeBitmap(20, 6);
  // Self is all zero, hence fully transparent, and lets the source through unchanged. The
  // placement follows the copying rule, although Src still has blending on.
  Self->DrawBehind(Src.get(), 10, 0, Rect(-2, 0, 4, 4));
  EXPECT_EQ(At(*Self, 12, 0), 0xFF0000FFu);
  EXPECT_EQ(At(*Self, 13, 0), 0x80FF0000u);
}

TEST(QvBitmap, RoundShapesAndTextGoThroughGdi) {
  TOwned<TQvBitmap> B = MakeBitmap(20, 20);
  B->Fill(0xFF000000);
  B->RoundFill(Rect(2, 2, 18, 18), 6, 0xFFFF0000);
  EXPECT_EQ(GetPixel(B->DC(), 10, 10), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(B->DC(), 2, 10), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(B->DC(), 2, 2), RGB(0, 0, 0));  // the rounded corner
  EXPECT_EQ(GetPixel(B->DC(), 19, 19), RGB(0, 0, 0));

  B->Fill(0xFF000000);
  B->RoundFrame(Rect(2, 2, 18, 18), 6, 0xFF00FF00);
  EXPECT_EQ(GetPixel(B->DC(), 10, 2), RGB(0, 255, 0));
  EXPECT_EQ(GetPixel(B->DC(), 10, 10), RGB(0, 0, 0));  // inside untouched

  TOwned<TQvBitmap> T = MakeBitmap(60, 20);
  T->Fill(0xFF000000);
  T->Font()->SetColor(clWhite);
  // DrawText uses the font's colour for the call and must put the DC's own back, which the
  // comparison below checks.
  const COLORREF Before = GetTextColor(T->DC());
  const TRect R = Rect(0, 0, 60, 20);
  TRect Copy = R;
  T->DrawText("Wg", Copy, DT_LEFT | DT_TOP | DT_SINGLELINE);
  EXPECT_EQ(Copy, R);
  EXPECT_EQ(GetTextColor(T->DC()), Before);
  EXPECT_EQ(GetBkMode(T->DC()), TRANSPARENT);
  int Lit = 0;
  for (int Y = 0; Y < 20; ++Y)
    for (int X = 0; X < 60; ++X) Lit += (At(*T, X, Y) & 0xFFFFFF) != 0;
  EXPECT_GT(Lit, 10);
  EXPECT_GT(T->TextWidth("Wg"), 0);
  EXPECT_GT(T->TextWidth("WgWg"), T->TextWidth("Wg"));
}

}  // namespace

namespace {
// Copies the pixels, since the surface is a view that later drawing changes. Rows follow each
// other without padding at 4 bytes a pixel, so Width * Height pixels cover the whole bitmap.
std::vector<TQvPixel> Snapshot(const TQvBitmap& B) {
  const TQvSurface S = B.Surface();
  return std::vector<TQvPixel>(S.Bits, S.Bits + static_cast<size_t>(S.Width) * static_cast<size_t>(S.Height));
}
}  // namespace

// Whoever keeps a copy of some pixels relies on Written: every pixel an
// operation changes must lie in it, and a write confined to one corner must
// not claim the opposite one.
// The bitmap's font is selected into its DC once and stays there while it
// keeps its handle; a font that changes face is let go of before its old
// handle is deleted, and text is measured in the new one.
TEST(QvBitmap, TheFontStaysSelectedUntilItChangesFace) {
  const long Live = THandleCounter::LiveGdi();
  {
    TQvBitmap Bitmap;
    Bitmap.SetSize(200, 40);
    TFont* Font = Bitmap.Font();
    Font->SetHeight(-12);
    const int Narrow = Bitmap.TextWidth("Measured text");
    const HFONT First = Font->GetHandle();
    EXPECT_EQ(GetCurrentObject(Bitmap.DC(), OBJ_FONT), First);
    Bitmap.DrawText("Drawn", Rect(0, 0, 200, 40), DT_SINGLELINE);
    Font->SetColor(clRed);
    EXPECT_EQ(Bitmap.TextWidth("Measured text"), Narrow);
    EXPECT_EQ(GetCurrentObject(Bitmap.DC(), OBJ_FONT), First);

    Font->SetHeight(-24);
    // Checked before the next text call: the old font has to leave the DC at the change itself,
    // because GDI does not delete an object that is still selected.
    EXPECT_NE(GetCurrentObject(Bitmap.DC(), OBJ_FONT), First);
    EXPECT_GT(Bitmap.TextWidth("Measured text"), Narrow);
    EXPECT_EQ(GetCurrentObject(Bitmap.DC(), OBJ_FONT), Font->GetHandle());

    // A new size is a new DC: the font is selected into it when needed.
    Bitmap.SetSize(300, 60);
    EXPECT_GT(Bitmap.TextWidth("Measured text"), Narrow);
    EXPECT_EQ(GetCurrentObject(Bitmap.DC(), OBJ_FONT), Font->GetHandle());
    // Except for the first pass, which finds -24 already set, each pass drops one font and makes
    // another; a handle that could not be deleted would show in the count below.
    for (int I = 0; I < 1000; ++I) {
      Font->SetHeight(I % 2 ? -12 : -24);
      Bitmap.TextWidth("x");
    }
  }
  EXPECT_EQ(THandleCounter::LiveGdi(), Live);
}

// Compares the bitmap before and after each operation. The region must cover each changed pixel
// and yet leave the far corner out when the operation stays within bounds it knows, so it can be
// neither too small nor simply everything.
TEST(QvBitmap, WrittenCoversEveryChangedPixel) {
  const struct {
    const char* Name;
    void (*Op)(TQvBitmap& B, TQvBitmap* Other);
    bool Everywhere;  // the operation cannot know where it wrote
  } Cases[] = {
      {"FillRect", [](TQvBitmap& B, TQvBitmap*) { B.FillRect(Rect(3, 4, 20, 9), 0xFF123456); }, false},
      {"FillRect blended",
       [](TQvBitmap& B, TQvBitmap*) {
         B.SetAlphaBlend(true);
         B.FillRect(Rect(-8, -8, 5, 30), 0x80FF0000);
         B.SetAlphaBlend(false);
       },
       false},
      {"FillChecker", [](TQvBitmap& B, TQvBitmap*) { B.FillChecker(Rect(0, 0, 12, 12), 0xFFFF0000, 0xFF00FF00); },
       false},
      {"FillGradient",
       [](TQvBitmap& B, TQvBitmap*) { B.FillGradient(Rect(1, 1, 40, 8), 0xFF000000, 0xFFFFFFFF, false); }, false},
      {"BevelRect", [](TQvBitmap& B, TQvBitmap*) { B.BevelRect(Rect(2, 2, 30, 30), 0xFFFFFFFF, 0xFF000000); }, false},
      {"FrameRect", [](TQvBitmap& B, TQvBitmap*) { B.FrameRect(Rect(2, 2, 30, 30), 0xFFFFFFFF); }, false},
      {"Edge3D", [](TQvBitmap& B, TQvBitmap*) { B.Edge3D(Rect(0, 0, 32, 32), 0xFF808080, 2, true); }, false},
      {"SetAlphaRect", [](TQvBitmap& B, TQvBitmap*) { B.SetAlphaRect(7, Rect(5, 5, 6, 40)); }, false},
      {"RoundFill", [](TQvBitmap& B, TQvBitmap*) { B.RoundFill(Rect(4, 4, 30, 30), 8, 0xFF0000FF); }, false},
      {"RoundFrame", [](TQvBitmap& B, TQvBitmap*) { B.RoundFrame(Rect(4, 4, 30, 30), 8, 0xFF0000FF); }, false},
      {"DrawText",
       [](TQvBitmap& B, TQvBitmap*) {
         B.Font()->SetColor(clWhite);
         B.DrawText("WWWWWWWWWWWW", Rect(0, 0, 30, 20), DT_SINGLELINE);
       },
       false},
      {"DrawText unclipped",
       [](TQvBitmap& B, TQvBitmap*) {
         B.Font()->SetColor(clWhite);
         // DT_NOCLIP lets the text run past the rectangle, so the rectangle no longer tells what
         // was written and the whole bitmap is claimed.
         B.DrawText("WWWWWWWWWWWW", Rect(0, 0, 30, 20), DT_SINGLELINE | DT_NOCLIP);
       },
       true},
      {"DrawBehind", [](TQvBitmap& B, TQvBitmap* Other) { B.DrawBehind(Other, 10, 12, Rect(-3, 0, 9, 9)); }, false},
      {"DrawRectTo", [](TQvBitmap& B, TQvBitmap* Other) { Other->DrawRectTo(&B, 20, 0, Rect(0, 0, 16, 30)); }, false},
      {"GDI on the DC", [](TQvBitmap& B, TQvBitmap*) { SetPixel(B.DC(), 63, 63, RGB(1, 2, 3)); }, true},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TOwned<TQvBitmap> B = MakeBitmap(64, 64);
    // A value unlike those the operations write, with an alpha below 255, lets a change of alpha
    // alone show too.
    B->Fill(0x40102030);
    TOwned<TQvBitmap> Other = MakeBitmap(16, 30);
    Other->Fill(0xFFFFFF00);
    const std::vector<TQvPixel> Before = Snapshot(*B);
    // Cleared after the fill and the snapshot, so that the region holds the operation's writes and
    // nothing earlier.
    B->ClearWritten();
    Case.Op(*B, Other.get());
    // Copied before the second snapshot, so that reading the pixels cannot widen it.
    const TQvDirtyRegion Written = B->Written();
    const std::vector<TQvPixel> After = Snapshot(*B);
    int Changed = 0;
    for (int32_t Y = 0; Y < 64; ++Y)
      for (int32_t X = 0; X < 64; ++X)
        if (After[Y * 64 + X] != Before[Y * 64 + X]) {
          ++Changed;
          EXPECT_TRUE(Written.Intersects(Rect(X, Y, X + 1, Y + 1))) << X << "," << Y;
        }
    // Guards against a case that draws nothing and would pass the loop unseen.
    EXPECT_GT(Changed, 0);
    EXPECT_EQ(Written.Intersects(Rect(48, 48, 64, 64)), Case.Everywhere);
  }
}

TEST(QvBitmap, ANewOrResizedBitmapCountsAsWrittenEverywhere) {
  TOwned<TQvBitmap> B(New<TQvBitmap>());
  EXPECT_TRUE(B->Written().CoversAll());
  B->SetSize(10, 10);
  B->ClearWritten();
  B->SetSize(10, 10);  // same size: the pixels stay
  EXPECT_TRUE(B->Written().IsEmpty());
  B->SetSize(20, 10);
  EXPECT_TRUE(B->Written().CoversAll());
  B->ClearWritten();
  (void)B->Bits();
  // Bits hands out a writable pointer and the bitmap cannot see what is done through it, so it
  // must claim everything.
  EXPECT_TRUE(B->Written().CoversAll());
}

namespace {
// A GDI fill through the bitmap's DC, of the kind GDI may keep in its batch.
void PatFill(HDC DC, const TRect& R, COLORREF Colour) {
  // DC_BRUSH is a stock brush that paints in the colour set on the DC, so there is no brush to
  // create or delete.
  TSelectObject Brush(DC, GetStockObject(DC_BRUSH));
  SetDCBrushColor(DC, Colour);
  PatBlt(DC, R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top, PATCOPY);
}
}  // namespace

TEST(QvBitmap, BitsAfterGdiDrawingShowWhatGdiDrew) {
  TOwned<TQvBitmap> B = MakeBitmap(8, 6);
  PatFill(B->DC(), Rect(2, 1, 5, 5), RGB(10, 20, 30));
  // One call serves the whole comparison: nothing flushes between the pixels, and the count of 1
  // belongs to this call.
  const TQvPixel* Bits = B->Bits();
  EXPECT_EQ(B->GdiFlushCount(), 1u);
  for (int Y = 0; Y < 6; ++Y)
    for (int X = 0; X < 8; ++X) {
      const bool Drawn = X >= 2 && X < 5 && Y >= 1 && Y < 5;
      // GDI does not maintain the alpha byte, so the colours alone are compared.
      EXPECT_EQ(Bits[Y * 8 + X] & 0x00FFFFFFu, Drawn ? 0x000A141Eu : 0u) << X << "," << Y;
    }
  // A pixel operation after more GDI drawing works on the drawn pixels too.
  PatFill(B->DC(), Rect(0, 0, 1, 1), RGB(1, 2, 3));
  // If SetAlpha ran ahead of the pending fill, the fill would land afterwards and overwrite the
  // alpha, and the FF would be missing at (0, 0).
  B->SetAlpha(255);
  EXPECT_EQ(At(*B, 0, 0), 0xFF010203u);
  EXPECT_EQ(B->GdiFlushCount(), 2u);
}

// GDI may hold drawing calls back in the thread's batch. Every way to the
// raw pixels flushes it first when GDI has touched the bitmap since the last
// flush, and only then: pixel work with no GDI in between pays nothing.
TEST(QvBitmap, EveryPixelAccessFlushesGdiAfterGdiUse) {
  using TOp = void (*)(TQvBitmap & B, TQvBitmap & Other);
  // B is the bitmap whose flushes are counted. It is the target in some entries and the source in
  // others, since reading its pixels needs the flush as much as writing.
  const struct {
    const char* Name;
    TOp Access;
  } Accesses[] = {
      {"Bits", [](TQvBitmap& B, TQvBitmap&) { (void)B.Bits(); }},
      {"Surface", [](TQvBitmap& B, TQvBitmap&) { (void)B.Surface(); }},
      {"Fill", [](TQvBitmap& B, TQvBitmap&) { B.Fill(0xFF000000); }},
      {"SetAlpha", [](TQvBitmap& B, TQvBitmap&) { B.SetAlpha(255); }},
      {"SetAlphaRect", [](TQvBitmap& B, TQvBitmap&) { B.SetAlphaRect(255, Rect(1, 1, 4, 4)); }},
      {"MakeTransparent", [](TQvBitmap& B, TQvBitmap&) { B.MakeTransparent(0xFFFF00FF); }},
      {"FillRect", [](TQvBitmap& B, TQvBitmap&) { B.FillRect(Rect(1, 1, 4, 4), 0xFF000000); }},
      {"FillChecker", [](TQvBitmap& B, TQvBitmap&) { B.FillChecker(Rect(1, 1, 4, 4), 0xFF000000, 0xFFFFFFFF); }},
      {"FillGradient",
       [](TQvBitmap& B, TQvBitmap&) { B.FillGradient(Rect(1, 1, 4, 4), 0xFF000000, 0xFFFFFFFF, true); }},
      {"BevelRect", [](TQvBitmap& B, TQvBitmap&) { B.BevelRect(Rect(1, 1, 4, 4), 0xFF000000, 0xFFFFFFFF); }},
      {"FrameRect", [](TQvBitmap& B, TQvBitmap&) { B.FrameRect(Rect(1, 1, 4, 4), 0xFF000000); }},
      {"Edge3D", [](TQvBitmap& B, TQvBitmap&) { B.Edge3D(Rect(1, 1, 6, 6), 0xFF808080, 2, false); }},
      {"DrawBehind", [](TQvBitmap& B, TQvBitmap& Other) { B.DrawBehind(&Other, 0, 0, Rect(0, 0, 4, 4)); }},
      {"DrawBehind from it", [](TQvBitmap& B, TQvBitmap& Other) { Other.DrawBehind(&B, 0, 0, Rect(0, 0, 4, 4)); }},
      {"DrawTo it", [](TQvBitmap& B, TQvBitmap& Other) { Other.DrawTo(&B, 0, 0); }},
      {"DrawRectTo from it", [](TQvBitmap& B, TQvBitmap& Other) { B.DrawRectTo(&Other, 0, 0, Rect(0, 0, 4, 4)); }},
      {"DrawTo blended from it",
       [](TQvBitmap& B, TQvBitmap& Other) {
         B.SetAlphaBlend(true);
         B.DrawTo(&Other, 0, 0);
       }},
  };
  // Draw and DrawRect take B as the source of a blit, yet they count as GDI use as well.
  const struct {
    const char* Name;
    TOp Use;
  } GdiUses[] = {
      {"the DC handed out", [](TQvBitmap& B, TQvBitmap&) { PatFill(B.DC(), Rect(0, 0, 3, 3), RGB(9, 9, 9)); }},
      {"Draw", [](TQvBitmap& B, TQvBitmap& Other) { B.Draw(Other.DC(), 0, 0); }},
      {"DrawRect", [](TQvBitmap& B, TQvBitmap& Other) { B.DrawRect(Other.DC(), 0, 0, Rect(0, 0, 2, 2)); }},
      {"RoundFill", [](TQvBitmap& B, TQvBitmap&) { B.RoundFill(Rect(0, 0, 6, 6), 2, 0xFF0000FF); }},
      {"RoundFrame", [](TQvBitmap& B, TQvBitmap&) { B.RoundFrame(Rect(0, 0, 6, 6), 2, 0xFF0000FF); }},
      {"DrawText", [](TQvBitmap& B, TQvBitmap&) { B.DrawText("W", Rect(0, 0, 8, 8), DT_SINGLELINE); }},
  };
  for (const auto& Use : GdiUses)
    for (const auto& Access : Accesses) {
      SCOPED_TRACE(testing::Message() << Use.Name << ", then " << Access.Name);
      TOwned<TQvBitmap> B = MakeBitmap(8, 8);
      TOwned<TQvBitmap> Other = MakeBitmap(8, 8);
      // With no GDI use so far, the access must cost no flush.
      Access.Access(*B, *Other);
      ASSERT_EQ(B->GdiFlushCount(), 0u);
      Use.Use(*B, *Other);
      Access.Access(*B, *Other);
      EXPECT_EQ(B->GdiFlushCount(), 1u);
      Access.Access(*B, *Other);
      EXPECT_EQ(B->GdiFlushCount(), 1u);
    }
  // Measuring text draws nothing.
  TOwned<TQvBitmap> B = MakeBitmap(8, 8);
  (void)B->TextWidth("W");
  (void)B->EllipsisText("Window", 3);
  (void)B->Bits();
  // Measuring selects the font into the DC, but that leaves no pixels pending and so must not
  // count as GDI use.
  EXPECT_EQ(B->GdiFlushCount(), 0u);
}
