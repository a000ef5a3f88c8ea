// Loading, saving and the name queries of the data box settings, through
// the library's command channel (one command at a time on the client's
// active connection).
#include <string>

#include "common/xml/xml_rows.h"
#include "plugins/mailvault/core/mailvault_settings.h"
#include "plugins/support/server_commander.h"

namespace mailvault {
namespace {

std::string ReplyError(const kx::TTCPCommand& reply) { return reply.ReplyName + ": " + reply.ReplyText; }

// Sends a command synchronously or not and hands its reply to done.
void Request(TKX_SettingMailvault* owner, bool synchronous, const std::string& name, const std::string& params,
             const std::string& stream, std::function<void(kx::TTCPCommand&)> done) {
    if (synchronous) {
        kx::TTCPCommand reply;
        kx::ServerCommander().ExecCommand(name, params, stream, reply);
        done(reply);
    } else {
        kx::ServerCommander().SendCommand(name, params, owner, stream, std::move(done));
    }
}

bool Queueable(const TNameQuery& q) {
    return (q.Object && q.Object->ObjectID != 0) || (q.Class && q.Class->ClassID != 0) ||
           (q.Property && q.Property->PropertyID != 0);
}

}  // namespace

std::unique_ptr<TKX_SettingMailvault>& MailvaultSettings() {
    // Never destroyed with the library's statics: the library's detach still
    // empties the settings after those are gone; its cleanup frees them.
    static auto* settings = new std::unique_ptr<TKX_SettingMailvault>;
    return *settings;
}

bool LoadMailvaultSettings(std::string* errorText) {
    std::unique_ptr<TKX_SettingMailvault>& settings = MailvaultSettings();
    if (!settings) settings = std::make_unique<TKX_SettingMailvault>();
    if (!settings->Loaded) settings->Load(true, false);
    std::string errors;
    const bool valid = settings->Validate(errors);
    if (errorText) *errorText = errors;
    return valid;
}

void ResetMailvaultSettings() {
    if (!MailvaultSettings()) return;
    kx::ServerCommander().DropCommands(MailvaultSettings().get());
    MailvaultSettings()->Clear();
}

// Nothing queued for the settings outlives them.
TKX_SettingMailvault::~TKX_SettingMailvault() { kx::ServerCommander().DropCommands(this); }

bool TKX_SettingMailvault::Fail(const std::string& errorText) {
    if (!OnError) return false;
    OnError(*this, errorText);
    return true;
}

void TKX_SettingMailvault::Load(bool synchronous, bool resolveNames) {
    kx::ServerCommander().DropCommands(this);
    ResolveNamesAfterLoad = resolveNames;
    Clear();
    Request(this, synchronous, "getConf", CurrentFormParams(), {}, [this, synchronous](kx::TTCPCommand& reply) {
        LoadCurrentReply(reply.ReplyName, reply.ReplyText, reply.ReplyStream, synchronous);
    });
}

void TKX_SettingMailvault::LoadCurrentReply(const std::string& name, const std::string& text,
                                            const std::string& stream, bool synchronous) {
    std::string error = stream.empty() ? name + ": " + text : std::string();
    if (!stream.empty()) {
        try {
            LoadFromDataSet(stream);
        } catch (const std::exception& e) {
            error = e.what();
        }
    }
    if (!error.empty() && Fail(error)) return;
    std::string missing;
    if (Validate(missing)) {
        FinishLoad();
        return;
    }
    Request(this, synchronous, "getConf", OldFormParams(), {}, [this](kx::TTCPCommand& reply) {
        LoadOldReply(reply.ReplyName, reply.ReplyText, reply.ReplyStream);
    });
}

void TKX_SettingMailvault::LoadOldReply(const std::string& name, const std::string& text,
                                        const std::string& stream) {
    std::string error = stream.empty() ? name + ": " + text : std::string();
    if (!stream.empty()) {
        try {
            LoadFromOldForm(stream);
        } catch (const std::exception& e) {
            error = e.what();
        }
    }
    if (!error.empty() && Fail(error)) return;
    FinishLoad();
}

void TKX_SettingMailvault::FinishLoad() {
    if (ResolveNamesAfterLoad) {
        ResolveNames(nullptr);
    } else if (OnLoaded) {
        Loaded = true;
        OnLoaded(*this);
    }
}

void TKX_SettingMailvault::Save() {
    kx::ServerCommander().SendCommand("setConfSection", CurrentFormParams(), this, SaveToDataSet(),
                                      [this](kx::TTCPCommand& reply) {
                                          if (reply.ReplyName != "confUpdated" && Fail(ReplyError(reply))) return;
                                          if (OnSaved) OnSaved(*this);
                                      });
}

void TKX_SettingMailvault::QueueOne(const TNameQuery& query) {
    if (Queueable(query)) NameQueue.push_back(query);
}

void TKX_SettingMailvault::QueueAll() {
    if (InboxLocation) QueueOne({.Object = InboxLocation.get()});
    for (const auto& o : OutboxLocations) QueueOne({.Object = o.get()});
    for (const auto& o : ContactLocations) QueueOne({.Object = o.get()});
    const auto mappings = [this](const auto& list) {
        for (const auto& m : list) {
            QueueOne({.Class = m.get()});
            for (const auto& slot : m->Slots)
                if (slot) QueueOne({.Property = slot.get()});
        }
    };
    mappings(MessageInTypes);
    mappings(MessageOutTypes);
    mappings(ContactTypes);
}

void TKX_SettingMailvault::ResolveNames(const TNameQuery* reference) {
    if (reference) {
        if (!Queueable(*reference)) return;
        NameQueue.push_back(*reference);
    } else {
        QueueAll();
    }
    if (!QueueBusy && !NameQueue.empty()) SendNextNameQuery();
}

void TKX_SettingMailvault::SendNextNameQuery() {
    QueueBusy = true;
    kx::ServerCommander().SendCommand("sqlSelect", NameQueue.front().Sql(), this, {}, [this](kx::TTCPCommand& reply) {
        NameReply(reply.ReplyName, reply.ReplyText, reply.ReplyStream);
    });
}

void TKX_SettingMailvault::NameReply(const std::string& name, const std::string& text, const std::string& stream) {
    QueueBusy = false;
    if (NameQueue.empty()) return;  // cleared while the query was out
    if (stream.empty()) {
        Fail(name + ": " + text);
        return;
    }
    const TNameQuery head = NameQueue.front();
    NameQueue.pop_front();
    const kx::TXmlRows rows = kx::XmlStreamFirstNode(stream);
    if (rows.First) {
        if (head.Object) head.Object->LoadFromRow(rows.First);
        else if (head.Class) head.Class->LoadFromRow(rows.First);
        else if (head.Property) head.Property->LoadFromRow(rows.First);
    }
    if (!NameQueue.empty()) SendNextNameQuery();
    else if (OnLoaded) OnLoaded(*this);
}

}  // namespace mailvault
