#include "platform/net/netcoding.h"

#include "platform/net/prefault.h"

#include "platform/rtl/streammemory.h"

#include <algorithm>
#include <optional>
#include <zlib.h>

namespace net {

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
}

size_t EncodedBase64Size(size_t n) {
    return (n + 2) / 3 * 4;
}

void EncodeBase64Into(std::string_view data, char* out) {
    size_t i = 0;
    for (; i + 3 <= data.size(); i += 3) {
        const uint32_t v = uint32_t(uint8_t(data[i])) << 16 | uint32_t(uint8_t(data[i + 1])) << 8 |
                           uint8_t(data[i + 2]);
        *out++ = kAlphabet[v >> 18];
        *out++ = kAlphabet[(v >> 12) & 63];
        *out++ = kAlphabet[(v >> 6) & 63];
        *out++ = kAlphabet[v & 63];
    }
    if (i < data.size()) {
        uint32_t v = uint32_t(uint8_t(data[i])) << 16;
        if (i + 1 < data.size()) v |= uint32_t(uint8_t(data[i + 1])) << 8;
        *out++ = kAlphabet[v >> 18];
        *out++ = kAlphabet[(v >> 12) & 63];
        *out++ = i + 1 < data.size() ? kAlphabet[(v >> 6) & 63] : '=';
        *out++ = '=';
    }
}

std::string EncodeBase64(std::string_view data) {
    std::string out(EncodedBase64Size(data.size()), '\0');
    EncodeBase64Into(data, out.data());
    return out;
}

std::optional<std::string> DecodeBase64(std::string_view text) {
    std::string out;
    uint32_t acc = 0;
    int bits = 0, pad = 0, count = 0;
    for (const char c : text) {
        if (c == '\r' || c == '\n') continue;
        int v;
        if (c >= 'A' && c <= 'Z')
            v = c - 'A';
        else if (c >= 'a' && c <= 'z')
            v = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            v = c - '0' + 52;
        else if (c == '+')
            v = 62;
        else if (c == '/')
            v = 63;
        else if (c == '=') {
            ++pad;
            ++count;
            continue;
        } else
            return std::nullopt;
        if (pad) return std::nullopt; // data after padding
        ++count;
        acc = (acc << 6) | uint32_t(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += char((acc >> bits) & 0xFF);
        }
    }
    if (count % 4 != 0 || pad > 2) return std::nullopt;
    return out;
}

bool GunzipLimited(std::string_view data, int64_t limit, std::string& out) {
    out.clear();
    if (data.size() < 18 || uint8_t(data[0]) != 0x1F || uint8_t(data[1]) != 0x8B) return false;
    z_stream z{};
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) return false;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size() > UINT32_MAX ? UINT32_MAX : data.size());
    char chunk[65536];
    int rc = Z_OK;
    while (rc == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(chunk);
        z.avail_out = sizeof chunk;
        rc = inflate(&z, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        const size_t produced = sizeof chunk - z.avail_out;
        if (static_cast<int64_t>(out.size() + produced) > limit) {
            rc = Z_MEM_ERROR;
            break;
        }
        out.append(chunk, produced);
        if (rc == Z_OK && produced == 0 && z.avail_in == 0) {
            rc = Z_BUF_ERROR; // cut short
            break;
        }
    }
    inflateEnd(&z);
    if (rc != Z_STREAM_END) {
        out.clear();
        return false;
    }
    return true;
}

namespace {

// The decoder writes through this view of its output, so the body can be
// decoded into a string or straight into a memory stream.
// room(n) hands out n bytes after the end for the decoder to fill, and
// commit(k) keeps the first k of them.
struct StringOut {
    std::string& s;
    size_t at = 0;
    size_t size() const { return s.size(); }
    size_t capacity() const { return s.capacity(); }
    void reserve(size_t n) { s.reserve(n); }
    void resize(size_t n) { s.resize(n); }
    char* room(size_t n) {
        at = s.size();
        s.resize(at + n);
        return s.data() + at;
    }
    void commit(size_t n) { s.resize(at + n); }
    char* data() { return s.data(); }
    void release() {
        s.clear();
        s.shrink_to_fit();
    }
};

struct StreamOut {
    rtl::TMemoryStream& m;
    size_t size() const { return size_t(m.Size()); }
    size_t capacity() const { return size_t(m.Capacity()); }
    void reserve(size_t n) {
        if (int64_t(n) > m.Capacity()) m.SetCapacity(int64_t(n));
    }
    void resize(size_t n) { m.SetSize(int64_t(n)); }
    // Not zeroed first: the decoder writes every byte it hands back.
    char* room(size_t n) {
        const int64_t end = m.Size() + int64_t(n);
        if (end > m.Capacity())
            m.SetCapacity(std::max<int64_t>(end, m.Capacity() + m.Capacity() / 2));
        return m.TailRoom(int64_t(n));
    }
    void commit(size_t n) { m.CommitTail(int64_t(n)); }
    char* data() { return m.Memory(); }
    void release() { m.Clear(); }
};

template <class Out>
TInflateResult inflateInto(std::string_view data, TInflateFormat format, int64_t limit, Out out,
                           std::string* why) {
    out.resize(0);
    std::optional<TPrefault> prefault; // see below
    auto fail = [&](TInflateResult r, const std::string& text) {
        prefault.reset(); // before the block goes
        out.release();
        if (why) *why = text;
        return r;
    };
    if (format == TInflateFormat::DeflateAny) {
        // A zlib stream starts with a header whose check bits make the
        // first two bytes a multiple of 31, with method 8.
        const bool zlib = data.size() >= 2 && (uint8_t(data[0]) & 0x0F) == 8 &&
                          ((uint8_t(data[0]) << 8) | uint8_t(data[1])) % 31 == 0;
        format = zlib ? TInflateFormat::Zlib : TInflateFormat::Raw;
    }
    const int bits = format == TInflateFormat::Gzip   ? 16 + MAX_WBITS
                     : format == TInflateFormat::Zlib ? MAX_WBITS
                                                      : -MAX_WBITS;
    z_stream z{};
    if (inflateInit2(&z, bits) != Z_OK)
        return fail(TInflateResult::Corrupt, "zlib failed to start");
    // A gzip member ends with its size (modulo 4 GiB): room for that much at
    // once, when it is within the limit, spares the copies of growing.
    int64_t expect = int64_t(data.size()) * 4 + 65536;
    if (format == TInflateFormat::Gzip && data.size() >= 18) {
        const auto* t = reinterpret_cast<const unsigned char*>(data.data() + data.size() - 4);
        const int64_t isize =
            int64_t(t[0]) | int64_t(t[1]) << 8 | int64_t(t[2]) << 16 | int64_t(t[3]) << 24;
        if (isize >= int64_t(data.size()) / 2) expect = isize + 1;
    }
    out.reserve(static_cast<size_t>(std::min<int64_t>(limit + 1, expect)));
    // The room is placed ahead of the decoder while it works; it is
    // stopped before the block could move (a body that decodes to more than
    // it said).
    prefault.emplace(out.data() + out.size(), int64_t(out.capacity() - out.size()));
    size_t fed = 0;
    constexpr size_t kStep = 256 * 1024;
    int rc = Z_OK;
    for (;;) {
        if (z.avail_in == 0 && fed < data.size()) {
            const size_t n = std::min<size_t>(data.size() - fed, 1u << 30);
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data() + fed));
            z.avail_in = static_cast<uInt>(n);
            fed += n;
        }
        const size_t old = out.size();
        // Within the room reserved while there is some, so the output is
        // never moved for a last few bytes.
        const size_t room = out.capacity() - old;
        if (room == 0) prefault.reset();
        const size_t step = room > 0 ? std::min(kStep, room) : kStep;
        z.next_out = reinterpret_cast<Bytef*>(out.room(step));
        z.avail_out = static_cast<uInt>(step);
        rc = inflate(&z, Z_NO_FLUSH);
        out.commit(step - z.avail_out);
        if (static_cast<int64_t>(out.size()) > limit) {
            inflateEnd(&z);
            return fail(TInflateResult::TooLarge,
                        "decodes to more than " + std::to_string(limit) + " bytes");
        }
        if (rc == Z_STREAM_END) break;
        if (rc == Z_OK) continue;
        if (rc == Z_BUF_ERROR && z.avail_in == 0 && fed == data.size()) {
            inflateEnd(&z);
            return fail(TInflateResult::Corrupt, "cut short");
        }
        const std::string text = z.msg ? z.msg : "damaged data";
        inflateEnd(&z);
        return fail(TInflateResult::Corrupt, text);
    }
    inflateEnd(&z);
    return TInflateResult::Ok;
}

} // namespace

TInflateResult InflateLimited(std::string_view data, TInflateFormat format, int64_t limit,
                              std::string& out, std::string* why) {
    return inflateInto(data, format, limit, StringOut{out}, why);
}

TInflateResult InflateLimited(std::string_view data, TInflateFormat format, int64_t limit,
                              rtl::TMemoryStream& out, std::string* why) {
    out.SetPosition(0);
    return inflateInto(data, format, limit, StreamOut{out}, why);
}

} // namespace net
