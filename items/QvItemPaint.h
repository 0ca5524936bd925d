// Measuring and painting items on the platform: the sizes of the measuring
// rule taken in the system's menu item size and the menu font, and the two
// looks an item paints itself in. The default look is made of the system
// colours in the manner of classic 3D menus (sunken and raised edges, an
// etched separator, a checkered check box, disabled texts embossed); the
// Glaze look of flat pastel faces, rounded selection outlines and the Glaze
// palette. Each has a menu bar form and a popup form. The item unit plugs
// these into ItemPlatform when the application is initialised.
#pragma once
#include <cstdint>

#include "classlib/Types.h"

class TQvBitmap;
class TQvCustomItem;
class TQvGlazeItem;
class TQvItemView;

// The size of Item in View by the measuring rule, starting from the system's
// menu item size (kept as given when the system does not answer); the
// bitmap's font becomes the menu font. Without a bitmap only the minimum
// size applies.
void MeasureItemOnPlatform(TQvCustomItem& Item, TQvBitmap* Bitmap, TQvItemView* View, int32_t& Width, int32_t& Height);

// Both paint the whole of R into Bitmap. Selected: the view's selected item;
// Hot: the view is not tracking (a bar item under the mouse with no menu
// open).
void DrawDefaultItem(TQvCustomItem& Item, TQvBitmap* Bitmap, TQvItemView* View, const TRect& R, bool Selected,
                     bool Hot);
void DrawGlazeItem(TQvGlazeItem& Item, TQvBitmap* Bitmap, TQvItemView* View, const TRect& R, bool Selected, bool Hot);
