/*
 * Exposes the blocking-socket layer of platform/net to scripts, along with its constants and
 * types. The socket classes form one parent chain: TBlockSocket, TSocksBlockSocket,
 * TTCPBlockSocket, TDgramBlockSocket and TUDPBlockSocket. Alongside them come the option class
 * TSynaOption, the client class TSynaClient and TCustomSSL, which scripts can only name. Each
 * script method or property has a small entry point that takes the object from the call, converts
 * the arguments and forwards them to the C++ object. The member tables name those entry points,
 * the class tables join members, parents and factories, and DeclareScriptUnit and BindScriptUnit
 * walk the class tables with parents before children.
 */
#include "scriptapi/program/psimport_blcksock.h"

#include "platform/net/customssl.h"
#include "platform/net/synaclient.h"
#include "platform/net/tcpblocksocket.h"
#include "platform/net/udpblocksocket.h"
#include "scriptapi/program/netbinding_p.h"

#include "platform/rtl/stream.h"
#include "platform/rtl/strings.h"

#include <QString>

namespace scriptapi {

namespace {

using namespace netbinding;
using net::TBlockSocket;
using net::TCustomSSL;
using net::TDgramBlockSocket;
using net::TSocksBlockSocket;
using net::TSynaClient;
using net::TSynaOption;
using net::TTCPBlockSocket;
using net::TUDPBlockSocket;

using StatusEvent = rtl::TEvent<void(rtl::TObject*, int, const std::string&)>;
using FilterEvent = rtl::TEvent<void(rtl::TObject*, std::string&)>;
using SocketEvent = rtl::TEvent<void(rtl::TObject*)>;

// Every TBlockSocket entry point reaches its object here. Since the other socket classes have
// TBlockSocket as an ancestor, the same entry also serves a TCP or UDP socket.
TBlockSocket& sock(const NativeCall& c) {
    return self<TBlockSocket>(c);
}
rtl::TStream* streamArg(const NativeCall& c, int k) {
    return objectArg<rtl::TStream>(c, k);
}

// --- TSynaOption ------------------------------------------------------------------

KS_NET_FIELD_INT(TSynaOption, TSynaOption, Option)
KS_NET_FIELD_BOOL(TSynaOption, TSynaOption, Enabled)
KS_NET_FIELD_INT(TSynaOption, TSynaOption, Value)

// --- TBlockSocket: constructors -------------------------------------------------------

void TBlockSocket_Create(NativeCall& c) {
    // The declared constructors' own entries only call RuntimeClasses::noFactory. Objects are made
    // by the factories that KS_SOCKET_FACTORIES registers under these same constructor names.
    RuntimeClasses::noFactory(c, "TBlockSocket.Create");
}
void TBlockSocket_CreateAlternate(NativeCall& c) {
    RuntimeClasses::noFactory(c, "TBlockSocket.CreateAlternate");
}

// --- TBlockSocket: methods (the virtual ones reach the object's own class) ------------

void TBlockSocket_CreateSocket(NativeCall& c) {
    sock(c).CreateSocket();
}
void TBlockSocket_CreateSocketByName(NativeCall& c) {
    sock(c).CreateSocketByName(str(c, 1));
}
void TBlockSocket_CloseSocket(NativeCall& c) {
    sock(c).CloseSocket();
}
void TBlockSocket_AbortSocket(NativeCall& c) {
    sock(c).AbortSocket();
}
void TBlockSocket_Bind(NativeCall& c) {
    // IP is argument 1 and port is argument 2, both passed as strings, matching the declaration
    // "IP, Port : string"; Connect below takes them the same way.
    sock(c).Bind(str(c, 1), str(c, 2));
}
void TBlockSocket_Connect(NativeCall& c) {
    sock(c).Connect(str(c, 1), str(c, 2));
}
void TBlockSocket_SendByte(NativeCall& c) {
    // The cast keeps only the low 8 bits of the script's integer, so 300 is sent as 44 (300 -
    // 256).
    sock(c).SendByte(static_cast<uint8_t>(c.intArg(1)));
}
void TBlockSocket_SendString(NativeCall& c) {
    sock(c).SendString(str(c, 1));
}
void TBlockSocket_SendInteger(NativeCall& c) {
    sock(c).SendInteger(i32(c, 1));
}
void TBlockSocket_SendBlock(NativeCall& c) {
    sock(c).SendBlock(str(c, 1));
}
void TBlockSocket_SendStreamRaw(NativeCall& c) {
    sock(c).SendStreamRaw(streamArg(c, 1));
}
void TBlockSocket_SendStream(NativeCall& c) {
    // SendStreamRaw, SendStream and SendStreamIndy each hand the script's stream (argument 1) to
    // the socket method of the same name; that method decides the framing.
    sock(c).SendStream(streamArg(c, 1));
}
void TBlockSocket_SendStreamIndy(NativeCall& c) {
    sock(c).SendStreamIndy(streamArg(c, 1));
}
void TBlockSocket_RecvBufferStr(NativeCall& c) {
    // Argument 1 is the length and argument 2 the timeout, in the order of the declaration.
    returnAnsi(c, sock(c).RecvBufferStr(i32(c, 1), i32(c, 2)));
}
void TBlockSocket_RecvByte(NativeCall& c) {
    c.returnInt(sock(c).RecvByte(i32(c, 1)));
}
void TBlockSocket_RecvInteger(NativeCall& c) {
    c.returnInt(sock(c).RecvInteger(i32(c, 1)));
}
void TBlockSocket_RecvString(NativeCall& c) {
    returnAnsi(c, sock(c).RecvString(i32(c, 1)));
}
void TBlockSocket_RecvTerminated(NativeCall& c) {
    // The timeout comes first and the terminator second, matching "Timeout : Integer; const
    // Terminator : AnsiString". The received text comes back as an AnsiString.
    returnAnsi(c, sock(c).RecvTerminated(i32(c, 1), str(c, 2)));
}
void TBlockSocket_RecvPacket(NativeCall& c) {
    returnAnsi(c, sock(c).RecvPacket(i32(c, 1)));
}
void TBlockSocket_RecvBlock(NativeCall& c) {
    returnAnsi(c, sock(c).RecvBlock(i32(c, 1)));
}
void TBlockSocket_RecvStreamRaw(NativeCall& c) {
    // The receive-stream entries write into the script's stream at argument 1, with the timeout as
    // argument 2.
    sock(c).RecvStreamRaw(streamArg(c, 1), i32(c, 2));
}
void TBlockSocket_RecvStreamSize(NativeCall& c) {
    // The order is stream, timeout, then size: argument 2 is the timeout and argument 3 the size.
    // This is the reverse of RecvBufferStr, where the length comes first.
    sock(c).RecvStreamSize(streamArg(c, 1), i32(c, 2), i32(c, 3));
}
void TBlockSocket_RecvStream(NativeCall& c) {
    sock(c).RecvStream(streamArg(c, 1), i32(c, 2));
}
void TBlockSocket_RecvStreamIndy(NativeCall& c) {
    sock(c).RecvStreamIndy(streamArg(c, 1), i32(c, 2));
}
void TBlockSocket_PeekByte(NativeCall& c) {
    c.returnInt(sock(c).PeekByte(i32(c, 1)));
}
void TBlockSocket_WaitingData(NativeCall& c) {
    c.returnInt(sock(c).WaitingData());
}
void TBlockSocket_WaitingDataEx(NativeCall& c) {
    c.returnInt(sock(c).WaitingDataEx());
}
void TBlockSocket_Purge(NativeCall& c) {
    sock(c).Purge();
}
void TBlockSocket_SetLinger(NativeCall& c) {
    sock(c).SetLinger(c.boolArg(1), i32(c, 2));
}
void TBlockSocket_GetSinLocal(NativeCall& c) {
    sock(c).GetSinLocal();
}
void TBlockSocket_GetSinRemote(NativeCall& c) {
    sock(c).GetSinRemote();
}
void TBlockSocket_GetSins(NativeCall& c) {
    sock(c).GetSins();
}
void TBlockSocket_ResetLastError(NativeCall& c) {
    sock(c).ResetLastError();
}
void TBlockSocket_SockCheck(NativeCall& c) {
    c.returnInt(sock(c).SockCheck(i32(c, 1)));
}
void TBlockSocket_ExceptCheck(NativeCall& c) {
    sock(c).ExceptCheck();
}
void TBlockSocket_LocalName(NativeCall& c) {
    returnAnsi(c, sock(c).LocalName());
}
void TBlockSocket_ResolveNameToIP(NativeCall& c) {
    TBlockSocket& s = sock(c);
    // The resolved addresses go into the TStrings the script passes as argument 2; nothing is
    // returned to the script.
    s.ResolveNameToIP(str(c, 1), objectArg<rtl::TStrings>(c, 2));
}
void TBlockSocket_ResolveName(NativeCall& c) {
    returnAnsi(c, sock(c).ResolveName(str(c, 1)));
}
void TBlockSocket_ResolveIPToName(NativeCall& c) {
    returnAnsi(c, sock(c).ResolveIPToName(str(c, 1)));
}
void TBlockSocket_ResolvePort(NativeCall& c) {
    c.returnInt(sock(c).ResolvePort(str(c, 1)));
}
void TBlockSocket_SetRemoteSin(NativeCall& c) {
    sock(c).SetRemoteSin(str(c, 1), str(c, 2));
}
void TBlockSocket_GetLocalSinIP(NativeCall& c) {
    returnAnsi(c, sock(c).GetLocalSinIP());
}
void TBlockSocket_GetRemoteSinIP(NativeCall& c) {
    returnAnsi(c, sock(c).GetRemoteSinIP());
}
void TBlockSocket_GetLocalSinPort(NativeCall& c) {
    c.returnInt(sock(c).GetLocalSinPort());
}
void TBlockSocket_GetRemoteSinPort(NativeCall& c) {
    c.returnInt(sock(c).GetRemoteSinPort());
}
void TBlockSocket_CanRead(NativeCall& c) {
    // CanRead, CanReadEx and CanWrite each take their timeout as argument 1 and give the script a
    // Boolean.
    c.returnBool(sock(c).CanRead(i32(c, 1)));
}
void TBlockSocket_CanReadEx(NativeCall& c) {
    c.returnBool(sock(c).CanReadEx(i32(c, 1)));
}
void TBlockSocket_CanWrite(NativeCall& c) {
    c.returnBool(sock(c).CanWrite(i32(c, 1)));
}
void TBlockSocket_EnableReuse(NativeCall& c) {
    sock(c).EnableReuse(c.boolArg(1));
}
void TBlockSocket_SetTimeout(NativeCall& c) {
    sock(c).SetTimeout(i32(c, 1));
}
void TBlockSocket_SetSendTimeout(NativeCall& c) {
    sock(c).SetSendTimeout(i32(c, 1));
}
void TBlockSocket_SetRecvTimeout(NativeCall& c) {
    sock(c).SetRecvTimeout(i32(c, 1));
}
void TBlockSocket_GetSocketType(NativeCall& c) {
    c.returnInt(sock(c).GetSocketType());
}
void TBlockSocket_GetSocketProtocol(NativeCall& c) {
    c.returnInt(sock(c).GetSocketProtocol());
}
void TBlockSocket_GetErrorDesc(NativeCall& c) {
    (void)sock(c);
    // Only the code argument matters here. The text comes from the static
    // TBlockSocket::GetErrorDesc, not from this socket's state, although the socket is still
    // looked up.
    returnAnsi(c, TBlockSocket::GetErrorDesc(i32(c, 1)));
}
void TBlockSocket_GetErrorDescEx(NativeCall& c) {
    // Unlike GetErrorDesc, this is called on the socket itself and takes no code argument.
    returnAnsi(c, sock(c).GetErrorDescEx());
}

// --- TBlockSocket: properties -----------------------------------------------------------

void TBlockSocket_Socket_Read(NativeCall& c) {
    c.returnInt(sock(c).Socket());
}
// Only a descriptor this layer issued (Accept's) can be taken over: any
// other number would let a script close or share a descriptor it never had.
void TBlockSocket_Socket_Write(NativeCall& c) {
    TBlockSocket& s = sock(c);
    const int fd = i32(c, 1);
    // Writing back the descriptor the socket already has does nothing, so a script may assign
    // Socket := Socket without error.
    if (fd == s.Socket()) return;
    s.SetSocket(fd);
    // The check comes after SetSocket because SetSocket leaves the socket unchanged for a
    // descriptor it does not take. For example, with Socket = 7, writing 12 that Accept never
    // returned leaves 7; since 7 differs from 12, EInvalidOperation is raised with 12 in its text.
    if (s.Socket() != fd)
        throw rtl::EInvalidOperation(
            QStringLiteral("Socket %1 was not issued by Accept and cannot be taken over").arg(fd));
}
// Each KS_NET_ macro line makes the entry points for one property, and a KS_NET_RO or KS_NET_RW
// row in the tables below names them by the same class and property. TBlockSocket_Socket_Read and
// _Write above are written out by hand for the row KS_NET_RW(TBlockSocket, Socket, ...).
KS_NET_GET_INT(TBlockSocket, TBlockSocket, LastError)
KS_NET_GET_STR(TBlockSocket, TBlockSocket, LastErrorDesc)
void TBlockSocket_LineBuffer_Read(NativeCall& c) {
    returnAnsi(c, sock(c).LineBuffer());
}
void TBlockSocket_LineBuffer_Write(NativeCall& c) {
    sock(c).SetLineBuffer(str(c, 1));
}
// Makes TBlockSocket_<Name>_Read and _Write for a property held behind a getter Name() and a
// setter SetName(), as the three lines below use it.
#define KS_NET_GETSET_INT(Name)                                                                    \
    void TBlockSocket_##Name##_Read(NativeCall& c) {                                               \
        c.returnInt(sock(c).Name());                                                               \
    }                                                                                              \
    void TBlockSocket_##Name##_Write(NativeCall& c) {                                              \
        sock(c).Set##Name(i32(c, 1));                                                              \
    }
KS_NET_GETSET_INT(SizeRecvBuffer)
KS_NET_GETSET_INT(SizeSendBuffer)
KS_NET_GETSET_INT(TTL)
void TBlockSocket_NonBlockMode_Read(NativeCall& c) {
    c.returnBool(sock(c).NonBlockMode());
}
void TBlockSocket_NonBlockMode_Write(NativeCall& c) {
    sock(c).SetNonBlockMode(c.boolArg(1));
}
// IP6used, RecvCounter and SendCounter are read-only through their KS_NET_RO rows. The
// KS_NET_FIELD_ lines after them are plain fields with rows that both read and write.
KS_NET_GET_BOOL(TBlockSocket, TBlockSocket, IP6used)
KS_NET_GET_INT(TBlockSocket, TBlockSocket, RecvCounter)
KS_NET_GET_INT(TBlockSocket, TBlockSocket, SendCounter)
KS_NET_FIELD_INT(TBlockSocket, TBlockSocket, Tag)
KS_NET_FIELD_BOOL(TBlockSocket, TBlockSocket, RaiseExcept)
KS_NET_FIELD_INT(TBlockSocket, TBlockSocket, MaxLineLength)
KS_NET_FIELD_INT(TBlockSocket, TBlockSocket, MaxSendBandwidth)
KS_NET_FIELD_INT(TBlockSocket, TBlockSocket, MaxRecvBandwidth)
void TBlockSocket_MaxBandwidth_Write(NativeCall& c) {
    // MaxBandwidth is write-only: its row below gives nullptr for reading, while MaxSendBandwidth
    // and MaxRecvBandwidth stay readable.
    sock(c).SetMaxBandwidth(i32(c, 1));
}
KS_NET_FIELD_BOOL(TBlockSocket, TBlockSocket, ConvertLineEnd)
KS_NET_FIELD_INT(TBlockSocket, TBlockSocket, Family)
KS_NET_FIELD_BOOL(TBlockSocket, TBlockSocket, PreferIP4)
KS_NET_FIELD_BOOL(TBlockSocket, TBlockSocket, InterPacketTimeout)
KS_NET_FIELD_INT(TBlockSocket, TBlockSocket, SendMaxChunk)
void TBlockSocket_StopFlag_Read(NativeCall& c) {
    c.returnBool(sock(c).StopFlag());
}
void TBlockSocket_StopFlag_Write(NativeCall& c) {
    sock(c).SetStopFlag(c.boolArg(1));
}
KS_NET_FIELD_INT(TBlockSocket, TBlockSocket, NonblockSendTimeout)
void TBlockSocket_OnStatus_Read(NativeCall& c) {
    // The hook types must match the script procedure types in kTypes. StatusEvent takes Sender,
    // the reason as an int and the value, like THookSocketStatus; FilterEvent's std::string& is
    // THookDataFilter's var Value; SocketEvent serves the one-argument hooks.
    returnHook<StatusEvent>(c, sock(c).OnStatus);
}
void TBlockSocket_OnStatus_Write(NativeCall& c) {
    // storeHook takes the script procedure from argument 1 and puts it into the socket's event;
    // the matching read returns whatever is stored there.
    storeHook<StatusEvent>(sock(c).OnStatus, c, 1);
}
void TBlockSocket_OnReadFilter_Read(NativeCall& c) {
    returnHook<FilterEvent>(c, sock(c).OnReadFilter);
}
void TBlockSocket_OnReadFilter_Write(NativeCall& c) {
    storeHook<FilterEvent>(sock(c).OnReadFilter, c, 1);
}
void TBlockSocket_OnCreateSocket_Read(NativeCall& c) {
    returnHook<SocketEvent>(c, sock(c).OnCreateSocket);
}
void TBlockSocket_OnCreateSocket_Write(NativeCall& c) {
    storeHook<SocketEvent>(sock(c).OnCreateSocket, c, 1);
}
void TBlockSocket_OnHeartbeat_Read(NativeCall& c) {
    returnHook<SocketEvent>(c, sock(c).OnHeartbeat);
}
void TBlockSocket_OnHeartbeat_Write(NativeCall& c) {
    storeHook<SocketEvent>(sock(c).OnHeartbeat, c, 1);
}
KS_NET_FIELD_INT(TBlockSocket, TBlockSocket, HeartbeatRate)

// --- TSocksBlockSocket --------------------------------------------------------------

void TSocksBlockSocket_SocksOpen(NativeCall& c) {
    c.returnBool(self<TSocksBlockSocket>(c).SocksOpen());
}
void TSocksBlockSocket_SocksRequest(NativeCall& c) {
    // Cmd is cut to 8 bits like SendByte's data; IP and port are arguments 2 and 3.
    c.returnBool(self<TSocksBlockSocket>(c).SocksRequest(static_cast<uint8_t>(c.intArg(1)),
                                                         str(c, 2), str(c, 3)));
}
void TSocksBlockSocket_SocksResponse(NativeCall& c) {
    c.returnBool(self<TSocksBlockSocket>(c).SocksResponse());
}
// UsingSocks and SocksLastError are read-only; the SOCKS settings after them are plain read-write
// fields.
KS_NET_GET_BOOL(TSocksBlockSocket, TSocksBlockSocket, UsingSocks)
KS_NET_GET_INT(TSocksBlockSocket, TSocksBlockSocket, SocksLastError)
KS_NET_FIELD_STR(TSocksBlockSocket, TSocksBlockSocket, SocksIP)
KS_NET_FIELD_STR(TSocksBlockSocket, TSocksBlockSocket, SocksPort)
KS_NET_FIELD_STR(TSocksBlockSocket, TSocksBlockSocket, SocksUsername)
KS_NET_FIELD_STR(TSocksBlockSocket, TSocksBlockSocket, SocksPassword)
KS_NET_FIELD_INT(TSocksBlockSocket, TSocksBlockSocket, SocksTimeout)
KS_NET_FIELD_BOOL(TSocksBlockSocket, TSocksBlockSocket, SocksResolver)
KS_NET_FIELD_INT(TSocksBlockSocket, TSocksBlockSocket, SocksType)

// --- TTCPBlockSocket ----------------------------------------------------------------

void TTCPBlockSocket_Listen(NativeCall& c) {
    self<TTCPBlockSocket>(c).Listen();
}
void TTCPBlockSocket_Accept(NativeCall& c) {
    // The descriptor Accept returns is the only kind a script may then assign to another socket's
    // Socket property, as TBlockSocket_Socket_Write checks.
    c.returnInt(self<TTCPBlockSocket>(c).Accept());
}
void TTCPBlockSocket_SSLDoConnect(NativeCall& c) {
    self<TTCPBlockSocket>(c).SSLDoConnect();
}
void TTCPBlockSocket_SSLDoShutdown(NativeCall& c) {
    self<TTCPBlockSocket>(c).SSLDoShutdown();
}
void TTCPBlockSocket_SSLAcceptConnection(NativeCall& c) {
    // SSLAcceptConnection reports its outcome as a Boolean, while SSLDoConnect and SSLDoShutdown
    // return nothing to the script.
    c.returnBool(self<TTCPBlockSocket>(c).SSLAcceptConnection());
}
// HTTPTunnel is read-only; the tunnel settings after it are plain read-write fields.
KS_NET_GET_BOOL(TTCPBlockSocket, TTCPBlockSocket, HTTPTunnel)
KS_NET_FIELD_STR(TTCPBlockSocket, TTCPBlockSocket, HTTPTunnelIP)
KS_NET_FIELD_STR(TTCPBlockSocket, TTCPBlockSocket, HTTPTunnelPort)
KS_NET_FIELD_STR(TTCPBlockSocket, TTCPBlockSocket, HTTPTunnelUser)
KS_NET_FIELD_STR(TTCPBlockSocket, TTCPBlockSocket, HTTPTunnelPass)
KS_NET_FIELD_INT(TTCPBlockSocket, TTCPBlockSocket, HTTPTunnelTimeout)
void TTCPBlockSocket_OnAfterConnect_Read(NativeCall& c) {
    // OnAfterConnect belongs to TTCPBlockSocket and uses the same one-argument SocketEvent as
    // OnCreateSocket.
    returnHook<SocketEvent>(c, self<TTCPBlockSocket>(c).OnAfterConnect);
}
void TTCPBlockSocket_OnAfterConnect_Write(NativeCall& c) {
    storeHook<SocketEvent>(self<TTCPBlockSocket>(c).OnAfterConnect, c, 1);
}

// --- TUDPBlockSocket ----------------------------------------------------------------

void TUDPBlockSocket_EnableBroadcast(NativeCall& c) {
    self<TUDPBlockSocket>(c).EnableBroadcast(c.boolArg(1));
}
void TUDPBlockSocket_AddMulticast(NativeCall& c) {
    self<TUDPBlockSocket>(c).AddMulticast(str(c, 1));
}
void TUDPBlockSocket_DropMulticast(NativeCall& c) {
    self<TUDPBlockSocket>(c).DropMulticast(str(c, 1));
}
void TUDPBlockSocket_EnableMulticastLoop(NativeCall& c) {
    self<TUDPBlockSocket>(c).EnableMulticastLoop(c.boolArg(1));
}
void TUDPBlockSocket_MulticastTTL_Read(NativeCall& c) {
    // MulticastTTL goes through a getter and SetMulticastTTL, like TTL on the base class.
    c.returnInt(self<TUDPBlockSocket>(c).MulticastTTL());
}
void TUDPBlockSocket_MulticastTTL_Write(NativeCall& c) {
    self<TUDPBlockSocket>(c).SetMulticastTTL(i32(c, 1));
}

// --- TSynaClient --------------------------------------------------------------------

void TSynaClient_Create(NativeCall& c) {
    // As with TBlockSocket, construction is done by the factory registered for
    // "TSynaClient.Create".
    RuntimeClasses::noFactory(c, "TSynaClient.Create");
}
// The client's connection settings are all plain fields; TargetPort is a string, like the ports of
// the socket methods.
KS_NET_FIELD_STR(TSynaClient, TSynaClient, TargetHost)
KS_NET_FIELD_STR(TSynaClient, TSynaClient, TargetPort)
KS_NET_FIELD_STR(TSynaClient, TSynaClient, IPInterface)
KS_NET_FIELD_INT(TSynaClient, TSynaClient, Timeout)
KS_NET_FIELD_STR(TSynaClient, TSynaClient, UserName)
KS_NET_FIELD_STR(TSynaClient, TSynaClient, Password)

// --- tables -------------------------------------------------------------------------

const ConstDecl kConstants[] = {
    textConst("SynapseRelease", "String", net::SynapseRelease),
    textConst("cLocalhost", "String", net::cLocalhost),
    textConst("cAnyHost", "String", net::cAnyHost),
    textConst("cBroadcast", "String", net::cBroadcast),
    textConst("c6Localhost", "String", net::c6Localhost),
    textConst("c6AnyHost", "String", net::c6AnyHost),
    textConst("c6Broadcast", "String", net::c6Broadcast),
    textConst("cAnyPort", "String", net::cAnyPort),
};

// TSocket comes first because the Socket property and Accept name it, and THookSocketReason
// precedes THookSocketStatus, which takes it. The hook procedure types must stay in step with
// StatusEvent, FilterEvent and SocketEvent above.
const TypeDecl kTypes[] = {
    {"TSocket", "Integer"},
    {"THookSocketReason",
     "( HR_ResolvingBegin, HR_ResolvingEnd, HR_SocketCreate, HR_SocketClose, HR_Bind, "
     "HR_Connect, HR_CanRead, HR_CanWrite, HR_Listen, HR_Accept, HR_ReadCount, HR_WriteCount, "
     "HR_Wait, HR_Error )"},
    {"THookSocketStatus",
     "Procedure ( Sender : TObject; Reason : THookSocketReason; const Value : string)"},
    {"THookDataFilter", "Procedure ( Sender : TObject; var Value : string)"},
    {"THookCreateSocket", "Procedure ( Sender : TObject)"},
    {"THookAfterConnect", "Procedure ( Sender : TObject)"},
    {"THookHeartbeat", "Procedure ( Sender : TObject)"},
    {"TSocketFamily", "( SF_Any, SF_IP4, SF_IP6 )"},
    {"TSocksType", "( ST_Socks5, ST_Socks4 )"},
    {"TSSLType", "( LT_all, LT_SSLv2, LT_SSLv3, T_TLSv1, LT_TLSv1_1, LT_SSHv2 )"},
    {"TSynaOptionType",
     "( SOT_Linger, SOT_RecvBuff, SOT_SendBuff, SOT_NonBlock, SOT_RecvTimeout, SOT_SendTimeout, "
     "SOT_Reuse, SOT_TTL, SOT_Broadcast, SOT_MulticastTTL, SOT_MulticastLoop )"},
};
// Kept apart from kTypes: DeclareScriptUnit adds this record after the socket classes and before
// TSynaClient.
const TypeDecl kIPHeader[] = {
    {"TIPHeader",
     "record VerLen : Byte; TOS : Byte; TotalLen : Word; Identifer : Word; FragOffsets : Word; "
     "TTL : Byte; Protocol : Byte; CheckSum : Word; SourceIp : LongWord; DestIp : LongWord; "
     "Options : LongWord; end"},
};

// Scripts see Option typed as TSynaOptionType, but its entry points read and write it as an
// integer (KS_NET_FIELD_INT).
const MemberDecl kTSynaOptionMembers[] = {
    KS_NET_RW(TSynaOption, Option, "TSynaOptionType"),
    KS_NET_RW(TSynaOption, Enabled, "Boolean"),
    KS_NET_RW(TSynaOption, Value, "Integer"),
};

// Pastes the short name onto TBlockSocket_, so KS_M(..., Bind) binds TBlockSocket_Bind. The macro
// is defined only until the #undef after this table.
#define KS_M(Text, Name) method(Text, TBlockSocket_##Name)
// Holds TBlockSocket's own members. Each subclass table lists only what that class adds, since
// each class table names its parent.
const MemberDecl kTBlockSocketMembers[] = {
    KS_M("Constructor Create", Create),
    KS_M("Constructor CreateAlternate( Stub : string)", CreateAlternate),
    KS_M("Procedure CreateSocket", CreateSocket),
    KS_M("Procedure CreateSocketByName( const Value : String)", CreateSocketByName),
    KS_M("Procedure CloseSocket", CloseSocket),
    KS_M("Procedure AbortSocket", AbortSocket),
    KS_M("Procedure Bind( IP, Port : string)", Bind),
    KS_M("Procedure Connect( IP, Port : string)", Connect),
    KS_M("Procedure SendByte( Data : Byte)", SendByte),
    KS_M("Procedure SendString( Data : AnsiString)", SendString),
    KS_M("Procedure SendInteger( Data : integer)", SendInteger),
    KS_M("Procedure SendBlock( const Data : AnsiString)", SendBlock),
    KS_M("Procedure SendStreamRaw( const Stream : TStream)", SendStreamRaw),
    KS_M("Procedure SendStream( const Stream : TStream)", SendStream),
    KS_M("Procedure SendStreamIndy( const Stream : TStream)", SendStreamIndy),
    method("Function SendBufferTo( Buffer : Pointer; Length : Integer) : Integer", nullptr),
    KS_M("Function RecvBufferStr( Len : Integer; Timeout : Integer) : AnsiString", RecvBufferStr),
    KS_M("Function RecvByte( Timeout : Integer) : Byte", RecvByte),
    KS_M("Function RecvInteger( Timeout : Integer) : Integer", RecvInteger),
    KS_M("Function RecvString( Timeout : Integer) : AnsiString", RecvString),
    KS_M("Function RecvTerminated( Timeout : Integer; const Terminator : AnsiString) : "
         "AnsiString",
         RecvTerminated),
    KS_M("Function RecvPacket( Timeout : Integer) : AnsiString", RecvPacket),
    KS_M("Function RecvBlock( Timeout : Integer) : AnsiString", RecvBlock),
    KS_M("Procedure RecvStreamRaw( const Stream : TStream; Timeout : Integer)", RecvStreamRaw),
    KS_M("Procedure RecvStreamSize( const Stream : TStream; Timeout : Integer; Size : Integer)",
         RecvStreamSize),
    KS_M("Procedure RecvStream( const Stream : TStream; Timeout : Integer)", RecvStream),
    KS_M("Procedure RecvStreamIndy( const Stream : TStream; Timeout : Integer)", RecvStreamIndy),
    method("Function RecvBufferFrom( Buffer : Pointer; Length : Integer) : Integer", nullptr),
    KS_M("Function PeekByte( Timeout : Integer) : Byte", PeekByte),
    KS_M("Function WaitingData : Integer", WaitingData),
    KS_M("Function WaitingDataEx : Integer", WaitingDataEx),
    KS_M("Procedure Purge", Purge),
    KS_M("Procedure SetLinger( Enable : Boolean; Linger : Integer)", SetLinger),
    KS_M("Procedure GetSinLocal", GetSinLocal),
    KS_M("Procedure GetSinRemote", GetSinRemote),
    KS_M("Procedure GetSins", GetSins),
    KS_M("Procedure ResetLastError", ResetLastError),
    KS_M("Function SockCheck( SockResult : Integer) : Integer", SockCheck),
    KS_M("Procedure ExceptCheck", ExceptCheck),
    KS_M("Function LocalName : string", LocalName),
    KS_M("Procedure ResolveNameToIP( Name : string; const IPList : TStrings)", ResolveNameToIP),
    KS_M("Function ResolveName( Name : string) : string", ResolveName),
    KS_M("Function ResolveIPToName( IP : string) : string", ResolveIPToName),
    KS_M("Function ResolvePort( Port : string) : Word", ResolvePort),
    KS_M("Procedure SetRemoteSin( IP, Port : string)", SetRemoteSin),
    KS_M("Function GetLocalSinIP : string", GetLocalSinIP),
    KS_M("Function GetRemoteSinIP : string", GetRemoteSinIP),
    KS_M("Function GetLocalSinPort : Integer", GetLocalSinPort),
    KS_M("Function GetRemoteSinPort : Integer", GetRemoteSinPort),
    KS_M("Function CanRead( Timeout : Integer) : Boolean", CanRead),
    KS_M("Function CanReadEx( Timeout : Integer) : Boolean", CanReadEx),
    KS_M("Function CanWrite( Timeout : Integer) : Boolean", CanWrite),
    KS_M("Procedure EnableReuse( Value : Boolean)", EnableReuse),
    KS_M("Procedure SetTimeout( Timeout : Integer)", SetTimeout),
    KS_M("Procedure SetSendTimeout( Timeout : Integer)", SetSendTimeout),
    KS_M("Procedure SetRecvTimeout( Timeout : Integer)", SetRecvTimeout),
    KS_M("Function GetSocketType : integer", GetSocketType),
    KS_M("Function GetSocketProtocol : integer", GetSocketProtocol),
    KS_M("Function GetErrorDesc( ErrorCode : Integer) : string", GetErrorDesc),
    KS_M("Function GetErrorDescEx : string", GetErrorDescEx),
    KS_NET_RW(TBlockSocket, Socket, "TSocket"),
    KS_NET_RO(TBlockSocket, LastError, "Integer"),
    KS_NET_RO(TBlockSocket, LastErrorDesc, "string"),
    KS_NET_RW(TBlockSocket, LineBuffer, "string"),
    KS_NET_RW(TBlockSocket, SizeRecvBuffer, "Integer"),
    KS_NET_RW(TBlockSocket, SizeSendBuffer, "Integer"),
    KS_NET_RW(TBlockSocket, NonBlockMode, "Boolean"),
    KS_NET_RW(TBlockSocket, TTL, "Integer"),
    KS_NET_RO(TBlockSocket, IP6used, "Boolean"),
    KS_NET_RO(TBlockSocket, RecvCounter, "Integer"),
    KS_NET_RO(TBlockSocket, SendCounter, "Integer"),
    KS_NET_RW(TBlockSocket, Tag, "Integer"),
    KS_NET_RW(TBlockSocket, RaiseExcept, "Boolean"),
    KS_NET_RW(TBlockSocket, MaxLineLength, "Integer"),
    KS_NET_RW(TBlockSocket, MaxSendBandwidth, "Integer"),
    KS_NET_RW(TBlockSocket, MaxRecvBandwidth, "Integer"),
    property("MaxBandwidth", "Integer", 2, nullptr, TBlockSocket_MaxBandwidth_Write),
    KS_NET_RW(TBlockSocket, ConvertLineEnd, "Boolean"),
    KS_NET_RW(TBlockSocket, Family, "TSocketFamily"),
    KS_NET_RW(TBlockSocket, PreferIP4, "Boolean"),
    KS_NET_RW(TBlockSocket, InterPacketTimeout, "Boolean"),
    KS_NET_RW(TBlockSocket, SendMaxChunk, "Integer"),
    KS_NET_RW(TBlockSocket, StopFlag, "Boolean"),
    KS_NET_RW(TBlockSocket, NonblockSendTimeout, "Integer"),
    KS_NET_RW(TBlockSocket, OnStatus, "THookSocketStatus"),
    KS_NET_RW(TBlockSocket, OnReadFilter, "THookDataFilter"),
    KS_NET_RW(TBlockSocket, OnCreateSocket, "THookCreateSocket"),
    KS_NET_RW(TBlockSocket, OnHeartbeat, "THookHeartbeat"),
    KS_NET_RW(TBlockSocket, HeartbeatRate, "integer"),
};
#undef KS_M

// TTCPBlockSocket inherits these directly, and TUDPBlockSocket inherits them through
// TDgramBlockSocket, as the parent names in the class tables show.
const MemberDecl kTSocksBlockSocketMembers[] = {
    method("Function SocksOpen : Boolean", TSocksBlockSocket_SocksOpen),
    method("Function SocksRequest( Cmd : Byte; const IP, Port : string) : Boolean",
           TSocksBlockSocket_SocksRequest),
    method("Function SocksResponse : Boolean", TSocksBlockSocket_SocksResponse),
    KS_NET_RO(TSocksBlockSocket, UsingSocks, "Boolean"),
    KS_NET_RO(TSocksBlockSocket, SocksLastError, "integer"),
    KS_NET_RW(TSocksBlockSocket, SocksIP, "string"),
    KS_NET_RW(TSocksBlockSocket, SocksPort, "string"),
    KS_NET_RW(TSocksBlockSocket, SocksUsername, "string"),
    KS_NET_RW(TSocksBlockSocket, SocksPassword, "string"),
    KS_NET_RW(TSocksBlockSocket, SocksTimeout, "integer"),
    KS_NET_RW(TSocksBlockSocket, SocksResolver, "Boolean"),
    KS_NET_RW(TSocksBlockSocket, SocksType, "TSocksType"),
};

// TCP-only members: listening, accepting, the TLS steps and the HTTP tunnel settings.
const MemberDecl kTTCPBlockSocketMembers[] = {
    method("Constructor CreateWithSSL( SSLPlugin : TSSLClass)", nullptr),
    method("Procedure Listen", TTCPBlockSocket_Listen),
    method("Function Accept : TSocket", TTCPBlockSocket_Accept),
    method("Procedure SSLDoConnect", TTCPBlockSocket_SSLDoConnect),
    method("Procedure SSLDoShutdown", TTCPBlockSocket_SSLDoShutdown),
    method("Function SSLAcceptConnection : Boolean", TTCPBlockSocket_SSLAcceptConnection),
    KS_NET_RO(TTCPBlockSocket, HTTPTunnel, "Boolean"),
    KS_NET_RW(TTCPBlockSocket, HTTPTunnelIP, "string"),
    KS_NET_RW(TTCPBlockSocket, HTTPTunnelPort, "string"),
    KS_NET_RW(TTCPBlockSocket, HTTPTunnelUser, "string"),
    KS_NET_RW(TTCPBlockSocket, HTTPTunnelPass, "string"),
    KS_NET_RW(TTCPBlockSocket, HTTPTunnelTimeout, "integer"),
    KS_NET_RW(TTCPBlockSocket, OnAfterConnect, "THookAfterConnect"),
};

const MemberDecl kTUDPBlockSocketMembers[] = {
    method("Procedure EnableBroadcast( Value : Boolean)", TUDPBlockSocket_EnableBroadcast),
    method("Procedure AddMulticast( MCastIP : string)", TUDPBlockSocket_AddMulticast),
    method("Procedure DropMulticast( MCastIP : string)", TUDPBlockSocket_DropMulticast),
    method("Procedure EnableMulticastLoop( Value : Boolean)", TUDPBlockSocket_EnableMulticastLoop),
    KS_NET_RW(TUDPBlockSocket, MulticastTTL, "Integer"),
};

const MemberDecl kTSynaClientMembers[] = {
    method("constructor Create", TSynaClient_Create), KS_NET_RW(TSynaClient, TargetHost, "string"),
    KS_NET_RW(TSynaClient, TargetPort, "string"),     KS_NET_RW(TSynaClient, IPInterface, "string"),
    KS_NET_RW(TSynaClient, Timeout, "integer"),       KS_NET_RW(TSynaClient, UserName, "string"),
    KS_NET_RW(TSynaClient, Password, "string"),
};

// Default-constructs T; it serves TObject.Create and TBlockSocket.Create on every socket class.
template <class T> rtl::TObject* make(NativeCall&) {
    return new T;
}
template <class T> rtl::TObject* makeAlternate(NativeCall& c) {
    // Passes argument 1, the Stub of CreateAlternate, to T's constructor.
    return new T(str(c, 1));
}
// Every socket class is made by TObject's constructor and both of
// TBlockSocket's, each registering the socket with the live-socket registry.
#define KS_SOCKET_FACTORIES(T)                                                                     \
    const FactoryDecl k##T##Factories[] = {{"TObject.Create", make<T>},                            \
                                           {"TBlockSocket.Create", make<T>},                       \
                                           {"TBlockSocket.CreateAlternate", makeAlternate<T>}};
// The factory is found by the class being created together with the constructor's name. So
// TTCPBlockSocket.Create, inherited from TBlockSocket, still builds a TTCPBlockSocket through
// make<TTCPBlockSocket>.
KS_SOCKET_FACTORIES(TBlockSocket)
KS_SOCKET_FACTORIES(TSocksBlockSocket)
KS_SOCKET_FACTORIES(TTCPBlockSocket)
KS_SOCKET_FACTORIES(TDgramBlockSocket)
KS_SOCKET_FACTORIES(TUDPBlockSocket)
const FactoryDecl kTSynaOptionFactories[] = {{"TObject.Create", make<TSynaOption>}};
// TSynaClient's own Create and TObject's Create both default-construct a client.
const FactoryDecl kTSynaClientFactories[] = {{"TObject.Create", make<TSynaClient>},
                                             {"TSynaClient.Create", make<TSynaClient>}};

const ClassTable kTSynaOption = {"TSynaOption",       "TObject", &TSynaOption::staticClassInfo,
                                 kTSynaOptionMembers, nullptr,   kTSynaOptionFactories};
// The TLS layer is made by a socket for each connection; scripts only name it.
const ClassTable kTCustomSSL = {"TCustomSSL", "TObject", &TCustomSSL::staticClassInfo,
                                {},           nullptr,   {}};
// The root of the socket chain under TObject; every class below it inherits its members.
const ClassTable kTBlockSocket = {"TBlockSocket",       "TObject", &TBlockSocket::staticClassInfo,
                                  kTBlockSocketMembers, nullptr,   kTBlockSocketFactories};
const ClassTable kTSocksBlockSocket = {
    "TSocksBlockSocket",       "TBlockSocket", &TSocksBlockSocket::staticClassInfo,
    kTSocksBlockSocketMembers, nullptr,        kTSocksBlockSocketFactories};
const ClassTable kTTCPBlockSocket = {"TTCPBlockSocket",
                                     "TSocksBlockSocket",
                                     &TTCPBlockSocket::staticClassInfo,
                                     kTTCPBlockSocketMembers,
                                     nullptr,
                                     kTTCPBlockSocketFactories};
// Has no members of its own. It passes TSocksBlockSocket's members on to TUDPBlockSocket, and has
// its own factories so scripts can create it.
const ClassTable kTDgramBlockSocket = {"TDgramBlockSocket",
                                       "TSocksBlockSocket",
                                       &TDgramBlockSocket::staticClassInfo,
                                       {},
                                       nullptr,
                                       kTDgramBlockSocketFactories};
// TUDPBlockSocket inherits through TDgramBlockSocket and TSocksBlockSocket from TBlockSocket, so a
// UDP socket in a script also has the SOCKS members.
const ClassTable kTUDPBlockSocket = {"TUDPBlockSocket",
                                     "TDgramBlockSocket",
                                     &TUDPBlockSocket::staticClassInfo,
                                     kTUDPBlockSocketMembers,
                                     nullptr,
                                     kTUDPBlockSocketFactories};
// TSynaClient is not a socket: it descends from TObject directly and holds only connection
// settings.
const ClassTable kTSynaClient = {"TSynaClient",       "TObject", &TSynaClient::staticClassInfo,
                                 kTSynaClientMembers, nullptr,   kTSynaClientFactories};

} // namespace

void TPSImport_BlckSock::DeclareScriptUnit(pascal::Compiler& c) {
    // Constants and types come first, since members name TSocket, TSocketFamily, the hook types
    // and others. The classes then follow parent before child, because each class table names its
    // parent: TBlockSocket, TSocksBlockSocket, TTCPBlockSocket and TDgramBlockSocket, then
    // TUDPBlockSocket.
    declareConstants(c, kConstants);
    declareTypes(c, kTypes);
    DeclareScriptClass(c, kTSynaOption);
    DeclareScriptClass(c, kTCustomSSL);
    DeclareScriptClass(c, kTBlockSocket);
    DeclareScriptClass(c, kTSocksBlockSocket);
    DeclareScriptClass(c, kTTCPBlockSocket);
    DeclareScriptClass(c, kTDgramBlockSocket);
    DeclareScriptClass(c, kTUDPBlockSocket);
    declareTypes(c, kIPHeader);
    DeclareScriptClass(c, kTSynaClient);
}

void TPSImport_BlckSock::BindScriptUnit(pascal::Executor& exec) {
    // The same classes in the same order as DeclareScriptUnit; the constants, types and the
    // TIPHeader record need no binding.
    BindScriptClass(exec, kTSynaOption);
    BindScriptClass(exec, kTCustomSSL);
    BindScriptClass(exec, kTBlockSocket);
    BindScriptClass(exec, kTSocksBlockSocket);
    BindScriptClass(exec, kTTCPBlockSocket);
    BindScriptClass(exec, kTDgramBlockSocket);
    BindScriptClass(exec, kTUDPBlockSocket);
    BindScriptClass(exec, kTSynaClient);
}

} // namespace scriptapi
