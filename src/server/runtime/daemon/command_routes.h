#pragma once
// The routing table of the daemon: command name (by its hash, so letter
// case does not matter) to the handler that answers it on the session's own thread.
// A route with a stream handler marks a command that announces a data
// stream; the stream handler runs once the data has arrived.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "common/protocol/line_protocol.h"

namespace kx {

class TWSClientInstance;

// A command line: the split line as received.
using TLineHandler = std::function<void(TWSClientInstance& session, const TRequestLine& line)>;
// A completed data stream: the (unpacked) data; the announcement's request
// id and stream parameters are in the session's receive state.
using TStreamHandler = std::function<void(TWSClientInstance& session, std::string& data)>;

struct TCommandRoute {
    std::string Name;
    bool BeforeLogin = false;  // accepted whether or not the session is logged in
    TLineHandler OnLine;
    TStreamHandler OnStream;  // set: the command announces a data stream
};

// A line command answered by handler.
inline TCommandRoute LineRoute(std::string name, TLineHandler handler, bool beforeLogin = false) {
    return TCommandRoute{.Name = std::move(name), .BeforeLogin = beforeLogin, .OnLine = std::move(handler), .OnStream = {}};
}
// A data-stream command answered by handler once its data has arrived.
inline TCommandRoute StreamRoute(std::string name, TStreamHandler handler) {
    return TCommandRoute{.Name = std::move(name), .BeforeLogin = false, .OnLine = {}, .OnStream = std::move(handler)};
}

class TCommandRoutes {
public:
    // Adds or replaces the route of route.Name.
    void Add(TCommandRoute route);
    // Adds or replaces the route of a hash whose command name is not known
    // (route.Name stays as given, usually empty).
    void AddHash(int32_t hash, TCommandRoute route);
    const TCommandRoute* Find(int32_t hash) const;
    const TCommandRoute* Find(std::string_view name) const;
    size_t Count() const { return routes_.size(); }

private:
    std::unordered_map<int32_t, TCommandRoute> routes_;
};

}  // namespace kx
