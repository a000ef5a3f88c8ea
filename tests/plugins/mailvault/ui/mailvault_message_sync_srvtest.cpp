// The message run of the data box window against the real KxSrv4 and the
// offline data box: received messages become objects of the inbox related
// to the account and are marked only after their save answered; outgoing
// objects are sent and get their id; the sent ones their delivery data, and
// an answer without a delivery record changes nothing stored.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdlib>

#include "plugins/mailvault/core/sync_queries.h"
#include "plugins/mailvault/ui/mailvault_vx_view.h"
#include "plugins/mailvault/ui/mailvault_sync_fixture.h"

namespace mailvault {
namespace {

// Message objects of the inbox with their message id, in id order.
constexpr const char* kStoredMessages =
    "select o.OBJECT_ID, p.DATA from OBJECTS o join OBJECT_TREE t on t.OBJECT_ID=o.OBJECT_ID join OBJECT_PROPS p on "
    "p.OBJECT_ID=o.OBJECT_ID and p.PROPERTY_ID=-470 where t.PARENT_ID=-4880 and o.CLASS_ID=-341 and p.DATA is not "
    "null order by p.DATA;";

// A database trigger that refuses the message 39.
constexpr const char* kRefuseMessage39 =
    "create exception E_MV_REFUSED 'Zpráva 39 se nesmí uložit';\n"
    "set term ^ ;\n"
    "create trigger MV_REFUSE_39 for OBJECT_PROPS before insert or update as begin\n"
    "  if (new.PROPERTY_ID = -470 and new.DATA = '39') then exception E_MV_REFUSED;\n"
    "end^\n"
    "set term ; ^\n"
    "commit;\n";

// An outgoing message with its attachment, one without, both of the account.
constexpr const char* kOutgoing =
    "insert into OBJECTS (OBJECT_ID, CSOL_ID, CLASS_ID, NAME) values (-4896, 488, -341, 'Odpověď');\n"
    "insert into OBJECT_TREE (SOL_ID, OBJECT_ID, PARENT_ID, ORDER_ID) values (488, -4896, -4881, -6);\n"
    "insert into OBJECT_PROPS (OPROP_ID, OBJECT_ID, PROPERTY_ID, DATA) values (-48961, -4896, -470, null);\n"
    "insert into OBJECT_PROPS (OPROP_ID, OBJECT_ID, PROPERTY_ID, DATA) values (-48962, -4896, -475, 'abc1234');\n"
    "insert into OBJECT_PROPS (OPROP_ID, OBJECT_ID, PROPERTY_ID, DATA) values (-48963, -4896, -471, 'Potvrzení');\n"
    "insert into OBJECT_PROPS (OPROP_ID, OBJECT_ID, PROPERTY_ID, DATA, EXTENSION, DATA_BINARY) values "
    "(-48964, -4896, -472, 'potvrzeni', 'txt', x'506F7476727A656EC3AD');\n"
    "insert into OBJECT_PROPS (OPROP_ID, OBJECT_ID, PROPERTY_ID, DATA) values (-48965, -4896, -324, null);\n"
    "insert into OBJECT_RELS (OBJECT_ID_FROM, OBJECT_ID_TO, RELATION_ID) values (-4896, -4895, -83);\n"
    "insert into OBJECTS (OBJECT_ID, CSOL_ID, CLASS_ID, NAME) values (-4897, 488, -341, 'Bez přílohy');\n"
    "insert into OBJECT_TREE (SOL_ID, OBJECT_ID, PARENT_ID, ORDER_ID) values (488, -4897, -4881, -7);\n"
    "insert into OBJECT_PROPS (OPROP_ID, OBJECT_ID, PROPERTY_ID, DATA) values (-48971, -4897, -470, null);\n"
    "insert into OBJECT_PROPS (OPROP_ID, OBJECT_ID, PROPERTY_ID, DATA) values (-48972, -4897, -475, 'xyz5678');\n"
    "insert into OBJECT_RELS (OBJECT_ID_FROM, OBJECT_ID_TO, RELATION_ID) values (-4897, -4895, -83);\n"
    "commit;\n";

// A message sent earlier, stored with its id, recipient and subject; the
// data box holds no delivery record for it.
constexpr const char* kSentEarlier =
    "insert into OBJECTS (OBJECT_ID, CSOL_ID, CLASS_ID, NAME) values (-4899, 488, -341, 'Odesláno dříve');\n"
    "insert into OBJECT_TREE (SOL_ID, OBJECT_ID, PARENT_ID, ORDER_ID) values (488, -4899, -4881, -8);\n"
    "insert into OBJECT_PROPS (OPROP_ID, OBJECT_ID, PROPERTY_ID, DATA) values (-48991, -4899, -470, '77');\n"
    "insert into OBJECT_PROPS (OPROP_ID, OBJECT_ID, PROPERTY_ID, DATA) values (-48992, -4899, -475, 'abc1234');\n"
    "insert into OBJECT_PROPS (OPROP_ID, OBJECT_ID, PROPERTY_ID, DATA) values (-48993, -4899, -471, 'Potvrzení');\n"
    "insert into OBJECT_RELS (OBJECT_ID_FROM, OBJECT_ID_TO, RELATION_ID) values (-4899, -4895, -83);\n"
    "commit;\n";

class MailvaultMessageSync : public test::MailvaultSyncServer {
protected:
    // From the selection page to the page where the run waits after receiving.
    void ReceiveAll() {
        window->SyncMessageClick();
        ASSERT_TRUE(Settle());
        ASSERT_EQ(window->Page(), tsMessage);
        ASSERT_EQ(window->MessageState, 1);
        window->NextClick();
        ASSERT_TRUE(Settle());
    }
    std::string Log() const {
        std::string text;
        for (const std::string& line : window->LogLines()) text += line + "\n";
        return text;
    }
};

TEST_F(MailvaultMessageSync, ReceivedMessagesBecomeObjectsOfTheInboxRelatedToTheAccount) {
    TfrmMailvault& w = Ready(3);
    w.SyncMessageClick();
    ASSERT_TRUE(Settle());
    ASSERT_EQ(w.vstMessageIn->model()->rowCount(), 3);
    for (const auto& m : w.ReceivedList) EXPECT_TRUE(m->Checked) << m->dmID();
    EXPECT_EQ(w.sbNext->text().toStdString(), "Přijmout a odeslat");
    test::gMailvaultSent.clear();
    w.NextClick();
    ASSERT_TRUE(Settle());
    // The run goes on with the three unknown senders and waits there.
    EXPECT_EQ(w.Page(), tsNewContact);
    EXPECT_EQ(w.NewContactRows.size(), 3u);

    const std::vector<std::string> scripts = SentScripts();
    ASSERT_EQ(scripts.size(), 3u);
    const char* golden[] = {"received_38.xml", "received_39.xml", "received_40.xml"};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(golden[i]);
        if (std::getenv("KX_WRITE_GOLDEN"))
            std::ofstream(std::filesystem::path(KX_SOURCE_DIR) / "tests/plugins/mailvault/ui/data" / golden[i]) << scripts[i];
        EXPECT_EQ(test::Canonical(scripts[i]), test::Canonical(Golden(golden[i])));
    }
    const auto stored = Isql().Query(kStoredMessages);
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[0].at("DATA"), "38");
    EXPECT_EQ(stored[2].at("DATA"), "40");
    const auto related = Isql().Query(
        "select count(*) as N from OBJECT_RELS r join OBJECT_PROPS p on p.OBJECT_ID=r.OBJECT_ID_FROM and "
        "p.PROPERTY_ID=-470 and p.DATA in ('38','39','40') where r.RELATION_ID=-83 and r.OBJECT_ID_TO=-4895;");
    EXPECT_EQ(related.at(0).at("N"), "3");
    const auto senders = Isql().Query("select DATA from OBJECT_PROPS where PROPERTY_ID=-474 order by DATA;");
    ASSERT_EQ(senders.size(), 3u);
    EXPECT_EQ(senders[0].at("DATA"), "abc1234");
    for (const char* file : {"msg_38.dzb", "msg_39.dzb", "msg_40.dzb"})
        EXPECT_TRUE(std::filesystem::exists(messageFolder / file)) << file;

    // Each was marked after its save: the data box now shows them read, and
    // read messages are not offered again.
    w.BackClick();
    w.SyncMessageClick();
    ASSERT_TRUE(Settle());
    ASSERT_EQ(w.ReceivedList.size(), 3u);
    for (const auto& m : w.ReceivedList) {
        EXPECT_EQ(m->dmMessageStatus(), 7) << m->dmID();
        EXPECT_FALSE(m->Checked);
        EXPECT_NE(m->ObjectKey.ID, 0) << "found stored: " << m->dmID();
    }
    EXPECT_TRUE(w.vstMessageIn->isRowHidden(0, {}));
    // Shown and ticked again, they update their objects: no second one.
    w.FilterBoxes[0]->setChecked(true);
    w.FilterBoxes[1]->setChecked(true);
    w.ShowMessageReceiveClick();
    for (int row = 0; row < 3; ++row) Tick(w.vstMessageIn, row, true);
    w.NextClick();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Isql().Query(kStoredMessages).size(), 3u);
}

// The database refuses the message 39.
class MailvaultMessageSyncRefused : public MailvaultMessageSync {
protected:
    MailvaultMessageSyncRefused() { extraSeed = kRefuseMessage39; }
};

TEST_F(MailvaultMessageSyncRefused, AMessageWhoseSaveFailsStaysUnmarkedAndIsNamedInTheLog) {
    TfrmMailvault& w = Ready(3);
    ReceiveAll();
    EXPECT_NE(Log().find("Zprávu 39 se nepodařilo uložit"), std::string::npos) << Log();
    EXPECT_NE(Log().find("Přijaté zprávy: zpracováno 2, nezpracováno 1"), std::string::npos) << Log();
    const auto stored = Isql().Query(kStoredMessages);
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].at("DATA"), "38");
    EXPECT_EQ(stored[1].at("DATA"), "40");
    w.BackClick();
    w.SyncMessageClick();
    ASSERT_TRUE(Settle());
    ASSERT_EQ(w.ReceivedList.size(), 3u);
    EXPECT_EQ(w.ReceivedList[0]->dmMessageStatus(), 7);
    EXPECT_EQ(w.ReceivedList[1]->dmMessageStatus(), 5);  // not marked
    EXPECT_TRUE(w.ReceivedList[1]->Checked);             // and offered again
    EXPECT_EQ(w.ReceivedList[2]->dmMessageStatus(), 7);
}

class MailvaultMessageSyncOutgoing : public MailvaultMessageSync {
protected:
    MailvaultMessageSyncOutgoing() {
        extraSeed = kOutgoing;
        inFolder = false;  // the attachments' contents live in the database
    }
};

TEST_F(MailvaultMessageSyncOutgoing, AnOutgoingObjectWithItsAttachmentIsSentAndGetsItsId) {
    TfrmMailvault& w = Ready(3);
    w.SyncMessageClick();
    ASSERT_TRUE(Settle());
    ASSERT_EQ(w.OutgoingList.size(), 2u);
    // The one without an attachment is refused by the check before sending.
    const TVXMessage& bare = *w.OutgoingList[1];
    std::vector<std::string> errors;
    EXPECT_FALSE(bare.CheckBeforeSend(&errors));
    EXPECT_NE(std::find(errors.begin(), errors.end(), "Datová zpráva neobsahuje alespoň jednu přílohu."), errors.end());
    EXPECT_FALSE(bare.Checked);
    EXPECT_TRUE(w.vstMessageOut->isRowHidden(1, {}));
    EXPECT_TRUE(w.OutgoingList[0]->Checked);
    ASSERT_EQ(w.OutgoingList[0]->Files.size(), 1u);
    // Only the outgoing one: the received ones stay.
    for (int row = 0; row < 3; ++row) Tick(w.vstMessageIn, row, false);
    w.NextClick();
    ASSERT_TRUE(Settle());
    // The data box gave the next id after its last one (41).
    EXPECT_EQ(w.OutgoingList[0]->dmID(), "42");
    EXPECT_TRUE(w.OutgoingList[0]->Sent);
    auto rows = Isql().Query("select PROPERTY_ID, DATA from OBJECT_PROPS where OBJECT_ID=-4896 and PROPERTY_ID in "
                             "(-470, -324) order by PROPERTY_ID;");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].at("DATA"), "42");  // -470
    EXPECT_EQ(rows[1].at("DATA"), "1");   // -324, the sent flag
    EXPECT_EQ(Isql().Query("select DATA from OBJECT_PROPS where OBJECT_ID=-4897 and PROPERTY_ID=-470;").at(0).at("DATA"),
              "<null>");
    // No new contact is wanted: the outbox part takes the sent one.
    ASSERT_EQ(w.Page(), tsNewContact);
    w.NextClick();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(w.Page(), tsFinish);
    ASSERT_EQ(w.SentList.size(), 1u);
    EXPECT_EQ(w.SentList[0]->dmID(), "42");
    EXPECT_NE(Log().find("Odeslaných zpráv: 1"), std::string::npos) << Log();
    // The data box has no delivery data for it yet: nothing to write.
    EXPECT_NE(Log().find("Zkontrolovaných zpráv: 0"), std::string::npos) << Log();
}

class MailvaultMessageSyncSentEarlier : public MailvaultMessageSync {
protected:
    MailvaultMessageSyncSentEarlier() {
        extraSeed = kSentEarlier;
        inFolder = false;
    }
};

// The data box answers "0000" without a delivery record: the message keeps
// its id, recipient and subject, and what is stored stays as it was.
TEST_F(MailvaultMessageSyncSentEarlier, ADeliveryAnswerWithoutItsRecordChangesNothingStored) {
    TfrmMailvault& w = Ready(3);
    w.MessageState = -1;  // no run: the save below posts no step of one
    TVXMessage m;
    m.Account = w.ChosenAccountObject();
    m.Set_dmID("77");
    ASSERT_TRUE(w.FindMessageObject(m));
    w.LoadMessage(m);  // as an outgoing message is loaded before it is sent
    ASSERT_TRUE(Settle());
    ASSERT_EQ(m.dbIDRecipient(), "abc1234");
    ASSERT_TRUE(w.LoadDeliveryInfo(m));
    EXPECT_EQ(m.dmID(), "77");
    EXPECT_EQ(m.dbIDRecipient(), "abc1234");
    EXPECT_EQ(m.dmAnnotation(), "Potvrzení");
    w.SaveMessage(m, true);
    ASSERT_TRUE(Settle());
    const auto rows = Isql().Query(
        "select PROPERTY_ID, DATA from OBJECT_PROPS where OBJECT_ID=-4899 and PROPERTY_ID in (-470, -471, -475) "
        "order by PROPERTY_ID desc;");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].at("DATA"), "77");         // -470
    EXPECT_EQ(rows[1].at("DATA"), "Potvrzení");  // -471
    EXPECT_EQ(rows[2].at("DATA"), "abc1234");    // -475
}

TEST_F(MailvaultMessageSync, TheOutboxCheckStoresASentMessageWithItsDeliveryData) {
    TfrmMailvault& w = Ready(3);
    w.CheckOutboxClick();
    ASSERT_TRUE(Settle());
    ASSERT_EQ(w.Page(), tsOutbox);
    ASSERT_EQ(w.SentList.size(), 1u);
    EXPECT_TRUE(w.SentList[0]->Checked);  // accepted (6), not stored
    w.NextClick();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(w.Page(), tsFinish);
    const auto rows = Isql().Query(
        "select d.DATA from OBJECT_PROPS p join OBJECT_PROPS d on d.OBJECT_ID=p.OBJECT_ID and d.PROPERTY_ID=-476 "
        "where p.PROPERTY_ID=-470 and p.DATA='41';");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("DATA").substr(0, 10), "2026-03-03");
    // Checked again, it is found stored.
    w.ShowPage(tsSelection);
    w.CheckOutboxClick();
    ASSERT_TRUE(Settle());
    ASSERT_EQ(w.SentList.size(), 1u);
    EXPECT_NE(w.SentList[0]->ObjectKey.ID, 0);
    EXPECT_FALSE(w.SentList[0]->Checked);  // stored ones are shown only with their box
}

// The envelope cell of a list row, clicked: what the message view window showed.
std::string EnvelopeShown(QTreeView* list, int row, int column) {
    std::string shown;
    QTimer::singleShot(0, [&shown] {
        if (auto* view = qobject_cast<TfrmVXView*>(QApplication::activeModalWidget())) {
            shown = view->ValueText("dmAnnotation");
            view->btnClose->click();
        }
    });
    const QRect cell = list->visualRect(list->model()->index(row, column));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    return shown;
}

TEST_F(MailvaultMessageSync, TheEnvelopeCellsOfTheListsOpenTheMessageView) {
    TfrmMailvault& w = Ready(3);
    w.CheckOutboxClick();
    ASSERT_TRUE(Settle());
    ASSERT_EQ(w.SentList.size(), 1u);
    EXPECT_EQ(EnvelopeShown(w.vstOutbox, 0, 4), "Potvrzení objednávky");
    w.ShowPage(tsSelection);
    w.SyncMessageClick();
    ASSERT_TRUE(Settle());
    ASSERT_EQ(w.Page(), tsMessage);
    ASSERT_FALSE(w.ReceivedList.empty());
    EXPECT_EQ(EnvelopeShown(w.vstMessageIn, 0, 3), w.ReceivedList[0]->dmAnnotation());
    // Another column of the row opens nothing.
    EXPECT_EQ(EnvelopeShown(w.vstMessageIn, 0, 1), "");
}

TEST_F(MailvaultMessageSync, FindMessageObjectDoublesAQuoteOfTheIdAndRunsInIsql) {
    Ready(3);
    Isql().Run("insert into OBJECTS (OBJECT_ID, CSOL_ID, CLASS_ID, NAME) values (-4898, 488, -341, 'Uvozovka');\n"
               "insert into OBJECT_TREE (SOL_ID, OBJECT_ID, PARENT_ID, ORDER_ID) values (488, -4898, -4880, -8);\n"
               "insert into OBJECT_PROPS (OPROP_ID, OBJECT_ID, PROPERTY_ID, DATA) values (-48981, -4898, -470, "
               "'7''1');\ncommit;\n");
    const std::string sql = FindMessageObjectSql(SyncSettings(), "7'1");
    EXPECT_NE(sql.find("op1.data='7''1'"), std::string::npos) << sql;
    const auto found = Isql().Query(sql + ";");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].at("OBJECT_ID"), "-4898");
    // A quote cannot end the literal and add a condition.
    EXPECT_TRUE(Isql().Query(FindMessageObjectSql(SyncSettings(), "x' or ''='") + ";").empty());
    // The window finds it the same way.
    TVXMessage m;
    m.Set_dmID("7'1");
    EXPECT_TRUE(window->FindMessageObject(m));
    EXPECT_EQ(m.ObjectKey.ID, -4898);
}

TEST_F(MailvaultMessageSync, AMessageIdThatNamesNoFileGetsNoFileAndALogLine) {
    TfrmMailvault& w = Ready(3);
    TVXMessage m;
    m.Set_dmID("../38");
    w.WriteMessageFile(m);
    EXPECT_NE(Log().find("Zpráva ../38 má neplatné číslo, její soubor se nezapíše."), std::string::npos) << Log();
    EXPECT_TRUE(std::filesystem::is_empty(messageFolder));
    m.Set_dmID("38");
    w.WriteMessageFile(m);
    EXPECT_TRUE(std::filesystem::exists(messageFolder / "msg_38.dzb"));
}

TEST_F(MailvaultMessageSync, EveryEarlyEndOfARunLeavesTheWindowClosable) {
    TfrmMailvault& w = Ready(3);
    // A list read that brings no document: the channel has no connection.
    mainWindow.Answer = [](int32_t, const std::string&) -> std::string { return {}; };
    kx::ServerCommander().ResetConnection();
    w.SyncMessageClick();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(w.Page(), tsFinish);
    EXPECT_FALSE(w.Working());
    EXPECT_NE(w.LogLines().back().find("Zpracování bylo přerušeno"), std::string::npos) << Log();
    w.NextClick();
    EXPECT_EQ(w.Page(), tsSelection);
    w.CloseFormClick();
    EXPECT_FALSE(w.isVisible());
}

class MailvaultMessageSyncStepError : public MailvaultMessageSync {};

TEST_F(MailvaultMessageSyncStepError, AnErrorRaisedInAStepEndsTheRunOnTheLogPage) {
    TfrmMailvault& w = Ready(3);
    w.SyncMessageClick();
    ASSERT_TRUE(Settle());
    // Settings that lost the inbox: saving a new message raises.
    MailvaultSettings()->InboxLocation.reset();
    std::string shown;
    kx::test::OnModal([&](QWidget* box) {
        shown = box->findChild<QLabel*>("lbText") ? box->findChild<QLabel*>("lbText")->text().toStdString() : "";
        box->close();
    });
    w.NextClick();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(w.Page(), tsFinish);
    EXPECT_FALSE(w.Working());
    EXPECT_NE(Log().find("Není nastaveno umístění přijatých zpráv."), std::string::npos) << Log();
    w.CloseFormClick();
    EXPECT_FALSE(w.isVisible());
}

}  // namespace
}  // namespace mailvault
