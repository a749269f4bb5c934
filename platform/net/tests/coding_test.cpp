#include "platform/net/netcoding.h"
#include "platform/net/urlparts.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace {

std::string gzip(const std::string& data) {
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, 16 + MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&z, data.size()) + 64, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

TEST(NetCoding, Base64RoundTripsAndRejectsJunk) {
    EXPECT_EQ(net::EncodeBase64("user:pass"), "dXNlcjpwYXNz");
    EXPECT_EQ(net::EncodeBase64("a"), "YQ==");
    EXPECT_EQ(net::EncodeBase64("ab"), "YWI=");
    for (std::string s : {std::string(), std::string("a"), std::string("\0\xff\x80zz", 5)})
        EXPECT_EQ(net::DecodeBase64(net::EncodeBase64(s)), s);
    EXPECT_FALSE(net::DecodeBase64("abc"));  // bad length
    EXPECT_FALSE(net::DecodeBase64("ab!d")); // outside the alphabet
    EXPECT_FALSE(net::DecodeBase64("YQ==YQ=="));
}

TEST(NetCoding, GunzipDecodesWithinTheLimitOnly) {
    const std::string text(100000, 'x');
    const std::string packed = gzip(text);
    std::string out;
    ASSERT_TRUE(net::GunzipLimited(packed, 1 << 20, out));
    EXPECT_EQ(out, text);
    // A bomb: far more than the limit; nothing is kept.
    EXPECT_FALSE(net::GunzipLimited(packed, 50000, out));
    EXPECT_TRUE(out.empty());
    // Cut short, not gzip, empty.
    EXPECT_FALSE(net::GunzipLimited(packed.substr(0, packed.size() / 2), 1 << 20, out));
    EXPECT_FALSE(net::GunzipLimited(text, 1 << 20, out));
    EXPECT_FALSE(net::GunzipLimited({}, 1 << 20, out));
}

TEST(NetCoding, ParseUrlTakesDefaultsAndParts) {
    struct Case {
        const char* url;
        const char* prot;
        const char* user;
        const char* pass;
        const char* host;
        const char* port;
        const char* path;
    } cases[] = {
        {"http://example.org", "http", "", "", "example.org", "80", "/"},
        {"example.org/a?b=1", "http", "", "", "example.org", "80", "/a?b=1"},
        {"HTTPS://u:p%40x@example.org/x", "https", "u", "p@x", "example.org", "443", "/x"},
        {"http://[::1]:8080/p", "http", "", "", "::1", "8080", "/p"},
        {"http://host:81?q", "http", "", "", "host", "81", "/?q"},
        {"ftp://h/f", "ftp", "", "", "h", "21", "/f"},
        {"", "http", "", "", "", "80", "/"},
    };
    for (const Case& c : cases) {
        const net::TURLParts p = net::ParseURL(c.url);
        EXPECT_EQ(p.Prot, c.prot) << c.url;
        EXPECT_EQ(p.User, c.user) << c.url;
        EXPECT_EQ(p.Pass, c.pass) << c.url;
        EXPECT_EQ(p.Host, c.host) << c.url;
        EXPECT_EQ(p.Port, c.port) << c.url;
        EXPECT_EQ(p.Path, c.path) << c.url;
    }
}

} // namespace
