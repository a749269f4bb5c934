/*
 * Exposes the program's HTTP client THTTPSend, the cHttpProtocol constant, the TTransferEncoding
 * type and five one-call request routines to Pascal scripts. Each method thunk finds the native
 * client through http(), reads its arguments by position with self at index 0, forwards them to
 * the codelib call and returns the result unchanged. The member, factory and routine tables pair
 * each script signature with its thunk. DeclareScriptUnit gives these tables to the compiler, and
 * BindScriptUnit and BindScriptRoutines attach the same tables at run time.
 */
#include "scriptapi/program/psimport_httpsend.h"

#include "codelib/httpsend.h"
#include "scriptapi/program/netbinding_p.h"

#include "platform/rtl/stream.h"
#include "platform/rtl/strings.h"

namespace scriptapi {

namespace {

using namespace netbinding;
using codelib::THTTPSend;

// Returns the native client behind the call's self; every THTTPSend method and field thunk goes
// through it.
THTTPSend& http(const NativeCall& c) {
    return self<THTTPSend>(c);
}

// The script constructor builds nothing itself and passes the call to RuntimeClasses::noFactory;
// clients are made by makeHttp through the factory table.
void THTTPSend_Create(NativeCall& c) {
    RuntimeClasses::noFactory(c, "THTTPSend.Create");
}
void THTTPSend_Clear(NativeCall& c) {
    http(c).Clear();
}
// Argument 1 is the status line; index 0 holds self.
void THTTPSend_DecodeStatus(NativeCall& c) {
    http(c).DecodeStatus(str(c, 1));
}
void THTTPSend_HTTPMethod(NativeCall& c) {
    // Method name, then URL; the client's Boolean outcome goes back to the script as is.
    c.returnBool(http(c).HTTPMethod(str(c, 1), str(c, 2)));
}
void THTTPSend_Abort(NativeCall& c) {
    http(c).Abort();
}
KS_NET_GET_OWNED(THTTPSend, THTTPSend, Headers)
KS_NET_GET_OWNED(THTTPSend, THTTPSend, Cookies)
KS_NET_GET_OWNED(THTTPSend, THTTPSend, Document)
KS_NET_FIELD_INT(THTTPSend, THTTPSend, RangeStart)
KS_NET_FIELD_INT(THTTPSend, THTTPSend, RangeEnd)
KS_NET_FIELD_STR(THTTPSend, THTTPSend, MimeType)
KS_NET_FIELD_STR(THTTPSend, THTTPSend, Protocol)
KS_NET_FIELD_BOOL(THTTPSend, THTTPSend, KeepAlive)
KS_NET_FIELD_BOOL(THTTPSend, THTTPSend, Status100)
KS_NET_FIELD_STR(THTTPSend, THTTPSend, ProxyHost)
KS_NET_FIELD_STR(THTTPSend, THTTPSend, ProxyPort)
KS_NET_FIELD_STR(THTTPSend, THTTPSend, ProxyUser)
KS_NET_FIELD_STR(THTTPSend, THTTPSend, ProxyPass)
KS_NET_FIELD_STR(THTTPSend, THTTPSend, UserAgent)
void THTTPSend_ResultCode_Read(NativeCall& c) {
    // ResultCode, ResultString, DownloadSize and UploadSize only have readers, so scripts can see
    // them but not set them.
    c.returnInt(http(c).ResultCode);
}
void THTTPSend_ResultString_Read(NativeCall& c) {
    // Unlike the string fields above, ResultString is returned through returnAnsi.
    returnAnsi(c, http(c).ResultString);
}
void THTTPSend_DownloadSize_Read(NativeCall& c) {
    c.returnInt(http(c).DownloadSize);
}
void THTTPSend_UploadSize_Read(NativeCall& c) {
    c.returnInt(http(c).UploadSize);
}
KS_NET_GET_OWNED(THTTPSend, THTTPSend, Sock)
KS_NET_FIELD_BOOL(THTTPSend, THTTPSend, AddPortNumberToHost)

void HttpGetText(NativeCall& c) {
    // Free routines have no self, so their arguments start at index 0.
    c.returnBool(codelib::HttpGetText(str(c, 0), objectArg<rtl::TStrings>(c, 1)));
}
void HttpGetBinary(NativeCall& c) {
    c.returnBool(codelib::HttpGetBinary(str(c, 0), objectArg<rtl::TStream>(c, 1)));
}
void HttpPostBinary(NativeCall& c) {
    c.returnBool(codelib::HttpPostBinary(str(c, 0), objectArg<rtl::TStream>(c, 1)));
}
void HttpPostURL(NativeCall& c) {
    c.returnBool(codelib::HttpPostURL(str(c, 0), str(c, 1), objectArg<rtl::TStream>(c, 2)));
}
void HttpPostFile(NativeCall& c) {
    // Arguments follow the declared order: URL, field name, file name, data stream, and the
    // TStrings that receives the reply.
    c.returnBool(codelib::HttpPostFile(str(c, 0), str(c, 1), str(c, 2),
                                       objectArg<rtl::TStream>(c, 3),
                                       objectArg<rtl::TStrings>(c, 4)));
}

// cHttpProtocol reaches scripts as a String constant with the codelib value.
const ConstDecl kConstants[] = {textConst("cHttpProtocol", "String", codelib::cHttpProtocol)};
// Only the enumeration is declared; no member or routine here takes or returns it.
const TypeDecl kTypes[] = {{"TTransferEncoding", "( TE_UNKNOWN, TE_IDENTITY, TE_CHUNKED )"}};

// Each signature must match the indexes its thunk reads; for example, HTTPMethod declares Method
// and URL, which its thunk reads as str(c, 1) and str(c, 2).
const MemberDecl kTHTTPSendMembers[] = {
    method("constructor Create", THTTPSend_Create),
    method("Procedure Clear", THTTPSend_Clear),
    method("Procedure DecodeStatus( const Value : string)", THTTPSend_DecodeStatus),
    method("Function HTTPMethod( const Method, URL : string) : Boolean", THTTPSend_HTTPMethod),
    method("Procedure Abort", THTTPSend_Abort),
    KS_NET_RO(THTTPSend, Headers, "TStringList"),
    KS_NET_RO(THTTPSend, Cookies, "TStringList"),
    KS_NET_RO(THTTPSend, Document, "TMemoryStream"),
    KS_NET_RW(THTTPSend, RangeStart, "integer"),
    KS_NET_RW(THTTPSend, RangeEnd, "integer"),
    KS_NET_RW(THTTPSend, MimeType, "string"),
    KS_NET_RW(THTTPSend, Protocol, "string"),
    KS_NET_RW(THTTPSend, KeepAlive, "Boolean"),
    KS_NET_RW(THTTPSend, Status100, "Boolean"),
    KS_NET_RW(THTTPSend, ProxyHost, "string"),
    KS_NET_RW(THTTPSend, ProxyPort, "string"),
    KS_NET_RW(THTTPSend, ProxyUser, "string"),
    KS_NET_RW(THTTPSend, ProxyPass, "string"),
    KS_NET_RW(THTTPSend, UserAgent, "string"),
    KS_NET_RO(THTTPSend, ResultCode, "Integer"),
    KS_NET_RO(THTTPSend, ResultString, "string"),
    KS_NET_RO(THTTPSend, DownloadSize, "integer"),
    KS_NET_RO(THTTPSend, UploadSize, "integer"),
    KS_NET_RO(THTTPSend, Sock, "TTCPBlockSocket"),
    KS_NET_RW(THTTPSend, AddPortNumberToHost, "Boolean"),
};

// Ignores the call's arguments and makes one new client each time.
rtl::TObject* makeHttp(NativeCall&) {
    return new THTTPSend;
}
// All three constructor names use makeHttp, so calling an inherited Create on THTTPSend still
// produces a THTTPSend.
const FactoryDecl kTHTTPSendFactories[] = {
    {"TObject.Create", makeHttp}, {"TSynaClient.Create", makeHttp}, {"THTTPSend.Create", makeHttp}};
// Script class THTTPSend, declared with parent TSynaClient.
const ClassTable kTHTTPSend = {"THTTPSend",       "TSynaClient", &THTTPSend::staticClassInfo,
                               kTHTTPSendMembers, nullptr,       kTHTTPSendFactories};

const RoutineDecl kRoutines[] = {
    {"Function HttpGetText( const URL : string; const Response : TStrings) : Boolean", HttpGetText},
    {"Function HttpGetBinary( const URL : string; const Response : TStream) : Boolean",
     HttpGetBinary},
    {"Function HttpPostBinary( const URL : string; const Data : TStream) : Boolean",
     HttpPostBinary},
    {"Function HttpPostURL( const URL, URLData : string; const Data : TStream) : Boolean",
     HttpPostURL},
    {"Function HttpPostFile( const URL, FieldName, FileName : string; const Data : TStream; "
     "const ResultData : TStrings) : Boolean",
     HttpPostFile},
};

} // namespace

// Declares the constants and types first, then the class, then the routines.
void TPSImport_HTTPSend::DeclareScriptUnit(pascal::Compiler& c) {
    declareConstants(c, kConstants);
    declareTypes(c, kTypes);
    DeclareScriptClass(c, kTHTTPSend);
    declareRoutines(c, kRoutines);
}

// Binds only the class; ExecImport also calls BindScriptRoutines.
void TPSImport_HTTPSend::BindScriptUnit(pascal::Executor& exec) {
    BindScriptClass(exec, kTHTTPSend);
}

void TPSImport_HTTPSend::BindScriptRoutines(pascal::Executor& exec) {
    scriptapi::BindScriptRoutines(exec, kRoutines);
}

} // namespace scriptapi
