/*
 * Makes the extension cache list available to Pascal scripts. Each native thunk takes the TExtList
 * that is the call's self, reads its arguments from the NativeCall by position, and returns the
 * result to the script. kMembers pairs each script declaration string with its thunk. The class
 * table and the routine table are handed to the compiler when the script is compiled and to the
 * executor when it is bound.
 */
#include "scriptapi/program/psimport_extlist.h"

#include "codelib/extlist.h"
#include "scriptapi/platform/bindingtables.h"
#include "scriptapi/platform/nativeargs.h"

namespace scriptapi {

namespace {

using codelib::TExtList;
using pascal::NativeCall;

TExtList& list(const NativeCall& c) {
    return self<TExtList>(c);
}
// Converts the script's 64-bit integer to an int without wrapping. Anything outside the int range
// becomes -1: 4294967297 (2^32 + 1) would wrap to 1 under a plain cast, but here it reaches
// DeleteI, FileTypeI or SysIndexI as -1.
int indexArg(const NativeCall& c, int k) {
    const std::int64_t i = c.intArg(k);
    return i < INT32_MIN || i > INT32_MAX ? -1 : static_cast<int>(i);
}

// Scripts construct the object through kFactories (makeList). This member entry only hands the
// constructor's name to noFactory.
void TExtList_Create(NativeCall& c) {
    RuntimeClasses::noFactory(c, "TExtList.Create");
}
void TExtList_Add(NativeCall& c) {
    c.returnInt(list(c).Add(wideView(c, 1)));
}
void TExtList_Delete(NativeCall& c) {
    c.returnBool(list(c).Delete(wideView(c, 1)));
}
void TExtList_DeleteI(NativeCall& c) {
    c.returnBool(list(c).DeleteI(indexArg(c, 1)));
}
void TExtList_Count(NativeCall& c) {
    c.returnInt(list(c).Count());
}
void TExtList_Clear(NativeCall& c) {
    list(c).Clear();
}
void TExtList_Find(NativeCall& c) {
    c.returnInt(list(c).Find(wideView(c, 1)));
}
// An extension the cache does not hold yet is added first.
void TExtList_FileType_Read(NativeCall& c) {
    returnWide(c, list(c).FileType(wideView(c, 1)));
}
void TExtList_SysIndex_Read(NativeCall& c) {
    c.returnInt(list(c).SysIndex(wideView(c, 1)));
}
void TExtList_FileTypeI_Read(NativeCall& c) {
    returnWide(c, list(c).FileTypeI(indexArg(c, 1)));
}
void TExtList_SysIndexI_Read(NativeCall& c) {
    c.returnInt(list(c).SysIndexI(indexArg(c, 1)));
}

void ExtList(NativeCall& c) {
    returnObject(c, codelib::ExtList()); // program-owned
}

// In each property entry the first word of the type string is the value type and the word after it
// is the index type, so SysIndex is an Integer indexed by a WideString. The flag 1 with a null
// writer marks these four properties as read-only.
const MemberDecl kMembers[] = {
    method("Constructor Create", TExtList_Create),
    method("Function Add( const Ext : WideString) : Integer", TExtList_Add),
    method("Function Delete( const Ext : WideString) : Boolean", TExtList_Delete),
    method("Function DeleteI( Index : Integer) : Boolean", TExtList_DeleteI),
    method("Function Count : Integer", TExtList_Count),
    method("Procedure Clear", TExtList_Clear),
    method("Function Find( const Ext : WideString) : Integer", TExtList_Find),
    property("FileType", "WideString WideString", 1, TExtList_FileType_Read, nullptr),
    property("SysIndex", "Integer WideString", 1, TExtList_SysIndex_Read, nullptr),
    property("FileTypeI", "WideString Integer", 1, TExtList_FileTypeI_Read, nullptr),
    property("SysIndexI", "Integer Integer", 1, TExtList_SysIndexI_Read, nullptr),
};

rtl::TObject* makeList(NativeCall&) {
    return new TExtList;
}
// Both constructor names create a new, empty TExtList. This is separate from the shared cache that
// the ExtList routine returns.
const FactoryDecl kFactories[] = {{"TObject.Create", makeList}, {"TExtList.Create", makeList}};

const ClassTable kTExtList = {"TExtList", "TOBJECT", &TExtList::staticClassInfo,
                              kMembers,   nullptr,   kFactories};

const RoutineDecl kRoutines[] = {{"Function ExtList : TExtList", ExtList}};

} // namespace

void TPSImport_ExtList::DeclareScriptUnit(pascal::Compiler& c) {
    // The class is declared before the routine because the routine's declaration names TExtList as
    // its result type.
    DeclareScriptClass(c, kTExtList);
    declareRoutines(c, kRoutines);
}

void TPSImport_ExtList::BindScriptUnit(pascal::Executor& exec) {
    // Only the class is bound here. ExecImport also calls BindScriptRoutines, so the ExtList
    // routine is bound as well.
    BindScriptClass(exec, kTExtList);
}

void TPSImport_ExtList::BindScriptRoutines(pascal::Executor& exec) {
    scriptapi::BindScriptRoutines(exec, kRoutines);
}

} // namespace scriptapi
