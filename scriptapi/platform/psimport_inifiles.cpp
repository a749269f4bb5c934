/*
 * Exposes an INI-file class named TIniFile to scripts, backed at run time by rtl::TMemIniFile. The
 * compiler and executor sides share the kTIniFile table, whose strings give the Pascal signatures.
 * Its handlers fetch the receiver through ini(), read section, key and string arguments as wide
 * strings through w(), and forward to the same-named TMemIniFile member. Construction goes through
 * makeIniFile, which is registered under "TIniFile.Create".
 */
#include "scriptapi/platform/psimport_inifiles.h"

#include "scriptapi/platform/bindingtables.h"
#include "scriptapi/platform/nativeargs.h"

#include "platform/rtl/inifile.h"
#include "platform/rtl/stream.h"

namespace scriptapi {

namespace {

using pascal::NativeCall;

// Every handler reaches the native object through this helper, so a script TIniFile is always used
// as a TMemIniFile.
rtl::TMemIniFile& ini(const NativeCall& c) {
    return self<rtl::TMemIniFile>(c);
}
QString w(const NativeCall& c, int k) {
    return wideArg(c, k);
}
// Supplies the stream arguments for the binary read and write calls. A nil object is routed to
// raiseNilObject before any dereference.
rtl::TStream& stream(const NativeCall& c, int k) {
    rtl::TStream* s = objectArg<rtl::TStream>(c, k);
    if (!s) raiseNilObject();
    return *s;
}

// The Create entry only calls RuntimeClasses::noFactory. The object is built by makeIniFile, which
// is registered under the same name.
void TIniFile_Create(NativeCall& c) {
    RuntimeClasses::noFactory(c, "TIniFile.Create");
}
// The FileName argument at index 1 is read as a wide string and passed to the TMemIniFile
// constructor.
rtl::TObject* makeIniFile(NativeCall& c) {
    return new rtl::TMemIniFile(wideArg(c, 1));
}

void TIniFile_SectionExists(NativeCall& c) {
    c.returnBool(ini(c).SectionExists(w(c, 1)));
}
void TIniFile_ReadBinaryStream(NativeCall& c) {
    // The stream is passed by address, and ReadBinaryStream's integer result is returned to the
    // script.
    c.returnInt(ini(c).ReadBinaryStream(w(c, 1), w(c, 2), &stream(c, 3)));
}
void TIniFile_ReadBool(NativeCall& c) {
    c.returnBool(ini(c).ReadBool(w(c, 1), w(c, 2), c.boolArg(3)));
}

void TIniFile_ReadDate(NativeCall& c) {
    // TDateTime values and defaults travel as floats, so the date, time and datetime readers and
    // writers all use floatArg and returnFloat.
    c.returnFloat(ini(c).ReadDate(w(c, 1), w(c, 2), c.floatArg(3)));
}
void TIniFile_ReadDateTime(NativeCall& c) {
    c.returnFloat(ini(c).ReadDateTime(w(c, 1), w(c, 2), c.floatArg(3)));
}
void TIniFile_ReadTime(NativeCall& c) {
    c.returnFloat(ini(c).ReadTime(w(c, 1), w(c, 2), c.floatArg(3)));
}
void TIniFile_ReadFloat(NativeCall& c) {
    c.returnFloat(ini(c).ReadFloat(w(c, 1), w(c, 2), c.floatArg(3)));
}
void TIniFile_ReadInteger(NativeCall& c) {
    // The default is narrowed to std::int32_t to match the Longint in the declaration; a wider
    // slot value keeps only its low 32 bits. WriteInteger narrows the same way.
    c.returnInt(ini(c).ReadInteger(w(c, 1), w(c, 2), static_cast<std::int32_t>(c.intArg(3))));
}
void TIniFile_ReadString(NativeCall& c) {
    // The string result goes back through returnWide, matching the WideString return type.
    returnWide(c, ini(c).ReadString(w(c, 1), w(c, 2), w(c, 3)));
}
void TIniFile_WriteBinaryStream(NativeCall& c) {
    ini(c).WriteBinaryStream(w(c, 1), w(c, 2), &stream(c, 3));
}
void TIniFile_WriteBool(NativeCall& c) {
    ini(c).WriteBool(w(c, 1), w(c, 2), c.boolArg(3));
}
void TIniFile_WriteDate(NativeCall& c) {
    ini(c).WriteDate(w(c, 1), w(c, 2), c.floatArg(3));
}
void TIniFile_WriteDateTime(NativeCall& c) {
    ini(c).WriteDateTime(w(c, 1), w(c, 2), c.floatArg(3));
}
void TIniFile_WriteFloat(NativeCall& c) {
    ini(c).WriteFloat(w(c, 1), w(c, 2), c.floatArg(3));
}
void TIniFile_WriteInteger(NativeCall& c) {
    ini(c).WriteInteger(w(c, 1), w(c, 2), static_cast<std::int32_t>(c.intArg(3)));
}
void TIniFile_WriteTime(NativeCall& c) {
    ini(c).WriteTime(w(c, 1), w(c, 2), c.floatArg(3));
}
void TIniFile_ValueExists(NativeCall& c) {
    c.returnBool(ini(c).ValueExists(w(c, 1), w(c, 2)));
}
void TIniFile_Clear(NativeCall& c) {
    ini(c).Clear();
}
void TIniFile_Rename(NativeCall& c) {
    // FileName and Reload are forwarded in declaration order, at indices 1 and 2.
    ini(c).Rename(w(c, 1), c.boolArg(2));
}
// CaseSensitive is registered read-write (flag 0), while FileName is read-only (flag 1, null
// writer).
void TIniFile_CaseSensitive_Read(NativeCall& c) {
    c.returnBool(ini(c).CaseSensitive());
}
void TIniFile_CaseSensitive_Write(NativeCall& c) {
    ini(c).SetCaseSensitive(c.boolArg(1));
}
void TIniFile_FileName_Read(NativeCall& c) {
    returnWide(c, ini(c).FileName());
}

// The signatures use WideString throughout, matching the wideArg conversions in the handlers.
const MemberDecl kTIniFileMembers[] = {
    method("Constructor Create( const FileName : WideString)", TIniFile_Create),
    method("Function SectionExists( const Section : WideString) : Boolean", TIniFile_SectionExists),
    method(
        "Function ReadBinaryStream( const Section, Name : WideString; Value : TStream) : Integer",
        TIniFile_ReadBinaryStream),
    method("Function ReadBool( const Section, Ident : WideString; Default : Boolean) : Boolean",
           TIniFile_ReadBool),
    method("Function ReadDate( const Section, Name : WideString; Default : TDateTime) : TDateTime",
           TIniFile_ReadDate),
    method(
        "Function ReadDateTime( const Section, Name : WideString; Default : TDateTime) : TDateTime",
        TIniFile_ReadDateTime),
    method("Function ReadFloat( const Section, Name : WideString; Default : Double) : Double",
           TIniFile_ReadFloat),
    method("Function ReadInteger( const Section, Ident : WideString; Default : Longint) : Longint",
           TIniFile_ReadInteger),
    method("Function ReadString( const Section, Ident, Default : WideString) : WideString",
           TIniFile_ReadString),
    method("Function ReadTime( const Section, Name : WideString; Default : TDateTime) : TDateTime",
           TIniFile_ReadTime),
    method("Procedure WriteBinaryStream( const Section, Name : WideString; Value : TStream)",
           TIniFile_WriteBinaryStream),
    method("Procedure WriteBool( const Section, Ident : WideString; Value : Boolean)",
           TIniFile_WriteBool),
    method("Procedure WriteDate( const Section, Name : WideString; Value : TDateTime)",
           TIniFile_WriteDate),
    method("Procedure WriteDateTime( const Section, Name : WideString; Value : TDateTime)",
           TIniFile_WriteDateTime),
    method("Procedure WriteFloat( const Section, Name : WideString; Value : Double)",
           TIniFile_WriteFloat),
    method("Procedure WriteInteger( const Section, Ident : WideString; Value : Longint)",
           TIniFile_WriteInteger),
    method("Procedure WriteTime( const Section, Name : WideString; Value : TDateTime)",
           TIniFile_WriteTime),
    method("Function ValueExists( const Section, Ident : WideString) : Boolean",
           TIniFile_ValueExists),
    method("Procedure Clear", TIniFile_Clear),
    method("Procedure Rename( const FileName : WideString; Reload : Boolean)", TIniFile_Rename),
    method("Procedure GetStrings( List : TTntStrings)", nullptr),
    method("Procedure SetStrings( List : TTntStrings)", nullptr),
    property("CaseSensitive", "Boolean", 0, TIniFile_CaseSensitive_Read,
             TIniFile_CaseSensitive_Write),
    property("FileName", "WideString", 1, TIniFile_FileName_Read, nullptr),
};
const FactoryDecl kTIniFileFactories[] = {{"TIniFile.Create", makeIniFile}};
// The script class is declared with TObject as its parent, while the native class info is
// TMemIniFile's.
const ClassTable kTIniFile = {"TIniFile",       "TObject", &rtl::TMemIniFile::staticClassInfo,
                              kTIniFileMembers, nullptr,   kTIniFileFactories};

} // namespace

// The compiler and executor sides use the same kTIniFile table, which keeps the compiled
// signatures aligned with the bound handlers.
void TPSImport_IniFiles::DeclareScriptUnit(pascal::Compiler& c) {
    DeclareScriptClass(c, kTIniFile);
}

void TPSImport_IniFiles::BindScriptUnit(pascal::Executor& exec) {
    BindScriptClass(exec, kTIniFile);
}

} // namespace scriptapi
