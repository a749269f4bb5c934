/*
 * Encrypts secrets with AES-256-GCM under a per-user 32-byte key kept in keyFile_, and returns
 * Base64 of the magic, a random nonce, the tag and the cipher text. protect creates the key file
 * when it is missing, while unprotect only reads it, so a missing key ends in Undecodable. The
 * magic is also fed to GCM as authenticated data, so changing it breaks the tag.
 */
#include "platform/net/dataprotection.h"

#include "platform/net/netcoding.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

namespace net {

namespace {

// Layout of the protected bytes: magic, nonce, tag, cipher text.
constexpr char kMagic[4] = {'K', 'S', 'P', '1'};
// 32 bytes for AES-256 and a 12-byte GCM nonce, so kHeader is 4 + 12 + 16 = 32 bytes in front of
// the cipher text.
constexpr int kKeySize = 32, kNonceSize = 12, kTagSize = 16;
constexpr int kHeader = 4 + kNonceSize + kTagSize;

std::optional<std::string> readKeyFile(const QByteArray& path) {
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    // One byte larger than a key, so a longer file reads 33 bytes and fails the size check instead
    // of being cut to a valid-looking key.
    std::string key(kKeySize + 1, '\0');
    // A key others could read or that is not ours protects nothing.
    const bool usable = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
                        (st.st_mode & 077) == 0;
    // One read only: a short read, a failed read or an unusable file all end in the n != kKeySize
    // rejection below.
    const ssize_t n = usable ? ::read(fd, key.data(), key.size()) : -1;
    ::close(fd);
    if (n != kKeySize) return std::nullopt;
    key.resize(kKeySize);
    return key;
}

} // namespace

std::optional<std::string> DataProtection::key(bool create) const {
    const QByteArray path = QFile::encodeName(keyFile_);
    if (auto k = readKeyFile(path)) return k;
    if (!create) return std::nullopt;
    std::string key(kKeySize, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(key.data()), kKeySize) != 1)
        return std::nullopt;
    const int fd =
        ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    // O_EXCL makes creation race-free: if another process created the file after the first read,
    // EEXIST leads to reading its key, so both use the same one.
    if (fd < 0) return errno == EEXIST ? readKeyFile(path) : std::nullopt;
    const bool ok = ::write(fd, key.data(), key.size()) == kKeySize && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok) {
        ::unlink(path.constData());
        return std::nullopt;
    }
    return key;
}

std::optional<std::string> DataProtection::protect(const std::string& secret) const {
    const auto k = key(true);
    if (!k) return std::nullopt;
    // A 5-byte secret gives a 37-byte blob, which Base64 turns into 52 characters.
    std::string blob(kHeader + secret.size(), '\0');
    std::copy(kMagic, kMagic + 4, blob.begin());
    auto* nonce = reinterpret_cast<unsigned char*>(blob.data() + 4);
    auto* tag = nonce + kNonceSize;
    auto* cipher = tag + kTagSize;
    if (RAND_bytes(nonce, kNonceSize) != 1) return std::nullopt;
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int len = 0, fin = 0;
    bool ok =
        ctx &&
        EVP_EncryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr,
                           reinterpret_cast<const unsigned char*>(k->data()), nonce) == 1 &&
        EVP_EncryptUpdate(ctx, nullptr, &len, reinterpret_cast<const unsigned char*>(kMagic), 4) ==
            1 &&
        EVP_EncryptUpdate(ctx, cipher, &len, reinterpret_cast<const unsigned char*>(secret.data()),
                          static_cast<int>(secret.size())) == 1 &&
        EVP_EncryptFinal_ex(ctx, cipher + len, &fin) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, kTagSize, tag) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok) return std::nullopt;
    return EncodeBase64(blob);
}

DataProtection::Outcome DataProtection::unprotect(const std::string& text,
                                                  std::string& secret) const {
    const auto blob = DecodeBase64(text);
    // Text that is not Base64, is shorter than the header or lacks the magic is taken as a plain
    // value, and secret is left as it was.
    if (!blob || blob->size() < size_t(kHeader) || !std::equal(kMagic, kMagic + 4, blob->begin()))
        return Outcome::NotProtected;
    secret.clear();
    const auto k = key(false);
    if (!k) return Outcome::Undecodable;
    const auto* nonce = reinterpret_cast<const unsigned char*>(blob->data() + 4);
    const auto* tag = nonce + kNonceSize;
    const auto* cipher = tag + kTagSize;
    const int cipherLen = static_cast<int>(blob->size() - kHeader);
    // Sixteen bytes of spare room past the cipher text's length for the decrypt calls to write
    // into.
    std::string clear(static_cast<size_t>(cipherLen) + 16, '\0');
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int len = 0, fin = 0;
    bool ok =
        ctx &&
        EVP_DecryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr,
                           reinterpret_cast<const unsigned char*>(k->data()), nonce) == 1 &&
        EVP_DecryptUpdate(ctx, nullptr, &len, reinterpret_cast<const unsigned char*>(kMagic), 4) ==
            1 &&
        EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char*>(clear.data()), &len, cipher,
                          cipherLen) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, kTagSize, const_cast<unsigned char*>(tag)) ==
            1 &&
        EVP_DecryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(clear.data()) + len, &fin) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok) return Outcome::Undecodable;
    // Trims the spare room so the secret holds only the decrypted bytes.
    clear.resize(static_cast<size_t>(len + fin));
    secret = std::move(clear);
    return Outcome::Unprotected;
}

} // namespace net
