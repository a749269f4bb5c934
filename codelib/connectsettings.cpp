/*
 * Stores the proxy setting in the settings store under Settings\Connect, in the program's own
 * section, and copies it into HTTP clients. Load and Save each switch to that section through
 * ApplicationSection and restore the caller's section when they return. The password goes through
 * net::DataProtection with the key file from keyFile(). The single instance sits behind
 * instanceLock. A start-up module step or the first ConnectSettings() call makes it, and the
 * clean-up step moves it out and destroys it, which saves it. Each ApplyConnectSettings overload
 * ends in the snapshot version.
 */
#include "codelib/connectsettings.h"

#include "codelib/httpsend.h"
#include "codelib/product.h"
#include "codelib/settings.h"
#include "codelib/settingsstore.h"

#include "platform/net/dataprotection.h"
#include "platform/rtl/codepage.h"
#include "platform/rtl/lifecycle.h"

#include <QLoggingCategory>
#include <memory>
#include <mutex>

namespace codelib {

namespace {

Q_LOGGING_CATEGORY(lcConnect, "kestrune.codelib.connect")

const QString kPath = QStringLiteral("Settings\\Connect");

// Switches to the program's own section and restores the caller's in every
// case.
class ApplicationSection {
public:
    // Saves the caller's section, then an empty name selects the program's own section; the
    // destructor restores the saved name with setRawSection, also when a read or write throws.
    ApplicationSection() : saved_(settingsStore().section()) { SetSettingsSection(QString()); }
    ~ApplicationSection() { settingsStore().setRawSection(saved_); }

private:
    QString saved_;
};

// The strings are kept as 8-bit text; rtl::toAnsi and rtl::fromAnsi convert them to and from the
// store's QString.
std::string readStr(const QString& key) {
    return rtl::toAnsi(XMLReadStr(kPath, key, QString()));
}

void writeStr(const QString& key, const std::string& value) {
    XMLWriteStr(kPath, key, rtl::fromAnsi(value));
}

// Connection settings clean up before the settings store writes the file.
constexpr int kModuleOrder = rtl::rank::ConnectSettings;

std::mutex instanceLock;
std::unique_ptr<TConnectSettings> instance;

// Made at start-up on the user-interface thread (rtl's start-up runs in
// main), saved and freed at clean-up before the settings file is written.
const bool moduleRegistered = [] {
    rtl::registerModule(
        kModuleOrder, QStringLiteral("ConnectSettings"), [] { ConnectSettings(); },
        [] {
            // The instance is moved out under the lock and destroyed when last leaves scope, after
            // the lock is released, so the destructor's Save runs without holding instanceLock.
            std::unique_ptr<TConnectSettings> last;
            {
                std::lock_guard lock(instanceLock);
                last = std::move(instance);
            }
        });
    return true;
}();

} // namespace

TConnectSettings::TConnectSettings() {
    Load();
}

TConnectSettings::~TConnectSettings() {
    Save();
}

QString TConnectSettings::keyFile() {
    return GetStorePath() + QStringLiteral("connect.key");
}

void TConnectSettings::SetPassRequest(bool value) {
    passRequest_ = value;
    if (value) PassWord.clear();
}

void TConnectSettings::Load() {
    ApplicationSection section;
    UseProxy = XMLReadBool(kPath, QStringLiteral("UseProxy"), false);
    UseAuth = XMLReadBool(kPath, QStringLiteral("UseAuth"), false);
    passRequest_ = XMLReadBool(kPath, QStringLiteral("PassRequest"), false);
    Server = readStr(QStringLiteral("Server"));
    Port = readStr(QStringLiteral("Port"));
    Login = readStr(QStringLiteral("Login"));
    PassWord.clear();
    // With PassRequest on, the stored value is not read at all, so PassWord stays empty.
    if (passRequest_) return;
    const std::string stored = readStr(QStringLiteral("PassWord"));
    if (stored.empty()) return;
    std::string clear;
    // A protected value decodes to clear text. A value that is not in protected form is taken as
    // it stands. An undecodable one leaves PassWord empty and is only logged.
    switch (net::DataProtection(keyFile()).unprotect(stored, clear)) {
    case net::DataProtection::Outcome::Unprotected:
        PassWord = clear;
        break;
    case net::DataProtection::Outcome::NotProtected:
        PassWord = stored; // written by an earlier version in clear
        break;
    case net::DataProtection::Outcome::Undecodable:
        qCWarning(lcConnect) << "The stored proxy password cannot be decoded with this user's key;"
                                " it has to be entered again.";
        break;
    }
}

void TConnectSettings::Save() {
    ApplicationSection section;
    XMLWriteBool(kPath, QStringLiteral("UseProxy"), UseProxy);
    XMLWriteBool(kPath, QStringLiteral("UseAuth"), UseAuth);
    XMLWriteBool(kPath, QStringLiteral("PassRequest"), passRequest_);
    writeStr(QStringLiteral("Server"), Server);
    writeStr(QStringLiteral("Port"), Port);
    writeStr(QStringLiteral("Login"), Login);
    std::string stored;
    // An empty string is written whenever nothing should be kept (PassRequest on, no password, or
    // protection failed), and it overwrites any earlier stored value.
    if (!passRequest_ && !PassWord.empty()) {
        if (auto p = net::DataProtection(keyFile()).protect(PassWord))
            stored = *p;
        else
            qCWarning(lcConnect) << "The proxy password is not stored: the key file" << keyFile()
                                 << "cannot be made or read.";
    }
    writeStr(QStringLiteral("PassWord"), stored);
}

TConnectSettings& ConnectSettings() {
    std::lock_guard lock(instanceLock);
    // The first caller makes the instance, and so runs Load, while instanceLock is held.
    if (!instance) instance = std::make_unique<TConnectSettings>();
    return *instance;
}

TConnectSnapshot TConnectSettings::Snapshot() const {
    return {UseProxy, UseAuth, passRequest_, Server, Port, Login, PassWord};
}

void ApplyConnectSettings(const TConnectSnapshot& s, THTTPSend& http) {
    // Example: with UseProxy on and UseAuth off, host and port are set and the second test clears
    // user and password. With UseProxy off, all four fields are cleared.
    if (s.UseProxy) {
        http.ProxyHost = s.Server;
        http.ProxyPort = s.Port;
        if (s.UseAuth) {
            http.ProxyUser = s.Login;
            http.ProxyPass = s.PassWord;
        }
    } else {
        http.ProxyHost.clear();
        http.ProxyPort.clear();
    }
    if (!s.UseProxy || !s.UseAuth) {
        http.ProxyUser.clear();
        http.ProxyPass.clear();
    }
}

void ApplyConnectSettings(const TConnectSettings& settings, THTTPSend& http) {
    ApplyConnectSettings(settings.Snapshot(), http);
}

void ApplyConnectSettings(THTTPSend& http) {
    ApplyConnectSettings(ConnectSettings(), http);
}

} // namespace codelib
