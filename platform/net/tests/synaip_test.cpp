/*
 * Tests the address helpers: telling IPv4 from IPv6 text, packing IPv4 into an integer and back,
 * building binary IDs, and writing reversed lookup names for both families.
 */
#include "platform/net/synaip.h"

#include <gtest/gtest.h>

namespace {

using namespace net::syna;

// The parsers are strict: no blanks, trailing dots, bracketed forms or a component over 255.
// Four-digit components and ":::" are also rejected.
TEST(SynaIP, TellsAddressesApart) {
    const struct {
        const char* text;
        bool ip4, ip6;
    } cases[] = {
        {"127.0.0.1", true, false},     {"255.255.255.255", true, false},
        {"256.1.1.1", false, false},    {"1.2.3", false, false},
        {"1.2.3.4.", false, false},     {"1.2.3.0004", false, false},
        {" 1.2.3.4", false, false},     {"::1", false, true},
        {"2001:db8::1", false, true},   {"::ffff:1.2.3.4", false, true},
        {"2001:db8:::1", false, false}, {"[::1]", false, false},
        {"host.example", false, false}, {"", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsIP(c.text), c.ip4) << c.text;
        EXPECT_EQ(IsIP6(c.text), c.ip6) << c.text;
    }
}

TEST(SynaIP, ConvertsAndReverses) {
    EXPECT_EQ(StrToIp("127.0.0.1"), 0x7F000001);
    // The first octet goes into the high byte, so addresses above 127.x come out negative in
    // int32_t.
    EXPECT_EQ(StrToIp("192.168.1.2"), int32_t(0xC0A80102u));
    // Text that is not an address returns 0.
    EXPECT_EQ(StrToIp("bad"), 0);
    EXPECT_EQ(IpToStr(int32_t(0xC0A80102u)), "192.168.1.2");
    EXPECT_EQ(IPToID("1.2.3.4"), "\x01\x02\x03\x04");
    // IPv6 IDs are the 16 raw address bytes; a non-address gives an empty string.
    EXPECT_EQ(IPToID("::1"), std::string(15, '\0') + "\x01");
    EXPECT_EQ(IPToID("name"), "");
    EXPECT_EQ(ReverseIP("1.2.3.4"), "4.3.2.1");
    EXPECT_EQ(ReverseIP6("2001:db8::567:89ab"),
              "b.a.9.8.7.6.5.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.8.b.d.0.1.0.0.2");
    // ReverseIP6 expects an IPv6 address and returns empty for IPv4 text.
    EXPECT_EQ(ReverseIP6("1.2.3.4"), "");
}

} // namespace
