/*
 * Binds the program's general routines to the Pascal script engine. Each routine is a row in
 * kFirst or kRest that pairs a Pascal declaration with a native wrapper. The wrapper unpacks
 * NativeCall arguments by position, calls the codelib or host routine, and writes the result and
 * any var parameters back. CompileImport declares FreeAndNil, then kFirst, then the TReplaceFlags
 * types, then kRest, so StringReplace in kRest can name TReplaceFlags; ExecImport registers
 * FreeAndNil and binds both tables to the same wrappers. Alias declarations share one wrapper, and
 * the process-wide connection window seam is swapped by SetConnectionWindowSeam and read by
 * ShowDownloadProgress and HideDownloadProgress.
 */
#include "scriptapi/program/psimport_functions.h"

#include "scriptapi/program/widestringreplace.h"

#include "codelib/apphelpers.h"
#include "codelib/filedialogs.h"
#include "codelib/fileroutines.h"
#include "codelib/filesearch.h"
#include "codelib/htmlextract.h"
#include "codelib/msgbox.h"
#include "codelib/pathnames.h"
#include "codelib/shellroutines.h"
#include "codelib/shredfile.h"
#include "codelib/systemroutines.h"
#include "codelib/wstrings.h"
#include "host/appservices.h"
#include "host/data.h"
#include "host/mainform.h"
#include "host/scriptlist.h"
#include "host/textscriptlog.h"
#include "host/wizardwindow.h"
#include "scriptapi/platform/bindingtables.h"
#include "scriptapi/platform/freeandnil.h"
#include "scriptapi/platform/nativeargs.h"

#include "platform/pascal/compiler.h"
#include "platform/rtl/stringswide.h"
#include "platform/vcl/types.h"
#include "platform/vcl/wincontrol.h"

#include <QFileInfo>
#include <QUuid>

namespace scriptapi {

namespace {

using pascal::NativeCall;

// A function-local static, so the seam exists on first use whatever the order of static
// initialisation; it starts with both callbacks empty.
ConnectionWindowSeam& connectionWindow() {
    static ConnectionWindowSeam seam;
    return seam;
}

// --- argument helpers ------------------------------------------------------------

QString w(const NativeCall& c, int k) {
    // Script WideString argument k as a QString; the helpers below all read arguments by their
    // position in the Pascal declaration, counting from 0.
    return wideArg(c, k);
}
int i32(const NativeCall& c, int k) {
    return static_cast<int>(c.intArg(k));
}
std::uint32_t u32(const NativeCall& c, int k) {
    return static_cast<std::uint32_t>(c.intArg(k));
}
QChar wch(const NativeCall& c, int k) {
    return QChar(wideCharArg(c, k));
}
QString varWide(const NativeCall& c, int k) {
    // A var WideString arrives as a pointer to the script's string slot, and the slot holds the
    // string pointer; wstrView reads that as a UTF-16 view, and fromUtf16 copies it into the
    // QString.
    const std::u16string_view s = pascal::wstrView(*static_cast<void**>(c.varArg(k)));
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}
void setVarWide(const NativeCall& c, int k, const QString& s) {
    // Stores s into the same var slot, so the script sees the new value once the call returns.
    storeWide(c.varArg(k), s);
}
QPoint pointArg(const NativeCall& c, int k) {
    const vcl::TPoint p = recordArg<vcl::TPoint>(c, k); // the wrapper's own copy
    return QPoint(p.X, p.Y);
}
rtl::TWideStrings* listArg(const NativeCall& c, int k) {
    return objectArg<rtl::TWideStrings>(c, k);
}
rtl::TWideStrings& requiredList(const NativeCall& c, int k) {
    rtl::TWideStrings* l = listArg(c, k);
    // A nil list raises the script's nil-object error instead of returning; wrappers that
    // dereference the list use this, while listArg passes nil through to codelib unchanged.
    if (!l) raiseNilObject();
    return *l;
}
void ret(NativeCall& c, const QString& s) {
    returnWide(c, s);
}
void retAnsi(NativeCall& c, const std::string& s) {
    returnAnsi(c, s);
}

// --- dialogs and formatting --------------------------------------------------------

void IntToDigits(NativeCall& c) {
    retAnsi(c, codelib::IntToDigits(i32(c, 0), i32(c, 1)));
}
void GetOpenFileName(NativeCall& c) {
    // The var FileName is read first so the dialog can start from it, and whatever name the dialog
    // leaves is written back before the Boolean returns, even when ok is false.
    QString name = varWide(c, 0);
    const bool ok = codelib::GetOpenFileName(name, w(c, 1), w(c, 2), w(c, 3), i32(c, 4));
    setVarWide(c, 0, name);
    c.returnBool(ok);
}
void GetSaveFileName(NativeCall& c) {
    // Same in/out handling as GetOpenFileName; arguments 1 to 4 are Filter, InitialDir, DefaultExt
    // and Title, in declaration order, and FilterIndex is 5.
    QString name = varWide(c, 0);
    const bool ok = codelib::GetSaveFileName(name, w(c, 1), w(c, 2), w(c, 3), w(c, 4), i32(c, 5));
    setVarWide(c, 0, name);
    c.returnBool(ok);
}
void GetOpenFileNames(NativeCall& c) {
    // The Files list goes through as given, possibly nil; IncludeDir is argument 3, between
    // InitialDir and Title.
    c.returnBool(codelib::GetOpenFileNames(listArg(c, 0), w(c, 1), w(c, 2), c.boolArg(3), w(c, 4),
                                           i32(c, 5)));
}
void FormatFileSize(NativeCall& c) {
    // FileSize is declared Int64, so the full intArg value is passed rather than going through the
    // 32-bit i32 helper.
    retAnsi(c, codelib::FormatFileSize(c.intArg(0), c.boolArg(1)));
}
void FormatAttr(NativeCall& c) {
    retAnsi(c, codelib::FormatAttr(u32(c, 0)));
}
void FormatTime(NativeCall& c) {
    retAnsi(c, codelib::FormatTime(i32(c, 0)));
}
void FormatTimeMSecs(NativeCall& c) {
    retAnsi(c, codelib::FormatTimeMSecs(i32(c, 0)));
}

// --- shell ---------------------------------------------------------------------------

void DisplayContextMenu(NativeCall& c) {
    c.returnBool(codelib::DisplayContextMenu(u32(c, 0), w(c, 1), pointArg(c, 2)));
}
void DisplayContextMenuEx(NativeCall& c) {
    c.returnBool(codelib::DisplayContextMenuEx(u32(c, 0), listArg(c, 1), pointArg(c, 2)));
}
void DisplayProperties(NativeCall& c) {
    codelib::DisplayProperties(w(c, 0), w(c, 1));
}
void DisplayPropertiesEx(NativeCall& c) {
    codelib::DisplayPropertiesEx(listArg(c, 0));
}
void SHFileOp(NativeCall& c) {
    c.returnBool(
        codelib::SHFileOp(listArg(c, 0), listArg(c, 1), i32(c, 2), i32(c, 3), u32(c, 4), w(c, 5)));
}
void SHExec(NativeCall& c) {
    // The handle that SHExec returns is narrowed to an unsigned 32-bit value to fit the script's
    // THandle result.
    c.returnInt(static_cast<std::uint32_t>(
        codelib::SHExec(w(c, 0), i32(c, 1), w(c, 2), w(c, 3), u32(c, 4))));
}
void ExploreFileInDir(NativeCall& c) {
    codelib::ExploreFileInDir(w(c, 0), u32(c, 1));
}
void DeleteFileEx(NativeCall& c) {
    c.returnBool(codelib::DeleteFileEx(u32(c, 0), w(c, 1)));
}

// --- strings ---------------------------------------------------------------------------

void LastDelimiter(NativeCall& c) {
    c.returnInt(codelib::LastDelimiter(wideView(c, 0), wideView(c, 1)));
}
void Parse(NativeCall& c) {
    QString s = varWide(c, 0);
    // codelib::Parse takes s by reference and may shorten it; the changed s is written back into
    // the var Str, and the part it returns becomes the function result.
    const QString head = codelib::Parse(s, wch(c, 1));
    setVarWide(c, 0, s);
    ret(c, head);
}
void ParseEx(NativeCall& c) {
    QString s = varWide(c, 0);
    const QString sep = w(c, 1);
    const QString head = codelib::ParseEx(s, sep);
    setVarWide(c, 0, s);
    ret(c, head);
}
void AddSlash(NativeCall& c) {
    ret(c, codelib::AddSlash(w(c, 0)));
}
void DelSlash(NativeCall& c) {
    ret(c, codelib::DelSlash(w(c, 0)));
}
void CharPos(NativeCall& c) {
    c.returnInt(codelib::CharPos(wideView(c, 0), wch(c, 1), i32(c, 2)));
}
void QuotedStr(NativeCall& c) {
    ret(c, codelib::QuotedStr(wideView(c, 0), wch(c, 1)));
}
void replace(NativeCall& c, bool all, bool ignoreCase, bool wholeWord) {
    ret(c, WideStringReplace(wideView(c, 0), wideView(c, 1), wideView(c, 2), all, ignoreCase,
                             wholeWord));
}
void StringReplace(NativeCall& c) {
    // The set arrives as a bit mask in TReplaceFlagsE order. For example, [rfReplaceAll,
    // rfWholeWord] is 1 + 4 = 5, which gives all and whole word on with case respected.
    const std::uint32_t flags = setArg(c, 3); // bit 0 all, 1 ignore case, 2 whole word
    replace(c, flags & 1u, flags & 2u, flags & 4u);
}
// ReplaceString and ReplaceText read the same two Boolean arguments (ReplaceAll at 3, WholeWord at
// 4) and differ only in ignoreCase: false here, true in ReplaceText.
void ReplaceString(NativeCall& c) {
    replace(c, c.boolArg(3), false, c.boolArg(4));
}
void ReplaceText(NativeCall& c) {
    replace(c, c.boolArg(3), true, c.boolArg(4));
}

// --- folders and the system -------------------------------------------------------------

void GetSystemDir(NativeCall& c) {
    ret(c, codelib::GetSystemDir(c.boolArg(0)));
}
void GetWindowsDir(NativeCall& c) {
    ret(c, codelib::GetWindowsDir(c.boolArg(0)));
}
void GetTempDir(NativeCall& c) {
    ret(c, codelib::GetTempDir(c.boolArg(0)));
}
void GetComputerName(NativeCall& c) {
    ret(c, codelib::GetComputerName());
}
void GetUserName(NativeCall& c) {
    ret(c, codelib::GetUserName());
}
void GetSpecDir(NativeCall& c) {
    ret(c, codelib::GetSpecDir(i32(c, 0), c.boolArg(1)));
}

// --- message boxes ------------------------------------------------------------------------

void Msg(NativeCall& c) {
    // Msg passes 0 as the box code and drops the result; MsgEx forwards code, title and handle and
    // returns MsgBox's integer.
    codelib::MsgBox(w(c, 0), 0);
}
void MsgEx(NativeCall& c) {
    c.returnInt(codelib::MsgBox(w(c, 0), u32(c, 1), w(c, 2), u32(c, 3)));
}

// --- files ---------------------------------------------------------------------------------

void GetFileSize(NativeCall& c) {
    // Declared Int64 in the script, so sizes above 32 bits reach the script unchanged through
    // returnInt.
    c.returnInt(codelib::GetFileSize(w(c, 0)));
}
void GetFileType(NativeCall& c) {
    ret(c, codelib::GetFileType(w(c, 0)));
}
void GetDisplayName(NativeCall& c) {
    ret(c, codelib::GetDisplayName(w(c, 0)));
}
void GetFileName(NativeCall& c) {
    ret(c, codelib::GetFileName(w(c, 0)));
}
void GetFileExt(NativeCall& c) {
    ret(c, codelib::GetFileExt(w(c, 0)));
}
void ExtractFileExt(NativeCall& c) {
    ret(c, codelib::ExtractFileExt(w(c, 0)));
}
void ExtractFileName(NativeCall& c) {
    ret(c, codelib::ExtractFileName(w(c, 0)));
}
void ExpandFileName(NativeCall& c) {
    ret(c, codelib::ExpandFileName(w(c, 0)));
}
void ExtractFilePath(NativeCall& c) {
    ret(c, codelib::ExtractFilePath(w(c, 0)));
}
void ChangeFileExt(NativeCall& c) {
    ret(c, codelib::ChangeFileExt(w(c, 0), w(c, 1)));
}
void GetPrevDir(NativeCall& c) {
    ret(c, codelib::GetPrevDir(w(c, 0)));
}
void GetDirName(NativeCall& c) {
    ret(c, codelib::GetDirName(w(c, 0)));
}
void FileExists(NativeCall& c) {
    c.returnBool(codelib::FileExists(w(c, 0)));
}
void DirExists(NativeCall& c) {
    c.returnBool(codelib::DirExists(w(c, 0)));
}
void CreateDir(NativeCall& c) {
    c.returnBool(codelib::CreateDir(w(c, 0)));
}
void ForceDirs(NativeCall& c) {
    c.returnBool(codelib::ForceDirs(w(c, 0)));
}
void CopyFile(NativeCall& c) {
    c.returnBool(codelib::CopyFile(w(c, 0), w(c, 1), c.boolArg(2)));
}
void MoveFile(NativeCall& c) {
    c.returnBool(codelib::MoveFile(w(c, 0), w(c, 1)));
}
void RenameFile(NativeCall& c) {
    c.returnBool(codelib::RenameFile(w(c, 0), w(c, 1)));
}
void DeleteFile(NativeCall& c) {
    c.returnBool(codelib::DeleteFile(w(c, 0)));
}
void DeleteFiles(NativeCall& c) {
    // The list is required, so nil raises instead of deleting nothing. Its lines are copied to a
    // QStringList, and codelib's integer result becomes the script's result.
    c.returnInt(codelib::DeleteFiles(requiredList(c, 0).toStringList(), c.boolArg(1)));
}
void DeleteDir(NativeCall& c) {
    c.returnBool(codelib::DeleteDir(w(c, 0)));
}
void ClearDir(NativeCall& c) {
    c.returnBool(codelib::ClearDir(w(c, 0), c.boolArg(1)));
}
void GetFileAttr(NativeCall& c) {
    c.returnInt(codelib::GetFileAttr(w(c, 0)));
}
void SetFileAttr(NativeCall& c) {
    c.returnBool(codelib::SetFileAttr(w(c, 0), u32(c, 1)));
}
void GetEnvVar(NativeCall& c) {
    ret(c, codelib::GetEnvVar(w(c, 0)));
}
void SysErrorMessage(NativeCall& c) {
    ret(c, codelib::SysErrorMessage(i32(c, 0)));
}
// Module handles: scripts hold no library handles of the program, so only 0
// (the program itself) names a module; any other number is no module, never
// an address to read.
void* moduleArg(const NativeCall& c, int k, bool& known) {
    // known is true only for handle 0, and the returned pointer is always null, which codelib
    // receives as the program's own module.
    known = u32(c, k) == 0;
    return nullptr;
}
void GetModuleFileName(NativeCall& c) {
    bool known = false;
    void* m = moduleArg(c, 0, known);
    // An unknown handle gives an empty string without calling codelib at all.
    ret(c, known ? codelib::GetModuleFileName(m) : QString());
}
void GetModuleFilePath(NativeCall& c) {
    bool known = false;
    void* m = moduleArg(c, 0, known);
    ret(c, known ? codelib::GetModuleFilePath(m) : QString());
}
void ParamStr(NativeCall& c) {
    ret(c, codelib::ParamStr(i32(c, 0)));
}
void IsValid32BitLibrary(NativeCall& c) {
    c.returnBool(codelib::IsValid32BitLibrary(w(c, 0)));
}
void GetVolumeLabel(NativeCall& c) {
    ret(c, codelib::GetVolumeLabel(wch(c, 0)));
}
void GetVolumeFileSystem(NativeCall& c) {
    ret(c, codelib::GetVolumeFileSystem(wch(c, 0)));
}
void GetFileList(NativeCall& c) {
    // Files is argument 4 and is checked before the search, so a nil list fails before any disk
    // work. The names found are appended after any lines already there, between BeginUpdate and
    // EndUpdate so the list is changed as one batch.
    rtl::TWideStrings& files = requiredList(c, 4);
    QStringList found;
    codelib::GetFileList(w(c, 0), w(c, 1), c.boolArg(2), c.boolArg(3), found);
    files.BeginUpdate();
    for (const QString& f : found)
        files.Add(f);
    files.EndUpdate();
}
void ShredFile(NativeCall& c) {
    codelib::ShredFile(w(c, 0), i32(c, 1));
}
void HasChildren(NativeCall& c) {
    c.returnBool(codelib::HasChildren(w(c, 0)));
}

// --- the program ----------------------------------------------------------------------------

void SetAppPriority(NativeCall& c) {
    c.returnBool(codelib::SetAppPriority(i32(c, 0)));
}
void WaitCursor(NativeCall& c) {
    codelib::WaitCursor(c.boolArg(0));
}
void IsAltPressed(NativeCall& c) {
    c.returnBool(codelib::IsAltPressed());
}
void IsCtrlPressed(NativeCall& c) {
    c.returnBool(codelib::IsCtrlPressed());
}
void IsShiftPressed(NativeCall& c) {
    c.returnBool(codelib::IsShiftPressed());
}
void ExtractHTML(NativeCall& c) {
    retAnsi(c, codelib::ExtractHTML(ansiArg(c, 0)));
}
void ExtractNonHTML(NativeCall& c) {
    retAnsi(c, codelib::ExtractNonHTML(ansiArg(c, 0)));
}
void GenerateGUID(NativeCall& c) {
    const QUuid id = QUuid::createUuid();
    // A null UUID gives an empty string; otherwise the text is 36 characters in 8-4-4-4-12
    // hexadecimal groups.
    if (id.isNull()) return retAnsi(c, std::string());
    // "{XXXXXXXX-...}" without the braces, upper case.
    retAnsi(c, id.toString(QUuid::WithoutBraces).toUpper().toStdString());
}
// The argument unchanged: an object reference is its 32-bit handle, and a
// number that is no live handle fails where it is used as an object.
void IntToObj(NativeCall& c) {
    c.returnObj(u32(c, 0));
}
void ObjToInt(NativeCall& c) {
    // The handle comes back as a signed Integer, so a handle above 0x7FFFFFFF shows as negative,
    // and IntToObj of that number restores the same 32 bits.
    c.returnInt(static_cast<std::int32_t>(c.objArg(0)));
}
void ShowDownloadProgress(NativeCall& c) {
    // Each callback is tested before use; while the seam still holds empty callbacks, both
    // routines do nothing.
    if (connectionWindow().show) connectionWindow().show(w(c, 0));
}
void HideDownloadProgress(NativeCall&) {
    if (connectionWindow().hide) connectionWindow().hide();
}
// Runs the catalogue script of that ID (letter case aside) with a host of
// its own, in the main log, outside the wizard; false for an unknown ID or
// a missing file.
void ExecuteScript(NativeCall& c) {
    const QString id = w(c, 0);
    auto* main = dynamic_cast<host::TMain*>(host::MainWizard());
    // Fails for an empty ID, when the main wizard is not a TMain, or when that TMain has no script
    // list.
    if (id.isEmpty() || !main || !main->ScriptList()) return c.returnBool(false);
    const QString file = main->ScriptList()->GetFileByID(id);
    // Also false when the catalogue has no file for the ID or the path is not a regular file, so
    // RunScript only ever sees an existing file.
    if (file.isEmpty() || !QFileInfo(file).isFile()) return c.returnBool(false);
    host::TData& data = main->Data();
    host::TextScriptLog discarded;
    // Without a main log the script still runs, logging into a local TextScriptLog that is thrown
    // away when the call returns.
    host::ScriptLog& log = data.MainLog ? *data.MainLog : discarded;
    c.returnBool(data.RunScript(file, log, false));
}
void SetFocus(NativeCall& c) {
    host::SetFocus(objectArg<vcl::TWinControl>(c, 0));
}

// --- declarations -----------------------------------------------------------------------------

const RoutineDecl kFirst[] = {
    {"function IntToDigits(Value, Digits: Integer): string", IntToDigits},
    {"function GetOpenFileName(var FileName: WideString; const Filter: WideString; const "
     "InitialDir: WideString; const Title: WideString; FilterIndex: Integer): Boolean",
     GetOpenFileName},
    {"function GetSaveFileName(var FileName: WideString; const Filter: WideString; const "
     "InitialDir: WideString; const DefaultExt: WideString; const Title: WideString; "
     "FilterIndex: Integer): Boolean",
     GetSaveFileName},
    {"function GetOpenFileNames(Files: TWideStrings; const Filter: WideString; const InitialDir: "
     "WideString; IncludeDir: Boolean; const Title: WideString; FilterIndex: Integer): Boolean",
     GetOpenFileNames},
    {"function FormatFileSize(FileSize: Int64; QuickConvert: Boolean): string", FormatFileSize},
    {"function FormatAttr(Attr: Cardinal): string", FormatAttr},
    {"function FormatTime(Seconds: Integer): string", FormatTime},
    {"function FormatTimeMSecs(MilliSeconds: Integer): string", FormatTimeMSecs},
    {"function DisplayContextMenu(const Wnd: HWND; const FileName: WideString; Pos: TPoint): "
     "Boolean",
     DisplayContextMenu},
    {"function DisplayContextMenuEx(const Wnd: HWND; const Strings : TWideStringList; Pos: "
     "TPoint): Boolean",
     DisplayContextMenuEx},
    {"procedure DisplayProperties(const FileName: WideString; const ActivePage: WideString)",
     DisplayProperties},
    {"procedure DisplayPropertiesEx(const Strings : TWideStringList)", DisplayPropertiesEx},
    {"function SHFileOp(const FilesFrom, FilesTo: TWideStringList; Operation, Flags: Integer; "
     "Handle: HWND; const Title: WideString): Boolean",
     SHFileOp},
    {"function SHExec(const FileName: WideString; ShowCmd: Integer; const Parameters, Directory: "
     "WideString; Wnd: HWND): THandle",
     SHExec},
    {"procedure ExploreFileInDir(const FullFileName: WideString; Wnd: HWND)", ExploreFileInDir},
    {"function DeleteFileEx(Parent: HWND; const FileName: WideString): Boolean;", DeleteFileEx},
};

// Declared between the two routine tables so that TReplaceFlags exists before StringReplace in
// kRest names it; the enum's order fixes the bits StringReplace tests.
const TypeDecl kTypes[] = {
    {"TReplaceFlagsE", "(rfReplaceAll, rfIgnoreCase, rfWholeWord)"},
    {"TReplaceFlags", "set of TReplaceFlagsE"},
};

// Aliases such as GetSystemDirectory, GetTempPath, DirectoryExists, RmDir and
// GetEnvironmentVariable reuse their partner's wrapper, so each name behaves exactly like its
// partner.
const RoutineDecl kRest[] = {
    {"function LastDelimiter(const Delimiters, S: WideString): Integer", LastDelimiter},
    {"function Parse(var Str: WideString; const Separator: WideChar): WideString", Parse},
    {"function ParseEx(var Str: WideString; const Separator: WideString): WideString", ParseEx},
    {"function AddSlash(const FileName: WideString): WideString", AddSlash},
    {"function DelSlash(const FileName: WideString): WideString", DelSlash},
    {"function CharPos(const S: WideString; const Ch: WideChar; const Index: Integer): Integer",
     CharPos},
    {"function QuotedStr(const S: WideString; Quote: WideChar): WideString", QuotedStr},
    {"function StringReplace(const Str, OldPattern, NewPattern: WideString; Flags: "
     "TReplaceFlags): WideString;",
     StringReplace},
    {"function ReplaceString(const Str, OldPattern, NewPattern: WideString; ReplaceAll, "
     "WholeWord: Boolean): WideString;",
     ReplaceString},
    {"function ReplaceText(const Str, OldPattern, NewPattern: WideString; ReplaceAll, WholeWord: "
     "Boolean): WideString; ",
     ReplaceText},
    {"function GetSystemDir(IncludeSlash: Boolean): WideString", GetSystemDir},
    {"function GetSystemDirectory(IncludeSlash: Boolean): WideString", GetSystemDir},
    {"function GetWindowsDir(IncludeSlash: Boolean): WideString", GetWindowsDir},
    {"function GetWindowsDirectory(IncludeSlash: Boolean): WideString", GetWindowsDir},
    {"function GetTempDir(IncludeSlash: Boolean): WideString", GetTempDir},
    {"function GetTempDirectory(IncludeSlash: Boolean): WideString", GetTempDir},
    {"function GetTempPath(IncludeSlash: Boolean): WideString", GetTempDir},
    {"function GetComputerName: WideString", GetComputerName},
    {"function GetUserName: WideString", GetUserName},
    {"function GetSpecDir(CSIDL: Integer; IncludeSlash: Boolean): WideString", GetSpecDir},
    {"procedure Msg(const Text: WideString)", Msg},
    {"function MsgEx(const Text: WideString; Code: Integer; const Title: WideString; Handle: "
     "THandle): Integer",
     MsgEx},
    {"function GetFileSize(const FileName: WideString): Int64", GetFileSize},
    {"function GetFileType(const FileName: WideString): WideString", GetFileType},
    {"function GetDisplayName(const FileName: WideString): WideString", GetDisplayName},
    {"function GetFileName(const FullFileName: WideString): WideString", GetFileName},
    {"function GetFileExt(const FullFileName: WideString): WideString", GetFileExt},
    {"function ExtractFileExt(const FileName: WideString): WideString", ExtractFileExt},
    {"function ExtractFileName(const FileName: WideString): WideString", ExtractFileName},
    {"function ExpandFileName(const FileName: WideString): WideString", ExpandFileName},
    {"function ExtractFilePath(const FileName: WideString): WideString", ExtractFilePath},
    {"function ChangeFileExt(const FileName, Extension: WideString): WideString", ChangeFileExt},
    {"function GetPrevDir(const FilePath: WideString): WideString", GetPrevDir},
    {"function GetDirName(FilePath: WideString): WideString", GetDirName},
    {"function FileExists(const FileName: WideString): Boolean;", FileExists},
    {"function DirExists(const Dir: WideString): Boolean", DirExists},
    {"function DirectoryExists(const Dir: WideString): Boolean", DirExists},
    {"function CreateDir(const Dir: WideString): Boolean", CreateDir},
    {"function CreateDirectory(const Dir: WideString): Boolean", CreateDir},
    {"function ForceDirs(const Dir: WideString): Boolean", ForceDirs},
    {"function ForceDirectories(const Dir: WideString): Boolean", ForceDirs},
    {"function CopyFile(const Source, Dest: WideString; FailIfExists: Boolean): Boolean", CopyFile},
    {"function MoveFile(const Source, Dest: WideString): Boolean", MoveFile},
    {"function RenameFile(const OldName, NewName: WideString): Boolean", RenameFile},
    {"function DeleteFile(const FileName: WideString): Boolean", DeleteFile},
    {"function DeleteFiles(Files: TWideStringList; BreakOnError: Boolean): Integer", DeleteFiles},
    {"function DeleteDir(const Dir: WideString): Boolean", DeleteDir},
    {"function DeleteDirectory(const Dir: WideString): Boolean", DeleteDir},
    {"function RmDir(const Dir: WideString): Boolean", DeleteDir},
    {"function RemoveDir(const Dir: WideString): Boolean", DeleteDir},
    {"function RemoveDirectory(const Dir: WideString): Boolean", DeleteDir},
    {"function ClearDir(const Dir: WideString; RemoveDir: Boolean): Boolean", ClearDir},
    {"function ClearDirectory(const Dir: WideString; RemoveDir: Boolean): Boolean", ClearDir},
    {"function GetFileAttr(const FileName: WideString): Cardinal", GetFileAttr},
    {"function GetFileAttributes(const FileName: WideString): Cardinal", GetFileAttr},
    {"function SetFileAttr(const FileName: WideString; Attributes: Cardinal): Boolean",
     SetFileAttr},
    {"function SetFileAttributes(const FileName: WideString; Attributes: Cardinal): Boolean",
     SetFileAttr},
    {"function GetEnvVar(const Name: WideString): WideString", GetEnvVar},
    {"function GetEnvironmentVariable(const Name: WideString): WideString", GetEnvVar},
    {"function SysErrorMessage(ErrorCode: Integer): WideString", SysErrorMessage},
    {"function GetModuleFileName(Instance: THandle): WideString", GetModuleFileName},
    {"function GetModuleFilePath(Instance: THandle): WideString", GetModuleFilePath},
    {"function ParamStr(Index: Integer): WideString", ParamStr},
    {"function IsValid32BitLibrary(Const FileName: WideString): Boolean", IsValid32BitLibrary},
    {"function GetVolumeLabel(Volume: WideChar): WideString", GetVolumeLabel},
    {"function GetVolumeFileSystem(Volume: WideChar): WideString", GetVolumeFileSystem},
    {"procedure GetFileList(Root: WideString; const Mask: WideString; Recurse, AddPath: Boolean; "
     "Files: TWideStringList)",
     GetFileList},
    {"procedure ShredFile(const FileName: WideString; Times: Integer)", ShredFile},
    {"function HasChildren(const Path: WideString): Boolean", HasChildren},
    {"function SetAppPriority(PriorityIndex: Integer): Boolean", SetAppPriority},
    {"procedure WaitCursor(Show: Boolean)", WaitCursor},
    {"function IsAltPressed: Boolean", IsAltPressed},
    {"function IsCtrlPressed: Boolean", IsCtrlPressed},
    {"function IsShiftPressed: Boolean", IsShiftPressed},
    {"function ExtractHTML(Str: string): string", ExtractHTML},
    {"function ExtractNonHTML(Str: string): string", ExtractNonHTML},
    {"function GenerateGUID: string", GenerateGUID},
    {"function IntToObj(Value: Integer): TObject", IntToObj},
    {"function ObjToInt(Value: TObject): Integer", ObjToInt},
    {"procedure ShowDownloadProgress(const DialogCaption: WideString)", ShowDownloadProgress},
    {"procedure HideDownloadProgress", HideDownloadProgress},
    {"function ExecuteScript(const ScriptID: WideString): Boolean", ExecuteScript},
    {"procedure SetFocus(Control: TWinControl)", SetFocus},
};

} // namespace

ConnectionWindowSeam SetConnectionWindowSeam(ConnectionWindowSeam seam) {
    // Puts the given seam into the static and returns the one that was there, so a caller can
    // later put the earlier window back.
    std::swap(seam, connectionWindow());
    return seam;
}

void TPSImport_Functions::CompileImport(pascal::Compiler& compiler) {
    // FreeAndNil is declared outside the tables with its own helper, and ExecImport registers it
    // by name to match.
    declareFreeAndNil(compiler);
    declareRoutines(compiler, kFirst);
    declareTypes(compiler, kTypes);
    declareRoutines(compiler, kRest);
}

void TPSImport_Functions::ExecImport(pascal::Executor& exec) {
    exec.registerRoutine("FreeAndNil", FreeAndNil);
    // Binds in the same table order as CompileImport; kTypes needs no binding, since types carry
    // no code.
    BindScriptRoutines(exec, kFirst);
    BindScriptRoutines(exec, kRest);
}

} // namespace scriptapi
