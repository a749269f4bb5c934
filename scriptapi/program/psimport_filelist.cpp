/*
 * Exposes the file list control to scripts. A member table pairs each script signature with either
 * a direct member pointer (KS_M, KS_RO, KS_RW) or a NativeCall handler written here. One
 * ClassTable ties that table to the class name, its script parent TVirtualList, the default
 * property FileName and the window-control factories. CompileImport declares the class ahead, then
 * TOnAcceptFile, then the class itself, so the event's Sender parameter can name TFileList before
 * the class body exists. ExecImport binds the same table at run time.
 */
#include "scriptapi/program/psimport_filelist.h"

#include "media/filelist.h"
#include "scriptapi/platform/visualcells.h"

// The sender of OnAcceptFile as its handle.
namespace scriptapi::eventdetail {
// This specialization comes before the binding headers so it is visible before any use of Cell
// with this type can instantiate the primary template.
template <> struct Cell<media::TFileList*> : ObjectCell<media::TFileList> {};
} // namespace scriptapi::eventdetail

#include "scriptapi/platform/bindingtables.h"
#include "scriptapi/platform/nativeargs.h"
#include "scriptapi/platform/scriptmethod.h"
#include "scriptapi/platform/visualfactories.h"
#include "scriptapi/platform/visualmembers.h"

#include "platform/rtl/widestringlist.h"

namespace scriptapi {

namespace {

using namespace visual;
using media::TFileList;
using pascal::NativeCall;
using FL = TFileList;

// FileName and FileSize of an index no row has answer "" and -1, as the
// list does; a script may walk the rows until it meets them.
void TFileList_FileName_Read(NativeCall& c) {
    // The script's Cardinal index arrives as an integer and is narrowed to 32 bits unsigned, so an
    // index of -1 becomes 4294967295, an index no row has, and reads as "".
    returnWide(c, self<FL>(c).FileName(static_cast<std::uint32_t>(c.intArg(1))));
}
void TFileList_FileSize_Read(NativeCall& c) {
    c.returnInt(self<FL>(c).FileSize(static_cast<std::uint32_t>(c.intArg(1))));
}
// Every read is a new list that the script frees.
void TFileList_FileList_Read(NativeCall& c) {
    returnNewObject(c, self<FL>(c).FileList());
}
void TFileList_SelectedFileList_Read(NativeCall& c) {
    returnNewObject(c, self<FL>(c).SelectedFileList());
}
void TFileList_OnAcceptFile_Read(NativeCall& c) {
    // Reading gives back whichever handler the control holds now, and writing replaces it with
    // argument 1.
    returnEvent(c, self<FL>(c).OnAcceptFile);
}
void TFileList_OnAcceptFile_Write(NativeCall& c) {
    self<FL>(c).OnAcceptFile = eventArg<media::TOnAcceptFile>(c, 1);
}

// The handler receives the list and one file name and answers Boolean.
const TypeDecl kTypes[] = {
    {"TOnAcceptFile", "Function ( Sender : TFileList; const FileName : WideString) : Boolean"},
};

// Entries built with property() name a handler; FileName and FileSize put the index type Cardinal
// after the value type, which makes them indexed properties read through intArg(1).
const MemberDecl kMembers[] = {
    KS_M("Procedure AddFiles( AFiles : TWideStringList)", &FL::AddFiles),
    KS_M("Procedure DeleteSelectedFiles", &FL::DeleteSelectedFiles),
    KS_M("Function Count : Integer", &FL::Count),
    KS_M("Procedure MoveUpSelectedFiles", &FL::MoveUpSelectedFiles),
    KS_M("Procedure MoveDownSelectedFiles", &FL::MoveDownSelectedFiles),
    property("OnAcceptFile", "TOnAcceptFile", 0, TFileList_OnAcceptFile_Read,
             TFileList_OnAcceptFile_Write),
    KS_RW("AllowDirs", "Boolean", &FL::AllowDirs, &FL::SetAllowDirs),
    KS_RW("AllowDropFiles", "Boolean", &FL::AllowDropFiles, &FL::SetAllowDropFiles),
    KS_RW("AllowDuplicates", "Boolean", &FL::AllowDuplicates, &FL::SetAllowDuplicates),
    property("FileList", "TWideStringList", 1, TFileList_FileList_Read, nullptr),
    KS_RO("Files", "WideString", &FL::Files),
    rows::kFilter<FL>,
    property("SelectedFileList", "TWideStringList", 1, TFileList_SelectedFileList_Read, nullptr),
    KS_RO("SelectedFiles", "WideString", &FL::SelectedFiles),
    KS_RW("ShowSystemImages", "Boolean", &FL::ShowSystemImages, &FL::SetShowSystemImages),
    property("FileName", "WideString Cardinal", 1, TFileList_FileName_Read, nullptr),
    property("FileSize", "Int64 Cardinal", 1, TFileList_FileSize_Read, nullptr),
};

// FileName is the default property, so list[i] in a script reads the file name of row i.
const ClassTable kClass = {"TFileList", "TVirtualList", &FL::staticClassInfo,
                           kMembers,    "FileName",     winControlFactories<FL>};

} // namespace

void TPSImport_FileList::CompileImport(pascal::Compiler& compiler) {
    declareClassAhead(compiler, "TFileList");
    declareTypes(compiler, kTypes);
    DeclareScriptClass(compiler, kClass);
}

void TPSImport_FileList::ExecImport(pascal::Executor& exec) {
    BindScriptClass(exec, kClass);
}

} // namespace scriptapi
