// The wizard: its pages follow the manager (progress, then options or
// selection, progress again, then the preview whose web view loads the
// saved report), "Add" needs two different stores and a material, a failed
// sequence leaves the progress page for the page it came from, and a closed
// wizard receives no more replies.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTest>
#include <QUrl>
#include <QWebEngineView>

#include "plugins/stockpad/ui/movement_window.h"
#include "plugins/stockpad/ui/stockpad_wizard.h"
#include "plugins/stockpad_model/fake_client_requests.h"
#include "stockpad_operations_double.h"
#include "support/argv_record.h"
#include "support/folder_roots.h"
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

    static std::unique_ptr<TMaterial> Screw(long double quantity) {
        auto material = std::make_unique<TMaterial>();
        material->ClassID = -106;
        material->ClassName = "Šroub";
        material->Name = "M6";
        material->Quantity = quantity;
        material->Price = 3;
        material->IsNew = false;
        return material;
    }
    // Income: a supplier with a screw and one without materials, and a
    // store that holds the same screw.
    void FillIncome(TStockpadDM& dm) {
        auto supplier = std::make_unique<TSupplier>();
        supplier->Name = "Železářství";
        supplier->ObjectID = 11;
        supplier->AddMaterial(Screw(0));
        dm.Sources.Add(std::move(supplier));
        auto idle = std::make_unique<TSupplier>();
        idle->Name = "Pila Brod";
        idle->ObjectID = 12;
        dm.Sources.Add(std::move(idle));
        auto store = std::make_unique<TStore>();
        store->Name = "Hlavní sklad";
        store->ObjectID = 1;
        store->AddMaterial(Screw(10));
        dm.Destinations.Add(std::move(store));
    }
    // Transfer: two stores (and the extra ones), the first with one
    // material; one generator, one report, and a location when the options
    // are complete.
    void Fill(TStockpadDM& dm) {
        dm.Sources.Clear();
        dm.Destinations.Clear();
        dm.AllowPrice = allowPrice;
        if (dm.Mode() == kModeIncoming) FillIncome(dm);
        std::vector<std::string> stores{"Hlavní sklad", "Dílna"};
        stores.insert(stores.end(), extraStores.begin(), extraStores.end());
        for (const std::string& name : dm.Mode() == kModeTransfer ? stores : std::vector<std::string>{}) {
            auto store = std::make_unique<TStore>();
            store->Name = name;
            store->ObjectID = static_cast<int32_t>(dm.SourceCount() + 1);
            TStore* added = dm.Sources.Add(std::move(store));
            dm.Destinations.AddReference(added);
        }
        if (dm.Mode() == kModeTransfer) static_cast<TStore*>(dm.GetSource(0))->AddMaterial(Screw(10));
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
    std::unique_ptr<TfrmStockpad> OpenTransfer(uint8_t kind = kModeTransfer) {
        auto window = std::make_unique<TfrmStockpad>();
        window->SetKind(kind);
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
    void AddScrew(TfrmStockpad& window, const char* quantity, const char* price = nullptr,
                  const char* source = "Hlavní sklad", const char* destination = "Dílna") {
        Choose(window.vstSource, NodeNamed(window.vstSource, source));
        Choose(window.vstDest, NodeNamed(window.vstDest, destination));
        Choose(window.vstMat, window.vstMat->GetFirst());
        ASSERT_TRUE(window.acAddItem->isEnabled());
        kx::test::OnModal([quantity, price](QWidget* modal) {
            auto* editor = static_cast<TfrmMovement*>(modal);
            if (!quantity) return editor->sbCancel->click();
            editor->vstParams->SetText(editor->QuantityNode, 1, quantity);
            if (price) editor->vstParams->SetText(editor->PriceNode, 1, price);
            editor->sbOK->click();
        });
        window.acAddItem->trigger();
    }

    doubles::TOperationsDouble operations;
    kx::test::TempDir dir;
    bool completeOptions = true;
    bool allowPrice = true;
    std::vector<std::string> extraStores;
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
        if (window) {
            EXPECT_EQ(window->Manager(), nullptr);
        }
        operations.Deliver();
        if (window) {
            EXPECT_EQ(window->Page(), kPageProgress);
            EXPECT_TRUE(window->lblErrorMessage->text().isEmpty());
            EXPECT_EQ(window->vstSource->TotalCount(), 0u);
        }
    }
}

TEST_F(StockpadWindowsWizard, AnIncomeReusesTheStoresEqualMaterialAndReplacesItsItem) {
    auto window = OpenTransfer(kModeIncoming);
    ASSERT_EQ(window->Page(), kPageSelecting);
    // Only the first column of the materials in an income; the supplier
    // without materials waits in the add menu until it is chosen.
    EXPECT_TRUE(window->vstMat->isColumnHidden(1));
    EXPECT_TRUE(window->vstMat->isColumnHidden(2));
    EXPECT_EQ(window->vstSource->TotalCount(), 1u);
    ASSERT_EQ(window->miAddSupplier->actions().size(), 1);
    window->miAddSupplier->actions()[0]->trigger();
    EXPECT_EQ(window->vstSource->TotalCount(), 2u);
    EXPECT_FALSE(window->miAddSupplier->actions()[0]->isVisible());

    auto* store = static_cast<TStore*>(window->Manager()->GetDestination(0));
    TMaterial* held = store->GetMaterial(0);
    AddScrew(*window, "5", "4", "Železářství", "Hlavní sklad");
    AddScrew(*window, "7", "6", "Železářství", "Hlavní sklad");
    EXPECT_EQ(store->MaterialCount(), 1);
    ASSERT_EQ(window->Manager()->MoveableCount(), 1);
    const TMoveable* document = window->Manager()->GetMoveable(0);
    ASSERT_EQ(document->Movements.Count(), 1);
    const TMovement* item = document->Movements.Get(0);
    EXPECT_EQ(item->Destination, held);
    EXPECT_EQ(item->Source, nullptr);
    EXPECT_EQ(static_cast<double>(item->Quantity), 7.0);
    EXPECT_EQ(static_cast<double>(item->Price), 6.0);
    EXPECT_EQ(window->vstOutput->TotalCount(), 2u);
}

TEST_F(StockpadWindowsWizard, TheSearchIgnoresLetterCaseAndKeepsBlanks) {
    extraStores = {"Sk lad nářadí"};
    auto window = OpenTransfer();
    window->edtSearchSource->setText("SKL");
    std::vector<std::string> shown;
    for (PVirtualNode node = window->vstSource->GetFirst(); node; node = window->vstSource->GetNext(node))
        if (window->vstSource->IsVisible(node)) shown.push_back(window->vstSource->Text(node, 0));
    EXPECT_EQ(shown, (std::vector<std::string>{"Hlavní sklad"}));
    window->edtSearchSource->clear();
    EXPECT_TRUE(window->vstSource->IsVisible(NodeNamed(window->vstSource, "Sk lad nářadí")));
}

TEST_F(StockpadWindowsWizard, WithoutPricesThePriceColumnsStayHiddenOnEveryVisit) {
    for (const bool prices : {false, true}) {
        allowPrice = prices;
        auto window = OpenTransfer();
        ASSERT_EQ(window->Page(), kPageSelecting);
        for (int visit = 0; visit < 2; ++visit) {
            EXPECT_EQ(window->vstOutput->isColumnHidden(2), !prices) << visit;
            EXPECT_EQ(window->vstMat->isColumnHidden(2), !prices) << visit;
            window->OptionsClick();
            window->acCancel->trigger();  // back without saving
            ASSERT_EQ(window->Page(), kPageSelecting);
        }
    }
}

TEST_F(StockpadWindowsWizard, HelpOpensTheIndexOfTheOperativeStoresPages) {
    const auto record = dir.path() / "argv.txt";
    kx::test::ScopedEnv opener("KX_DESKTOP_OPEN", std::string(KX_ARGV_RECORDER));
    kx::test::ScopedEnv file("KX_ARGV_FILE", record.string());
    for (const bool wizard : {true, false}) {
        std::filesystem::remove(record);
        if (wizard) {
            auto window = OpenTransfer();
            window->btnHelp->click();
        } else {
            TfrmMovement window(false, false, false);
            window.btnHelp->click();
        }
        const auto args = kx::test::WaitForArgvRecord(record);
        ASSERT_TRUE(args) << wizard;
        ASSERT_EQ(args->argv.size(), 2u);
        const std::string& url = args->argv[1];
        EXPECT_EQ(url.rfind("file:///", 0), 0u) << url;
        EXPECT_EQ(url.find("file:////"), std::string::npos) << url;
        EXPECT_TRUE(url.ends_with("/Help/Operativni_sklad/Index.htm")) << url;
    }
}

TEST_F(StockpadWindowsWizard, RemovingAsksFirstAndTheLastItemTakesItsDocumentAlong) {
    auto window = OpenTransfer();
    AddScrew(*window, "2");
    PVirtualNode item = window->vstOutput->GetFirstChild(window->vstOutput->GetFirst());
    ASSERT_NE(item, nullptr);
    Choose(window->vstOutput, item);
    // "No" changes nothing; "Yes" takes the item and its empty document.
    for (const char* answer : {"sbThird", "sbSecond"}) {
        kx::test::ClickOnModal(answer);
        window->acRemItem->trigger();
    }
    EXPECT_EQ(window->vstOutput->TotalCount(), 0u);
    EXPECT_EQ(window->Manager()->MoveableCount(), 0);
    EXPECT_FALSE(window->acNext->isEnabled());
}

TEST_F(StockpadWindowsWizard, ADoubleClickedItemIsEditedAgain) {
    auto window = OpenTransfer();
    AddScrew(*window, "2");
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    PVirtualNode item = window->vstOutput->GetFirstChild(window->vstOutput->GetFirst());
    ASSERT_NE(item, nullptr);
    kx::test::OnModal([](QWidget* modal) {
        auto* editor = static_cast<TfrmMovement*>(modal);
        editor->vstParams->SetText(editor->QuantityNode, 1, "6");
        editor->sbOK->click();
    });
    const QPoint at = window->vstOutput->CellRect(item, 0).center();
    Choose(window->vstOutput, item);
    emit window->vstOutput->doubleClicked(window->vstOutput->indexAt(at));
    const TMovement* moved = window->Manager()->GetMoveable(0)->Movements.Get(0);
    EXPECT_EQ(static_cast<double>(moved->Quantity), 6.0);
    EXPECT_EQ(window->vstOutput->Text(item, 1), "6");
}

TEST_F(StockpadWindowsWizard, ANewMaterialIsNamedInPlaceAndAnEmptyNameTakesItAway) {
    auto window = OpenTransfer(kModeIncoming);
    auto type = std::make_unique<TMaterialType>();
    type->ClassID = -107;
    type->Name = "Matice";
    window->Manager()->MaterialTypes.Add(std::move(type));
    window->FillSelection();
    Choose(window->vstSource, NodeNamed(window->vstSource, "Železářství"));
    auto* supplier = static_cast<TSupplier*>(window->Manager()->GetSource(0));
    ASSERT_EQ(window->miAddMaterial->actions().size(), 1);
    for (const char* name : {"M8", ""}) {
        window->miAddMaterial->actions()[0]->trigger();
        ASSERT_EQ(supplier->MaterialCount(), 2) << name;
        ASSERT_TRUE(window->vstMat->IsEditing()) << name;
        PVirtualNode node = window->vstMat->EditedNode();
        window->vstMat->CancelEditNode();
        window->vstMat->SetText(node, 0, name);
        if (*name) {
            EXPECT_EQ(supplier->GetMaterial(1)->Name, "M8");
            EXPECT_EQ(window->vstMat->Text(node, 0), "Matice M8");
            supplier->RemoveMaterial(supplier->GetMaterial(1));
            window->FillSelection();
            Choose(window->vstSource, NodeNamed(window->vstSource, "Železářství"));
        }
    }
    EXPECT_EQ(supplier->MaterialCount(), 1);
    EXPECT_EQ(window->vstMat->TotalCount(), 1u);
    // A loaded material keeps its name.
    std::shared_ptr<IVTEditLink> link;
    window->vstMat->OnCreateEditor(window->vstMat, window->vstMat->GetFirst(), 0, link);
    EXPECT_EQ(link, nullptr);
}

TEST_F(StockpadWindowsWizard, WhileTheHeaderIsHeldTheLastColumnTakesTheFreeWidth) {
    auto window = OpenTransfer();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    for (TVirtualStringTree* tree : {window->vstOutput, window->vstMat}) {
        QHeaderView* header = tree->header();
        const QPoint at(header->sectionViewportPosition(1) + 5, header->height() / 2);
        QTest::mousePress(header->viewport(), Qt::LeftButton, {}, at);
        EXPECT_TRUE(header->stretchLastSection());
        EXPECT_EQ(header->sectionResizeMode(0), QHeaderView::Interactive);
        QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, at);
        EXPECT_FALSE(header->stretchLastSection());
        EXPECT_EQ(header->sectionResizeMode(0), QHeaderView::Stretch);
    }
}

}  // namespace
}  // namespace kx::stockpad
