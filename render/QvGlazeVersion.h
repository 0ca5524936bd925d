// The version every Glaze component reports. The property exists so that a
// form description shows which suite its components came from; it is read
// only and never written to a description.
#pragma once
#include "render/QvGlazeTypes.h"

inline constexpr char QvGlazeVersion[] = "2.1";

inline TQvGlazeSuiteVersion GetQvGlazeVersion() { return QvGlazeVersion; }
