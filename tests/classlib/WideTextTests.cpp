// Text in any language through the platform's wide functions: a form's
// caption set from UTF-8 is the platform's UTF-16 text of the window, and a
// text the platform sets is read back as UTF-8.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "classlib/Application.h"
#include "classlib/Forms.h"

namespace {

struct TScriptCase {
  const char* Name;
  const char* Utf8;
  const wchar_t* Utf16;
};

const TScriptCase ScriptCases[] = {
    {"Czech", "\xC5\xBDlu\xC5\xA5ou\xC4\x8Dk\xC3\xBD k\xC5\xAF\xC5\x88",
     L"\u017Dlu\u0165ou\u010Dk\u00FD k\u016F\u0148"},
    {"Greek", "\xCE\x9A\xCE\xB1\xCE\xBB\xCE\xB7\xCE\xBC\xCE\xAD\xCF\x81\xCE\xB1",
     L"\u039A\u03B1\u03BB\u03B7\u03BC\u03AD\u03C1\u03B1"},
    {"Russian", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82", L"\u041F\u0440\u0438\u0432\u0435\u0442"},
    {"Japanese", "\xE3\x81\x93\xE3\x82\x93\xE3\x81\xAB\xE3\x81\xA1\xE3\x81\xAF", L"\u3053\u3093\u306B\u3061\u306F"},
    {"an emoji", "Smile \xF0\x9F\x98\x80", L"Smile \U0001F600"},
};

std::wstring WindowTextW(HWND Wnd) {
  wchar_t Buffer[256] = {};
  // The first read after a change may answer 0 with the buffer filled.
  GetWindowTextW(Wnd, Buffer, 256);
  return Buffer;
}

TEST(WideText, FormsAreWideWindowsWhoseCaptionIsTheUtf16OfTheirText) {
  TOwned<TForm> Form(TCustomForm::CreateNew<TForm>(nullptr));
  HWND Wnd = Form->Handle();
  EXPECT_TRUE(IsWindowUnicode(Wnd));
  for (const TScriptCase& Case : ScriptCases) {
    SCOPED_TRACE(Case.Name);
    Form->SetCaption(Case.Utf8);
    EXPECT_EQ(WindowTextW(Wnd), Case.Utf16);
    EXPECT_EQ(WindowTextW(Wnd), Case.Utf16);
    EXPECT_EQ(Form->Caption(), Case.Utf8);
  }
}

TEST(WideText, ACaptionTheFormIsCreatedWithAndOneThePlatformSetsReadBackAsUtf8) {
  for (const TScriptCase& Case : ScriptCases) {
    SCOPED_TRACE(Case.Name);
    TOwned<TForm> Form(TCustomForm::CreateNew<TForm>(nullptr));
    Form->SetCaption(Case.Utf8);  // before the window exists
    HWND Wnd = Form->Handle();
    EXPECT_EQ(WindowTextW(Wnd), Case.Utf16);
    ASSERT_TRUE(SetWindowTextW(Wnd, L"x"));
    ASSERT_TRUE(SetWindowTextW(Wnd, Case.Utf16));
    EXPECT_EQ(Form->Caption(), Case.Utf8);
    // Recreated, the window takes the text along.
    Form->RecreateWnd();
    EXPECT_EQ(WindowTextW(Form->Handle()), Case.Utf16);
  }
}

TEST(WideText, TheApplicationTitleIsItsWindowsWideText) {
  const std::string Saved = Application->Title();
  Application->SetTitle(ScriptCases[2].Utf8);
  EXPECT_EQ(WindowTextW(Application->Handle()), ScriptCases[2].Utf16);
  Application->SetTitle(Saved);
}

}  // namespace
