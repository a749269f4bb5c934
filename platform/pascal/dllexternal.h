#pragma once
// The external text of a routine that lives in a shared library:
//     routine "@" library [convention ["DELAYLOAD"]]
// with the library name optionally in double quotes (so that it may hold a
// blank). Parsed at compile time into the text of an import of the "dll"
// kind, which is read back when compiled code is loaded.

#include "platform/pascal/types.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace pascal {

// The calling-convention words a script may write. x86-64 Linux has one C
// calling convention, so all of them call the same way; the word is kept in
// the import text as written.
enum class DllConvention : uint8_t { Register = 0, Pascal = 1, Cdecl = 2, Stdcall = 3 };

// The convention of a declaration that names none.
constexpr DllConvention kDefaultDllConvention = DllConvention::Register;

struct DllExternal {
    std::string routine; // the symbol to look up (may itself hold "@")
    std::string library; // as written, quotes removed
    DllConvention convention = kDefaultDllConvention;
    bool delayLoad = false; // looked up at the first call, not at load
};

// Splits an external text. False with error "Invalid External" (no "@",
// an empty routine or library name, an unclosed quote, anything but
// "DELAYLOAD" after the convention word) or "Invalid Calling Convention"
// (a word that names no convention, an empty one included).
bool parseDllExternal(std::string_view text, DllExternal& out, std::string& error);

// The import text: "dll:" library NUL routine NUL, one byte for the
// convention (its enum value) and one for delayed loading (0 or 1), then the
// parameter description: '1' or '0' for a result, and per parameter 'v' for
// a var (or out) parameter, 'c' otherwise.
std::string dllImportText(const DllExternal& ext, const Signature& sig);

// Reads an import text back; false when it is not one that dllImportText
// makes (a damaged compiled file). paramMarks receives the description.
bool parseDllImportText(std::string_view importText, DllExternal& out, std::string& paramMarks);

} // namespace pascal
