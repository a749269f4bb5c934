#pragma once
// TStringList: the concrete list of 8-bit strings: Sorted with Find,
// Duplicates (checked only while Sorted, as the platform does),
// CaseSensitive (locale order either way), objects kept as weak references
// (an object freed elsewhere reads back as nil), OnChanging/OnChange around
// every change and once around a BeginUpdate/EndUpdate batch.

#include "platform/rtl/stringlistcore.h"
#include "platform/rtl/strings.h"

namespace rtl {

class TStringList : public strcore::StringListImpl<TStrings> {
    KS_RTL_CLASS(TStringList, "TStringList", TStrings)
public:
    TStringList() = default;
};

} // namespace rtl
