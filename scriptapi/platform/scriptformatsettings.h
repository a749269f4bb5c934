#pragma once
// ScriptFormatSettings: the script's TFormatSettings record (8-bit Char and
// string fields, month and day name arrays) to and from the runtime
// library's settings. Fields are found by name in the record's type, so the
// conversion follows the declared layout whatever its offsets.

#include "platform/pascal/types.h"
#include "platform/rtl/formatsettings.h"

namespace scriptapi {

class ScriptFormatSettings {
public:
    // Reads the record at rec (of record type t); fields the type lacks keep
    // the invariant values.
    static rtl::TFormatSettings read(const void* rec, const pascal::Type* t);
    // Writes every field the type has; strings are stored as counted script
    // strings (the old values are released).
    static void write(void* rec, const pascal::Type* t, const rtl::TFormatSettings& fs);
};

} // namespace scriptapi
