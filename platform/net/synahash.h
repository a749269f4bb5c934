#pragma once
// Checksums and digests on 8-bit strings. The digests answer raw bytes (16
// for MD4 and MD5, 20 for SHA-1), not hexadecimal text.

#include <cstdint>
#include <string>
#include <string_view>

namespace net::syna {

// CRC-32 of IEEE 802.3 (reflected polynomial 0xEDB88320). UpdateCrc32 is one
// table step without any inversion; Crc32 starts from 0xFFFFFFFF and inverts
// the result, so Crc32("123456789") is 0xCBF43926.
int32_t UpdateCrc32(uint8_t value, int32_t crc32);
int32_t Crc32(std::string_view value);
// CRC-16 with the CCITT polynomial 0x1021, reflected (table step 0x8408),
// starting from 0xFFFF with no final inversion (the MCRF4XX variant):
// Crc16("123456789") is 0x6F91. UpdateCrc16 is one table step.
uint16_t UpdateCrc16(uint8_t value, uint16_t crc16);
uint16_t Crc16(std::string_view value);

std::string MD4(std::string_view value);  // RFC 1320, our own code
std::string MD5(std::string_view value);  // RFC 1321
std::string SHA1(std::string_view value); // RFC 3174
// HMAC (RFC 2104) of text under key.
std::string HMAC_MD5(std::string_view text, std::string_view key);
std::string HMAC_SHA1(std::string_view text, std::string_view key);
// The digest of value repeated until len bytes (the last copy cut short),
// as password-to-key derivations use it; an empty value or len <= 0 hashes
// nothing.
std::string MD5LongHash(std::string_view value, int len);
std::string SHA1LongHash(std::string_view value, int len);

} // namespace net::syna
