// The data box calls and the records-system reads of the message run: one
// data box call each, true on status "0000"; a status other than that is
// shown and the message is skipped.
#include "common/language/language_manager.h"
#include "common/text/code_pages.h"
#include "plugins/mailvault/core/message_file.h"
#include "plugins/mailvault/core/signing/signed_message.h"
#include "plugins/mailvault/core/sync_queries.h"
#include "plugins/mailvault/core/vx_outputs.h"
#include "plugins/mailvault/ui/mailvault_window.h"
#include "plugins/support/server_commander.h"

namespace mailvault {
namespace {

// The message's id as the call's own wide copy.
std::u16string WideId(const TVXMessage& m) { return kx::UTF8ToWide(m.dmID()); }

// A "0000" answer may come without the delivery record; one without a
// message id is no record, and taking it would empty the stored message.
bool HasDeliveryRecord(const TVXDelivery& d) { return d.dmDm.dmId != nullptr && d.dmDm.dmId[0] != 0; }

}  // namespace

const TKX_SettingMailvault& SyncSettings() {
    std::unique_ptr<TKX_SettingMailvault>& settings = MailvaultSettings();
    if (!settings) throw kx::EKxError(kx::LangConst("ERR_SETTING_NOTLOADED", "Nastavení datové schránky nejsou načtena."));
    return *settings;
}

const TDBMailvault* TfrmMailvault::ChosenAccountObject() const {
    return ChosenAccount >= 0 && ChosenAccount < static_cast<int>(Accounts.size())
               ? &Accounts[static_cast<size_t>(ChosenAccount)]
               : nullptr;
}

void TfrmMailvault::LoadReceivedList() { LoadMessageList(true, ReceivedList); }
void TfrmMailvault::LoadSentList() { LoadMessageList(false, SentList); }

void TfrmMailvault::LoadMessageList(bool received, std::vector<std::unique_ptr<TVXMessage>>& list) {
    list.clear();
    TVXListOfMessOutput out{};
    std::u16string allStates = u"-1";  // the call's own copy
    const int64_t limit = SyncSettings().MaxDownMess;
    if (received) {
        TVXListOfReceivedInput in{0, 0, -1, allStates.data(), 1, limit};
        binding_.GetListOfReceivedMessages(in, out);
    } else {
        TVXListOfSentInput in{0, 0, -1, allStates.data(), 1, limit};
        binding_.GetListOfSentMessages(in, out);
    }
    if (!StatusOk(out.dmStatus)) {
        ReleaseOutput(out);
        ShowServiceError(VXText(out.dmStatus.dmStatusMessage));
        return;
    }
    const TKX_SettingMailvault& settings = SyncSettings();
    // A message not stored yet goes to the first class of its direction.
    const TClassDB* first = nullptr;
    if (received && !settings.MessageInTypes.empty()) first = settings.MessageInTypes.front().get();
    if (!received && !settings.MessageOutTypes.empty()) first = settings.MessageOutTypes.front().get();
    for (uint16_t i = 0; i < out.dmRecordsLen; ++i) {
        auto m = std::make_unique<TVXMessage>();
        m->Account = ChosenAccountObject();
        m->AssignFromRecord(out.dmRecords[i]);
        // A received message that was not accepted yet cannot be stored already.
        if (received) m->Checked = m->dmMessageStatus() < 7;
        if ((!received || m->dmMessageStatus() > 5) && FindMessageObject(*m)) LoadStoredMessage(*m);
        if (m->ClassKey.SolID == 0 && m->ClassKey.ID == 0 && first) m->ClassKey = {first->SolID, first->ClassID};
        list.push_back(std::move(m));
    }
    ReleaseOutput(out);
}

bool TfrmMailvault::FindMessageObject(TVXMessage& message) {
    std::vector<TObjectRow> rows;
    if (!ReadObjectRows(SelectStream(FindMessageObjectSql(SyncSettings(), message.dmID())), rows) || rows.empty())
        return false;
    message.ObjectKey = rows.front().ObjectKey;
    message.ClassKey = rows.front().ClassKey;
    message.Name = rows.front().Name;
    return true;
}

void TfrmMailvault::LoadStoredMessage(TVXMessage& message) {
    const TKX_SettingMailvault& settings = SyncSettings();
    const std::string sql = StoredAttachmentsSql(settings, message);
    if (sql.empty()) return;
    const std::string rows = SelectStream(sql);
    if (rows.empty()) return;
    message.LoadFromProperties(rows, false, settings);
    if (!settings.SavingPlace) return;
    // The file keeps the state of its last save; the data box's list tells
    // the message's state now.
    const int64_t status = message.dmMessageStatus();
    const double delivered = message.dmDeliveryTime(), accepted = message.dmAcceptanceTime();
    LoadMessageFile(message);
    message.Set_dmMessageStatus(status);
    if (delivered != 0) message.Set_dmDeliveryTime(delivered);
    if (accepted != 0) message.Set_dmAcceptanceTime(accepted);
}

void TfrmMailvault::LoadMessageFile(TVXMessage& message) {
    try {
        message.LoadFromFile(MessageFilePath(SyncSettings().SavingPath, message), message.dmID().empty());
    } catch (const EMessageFileError& e) {
        AddLog(message.dmID() + ": " + MessageFileErrorText(e));
    } catch (const std::exception&) {
        AddLog(kx::LangFormat("STR_MESSAGE_FILE_REFUSED", {message.dmID()},
                              "Zpráva %s má neplatné číslo, její soubor se nezapíše."));
    }
}

bool TfrmMailvault::ConfirmMessageDelivery(TVXMessage& message) {
    TVXConfirmDeliveryOutput out{};
    const std::u16string id = WideId(message);
    binding_.ConfirmDelivery(id.c_str(), out);
    if (StatusOk(out.dmStatus)) return true;
    ShowServiceError(VXText(out.dmStatus.dmStatusMessage));
    return false;
}

bool TfrmMailvault::DownloadMessage(TVXMessage& message) {
    TVXMessDownOutput out{};
    const std::u16string id = WideId(message);
    binding_.MessageDownload(id.c_str(), out);
    const bool ok = StatusOk(out.dmStatus);
    if (ok) message.AssignFromReturnMessage(out.dmReturnedMessage);
    ReleaseOutput(out);
    if (!ok) ShowServiceError(VXText(out.dmStatus.dmStatusMessage));
    return ok;
}

bool TfrmMailvault::SendMessage(TVXMessage& message) {
    if (message.Multiple) {
        TVXMultipleMessageCreateInput in{};
        TVXMultipleMessageCreateOutput out{};
        message.AssignToMultipleEnvelopeSub(in.dmEnvelope);
        message.ExportFiles(in.dmFiles, in.dmFilesLen);
        message.ExportRecipients(in.dmRecipients, in.dmRecipientsLen);
        const auto release = [&] {
            ReleaseMultipleEnvelopeSubTexts(in.dmEnvelope);
            ReleaseExportedFiles(in.dmFiles, in.dmFilesLen);
            ReleaseExportedRecipients(in.dmRecipients, in.dmRecipientsLen);
        };
        try {
            binding_.CreateMultipleMessage(in, out);
        } catch (...) {
            release();
            throw;
        }
        release();
        const bool ok = StatusOk(out.dmStatus);
        ReleaseOutput(out);
        if (!ok) ShowServiceError(VXText(out.dmStatus.dmStatusMessage));
        if (ok) message.Sent = true;
        return ok;
    }
    TVXMessageCreateInput in{};
    TVXMessageCreateOutput out{};
    message.AssignToEnvelopeSub(in.dmEnvelope);
    message.ExportFiles(in.dmFiles, in.dmFilesLen);
    const auto release = [&] {
        ReleaseEnvelopeSubTexts(in.dmEnvelope);
        ReleaseExportedFiles(in.dmFiles, in.dmFilesLen);
    };
    try {
        binding_.CreateMessage(in, out);
    } catch (...) {
        release();
        throw;
    }
    release();
    if (!StatusOk(out.dmStatus)) {
        ShowServiceError(VXText(out.dmStatus.dmStatusMessage));
        return false;
    }
    message.Set_dmID(VXText(out.dmId));
    message.Sent = true;
    return true;
}

bool TfrmMailvault::MarkDownloaded(TVXMessage& message) {
    TVXMarkMessOutput out{};
    const std::u16string id = WideId(message);
    binding_.MarkMessageAsDownloaded(id.c_str(), out);
    if (StatusOk(out.dmStatus)) return true;
    ShowServiceError(VXText(out.dmStatus.dmStatusMessage));
    return false;
}

bool TfrmMailvault::LoadSignedSentMessage(TVXMessage& message) {
    if (message.dmID().empty()) return false;
    TVXSignedMessDownOutput out{};
    const std::u16string id = WideId(message);
    binding_.SignedSentMessageDownload(id.c_str(), out);
    bool ok = StatusOk(out.dmStatus);
    if (!ok) ShowServiceError(VXText(out.dmStatus.dmStatusMessage));
    try {
        ok = ok && out.dmSignatureLen > 0 &&
             ReadSignedMessage(std::string_view(reinterpret_cast<const char*>(out.dmSignature),
                                                static_cast<size_t>(out.dmSignatureLen)),
                               message);
    } catch (const std::exception&) {
        ok = false;  // the delivery data are asked for instead
    }
    ReleaseOutput(out);
    return ok;
}

bool TfrmMailvault::LoadDeliveryInfo(TVXMessage& message) {
    TVXDeliveryMessageOutput out{};
    const std::u16string id = WideId(message);
    binding_.GetDeliveryInfo(id.c_str(), out);
    const bool ok = StatusOk(out.dmStatus);
    if (ok && HasDeliveryRecord(out.dmDelivery)) message.AssignFromDelivery(out.dmDelivery);
    ReleaseOutput(out);
    if (!ok) ShowServiceError(VXText(out.dmStatus.dmStatusMessage));
    return ok;
}

}  // namespace mailvault
