// Writes a component and the children it streams as a text form description
// that the reader turns back into the same components: the published
// properties in declaration order (ancestors first) as far as their stored
// rules allow, nested objects as dotted names, then the children as nested
// object blocks, two spaces of indentation per level.
#pragma once
#include <string>

#include "classlib/Classes.h"

// A component that cannot be described so that reading restores it (an
// enumeration value without a name).
QV_DECLARE_EXCEPTION(EWriteError, Exception);

std::string WriteComponentText(TComponent* Root);
