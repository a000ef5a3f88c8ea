#include "client/core/connections/connection_data.h"

#include <QPointer>
#include <algorithm>
#include <charconv>

#include "client/core/connections/connection_rec.h"
#include "common/protocol/line_protocol.h"
#include "common/text/text_case.h"

namespace kx {
namespace {

// Space reserved up front for an announced stream; the rest grows as bytes
// arrive, so a false announcement cannot claim memory by itself.
constexpr int64_t kMaxStreamReserve = int64_t{16} << 20;

int64_t IdNumber(const std::string& id) {
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(id.data(), id.data() + id.size(), value);
    return ec == std::errc() && end == id.data() + id.size() ? value : 0;
}

template <class Entries>
int64_t MaxId(const Entries& entries, int64_t max) {
    for (const auto& entry : entries) max = std::max(max, IdNumber(entry.RequesterId));
    return max;
}

bool Qualifies(const std::string& entryId, const std::string& requesterId) {
    return requesterId.empty() || entryId == requesterId;
}

}  // namespace

TConnectionData::TConnectionData(QObject* owner) : TWSocketEx(owner) {}

TConnectionData::~TConnectionData() {
    Destroying = true;
    if (OnDestroying) OnDestroying(*this);
}

void TConnectionData::ResetReceiveState() {
    LineMode = true;
    ReceiveStream.clear();
    ReceivedBytes = 0;
    AnnouncedBytes = 0;
    IsMfStream = false;
    StreamRequesterId.clear();
    TransferState = jsNone;
    if (ConnectionRec) ConnectionRec->LoginState = lsNotLoggedIn;
}

bool TConnectionData::BeginDataBlock(std::string_view text, const std::string& requesterId) {
    const TStreamAnnouncement announcement = ParseStreamAnnouncement(text);
    const int64_t count = announcement.Size;

    ReceiveStream.clear();
    ReceivedBytes = 0;
    StreamRequesterId = requesterId;
    StreamName = announcement.Params;
    AnnouncedBytes = std::max<int64_t>(count, 0);
    ReceiveStream.reserve(static_cast<size_t>(std::min(AnnouncedBytes, kMaxStreamReserve)));
    IsMfStream = SameTextAscii(ReceivedLine, "mfStream");
    if (count <= 0) return false;
    TransferState = jsGetStream;
    LineMode = false;
    return true;
}

void TConnectionData::EndDataBlock() {
    ReceiveStream.clear();
    ReceivedBytes = 0;
    AnnouncedBytes = 0;
    IsMfStream = false;
    StreamRequesterId.clear();
    TransferState = jsNone;
    LineMode = true;
}

// ---------------------------------------------------------------------------

std::string TConnectionData::NewRequesterId(int fixedNumber) const {
    if (fixedNumber != 0) return std::to_string(-static_cast<int64_t>(fixedNumber));
    const int64_t notifications = MaxId(PluginHandlers, MaxId(Handlers, 0));
    const int64_t streams = MaxId(PluginStreamHandlers, MaxId(StreamHandlers, 0));
    return std::to_string(std::max(notifications, streams) + 1);
}

std::string TConnectionData::RegisterRequester(const std::string& className, uint8_t flag,
                                               TResponseHandler handler, TResponseHandler streamHandler,
                                               int fixedNumber) {
    std::string id = NewRequesterId(fixedNumber);
    Handlers.push_back({handler, id, flag, className});
    StreamHandlers.push_back({streamHandler, id, flag, className});
    return id;
}

void TConnectionData::UnregisterRequester(const std::string& requesterId, TResponseHandler handler,
                                          TResponseHandler streamHandler) {
    std::erase_if(Handlers, [&](const TRequesterEntry& e) {
        return e.RequesterId == requesterId && e.Handler == handler;
    });
    std::erase_if(StreamHandlers, [&](const TRequesterEntry& e) {
        return e.RequesterId == requesterId && e.Handler == streamHandler;
    });
}

std::string TConnectionData::RegisterCommandAndStreamHandlers(TPluginCommandProc handler, void* handlerData,
                                                              TPluginStreamProc streamHandler,
                                                              void* streamHandlerData) {
    std::string id = NewRequesterId();
    PluginHandlers.push_back({reinterpret_cast<void*>(handler), handlerData, id});
    PluginStreamHandlers.push_back({reinterpret_cast<void*>(streamHandler), streamHandlerData, id});
    return id;
}

void TConnectionData::UnregisterCommandAndStreamHandlers(const std::string& requesterId, TPluginCommandProc handler,
                                                         void* handlerData, TPluginStreamProc streamHandler,
                                                         void* streamHandlerData) {
    std::erase_if(PluginHandlers, [&](const TPluginHandlerEntry& e) {
        return e.RequesterId == requesterId && e.Handler == reinterpret_cast<void*>(handler) &&
               e.UserData == handlerData;
    });
    std::erase_if(PluginStreamHandlers, [&](const TPluginHandlerEntry& e) {
        return e.RequesterId == requesterId && e.Handler == reinterpret_cast<void*>(streamHandler) &&
               e.UserData == streamHandlerData;
    });
}

uint8_t TConnectionData::GetRequesterFlag(const std::string& requesterId) const {
    if (requesterId.empty()) return kRequesterReportsErrors;
    for (const TRequesterEntry& e : Handlers)
        if (e.RequesterId == requesterId) return e.Flag;
    return kRequesterReportsErrors;
}

namespace {

// Calls each distinct procedure of entries once. A handler may register or
// unregister requesters (or even free the socket) while it runs, so the scan
// starts again from the first entry after every call.
template <class Entry, class Key, class Call>
bool DispatchOnce(QPointer<TConnectionData>& self, std::vector<Entry>& entries, const std::string& requesterId,
                  Key key, Call call) {
    std::vector<const void*> called;
    for (;;) {
        if (!self) return false;
        const Entry* next = nullptr;
        for (const Entry& e : entries) {
            const void* k = key(e);
            if (k && Qualifies(e.RequesterId, requesterId) &&
                std::find(called.begin(), called.end(), k) == called.end()) {
                next = &e;
                break;
            }
        }
        if (!next) return true;
        called.push_back(key(*next));
        const Entry entry = *next;
        call(entry);
    }
}

const void* RequesterKey(const TRequesterEntry& e) {
    return e.Handler ? reinterpret_cast<const void*>(e.Handler.Code) : nullptr;
}
const void* PluginKey(const TPluginHandlerEntry& e) { return e.Handler; }

}  // namespace

void TConnectionData::DispatchCommandResponse(TPrcResponse& response, const std::string& requesterId) {
    QPointer<TConnectionData> self(this);
    if (!DispatchOnce(self, Handlers, requesterId, RequesterKey,
                      [&](const TRequesterEntry& e) { e.Handler(response); }))
        return;
    DispatchOnce(self, PluginHandlers, requesterId, PluginKey, [&](const TPluginHandlerEntry& e) {
        reinterpret_cast<TPluginCommandProc>(e.Handler)(e.UserData, response.Event, response.Params);
    });
}

void TConnectionData::DispatchStreamResponse(TPrcResponse& response, const std::string& requesterId) {
    QPointer<TConnectionData> self(this);
    if (!DispatchOnce(self, StreamHandlers, requesterId, RequesterKey,
                      [&](const TRequesterEntry& e) { e.Handler(response); }))
        return;
    DispatchOnce(self, PluginStreamHandlers, requesterId, PluginKey, [&](const TPluginHandlerEntry& e) {
        reinterpret_cast<TPluginStreamProc>(e.Handler)(e.UserData, response.StreamName, response.Stream,
                                                       response.IsMfStream);
    });
}

// ---------------------------------------------------------------------------

bool ConnectionBusy(const TConnectionData* socket) {
    if (!socket) return false;
    return socket->TransferState != jsNone || socket->Connecting || socket->Closing || socket->InDataHandler;
}

bool IsConnected(const TConnectionData* socket) { return socket && socket->State() == wsConnected; }

void ResetConnection(TConnectionRec& rec) {
    TConnectionData* s = rec.Socket.get();
    if (s) {
        s->LineMode = true;
        s->ReceiveStream.clear();
        s->ReceivedBytes = 0;
        s->AnnouncedBytes = 0;
        s->IsMfStream = false;
        s->StreamRequesterId.clear();
        s->LoginFailText.clear();
        s->LastCommand.clear();
        s->LastCommandLine.clear();
        s->StreamName.clear();
        s->SendTotal = 0;
        s->SendDone = 0;
        s->OnSendProgress = nullptr;
        s->OnReceiveProgress = nullptr;
        s->TransferState = jsNone;
    }
    if (rec.LoginState != lsLoggedIn) rec.LoginState = lsNotLoggedIn;
}

}  // namespace kx
