/*
 * Looks up colour names in FreeImage's X11 and SVG tables; each answers true only when FreeImage
 * reports a match.
 */
#include "codelib/ficolornames.h"

#include "codelib/fimessages.h"

#include "codelib/fiapi.h"

namespace codelib {

bool LookupX11Color(const std::string& Color, std::uint8_t& Red, std::uint8_t& Green,
                    std::uint8_t& Blue) {
    // FreeImage is started before its table is asked.
    FIInitialise();
    return FreeImage_LookupX11Color(Color.c_str(), &Red, &Green, &Blue) != 0;
}

bool LookupSVGColor(const std::string& Color, std::uint8_t& Red, std::uint8_t& Green,
                    std::uint8_t& Blue) {
    FIInitialise();
    return FreeImage_LookupSVGColor(Color.c_str(), &Red, &Green, &Blue) != 0;
}

} // namespace codelib
