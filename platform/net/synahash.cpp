/*
 * Provides checksums and digests that return raw binary strings. CRC-32 and CRC-16 use lookup
 * tables built at compile time. MD5, SHA-1 and their HMACs go through OpenSSL's EVP and HMAC
 * calls. MD4 is computed by an in-file block class fed through update and closed by finish. The
 * long-hash variants feed the value repeatedly until a given byte count is reached.
 */
#include "platform/net/synahash.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace net::syna {

namespace {

// Each entry is the byte run through eight bit-wise steps, least significant bit first, with Poly
// in reflected form. constexpr builds the tables at compile time.
template <typename T, T Poly> constexpr std::array<T, 256> reflectedTable() {
    std::array<T, 256> t{};
    for (unsigned i = 0; i < 256; ++i) {
        T c = T(i);
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? T((c >> 1) ^ Poly) : T(c >> 1);
        t[i] = c;
    }
    return t;
}

constexpr auto kCrc32 = reflectedTable<uint32_t, 0xEDB88320u>();
constexpr auto kCrc16 = reflectedTable<uint16_t, 0x8408u>();

// Hashes value repeated up to len bytes (or value once when len < 0).
std::string digest(const EVP_MD* md, std::string_view value, int64_t len) {
    // Example: "abc" with len 7 hashes "abcabca". With len 0, or with an empty value, nothing is
    // fed, which gives the hash of empty input. EVP_DigestFinal_ex sets size to the digest length,
    // 16 for MD5 and 20 for SHA-1.
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    EVP_DigestInit_ex(ctx, md, nullptr);
    if (len < 0) {
        EVP_DigestUpdate(ctx, value.data(), value.size());
    } else if (!value.empty()) {
        for (int64_t done = 0; done < len;) {
            const size_t n = size_t(std::min<int64_t>(int64_t(value.size()), len - done));
            EVP_DigestUpdate(ctx, value.data(), n);
            done += int64_t(n);
        }
    }
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned size = 0;
    EVP_DigestFinal_ex(ctx, out, &size);
    EVP_MD_CTX_free(ctx);
    return std::string(reinterpret_cast<char*>(out), size);
}

std::string hmac(const EVP_MD* md, std::string_view text, std::string_view key) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned size = 0;
    // An empty key or text is passed as a pointer to this byte with length zero, so HMAC never
    // gets a null data pointer.
    static const unsigned char none = 0;
    HMAC(md, key.empty() ? static_cast<const void*>(&none) : key.data(), int(key.size()),
         text.empty() ? &none : reinterpret_cast<const unsigned char*>(text.data()), text.size(),
         out, &size);
    return std::string(reinterpret_cast<char*>(out), size);
}

// MD4 (RFC 1320). OpenSSL 3 keeps it in the legacy provider, which a system
// need not load, so the digest is computed here.
class Md4 {
public:
    // total_ counts every byte fed, padding included; finish reads it before padding. Each full
    // 64-byte block is transformed as soon as it is filled.
    void update(const unsigned char* p, size_t n) {
        total_ += n;
        while (n) {
            const size_t take = std::min(n, size_t(64) - fill_);
            std::memcpy(block_ + fill_, p, take);
            fill_ += take;
            p += take;
            n -= take;
            if (fill_ == 64) {
                transform(block_);
                fill_ = 0;
            }
        }
    }
    // Appends 0x80 and zeros up to 56 bytes of the block, then the 64-bit bit count, low byte
    // first. The last update fills the block and transforms it. The state words are written out
    // little-endian. finish changes the state, so each Md4 yields one digest.
    std::string finish() {
        const uint64_t bits = total_ * 8;
        const unsigned char one = 0x80, zero = 0;
        update(&one, 1);
        while (fill_ != 56)
            update(&zero, 1);
        unsigned char length[8];
        for (int i = 0; i < 8; ++i)
            length[i] = static_cast<unsigned char>(bits >> (8 * i));
        update(length, 8);
        std::string out(16, '\0');
        for (int i = 0; i < 16; ++i)
            out[size_t(i)] = char(state_[i / 4] >> (8 * (i % 4)));
        return out;
    }

private:
    static uint32_t rotl(uint32_t x, int s) { return (x << s) | (x >> (32 - s)); }
    void transform(const unsigned char* b) {
        uint32_t x[16];
        for (int i = 0; i < 16; ++i)
            x[i] = uint32_t(b[4 * i]) | uint32_t(b[4 * i + 1]) << 8 | uint32_t(b[4 * i + 2]) << 16 |
                   uint32_t(b[4 * i + 3]) << 24;
        uint32_t a = state_[0], bb = state_[1], c = state_[2], d = state_[3];
        auto f = [](uint32_t x, uint32_t y, uint32_t z) { return (x & y) | (~x & z); };
        auto g = [](uint32_t x, uint32_t y, uint32_t z) { return (x & y) | (x & z) | (y & z); };
        auto h = [](uint32_t x, uint32_t y, uint32_t z) { return x ^ y ^ z; };
        static constexpr int s1[4] = {3, 7, 11, 19}, s2[4] = {3, 5, 9, 13}, s3[4] = {3, 9, 11, 15};
        // Step i updates *r[i % 4], with the next three in rotation as the inputs. This gives the
        // standard a, d, c, b order with no rotation code.
        uint32_t* r[4] = {&a, &d, &c, &bb}; // the rotating roles a, d, c, b
        for (int i = 0; i < 16; ++i) {
            uint32_t& t = *r[i % 4];
            const uint32_t &p = *r[(i + 3) % 4], &q = *r[(i + 2) % 4], &u = *r[(i + 1) % 4];
            t = rotl(t + f(p, q, u) + x[i], s1[i % 4]);
        }
        for (int i = 0; i < 16; ++i) {
            uint32_t& t = *r[i % 4];
            const uint32_t &p = *r[(i + 3) % 4], &q = *r[(i + 2) % 4], &u = *r[(i + 1) % 4];
            // Round 2 reads the words in column order (0, 4, 8, 12, 1, 5, ...) and adds the
            // round-2 constant.
            t = rotl(t + g(p, q, u) + x[i / 4 + 4 * (i % 4)] + 0x5A827999u, s2[i % 4]);
        }
        // Round 3 reads the words in bit-reversed index order.
        static constexpr int k3[16] = {0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7, 15};
        for (int i = 0; i < 16; ++i) {
            uint32_t& t = *r[i % 4];
            const uint32_t &p = *r[(i + 3) % 4], &q = *r[(i + 2) % 4], &u = *r[(i + 1) % 4];
            t = rotl(t + h(p, q, u) + x[k3[i]] + 0x6ED9EBA1u, s3[i % 4]);
        }
        state_[0] += a;
        state_[1] += bb;
        state_[2] += c;
        state_[3] += d;
    }

    // The MD4 initial chaining values. transform adds each block's result onto them.
    uint32_t state_[4] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u};
    unsigned char block_[64];
    size_t fill_ = 0;
    uint64_t total_ = 0;
};

} // namespace

int32_t UpdateCrc32(uint8_t value, int32_t crc32) {
    const auto c = uint32_t(crc32);
    // Computed as uint32_t so that >> 8 shifts in zeros. Shifting the signed int32_t would copy
    // the sign bit.
    return int32_t(kCrc32[(c ^ value) & 0xFF] ^ (c >> 8));
}

int32_t Crc32(std::string_view value) {
    // Starts from all ones and complements at the end, so "123456789" gives 0xCBF43926. The result
    // is returned as a signed 32-bit value.
    int32_t c = int32_t(0xFFFFFFFFu);
    for (const char ch : value)
        c = UpdateCrc32(static_cast<uint8_t>(ch), c);
    return int32_t(~uint32_t(c));
}

uint16_t UpdateCrc16(uint8_t value, uint16_t crc16) {
    return uint16_t(kCrc16[(crc16 ^ value) & 0xFF] ^ (crc16 >> 8));
}

uint16_t Crc16(std::string_view value) {
    // Starts from 0xFFFF and is returned without a final complement.
    uint16_t c = 0xFFFF;
    for (const char ch : value)
        c = UpdateCrc16(static_cast<uint8_t>(ch), c);
    return c;
}

std::string MD4(std::string_view value) {
    Md4 m;
    m.update(reinterpret_cast<const unsigned char*>(value.data()), value.size());
    return m.finish();
}

std::string MD5(std::string_view value) {
    return digest(EVP_md5(), value, -1);
}
std::string SHA1(std::string_view value) {
    return digest(EVP_sha1(), value, -1);
}
std::string HMAC_MD5(std::string_view text, std::string_view key) {
    return hmac(EVP_md5(), text, key);
}
std::string HMAC_SHA1(std::string_view text, std::string_view key) {
    return hmac(EVP_sha1(), text, key);
}
std::string MD5LongHash(std::string_view value, int len) {
    // A negative len is clamped to 0, which gives the hash of empty input rather than hashing
    // value once.
    return digest(EVP_md5(), value, std::max(len, 0));
}
std::string SHA1LongHash(std::string_view value, int len) {
    return digest(EVP_sha1(), value, std::max(len, 0));
}

} // namespace net::syna
