#pragma once
// TShortCutList: the secondary shortcuts of an action, as their texts
// ("Ctrl+Ins"); ShortCuts gives each text's shortcut value.

#include "platform/rtl/stringlist.h"
#include "platform/vcl/shortcuts.h"

namespace vcl {

class TShortCutList : public rtl::TStringList {
    KS_RTL_CLASS(TShortCutList, "TShortCutList", rtl::TStringList)
public:
    TShortCutList() = default;
    // The shortcut of the index-th text (0 for a text that names no key).
    TShortCut ShortCuts(int index) const;
    int IndexOfShortCut(TShortCut sc) const;
};

} // namespace vcl
