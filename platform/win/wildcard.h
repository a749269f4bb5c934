#pragma once
// File-name masks (the runtime library's, platform/rtl/wildcard.h) under the
// names the system services use.

#include "platform/rtl/wildcard.h"

namespace win {

using rtl::hasWildcards;
using rtl::matchesMask;

} // namespace win
