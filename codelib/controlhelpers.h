#pragma once
// Small helpers of the code library for controls and 8-bit text: the
// system cursors loaded at start-up, HidePageTabs and ParseA. (SelectNode and
// UncheckAllNodes live with the virtual tree, platform/vtree/vtroutines.h.)

#include <string>

namespace vcl {
class TPageControl;
}

namespace codelib {

// The cursor number the program uses for west-east sizing beside crHSplit.
inline constexpr int crSizeWE63 = 63;

// Loads the system's cursors under the platform's numbers: the hand for
// crHandPoint (-21), west-east sizing for crHSplit (-14) and for 63,
// north-south sizing for crVSplit (-15), the slashed circle for crNo (-18).
// Runs once at start-up (this module's start-up step).
void LoadSystemCursors();

// Shows the page control's pages without tabs, switched by code only: no
// page is active while every tab is made invisible, the tabs go on top in
// the button style, then the page ActiveIndex becomes active (none when
// no page has that index).
void HidePageTabs(vcl::TPageControl* PageControl, int ActiveIndex);

// The text before the first Separator; S keeps the text after it, or
// becomes empty when there is none.
std::string ParseA(std::string& S, char Separator);

} // namespace codelib
