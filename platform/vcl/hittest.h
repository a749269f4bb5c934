#pragma once
// THitTests: where a point lies on a tree view or a tab bar.

#include "platform/rtl/object.h"

#include <cstdint>

namespace vcl {

enum class THitTest : std::uint8_t {
    htAbove,
    htBelow,
    htNowhere,
    htOnItem,
    htOnButton,
    htOnIcon,
    htOnIndent,
    htOnLabel,
    htOnRight,
    htOnStateIcon,
    htToLeft,
    htToRight
};
using THitTests = rtl::TSet<THitTest>;

} // namespace vcl
