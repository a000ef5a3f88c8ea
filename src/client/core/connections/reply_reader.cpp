// The reply reader of the connections manager: the server's lines and
// announced streams become answers, queued and processed from the event
// loop (outside the socket's data event), and routed by requester id.
#include <QMetaObject>
#include <QPointer>
#include <algorithm>
#include <charconv>
#include <cstdio>

#include "client/core/connections/connections_manager.h"
#include "common/streams/hk_streams.h"
#include "common/protocol/line_protocol.h"
#include "common/language/language_manager.h"
#include "common/text/param_list.h"
#include "common/text/text_case.h"
#include "common/text/tick_counter.h"
#include "common/text/time_utils.h"
#include "common/xml/xml_document.h"

namespace kx {
namespace {

// Event names are compared without regard to ASCII case.
bool IsErrorEvent(std::string_view event) {
    for (std::string_view e : {"commandFail", "commandWarning", "templateUploadFail", "error", "selectionUploadFail",
                               "objectFormFailed"})
        if (SameTextAscii(event, e)) return true;
    return false;
}

std::string_view TrimControls(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
    return s;
}

// Largest stream a packed answer may unpack to: a few compressed bytes may
// claim gigabytes.
constexpr size_t kMaxUnpackedStream = size_t{1} << 31;

// A requester id: an integer other than -1, kept as written (the same rule
// as the server's for request ids).
bool IsRequesterId(std::string_view text) {
    const auto value = TryStrToInt32(text);
    return value && *value != -1;
}

// Elapsed time since the last command line, right-aligned to the width of a
// date-and-time text: milliseconds, or from two days on the time of day.
std::string ElapsedText(uint32_t ticks) {
    constexpr int kWidth = 19;
    std::string text;
    // From 172,800,000 ms on, whole days are dropped: 200,000,000 ms is 200,000 s, which leaves
    // 27,200 s and prints as 07:33:20.
    if (ticks >= 2u * 86'400'000u) {
        const uint32_t seconds = (ticks / 1000) % 86'400;
        char buf[16];
        std::snprintf(buf, sizeof buf, "%02u:%02u:%02u", seconds / 3600, seconds / 60 % 60, seconds % 60);
        text = buf;
    } else {
        text = std::to_string(ticks) + " msec";
    }
    // "1500 msec" has 9 characters and gets 10 blanks in front; a longer text would stay uncut.
    if (text.size() < kWidth) text.insert(0, kWidth - text.size(), ' ');
    return text;
}

}  // namespace

void TConnectionsManager::SocketDataAvailable(TConnectionData& socket, int error) {
    // Bytes that arrive after the connection is gone, or while the manager is being destroyed, are
    // read and thrown away before any parsing, so no answer or callback comes from them.
    if (!IsConnected(&socket) || destroying_) {
        std::string discard;
        socket.ReceiveRaw(discard, socket.RcvdCount());
        socket.TransferState = jsNone;
        return;
    }
    if (socket.ConnectionRec) {
        if (OnTransfer) OnTransfer(*socket.ConnectionRec, 2);
        if (error != 0)
            Console(*socket.ConnectionRec, LangConst("STR_ERROR", "Chyba") + " #" + std::to_string(error) + " " +
                                               WSocketErrorDesc(error));
    }
    // In line mode the data is searched for a line; otherwise it is the payload of an announced
    // stream and is counted, not parsed.
    if (socket.LineMode)
        ReadLine(socket);
    else
        ReadStreamBytes(socket);
}

void TConnectionsManager::ReadLine(TConnectionData& socket) {
    std::string line;
    // Nothing is changed until a whole line has arrived; a partial one waits for a later data
    // event.
    if (!socket.ReceiveLine(line)) return;
    // A line may be large: trimmed in place, never copied.
    const std::string_view trimmed = TrimControls(line);
    // The offset is taken before the string changes, because trimmed points into line. The tail is
    // cut first, while the trimmed length still fits the old positions. A line of blanks alone
    // gives a lead equal to its length and ends up empty.
    const auto lead = static_cast<size_t>(trimmed.data() - line.data());
    line.resize(lead + trimmed.size());
    line.erase(0, lead);
    socket.ReceivedLine = std::move(line);
    if (OnTransfer && socket.ConnectionRec) OnTransfer(*socket.ConnectionRec, 0);
    if (socket.ReceivedLine.empty()) return;
    const int kind = ParseAnswerLine(socket);
    if (kind > 0) QueueResponse(socket, kind);
}

void TConnectionsManager::ReadStreamBytes(TConnectionData& socket) {
    // The read asks for no more than the announced rest, so that a line following the stream is
    // not swallowed into it.
    const int64_t missing = socket.AnnouncedBytes - socket.ReceivedBytes;
    if (missing > 0)
        socket.ReceivedBytes += static_cast<int64_t>(socket.ReceiveRaw(socket.ReceiveStream, static_cast<size_t>(missing)));
    if (socket.ReceivedBytes >= socket.AnnouncedBytes) {
        if (socket.ReceivedBytes > socket.AnnouncedBytes) socket.ReceiveStream.clear();  // cannot happen; no answer
        if (OnTransfer && socket.ConnectionRec) OnTransfer(*socket.ConnectionRec, 0);
        // The answer is built and queued before EndDataBlock, while the stream's name, requester
        // id and kind still describe this block.
        const int kind = ParseStream(socket);
        if (kind > 0) QueueResponse(socket, kind);
        socket.EndDataBlock();
        StatusText(socket);
        return;
    }
    if (socket.OnReceiveProgress) socket.OnReceiveProgress(socket, socket.ReceivedBytes, socket.AnnouncedBytes);
    StatusText(socket);
}

// Splits a line into an optional requester id, an event and optional parameters, acts at once on
// events that change the connection, and returns the kind under which the answer is queued.
// ReadLine queues nothing for a kind of 0 or below.
int TConnectionsManager::ParseAnswerLine(TConnectionData& socket) {
    socket.AnswerRequesterId.clear();
    socket.AnswerEvent.clear();
    socket.AnswerParams.clear();
    socket.TransferState = jsCommand;
    StatusText(socket);

    std::string_view rest = socket.ReceivedLine;
    std::string requesterId;
    // "12 done ok" gives requester 12, event "done" and parameters "ok". In "-1 done" the number
    // is no requester id and becomes the event itself; so does a number standing alone on its
    // line.
    const size_t firstBlank = rest.find(' ');
    if (firstBlank != std::string_view::npos && IsRequesterId(rest.substr(0, firstBlank))) {
        requesterId = std::string(rest.substr(0, firstBlank));
        rest.remove_prefix(firstBlank + 1);
    }
    if (socket.ConnectionRec)
        ui_->AddConsoleLine("[" + ElapsedText(GetTickDiff(socket.SendTicks)) + "] " +
                            socket.ConnectionRec->Server.str() + ":> " +
                            (requesterId.empty() ? std::string() : requesterId + " ") + std::string(rest));

    TConnectionRec* rec = socket.ConnectionRec;
    int kind = akEvent;
    const size_t blank = rest.find(' ');
    if (blank != std::string_view::npos) {
        // The event and the parameters are copied out first: rest is a view into ReceivedLine,
        // which is overwritten below, and must not be used after that.
        const std::string event(rest.substr(0, blank));
        socket.AnswerParams.assign(rest.substr(blank + 1));
        const std::string& params = socket.AnswerParams;
        socket.AnswerEvent = event;
        socket.AnswerRequesterId = requesterId;
        socket.ReceivedLine = event;
        if (SameTextAscii(event, "loggedIn")) {
            kind = akLoggedIn;
        } else if (SameTextAscii(event, "stream") || SameTextAscii(event, "mfStream")) {
            // When the block begins, its answer comes later from ParseStream; when it does not,
            // there are no bytes to wait for and a stream answer is queued at once.
            kind = socket.BeginDataBlock(params, requesterId) ? akNone : akStream;
        } else if (SameTextAscii(event, "loginFail")) {
            socket.LoginAnswer.clear();
            // The state and the server's reason are stored before the close is requested, and no
            // answer is queued for the requesters.
            if (rec) rec->LoginState = lsLoginFailed;
            socket.LoginFailText = params;
            socket.CloseDelayed();
            kind = akNone;
        } else if (IsErrorEvent(event)) {
            // An error while the version query is out counts as its answer: no error is raised,
            // and the login finishes with the version unknown.
            if (socket.DbVersionQuery) {
                kind = akDbVersion;
            } else {
                // A requester with a nonzero flag still gets its akError answer, but the general
                // error event is not raised for it.
                const std::string text = ui_->ApplyErrorSubst(params);
                if (rec && socket.GetRequesterFlag(requesterId) == 0)
                    RaiseServerError(*rec, text, SameTextAscii(event, "commandWarning") ? 1 : 2, event,
                                     socket.LastCommandLine);
                kind = akError;
            }
        } else {
            kind = akEventParams;
        }
        RaiseActivity(requesterId, false);
    } else {
        const std::string event(rest);
        // The kind stays akEvent here, so the bare event is also dispatched to its requester once
        // the queue is processed.
        if (SameTextAscii(event, "loggedOut")) {
            if (rec) rec->LoginState = lsNotLoggedIn;
            socket.CloseDelayed();
        } else if (SameTextAscii(event, "loggedIn")) {
            kind = akLoggedIn;
        } else if (rec && socket.GetRequesterFlag(requesterId) == 0 && !socket.DbVersionQuery) {
            if (SameTextAscii(event, "commandFail") || SameTextAscii(event, "abort"))
                RaiseServerError(*rec, {}, 2, event, socket.LastCommandLine);
            else if (SameTextAscii(event, "commandWarning"))
                RaiseServerError(*rec, {}, 1, event, socket.LastCommandLine);
        }
        socket.AnswerEvent = event;
        socket.AnswerRequesterId = requesterId;
        socket.AnswerParams.clear();
        socket.ReceivedLine = event;
    }
    // A stream announced by this line has already put the socket into jsGetStream; resetting that
    // would lose the receiving state before the bytes arrive.
    if (socket.TransferState != jsGetStream) socket.TransferState = jsNone;
    StatusText(socket);
    return kind;
}

int TConnectionsManager::ParseStream(TConnectionData& socket) {
    if (socket.ReceiveStream.empty()) return akNone;
    StatusText(socket);
    const bool compressedAsked = socket.ConnectionRec && (socket.ConnectionRec->Options & kOptionCompressedStreams);
    // Unpacking is tried for connections with the compressed-streams option, not for mf streams,
    // and just where the bytes look like a container.
    if (!socket.IsMfStream && compressedAsked && THKStreams::IsContainer(socket.ReceiveStream)) {
        try {
            socket.ReceiveStream = UnpackDataStream(socket.ReceiveStream, true, kMaxUnpackedStream);
        } catch (const std::exception&) {
            // Not a container after all: the bytes are taken as they came.
        }
    }
    // A stream does not say which question it answers; the outstanding flags decide, in this
    // order. Each of the first two is cleared on use, so the next stream is treated normally. The
    // versions answer goes straight to its callback and is not queued.
    if (socket.AskedVersions) {
        socket.AskedVersions = false;
        if (OnVersionsChecked && socket.ConnectionRec) OnVersionsChecked(*socket.ConnectionRec, socket.ReceiveStream);
        return akNone;
    }
    if (socket.AskedDBList) {
        socket.AskedDBList = false;
        return akDatabaseList;
    }
    return socket.DbVersionQuery ? akDbVersion : akStream;
}

// Moves the large texts into the answer instead of copying them. The socket's fields are then
// reset explicitly, because a moved-from string has no guaranteed content and the next line or
// stream must start empty.
void TConnectionsManager::QueueResponse(TConnectionData& socket, int kind) {
    answers_.push_back(std::make_unique<TPrcResponse>(&socket, std::move(socket.ReceiveStream), socket.StreamName,
                                                      socket.StreamRequesterId, socket.IsMfStream,
                                                      std::move(socket.AnswerParams), socket.AnswerRequesterId,
                                                      socket.ReceivedLine, kind));
    socket.AnswerRequesterId.clear();
    socket.AnswerEvent.clear();
    socket.AnswerParams.clear();
    socket.ReceiveStream = std::string();
    ScheduleProcessing();
}

void TConnectionsManager::ScheduleProcessing() {
    // At most one processing event is pending, however many answers arrive before it runs.
    if (processingScheduled_ || destroying_) return;
    processingScheduled_ = true;
    QMetaObject::invokeMethod(this, &TConnectionsManager::ProcessDataMessage, Qt::QueuedConnection);
}

void TConnectionsManager::ProcessDataMessage() {
    // Cleared before the early returns; otherwise one skipped event would block every later
    // ScheduleProcessing.
    processingScheduled_ = false;
    // A handler that runs an event loop (a message box) lets further answers
    // arrive; they wait and are processed, in order, when it returns.
    if (processing_ || destroying_) return;
    while (!answers_.empty() && !answers_.front()->Connection) answers_.pop_front();
    if (answers_.empty()) return;
    // The answer leaves the queue before its handler runs, since the handler may add or void
    // answers while it works.
    std::unique_ptr<TPrcResponse> response = std::move(answers_.front());
    answers_.pop_front();
    TConnectionData* socket = response->Connection;
    response->ClearConnection();
    processing_ = true;
    try {
        HandleResponse(*socket, *response);
    } catch (const std::exception& e) {
        // A failing handler drops its answer; the manager goes on.
        if (socket && socket->ConnectionRec)
            Console(*socket->ConnectionRec, LangConst("STR_ERROR", "Chyba") + " " + e.what());
    }
    processing_ = false;
    // An event that arrived during the handler was used up by the processing_ check above, so
    // waiting answers need a new one. Handling one answer per event lets socket and window events
    // run in between.
    if (!answers_.empty()) ScheduleProcessing();
}

void TConnectionsManager::HandleResponse(TConnectionData& socket, TPrcResponse& response) {
    // The handlers below may free the socket; its queue is looked at first.
    const QPointer<TConnectionData> guard(&socket);
    // Lines go to the requester named on them, streams to the one named when the stream was
    // announced.
    switch (response.Kind) {
    case akEvent:
        socket.DispatchCommandResponse(response, response.RequesterId);
        RaiseActivity(response.RequesterId, false);
        break;
    case akError:
    case akEventParams: socket.DispatchCommandResponse(response, response.RequesterId); break;
    case akLoggedIn: EndOfLogin(socket, response); break;
    case akDbVersion:
        // Cleared before OnLoggedIn, so that errors of commands sent from there are reported as
        // usual again.
        socket.DbVersionQuery = false;
        if (socket.ConnectionRec) {
            ReadDbVersion(response.Stream, *socket.ConnectionRec);
            if (OnLoggedIn) OnLoggedIn(*socket.ConnectionRec);
        }
        break;
    case akStream:
        socket.DispatchStreamResponse(response, response.StreamRequesterId);
        RaiseActivity(response.StreamRequesterId, false);
        break;
    case akDatabaseList:
        if (socket.ConnectionRec) {
            // The registration may show a dialog during which the socket is freed, loses its
            // record or disconnects, so all of this is checked again before the login.
            ui_->RegisterDatabasesFromList(*socket.ConnectionRec, response.Stream);
            if (guard && socket.ConnectionRec && !socket.ConnectionRec->Alias.empty() && IsConnected(&socket))
                Login(*socket.ConnectionRec, false);
        }
        break;
    default: break;
    }
    // Skipped when a handler has freed the socket.
    if (guard) StartTimerWhenIdle(&socket);
}

// Completes the login in one step when the answer names a database version; otherwise OnLoggedIn
// waits until the version query is answered as akDbVersion.
void TConnectionsManager::EndOfLogin(TConnectionData& socket, TPrcResponse& response) {
    TConnectionRec* rec = socket.ConnectionRec;
    if (!rec) return;
    rec->LoginState = lsLoggedIn;
    if (!response.Params.empty() && ParseLoginAnswer(response.Params, *rec)) {
        socket.LoginAnswer = response.Params;
        socket.DbVersionQuery = false;
        if (OnLoggedIn) OnLoggedIn(*rec);
        ui_->RepaintNode(*rec);
        return;
    }
    // An older server says nothing of the database version: ask for it.
    socket.DbVersionQuery = true;
    // Sent without a requester id: its answer is recognised by DbVersionQuery, which is therefore
    // set first.
    SendCommand(&socket, "sqlSelect", "select DBVERSION from dbversion", {});
}

// Returns whether a usable version was found, not whether the login succeeded. A false result can
// leave IsAdmin set from the answer, and the version query that follows does not touch it.
bool TConnectionsManager::ParseLoginAnswer(const std::string& params, TConnectionRec& rec) {
    try {
        const StringList list = ParseParamsText(params);
        rec.DbVersionText = ParamValue(list, "dbVersion");
        rec.IsAdmin = ParamValue(list, "isAdmin") == "1";
        const TFourPartVersion v = SplitVersion(rec.DbVersionText.str());
        rec.DbVersion = {v.a, v.b, v.c, v.d};
        // A major version of 0 counts as unknown.
        return v.a != 0;
    } catch (const std::exception&) {
        return false;
    }
}

void TConnectionsManager::ReadDbVersion(const std::string& stream, TConnectionRec& rec) {
    // The old text goes first, so that an empty or unreadable stream does not leave the version of
    // an earlier login.
    rec.DbVersionText.clear();
    if (!stream.empty()) {
        try {
            const XmlDocument doc = XmlDocument::LoadMemory(stream, "dbversion");
            // The first child of the root is taken as the row; each step is tested, so a document
            // without rows leaves the text empty.
            const XmlNode row = doc.root() ? doc.root().child() : XmlNode();
            const XmlNode field = row ? row.child("DBVERSION") : XmlNode();
            if (field) rec.DbVersionText = field.text();
        } catch (const std::exception&) {
            // Not a DATASET: the version stays unknown.
        }
    }
    const std::string& text = rec.DbVersionText.str();
    int a = 0;
    // Everything before the first dot must be a number: "12.4" gives 12, while "12" and "12x.4"
    // give 0. The clamp turns "300.1" into 255 and "-3.1" into 0 before the value is narrowed to a
    // byte. The other three parts of DbVersion are not changed here.
    const size_t dot = text.find('.');
    if (dot != std::string::npos) {
        const auto [end, ec] = std::from_chars(text.data(), text.data() + dot, a);
        if (ec != std::errc() || end != text.data() + dot) a = 0;
    }
    rec.DbVersion.a = static_cast<uint8_t>(std::clamp(a, 0, 255));
}

// The answers stay in the queue without a connection and are dropped by ProcessDataMessage when
// they reach the front; until then QueuedAnswerCount still counts them.
void TConnectionsManager::VoidAnswers(const TConnectionData& socket) {
    for (auto& response : answers_)
        if (response->Connection == &socket) response->ClearConnection();
}

}  // namespace kx
