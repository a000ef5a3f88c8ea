// The daemon's store-card and interval commands on the session platform.
// Each calls one platform operation (one transaction), journals what it
// changed and echoes the parameter text, with the new key appended where
// an object was made, so that the reply stays a parameter text.
#include <charconv>
#include <sstream>
#include <string>

#include "common/text/param_list.h"
#include "server/platform/platform.h"
#include "server/runtime/daemon/client_session.h"
#include "server/runtime/routing/server_commands.h"
#include "server/runtime/daemon/tcp_daemon.h"

namespace kx {
namespace {

struct TCardRequest {
    StringList list;
    TRPL_KEY Key(std::string_view name) const {
        TRPL_KEY key;
        if (!ParseKeyValue(ParamValue(list, name), key.DbID, key.ID)) key = {};
        return key;
    }
    std::string Value(std::string_view name) const { return ParamValue(list, name); }
    // -1 when absent or not a number.
    int64_t LevelIndex() const {
        const std::string text = Value("levelIndex");
        int64_t value = -1;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        return ec == std::errc() && end == text.data() + text.size() && !text.empty() ? value : -1;
    }
};

std::string QuotedKeyItem(const char* name, const TRPL_KEY& key) {
    return ",\"" + std::string(name) + "=" + std::to_string(key.DbID) + "," + std::to_string(key.ID) + "\"";
}

}  // namespace

void TServerCommands::AddStoreCardCommands(TCommandRoutes& routes) {
    // The failure, or the journal lines (kind and text), the reply and a warning.
    const auto finish = [this](TWSClientInstance& s, const TRequestLine& l, bool ok, const std::string& text,
                               std::initializer_list<std::pair<int, std::string>> journal, const std::string& reply,
                               const std::string& replyText) {
        if (!ok) {
            s.SendReply("commandFail", text, l.RequestId);
            return;
        }
        for (const auto& [kind, line] : journal) daemon_.WriteClientLog(line, log_level::Security, &s, kind);
        s.SendReply(reply, replyText, l.RequestId);
        if (!text.empty()) s.SendReply("commandWarning", text, l.RequestId);
    };
    const auto paramForm = [](const TRequestLine& l) { return l.Command + " " + l.Params; };

    routes.Add(LineRoute("storeCardTransfer", [this, finish, paramForm](TWSClientInstance& s, const TRequestLine& l) {
        const TCardRequest r{ParseParamsText(l.Params)};
        std::string text;
        const bool ok = RequirePlatform(s).StoreCardTransfer(r.Key("srcKey"), r.Key("dstKey"), text, r.Value("data"));
        finish(s, l, ok, text, {{journal_kind::Updated, paramForm(l)}}, "storeCardTransfered", l.Params);
    }));
    routes.Add(LineRoute("intervalTransfer", [this, finish, paramForm](TWSClientInstance& s, const TRequestLine& l) {
        const TCardRequest r{ParseParamsText(l.Params)};
        std::string text;
        const bool ok = RequirePlatform(s).IntervalTransfer(r.Key("srcKey"), r.Key("dstKey"), text,
                                                            r.Value("datato"), r.Value("data"));
        finish(s, l, ok, text, {{journal_kind::Updated, paramForm(l)}}, "intervalTransfered", l.Params);
    }));
    routes.Add(LineRoute("storeCardSplit", [this, finish, paramForm](TWSClientInstance& s, const TRequestLine& l) {
        const TCardRequest r{ParseParamsText(l.Params)};
        std::string text;
        TRPL_KEY key;
        const bool ok = RequirePlatform(s).StoreCardSplit(r.Key("srcKey"), r.Key("parentKey"), text, key,
                                                          r.LevelIndex(), r.Value("data"));
        finish(s, l, ok, text, {{journal_kind::Updated, paramForm(l)}, {journal_kind::Inserted, paramForm(l)}},
               "storeCardSplitted", l.Params + QuotedKeyItem("newKey", key));
    }));
    routes.Add(LineRoute("intervalSplit", [this, finish, paramForm](TWSClientInstance& s, const TRequestLine& l) {
        const TCardRequest r{ParseParamsText(l.Params)};
        std::string text;
        TRPL_KEY key;
        const bool ok = RequirePlatform(s).IntervalSplit(r.Key("srcKey"), r.Key("parentKey"), text, key,
                                                         r.LevelIndex(), r.Value("datato"), r.Value("data"));
        finish(s, l, ok, text, {{journal_kind::Updated, paramForm(l)}, {journal_kind::Inserted, paramForm(l)}},
               "intervalSplitted", l.Params + QuotedKeyItem("newKey", key));
    }));
    routes.Add(LineRoute("storeCardDeliver", [this, finish, paramForm](TWSClientInstance& s, const TRequestLine& l) {
        const TCardRequest r{ParseParamsText(l.Params)};
        std::string text;
        TRPL_KEY first;
        int count = 0;
        const bool ok = RequirePlatform(s).StoreCardDeliver(r.Key("srcKey"), r.Key("parentKey"), text, count, first,
                                                            r.LevelIndex(), r.Value("data"));
        finish(s, l, ok, text,
               {{journal_kind::Updated, paramForm(l)},
                {journal_kind::Inserted, l.Command + "; rowsAffected " + std::to_string(count)}},
               "storeCardDelivered", l.Params + QuotedKeyItem("firstNewKey", first));
    }));
    routes.Add(StreamRoute("storeCardDepot", [this](TWSClientInstance& s, std::string& data) {
        const auto& d = s.Data();
        const std::string requestId = d.StreamRequestId, command = d.Line;
        const TCardRequest r{ParseParamsText(d.StreamParams)};
        std::ostringstream out;
        std::string text;
        int count = 0;
        if (!RequirePlatform(s).StoreCardDepot(r.Key("dstObjKey"), r.Key("dstKey"), text, count, out, data)) {
            s.SendReply("commandFail", text, requestId);
            return;
        }
        daemon_.WriteClientLog(command, log_level::Security, &s, journal_kind::Updated);
        daemon_.WriteClientLog(command + "; rowsAffected " + std::to_string(count), log_level::Security, &s,
                               journal_kind::Deleted);
        s.SendStream(out.str(), "storeCardDepotted", TStreamKind::PackWhenCompressed, requestId);
        if (!text.empty()) s.SendReply("commandWarning", text, requestId);
    }));
}

}  // namespace kx
