/*
 * Checks fonts and colours in three ways: as live GDI objects, as published properties reached by
 * name, and as text in a form description. TFontHolder stands in for a form, so the reader and
 * writer travel through its class info to the nested font. The font makes its GDI handle on first
 * request, drops it when the face changes and keeps it when only the colour does; the tests follow
 * this by watching the change event, the handle value and the live handle count together.
 */
#include <gtest/gtest.h>

#include "classlib/Color.h"
#include "classlib/Font.h"
#include "classlib/Reader.h"
#include "classlib/TypInfo.h"
#include "classlib/Writer.h"

namespace {

// A component that publishes a colour and a font the way a form does.
class TFontHolder : public TComponent {
 public:
  QV_CLASS(TFontHolder, TComponent)
  using TComponent::TComponent;
  TColor GetColor() const { return FColor; }
  void SetColor(TColor Value) { FColor = Value; }
  TFont* GetFont() const { return FFont.get(); }

 private:
  TColor FColor = clWhite;
  TOwned<TFont> FFont{New<TFont>()};
};

}  // namespace

// Built once, on the first call, and shared afterwards. Idents applies to the property named just
// before it, so Color can be read and written as clBtnFace and the like. Font has no setter: the
// reader gets the existing object and sets its properties in place.
const TClassInfo& TFontHolder::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TFontHolder>("TFontHolder", TComponent::StaticClassInfo())
                                     .Property("Color", &TFontHolder::GetColor, &TFontHolder::SetColor)
                                     .Idents(ColorIdents())
                                     .Property("Font", &TFontHolder::GetFont, nullptr);
  return Info;
}

namespace {

TEST(Font, FormDescriptionsReadAndWriteItsProperties) {
  TOwned<TFontHolder> Holder(New<TFontHolder>(nullptr));
  ReadComponentText(Holder.get(),
                    "object Holder: TFontHolder\n"
                    "  Color = clBtnFace\n"
                    "  Font.Charset = ANSI_CHARSET\n"
                    "  Font.Color = clWindowText\n"
                    "  Font.Height = -13\n"
                    "  Font.Name = 'Tahoma'\n"
                    "  Font.Style = [fsBold]\n"
                    "end\n");
  EXPECT_EQ(Holder->GetColor(), clBtnFace);
  EXPECT_EQ(Holder->GetFont()->GetCharset(), ANSI_CHARSET);
  EXPECT_EQ(Holder->GetFont()->GetHeight(), -13);
  EXPECT_EQ(Holder->GetFont()->GetName(), "Tahoma");
  EXPECT_EQ(Holder->GetFont()->GetStyle(), TFontStyles{fsBold});

  Holder->GetFont()->SetCharset(DEFAULT_CHARSET);
  Holder->GetFont()->SetStyle({});
  const std::string Text = WriteComponentText(Holder.get());
  // DEFAULT_CHARSET and the empty style are what a new font has, yet both must be written, since
  // these properties carry no default that would let the writer leave them out.
  for (const char* Line : {"Color = clBtnFace", "Font.Charset = DEFAULT_CHARSET", "Font.Color = clWindowText",
                           "Font.Height = -13", "Font.Name = 'Tahoma'", "Font.Style = []"}) {
    EXPECT_NE(Text.find(Line), std::string::npos) << Line << " missing from\n" << Text;
  }
  EXPECT_EQ(Text.find("Font.Size"), std::string::npos);
  EXPECT_EQ(Text.find("Font.Pitch"), std::string::npos);
}

TEST(Color, SystemColoursResolveThroughTheCurrentScheme) {
  EXPECT_LT(clBtnFace, 0);
  // The top bit marks a system colour and the low byte is the GetSysColor index, 15 for
  // COLOR_BTNFACE; the same bit makes the signed value negative.
  EXPECT_EQ(static_cast<uint32_t>(clBtnFace), 0x8000000Fu);
  EXPECT_EQ(ColorToRGB(clBtnFace), static_cast<TColor>(GetSysColor(COLOR_BTNFACE)));
  EXPECT_EQ(ColorToRGB(clWindowText), static_cast<TColor>(GetSysColor(COLOR_WINDOWTEXT)));
  EXPECT_EQ(ColorToRGB(clRed), 0x0000FF);
  // Red sits in the lowest byte, so (1, 2, 3) becomes 0x030201.
  EXPECT_EQ(ColorToRGB(RGBColor(1, 2, 3)), 0x030201);
}

TEST(Color, IdentsRoundTrip) {
  struct Case {
    TColor Color;
    const char* Name;
  };
  for (const Case& C : {Case{clBtnFace, "clBtnFace"}, Case{clWindowText, "clWindowText"}, Case{clRed, "clRed"},
                        Case{clWhite, "clWhite"}, Case{clNone, "clNone"}, Case{clSilver, "clSilver"}}) {
    SCOPED_TRACE(C.Name);
    ASSERT_TRUE(ColorToIdent(C.Color).has_value());
    EXPECT_EQ(*ColorToIdent(C.Color), C.Name);
    ASSERT_TRUE(IdentToColor(C.Name).has_value());
    EXPECT_EQ(*IdentToColor(C.Name), C.Color);
  }
  // Names are matched without regard to case.
  EXPECT_EQ(IdentToColor("CLBTNFACE"), clBtnFace);
  EXPECT_FALSE(ColorToIdent(0x123456).has_value());
  EXPECT_FALSE(IdentToColor("clNoSuchColour").has_value());
}

TEST(Font, DefaultsAndPublishedProperties) {
  TOwned<TFont> Font(New<TFont>());
  EXPECT_EQ(Font->GetCharset(), DEFAULT_CHARSET);
  EXPECT_EQ(Font->GetColor(), clWindowText);
  EXPECT_EQ(Font->GetHeight(), -11);
  EXPECT_EQ(Font->GetName(), "MS Sans Serif");
  EXPECT_TRUE(Font->GetStyle().Empty());
  // At 96 dots per inch a height of -11 is 11 * 72 / 96 = 8.25 points, rounded to 8.
  EXPECT_EQ(Font->GetSize(), 8);

  const TClassInfo& Info = TFont::StaticClassInfo();
  const TPropInfo* Charset = Info.FindProperty("Charset");
  ASSERT_NE(Charset, nullptr);
  ASSERT_NE(Charset->Idents, nullptr);
  EXPECT_EQ(Charset->GetOrd(*Font), DEFAULT_CHARSET);
  const TPropInfo* Color = Info.FindProperty("color");
  ASSERT_NE(Color, nullptr);
  EXPECT_EQ(Color->Idents, &ColorIdents());
  Color->SetOrd(*Font, clBtnFace);
  EXPECT_EQ(Font->GetColor(), clBtnFace);
  // clBtnFace is negative, so the ordinal must come back sign-extended to 64 bits, not as
  // 0x8000000F.
  EXPECT_EQ(Color->GetOrd(*Font), static_cast<int64_t>(clBtnFace));
  const TPropInfo* Style = Info.FindProperty("Style");
  ASSERT_NE(Style, nullptr);
  EXPECT_EQ(Style->Kind, TTypeKind::Set);
  // A set travels as an ordinal bit mask, so ToBits turns the two styles into the number SetOrd
  // expects.
  Style->SetOrd(*Font, TFontStyles{fsBold, fsItalic}.ToBits());
  EXPECT_EQ(Font->GetStyle(), (TFontStyles{fsBold, fsItalic}));
  const TPropInfo* Name = Info.FindProperty("Name");
  ASSERT_NE(Name, nullptr);
  Name->SetStr(*Font, "Tahoma");
  EXPECT_EQ(Font->GetName(), "Tahoma");
  // Every property a form description states is stored; the derived Size is not.
  for (const char* P : {"Charset", "Color", "Height", "Name", "Style"}) {
    SCOPED_TRACE(P);
    const TPropInfo* Prop = Info.FindProperty(P);
    ASSERT_NE(Prop, nullptr);
    EXPECT_TRUE(Prop->IsStored(*Font));
    EXPECT_FALSE(Prop->Default.has_value());
  }
  EXPECT_FALSE(Info.FindProperty("Size")->IsStored(*Font));
}

TEST(Font, ChangesFireOnChangeAndRenewTheHandle) {
  TOwned<TFont> Font(New<TFont>());
  int Changes = 0;
  TObject* Sender = nullptr;
  Font->SetOnChange([&](TObject* S) {
    ++Changes;
    Sender = S;
  });
  // A new font has no handle yet, so the first GetHandle adds one to this count and the second
  // adds none.
  long Before = THandleCounter::Live(THandleKind::GdiObject);
  HFONT First = Font->GetHandle();
  ASSERT_NE(First, nullptr);
  EXPECT_EQ(Font->GetHandle(), First);
  EXPECT_EQ(THandleCounter::Live(THandleKind::GdiObject), Before + 1);

  Font->SetHeight(-20);
  EXPECT_EQ(Changes, 1);
  EXPECT_EQ(Sender, Font.get());
  // The old handle is deleted at the change itself, not at the next request.
  EXPECT_FALSE(Font->HandleAllocated());
  EXPECT_EQ(THandleCounter::Live(THandleKind::GdiObject), Before);
  LOGFONTA Log{};
  ASSERT_EQ(GetObjectA(Font->GetHandle(), sizeof(Log), &Log), static_cast<int>(sizeof(Log)));
  EXPECT_EQ(Log.lfHeight, -20);
  EXPECT_STREQ(Log.lfFaceName, "MS Sans Serif");

  Font->SetHeight(-20);  // no change, no event
  EXPECT_EQ(Changes, 1);
  Font->SetColor(clRed);  // colour is not part of the GDI font
  EXPECT_EQ(Changes, 2);
  EXPECT_TRUE(Font->HandleAllocated());
  Font->SetSize(12);
  // At 96 dots per inch 12 points are 12 * 96 / 72 = 16 pixels; the minus sign asks for character
  // height rather than cell height.
  EXPECT_EQ(Font->GetHeight(), -16);
  EXPECT_EQ(Changes, 3);
  Font->SetStyle({fsBold});
  ASSERT_EQ(GetObjectA(Font->GetHandle(), sizeof(Log), &Log), static_cast<int>(sizeof(Log)));
  EXPECT_EQ(Log.lfWeight, FW_BOLD);
  Font.reset();
  EXPECT_EQ(THandleCounter::Live(THandleKind::GdiObject), Before);
}

TEST(Font, AssignCopiesSettingsOnceAndRejectsOtherClasses) {
  TOwned<TFont> A(New<TFont>());
  TOwned<TFont> B(New<TFont>());
  A->SetName("Tahoma");
  A->SetHeight(-14);
  A->SetColor(clBlue);
  A->SetStyle({fsUnderline});
  A->SetCharset(ANSI_CHARSET);
  int Changes = 0;
  B->SetOnChange([&](TObject*) { ++Changes; });
  B->Assign(A.get());
  // Five settings differ, yet the listener hears of one change.
  EXPECT_EQ(Changes, 1);
  EXPECT_EQ(B->GetName(), "Tahoma");
  EXPECT_EQ(B->GetHeight(), -14);
  EXPECT_EQ(B->GetColor(), clBlue);
  EXPECT_EQ(B->GetStyle(), TFontStyles{fsUnderline});
  EXPECT_EQ(B->GetCharset(), ANSI_CHARSET);
  // Assign copies settings, not the handle, so each font can free its own.
  EXPECT_NE(B->GetHandle(), A->GetHandle());

  // The same settings again change nothing; another colour keeps the face.
  const HFONT Made = B->GetHandle();
  B->Assign(A.get());
  EXPECT_EQ(Changes, 1);
  EXPECT_EQ(B->GetHandle(), Made);
  A->SetColor(clRed);
  B->Assign(A.get());
  EXPECT_EQ(Changes, 2);
  EXPECT_EQ(B->GetColor(), clRed);
  EXPECT_EQ(B->GetHandle(), Made);
  A->SetHeight(-20);
  B->Assign(A.get());
  EXPECT_EQ(Changes, 3);
  EXPECT_EQ(B->GetHeight(), -20);

  TOwned<TPersistent> Other(New<TPersistent>());
  // A plain TPersistent has no font settings to offer; the refusal must leave the target as it
  // was.
  EXPECT_THROW(B->Assign(Other.get()), EConvertError);
  EXPECT_EQ(B->GetName(), "Tahoma");
}

TEST(Font, AdoptedHandleIsReadBack) {
  TOwned<TFont> Font(New<TFont>());
  LOGFONTA Log{};
  Log.lfHeight = -17;
  Log.lfWeight = FW_BOLD;
  Log.lfItalic = 1;
  Log.lfCharSet = ANSI_CHARSET;
  strcpy(Log.lfFaceName, "Tahoma");
  HFONT Made = CreateFontIndirectA(&Log);
  // Taken after CreateFontIndirectA, so the count rises by one through SetHandle alone: adopting
  // the handle makes the font its owner, and destroying the font frees it.
  long Before = THandleCounter::Live(THandleKind::GdiObject);
  Font->SetHandle(Made);
  EXPECT_EQ(Font->GetHandle(), Made);
  EXPECT_EQ(Font->GetHeight(), -17);
  EXPECT_EQ(Font->GetName(), "Tahoma");
  EXPECT_EQ(Font->GetStyle(), (TFontStyles{fsBold, fsItalic}));
  EXPECT_EQ(THandleCounter::Live(THandleKind::GdiObject), Before + 1);
  Font.reset();
  EXPECT_EQ(THandleCounter::Live(THandleKind::GdiObject), Before);
}

}  // namespace
