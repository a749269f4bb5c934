#pragma once
// TWideStringList: the concrete UTF-16 string list that the program passes
// between its parts (file lists, command-line files, genre lists, ...), with
// the rules of TStringList. Scripts see it as TWideStringList; it runs as the
// platform's "TTntStringList".

#include "platform/rtl/stringlistcore.h"
#include "platform/rtl/stringswide.h"

namespace rtl {

class TWideStringList : public strcore::StringListImpl<TWideStrings> {
    KS_RTL_CLASS(TWideStringList, "TTntStringList", TWideStrings)
public:
    TWideStringList() = default;
};

} // namespace rtl
