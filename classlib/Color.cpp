/*
 * Resolves colour values to RGB and translates between colours and their identifiers. One table,
 * built on first use, serves both directions, each by a linear search from its start.
 */
#include "classlib/Color.h"

#include <windows.h>

#include "classlib/SysUtils.h"

TColor ColorToRGB(TColor Color) {
  // The low byte holds the system index: clBtnFace is 0x8000000F, so GetSysColor is asked for 15.
  // The markers clNone and clDefault have the high bit clear and come back unchanged.
  if (IsSystemColor(Color)) return static_cast<TColor>(GetSysColor(Color & 0xFF));
  return Color;
}

const TIdentMap& ColorIdents() {
  // The aliases clLtGray and clDkGray have no entry of their own, so their values are written as
  // clSilver and clGray, and IdentToColor does not know their names.
  static const TIdentMap Map{
      {clBlack, "clBlack"},
      {clMaroon, "clMaroon"},
      {clGreen, "clGreen"},
      {clOlive, "clOlive"},
      {clNavy, "clNavy"},
      {clPurple, "clPurple"},
      {clTeal, "clTeal"},
      {clGray, "clGray"},
      {clSilver, "clSilver"},
      {clRed, "clRed"},
      {clLime, "clLime"},
      {clYellow, "clYellow"},
      {clBlue, "clBlue"},
      {clFuchsia, "clFuchsia"},
      {clAqua, "clAqua"},
      {clWhite, "clWhite"},
      {clMoneyGreen, "clMoneyGreen"},
      {clSkyBlue, "clSkyBlue"},
      {clCream, "clCream"},
      {clMedGray, "clMedGray"},
      {clScrollBar, "clScrollBar"},
      {clBackground, "clBackground"},
      {clActiveCaption, "clActiveCaption"},
      {clInactiveCaption, "clInactiveCaption"},
      {clMenu, "clMenu"},
      {clWindow, "clWindow"},
      {clWindowFrame, "clWindowFrame"},
      {clMenuText, "clMenuText"},
      {clWindowText, "clWindowText"},
      {clCaptionText, "clCaptionText"},
      {clActiveBorder, "clActiveBorder"},
      {clInactiveBorder, "clInactiveBorder"},
      {clAppWorkSpace, "clAppWorkSpace"},
      {clHighlight, "clHighlight"},
      {clHighlightText, "clHighlightText"},
      {clBtnFace, "clBtnFace"},
      {clBtnShadow, "clBtnShadow"},
      {clGrayText, "clGrayText"},
      {clBtnText, "clBtnText"},
      {clInactiveCaptionText, "clInactiveCaptionText"},
      {clBtnHighlight, "clBtnHighlight"},
      {cl3DDkShadow, "cl3DDkShadow"},
      {cl3DLight, "cl3DLight"},
      {clInfoText, "clInfoText"},
      {clInfoBk, "clInfoBk"},
      {clHotLight, "clHotLight"},
      {clGradientActiveCaption, "clGradientActiveCaption"},
      {clGradientInactiveCaption, "clGradientInactiveCaption"},
      {clMenuHighlight, "clMenuHighlight"},
      {clMenuBar, "clMenuBar"},
      {clNone, "clNone"},
      {clDefault, "clDefault"},
  };
  return Map;
}

std::optional<std::string> ColorToIdent(TColor Color) {
  // The first entry with the value wins. A colour without a name, such as 0x123456, gives nullopt,
  // and the caller has to write it in another way.
  for (const TIdentMapEntry& E : ColorIdents())
    if (E.Value == Color) return std::string(E.Name);
  return std::nullopt;
}

std::optional<TColor> IdentToColor(const std::string& Ident) {
  for (const TIdentMapEntry& E : ColorIdents())
    if (SameText(E.Name, Ident)) return static_cast<TColor>(E.Value);
  return std::nullopt;
}
