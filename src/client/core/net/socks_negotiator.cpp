/*
 * Runs the client side of a SOCKS 4, 4A or 5 handshake purely on byte strings, leaving the sending
 * and receiving to its caller. Start checks the request and returns the first bytes to send; each
 * Feed then takes what arrived, appends any answer to out and returns the status. Received bytes
 * collect in received_ until the reply that phase_ waits for is complete, so replies may arrive
 * split or joined. After success, whatever follows the last reply belongs to the target connection
 * and is fetched with TakeLeftover.
 */
#include "client/core/net/socks_negotiator.h"

#include <arpa/inet.h>

#include <array>

#include "common/text/text_case.h"

namespace kx {
namespace {

constexpr size_t kMaxSocksText = 255;  // one length byte in SOCKS 5

// Network byte order, high byte first: port 8080 (0x1F90) goes out as 1F 90.
void AppendPort(std::string& out, uint16_t port) {
    out += static_cast<char>(port >> 8);
    out += static_cast<char>(port & 0xFF);
}

bool ParseIPv4(const std::string& host, std::array<unsigned char, 4>& address) {
    return inet_pton(AF_INET, host.c_str(), address.data()) == 1;
}

bool ParseIPv6(const std::string& host, std::array<unsigned char, 16>& address) {
    return inet_pton(AF_INET6, host.c_str(), address.data()) == 1;
}

std::string Socks4ReplyText(unsigned char code) {
    switch (code) {
    case 91: return "request rejected or failed";
    case 92: return "request rejected: the proxy cannot reach the client's identd";
    case 93: return "request rejected: the user id does not match identd";
    default: return "unknown reply " + std::to_string(code);
    }
}

// The reply code is the index into the table, so the order of the texts matters; code 9 and above
// give "unknown reply 9" and so on. The first entry keeps the positions right, as FeedConnect asks
// only for nonzero codes.
std::string Socks5ReplyText(unsigned char code) {
    static constexpr std::array<std::string_view, 9> kTexts = {
        "succeeded",           "general SOCKS server failure", "connection not allowed by ruleset",
        "network unreachable", "host unreachable",             "connection refused",
        "TTL expired",         "command not supported",        "address type not supported",
    };
    return code < kTexts.size() ? std::string(kTexts[code]) : "unknown reply " + std::to_string(code);
}

}  // namespace

// Case does not matter, so "4a" is accepted. On false, level keeps its former value.
bool ParseSocksLevel(std::string_view text, TSocksLevel& level) {
    const std::string upper = AsciiUpperCase(text);
    if (upper == "4") level = TSocksLevel::Socks4;
    else if (upper == "4A") level = TSocksLevel::Socks4A;
    else if (upper == "5") level = TSocksLevel::Socks5;
    else return false;
    return true;
}

std::string SocksErrorDescription(int code) {
    switch (code) {
    case socksProtocolError: return "SOCKS protocol error";
    case socksRequestRejected: return "SOCKS request rejected";
    case socksAuthMethodRefused: return "SOCKS authentication method refused";
    case socksAuthFailed: return "SOCKS authentication failed";
    case socksBadRequest: return "SOCKS request cannot be made";
    default: return "SOCKS error " + std::to_string(code);
    }
}

TSocksNegotiator::TSocksNegotiator(TSocksRequest request) : request_(std::move(request)) {}

// Returns the status so that a Feed step can end with one return statement. Failure is final until
// Start runs again: Feed ignores further bytes.
TSocksNegotiator::TStatus TSocksNegotiator::Fail(int code, std::string text) {
    status_ = TStatus::Failed;
    phase_ = TPhase::Finished;
    errorCode_ = code;
    errorText_ = std::move(text);
    return status_;
}

// The callback runs in the middle of a Feed step, which goes on using this object afterwards, so a
// handler must not destroy the negotiator.
void TSocksNegotiator::ReportAuth(int state) {
    if (OnAuthState) OnAuthState(state);
}

// An empty result means that the request was refused and the status is Failed; nothing must be
// sent then.
std::string TSocksNegotiator::Start() {
    status_ = TStatus::NeedMore;
    received_.clear();
    // A zero byte would end the host early, both in the address parsers, which take a C string,
    // and in the 4A request, where the name is zero-terminated.
    if (request_.host.empty() || request_.host.find('\0') != std::string::npos ||
        request_.host.size() > kMaxSocksText) {
        Fail(socksBadRequest, "bad target host name");
        return {};
    }
    // Each length must fit the single byte Socks5AuthRequest writes for it. The user must also be
    // free of zero bytes because SOCKS 4 ends it with one; the password is sent only with a length
    // in front.
    if (request_.authenticate && (request_.user.size() > kMaxSocksText || request_.password.size() > kMaxSocksText ||
                                  request_.user.find('\0') != std::string::npos)) {
        Fail(socksBadRequest, "user or password too long");
        return {};
    }
    if (request_.level == TSocksLevel::Socks5) {
        phase_ = TPhase::MethodReply;
        // The greeting is version, number of methods, then the methods: 05 01 00 offers no
        // authentication only, 05 02 00 02 offers user and password as well. The proxy picks one,
        // and FeedMethod acts on it.
        std::string out = "\x05";
        if (request_.authenticate) {
            out += '\x02';
            out += '\x00';
            out += '\x02';
        } else {
            out += '\x01';
            out += '\x00';
        }
        return out;
    }
    phase_ = TPhase::Socks4Reply;
    return Socks4Request();
}

// Field order is version and command, port, address, user, zero byte, and for a 4A name the host
// with its own zero byte. Unlike in SOCKS 5, the port comes before the address.
std::string TSocksNegotiator::Socks4Request() {
    std::string out = "\x04\x01";
    AppendPort(out, request_.port);
    std::array<unsigned char, 4> ip{};
    const bool literal = ParseIPv4(request_.host, ip);
    if (request_.level == TSocksLevel::Socks4 && !literal) {
        Fail(socksBadRequest, "SOCKS 4 needs an IPv4 address for " + request_.host);
        return {};
    }
    // An address of the form 0.0.0.x with nonzero x is the 4A sign that a host name follows. A
    // literal IPv4 address needs no name, so level 4A then sends a plain SOCKS 4 request.
    if (!literal) ip = {0, 0, 0, 1};  // 4A: the proxy resolves the name that follows
    out.append(reinterpret_cast<const char*>(ip.data()), ip.size());
    if (request_.authenticate) out += request_.user;
    // Required even without a user: the proxy reads the user id up to this byte.
    out += '\0';
    if (!literal) {
        out += request_.host;
        out += '\0';
    }
    return out;
}

std::string TSocksNegotiator::Socks5AuthRequest() {
    std::string out = "\x01";
    out += static_cast<char>(request_.user.size());
    out += request_.user;
    out += static_cast<char>(request_.password.size());
    out += request_.password;
    return out;
}

std::string TSocksNegotiator::Socks5ConnectRequest() {
    // The explicit length is needed because the third byte is zero, where construction from a
    // plain literal would stop.
    std::string out("\x05\x01\x00", 3);
    std::array<unsigned char, 4> ip4{};
    std::array<unsigned char, 16> ip6{};
    if (ParseIPv4(request_.host, ip4)) {
        out += '\x01';
        out.append(reinterpret_cast<const char*>(ip4.data()), ip4.size());
    } else if (ParseIPv6(request_.host, ip6)) {
        out += '\x04';
        out.append(reinterpret_cast<const char*>(ip6.data()), ip6.size());
    } else {
        // Anything that is not a literal address goes out as a name, length byte first, and is
        // left to the proxy to resolve. Start has limited it to 255 bytes, so the length fits.
        out += '\x03';
        out += static_cast<char>(request_.host.size());
        out += request_.host;
    }
    AppendPort(out, request_.port);
    return out;
}

TSocksNegotiator::TStatus TSocksNegotiator::Feed(std::string_view in, std::string& out) {
    if (status_ != TStatus::NeedMore) {
        // Bytes that arrive after success are target data and are kept in order behind any
        // leftover; after a failure they are dropped.
        if (status_ == TStatus::Done) received_.append(in);
        return status_;
    }
    received_.append(in);
    switch (phase_) {
    case TPhase::Socks4Reply: return FeedSocks4();
    case TPhase::MethodReply: return FeedMethod(out);
    case TPhase::AuthReply: return FeedAuth(out);
    case TPhase::ConnectReply: return FeedConnect();
    default: return Fail(socksProtocolError, "data before the request");
    }
}

TSocksNegotiator::TStatus TSocksNegotiator::FeedSocks4() {
    // The reply has a fixed size of 8 bytes. Until all have arrived nothing is consumed, and the
    // next Feed looks at it again from the start.
    if (received_.size() < 8) return status_;
    const auto version = static_cast<unsigned char>(received_[0]);
    const auto code = static_cast<unsigned char>(received_[1]);
    if (version != 0) return Fail(socksProtocolError, "not a SOCKS 4 reply");
    if (code != 90) return Fail(socksRequestRejected, Socks4ReplyText(code));
    received_.erase(0, 8);
    phase_ = TPhase::Finished;
    return status_ = TStatus::Done;
}

TSocksNegotiator::TStatus TSocksNegotiator::FeedMethod(std::string& out) {
    if (received_.size() < 2) return status_;
    const auto version = static_cast<unsigned char>(received_[0]);
    const auto method = static_cast<unsigned char>(received_[1]);
    // Removed before the next phase begins, since every reply is parsed from offset 0.
    received_.erase(0, 2);
    if (version != 5) return Fail(socksProtocolError, "not a SOCKS 5 reply");
    if (method == 0x00) {
        if (request_.authenticate) ReportAuth(socksAuthNotRequired);
        phase_ = TPhase::ConnectReply;
        out += Socks5ConnectRequest();
        // The connect reply may already be in the buffer behind this one, so it is tried at once;
        // with too few bytes this just returns NeedMore.
        return FeedConnect();
    }
    // Choosing user and password counts only if it was offered; otherwise it ends as a refused
    // method, like any unknown choice.
    if (method == 0x02 && request_.authenticate) {
        ReportAuth(socksAuthStart);
        phase_ = TPhase::AuthReply;
        out += Socks5AuthRequest();
        return FeedAuth(out);
    }
    return Fail(socksAuthMethodRefused, "no acceptable authentication method");
}

TSocksNegotiator::TStatus TSocksNegotiator::FeedAuth(std::string& out) {
    if (received_.size() < 2) return status_;
    const auto result = static_cast<unsigned char>(received_[1]);
    received_.erase(0, 2);
    if (result != 0) {
        ReportAuth(socksAuthFailure);
        return Fail(socksAuthFailed, "user or password refused");
    }
    ReportAuth(socksAuthSuccess);
    phase_ = TPhase::ConnectReply;
    out += Socks5ConnectRequest();
    return FeedConnect();
}

// Consumes nothing until the whole reply is there, because its length depends on the address type.
// The bound address and port it carries are skipped unread.
TSocksNegotiator::TStatus TSocksNegotiator::FeedConnect() {
    // Five bytes, not four, because for a host name the fifth holds its length, which is needed to
    // compute the total.
    if (received_.size() < 5) return status_;
    const auto version = static_cast<unsigned char>(received_[0]);
    const auto reply = static_cast<unsigned char>(received_[1]);
    if (version != 5) return Fail(socksProtocolError, "not a SOCKS 5 reply");
    if (reply != 0) return Fail(socksRequestRejected, Socks5ReplyText(reply));
    size_t addressSize = 0;
    switch (static_cast<unsigned char>(received_[3])) {
    case 0x01: addressSize = 4; break;
    case 0x04: addressSize = 16; break;
    case 0x03: addressSize = 1 + static_cast<unsigned char>(received_[4]); break;
    default: return Fail(socksProtocolError, "unknown address type in the reply");
    }
    // Four header bytes, the address and two port bytes: 10 for IPv4, 22 for IPv6, and 16 for a
    // 9-character name, whose addressSize of 10 includes the length byte.
    const size_t total = 4 + addressSize + 2;
    if (received_.size() < total) return status_;
    received_.erase(0, total);
    phase_ = TPhase::Finished;
    return status_ = TStatus::Done;
}

// Hands the bytes over and leaves the buffer empty, so a second call returns only what was fed in
// between. Before success it returns nothing, and an incomplete reply stays in place.
std::string TSocksNegotiator::TakeLeftover() {
    if (status_ != TStatus::Done) return {};
    std::string rest;
    rest.swap(received_);
    return rest;
}

}  // namespace kx
