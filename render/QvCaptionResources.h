// What every skinned form's caption and system menu share: the desktop's
// caption fonts and the caption glyphs of the system menu (indices: close,
// minimize, maximize, restore, roll-up, tray), the glyphs scaled to the
// desktop's DPI. They exist from the application's initialisation
// (QvSuiteUnits) to program end.
#pragma once
#include <cstdint>

class TFont;
class TImageList;

extern TFont* CaptionFont;
extern TFont* SmallCaptionFont;
extern TImageList* CaptionGlyphs;
void CreateCaptionFonts();
void CreateCaptionGlyphs();

// The caption fonts for a window laid out at Dpi: the ones above at the
// desktop's DPI, else fonts made for that DPI, kept per DPI for as long as
// those above.
TFont* CaptionFontAt(int32_t Dpi);
TFont* SmallCaptionFontAt(int32_t Dpi);

namespace QvCaptionGlyph {
inline constexpr int Close = 0;
inline constexpr int Minimize = 1;
inline constexpr int Maximize = 2;
inline constexpr int Restore = 3;
inline constexpr int Rollup = 4;
inline constexpr int Tray = 5;
}  // namespace QvCaptionGlyph
