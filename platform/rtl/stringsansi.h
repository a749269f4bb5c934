#pragma once
// TAnsiStrings: an 8-bit list that also loads and saves in a code page named
// by its Windows number (LoadFromFileEx and kin). Every UTF-16 list offers one
// as its AnsiStrings view: the same items, converted to and from cp1251 as
// they pass.

#include "platform/rtl/strings.h"

namespace rtl {

class TWideStrings;

class TAnsiStrings : public TStrings {
    KS_RTL_CLASS(TAnsiStrings, "TAnsiStrings", TStrings)
public:
    // Raise EAbstractError here; the view of a UTF-16 list implements them.
    // An unknown code page raises EConvertError.
    virtual void LoadFromStreamEx(TStream* stream, unsigned codePage);
    virtual void SaveToStreamEx(TStream* stream, unsigned codePage) const;
    void LoadFromFileEx(const QString& fileName, unsigned codePage);
    void SaveToFileEx(const QString& fileName, unsigned codePage) const;

    // The 8-bit view of list (owned by list, which frees it).
    static TAnsiStrings* newViewOf(TWideStrings* list);
};

} // namespace rtl
