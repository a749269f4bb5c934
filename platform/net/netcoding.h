#pragma once
// Text codings the network clients need: Base64 and the gzip decoder with a
// size limit of our own.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace rtl {
class TMemoryStream;
}

namespace net {

// Base64 with the standard alphabet and "=" padding.
std::string EncodeBase64(std::string_view data);
// The same written into out, which holds EncodedBase64Size(data.size())
// bytes: for callers that own the result's memory (a script's string).
size_t EncodedBase64Size(size_t n);
void EncodeBase64Into(std::string_view data, char* out);
// Decodes Base64; nullopt for a character outside the alphabet or a bad
// length. Line breaks are skipped.
std::optional<std::string> DecodeBase64(std::string_view text);

// Gunzips one gzip member into out. Fails (out left empty) when data is not
// gzip, is damaged or cut short, or would decode to more than limit bytes:
// the limit is checked while decoding, so a small hostile body cannot make
// the decoder allocate more.
bool GunzipLimited(std::string_view data, int64_t limit, std::string& out);

// The zlib formats an HTTP body may come in: gzip, zlib ("deflate" as the
// standard means it) and raw deflate (what some servers send as
// "deflate"); DeflateAny tells the two deflate forms apart by the zlib
// header.
enum class TInflateFormat { Gzip, Zlib, Raw, DeflateAny };
enum class TInflateResult { Ok, Corrupt, TooLarge };

// Decodes data whole, in steps, stopping as soon as the output would pass
// limit. On failure out is emptied and why (when given) says what broke.
TInflateResult InflateLimited(std::string_view data, TInflateFormat format, int64_t limit,
                              std::string& out, std::string* why = nullptr);
// The same into a memory stream (its content replaced, position 0), so a
// large body is decoded where it will be kept. The stream is given room
// for limit + 1 bytes at once (address space; only what the decoder writes
// is touched) and never moved while it fills, so a body decoding past the
// limit never costs more than the limit.
TInflateResult InflateLimited(std::string_view data, TInflateFormat format, int64_t limit,
                              rtl::TMemoryStream& out, std::string* why = nullptr);
// Several codings, undone in the order given, each decoder reading what the
// one before it gives in pieces: no coding's output is kept whole but the
// last, which is limited as above. failedAt (when given) tells which coding
// broke or passed the limit.
TInflateResult InflateLimited(std::string_view data, std::span<const TInflateFormat> formats,
                              int64_t limit, rtl::TMemoryStream& out, std::string* why = nullptr,
                              size_t* failedAt = nullptr);

} // namespace net
