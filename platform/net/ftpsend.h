#pragma once
// TFTPSend: an FTP client (RFC 959) with passive (PASV, EPSV) and active
// (PORT, EPRT) data connections, resume (REST), binary and ASCII types,
// firewall logins, and TLS on the control and data connections (AUTH TLS
// or implicit TLS, PBSZ/PROT, RFC 4217). Files go to and from DataStream,
// or straight to and from the local file DirectFileName with DirectFile.
//
// The client keeps to safe forms where a server could steer it: passive
// data connections go to the control connection's peer whatever address a
// PASV reply names (the named address is kept in DataIP for server-to-
// server transfers only); an active data connection is accepted only from
// the control connection's peer; a command with CR, LF or NUL in it is
// refused before anything is sent; a reply must arrive whole within twice
// Timeout and within kMaxReplyLines lines, and a listing within
// kMaxListingSize bytes; a refused AUTH TLS fails the login instead of
// sending the password in clear; the status hook sees "PASS ****".

#include "platform/net/ftplist.h"
#include "platform/net/synaclient.h"
#include "platform/net/tcpblocksocket.h"
#include "platform/rtl/streammemory.h"
#include "platform/rtl/stringlist.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace net {

inline constexpr const char* cFtpProtocol = "21";
inline constexpr const char* cFtpDataProtocol = "20";
inline constexpr int32_t FTP_OK = 255;
inline constexpr int32_t FTP_ERR = 254;

class TFTPSend : public TSynaClient {
    KS_RTL_CLASS(TFTPSend, "TFTPSend", TSynaClient)
public:
    // Sender, true for a reply line (false for a command sent), the text.
    using StatusHook = std::function<void(TFTPSend*, bool response, const std::string& value)>;

    static constexpr int kMaxReplyLines = 1000;
    static constexpr int64_t kMaxListingSize = 64 << 20;

    TFTPSend();
    ~TFTPSend() override;

    // Reads one reply (all lines of a multi-line one) into FullResult,
    // ResultCode and ResultString; answers ResultCode, 0 when no reply came
    // (Sock's LastError says why).
    virtual int ReadResult();
    // Takes the address and port of a PASV / EPSV reply into DataIP and
    // DataPort (DataPort empty when the reply holds none).
    virtual void ParseRemote(const std::string& value);
    virtual void ParseRemoteEPSV(const std::string& value);
    // Sends a command and reads its reply; answers ResultCode (0 when the
    // command was refused or nothing came back).
    virtual int FTPCommand(const std::string& value);
    // Connects (to FWHost when set), TLS as AutoTLS/FullSSL ask, the login
    // of FWMode, PBSZ/PROT with TLS, and the REST probe for CanResume.
    virtual bool Login();
    virtual bool Logout();
    // Sends ABOR and stops the data connection's wait (from any thread).
    virtual void Abort();
    // The same preceded by the Telnet interrupt and synch (IAC IP, IAC DM).
    virtual void TelnetAbort();
    // LIST (or NLST with nameList) into DataStream and FtpList.
    virtual bool List(const std::string& directory, bool nameList);
    virtual bool RetrieveFile(const std::string& fileName, bool restore);
    virtual bool StoreFile(const std::string& fileName, bool restore);
    virtual bool StoreUniqueFile();
    virtual bool AppendFile(const std::string& fileName);
    virtual bool RenameFile(const std::string& oldName, const std::string& newName);
    virtual bool DeleteFile(const std::string& fileName);
    // SIZE; -1 when the server does not tell.
    virtual int64_t FileSize(const std::string& fileName);
    virtual bool NoOp();
    virtual bool ChangeWorkingDir(const std::string& directory);
    virtual bool ChangeToParentDir();
    virtual bool ChangeToRootDir();
    virtual bool DeleteDir(const std::string& directory);
    virtual bool CreateDir(const std::string& directory);
    // The directory of the PWD reply, empty when there is none.
    virtual std::string GetCurrentDir();
    // The data connection of a transfer whose command was answered with
    // 1xx: reads it to its end into dest / writes source from its position,
    // then reads the transfer's closing reply.
    virtual bool DataRead(rtl::TStream* dest);
    virtual bool DataWrite(rtl::TStream* source);
    // The login sequence of FWMode (C++ only).
    virtual bool CustomLogon();

    int ResultCode() const { return resultCode_; }
    const std::string& ResultString() const { return resultString_; }
    rtl::TStringList* FullResult() const { return fullResult_.get(); }
    TTCPBlockSocket* Sock() const { return sock_.get(); }
    TTCPBlockSocket* DSock() const { return dsock_.get(); }
    rtl::TMemoryStream* DataStream() const { return dataStream_.get(); }
    const std::string& DataIP() const { return dataIP_; }
    const std::string& DataPort() const { return dataPort_; }
    bool CanResume() const { return canResume_; }
    TFTPList* FtpList() const { return ftpList_.get(); }
    bool IsTLS() const { return isTLS_; }
    bool IsDataTLS() const { return isDataTLS_; }

    std::string Account;
    // Firewall (proxy) to log in through; FWMode picks the sequence
    // (FTP.md: 0 USER user@host, 1 SITE, 2 USER after logon, 3 OPEN,
    // 4 USER user@fwuser@host, 5 USER user@host fwuser + ACCT,
    // 6 USER fwuser@host, 7 transparent).
    std::string FWHost, FWPort = cFtpProtocol, FWUsername, FWPassword;
    int FWMode = 0;
    bool DirectFile = false;
    std::string DirectFileName; // cp1251, "\" allowed
    bool PassiveMode = true;
    // Active mode: listen on port 20 (needs the privilege) / never try EPRT
    // after a refused PORT.
    bool ForceDefaultPort = false;
    bool ForceOldPort = false;
    StatusHook OnStatus;
    bool BinaryMode = true;
    bool AutoTLS = false;  // AUTH TLS after the greeting
    bool FullSSL = false;  // TLS from the first byte (implicit TLS, port 990)
    bool TLSonData = true; // PROT P when the control connection has TLS

private:
    void status(bool response, const std::string& value);
    // True (with LastError set) when the text may not go into a command.
    bool refuse(const std::string& argument);
    bool logonStep(const std::string& user, const std::string& pass);
    bool setType();
    // Opens the data connection (passive) or the listener (active) before
    // the transfer command.
    bool dataSocket();
    // Takes the data connection (active: accepts it from the control peer;
    // TLS when IsDataTLS).
    bool dataConnect();
    bool dataRead(rtl::TStream* dest, int64_t limit);
    // dataSocket, the command (1xx), then the data.
    bool transfer(const std::string& command, rtl::TStream* stream, bool download,
                  int64_t limit = 0);
    void closeData();
    // Ends a TLS upload so that no byte of it can be lost to a reset.
    void closeUpload();
    std::string controlHost() const;

    std::unique_ptr<TTCPBlockSocket> sock_, dsock_, listener_;
    std::unique_ptr<rtl::TStringList> fullResult_;
    std::unique_ptr<rtl::TMemoryStream> dataStream_;
    std::unique_ptr<TFTPList> ftpList_;
    int resultCode_ = 0;
    std::string resultString_;
    std::string dataIP_, dataPort_;
    bool canResume_ = false;
    bool isTLS_ = false;
    bool isDataTLS_ = false;
};

// One-call transfers: log in, retrieve FileName into LocalFile (or store
// LocalFile as FileName), log out. Names of local files are cp1251 and may
// use "\".
bool FtpGetFile(const std::string& ip, const std::string& port, const std::string& fileName,
                const std::string& localFile, const std::string& user, const std::string& pass);
bool FtpPutFile(const std::string& ip, const std::string& port, const std::string& fileName,
                const std::string& localFile, const std::string& user, const std::string& pass);
// Copies a file from one server to another, the data going directly between
// them (the source passive, the target told its address with PORT).
bool FtpInterServerTransfer(const std::string& fromIP, const std::string& fromPort,
                            const std::string& fromFile, const std::string& fromUser,
                            const std::string& fromPass, const std::string& toIP,
                            const std::string& toPort, const std::string& toFile,
                            const std::string& toUser, const std::string& toPass);

} // namespace net
