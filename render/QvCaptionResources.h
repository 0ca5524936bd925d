// What every skinned form's caption and system menu share: the desktop's
// caption fonts and the caption glyphs of the system menu (indices: close,
// minimize, maximize, restore, roll-up, tray). They exist from the
// application's initialisation (QvSuiteUnits) to program end.
#pragma once

class TFont;
class TImageList;

extern TFont* CaptionFont;
extern TFont* SmallCaptionFont;
extern TImageList* CaptionGlyphs;
void CreateCaptionFonts();
void CreateCaptionGlyphs();

namespace QvCaptionGlyph {
inline constexpr int Close = 0;
inline constexpr int Minimize = 1;
inline constexpr int Maximize = 2;
inline constexpr int Restore = 3;
inline constexpr int Rollup = 4;
inline constexpr int Tray = 5;
}  // namespace QvCaptionGlyph
