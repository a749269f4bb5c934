/*
 * Gives scripts global routines that read and write typed settings values and attributes,
 * addressed by Path, Key and sometimes Attr, along with a save routine and file and folder dialogs
 * that take a StoreName. Each handler converts the script arguments in declaration order, calls
 * the codelib routine of the same name and returns its result. A var string parameter is read from
 * the script variable before the call and written back afterwards. CompileImport declares
 * kRoutines and ExecImport binds the same table, so each declaration stays paired with its handler
 * by row.
 */
#include "scriptapi/program/psimport_xmlutils.h"

#include "codelib/dialoghistory.h"
#include "codelib/settings.h"
#include "scriptapi/platform/bindingtables.h"
#include "scriptapi/platform/nativeargs.h"

#include "platform/pascal/compiler.h"
#include "platform/rtl/stringswide.h"

namespace scriptapi {

namespace {

using pascal::NativeCall;

// Routines have no Self, so k counts from 0 in the order of the declaration.
QString w(const NativeCall& c, int k) {
    return wideArg(c, k);
}
// intArg also carries Int64 values, which the Int64 routines use unnarrowed. Integer parameters
// are narrowed to int here.
int i32(const NativeCall& c, int k) {
    return static_cast<int>(c.intArg(k));
}
QString varWide(const NativeCall& c, int k) {
    // The var slot holds a pointer to the script's wide string. Its UTF-16 contents are copied
    // into a QString so that storeWide can later replace the variable safely.
    const std::u16string_view s = pascal::wstrView(*static_cast<void**>(c.varArg(k)));
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

void XMLSaveSettings(NativeCall&) {
    codelib::XMLSaveSettings();
}
void XMLGetOpenFileName(NativeCall& c) {
    // The variable's current value goes into the dialog, and name receives what codelib leaves in
    // it.
    QString name = varWide(c, 0);
    const bool ok = codelib::XMLGetOpenFileName(name, w(c, 1), w(c, 2), w(c, 3), i32(c, 4));
    // Stored back whether or not the dialog succeeded.
    storeWide(c.varArg(0), name);
    c.returnBool(ok);
}
void XMLGetSaveFileName(NativeCall& c) {
    // Arguments 0 to 5 are FileName, Filter, StoreName, DefaultExt, Title and FilterIndex.
    QString name = varWide(c, 0);
    const bool ok =
        codelib::XMLGetSaveFileName(name, w(c, 1), w(c, 2), w(c, 3), w(c, 4), i32(c, 5));
    storeWide(c.varArg(0), name);
    c.returnBool(ok);
}
void XMLGetOpenFileNames(NativeCall& c) {
    // Files is passed as the object itself; IncludeDir is argument 3 and is read as a Boolean.
    c.returnBool(codelib::XMLGetOpenFileNames(objectArg<rtl::TWideStrings>(c, 0), w(c, 1), w(c, 2),
                                              c.boolArg(3), w(c, 4), i32(c, 5)));
}
// The two folder dialogs take StoreName by value: their wrappers copy it.
void XMLSelectDir(NativeCall& c) {
    QString dir = varWide(c, 0);
    const QString storeName = w(c, 1);
    const bool ok = codelib::XMLSelectDir(dir, storeName, w(c, 2), w(c, 3),
                                          static_cast<std::uint32_t>(c.intArg(4)));
    storeWide(c.varArg(0), dir);
    c.returnBool(ok);
}
void XMLSelectDirI(NativeCall& c) {
    QString dir = varWide(c, 0);
    const QString storeName = w(c, 1);
    // Root is an Integer here, where XMLSelectDir takes it as a WideString.
    const bool ok = codelib::XMLSelectDirI(dir, storeName, i32(c, 2), w(c, 3),
                                           static_cast<std::uint32_t>(c.intArg(4)));
    storeWide(c.varArg(0), dir);
    c.returnBool(ok);
}

void XMLReadStr(NativeCall& c) {
    // The default in argument 2 goes to codelib, which returns a string that returnWide hands back
    // to the script.
    returnWide(c, codelib::XMLReadStr(w(c, 0), w(c, 1), w(c, 2)));
}
void XMLReadInt(NativeCall& c) {
    c.returnInt(codelib::XMLReadInt(w(c, 0), w(c, 1), i32(c, 2)));
}
void XMLReadInt64(NativeCall& c) {
    // Default and result stay 64-bit, without the i32 narrowing used by XMLReadInt.
    c.returnInt(codelib::XMLReadInt64(w(c, 0), w(c, 1), c.intArg(2)));
}
void XMLReadFloat(NativeCall& c) {
    // Double default, Double result.
    c.returnFloat(codelib::XMLReadFloat(w(c, 0), w(c, 1), c.floatArg(2)));
}
void XMLReadBool(NativeCall& c) {
    c.returnBool(codelib::XMLReadBool(w(c, 0), w(c, 1), c.boolArg(2)));
}
void XMLWriteStr(NativeCall& c) {
    codelib::XMLWriteStr(w(c, 0), w(c, 1), w(c, 2));
}
void XMLWriteInt(NativeCall& c) {
    // Value is narrowed to int, the same as XMLReadInt's default.
    codelib::XMLWriteInt(w(c, 0), w(c, 1), i32(c, 2));
}
void XMLWriteInt64(NativeCall& c) {
    codelib::XMLWriteInt64(w(c, 0), w(c, 1), c.intArg(2));
}
void XMLWriteFloat(NativeCall& c) {
    codelib::XMLWriteFloat(w(c, 0), w(c, 1), c.floatArg(2));
}
void XMLWriteBool(NativeCall& c) {
    codelib::XMLWriteBool(w(c, 0), w(c, 1), c.boolArg(2));
}
void XMLReadStrAttr(NativeCall& c) {
    // Attr is argument 2 and the default is argument 3; the attribute routines shift the value one
    // place to the right of the key routines.
    returnWide(c, codelib::XMLReadStrAttr(w(c, 0), w(c, 1), w(c, 2), w(c, 3)));
}
void XMLReadIntAttr(NativeCall& c) {
    c.returnInt(codelib::XMLReadIntAttr(w(c, 0), w(c, 1), w(c, 2), i32(c, 3)));
}
void XMLReadInt64Attr(NativeCall& c) {
    // The Int64 default in argument 3 is passed without narrowing.
    c.returnInt(codelib::XMLReadInt64Attr(w(c, 0), w(c, 1), w(c, 2), c.intArg(3)));
}
void XMLReadFloatAttr(NativeCall& c) {
    c.returnFloat(codelib::XMLReadFloatAttr(w(c, 0), w(c, 1), w(c, 2), c.floatArg(3)));
}
void XMLReadBoolAttr(NativeCall& c) {
    c.returnBool(codelib::XMLReadBoolAttr(w(c, 0), w(c, 1), w(c, 2), c.boolArg(3)));
}
void XMLWriteStrAttr(NativeCall& c) {
    codelib::XMLWriteStrAttr(w(c, 0), w(c, 1), w(c, 2), w(c, 3));
}
void XMLWriteIntAttr(NativeCall& c) {
    codelib::XMLWriteIntAttr(w(c, 0), w(c, 1), w(c, 2), i32(c, 3));
}
void XMLWriteInt64Attr(NativeCall& c) {
    codelib::XMLWriteInt64Attr(w(c, 0), w(c, 1), w(c, 2), c.intArg(3));
}
void XMLWriteFloatAttr(NativeCall& c) {
    codelib::XMLWriteFloatAttr(w(c, 0), w(c, 1), w(c, 2), c.floatArg(3));
}
void XMLWriteBoolAttr(NativeCall& c) {
    codelib::XMLWriteBoolAttr(w(c, 0), w(c, 1), w(c, 2), c.boolArg(3));
}

// In every row the handler's argument index k is the parameter's position in the signature text,
// counting from 0. For XMLReadIntAttr that gives Path 0, Key 1, Attr 2 and Default 3.
const RoutineDecl kRoutines[] = {
    {"Procedure XMLSaveSettings", XMLSaveSettings},
    {"Function XMLGetOpenFileName( var FileName : WideString; const Filter : WideString; "
     "StoreName : WideString; const Title : WideString; FilterIndex : Integer) : Boolean",
     XMLGetOpenFileName},
    {"Function XMLGetSaveFileName( var FileName : WideString; const Filter : WideString; "
     "StoreName : WideString; const DefaultExt : WideString; const Title : WideString; "
     "FilterIndex : Integer) : Boolean",
     XMLGetSaveFileName},
    {"Function XMLGetOpenFileNames( Files : TWideStrings; const Filter : WideString; StoreName : "
     "WideString; IncludeDir : Boolean; const Title : WideString; FilterIndex : Integer) : "
     "Boolean",
     XMLGetOpenFileNames},
    {"Function XMLSelectDir( var Directory : WideString; StoreName : WideString; const Root : "
     "WideString; const Caption : WideString; Flags : Cardinal) : Boolean;",
     XMLSelectDir},
    {"Function XMLSelectDirI( var Directory : WideString; StoreName : WideString; Root : Integer; "
     "const Caption : WideString; Flags : Cardinal) : Boolean;",
     XMLSelectDirI},
    {"Function XMLReadStr( const Path, Key, Default : WideString) : WideString", XMLReadStr},
    {"Function XMLReadInt( const Path, Key : WideString; Default : Integer) : Integer", XMLReadInt},
    {"Function XMLReadInt64( const Path, Key : WideString; Default : Int64) : Int64", XMLReadInt64},
    {"Function XMLReadFloat( const Path, Key : WideString; Default : Double) : Double",
     XMLReadFloat},
    {"Function XMLReadBool( const Path, Key : WideString; Default : Boolean) : Boolean",
     XMLReadBool},
    {"Procedure XMLWriteStr( const Path, Key, Value : WideString)", XMLWriteStr},
    {"Procedure XMLWriteInt( const Path, Key : WideString; Value : Integer)", XMLWriteInt},
    {"Procedure XMLWriteInt64( const Path, Key : WideString; Value : Int64)", XMLWriteInt64},
    {"Procedure XMLWriteFloat( const Path, Key : WideString; Value : Double)", XMLWriteFloat},
    {"Procedure XMLWriteBool( const Path, Key : WideString; Value : Boolean)", XMLWriteBool},
    {"Function XMLReadStrAttr( const Path, Key, Attr, Default : WideString) : WideString",
     XMLReadStrAttr},
    {"Function XMLReadIntAttr( const Path, Key, Attr : WideString; Default : Integer) : Integer",
     XMLReadIntAttr},
    {"Function XMLReadInt64Attr( const Path, Key, Attr : WideString; Default : Int64) : Int64",
     XMLReadInt64Attr},
    {"Function XMLReadFloatAttr( const Path, Key, Attr : WideString; Default : Double) : Double",
     XMLReadFloatAttr},
    {"Function XMLReadBoolAttr( const Path, Key, Attr : WideString; Default : Boolean) : Boolean",
     XMLReadBoolAttr},
    {"Procedure XMLWriteStrAttr( const Path, Key, Attr, Value : WideString)", XMLWriteStrAttr},
    {"Procedure XMLWriteIntAttr( const Path, Key, Attr : WideString; Value : Integer)",
     XMLWriteIntAttr},
    {"Procedure XMLWriteInt64Attr( const Path, Key, Attr : WideString; Value : Int64)",
     XMLWriteInt64Attr},
    {"Procedure XMLWriteFloatAttr( const Path, Key, Attr : WideString; Value : Double)",
     XMLWriteFloatAttr},
    {"Procedure XMLWriteBoolAttr( const Path, Key, Attr : WideString; Value : Boolean)",
     XMLWriteBoolAttr},
};

} // namespace

void TPSImport_XMLUtils::CompileImport(pascal::Compiler& compiler) {
    // Declares each signature in kRoutines for the script compiler.
    declareRoutines(compiler, kRoutines);
}

void TPSImport_XMLUtils::ExecImport(pascal::Executor& exec) {
    // Binds the same rows to their handlers at run time, so a row added to kRoutines is both
    // declared and bound.
    BindScriptRoutines(exec, kRoutines);
}

} // namespace scriptapi
