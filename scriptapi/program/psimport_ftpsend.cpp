/*
 * Exposes the FTP client, its listing list and the list records to scripts, plus three one-call
 * transfer routines. Each script member maps to a small NativeCall handler that takes the bound
 * object as self and forwards arguments by position, reading strings through str and returning
 * ints, bools, floats or text. The KS_NET_* macros generate the plain field getters and setters.
 * Three ClassTables tie the handlers to class names, parents and factories. DeclareScriptUnit
 * declares constants, then the TFTPStatus type, then the classes in record, list, client order, so
 * each later class can name the earlier ones. After the classes come the routines. BindScriptUnit
 * and BindScriptRoutines bind the same tables at run time.
 */
#include "scriptapi/program/psimport_ftpsend.h"

#include "platform/net/ftplist.h"
#include "platform/net/ftpsend.h"
#include "scriptapi/program/netbinding_p.h"

#include "platform/rtl/stream.h"

#include <algorithm>
#include <limits>

namespace scriptapi {

namespace {

using namespace netbinding;
using net::TFTPList;
using net::TFTPListRec;
using net::TFTPSend;

using FTPStatusEvent = rtl::TEvent<void(rtl::TObject*, bool, const std::string&)>;

// Sizes past the 32 bits of a script Longint read as the largest one, not
// as a wrapped (negative or small) number.
std::int64_t longint(std::int64_t v) {
    // A 5 GB size of 5368709120 reads as 2147483647, and -1 stays -1.
    return std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                    std::numeric_limits<std::int32_t>::max());
}

// --- TFTPListRec ----------------------------------------------------------------------

void TFTPListRec_Assign(NativeCall& c) {
    self<TFTPListRec>(c).Assign(objectArg<TFTPListRec>(c, 1));
}
KS_NET_FIELD_STR(TFTPListRec, TFTPListRec, FileName)
KS_NET_FIELD_BOOL(TFTPListRec, TFTPListRec, Directory)
KS_NET_FIELD_BOOL(TFTPListRec, TFTPListRec, Readable)
void TFTPListRec_FileSize_Read(NativeCall& c) {
    // Reads pass through longint, so a record for a file past 2147483647 bytes reports 2147483647.
    c.returnInt(longint(self<TFTPListRec>(c).FileSize));
}
void TFTPListRec_FileSize_Write(NativeCall& c) {
    // The script value is narrowed to 32 bits before it is stored.
    self<TFTPListRec>(c).FileSize = static_cast<std::int32_t>(c.intArg(1));
}
void TFTPListRec_FileTime_Read(NativeCall& c) {
    // TDateTime travels as a float in both directions, with no conversion here.
    c.returnFloat(self<TFTPListRec>(c).FileTime);
}
void TFTPListRec_FileTime_Write(NativeCall& c) {
    self<TFTPListRec>(c).FileTime = c.floatArg(1);
}
KS_NET_FIELD_STR(TFTPListRec, TFTPListRec, OriginalLine)
KS_NET_FIELD_STR(TFTPListRec, TFTPListRec, Mask)
KS_NET_FIELD_STR(TFTPListRec, TFTPListRec, Permission)

// --- TFTPList -----------------------------------------------------------------------------

void TFTPList_Clear(NativeCall& c) {
    self<TFTPList>(c).Clear();
}
void TFTPList_Count(NativeCall& c) {
    c.returnInt(self<TFTPList>(c).Count());
}
void TFTPList_Assign(NativeCall& c) {
    self<TFTPList>(c).Assign(objectArg<TFTPList>(c, 1));
}
void TFTPList_ParseLines(NativeCall& c) {
    self<TFTPList>(c).ParseLines();
}
// The records belong to the list; an index outside 0..Count-1 is the list's
// index error.
void TFTPList_Items_Read(NativeCall& c) {
    TFTPList& list = self<TFTPList>(c);
    const std::int64_t i = c.intArg(1);
    // The check runs on the 64-bit index before it is narrowed to int, so 4294967296 raises the
    // list error instead of wrapping to 0.
    if (i < 0 || i >= list.Count())
        throw rtl::EListError(QStringLiteral("List index out of bounds (%1)").arg(i));
    returnOwned(c, list.Items(static_cast<int>(i)));
}
KS_NET_GET_OWNED(TFTPList, TFTPList, Lines)
KS_NET_GET_OWNED(TFTPList, TFTPList, Masks)
KS_NET_GET_OWNED(TFTPList, TFTPList, UnparsedLines)

// --- TFTPSend -----------------------------------------------------------------------------

TFTPSend& ftp(const NativeCall& c) {
    // Shorthand for the bound client, used by every hand-written TFTPSend handler below.
    return self<TFTPSend>(c);
}
void TFTPSend_ReadResult(NativeCall& c) {
    c.returnInt(ftp(c).ReadResult());
}
void TFTPSend_ParseRemote(NativeCall& c) {
    // Method handlers read their arguments from index 1, while the free routines at the end start
    // at index 0.
    ftp(c).ParseRemote(str(c, 1));
}
void TFTPSend_ParseRemoteEPSV(NativeCall& c) {
    ftp(c).ParseRemoteEPSV(str(c, 1));
}
void TFTPSend_FTPCommand(NativeCall& c) {
    c.returnInt(ftp(c).FTPCommand(str(c, 1)));
}
void TFTPSend_Login(NativeCall& c) {
    c.returnBool(ftp(c).Login());
}
void TFTPSend_Logout(NativeCall& c) {
    c.returnBool(ftp(c).Logout());
}
void TFTPSend_Abort(NativeCall& c) {
    ftp(c).Abort();
}
void TFTPSend_TelnetAbort(NativeCall& c) {
    ftp(c).TelnetAbort();
}
void TFTPSend_List(NativeCall& c) {
    // Arguments follow the declared order: Directory, then NameList.
    c.returnBool(ftp(c).List(str(c, 1), c.boolArg(2)));
}
void TFTPSend_RetrieveFile(NativeCall& c) {
    c.returnBool(ftp(c).RetrieveFile(str(c, 1), c.boolArg(2)));
}
void TFTPSend_StoreFile(NativeCall& c) {
    c.returnBool(ftp(c).StoreFile(str(c, 1), c.boolArg(2)));
}
void TFTPSend_StoreUniqueFile(NativeCall& c) {
    c.returnBool(ftp(c).StoreUniqueFile());
}
void TFTPSend_AppendFile(NativeCall& c) {
    c.returnBool(ftp(c).AppendFile(str(c, 1)));
}
void TFTPSend_RenameFile(NativeCall& c) {
    c.returnBool(ftp(c).RenameFile(str(c, 1), str(c, 2)));
}
void TFTPSend_DeleteFile(NativeCall& c) {
    c.returnBool(ftp(c).DeleteFile(str(c, 1)));
}
void TFTPSend_FileSize(NativeCall& c) {
    // Clamped like a record's FileSize: a file of 5368709120 bytes reads as 2147483647, and -1
    // passes through unchanged.
    c.returnInt(longint(ftp(c).FileSize(str(c, 1))));
}
void TFTPSend_NoOp(NativeCall& c) {
    c.returnBool(ftp(c).NoOp());
}
void TFTPSend_ChangeWorkingDir(NativeCall& c) {
    c.returnBool(ftp(c).ChangeWorkingDir(str(c, 1)));
}
void TFTPSend_ChangeToParentDir(NativeCall& c) {
    c.returnBool(ftp(c).ChangeToParentDir());
}
void TFTPSend_ChangeToRootDir(NativeCall& c) {
    c.returnBool(ftp(c).ChangeToRootDir());
}
void TFTPSend_DeleteDir(NativeCall& c) {
    c.returnBool(ftp(c).DeleteDir(str(c, 1)));
}
void TFTPSend_CreateDir(NativeCall& c) {
    c.returnBool(ftp(c).CreateDir(str(c, 1)));
}
void TFTPSend_GetCurrentDir(NativeCall& c) {
    // The directory goes back as an ANSI string, matching the String result in the declaration.
    returnAnsi(c, ftp(c).GetCurrentDir());
}
void TFTPSend_DataRead(NativeCall& c) {
    // DataRead and DataWrite both take the script's TStream object from argument 1.
    c.returnBool(ftp(c).DataRead(objectArg<rtl::TStream>(c, 1)));
}
void TFTPSend_DataWrite(NativeCall& c) {
    c.returnBool(ftp(c).DataWrite(objectArg<rtl::TStream>(c, 1)));
}
KS_NET_GET_INT(TFTPSend, TFTPSend, ResultCode)
KS_NET_GET_STR(TFTPSend, TFTPSend, ResultString)
KS_NET_GET_OWNED(TFTPSend, TFTPSend, FullResult)
KS_NET_FIELD_STR(TFTPSend, TFTPSend, Account)
KS_NET_FIELD_STR(TFTPSend, TFTPSend, FWHost)
KS_NET_FIELD_STR(TFTPSend, TFTPSend, FWPort)
KS_NET_FIELD_STR(TFTPSend, TFTPSend, FWUsername)
KS_NET_FIELD_STR(TFTPSend, TFTPSend, FWPassword)
KS_NET_FIELD_INT(TFTPSend, TFTPSend, FWMode)
KS_NET_GET_OWNED(TFTPSend, TFTPSend, Sock)
KS_NET_GET_OWNED(TFTPSend, TFTPSend, DSock)
KS_NET_GET_OWNED(TFTPSend, TFTPSend, DataStream)
KS_NET_GET_STR(TFTPSend, TFTPSend, DataIP)
KS_NET_GET_STR(TFTPSend, TFTPSend, DataPort)
KS_NET_FIELD_BOOL(TFTPSend, TFTPSend, DirectFile)
KS_NET_FIELD_STR(TFTPSend, TFTPSend, DirectFileName)
KS_NET_GET_BOOL(TFTPSend, TFTPSend, CanResume)
KS_NET_FIELD_BOOL(TFTPSend, TFTPSend, PassiveMode)
KS_NET_FIELD_BOOL(TFTPSend, TFTPSend, ForceDefaultPort)
KS_NET_FIELD_BOOL(TFTPSend, TFTPSend, ForceOldPort)
void TFTPSend_OnStatus_Read(NativeCall& c) {
    // The FTPStatusEvent signature used for reading and writing the hook must match the TFTPStatus
    // declaration: Sender, a Boolean, then a const string.
    returnHook<FTPStatusEvent>(c, ftp(c).OnStatus);
}
void TFTPSend_OnStatus_Write(NativeCall& c) {
    storeHook<FTPStatusEvent>(ftp(c).OnStatus, c, 1);
}
KS_NET_GET_OWNED(TFTPSend, TFTPSend, FtpList)
KS_NET_FIELD_BOOL(TFTPSend, TFTPSend, BinaryMode)
KS_NET_FIELD_BOOL(TFTPSend, TFTPSend, AutoTLS)
KS_NET_FIELD_BOOL(TFTPSend, TFTPSend, FullSSL)
KS_NET_GET_BOOL(TFTPSend, TFTPSend, IsTLS)
KS_NET_GET_BOOL(TFTPSend, TFTPSend, IsDataTLS)
KS_NET_FIELD_BOOL(TFTPSend, TFTPSend, TLSonData)

// --- routines -------------------------------------------------------------------------------

void FtpGetFile(NativeCall& c) {
    // All six strings come from index 0 upward, in the declared order IP, Port, FileName,
    // LocalFile, User, Pass.
    c.returnBool(net::FtpGetFile(str(c, 0), str(c, 1), str(c, 2), str(c, 3), str(c, 4), str(c, 5)));
}
void FtpPutFile(NativeCall& c) {
    c.returnBool(net::FtpPutFile(str(c, 0), str(c, 1), str(c, 2), str(c, 3), str(c, 4), str(c, 5)));
}
void FtpInterServerTransfer(NativeCall& c) {
    // Ten strings: indices 0 to 4 describe the source server and 5 to 9 the destination, in the
    // order declared in kRoutines.
    c.returnBool(net::FtpInterServerTransfer(str(c, 0), str(c, 1), str(c, 2), str(c, 3), str(c, 4),
                                             str(c, 5), str(c, 6), str(c, 7), str(c, 8),
                                             str(c, 9)));
}

// --- tables -------------------------------------------------------------------------------

const ConstDecl kConstants[] = {
    textConst("cFtpProtocol", "String", net::cFtpProtocol),
    textConst("cFtpDataProtocol", "String", net::cFtpDataProtocol),
    intConst("FTP_OK", "LongInt", net::FTP_OK),
    intConst("FTP_ERR", "LongInt", net::FTP_ERR),
};
// TFTPSend's OnStatus member names this type, which works because DeclareScriptUnit declares types
// before classes.
const TypeDecl kTypes[] = {
    {"TFTPStatus", "Procedure ( Sender : TObject; Response : Boolean; const Value : string)"},
};

// Every member except Assign is a field with both a getter and a setter.
const MemberDecl kTFTPListRecMembers[] = {
    method("Procedure Assign( Value : TFTPListRec)", TFTPListRec_Assign),
    KS_NET_RW(TFTPListRec, FileName, "string"),
    KS_NET_RW(TFTPListRec, Directory, "Boolean"),
    KS_NET_RW(TFTPListRec, Readable, "Boolean"),
    KS_NET_RW(TFTPListRec, FileSize, "Longint"),
    KS_NET_RW(TFTPListRec, FileTime, "TDateTime"),
    KS_NET_RW(TFTPListRec, OriginalLine, "string"),
    KS_NET_RW(TFTPListRec, Mask, "string"),
    KS_NET_RW(TFTPListRec, Permission, "string"),
};

// Items is indexed by Integer and is named as the default property in kTFTPList, so list[i]
// returns record i after the bounds check in TFTPList_Items_Read.
const MemberDecl kTFTPListMembers[] = {
    method("Procedure Clear", TFTPList_Clear),
    method("Function Count : integer", TFTPList_Count),
    method("Procedure Assign( Value : TFTPList)", TFTPList_Assign),
    method("Procedure ParseLines", TFTPList_ParseLines),
    property("List", "TList", 1, nullptr, nullptr),
    KS_NET_RO(TFTPList, Items, "TFTPListRec Integer"),
    KS_NET_RO(TFTPList, Lines, "TStringList"),
    KS_NET_RO(TFTPList, Masks, "TStringList"),
    KS_NET_RO(TFTPList, UnparsedLines, "TStringList"),
};

// This local KS_M adds the TFTPSend_ prefix to the name, so each entry needs a handler defined
// above with exactly that name. It is undefined right after the table.
#define KS_M(Text, Name) method(Text, TFTPSend_##Name)
const MemberDecl kTFTPSendMembers[] = {
    KS_M("Function ReadResult : Integer", ReadResult),
    KS_M("Procedure ParseRemote( Value : string)", ParseRemote),
    KS_M("Procedure ParseRemoteEPSV( Value : string)", ParseRemoteEPSV),
    KS_M("Function FTPCommand( const Value : string) : integer", FTPCommand),
    KS_M("Function Login : Boolean", Login),
    KS_M("Function Logout : Boolean", Logout),
    KS_M("Procedure Abort", Abort),
    KS_M("Procedure TelnetAbort", TelnetAbort),
    KS_M("Function List( Directory : string; NameList : Boolean) : Boolean", List),
    KS_M("Function RetrieveFile( const FileName : string; Restore : Boolean) : Boolean",
         RetrieveFile),
    KS_M("Function StoreFile( const FileName : string; Restore : Boolean) : Boolean", StoreFile),
    KS_M("Function StoreUniqueFile : Boolean", StoreUniqueFile),
    KS_M("Function AppendFile( const FileName : string) : Boolean", AppendFile),
    KS_M("Function RenameFile( const OldName, NewName : string) : Boolean", RenameFile),
    KS_M("Function DeleteFile( const FileName : string) : Boolean", DeleteFile),
    KS_M("Function FileSize( const FileName : string) : integer", FileSize),
    KS_M("Function NoOp : Boolean", NoOp),
    KS_M("Function ChangeWorkingDir( const Directory : string) : Boolean", ChangeWorkingDir),
    KS_M("Function ChangeToParentDir : Boolean", ChangeToParentDir),
    KS_M("Function ChangeToRootDir : Boolean", ChangeToRootDir),
    KS_M("Function DeleteDir( const Directory : string) : Boolean", DeleteDir),
    KS_M("Function CreateDir( const Directory : string) : Boolean", CreateDir),
    KS_M("Function GetCurrentDir : String", GetCurrentDir),
    KS_M("Function DataRead( const DestStream : TStream) : Boolean", DataRead),
    KS_M("Function DataWrite( const SourceStream : TStream) : Boolean", DataWrite),
    property("CustomLogon", "TLogonActions", 0, nullptr, nullptr),
    KS_NET_RO(TFTPSend, ResultCode, "Integer"),
    KS_NET_RO(TFTPSend, ResultString, "string"),
    KS_NET_RO(TFTPSend, FullResult, "TStringList"),
    KS_NET_RW(TFTPSend, Account, "string"),
    KS_NET_RW(TFTPSend, FWHost, "string"),
    KS_NET_RW(TFTPSend, FWPort, "string"),
    KS_NET_RW(TFTPSend, FWUsername, "string"),
    KS_NET_RW(TFTPSend, FWPassword, "string"),
    KS_NET_RW(TFTPSend, FWMode, "integer"),
    KS_NET_RO(TFTPSend, Sock, "TTCPBlockSocket"),
    KS_NET_RO(TFTPSend, DSock, "TTCPBlockSocket"),
    KS_NET_RO(TFTPSend, DataStream, "TMemoryStream"),
    KS_NET_RO(TFTPSend, DataIP, "string"),
    KS_NET_RO(TFTPSend, DataPort, "string"),
    KS_NET_RW(TFTPSend, DirectFile, "Boolean"),
    KS_NET_RW(TFTPSend, DirectFileName, "string"),
    KS_NET_RO(TFTPSend, CanResume, "Boolean"),
    KS_NET_RW(TFTPSend, PassiveMode, "Boolean"),
    KS_NET_RW(TFTPSend, ForceDefaultPort, "Boolean"),
    KS_NET_RW(TFTPSend, ForceOldPort, "Boolean"),
    KS_NET_RW(TFTPSend, OnStatus, "TFTPStatus"),
    KS_NET_RO(TFTPSend, FtpList, "TFTPList"),
    KS_NET_RW(TFTPSend, BinaryMode, "Boolean"),
    KS_NET_RW(TFTPSend, AutoTLS, "Boolean"),
    KS_NET_RW(TFTPSend, FullSSL, "Boolean"),
    KS_NET_RO(TFTPSend, IsTLS, "Boolean"),
    KS_NET_RO(TFTPSend, IsDataTLS, "Boolean"),
    KS_NET_RW(TFTPSend, TLSonData, "Boolean"),
};
#undef KS_M

// Every factory here builds the object with its default constructor and ignores the script's
// arguments.
template <class T> rtl::TObject* make(NativeCall&) {
    return new T;
}
const FactoryDecl kTFTPListRecFactories[] = {{"TObject.Create", make<TFTPListRec>}};
const FactoryDecl kTFTPListFactories[] = {{"TObject.Create", make<TFTPList>}};
// The TObject constructor and the TSynaClient constructor declared to scripts both build a plain
// TFTPSend.
const FactoryDecl kTFTPSendFactories[] = {{"TObject.Create", make<TFTPSend>},
                                          {"TSynaClient.Create", make<TFTPSend>}};

// Only the list has a default property. Records and the client pass nullptr.
const ClassTable kTFTPListRec = {"TFTPListRec",       "TObject", &TFTPListRec::staticClassInfo,
                                 kTFTPListRecMembers, nullptr,   kTFTPListRecFactories};
const ClassTable kTFTPList = {"TFTPList",       "TObject", &TFTPList::staticClassInfo,
                              kTFTPListMembers, "Items",   kTFTPListFactories};
const ClassTable kTFTPSend = {"TFTPSend",       "TSynaClient", &TFTPSend::staticClassInfo,
                              kTFTPSendMembers, nullptr,       kTFTPSendFactories};

const RoutineDecl kRoutines[] = {
    {"Function FtpGetFile( const IP, Port, FileName, LocalFile, User, Pass : string) : Boolean",
     FtpGetFile},
    {"Function FtpPutFile( const IP, Port, FileName, LocalFile, User, Pass : string) : Boolean",
     FtpPutFile},
    {"Function FtpInterServerTransfer( const FromIP, FromPort, FromFile, FromUser, FromPass : "
     "string; const ToIP, ToPort, ToFile, ToUser, ToPass : string) : Boolean",
     FtpInterServerTransfer},
};

} // namespace

// The list of type, class and routine declarations is ordered so each declaration comes before its
// first use.
void TPSImport_FTPSend::DeclareScriptUnit(pascal::Compiler& c) {
    declareConstants(c, kConstants);
    declareTypes(c, kTypes);
    DeclareScriptClass(c, kTFTPListRec);
    DeclareScriptClass(c, kTFTPList);
    DeclareScriptClass(c, kTFTPSend);
    declareRoutines(c, kRoutines);
}

void TPSImport_FTPSend::BindScriptUnit(pascal::Executor& exec) {
    BindScriptClass(exec, kTFTPListRec);
    BindScriptClass(exec, kTFTPList);
    BindScriptClass(exec, kTFTPSend);
}

void TPSImport_FTPSend::BindScriptRoutines(pascal::Executor& exec) {
    scriptapi::BindScriptRoutines(exec, kRoutines);
}

} // namespace scriptapi
