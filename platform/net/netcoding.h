#pragma once
// Text codings the network clients need: Base64 and the gzip decoder with a
// size limit of our own.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace net {

// Base64 with the standard alphabet and "=" padding.
std::string EncodeBase64(std::string_view data);
// Decodes Base64; nullopt for a character outside the alphabet or a bad
// length. Line breaks are skipped.
std::optional<std::string> DecodeBase64(std::string_view text);

// Gunzips one gzip member into out. Fails (out left empty) when data is not
// gzip, is damaged or cut short, or would decode to more than limit bytes:
// the limit is checked while decoding, so a small hostile body cannot make
// the decoder allocate more.
bool GunzipLimited(std::string_view data, int64_t limit, std::string& out);

} // namespace net
