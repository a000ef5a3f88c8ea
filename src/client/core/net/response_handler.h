#pragma once
// Answer handlers as the connection's registries keep them: a procedure and
// the object it runs on. Dispatch calls each procedure once per answer, so
// requesters that share one procedure (every TBaseDataCMM does) and answers
// without a requester id reach only the first registered of them.
#include <string>

#include "client/core/net/prc_response.h"

namespace kx {

struct TResponseHandler {
    using TProc = void (*)(void* self, TPrcResponse& response);

    TProc Code = nullptr;  // the procedure; the identity dispatch counts by
    void* Data = nullptr;  // the object it runs on

    explicit operator bool() const { return Code != nullptr; }
    bool operator==(const TResponseHandler&) const = default;
    void operator()(TPrcResponse& response) const { Code(Data, response); }
};

namespace detail {
template <class T, void (T::*Method)(TPrcResponse&)>
void HandlerThunk(void* self, TPrcResponse& response) {
    (static_cast<T*>(self)->*Method)(response);
}
}  // namespace detail

// MakeHandler<&TMyRequester::OnAnswer>(this): one procedure per method, shared
// by every object of the class.
template <auto Method, class T>
TResponseHandler MakeHandler(T* self) {
    return {&detail::HandlerThunk<T, Method>, self};
}

// Plug-in handlers: plain procedures with the user data they registered with.
using TPluginCommandProc = void (*)(void* userData, const std::string& event, const std::string& params);
using TPluginStreamProc = void (*)(void* userData, const std::string& streamName, const std::string& stream,
                                   bool isMfStream);

}  // namespace kx
