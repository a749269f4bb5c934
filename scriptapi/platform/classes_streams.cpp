// TPSImport_Classes: streams (the abstract stream, handle, file, memory and
// resource streams) and the text parser.
#include "scriptapi/platform/classes_p.h"
#include "scriptapi/platform/nativeargs.h"
#include "scriptapi/platform/scriptmethod.h"

#include "platform/rtl/codepage.h"
#include "platform/rtl/component.h"
#include "platform/rtl/parser.h"
#include "platform/rtl/streamfile.h"
#include "platform/rtl/streammemory.h"
#include "platform/rtl/streamresource.h"

namespace scriptapi::classes {

namespace {

using pascal::NativeCall;

// Fetches argument k as a T through objectArg. A nil argument goes to raiseNilObject before
// anything is dereferenced, so callers can use the returned reference directly instead of testing
// for nil themselves.
template <class T> T& required(const NativeCall& c, int k) {
    T* t = objectArg<T>(c, k);
    if (!t) raiseNilObject();
    return *t;
}

// --- TStream ----------------------------------------------------------------------------

void TStream_Seek_(NativeCall& c) {
    // This is the 32-bit form: the offset keeps only its low 32 bits, so 4294967301 arrives as 5,
    // and the origin is narrowed to a Word. Unlike Seek, the origin's range is not checked here.
    c.returnInt(self<rtl::TStream>(c).Seek32(static_cast<std::int32_t>(c.intArg(1)),
                                             static_cast<std::uint16_t>(c.intArg(2))));
}
void TStream_Seek(NativeCall& c) {
    // The origin is cast straight into TSeekOrigin, so only 0, 1 and 2 are let through. A value
    // such as 3 raises EStreamError before the stream is touched.
    const std::int64_t origin = c.intArg(2);
    if (origin < 0 || origin > 2) throw rtl::EStreamError(QStringLiteral("Invalid seek origin"));
    c.returnInt(self<rtl::TStream>(c).Seek(c.intArg(1), static_cast<rtl::TSeekOrigin>(origin)));
}
void TStream_CopyFrom(NativeCall& c) {
    // Count is passed on unchanged, and the source stream must not be nil.
    c.returnInt(self<rtl::TStream>(c).CopyFrom(&required<rtl::TStream>(c, 1), c.intArg(2)));
}
// A component read into nil is new and belongs to the script.
void TStream_ReadComponent(NativeCall& c) {
    // The instance may be nil here (objectArg, not required). Nil is the case that makes
    // ReadComponent create the component.
    rtl::TComponent* into = objectArg<rtl::TComponent>(c, 1);
    rtl::TComponent* read = self<rtl::TStream>(c).ReadComponent(into);
    into ? returnObject(c, read) : returnNewObject(c, read);
}
void TStream_ReadComponentRes(NativeCall& c) {
    rtl::TComponent* into = objectArg<rtl::TComponent>(c, 1);
    // The ownership rule follows ReadComponent: the result counts as new only when no instance was
    // passed in.
    rtl::TComponent* read = self<rtl::TStream>(c).ReadComponentRes(into);
    into ? returnObject(c, read) : returnNewObject(c, read);
}
void TStream_WriteComponent(NativeCall& c) {
    self<rtl::TStream>(c).WriteComponent(&required<rtl::TComponent>(c, 1));
}
void TStream_WriteComponentRes(NativeCall& c) {
    self<rtl::TStream>(c).WriteComponentRes(ansiArg(c, 1), &required<rtl::TComponent>(c, 2));
}
void TStream_WriteDescendent(NativeCall& c) {
    // Only Instance must be non-nil; Ancestor may be nil and is forwarded as such.
    self<rtl::TStream>(c).WriteDescendent(&required<rtl::TComponent>(c, 1),
                                          objectArg<rtl::TComponent>(c, 2));
}
void TStream_WriteDescendentRes(NativeCall& c) {
    self<rtl::TStream>(c).WriteDescendentRes(ansiArg(c, 1), &required<rtl::TComponent>(c, 2),
                                             objectArg<rtl::TComponent>(c, 3));
}
void TStream_WriteResourceHeader(NativeCall& c) {
    // WriteResourceHeader fills fixup, and storeVar copies it into the script's out parameter
    // (argument 2). The script later hands that value back to FixupResourceHeader.
    std::int32_t fixup = 0;
    self<rtl::TStream>(c).WriteResourceHeader(ansiArg(c, 1), fixup);
    storeVar<std::int32_t>(c, 2, fixup);
}
void TStream_FixupResourceHeader(NativeCall& c) {
    // The value is narrowed to 32 bits to match the Integer that WriteResourceHeader produced.
    self<rtl::TStream>(c).FixupResourceHeader(static_cast<std::int32_t>(c.intArg(1)));
}
void TStream_ReadResHeader(NativeCall& c) {
    self<rtl::TStream>(c).ReadResHeader();
}
void TStream_Position_Read(NativeCall& c) {
    c.returnInt(self<rtl::TStream>(c).Position());
}
void TStream_Position_Write(NativeCall& c) {
    self<rtl::TStream>(c).SetPosition(c.intArg(1));
}
void TStream_Size_Read(NativeCall& c) {
    c.returnInt(self<rtl::TStream>(c).Size());
}
void TStream_Size_Write(NativeCall& c) {
    self<rtl::TStream>(c).SetSize(c.intArg(1));
}

// --- handle and file streams ------------------------------------------------------------

void THandleStream_Create(NativeCall& c) {
    // The object is built by the factory registered under this same name, makeHandleStream. This
    // method entry only hands the call to RuntimeClasses::noFactory with that name.
    RuntimeClasses::noFactory(c, "THandleStream.Create");
}
void THandleStream_Handle_Read(NativeCall& c) {
    // The handle value is narrowed to 32 bits because the script property is declared Integer.
    c.returnInt(static_cast<std::int32_t>(self<rtl::THandleStream>(c).FileHandleValue()));
}
void TFileStream_Create(NativeCall& c) {
    RuntimeClasses::noFactory(c, "TFileStream.Create");
}
void TFileStream_FileName_Read(NativeCall& c) {
    // The RTL keeps the name as a wide string, but the property is declared string, so it is
    // converted on the way out.
    returnWideAsAnsi(c, self<rtl::TFileStream>(c).FileName());
}

// Only handles of files the program opened are accepted: a script must not
// reach an arbitrary descriptor of the process by its number.
rtl::TObject* makeHandleStream(NativeCall& c) {
    // The check runs before construction, so a rejected number never creates a stream, and the
    // error message reports that number.
    const auto h = static_cast<rtl::Handle>(c.intArg(1));
    if (!rtl::THandleStream::isOpenFile(h))
        throw rtl::EStreamError(
            QStringLiteral("Invalid stream handle %1").arg(static_cast<std::int32_t>(h)));
    return new rtl::THandleStream(h);
}
rtl::TObject* makeFileStream(NativeCall& c) {
    // Mode is narrowed to 16 bits to match its Word declaration. The file name is read as a wide
    // string.
    return new rtl::TFileStream(wideArg(c, 1), static_cast<std::uint16_t>(c.intArg(2)));
}

// --- memory and resource streams ----------------------------------------------------------

void TCustomMemoryStream_SaveToStream(NativeCall& c) {
    self<rtl::TCustomMemoryStream>(c).SaveToStream(&required<rtl::TStream>(c, 1));
}
void TMemoryStream_Clear(NativeCall& c) {
    self<rtl::TMemoryStream>(c).Clear();
}
void TMemoryStream_LoadFromStream(NativeCall& c) {
    self<rtl::TMemoryStream>(c).LoadFromStream(&required<rtl::TStream>(c, 1));
}
void TMemoryStream_LoadFromFile(NativeCall& c) {
    self<rtl::TMemoryStream>(c).LoadFromFile(wideArg(c, 1));
}
void TMemoryStream_SaveToFile(NativeCall& c) {
    self<rtl::TMemoryStream>(c).SaveToFile(wideArg(c, 1));
}
void TResourceStream_SaveToFile(NativeCall& c) {
    self<rtl::TResourceStream>(c).SaveToFile(wideArg(c, 1));
}

// Scripts have no resource constructor (its parameter types are not script
// types), so TObject's constructor makes an empty read-only stream.
class NoResources : public rtl::IResourceProvider {
public:
    // Returns an engaged but empty QByteArray for every name and type, rather than std::nullopt.
    std::optional<QByteArray> findResource(const QString&, const QString&) override {
        return QByteArray();
    }
};
rtl::TObject* makeEmptyResourceStream(NativeCall&) {
    // The provider is a function-local static, so it lives for the whole program and any reference
    // a stream keeps to it stays valid.
    static NoResources none;
    // Built with an empty resource name and the type "RCDATA".
    return new rtl::TResourceStream(none, QString(), QStringLiteral("RCDATA"));
}

// --- TParser ----------------------------------------------------------------------------

void TParser_Create(NativeCall& c) {
    RuntimeClasses::noFactory(c, "TParser.Create");
}
rtl::TObject* makeParser(NativeCall& c) {
    // The source stream must be non-nil. Argument 2 is taken as the initial OnError handler.
    return new rtl::TParser(&required<rtl::TStream>(c, 1), eventArg<rtl::TParserErrorEvent>(c, 2));
}
rtl::TParser& parser(const NativeCall& c) {
    // Shorthand used by every TParser handler below.
    return self<rtl::TParser>(c);
}
void TParser_CheckToken(NativeCall& c) {
    parser(c).CheckToken(charArg(c, 1));
}
void TParser_CheckTokenSymbol(NativeCall& c) {
    parser(c).CheckTokenSymbol(ansiArg(c, 1));
}
void TParser_Error(NativeCall& c) {
    parser(c).Error(ansiArg(c, 1));
}
void TParser_ErrorFmt(NativeCall& c) {
    // formatArgs gathers the script's array of const, starting at argument 2, for ErrorFmt.
    parser(c).ErrorFmt(ansiArg(c, 1), formatArgs(c, 2));
}
void TParser_ErrorStr(NativeCall& c) {
    parser(c).ErrorStr(ansiArg(c, 1));
}
void TParser_HexToBinary(NativeCall& c) {
    parser(c).HexToBinary(&required<rtl::TStream>(c, 1));
}
void TParser_NextToken(NativeCall& c) {
    // The token char goes through unsigned char, so token codes above 127 come back positive: a
    // char holding -1 returns 255, not -1. FloatType and Token below do the same.
    c.returnInt(static_cast<unsigned char>(parser(c).NextToken()));
}
void TParser_SourcePos(NativeCall& c) {
    // Narrowed to 32 bits to match the Longint declaration.
    c.returnInt(static_cast<std::int32_t>(parser(c).SourcePos()));
}
void TParser_TokenComponentIdent(NativeCall& c) {
    returnAnsi(c, parser(c).TokenComponentIdent());
}
void TParser_TokenFloat(NativeCall& c) {
    c.returnFloat(parser(c).TokenFloat());
}
void TParser_TokenInt(NativeCall& c) {
    c.returnInt(parser(c).TokenInt());
}
void TParser_TokenString(NativeCall& c) {
    returnAnsi(c, parser(c).TokenString());
}
void TParser_TokenWideString(NativeCall& c) {
    returnWide(c, parser(c).TokenWideString());
}
void TParser_TokenSymbolIs(NativeCall& c) {
    c.returnBool(parser(c).TokenSymbolIs(ansiArg(c, 1)));
}
void TParser_FloatType_Read(NativeCall& c) {
    c.returnInt(static_cast<unsigned char>(parser(c).FloatType()));
}
void TParser_SourceLine_Read(NativeCall& c) {
    c.returnInt(parser(c).SourceLine());
}
void TParser_LinePos_Read(NativeCall& c) {
    c.returnInt(parser(c).LinePos());
}
void TParser_Token_Read(NativeCall& c) {
    c.returnInt(static_cast<unsigned char>(parser(c).Token()));
}
void TParser_OnError_Read(NativeCall& c) {
    returnEvent(c, parser(c).OnError());
}
void TParser_OnError_Write(NativeCall& c) {
    parser(c).SetOnError(eventArg<rtl::TParserErrorEvent>(c, 1));
}

// Default-constructs T. It serves the "TObject.Create" factories of classes whose constructor
// takes no arguments.
template <class T> rtl::TObject* make(NativeCall&) {
    return new T;
}

// Token pasting requires handlers named Class_Name_Read and Class_Name_Write. The third argument
// is 1 in KS_RO, whose writer is nullptr, and 0 in KS_RW. For example, KS_RW(TStream, Position,
// "Int64") becomes property("Position", "Int64", 0, TStream_Position_Read,
// TStream_Position_Write).
#define KS_RO(Class, Name, Type) property(#Name, Type, 1, Class##_##Name##_Read, nullptr)
#define KS_RW(Class, Name, Type)                                                                   \
    property(#Name, Type, 0, Class##_##Name##_Read, Class##_##Name##_Write)

// Each entry pairs a script declaration with its handler. The handler reads arguments at the
// positions the declaration lists them, so for Seek, Offset is argument 1 and Origin is argument
// 2.
const MemberDecl kTStreamMembers[] = {
    method("Function Seek_( Offset : Longint; Origin : Word) : Longint;", TStream_Seek_),
    method("Function Seek( const Offset : Int64; Origin : TSeekOrigin) : Int64;", TStream_Seek),
    method("Function CopyFrom( Source : TStream; Count : Int64) : Int64", TStream_CopyFrom),
    method("Function ReadComponent( Instance : TComponent) : TComponent", TStream_ReadComponent),
    method("Function ReadComponentRes( Instance : TComponent) : TComponent",
           TStream_ReadComponentRes),
    method("Procedure WriteComponent( Instance : TComponent)", TStream_WriteComponent),
    method("Procedure WriteComponentRes( const ResName : string; Instance : TComponent)",
           TStream_WriteComponentRes),
    method("Procedure WriteDescendent( Instance, Ancestor : TComponent)", TStream_WriteDescendent),
    method("Procedure WriteDescendentRes( const ResName : string; Instance, Ancestor : TComponent)",
           TStream_WriteDescendentRes),
    method("Procedure WriteResourceHeader( const ResName : string; out FixupInfo : Integer)",
           TStream_WriteResourceHeader),
    method("Procedure FixupResourceHeader( FixupInfo : Integer)", TStream_FixupResourceHeader),
    method("Procedure ReadResHeader", TStream_ReadResHeader),
    KS_RW(TStream, Position, "Int64"),
    KS_RW(TStream, Size, "Int64"),
};
// Scripts constructing a TStream through TObject.Create get a plain rtl::TStream from make.
const FactoryDecl kTStreamFactories[] = {{"TObject.Create", make<rtl::TStream>}};

const MemberDecl kTHandleStreamMembers[] = {
    method("Constructor Create( AHandle : Integer)", THandleStream_Create),
    KS_RO(THandleStream, Handle, "Integer"),
};
// The factory name must equal the string THandleStream_Create passes to noFactory, which ties the
// constructor declaration to makeHandleStream.
const FactoryDecl kTHandleStreamFactories[] = {{"THandleStream.Create", makeHandleStream}};

const MemberDecl kTFileStreamMembers[] = {
    method("Constructor Create( const FileName : WideString; Mode : Word)", TFileStream_Create),
    KS_RO(TFileStream, FileName, "string"),
};
// Paired by name with TFileStream_Create in the same way as the handle stream.
const FactoryDecl kTFileStreamFactories[] = {{"TFileStream.Create", makeFileStream}};

const MemberDecl kTCustomMemoryStreamMembers[] = {
    method("Procedure SaveToStream( Stream : TStream)", TCustomMemoryStream_SaveToStream),
};
const FactoryDecl kTCustomMemoryStreamFactories[] = {
    {"TObject.Create", make<rtl::TCustomMemoryStream>}};

const MemberDecl kTMemoryStreamMembers[] = {
    method("Procedure Clear", TMemoryStream_Clear),
    method("Procedure LoadFromStream( Stream : TStream)", TMemoryStream_LoadFromStream),
    method("Procedure LoadFromFile( const FileName : WideString)", TMemoryStream_LoadFromFile),
    method("Procedure SaveToFile( const FileName : WideString)", TMemoryStream_SaveToFile),
};
const FactoryDecl kTMemoryStreamFactories[] = {{"TObject.Create", make<rtl::TMemoryStream>}};

const MemberDecl kTResourceStreamMembers[] = {
    method(
        "Constructor Create( Instance : THandle; const ResName : WideString; ResType : PWideChar)",
        nullptr),
    method("Constructor CreateFromID( Instance : THandle; ResID : Integer; ResType : PWideChar)",
           nullptr),
    method("Procedure SaveToFile( const FileName : WideString)", TResourceStream_SaveToFile),
};
// TObject.Create is the only factory, and it always yields the empty stream from
// makeEmptyResourceStream.
const FactoryDecl kTResourceStreamFactories[] = {{"TObject.Create", makeEmptyResourceStream}};

// FloatType and Token are declared Char, but their handlers return the unsigned byte value as an
// integer.
const MemberDecl kTParserMembers[] = {
    method("Constructor Create( Stream : TStream; AOnError : TParserErrorEvent)", TParser_Create),
    method("Procedure CheckToken( T : Char)", TParser_CheckToken),
    method("Procedure CheckTokenSymbol( const S : string)", TParser_CheckTokenSymbol),
    method("Procedure Error( const Ident : string)", TParser_Error),
    method("Procedure ErrorFmt( const Ident : string; const Args : array of const)",
           TParser_ErrorFmt),
    method("Procedure ErrorStr( const Message : string)", TParser_ErrorStr),
    method("Procedure HexToBinary( Stream : TStream)", TParser_HexToBinary),
    method("Function NextToken : Char", TParser_NextToken),
    method("Function SourcePos : Longint", TParser_SourcePos),
    method("Function TokenComponentIdent : string", TParser_TokenComponentIdent),
    method("Function TokenFloat : Extended", TParser_TokenFloat),
    method("Function TokenInt : Int64", TParser_TokenInt),
    method("Function TokenString : string", TParser_TokenString),
    method("Function TokenWideString : WideString", TParser_TokenWideString),
    method("Function TokenSymbolIs( const S : string) : Boolean", TParser_TokenSymbolIs),
    KS_RO(TParser, FloatType, "Char"),
    KS_RO(TParser, SourceLine, "Integer"),
    KS_RO(TParser, LinePos, "Integer"),
    KS_RO(TParser, Token, "Char"),
    KS_RW(TParser, OnError, "TParserErrorEvent"),
};
// Paired by name with TParser_Create, so construction with a stream and handler goes to
// makeParser.
const FactoryDecl kTParserFactories[] = {{"TParser.Create", makeParser}};

} // namespace

// Each table lists the script name, parent name, RTL class info, members, an unused nullptr slot
// and factories. The parent names form two chains: TFileStream → THandleStream → TStream →
// TObject, and TMemoryStream or TResourceStream → TCustomMemoryStream → TStream; TParser sits
// directly under TObject.
const ClassTable kTStream = {"TStream",       "TObject", &rtl::TStream::staticClassInfo,
                             kTStreamMembers, nullptr,   kTStreamFactories};
const ClassTable kTHandleStream = {
    "THandleStream",       "TStream", &rtl::THandleStream::staticClassInfo,
    kTHandleStreamMembers, nullptr,   kTHandleStreamFactories};
const ClassTable kTFileStream = {
    "TFileStream",       "THandleStream", &rtl::TFileStream::staticClassInfo,
    kTFileStreamMembers, nullptr,         kTFileStreamFactories};
const ClassTable kTCustomMemoryStream = {
    "TCustomMemoryStream",       "TStream", &rtl::TCustomMemoryStream::staticClassInfo,
    kTCustomMemoryStreamMembers, nullptr,   kTCustomMemoryStreamFactories};
const ClassTable kTMemoryStream = {"TMemoryStream",
                                   "TCustomMemoryStream",
                                   &rtl::TMemoryStream::staticClassInfo,
                                   kTMemoryStreamMembers,
                                   nullptr,
                                   kTMemoryStreamFactories};
const ClassTable kTResourceStream = {"TResourceStream",
                                     "TCustomMemoryStream",
                                     &rtl::TResourceStream::staticClassInfo,
                                     kTResourceStreamMembers,
                                     nullptr,
                                     kTResourceStreamFactories};
const ClassTable kTParser = {"TParser",       "TObject", &rtl::TParser::staticClassInfo,
                             kTParserMembers, nullptr,   kTParserFactories};

} // namespace scriptapi::classes
