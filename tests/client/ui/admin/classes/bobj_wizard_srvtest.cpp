// The operation wizard between objects with real getBOInfo answers of
// KxSrv4 on a 4.x database: value operations the properties do not allow
// are hidden and the default falls back, amounts and intervals are kept in
// the source's range, copies in 1 to 32000, and a failed answer lets the
// user go back.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "client/core/client_test_helpers.h"
#include "client/core/connections/connection_data.h"
#include "client/core/connections/connections_manager.h"
#include "client/core/net/prc_response.h"
#include "client/core/session/open_databases.h"
#include "client/core/options/kartex_conf.h"
#include "client/ui/admin/classes/bobj_wizard.h"
#include "client/ui/admin/classes/bobj_wizard_texts.h"
#include "client/ui/connections/client_data_module.h"
#include "common/language/language_manager.h"
#include "source_language.h"
#include "support/fb_test_db.h"
#include "support/qt/qt_wait.h"
#include "support/schema_db.h"
#include "support/server_db_entry.h"
#include "support/server_process.h"

namespace kx {
namespace {

using test::WaitUntil;

// Two groups of tests cover the wizard. The text tests fill a summary input by hand and compare
// the lines built from the language file, with no server. The server tests seed a database, log
// in, and step a real wizard through its pages with Next and Back, reading results from the labels
// and from the shared operation record that the wizard fills in. Start must run first there,
// because it creates the wizard and the command log. A hidden label counts as empty text, so a
// summary line that is not shown compares as "".
std::string Text(const QLabel* label) { return label->isHidden() ? std::string() : label->text().toStdString(); }

// Builds the mask of allowed operations, with operation n at bit n: {2, 7} gives 4 + 128 = 132.
// The mask has 16 bits, so an operation above 15 would be lost in the cast.
constexpr uint16_t Bits(std::initializer_list<int> ops) {
    uint16_t mask = 0;
    for (int op : ops) mask |= static_cast<uint16_t>(1u << op);
    return mask;
}

// The summary of the confirmation page from the language file's texts, as
// a table: what a copy takes along, the drop line, the range text and the
// lines a short text lacks.
TEST(OperationWizardTexts, OperationWizardSummaryFollowsOperationDropAndOptions) {
    // The expected lines are Czech, so the language must be loaded before the texts are fetched.
    test::UseSourceLanguage("czech.xml");
    struct TCase {
        int operation;
        bool several;
        // Where a line names a position, 1 reads before the target, 2 under it and 3 after it.
        // Operation 1 differs: its drop 2 reads after the target.
        uint8_t drop;
        bool props, rels, relProps, children;
        // One bound alone gives an open interval: ValueTo 9 reads "<do 9>" and Value 2 reads "<od
        // 2>". Operations 9 and 10 show Value as a plain amount.
        std::string value, valueTo;
        // The four strings are Info1, the quoted detail, Info2 and Info3. Operation 4 expects all
        // of them empty.
        TBObjSummary expected;
    } cases[] = {
        {1, true, 1, true, false, false, false, "", "", {"Objekty budou v pořadí přesunuty", "", "", "před cílový objekt."}},
        {1, false, 2, true, false, false, false, "", "", {"Objekt bude v pořadí přesunut", "", "", "za cílový objekt."}},
        {2, false, 3, true, false, false, false, "", "", {"Objekt bude přesunut", "", "", "za cílový objekt."}},
        {3, true, 2, true, false, false, false, "", "",
         {"Bude vytvořena vazba", "\"Obsahuje\"", "mezi zdrojovými objekty", "a cílovým objektem."}},
        {4, false, 2, true, false, false, false, "", "", {}},
        {5, false, 1, true, false, false, false, "", "",
         {"Objekt bude zkopírován", "", "", "s vlastnostmi, před cílový objekt."}},
        {6, true, 2, true, true, false, true, "", "",
         {"Objekty budou zkopírovány", "", "", "s vlastnostmi, vazbami a potomky, 3x pod cílový objekt."}},
        {6, false, 3, true, true, true, true, "", "",
         {"Objekt bude zkopírován", "", "", "se všemi vlastnostmi, vazbami a potomky, 3x za cílový objekt."}},
        {5, false, 2, false, false, false, false, "", "",
         {"Objekt bude zkopírován", "", "", "bez vlastností a vazeb, pod cílový objekt."}},
        {5, false, 2, false, true, true, false, "", "",
         {"Objekt bude zkopírován", "", "", "s vazbami a vlastnostmi vazeb, pod cílový objekt."}},
        {9, false, 1, true, false, false, false, "4", "",
         {"Bude vydáno množství", "\"Mnozstvi 4 ks\"", "ze zdrojového objektu", "před cílový objekt."}},
        {10, false, 3, true, false, false, false, "4", "",
         {"Bude odděleno množství", "\"Mnozstvi 4 ks\"", "ze zdrojového objektu",
          "do nového objektu, za cílovým objektem."}},
        {11, false, 2, true, false, false, false, "", "9",
         {"Bude převeden interval", "\"Mnozstvi <do 9> ks\"", "ze zdrojového objektu", "do cílového objektu."}},
        {12, false, 2, true, false, false, false, "2", "",
         {"Bude oddělen interval", "\"Mnozstvi <od 2> ks\"", "ze zdrojového objektu",
          "do nového objektu, pod cílovým objektem."}},
    };
    for (const TCase& c : cases) {
        TBObjSummaryInput in;
        in.Operation = c.operation;
        in.Several = c.several;
        in.DropMode = c.drop;
        in.RelationName = "Obsahuje";
        in.PropName = "Mnozstvi";
        in.Extension = "ks";
        in.Value = c.value;
        in.ValueTo = c.valueTo;
        // Copies is 3 in every row, but "3x" is expected only for operation 6; the operation 5
        // rows must leave the count out.
        in.Copies = 3;
        in.PasteProps = c.props, in.PasteRels = c.rels, in.PasteRelProps = c.relProps, in.PasteChildren = c.children;
        const TBObjSummary got = BObjSummarise(in, BObjInfoTexts(c.operation));
        const std::string at = "operation " + std::to_string(c.operation) + ", drop " + std::to_string(c.drop);
        EXPECT_EQ(got.Info1, c.expected.Info1) << at;
        EXPECT_EQ(got.Detail, c.expected.Detail) << at;
        EXPECT_EQ(got.Info2, c.expected.Info2) << at;
        EXPECT_EQ(got.Info3, c.expected.Info3) << at;
    }
    // A text with fewer lines than the summary asks for gives empty lines.
    TBObjInfoTexts shortTexts;
    // Several asks for the plural line, which a list of one does not have. The result must be
    // empty, not the singular line that is there.
    shortTexts.I1 = {"Jen jeden"};
    TBObjSummaryInput several;
    several.Operation = 2;
    several.Several = true;
    several.DropMode = 3;
    const TBObjSummary got = BObjSummarise(several, shortTexts);
    EXPECT_EQ(got.Info1, "");
    EXPECT_EQ(got.Info3, "");
}

// Every operation between objects has its hint and summary texts in both
// languages, the hint line of each value operation its own.
TEST(OperationWizardTexts, OperationWizardHintsHaveALinePerValueOperation) {
    for (const char* language : {"czech.xml", "english.xml"}) {
        test::UseSourceLanguage(language);
        std::set<std::string> hints;
        for (int op = 7; op <= 12; ++op) {
            const std::string hint = BObjPropertiesHint(op);
            EXPECT_FALSE(hint.empty()) << language << " " << op;
            // The set drops duplicates, so six entries after operations 7 to 12 prove that no two
            // share a hint.
            hints.insert(hint);
        }
        EXPECT_EQ(hints.size(), 6u) << language;
        EXPECT_EQ(BObjPropertiesHint(6), "");
        // Operation 4 is left out because its summary is empty, as the table above expects.
        for (int op : {1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12}) {
            TBObjSummaryInput in;
            in.Operation = op;
            in.Value = "1";
            const TBObjSummary s = BObjSummarise(in, BObjInfoTexts(op));
            EXPECT_FALSE(s.Info1.empty() || s.Info3.empty()) << language << " " << op;
        }
    }
    EXPECT_EQ(BObjInfoTexts(6).I2.size(), 6u) << "operation 6 says what operation 5 says";
}

// Start brings up database, server, login and wizard in that order; a test then calls Open, or
// Prepare and Start of the wizard itself. The wizard works on the fixture's operation, so tests
// change that record before preparing and read the results from it afterwards.
class OperationWizardServer : public ::testing::Test {
protected:
    OperationWizardServer() : manager(&ui) {}

    // Source 60 and target 61 of class 1; target 61 holds the amount only when asked.
    void Start(bool targetHasAmount) {
        // Qt needs its application object before the first widget is created, and the wizard is
        // one.
        test::QtApp();
        database = test::CreateSchemaDatabase(server.Root());
        isql = std::make_unique<test::FbTestDb>(test::FbTestDb::ExistingFile{}, database);
        // These rows set the limits the tests rely on: source 60 holds the amount 10 in property
        // -1 and the interval 1 to 100 in property -2. SPECIAL_KIND 1 marks the amount and 2 the
        // interval.
        std::string seed =
            "INSERT INTO SOLUTIONS (SOL_ID, NAME, INSTALL_HASH) VALUES (17, 'Seventeen', 'h17');\n"
            "INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME, FIXED_NAME) VALUES (17, 1, 'Sklad', 2);\n"
            "INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND, SPECIAL_KIND) VALUES (-1, 'Mnozstvi', 1, 1);\n"
            "INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND, SPECIAL_KIND) VALUES (-2, 'Rozsah', 1, 2);\n"
            "INSERT INTO OBJECTS (OBJECT_ID, CSOL_ID, CLASS_ID, NAME) VALUES (60, 17, 1, 'Zdroj');\n"
            "INSERT INTO OBJECTS (OBJECT_ID, CSOL_ID, CLASS_ID, NAME) VALUES (61, 17, 1, 'Cil');\n"
            "INSERT INTO OBJECT_TREE (SOL_ID, OBJECT_ID, PARENT_ID) VALUES (17, 60, 0);\n"
            "INSERT INTO OBJECT_TREE (SOL_ID, OBJECT_ID, PARENT_ID) VALUES (17, 61, 0);\n"
            "INSERT INTO OBJECT_PROPS (OBJECT_ID, PROPERTY_ID, DATA) VALUES (60, -1, '10');\n"
            "INSERT INTO OBJECT_PROPS (OBJECT_ID, PROPERTY_ID, DATA, DATA_TO) VALUES (60, -2, '1', '100');\n";
        if (targetHasAmount) seed += "INSERT INTO OBJECT_PROPS (OBJECT_ID, PROPERTY_ID, DATA) VALUES (61, -1, '3');\n";
        // The commit makes the rows visible to the server, which reads the database over a
        // connection of its own.
        isql->Run(seed + "commit;\n");
        test::ListDatabase(server, test::FirebirdEntry("DEMO", database));
        ASSERT_TRUE(server.Start()) << server.Error();
        ASSERT_TRUE(test::LoginOnLoopback(manager, rec, server.Port(), "DEMO", "masterkey"))
            << ui.AllConsole() << server.ReadLog();
        SetOpenDatabases(&list);
        TKartexOpenDatabase* session = list.GetSession(&rec);
        ASSERT_NE(session, nullptr);
        session->Solutions->ForceActiveSolution(17);
        // The wizard is for administrators.
        session->LoadDBInfo();
        // The database information arrives with a later answer, so the security level has to be
        // waited for before the wizard is used.
        ASSERT_TRUE(WaitUntil([&] { return session->GetSecurityLevel() >= 3; }));
        // The previous handler is kept by value, because the new one replaces it in the same field
        // and still has to pass commands on. The swap comes after the login and LoadDBInfo, so the
        // log does not hold their commands.
        const auto send = rec.OnSendCommand;
        rec.OnSendCommand = [this, send](TConnectionData* c, const std::string& command, const std::string& params,
                                         const std::string& id) {
            sent.push_back(command + " " + params);
            // The command is already logged here, but it is not sent, so the server gives no
            // answer to it.
            if (holdBack) return 0;
            return send(c, command, params, id);
        };
        TObjectData source, target;
        source.Key = {17, 60};
        source.ClassKey = {17, 1};
        source.ClassName = "Sklad";
        source.Name = "Zdroj";
        target.Key = {17, 61};
        target.ClassKey = {17, 1};
        target.ClassName = "Sklad";
        target.Name = "Cil";
        operation.SourceObjects = {source};
        operation.TargetObject = target;
        operation.DropMode = 2;
        wizard = std::make_unique<TfrmBObjWiz>();
        wizard->SetConnection(&rec);
        ASSERT_EQ(wizard->GetConnection(), &rec);
    }
    // The wizard goes first, while the connection and the list it was used with still exist. The
    // global pointer is cleared next, since the list it points to is a member and dies with the
    // fixture.
    void TearDown() override {
        wizard.reset();
        SetOpenDatabases(nullptr);
    }
    // Suits only masks that make the wizard ask the server: it expects getBOInfo as the last
    // command and then waits until the answer moves the wizard off the progress page. A default of
    // 0 leaves the user on the page of operations.
    void Open(uint16_t mask, int defaultOperation) {
        wizard->Prepare(operation, mask, defaultOperation);
        wizard->Start();
        ASSERT_EQ(sent.back(), "getBOInfo \"srcKey=17,60\",\"dstKey=17,61\"");
        ASSERT_TRUE(WaitUntil([&] { return wizard->Page() != TfrmBObjWiz::tsProgress; })) << server.ReadLog();
    }
    bool Shown(int op) const { return !wizard->OperationRow(op)->isHidden(); }

    test::TServerProcess server;
    std::string database;
    std::unique_ptr<test::FbTestDb> isql;
    // Declared before manager, which gets its address in the constructor, so it is built earlier
    // and destroyed later.
    test::RecordingUi ui;
    TConnectionsManager manager;
    TConnectionRec rec;
    TKartexOpenDatabaseList list;
    TBObjWizOperation operation;
    std::unique_ptr<TfrmBObjWiz> wizard;
    // One entry per command, as the command's name, a space and its parameters.
    std::vector<std::string> sent;
    bool holdBack = false;
};

TEST_F(OperationWizardServer, OperationWizardHidesATransferWithoutAPairAndFallsBack) {
    Start(false);
    // Operation 7 is both allowed by the mask and the default, so it takes the server's answer to
    // hide it. The default then becomes 10, although 2 and 9 also remain on offer.
    Open(Bits({2, 7, 8, 9, 10}), 7);
    EXPECT_FALSE(Shown(7)) << "no amount pair between source and target";
    EXPECT_FALSE(Shown(8)) << "the target holds no amount";
    EXPECT_TRUE(Shown(9) && Shown(10) && Shown(2));
    EXPECT_EQ(wizard->DefaultOperation, 10);
    EXPECT_EQ(wizard->Chosen, 10) << "the default stepped on by itself";
    EXPECT_EQ(wizard->Page(), TfrmBObjWiz::tsProperties);
    // Operation 10 puts the amount into a new object, so there is no target property to pick.
    EXPECT_TRUE(wizard->vstDstProps->isHidden());
}

TEST_F(OperationWizardServer, OperationWizardClampsAmountsAndSwapsIntervals) {
    Start(true);
    Open(Bits({7, 8, 9, 10, 12}), 0);
    ASSERT_TRUE(Shown(7));
    EXPECT_TRUE(Shown(8));
    wizard->FocusOperation(7);
    wizard->Next();
    ASSERT_EQ(wizard->Page(), TfrmBObjWiz::tsProperties);
    ASSERT_NE(wizard->vstDstProps->currentItem(), nullptr) << "the pair's target row follows";
    // 25 is above the source's amount of 10, so Next stores 10, writes it back into the field and
    // still goes on to the confirmation.
    wizard->edValue->setText("25");
    wizard->Next();
    EXPECT_EQ(operation.Value, "10") << "no more than the source holds";
    EXPECT_EQ(wizard->edValue->text().toStdString(), "10");
    EXPECT_EQ(wizard->Page(), TfrmBObjWiz::tsConfirm);
    EXPECT_EQ(operation.FirstKey.ID != 0 && operation.SecondKey.ID != 0, true);
    wizard->Back();
    // The lower limit of an amount is 0, so -4 becomes 0. StoreValues is called directly, which
    // keeps the wizard on the page.
    wizard->edValue->setText("-4");
    wizard->StoreValues();
    EXPECT_EQ(operation.Value, "0");

    wizard->Back();
    ASSERT_EQ(wizard->Page(), TfrmBObjWiz::tsOperation);
    wizard->FocusOperation(12);
    wizard->Next();
    ASSERT_EQ(wizard->Page(), TfrmBObjWiz::tsProperties);
    // Both numbers lie within 1 to 100 but in the wrong order, so they are swapped to 20 and 80
    // and not rejected.
    wizard->edValue->setText("80");
    wizard->edValueTo->setText("20");
    wizard->Next();
    EXPECT_EQ(operation.Value, "20");
    EXPECT_EQ(operation.ValueTo, "80");
    wizard->Back();
    // 150 comes down to the interval's end, 100, and the upper bound left empty ends up as 100
    // too.
    wizard->edValue->setText("150");
    wizard->edValueTo->setText("");
    wizard->StoreValues();
    EXPECT_EQ(operation.Value, "100") << "kept inside the source's interval";
    EXPECT_EQ(operation.ValueTo, "100");
}

TEST_F(OperationWizardServer, OperationWizardHintsThePropertiesAndSummarisesTheValues) {
    test::UseSourceLanguage("czech.xml");
    Start(true);
    // Set between Start, which puts 2 here, and Open, which hands the operation to the wizard.
    operation.DropMode = 3;
    Open(Bits({7, 8, 12}), 0);
    // Reads the four result labels in the order of the summary's lines: Info1, detail, Info2,
    // Info3.
    const auto summary = [this] {
        return std::vector<std::string>{Text(wizard->lbResultInfo1), Text(wizard->lbResultRP),
                                        Text(wizard->lbResultInfo2), Text(wizard->lbResultInfo3)};
    };
    wizard->FocusOperation(7);
    wizard->Next();
    ASSERT_EQ(wizard->Page(), TfrmBObjWiz::tsProperties);
    EXPECT_EQ(wizard->lbPage->text().toStdString(), "převod množství");
    EXPECT_EQ(wizard->lbPageHint->text().toStdString(), "Vyberte vlastnost zdroje, vlastnost cíle a převáděné množství.");
    wizard->edValue->setText("4");
    wizard->Next();
    ASSERT_EQ(wizard->Page(), TfrmBObjWiz::tsConfirm);
    // The seeded property has no unit, so the detail ends after the number, unlike "4 ks" in the
    // table test.
    EXPECT_EQ(summary(), (std::vector<std::string>{"Bude převedeno množství", "\"Mnozstvi 4\"", "ze zdrojového objektu",
                                                   "do cílového objektu."}));
    // Pixmaps are turned into images because QImage can be compared by content with ==.
    EXPECT_EQ(wizard->imResult->pixmap().toImage(), frmDM().ilActions.Pixmap(81).toImage()) << "the amounts' image";
    EXPECT_EQ(wizard->OperationRow(12)->icon(0).pixmap(16, 16).toImage(), frmDM().ilActions.Pixmap(116).toImage());
    // Two steps back lead from the confirmation over the properties to the operations, where
    // another one can be chosen.
    wizard->Back();
    wizard->Back();
    wizard->FocusOperation(12);
    wizard->Next();
    EXPECT_EQ(wizard->lbPageHint->text().toStdString(), "Vyberte vlastnost zdroje a oddělovaný interval.");
    wizard->edValue->setText("80");
    wizard->edValueTo->setText("20");
    wizard->Next();
    ASSERT_EQ(wizard->Page(), TfrmBObjWiz::tsConfirm);
    EXPECT_EQ(summary(), (std::vector<std::string>{"Bude oddělen interval", "\"Rozsah <20 - 80>\"",
                                                   "ze zdrojového objektu", "do nového objektu, za cílovým objektem."}))
        << "the swapped interval, dropped below the target";
    EXPECT_EQ(wizard->lbPageHint->text().toStdString(), "");
    wizard->Back();
    wizard->Back();
    wizard->FocusOperation(8);
    wizard->Next();
    EXPECT_EQ(wizard->lbPageHint->text().toStdString(), "Vyberte vlastnost cíle, do které budou zdrojové objekty přijaty.");
    // No value is typed for operation 8, so the detail names the property alone.
    wizard->Next();
    ASSERT_EQ(wizard->Page(), TfrmBObjWiz::tsConfirm);
    EXPECT_EQ(summary(), (std::vector<std::string>{"Zdrojový objekt bude přijat do vlastnosti", "\"Mnozstvi\"",
                                                   "cílového objektu", "jako příjem na sklad."}));
}

TEST_F(OperationWizardServer, OperationWizardTakesCopiesFromOneTo32000) {
    Start(true);
    // Open is not used here: copying asks the server for nothing, so its check for getBOInfo would
    // not hold.
    wizard->Prepare(operation, Bits({5, 6}), 6);
    wizard->Start();
    ASSERT_EQ(wizard->Page(), TfrmBObjWiz::tsCopies) << "the default steps on without server information";
    // Bad input is refused, not moved to the nearest limit: 0 does not become 1 and 32001 does not
    // become 32000, both leave the 2 that was there. The rows build on each other, and the last
    // one leaves the 5 that the summary shows below.
    for (const auto& [typed, kept] : {std::pair<const char*, int>{"0", 2}, {"32001", 2}, {"abc", 2}, {"32000", 32000},
                                      {"5", 5}}) {
        wizard->edCopies->setText(typed);
        // setText does not emit editingFinished, so the signal is raised by hand to have the text
        // checked.
        emit wizard->edCopies->editingFinished();
        EXPECT_EQ(wizard->udCopies->value(), kept) << typed;
        EXPECT_EQ(wizard->edCopies->text().toStdString(), std::to_string(kept)) << typed;
    }
    // Changed after the wizard has started, yet the summary must mention relations, so the option
    // has to be read no earlier than this Next.
    KartexConf().PasteRels = true;
    wizard->Next();
    ASSERT_EQ(wizard->Page(), TfrmBObjWiz::tsConfirm);
    EXPECT_EQ(wizard->lbResultInfo1->text().toStdString(), "Objekt bude zkopírován");
    EXPECT_EQ(wizard->lbResultInfo3->text().toStdString(), "s vlastnostmi a vazbami, 5x pod cílový objekt.");
    EXPECT_TRUE(wizard->lbResultRP->isHidden());
    // Next on the confirmation page accepts the wizard, and the operation then carries the action
    // and the number of copies.
    wizard->Next();
    EXPECT_EQ(wizard->ModalResult(), mrOk);
    EXPECT_EQ(operation.Action, 6);
    EXPECT_EQ(operation.Copies, 5);
    ClearBObjWizOperation(operation);
    EXPECT_EQ(operation.Action, 0);
    EXPECT_EQ(operation.Copies, 0);
    EXPECT_TRUE(operation.SourceObjects.empty());
}

TEST_F(OperationWizardServer, OperationWizardShowsAFailedAnswerAndLetsTheUserGoBack) {
    Start(true);
    holdBack = true;  // the answer is a failure, given below
    // Open would wait in vain here, because a command held back leaves the wizard on the progress
    // page.
    wizard->Prepare(operation, Bits({7}), 7);
    wizard->Start();
    ASSERT_EQ(wizard->Page(), TfrmBObjWiz::tsProgress);
    EXPECT_FALSE(wizard->sbBack->isEnabled());
    TPrcResponse failure;
    failure.Event = "commandFail";
    failure.Params = "Object not found";
    // The failure is handed straight to the wizard in place of a server answer. It must show the
    // text and enable Back, which was disabled while the answer was pending.
    wizard->ProcessCommand(failure);
    EXPECT_EQ(wizard->lbProgress->text().toStdString(), "Object not found");
    ASSERT_TRUE(wizard->sbBack->isEnabled());
    wizard->Back();
    EXPECT_EQ(wizard->ModalResult(), mrCancel);
    EXPECT_FALSE(TfrmBObjWiz::Execute(operation, Bits({7}), nullptr, 7)) << "no connection, no wizard";
}

}  // namespace
}  // namespace kx
