// The wizard: its pages follow the manager (progress, then options or
// selection, progress again, then the preview whose web view loads the
// saved report), "Add" needs two different stores and a material, a failed
// sequence leaves the progress page for the page it came from, and a closed
// wizard receives no more replies.
#include <gtest/gtest.h>

#include <QTest>
#include <QUrl>
#include <QWebEngineView>

#include "plugins/stockpad/ui/movement_window.h"
#include "plugins/stockpad/ui/stockpad_wizard.h"
#include "plugins/stockpad_model/fake_client_requests.h"
#include "stockpad_operations_double.h"
#include "support/qt/modal_driver.h"
#include "support/temp_dir.h"

namespace kx::stockpad {
namespace {

using TFake = test::TFakeClientRequests;

class StockpadWindowsWizard : public ::testing::Test {
protected:
    void SetUp() override {
        operations.Install();
        operations.SummaryFile = (dir.path() / "summary.html").string();
        operations.Loader = [this](TStockpadDM& dm) { Fill(dm); };
        TFake::Bind();
        TFake::Instance().connectionLines = "TCP_DBAlias=sklad\r\nOPT_FLOATFORMAT=0.##\r\n";
        TFake::Instance().pickerAnswer =
            "Object_Key_DB=384\r\nObject_Key_ID=77\r\nObject_Class_DB=384\r\nObject_Class_ID=-2\r\n"
            "Object_Name=Doklady 2026\r\nObject_ClassesName=Složka";
    }
    void TearDown() override { TFake::Unbind(); }

    // Two stores, the first with one material; one generator, one report,
    // and a location when the options are complete.
    void Fill(TStockpadDM& dm) {
        dm.Sources.Clear();
        dm.Destinations.Clear();
        for (const char* name : {"Hlavní sklad", "Dílna"}) {
            auto store = std::make_unique<TStore>();
            store->Name = name;
            store->ObjectID = static_cast<int32_t>(dm.SourceCount() + 1);
            TStore* added = dm.Sources.Add(std::move(store));
            dm.Destinations.AddReference(added);
        }
        auto material = std::make_unique<TMaterial>();
        material->ClassName = "Šroub";
        material->Name = "M6";
        material->Quantity = 10;
        material->Price = 3;
        static_cast<TStore*>(dm.GetSource(0))->AddMaterial(std::move(material));
        dm.Generators.Clear();
        auto generator = std::make_unique<TGenerator>();
        generator->Name = "Převodky";
        dm.Generators.Add(std::move(generator));
        dm.Reports.Clear();
        TTemplateHeader header;
        header.Name = "Převodka";
        dm.Reports.Add(std::make_unique<TReport>(header, TTemplateStorage{}));
        if (completeOptions) {
            dm.Generator = dm.GetGenerator(0);
            dm.Report = dm.GetReport(0);
            dm.Location = std::make_unique<TObjectDB>();
            dm.Location->ObjectID = 5;
            dm.Location->Name = "Doklady";
        }
    }

    // The wizard of transfers, loaded.
    std::unique_ptr<TfrmStockpad> OpenTransfer() {
        auto window = std::make_unique<TfrmStockpad>();
        window->SetKind(kModeTransfer);
        EXPECT_EQ(window->Page(), kPageProgress);
        operations.Deliver();
        return window;
    }
    static PVirtualNode NodeNamed(TVirtualStringTree* tree, const std::string& text) {
        for (PVirtualNode node = tree->GetFirst(); node; node = tree->GetNext(node))
            if (tree->Text(node, 0) == text) return node;
        return nullptr;
    }
    static void Choose(TVirtualStringTree* tree, PVirtualNode node) {
        ASSERT_NE(node, nullptr);
        tree->SetFocusedNode(node);
        tree->SetSelected(node, true);
    }
    // Adds the first store's material to a transfer into the second store,
    // confirming the editor with the quantity, or cancelling it.
    void AddScrew(TfrmStockpad& window, const char* quantity) {
        Choose(window.vstSource, NodeNamed(window.vstSource, "Hlavní sklad"));
        Choose(window.vstDest, NodeNamed(window.vstDest, "Dílna"));
        Choose(window.vstMat, window.vstMat->GetFirst());
        ASSERT_TRUE(window.acAddItem->isEnabled());
        kx::test::OnModal([quantity](QWidget* modal) {
            auto* editor = static_cast<TfrmMovement*>(modal);
            if (!quantity) return editor->sbCancel->click();
            editor->vstParams->SetText(editor->QuantityNode, 1, quantity);
            editor->sbOK->click();
        });
        window.acAddItem->trigger();
    }

    doubles::TOperationsDouble operations;
    kx::test::TempDir dir;
    bool completeOptions = true;
};

TEST_F(StockpadWindowsWizard, ProgressLeadsToOptionsOrSelectionAndSavingToThePreview) {
    // Without complete options the load ends on the options page.
    completeOptions = false;
    auto window = OpenTransfer();
    EXPECT_EQ(window->Page(), kPageOptions);
    EXPECT_FALSE(window->acNext->isEnabled());
    EXPECT_EQ(window->windowTitle().toStdString().substr(window->windowTitle().toStdString().size() - 8), " - sklad");
    window->apmGenerator->actions()[0]->trigger();
    window->apmReport->actions()[0]->trigger();
    window->btnSelectLocation->click();
    EXPECT_EQ(window->edtSelectLocation->text().toStdString(), "Složka Doklady 2026");
    ASSERT_TRUE(window->acNext->isEnabled());
    window->btnNext->click();
    EXPECT_EQ(window->Page(), kPageProgress);
    operations.Deliver();
    EXPECT_EQ(window->Page(), kPageSelecting);
    TStockpadDM& dm = *window->Manager();
    EXPECT_EQ(dm.Generator, dm.GetGenerator(0));
    EXPECT_EQ(dm.Report, dm.GetReport(0));
    ASSERT_NE(dm.Location, nullptr);
    EXPECT_EQ(dm.Location->ObjectID, 77);

    // Complete options lead straight to the selection.
    completeOptions = true;
    window = OpenTransfer();
    ASSERT_EQ(window->Page(), kPageSelecting);
    EXPECT_FALSE(window->acNext->isEnabled());  // no document yet
    AddScrew(*window, "2");
    ASSERT_EQ(window->vstOutput->RootNode()->ChildCount(), 1u);
    EXPECT_EQ(window->vstOutput->RootNode()->Children[0]->ChildCount(), 1u);
    ASSERT_TRUE(window->acNext->isEnabled());
    window->btnNext->click();
    EXPECT_EQ(window->Page(), kPageProgress);
    operations.Deliver();
    ASSERT_EQ(window->Page(), kPagePreview);
    // One item per document and the first for all of them, which is shown.
    EXPECT_EQ(window->apmSelectPreview->actions().size(), 2);
    window->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->PreviewReady(); }, 30000));
    EXPECT_EQ(window->PreviewBrowser()->url(), QUrl::fromLocalFile(QString::fromStdString(operations.SummaryFile)));
    EXPECT_TRUE(window->acPrint->isEnabled());
    EXPECT_TRUE(window->acPreview->isEnabled());
    QString text;
    window->PreviewBrowser()->page()->toPlainText([&text](const QString& shown) { text = shown; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !text.isEmpty(); }));
    EXPECT_EQ(text.toStdString(), "Všechny doklady");

    // Continue: everything is loaded again.
    window->btnNext->click();
    EXPECT_EQ(window->Page(), kPageProgress);
    EXPECT_EQ(window->vstSource->TotalCount(), 0u);
    operations.Deliver();
    EXPECT_EQ(window->Page(), kPageSelecting);
    EXPECT_EQ(window->vstSource->TotalCount(), 2u);
    EXPECT_EQ(window->vstOutput->TotalCount(), 0u);
}

TEST_F(StockpadWindowsWizard, AddStaysOffForOneStoreOnBothSides) {
    auto window = OpenTransfer();
    Choose(window->vstSource, NodeNamed(window->vstSource, "Hlavní sklad"));
    ASSERT_EQ(window->vstMat->TotalCount(), 1u);  // the materials of the focused store
    EXPECT_EQ(window->vstMat->Text(window->vstMat->GetFirst(), 0), "Šroub M6");
    Choose(window->vstMat, window->vstMat->GetFirst());
    Choose(window->vstDest, NodeNamed(window->vstDest, "Hlavní sklad"));
    EXPECT_FALSE(window->acAddItem->isEnabled());
    Choose(window->vstDest, NodeNamed(window->vstDest, "Dílna"));
    EXPECT_TRUE(window->acAddItem->isEnabled());
    // A store without materials empties the material list: nothing to add.
    Choose(window->vstSource, NodeNamed(window->vstSource, "Dílna"));
    EXPECT_EQ(window->vstMat->TotalCount(), 0u);
    EXPECT_FALSE(window->acAddItem->isEnabled());
}

TEST_F(StockpadWindowsWizard, CancellingTheEditorForANewItemLeavesNoDocument) {
    auto window = OpenTransfer();
    AddScrew(*window, nullptr);
    EXPECT_EQ(window->vstOutput->TotalCount(), 0u);
    EXPECT_EQ(window->Manager()->MoveableCount(), 0);
    // Confirmed, then cancelled on the same item: the item stays as it was.
    AddScrew(*window, "4");
    AddScrew(*window, nullptr);
    ASSERT_EQ(window->Manager()->MoveableCount(), 1);
    ASSERT_EQ(window->Manager()->GetMoveable(0)->Movements.Count(), 1);
    EXPECT_EQ(static_cast<double>(window->Manager()->GetMoveable(0)->Movements.Get(0)->Quantity), 4.0);
    EXPECT_EQ(window->vstOutput->TotalCount(), 2u);
}

TEST_F(StockpadWindowsWizard, AFailedSequenceGoesBackToThePageItCameFrom) {
    struct TCase {
        const char* failing;
        int from;
    };
    for (const TCase& c : {TCase{"load", kPageSelecting}, TCase{"options", kPageOptions}, TCase{"save", kPageSelecting}}) {
        operations.FailOn = std::string(c.failing) == "load" ? "load" : "";
        auto window = std::make_unique<TfrmStockpad>();
        window->SetKind(kModeTransfer);
        operations.Deliver();
        operations.FailOn = c.failing;
        if (c.from == kPageOptions) {
            window->OptionsClick();
            ASSERT_TRUE(window->acNext->isEnabled());
            window->btnNext->click();
        } else if (std::string(c.failing) == "save") {
            AddScrew(*window, "1");
            window->btnNext->click();
        }
        if (std::string(c.failing) != "load") {
            EXPECT_EQ(window->Page(), kPageProgress) << c.failing;
            operations.Deliver();
        }
        EXPECT_EQ(window->Page(), c.from) << c.failing;
        EXPECT_NE(window->lblErrorMessage->text().toStdString().find(operations.FailureText), std::string::npos)
            << c.failing;
        EXPECT_TRUE(window->Panel2->isVisibleTo(window.get())) << c.failing;
    }
}

TEST_F(StockpadWindowsWizard, AClosedWizardReceivesNoMoreReplies) {
    for (const bool freed : {false, true}) {
        auto window = std::make_unique<TfrmStockpad>();
        window->SetKind(kModeTransfer);  // its load is on its way
        operations.QueueFailure(*window->Manager(), "pozdní odpověď");
        if (freed) window.reset();
        else window->Close();
        if (window) EXPECT_EQ(window->Manager(), nullptr);
        operations.Deliver();
        if (window) {
            EXPECT_EQ(window->Page(), kPageProgress);
            EXPECT_TRUE(window->lblErrorMessage->text().isEmpty());
            EXPECT_EQ(window->vstSource->TotalCount(), 0u);
        }
    }
}

}  // namespace
}  // namespace kx::stockpad
