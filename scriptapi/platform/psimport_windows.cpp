/*
 * Declares handle aliases, an owner-draw enumeration with its set, file-time, find-data and
 * system-time records, a MAX_PATH constant, and one routine, GetTickCount, which reads the
 * boot-time clock. DeclareScriptUnit declares types, then constants, then routines, and
 * BindScriptRoutines binds the routine table at load.
 */
#include "scriptapi/platform/psimport_windows.h"

#include "scriptapi/platform/bindingtables.h"

#include <ctime>

namespace scriptapi {

namespace {

// The find-data name arrays hold 260 and 14 WideChars (0..259 and 0..13); 260 equals the MAX_PATH
// constant below.
const TypeDecl kTypes[] = {
    {"HWND", "THandle"},
    {"HBITMAP", "THandle"},
    {"HICON", "THandle"},
    {"HCURSOR", "THandle"},
    {"HMETAFILE", "THandle"},
    {"HBRUSH", "THandle"},
    {"HPEN", "THandle"},
    {"HMONITOR", "THandle"},
    {"HMODULE", "THandle"},
    {"HDC", "THandle"},
    {"TOwnerDrawStateE",
     "( odSelected, odGrayed, odDisabled, odChecked, odFocused, odDefault, odHotLight, "
     "odInactive, odNoAccel, odNoFocusRect, odReserved1, odReserved2, odComboBoxEdit )"},
    {"TOwnerDrawState", "set of TOwnerDrawStateE"},
    {"TFileTime", "record dwLowDateTime : DWORD; dwHighDateTime : DWORD; end"},
    {"TFileNameCharArray", "array [0..259] of WideChar"},
    {"TShortFileNameCharArray", "array [0..13] of WideChar"},
    {"TWin32FindData",
     "record dwFileAttributes : DWORD; ftCreationTime : TFileTime; ftLastAccessTime : "
     "TFileTime; ftLastWriteTime : TFileTime; nFileSizeHigh : DWORD; nFileSizeLow : DWORD; "
     "dwReserved0 : DWORD; dwReserved1 : DWORD; cFileName : TFileNameCharArray; "
     "cAlternateFileName : TShortFileNameCharArray; end"},
    {"TSystemTime",
     "record wYear : Word; wMonth : Word; wDayOfWeek : Word; wDay : Word; wHour : Word; wMinute "
     ": Word; wSecond : Word; wMilliseconds : Word; end"},
};

const ConstDecl kConstants[] = {intConst("MAX_PATH", "LongInt", 260)};

// Milliseconds since the system started, suspended time included as the
// system's counter counts it, wrapping at 2^32 (about 49.7 days).
void GetTickCount(pascal::NativeCall& c) {
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    // Example: 3 s plus 250,000,000 ns gives 3000 + 250 = 3250 ms.
    const std::uint64_t ms = static_cast<std::uint64_t>(ts.tv_sec) * 1000u +
                             static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u;
    // The cast to 32 bits produces the wrap, so 2^32 + 5 ms returns 5; widening it again keeps the
    // Cardinal value non-negative in returnInt.
    c.returnInt(static_cast<std::int64_t>(static_cast<std::uint32_t>(ms)));
}

const RoutineDecl kRoutines[] = {{"function GetTickCount: Cardinal", GetTickCount}};

} // namespace

// Types and constants are declared before the routine that returns a Cardinal.
void TPSImport_Windows::DeclareScriptUnit(pascal::Compiler& c) {
    declareTypes(c, kTypes);
    declareConstants(c, kConstants);
    declareRoutines(c, kRoutines);
}

void TPSImport_Windows::BindScriptRoutines(pascal::Executor& exec) {
    scriptapi::BindScriptRoutines(exec, kRoutines);
}

} // namespace scriptapi
