// The bytes of SOCKS 4, 4A and 5 connect requests and the handling of the
// proxy's replies, without a network.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/core/net/socks_negotiator.h"

namespace kx {
namespace {

using namespace std::string_literals;

TSocksRequest Request(TSocksLevel level, std::string host, bool auth = false) {
    TSocksRequest r;
    r.level = level;
    r.host = std::move(host);
    r.port = 4050;  // 0x0FD2
    r.authenticate = auth;
    r.user = "kx";
    r.password = "pw";
    return r;
}

TEST(SocksNegotiator, Socks4CarriesTheAddressAndUserId) {
    TSocksNegotiator n(Request(TSocksLevel::Socks4, "127.0.0.1", true));
    EXPECT_EQ(n.Start(), "\x04\x01\x0F\xD2\x7F\x00\x00\x01kx\x00"s);
    std::string out;
    EXPECT_EQ(n.Feed("\x00\x5A\x00\x00\x00\x00\x00\x00"s + "connected X", out), TSocksNegotiator::TStatus::Done);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(n.TakeLeftover(), "connected X");
}

TEST(SocksNegotiator, Socks4NeedsAnAddressAnd4ALetsTheProxyResolve) {
    TSocksNegotiator plain(Request(TSocksLevel::Socks4, "server.example"));
    EXPECT_EQ(plain.Start(), "");
    EXPECT_TRUE(plain.Failed());
    EXPECT_EQ(plain.ErrorCode(), socksBadRequest);

    TSocksNegotiator a(Request(TSocksLevel::Socks4A, "server.example"));
    EXPECT_EQ(a.Start(), "\x04\x01\x0F\xD2\x00\x00\x00\x01\x00server.example\x00"s);
}

TEST(SocksNegotiator, Socks4RefusalAndGarbage) {
    std::string out;
    TSocksNegotiator refused(Request(TSocksLevel::Socks4, "10.1.2.3"));
    refused.Start();
    EXPECT_EQ(refused.Feed("\x00\x5B\x00\x00"s, out), TSocksNegotiator::TStatus::NeedMore);  // partial reply
    EXPECT_EQ(refused.Feed("\x00\x00\x00\x00"s, out), TSocksNegotiator::TStatus::Failed);
    EXPECT_EQ(refused.ErrorCode(), socksRequestRejected);

    TSocksNegotiator garbage(Request(TSocksLevel::Socks4, "10.1.2.3"));
    garbage.Start();
    EXPECT_EQ(garbage.Feed("HTTP/1.1 400\r\n"s, out), TSocksNegotiator::TStatus::Failed);
    EXPECT_EQ(garbage.ErrorCode(), socksProtocolError);
    EXPECT_EQ(garbage.TakeLeftover(), "");
}

TEST(SocksNegotiator, Socks5WithoutAuthentication) {
    TSocksNegotiator n(Request(TSocksLevel::Socks5, "srv"));
    EXPECT_EQ(n.Start(), "\x05\x01\x00"s);
    std::string out;
    EXPECT_EQ(n.Feed("\x05\x00"s, out), TSocksNegotiator::TStatus::NeedMore);
    EXPECT_EQ(out, "\x05\x01\x00\x03\x03srv\x0F\xD2"s);
    // The reply arrives in pieces, the target's banner right behind it.
    out.clear();
    EXPECT_EQ(n.Feed("\x05\x00\x00\x03"s, out), TSocksNegotiator::TStatus::NeedMore);
    EXPECT_EQ(n.Feed("\x04host"s, out), TSocksNegotiator::TStatus::NeedMore);
    EXPECT_EQ(n.Feed("\x00\x50hello"s, out), TSocksNegotiator::TStatus::Done);
    EXPECT_EQ(n.TakeLeftover(), "hello");
}

TEST(SocksNegotiator, Socks5WithUserAndPassword) {
    TSocksNegotiator n(Request(TSocksLevel::Socks5, "192.168.0.1", true));
    std::vector<int> states;
    n.OnAuthState = [&](int s) { states.push_back(s); };
    EXPECT_EQ(n.Start(), "\x05\x02\x00\x02"s);
    std::string out;
    n.Feed("\x05\x02"s, out);
    EXPECT_EQ(out, "\x01\x02kx\x02pw"s);
    out.clear();
    n.Feed("\x01\x00"s, out);
    EXPECT_EQ(out, "\x05\x01\x00\x01\xC0\xA8\x00\x01\x0F\xD2"s);
    EXPECT_EQ(n.Feed("\x05\x00\x00\x01\x7F\x00\x00\x01\x10\x00"s, out), TSocksNegotiator::TStatus::Done);
    EXPECT_EQ(states, (std::vector<int>{socksAuthStart, socksAuthSuccess}));
}

TEST(SocksNegotiator, Socks5Failures) {
    struct Case {
        bool auth;
        std::vector<std::string> replies;
        int code;
    };
    const Case cases[] = {
        {false, {"\x05\xFF"s}, socksAuthMethodRefused},
        {false, {"\x05\x02"s}, socksAuthMethodRefused},  // asked for a password we did not offer
        {true, {"\x05\x02"s, "\x01\x01"s}, socksAuthFailed},
        {false, {"\x05\x00"s, "\x05\x05\x00\x01\x00\x00\x00\x00\x00\x00"s}, socksRequestRejected},
        {false, {"\x05\x00"s, "\x05\x00\x00\x07\x00\x00"s}, socksProtocolError},
        {false, {"\x04\x00"s}, socksProtocolError},
    };
    for (const Case& c : cases) {
        TSocksNegotiator n(Request(TSocksLevel::Socks5, "srv", c.auth));
        n.Start();
        std::string out;
        TSocksNegotiator::TStatus status = TSocksNegotiator::TStatus::NeedMore;
        for (const std::string& reply : c.replies) status = n.Feed(reply, out);
        EXPECT_EQ(status, TSocksNegotiator::TStatus::Failed);
        EXPECT_EQ(n.ErrorCode(), c.code);
    }
}

TEST(SocksNegotiator, LevelsAndLimits) {
    TSocksLevel level;
    EXPECT_TRUE(ParseSocksLevel("4a", level));
    EXPECT_EQ(level, TSocksLevel::Socks4A);
    EXPECT_FALSE(ParseSocksLevel("6", level));
    TSocksNegotiator tooLong(Request(TSocksLevel::Socks5, std::string(300, 'h')));
    EXPECT_EQ(tooLong.Start(), "");
    EXPECT_EQ(tooLong.ErrorCode(), socksBadRequest);
}

}  // namespace
}  // namespace kx
