// The wizard on a manager filled as a load fills it (no server: every
// command of the manager fails at once): "Add" needs two different stores
// and a material, items and documents are made, edited and removed on the
// real model, and a failed sequence leaves the progress page for the page
// it came from. The pages of a whole load, save and preview against the
// server: stockpad_wizard_srvtest.cpp.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTest>
#include <QUrl>
#include <QWebEngineView>

#include "plugins/stockpad_ui/tree_rows.h"
#include "plugins/stockpad/model/object_with_material.h"
#include "plugins/stockpad/ui/movement_window.h"
#include "plugins/stockpad/ui/stockpad_wizard.h"
#include "plugins/stockpad_model/fake_client_requests.h"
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
        generator->Prefix = "T";
        dm.Generators.Add(std::move(generator));
        dm.Reports.Clear();
        TTemplateHeader header;
        header.Name = "Převodka";
        TReport* report = dm.Reports.Add(std::make_unique<TReport>(header, TTemplateStorage{}));
        report->TemplateText = "<REPORT/>";  // fetched: selecting it asks for nothing
        if (completeOptions) {
            dm.SelectGenerator(dm.GetGenerator(0));
            dm.SelectReport(report);
            auto location = std::make_unique<TObjectDB>();
            location->ObjectID = 5;
            location->Name = "Doklady";
            dm.SetLocation(std::move(location));
        }
    }

    // The wizard of the kind, its load failed at once (no server), then
    // filled as a load fills it and told so.
    std::unique_ptr<TfrmStockpad> OpenTransfer(uint8_t kind = kModeTransfer) {
        auto window = std::make_unique<TfrmStockpad>();
        window->SetKind(kind);
        EXPECT_NE(window->lblErrorMessage->text().toStdString().find(kNoServer), std::string::npos);
        window->lblErrorMessage->clear();
        Fill(*window->Manager());
        window->StoreLoaded();
        return window;
    }
    static PVirtualNode NodeNamed(TVirtualStringTree* tree, const std::string& text) {
        return kx::test::NodeNamed(tree, text);
    }
    static void Choose(TVirtualStringTree* tree, PVirtualNode node) { kx::test::Choose(tree, node); }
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

    static constexpr const char* kNoServer = "Příkaz serveru selhal: ";
    kx::test::TempDir dir;
    bool completeOptions = true;
    bool allowPrice = true;
    std::vector<std::string> extraStores;
};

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
    // Without a server every command fails at once; a report the client
    // cannot render fails the save before anything is sent.
    struct TCase {
        const char* failing;
        int from;
        const char* error;
    };
    const TCase cases[] = {{"load", kPageSelecting, kNoServer},
                           {"options", kPageOptions, kNoServer},
                           {"save", kPageSelecting, "Tiskovou sestavu nelze vytvořit"}};
    for (const TCase& c : cases) {
        const std::string failing = c.failing;
        std::unique_ptr<TfrmStockpad> window;
        if (failing == "load") {
            window = std::make_unique<TfrmStockpad>();
            window->SetKind(kModeTransfer);
        } else {
            window = OpenTransfer();
            ASSERT_EQ(window->Page(), kPageSelecting);
        }
        if (failing == "options") {
            window->OptionsClick();
            ASSERT_TRUE(window->acNext->isEnabled());
            window->btnNext->click();
        } else if (failing == "save") {
            AddScrew(*window, "1");
            window->btnNext->click();
            EXPECT_EQ(window->Manager()->MoveableCount(), 1) << "the documents stay";
        }
        EXPECT_EQ(window->Page(), c.from) << failing;
        EXPECT_NE(window->lblErrorMessage->text().toStdString().find(c.error), std::string::npos)
            << failing << ": " << window->lblErrorMessage->text().toStdString();
        EXPECT_TRUE(window->Panel2->isVisibleTo(window.get())) << failing;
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
    // The store's material holds its 10 at 3 and the item's 7 at 6.
    EXPECT_EQ(static_cast<double>(held->Quantity), 17.0);
    EXPECT_NEAR(static_cast<double>(held->Price), 72.0 / 17.0, 1e-12);
    // Numbered by the selected generator, under the location.
    EXPECT_EQ(document->Number, "T1");
    EXPECT_EQ(document->ParentID, 5);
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
    // The source gave 6 of its 10, the destination's new material holds them.
    EXPECT_EQ(static_cast<double>(moved->Source->Quantity), 4.0);
    ASSERT_NE(moved->Destination, nullptr);
    EXPECT_EQ(static_cast<double>(moved->Destination->Quantity), 6.0);
    EXPECT_EQ(window->vstOutput->Text(item, 1), moved->QuantityText());
    EXPECT_NE(window->vstOutput->Text(item, 1).find("+ 6"), std::string::npos);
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
