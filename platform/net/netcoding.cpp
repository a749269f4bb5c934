#include "platform/net/netcoding.h"

#include "platform/net/prefault.h"

#include "platform/rtl/streammemory.h"

#include "platform/rtl/exceptions.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <span>
#include <vector>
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
    // A string grows as it is written: only the expected size is reserved.
    void reserveAtMost(int64_t, int64_t expected) { s.reserve(size_t(expected)); }
    void fit() {}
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
    // The whole of most, where the system grants that much address space;
    // else the expected size, grown as the output comes.
    void reserveAtMost(int64_t most, int64_t expected) {
        for (const int64_t n : {most, expected}) {
            if (n <= m.Capacity()) return;
            try {
                m.SetCapacity(n);
                return;
            } catch (const rtl::EStreamError&) {
            }
        }
    }
    // Gives back room far beyond the output (untouched address space, so
    // the block shrinks where it is).
    void fit() {
        if (m.Capacity() - m.Size() > int64_t(1) << 20) m.SetCapacity(m.Size());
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

// One decoder of a chain: the first reads the body, each later one what the
// one before it gives.
struct Stage {
    TInflateFormat format;
    z_stream z{};
    bool open = false, ended = false, inputDone = false;
    std::unique_ptr<char[]> buffer; // input of a later stage
    Stage(TInflateFormat f) : format(f) {}
    ~Stage() {
        if (open) inflateEnd(&z);
    }
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;
};

constexpr size_t kStagePiece = 256 * 1024;

// Fills room bytes at out from stage k of the chain, fewer only where that
// stage's stream ends; Corrupt (failed and text set) when it is damaged
// or cut short.
TInflateResult fillFrom(std::vector<std::unique_ptr<Stage>>& chain, size_t k, std::string_view data,
                        size_t& fed, char* out, size_t room, size_t& got, size_t& failed,
                        std::string& text) {
    Stage& s = *chain[k];
    got = 0;
    while (got < room && !s.ended) {
        if (s.z.avail_in == 0 && !s.inputDone) {
            if (k == 0) {
                const size_t n = std::min<size_t>(data.size() - fed, 1u << 30);
                s.z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data() + fed));
                s.z.avail_in = static_cast<uInt>(n);
                fed += n;
                s.inputDone = fed == data.size();
            } else {
                if (!s.buffer) s.buffer = std::make_unique<char[]>(kStagePiece);
                size_t n = 0;
                const TInflateResult r =
                    fillFrom(chain, k - 1, data, fed, s.buffer.get(), kStagePiece, n, failed, text);
                if (r != TInflateResult::Ok) return r;
                s.z.next_in = reinterpret_cast<Bytef*>(s.buffer.get());
                s.z.avail_in = static_cast<uInt>(n);
                s.inputDone = n < kStagePiece; // the stage before has ended
            }
        }
        if (!s.open) {
            TInflateFormat format = s.format;
            if (format == TInflateFormat::DeflateAny) {
                // A zlib stream starts with a header whose check bits make
                // the first two bytes a multiple of 31, with method 8.
                const Bytef* p = s.z.next_in;
                const bool zlib =
                    s.z.avail_in >= 2 && (p[0] & 0x0F) == 8 && ((p[0] << 8) | p[1]) % 31 == 0;
                format = zlib ? TInflateFormat::Zlib : TInflateFormat::Raw;
            }
            const int bits = format == TInflateFormat::Gzip   ? 16 + MAX_WBITS
                             : format == TInflateFormat::Zlib ? MAX_WBITS
                                                              : -MAX_WBITS;
            if (inflateInit2(&s.z, bits) != Z_OK) {
                failed = k;
                text = "zlib failed to start";
                return TInflateResult::Corrupt;
            }
            s.open = true;
        }
        s.z.next_out = reinterpret_cast<Bytef*>(out + got);
        s.z.avail_out = static_cast<uInt>(std::min<size_t>(room - got, 1u << 30));
        const uInt before = s.z.avail_out;
        const int rc = inflate(&s.z, Z_NO_FLUSH);
        got += before - s.z.avail_out;
        if (rc == Z_STREAM_END) {
            s.ended = true;
        } else if (rc == Z_BUF_ERROR && s.z.avail_in == 0) {
            if (!s.inputDone) continue; // more input first
            failed = k;
            text = "cut short";
            return TInflateResult::Corrupt;
        } else if (rc != Z_OK) {
            failed = k;
            text = s.z.msg ? s.z.msg : "damaged data";
            return TInflateResult::Corrupt;
        }
    }
    return TInflateResult::Ok;
}

template <class Out>
TInflateResult inflateInto(std::string_view data, std::span<const TInflateFormat> formats,
                           int64_t limit, Out out, std::string* why, size_t* failedAt) {
    out.resize(0);
    std::optional<TPrefault> prefault; // see below
    size_t failed = 0;
    auto fail = [&](TInflateResult r, const std::string& text) {
        prefault.reset(); // before the block goes
        out.release();
        if (why) *why = text;
        if (failedAt) *failedAt = failed;
        return r;
    };
    if (formats.empty()) return fail(TInflateResult::Corrupt, "no coding to undo");
    std::vector<std::unique_ptr<Stage>> chain;
    for (const TInflateFormat f : formats)
        chain.push_back(std::make_unique<Stage>(f));
    // A single gzip member ends with its size (modulo 4 GiB), which may be
    // a lie: it only says how much of the room to place ahead.
    int64_t expect = int64_t(data.size()) * 4 + 65536;
    if (formats.size() == 1 && formats[0] == TInflateFormat::Gzip && data.size() >= 18) {
        const auto* t = reinterpret_cast<const unsigned char*>(data.data() + data.size() - 4);
        const int64_t isize =
            int64_t(t[0]) | int64_t(t[1]) << 8 | int64_t(t[2]) << 16 | int64_t(t[3]) << 24;
        if (isize >= int64_t(data.size()) / 2) expect = isize + 1;
    }
    const int64_t ceiling = limit < INT64_MAX ? limit + 1 : limit;
    // Room for the limit and one byte at once where the output allows it
    // (address space: only what the decoder writes is touched), so the
    // output never moves: growing a block copies it, and a body decoding
    // past the limit once held the old block and its copy together.
    out.reserveAtMost(ceiling, std::min(ceiling, expect));
    // The expected part of the room is placed ahead of the decoder while
    // it works; it is stopped before the block could move.
    prefault.emplace(out.data() + out.size(),
                     std::min<int64_t>(int64_t(out.capacity() - out.size()), expect));
    constexpr size_t kStep = 256 * 1024;
    size_t fed = 0;
    for (;;) {
        const size_t old = out.size();
        const size_t room = out.capacity() - old;
        if (room == 0) prefault.reset();
        // Never past the ceiling: one byte beyond the limit tells.
        const size_t step =
            std::min<size_t>(room > 0 ? std::min(kStep, room) : kStep, size_t(ceiling) - old);
        size_t got = 0;
        std::string text;
        const TInflateResult r =
            fillFrom(chain, chain.size() - 1, data, fed, out.room(step), step, got, failed, text);
        out.commit(got);
        if (r != TInflateResult::Ok) return fail(r, text);
        if (static_cast<int64_t>(out.size()) > limit) {
            failed = chain.size() - 1;
            return fail(TInflateResult::TooLarge,
                        "decodes to more than " + std::to_string(limit) + " bytes");
        }
        if (got < step) break; // the last stage has ended
    }
    prefault.reset();
    out.fit();
    return TInflateResult::Ok;
}

} // namespace

TInflateResult InflateLimited(std::string_view data, TInflateFormat format, int64_t limit,
                              std::string& out, std::string* why) {
    return inflateInto(data, std::span(&format, 1), limit, StringOut{out}, why, nullptr);
}

TInflateResult InflateLimited(std::string_view data, TInflateFormat format, int64_t limit,
                              rtl::TMemoryStream& out, std::string* why) {
    return InflateLimited(data, std::span(&format, 1), limit, out, why);
}

TInflateResult InflateLimited(std::string_view data, std::span<const TInflateFormat> formats,
                              int64_t limit, rtl::TMemoryStream& out, std::string* why,
                              size_t* failedAt) {
    out.SetPosition(0);
    return inflateInto(data, formats, limit, StreamOut{out}, why, failedAt);
}

} // namespace net
