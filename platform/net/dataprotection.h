#pragma once
// Secrets kept in settings files, bound to the user account: encrypted with
// AES-256-GCM under a random key in a file only the user can read (created
// on first use, mode 0600). The protected form is Base64 text; without the
// key file it cannot be turned back into the secret.

#include <QString>
#include <optional>
#include <string>

namespace net {

class DataProtection {
public:
    // keyFile: where the user's key lives (its folder must exist).
    explicit DataProtection(QString keyFile) : keyFile_(std::move(keyFile)) {}

    // The protected form of secret; nullopt when the key cannot be made or
    // read (the caller then stores nothing).
    std::optional<std::string> protect(const std::string& secret) const;

    enum class Outcome { Unprotected, NotProtected, Undecodable };
    // Unprotected: text was in the protected form and secret holds the clear
    // value. NotProtected: text is not in that form (secret untouched).
    // Undecodable: the form is ours but the key is missing or the text was
    // changed (secret empty).
    Outcome unprotect(const std::string& text, std::string& secret) const;

    const QString& keyFile() const { return keyFile_; }

private:
    std::optional<std::string> key(bool create) const;
    QString keyFile_;
};

} // namespace net
