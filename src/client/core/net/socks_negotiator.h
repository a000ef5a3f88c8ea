#pragma once
// The client side of a SOCKS 4, 4A or 5 connect request, as a state machine
// over bytes: Start gives what goes out first, Feed takes what the proxy
// answers and gives what goes out next. The socket that drives it owns the
// connection; bytes that follow the proxy's last reply belong to the target
// and are handed back (TakeLeftover).
//
// SOCKS 4 carries an IPv4 address only (the caller resolves the name
// first); 4A and 5 let the proxy resolve the name. With authentication,
// SOCKS 4/4A send the user code as their user id, SOCKS 5 offers the
// user/password method (RFC 1929) besides "none".
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "common/logging/errors.h"

namespace kx {

enum class TSocksLevel { Socks4, Socks4A, Socks5 };

// "4", "4A" (any case), "5"; false for anything else.
bool ParseSocksLevel(std::string_view text, TSocksLevel& level);

// Authentication states reported while a SOCKS 5 proxy is asked.
enum TSocksAuthState : int {
    socksAuthStart = 0,
    socksAuthSuccess = 1,
    socksAuthFailure = 2,
    socksAuthNotRequired = 3,
};

// Error codes of a failed negotiation.
enum TSocksError : int {
    socksProtocolError = 20010,    // a reply that is not SOCKS
    socksRequestRejected = 20011,  // the proxy refused the connect (reply code in the text)
    socksAuthMethodRefused = 20012,
    socksAuthFailed = 20013,
    socksBadRequest = 20014,       // the request cannot be expressed (name for SOCKS 4, long texts)
};

struct TSocksRequest {
    TSocksLevel level = TSocksLevel::Socks5;
    std::string host;  // the target, as the proxy shall reach it
    uint16_t port = 0;
    bool authenticate = false;
    std::string user;
    std::string password;
};

class TSocksNegotiator {
public:
    enum class TStatus { NeedMore, Done, Failed };

    explicit TSocksNegotiator(TSocksRequest request);

    // Called with each authentication state of a SOCKS 5 proxy.
    std::function<void(int state)> OnAuthState;

    // The first bytes to send; an empty text with Failed() set when the
    // request cannot be made.
    std::string Start();
    // Takes received bytes; what must be sent next is appended to out.
    TStatus Feed(std::string_view in, std::string& out);

    bool Failed() const { return status_ == TStatus::Failed; }
    bool Done() const { return status_ == TStatus::Done; }
    int ErrorCode() const { return errorCode_; }
    const std::string& ErrorText() const { return errorText_; }
    // Bytes received after the proxy's final reply (the target's first data).
    std::string TakeLeftover();

private:
    enum class TPhase { Idle, Socks4Reply, MethodReply, AuthReply, ConnectReply, Finished };

    TStatus Fail(int code, std::string text);
    TStatus FeedSocks4();
    TStatus FeedMethod(std::string& out);
    TStatus FeedAuth(std::string& out);
    TStatus FeedConnect();
    std::string Socks4Request();
    std::string Socks5AuthRequest();
    std::string Socks5ConnectRequest();
    void ReportAuth(int state);

    TSocksRequest request_;
    TPhase phase_ = TPhase::Idle;
    TStatus status_ = TStatus::NeedMore;
    std::string received_;
    int errorCode_ = 0;
    std::string errorText_;
};

// Text of a SOCKS error code (for messages).
std::string SocksErrorDescription(int code);

}  // namespace kx
