// The types the Glaze components share: the choice between the default look
// and the Glaze look, and the type of their Version property. Free of Win32
// so that the Glaze geometry built on it is tested natively.
#pragma once
#include <cstdint>
#include <string>

#include "classlib/TypInfo.h"

// gslStandard keeps the default look, which follows the system's colours and
// metrics; gslExperimental is the Glaze look with its fixed sizes and palette.
enum class TQvGlazeStyle : uint8_t { gslStandard, gslExperimental };
QV_ENUM_NAMES(TQvGlazeStyle, "gslStandard", "gslExperimental");

// The text of a Glaze component's Version property (QvGlazeVersion).
using TQvGlazeSuiteVersion = std::string;
