// The look the demo's forms wear. They are stored in the Glaze look; the
// command-line switch --look=default gives the frames, the system menus and
// the menu bar the default look instead, for comparing the two.
#pragma once
#include <optional>
#include <string_view>

#include "render/QvGlazeTypes.h"

class TCustomForm;

// The style that a command line asks for with --look=glaze or --look=default
// among its words, or nothing when it names no look (or an unknown one).
std::optional<TQvGlazeStyle> LookFromCommandLine(std::string_view CommandLine);

// The style every form of the demo gets; the stored one until start-up
// chooses another.
extern TQvGlazeStyle DemoStyle;

// Gives every Glaze frame and menu bar of Form the demo's style. The demo's
// forms call it while they are read, after their components and before they
// size and show themselves, so that they appear in it from the start; a form
// already on the screen has its frames measured and painted again in it.
// Nothing changes while the demo keeps the style its forms are stored with.
void ApplyDemoLook(TCustomForm* Form);
