/*
 * Turns each stored text into a shortcut through TextToShortCut, and finds the first text whose
 * shortcut equals a given nonzero one.
 */
#include "platform/vcl/shortcutlist.h"

#include "platform/rtl/codepage.h"

namespace vcl {

TShortCut TShortCutList::ShortCuts(int index) const {
    return TextToShortCut(rtl::fromAnsi(Get(index)));
}

int TShortCutList::IndexOfShortCut(TShortCut sc) const {
    if (sc == 0) return -1;
    for (int i = 0; i < Count(); ++i)
        if (ShortCuts(i) == sc) return i;
    return -1;
}

} // namespace vcl
