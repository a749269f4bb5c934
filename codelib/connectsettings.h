#pragma once
// TConnectSettings: the process's proxy setting, kept in the settings store
// under Application\Settings\Connect. The password is stored only in a form
// protected by the user's key (net::DataProtection, key file "connect.key"
// beside Settings.xml, readable by the user alone), never in clear; a clear
// value left by an earlier version is still read and is stored protected at
// the next save. With PassRequest on no password is stored at all.

#include <QString>
#include <string>

namespace codelib {

class THTTPSend;

// A copy of the proxy setting, for a worker thread. It is taken on the
// user-interface thread (which alone reads and writes TConnectSettings)
// and handed to the worker, which then owns it.
struct TConnectSnapshot {
    bool UseProxy = false;
    bool UseAuth = false;
    bool PassRequest = false;
    std::string Server;
    std::string Port;
    std::string Login;
    std::string PassWord;
};

class TConnectSettings {
public:
    // Reads the settings at once (Load).
    TConnectSettings();
    // Writes them (Save).
    ~TConnectSettings();
    TConnectSettings(const TConnectSettings&) = delete;
    TConnectSettings& operator=(const TConnectSettings&) = delete;

    void Load();
    void Save();

    bool UseProxy = false;
    bool UseAuth = false;
    std::string Server;
    std::string Port;
    std::string Login;
    std::string PassWord;

    bool PassRequest() const { return passRequest_; }
    // Switching it on also forgets the password.
    void SetPassRequest(bool value);

    // The copy a worker gets (take it on the user-interface thread).
    TConnectSnapshot Snapshot() const;

    // The file holding the user's key for the password.
    static QString keyFile();

private:
    bool passRequest_ = false;
};

// The instance. The program's start-up makes and loads it on the
// user-interface thread (a module step), so no worker ever reads the
// settings store; without that step (tools, tests) the first call makes it.
// It is for the user-interface thread: workers get a Snapshot. The
// program's clean-up frees it (and so saves it) before the settings file is
// written.
TConnectSettings& ConnectSettings();

// Copies the proxy setting into an HTTP client.
void ApplyConnectSettings(const TConnectSnapshot& settings, THTTPSend& http);
void ApplyConnectSettings(const TConnectSettings& settings, THTTPSend& http);
void ApplyConnectSettings(THTTPSend& http);

} // namespace codelib
