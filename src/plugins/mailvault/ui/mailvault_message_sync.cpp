// The message run of the data box window: the received messages are listed
// and downloaded into the records system, the outgoing message objects are
// sent, and after the new contacts the messages just sent get their
// delivery data; the outbox check does the last part for the data box's
// list of sent messages. One list item per step.
#include "common/language/language_manager.h"
#include "plugins/mailvault/core/message_file.h"
#include "plugins/mailvault/core/sync_queries.h"
#include "plugins/mailvault/core/vx_outputs.h"
#include "plugins/mailvault/ui/mailvault_window.h"
#include "plugins/support/server_commander.h"

namespace mailvault {
namespace {

// Checked adds 0 or 1, so marks of true, false, true give 2 and an empty list gives 0.
int CountChecked(const std::vector<std::unique_ptr<TVXMessage>>& list) {
    int n = 0;
    for (const auto& m : list) n += m->Checked;
    return n;
}

}  // namespace

// RunStep catches what a step throws and ends the run on the log page; once the window is closed
// it does not run the step at all.
void TfrmMailvault::CheckMessageList() { RunStep([this] { MessageStep(); }); }

// A synchronisation passes through the states 0, 10, 11, 1, 12 and the delivery part through 20,
// 22 or 21, 22. A state that works on a list is entered once per item and once more to close the
// list, so five received messages enter state 1 six times.
void TfrmMailvault::MessageStep() {
    switch (MessageState) {
        case 0: StartMessageSync(); break;
        case 10:
            ListIndex = 0;
            // The list comes with a later reply, which raises the state to 11 and posts the next
            // step, so nothing is posted here.
            LoadOutgoingList();
            break;
        case 11: LoadNextOutgoing(); break;
        case 1: ReceiveNext(); break;
        case 12: SendNext(); break;
        case 20: StartOutboxCheck(); break;
        case 21: TakeSentMessages(); break;
        case 22: DeliveryNext(); break;
        default: break;
    }
}

// Resets what an earlier run left in the window, then lists the received messages. The outgoing
// ones come from the records system and are asked for in the next state.
void TfrmMailvault::StartMessageSync() {
    BeginWorking(kx::LangConst("STR_MESSAGE_0", "Načítá se seznam přijatých zpráv..."));
    AddRunHeader(kx::LangConst("STR_FINISH_MESSAGE", "Synchronizace zpráv schránky %s (uživatel %s), %s: %s"));
    ListIndex = 0;
    FailedCount = 0;
    MarkPending = false;
    OutgoingList.clear();
    // Shows the emptied list at once, so rows of an earlier run do not stay visible while the new
    // ones are loaded.
    FillMessageList(vstMessageOut, OutgoingList);
    LoadReceivedList();
    FillMessageList(vstMessageIn, ReceivedList);
    AddLog(kx::LangFormat("STR_FINISH_MESSAGE_1", {static_cast<int>(ReceivedList.size())},
                          "Přijatých zpráv v datové schránce: %d"));
    MessageState = 10;
    PostMessageStep();
}

// Loads one outgoing message per step. LoadMessage raises ListIndex when its reply arrives, so
// with three messages the fourth entry finds the index past the end and shows the list.
void TfrmMailvault::LoadNextOutgoing() {
    if (ListIndex < static_cast<int>(OutgoingList.size())) {
        StepWorking();
        LoadMessage(*OutgoingList[static_cast<size_t>(ListIndex)]);
        return;
    }
    FillMessageList(vstMessageOut, OutgoingList);
    AddLog(kx::LangFormat("STR_FINISH_MESSAGE_3", {static_cast<int>(OutgoingList.size())},
                          "Zpráv k odeslání: %d"));
    EndWorking();
    // ReceiveNext opens its progress count on index 0, so the index must be back there before the
    // user goes on.
    ListIndex = 0;
    MessageState = 1;  // waits for Next
}

void TfrmMailvault::ReceiveNext() {
    const bool inFolder = SyncSettings().SavingPlace;
    // The count covers both lists because SendNext goes on with the same progress: 3 checked
    // received and 2 checked outgoing messages make 5. An empty received list also passes here,
    // with the index still at 0.
    if (ListIndex == 0)
        BeginWorkingCount(kx::LangConst("STR_MESSAGE_1", "Přijímají se a odesílají zprávy..."),
                          CountChecked(ReceivedList) + CountChecked(OutgoingList));
    if (ListIndex < static_cast<int>(ReceivedList.size())) {
        // The order of the tests below matters: an unchecked message causes no call, and a "K"
        // message in status 4 is downloaded only if ConfirmMessageDelivery succeeds. A "K" message
        // in status 6 goes straight to DownloadMessage.
        TVXMessage& m = *ReceivedList[static_cast<size_t>(ListIndex)];
        // A commercial message waiting for its acceptance is accepted first.
        const bool ready = m.Checked && (m.dmType() != "K" || m.dmMessageStatus() != 4 || ConfirmMessageDelivery(m)) &&
                           DownloadMessage(m);
        if (!ready) {
            ++ListIndex;
            PostMessageStep();
            return;
        }
        StepWorking();
        // Tells the reply handler in SaveMessage that this is a received message, to be marked in
        // the data box once it is stored.
        MarkPending = true;
        WriteMessageFile(m);
        // The contents go into the records system only when they are not kept in the folder.
        // SaveMessage also moves the index on, so this branch must not.
        SaveMessage(m, !inFolder);
        return;
    }
    AddLog(kx::LangFormat("STR_FINISH_MESSAGE_2", {CheckedRows(vstMessageIn, true), CheckedRows(vstMessageIn, false)},
                          "Přijaté zprávy: zpracováno %d, nezpracováno %d"));
    ListIndex = 0;
    MessageState = 12;
    PostMessageStep();
}

// Sends one checked message per step and stores it afterwards, so that the record holds what the
// sending filled in.
void TfrmMailvault::SendNext() {
    if (ListIndex < static_cast<int>(OutgoingList.size())) {
        TVXMessage& m = *OutgoingList[static_cast<size_t>(ListIndex)];
        // An unchecked or unsent message is passed over without being stored; the index moves here
        // because SaveMessage is not reached.
        if (!m.Checked || !SendMessage(m)) {
            ++ListIndex;
            PostMessageStep();
            return;
        }
        StepWorking();
        WriteMessageFile(m);
        SaveMessage(m, !SyncSettings().SavingPlace);
        return;
    }
    AddLog(kx::LangFormat("STR_FINISH_MESSAGE_4", {CheckedRows(vstMessageOut, true), CheckedRows(vstMessageOut, false)},
                          "Odesílané zprávy: zpracováno %d, nezpracováno %d"));
    AddLog(kx::LangConst("STR_FINISH_END", "Zpracování bylo ukončeno."));
    EndWorking();
    // Hands the run over to the contact steps; MessageState stays at 12 until something else sets
    // it.
    ContactState = 10;
    WizardStep = wsNewContacts;
    ShowPage(tsNewContact);
    PostContactStep();
}

// Lists the sent messages from the data box and stops without posting a step, so the user can
// choose rows before DeliveryNext starts.
void TfrmMailvault::StartOutboxCheck() {
    BeginWorking(kx::LangConst("STR_MESSAGE_2", "Načítá se seznam odeslaných zpráv..."));
    AddRunHeader(kx::LangConst("STR_FINISH_SENTMESS", "Kontrola odeslaných zpráv schránky %s (uživatel %s), %s: %s"));
    ListIndex = 0;
    LoadSentList();
    FillMessageList(vstOutbox, SentList);
    AddLog(kx::LangFormat("STR_FINISH_SENTMESS_1", {static_cast<int>(SentList.size())}, "Odeslaných zpráv: %d"));
    EndWorking();
    ListIndex = 0;
    MessageState = 22;  // waits for Next
}

// Builds the delivery list from this run's own outgoing messages and goes on without waiting for
// the user.
void TfrmMailvault::TakeSentMessages() {
    BeginWorking(kx::LangConst("STR_MESSAGE_2", "Načítá se seznam odeslaných zpráv..."));
    AddRunHeader(kx::LangConst("STR_FINISH_SENTMESS", "Kontrola odeslaných zpráv schránky %s (uživatel %s), %s: %s"));
    SentList.clear();
    for (const auto& m : OutgoingList) {
        // SaveMessage clears Checked when a message could not be stored, so such a message gets no
        // delivery step.
        if (!m->Checked) continue;
        // Copies are taken because both lists own their messages through unique_ptr; OutgoingList
        // keeps its own.
        auto copy = std::make_unique<TVXMessage>();
        copy->CopyFrom(*m);
        SentList.push_back(std::move(copy));
    }
    FillMessageList(vstOutbox, SentList);
    EndWorking();
    if (SentList.empty()) {
        FinishRun({});
        return;
    }
    AddLog(kx::LangFormat("STR_FINISH_SENTMESS_1", {static_cast<int>(SentList.size())}, "Odeslaných zpráv: %d"));
    ListIndex = 0;
    MessageState = 22;
    PostMessageStep();
}

// Gets the delivery data of one checked message per step and stores the message again; past the
// end of the list it finishes the run.
void TfrmMailvault::DeliveryNext() {
    if (ListIndex == 0)
        BeginWorkingCount(kx::LangConst("STR_MESSAGE_3", "Zapisují se údaje o doručení..."), CountChecked(SentList));
    if (ListIndex < static_cast<int>(SentList.size())) {
        TVXMessage& m = *SentList[static_cast<size_t>(ListIndex)];
        bool done = false;
        if (m.Checked) {
            StepWorking();
            // Either part of the key is enough to count as stored. A message with key 0, 0 is
            // first fetched whole, and LoadDeliveryInfo is tried if that fails; one with ID 17
            // goes to LoadDeliveryInfo alone.
            const bool stored = m.ObjectKey.SolID != 0 || m.ObjectKey.ID != 0;
            done = (!stored && LoadSignedSentMessage(m)) || LoadDeliveryInfo(m);
        }
        if (!done) {
            ++ListIndex;
            PostMessageStep();
            return;
        }
        WriteMessageFile(m);
        SaveMessage(m, !SyncSettings().SavingPlace);
        return;
    }
    AddLog(kx::LangFormat("STR_FINISH_SENTMESS_2", {CheckedRows(vstOutbox, true)}, "Zkontrolovaných zpráv: %d"));
    FinishRun(kx::LangConst("STR_FINISH_END", "Zpracování bylo ukončeno."));
}

// ---- Operations ----

void TfrmMailvault::SaveMessage(TVXMessage& message, bool withContents) {
    // Both ways out of this method raise ListIndex and post a step, so callers return right after
    // it and one message cannot hold up the run.
    const std::string script = message.SaveScript(withContents, SyncSettings());
    if (script.empty()) {
        message.Checked = false;
        MarkPending = false;
        ++ListIndex;
        PostMessageStep();
        return;
    }
    message.Checked = true;
    // The reply comes later, so the message must stay in its list until then. The lists hold
    // pointers, so the object itself does not move when a list grows.
    TVXMessage* saved = &message;
    Send("executeDbsScript", "", script, [this, saved](kx::TTCPCommand& reply) {
        // Only a message the records system holds now is marked as downloaded.
        if (reply.ReplyName != "sqlTxtDone") {
            saved->Checked = false;
            ++FailedCount;
            AddLog(kx::LangFormat("STR_MESSAGE_NOT_SAVED", {saved->dmID(), reply.ReplyText},
                                  "Zprávu %s se nepodařilo uložit: %s"));
        } else if (MarkPending) {
            MarkDownloaded(*saved);
        }
        // Cleared after each reply; left set, it would have the next sent message marked as
        // downloaded.
        MarkPending = false;
        ++ListIndex;
        PostMessageStep();
    });
}

// Does nothing unless messages are kept in a folder. Only the building of the path is guarded: an
// exception from SaveMessageFile reaches RunStep and ends the run before the record is saved.
void TfrmMailvault::WriteMessageFile(const TVXMessage& message) {
    const TKX_SettingMailvault& settings = SyncSettings();
    if (!settings.SavingPlace) return;
    std::string path;
    try {
        path = MessageFilePath(settings.SavingPath, message);
    } catch (const std::exception&) {
        // An id that would name a file elsewhere gets no file.
        AddLog(kx::LangFormat("STR_MESSAGE_FILE_REFUSED", {message.dmID()},
                              "Zpráva %s má neplatné číslo, její soubor se nezapíše."));
        return;
    }
    SaveMessageFile(message, path);
}

// Fetches keys and names only; LoadMessage fills in the rest, one message at a time.
void TfrmMailvault::LoadOutgoingList() {
    Send("sqlSelect", OutgoingListSql(SyncSettings(), ChosenAccountObject()), "", [this](kx::TTCPCommand& reply) {
        std::vector<TObjectRow> rows;
        // Without a readable list there is nothing to step through, so the run ends here with the
        // server's text.
        if (reply.ReplyName == "commandFail" || !ReadObjectRows(reply.ReplyStream, rows)) {
            BreakRun(reply.ReplyText);
            return;
        }
        OutgoingList.clear();
        for (const TObjectRow& row : rows) {
            auto m = std::make_unique<TVXMessage>();
            m->Account = ChosenAccountObject();
            m->ObjectKey = row.ObjectKey;
            m->ClassKey = row.ClassKey;
            m->Name = row.Name;
            OutgoingList.push_back(std::move(m));
        }
        // Goes from 10 to 11; the method relies on being called in state 10.
        ++MessageState;
        PostMessageStep();
    });
}

void TfrmMailvault::LoadMessage(TVXMessage& message) {
    // The callback outlives this call, so it keeps a pointer to the list's object instead of the
    // reference parameter.
    TVXMessage* target = &message;
    Send("sqlSelect", MessagePropertiesSql(message.ObjectKey.ID), "", [this, target](kx::TTCPCommand& reply) {
        const TKX_SettingMailvault& settings = SyncSettings();
        if (reply.ReplyName != "commandFail" && !reply.ReplyStream.empty())
            target->LoadFromProperties(reply.ReplyStream, !settings.SavingPlace, settings);
        // The counterpart of WriteMessageFile: contents kept in the folder are not taken from the
        // properties above but read from the file.
        if (settings.SavingPlace) LoadMessageFile(*target);
        target->Checked = true;
        ++ListIndex;
        PostMessageStep();
    });
}

}  // namespace mailvault
