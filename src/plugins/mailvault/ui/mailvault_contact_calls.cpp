// The records-system reads and writes and the directory searches of the
// contact run.
#include "common/language/language_manager.h"
#include "plugins/mailvault/core/sync_queries.h"
#include "plugins/mailvault/core/vx_outputs.h"
#include "plugins/mailvault/ui/mailvault_window.h"
#include "plugins/support/server_commander.h"

namespace mailvault {
namespace {

// What a contact without a box id is searched by: a firm as a public
// authority, a person as a natural person.
TVXContact NameQuery(const TVXContact& c) {
    TVXContact q;
    q.Set_dbState(1);
    if (!c.firmName().empty()) {
        q.Set_firmName(c.firmName());
        q.Set_dbType(vxOVM);
    } else {
        q.Set_pnFirstName(c.pnFirstName());
        q.Set_pnLastName(c.pnLastName());
        q.Set_dbType(vxFO);
    }
    return q;
}

}  // namespace

int TfrmMailvault::FindOwners(const TVXContact& query, std::vector<TVXContact>& found) {
    TVXFindDBInput in{};
    TVXFindDBOutput out{};
    query.AssignToOwnerInfo(in.dbOwnerInfo);
    try {
        binding_.FindMailvault(in, out);
    } catch (...) {
        ReleaseOwnerInfoTexts(in.dbOwnerInfo);
        throw;
    }
    ReleaseOwnerInfoTexts(in.dbOwnerInfo);
    if (!StatusOk(out.dbStatus)) {
        ReleaseOutput(out);
        ShowServiceError(VXText(out.dbStatus.dbStatusMessage));
        return -1;
    }
    found.clear();
    for (uint16_t i = 0; i < out.dbResultsLen; ++i) {
        found.emplace_back();
        found.back().AssignFromOwnerInfo(out.dbResults[i]);
    }
    ReleaseOutput(out);
    return static_cast<int>(found.size());
}

int TfrmMailvault::FindBoxes(const TVXContact& query, TVXContact* single) {
    std::vector<TVXContact> found;
    const int count = FindOwners(query, found);
    if (count == 1 && single) CopyContactData(found.front(), *single);
    return count;
}

void TfrmMailvault::SearchContact(TContactRow& row) {
    TVXContact found;
    const int count = FindBoxes(NameQuery(*row.Stored), &found);
    if (count < 0) return;
    row.ResultCount = count;
    if (count != 1) return;
    row.BoxID = found.dbID();
    row.Stored->Set_dbID(found.dbID());
    row.Box = std::make_unique<TVXContact>(std::move(found));
}

bool TfrmMailvault::LookUpNewContact(TVXContact& contact) {
    TVXContact q = NameQuery(contact);
    if (!contact.dbID().empty()) {
        q = TVXContact();
        q.Set_dbState(1);
        q.Set_dbID(contact.dbID());
    }
    return FindBoxes(q, &contact) == 1;
}

void TfrmMailvault::LoadContactList() {
    Send("sqlSelect", ContactListSql(SyncSettings()), "", [this](kx::TTCPCommand& reply) {
        std::vector<TObjectRow> rows;
        if (reply.ReplyName == "commandFail" || !ReadObjectRows(reply.ReplyStream, rows)) {
            BreakRun(reply.ReplyText);
            return;
        }
        ContactList.clear();
        for (const TObjectRow& row : rows) {
            auto c = std::make_unique<TVXContact>();
            c->ObjectKey = row.ObjectKey;
            c->ClassKey = row.ClassKey;
            c->Name = row.Name;
            ContactList.push_back(std::move(c));
        }
        ++ContactState;
        PostContactStep();
    });
}

void TfrmMailvault::LoadContact(TVXContact& contact) {
    TVXContact* target = &contact;
    Send("sqlSelect", ContactPropertiesSql(contact.ObjectKey.ID), "", [this, target](kx::TTCPCommand& reply) {
        const std::string boxID = target->dbID();
        if (reply.ReplyName != "commandFail" && !reply.ReplyStream.empty())
            target->LoadFromProperties(reply.ReplyStream, SyncSettings());
        if (target->dbID().empty() && !boxID.empty()) target->Set_dbID(boxID);
        if (WizardStep < wsNewContacts) {
            ++ListIndex;
            PostContactStep();
        } else if (WizardStep == wsNewContacts) {
            FillNewContactList();
        }
    });
}

void TfrmMailvault::LoadNewContactKey(TVXContact& contact) {
    TVXContact* target = &contact;
    Send("sqlSelect", NewContactKeySql(SyncSettings(), contact.dbID()), "", [this, target](kx::TTCPCommand& reply) {
        std::vector<TObjectRow> rows;
        if (reply.ReplyName == "commandFail" || !ReadObjectRows(reply.ReplyStream, rows)) {
            BreakRun(reply.ReplyText);
            return;
        }
        if (!rows.empty()) {
            target->ObjectKey = rows.front().ObjectKey;
            target->ClassKey = rows.front().ClassKey;
            target->Name = rows.front().Name;
        }
        if (target->ObjectKey.ID == 0) {
            ++ListIndex;
        } else {
            // A sender the records system knows is no new contact.
            std::erase_if(NewContactList, [target](const auto& c) { return c.get() == target; });
        }
        PostContactStep();
    });
}

void TfrmMailvault::SaveContact(TVXContact& contact) {
    const std::string script = contact.SaveScript(SyncSettings());
    if (script.empty()) {
        ++ListIndex;
        PostContactStep();
        return;
    }
    const std::string name = contact.Name.empty() ? contact.dbID() : contact.Name;
    Send("executeDbsScript", "", script, [this, name](kx::TTCPCommand& reply) {
        // Only a contact the records system took counts as saved.
        if (reply.ReplyName == "sqlTxtDone")
            ++SavedCount;
        else
            AddLog(kx::LangFormat("STR_CONTACT_NOT_SAVED", {name, reply.ReplyText},
                                  "Kontakt %s se nepodařilo uložit: %s"));
        ++ListIndex;
        PostContactStep();
    });
}

bool TfrmMailvault::AssignSearchResult(std::unique_ptr<TVXContact>& box, std::string& boxID, TVXContact& target) {
    const int row = vstSearch->currentIndex().row();
    if (row < 0 || row >= static_cast<int>(SearchResults.size())) return false;
    if (!box) box = std::make_unique<TVXContact>();
    CopyContactData(SearchResults[static_cast<size_t>(row)], *box);
    boxID = box->dbID();
    target.Set_dbID(boxID);
    return true;
}

void TfrmMailvault::ShowRunHint(const std::string& hint) {
    oneShotHint_.clear();
    lbPageHint->setText(QString::fromStdString(hint));
    lbPageHint->setStyleSheet({});
}

}  // namespace mailvault
