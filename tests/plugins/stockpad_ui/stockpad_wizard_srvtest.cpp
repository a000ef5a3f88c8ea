// The wizard on the real KxSrv4 and the operative store's fixture, through
// the plug-in's channel and the client's connection: an income loads to the
// options page, its options are saved, an item is added and saved (the
// document is in the database as isql-fb reads it), the preview's web view
// shows the saved report, Continue loads everything again, and a wizard
// closed with its load on the way receives nothing more.
#include <gtest/gtest.h>

#include <QTest>
#include <QUrl>
#include <QWebEngineView>

#include "plugins/stockpad_ui/tree_rows.h"
#include "plugins/stockpad/model/object_with_material.h"
#include "plugins/stockpad/ui/movement_window.h"
#include "plugins/stockpad/ui/stockpad_wizard.h"
#include "plugins/stockpad_model/stockpad_server_fixture.h"
#include "plugins/stockpad_movements/stockpad_report_client.h"
#include "support/qt/modal_driver.h"
#include "support/temp_dir.h"

namespace kx::stockpad {
namespace {

using kx::test::WaitUntil;

constexpr int kWait = 30000;

class StockpadWindowsServer : public test::StockpadServer {
protected:
    // A folder (of the package's folder class) for the documents; the income's report is the package's.
    std::string SeedScript() const override {
        return "select object_id from make_new_object(384, 0, 384, -1000, 'Doklady 2026', null);\ncommit;\n";
    }
    void SetUp() override {
        test::StockpadServer::SetUp();
        if (HasFatalFailure()) return;
        folder = Isql().Query("select object_id as ID from objects where class_id=-1000;").at(0).at("ID");
        reports.folder = temp.path();
        auto served = mainWindow.Answer;
        mainWindow.Answer = [this, served](int32_t type, const std::string& request) {
            std::string answer;
            if (type == 1)
                return "Object_Key_DB=384\r\nObject_Key_ID=" + folder +
                       "\r\nObject_Class_DB=384\r\nObject_Class_ID=-1000\r\nObject_Name=Doklady 2026\r\n"
                       "Object_ClassesName=Složka";
            if (reports.Answer(type, request, answer)) return answer;
            return served(type, request);
        };
    }
    std::string Value(const std::string& select) {
        const auto rows = Isql().Query(select);
        return rows.size() == 1 ? rows[0].at("V") : "<" + std::to_string(rows.size()) + " rows>";
    }
    bool WaitForPage(TfrmStockpad& window, int page) {
        return WaitUntil([&] { return window.Page() == page; }, kWait);
    }
    static PVirtualNode NodeNamed(TVirtualStringTree* tree, const std::string& text) {
        return kx::test::NodeNamed(tree, text);
    }
    static void Choose(TVirtualStringTree* tree, PVirtualNode node) { kx::test::Choose(tree, node); }

    kx::test::TempDir temp;
    test::TReportClient reports;
    std::string folder;
};

TEST_F(StockpadWindowsServer, AnIncomeLoadsIsSavedAndShowsItsReport) {
    TfrmStockpad window;
    window.SetKind(kModeIncoming);
    EXPECT_EQ(window.Page(), kPageProgress);
    // Nothing chosen yet in this database: the options come first.
    ASSERT_TRUE(WaitForPage(window, kPageOptions)) << window.lblErrorMessage->text().toStdString();
    TStockpadDM& dm = *window.Manager();
    ASSERT_EQ(dm.GeneratorCount(), 2);
    ASSERT_EQ(dm.ReportCount(), 1);
    EXPECT_FALSE(window.acNext->isEnabled());
    window.apmGenerator->actions()[1]->trigger();  // "Příjemky", counter 11
    window.apmReport->actions()[0]->trigger();
    window.btnSelectLocation->click();
    EXPECT_EQ(window.edtSelectLocation->text().toStdString(), "Složka Doklady 2026");
    ASSERT_TRUE(window.acNext->isEnabled());
    window.btnNext->click();
    EXPECT_EQ(window.Page(), kPageProgress);
    ASSERT_TRUE(WaitForPage(window, kPageSelecting)) << window.lblErrorMessage->text().toStdString();
    // The report chosen on the options page brought its template along.
    ASSERT_NE(dm.Report, nullptr);
    EXPECT_EQ(dm.Report->Kind, "xsl");
    EXPECT_EQ(Value("select data as V from conf_solution where sol_id=384 and section='Stockpad.Incoming' and "
                    "name='generator';"),
              "384;-1031");

    // Four of the supplier's first material into the main store at 5.
    Choose(window.vstSource, NodeNamed(window.vstSource, "Železářství Novák"));
    Choose(window.vstDest, NodeNamed(window.vstDest, "Hlavní sklad"));
    ASSERT_GT(window.vstMat->TotalCount(), 0u);
    Choose(window.vstMat, window.vstMat->GetFirst());
    ASSERT_TRUE(window.acAddItem->isEnabled());
    kx::test::OnModal([](QWidget* modal) {
        auto* editor = static_cast<TfrmMovement*>(modal);
        editor->vstParams->SetText(editor->QuantityNode, 1, "4");
        editor->vstParams->SetText(editor->PriceNode, 1, "5");
        editor->sbOK->click();
    });
    window.acAddItem->trigger();
    ASSERT_EQ(dm.MoveableCount(), 1);
    const TMoveable* document = dm.GetMoveable(0);
    ASSERT_EQ(document->MovementCount(), 1);
    EXPECT_EQ(document->Number, "P0012/2");
    const TMaterial* moved = document->GetMovementAt(0)->Destination;
    ASSERT_NE(moved, nullptr);
    const std::string material = moved->Name;

    ASSERT_TRUE(window.acNext->isEnabled());
    window.btnNext->click();
    ASSERT_TRUE(WaitForPage(window, kPagePreview)) << window.lblErrorMessage->text().toStdString();
    EXPECT_TRUE(window.lblErrorMessage->text().toStdString().find("nelze") == std::string::npos)
        << window.lblErrorMessage->text().toStdString();
    // The document, its number, its relations and its item, as isql-fb reads
    // them (a new object also gets an empty row of each relation of its class).
    const std::string id = Value("select object_id as V from objects where class_id=-354 and state_flag=0 and "
                                 "name='č. P0012/2';");
    ASSERT_EQ(id.find('<'), std::string::npos) << id;
    EXPECT_EQ(Value("select parent_id as V from object_tree where object_id=" + id + ";"), folder);
    EXPECT_EQ(Value("select data as V from object_props where object_id=" + id + " and property_id=-2;"), "P0012/2");
    EXPECT_EQ(Value("select extension as V from object_props where object_id=" + id + " and property_id=-1;"), "html");
    EXPECT_EQ(Value("select object_id_to as V from object_rels where object_id_from=" + id +
                    " and relation_id=-4 and object_id_to is not null;"),
              "-1021");
    EXPECT_EQ(Value("select object_id_to as V from object_rels where object_id_from=" + id +
                    " and relation_id=-5 and object_id_to is not null;"),
              "-1001");
    const std::string item = Value("select ot.object_id as V from object_tree ot join objects o on "
                                   "o.object_id=ot.object_id and o.class_id=-358 where ot.parent_id=" + id + ";");
    ASSERT_EQ(item.find('<'), std::string::npos) << item;
    EXPECT_EQ(Value("select data as V from object_props where object_id=" + item + " and property_id=-17;"), "4");
    EXPECT_EQ(Value("select data as V from object_props where object_id=" + item + " and property_id=-19;"), "5");
    EXPECT_EQ(Value("select o.name as V from object_rels r join objects o on o.object_id=r.object_id_to where "
                    "r.object_id_from=" + item + " and r.relation_id=-85 and r.object_id_to is not null;"),
              material);
    EXPECT_EQ(Value("select extension as V from object_props where oprop_id=-5031;"), "12");

    // The preview: one item per document and the first for all of them, shown.
    EXPECT_EQ(window.apmSelectPreview->actions().size(), 2);
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.PreviewReady(); }, kWait));
    EXPECT_EQ(window.PreviewBrowser()->url(), QUrl::fromLocalFile(QString::fromStdString(dm.SummaryHtmlFile)));
    EXPECT_TRUE(window.acPrint->isEnabled());
    QString text;
    window.PreviewBrowser()->page()->toPlainText([&text](const QString& shown) { text = shown; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !text.isEmpty(); }, kWait));
    EXPECT_NE(text.toStdString().find("Železářství Novák"), std::string::npos) << text.toStdString();

    // Continue: everything is loaded again, with the saved options.
    window.btnNext->click();
    EXPECT_EQ(window.Page(), kPageProgress);
    EXPECT_EQ(window.vstSource->TotalCount(), 0u);
    ASSERT_TRUE(WaitForPage(window, kPageSelecting)) << window.lblErrorMessage->text().toStdString();
    EXPECT_GT(window.vstSource->TotalCount(), 0u);
    EXPECT_EQ(window.vstOutput->TotalCount(), 0u);
    ASSERT_NE(window.Manager()->Generator, nullptr);
    EXPECT_EQ(window.Manager()->Generator->Value, 12);
}

TEST_F(StockpadWindowsServer, AClosedWizardReceivesNoMoreReplies) {
    for (const bool freed : {false, true}) {
        auto window = std::make_unique<TfrmStockpad>();
        window->SetKind(kModeTransfer);  // its load is on its way
        const size_t sent = test::gSent.size();
        if (freed) window.reset();
        else window->Close();
        if (window) EXPECT_EQ(window->Manager(), nullptr);
        // The reply of the command in flight clears the line and goes nowhere.
        ASSERT_TRUE(WaitUntil([] { return !ServerCommander().Registered(); }, kWait));
        EXPECT_EQ(test::gSent.size(), sent);
        if (window) {
            EXPECT_EQ(window->Page(), kPageProgress);
            EXPECT_TRUE(window->lblErrorMessage->text().isEmpty());
            EXPECT_EQ(window->vstSource->TotalCount(), 0u);
        }
    }
}

}  // namespace
}  // namespace kx::stockpad
