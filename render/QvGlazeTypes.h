// The types the Glaze components share: the choice between the default look
// and the Glaze look, and the string type of their Version property.
#pragma once
#include <cstdint>
#include <string>

#include "classlib/TypInfo.h"

enum class TQvGlazeStyle : uint8_t { gslStandard, gslExperimental };
QV_ENUM_NAMES(TQvGlazeStyle, "gslStandard", "gslExperimental");

using TQvGlazeSuiteVersion = std::string;
