#pragma once
// Colour names to colours through FreeImage's X11 and SVG colour tables.
// Color is 8-bit text, matched without regard to case; for an unknown name
// the answer is false and FreeImage sets the three components to 0.

#include <cstdint>
#include <string>

namespace codelib {

bool LookupX11Color(const std::string& Color, std::uint8_t& Red, std::uint8_t& Green,
                    std::uint8_t& Blue);
bool LookupSVGColor(const std::string& Color, std::uint8_t& Red, std::uint8_t& Green,
                    std::uint8_t& Blue);

} // namespace codelib
