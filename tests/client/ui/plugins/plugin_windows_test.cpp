// The plug-in windows offscreen with real test plug-ins: a window offered to
// the plug-ins and filled from the form text one returns, the plug-in host
// window, the plug-in manager, and the extended information's items as the
// actions of an action panel.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "client/core/connections/connection_rec.h"
#include "client/core/session/ex_info_list.h"
#include "client/core/plugins/plugin_test_folder.h"
#include "client/ui/framework/action_panel.h"
#include "client/ui/framework/desktop_manager.h"
#include "client/ui/ex_info_panel.h"
#include "client/ui/plugins/plugin_form_merge.h"
#include "client/ui/plugins/plugin_host_window.h"
#include "client/ui/plugins/plugin_manager_window.h"
#include "common/files/ini_file.h"
#include "common/ui/components/component_factory.h"
#include "support/qt/modal_driver.h"

namespace kx {
namespace {

using test::CountOf;
using test::PlugInLog;

// One line per widget under root, depth first: class, name, text and place.
std::string WidgetDump(QWidget* root, int depth = 0) {
    std::string dump = std::string(static_cast<size_t>(depth) * 2, ' ') + root->metaObject()->className() + " " +
                       root->objectName().toStdString();
    if (auto* button = qobject_cast<QAbstractButton*>(root)) dump += " '" + button->text().toStdString() + "'";
    // The title is written for the root only and the place for children only, as the root's own
    // position says nothing about the layout.
    if (depth == 0) dump += " title='" + root->windowTitle().toStdString() + "'";
    if (depth > 0) dump += " at " + std::to_string(root->x()) + "," + std::to_string(root->y());
    dump += "\n";
    // Direct children only: the recursion reaches the deeper ones, and a full search would list
    // them more than once.
    for (QWidget* child : root->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) dump += WidgetDump(child, depth + 1);
    return dump;
}

// Loads three test plug-ins for each test. Orders does the work, while Master43 is built for
// another program version and is refused without making LoadAll fail.
class PlugInWindows : public ::testing::Test {
protected:
    void SetUp() override {
        folder.Add("Orders", "Orders.so");
        folder.Add("Quiet", "Quiet.so");
        folder.Add("Master43", "Master43.so");
        cache.UserFolder = folder.User();
        cache.ClientVersion = "4.0.3.0";
        cache.LoadFolder(folder.Root(), true);
        std::string text;
        ASSERT_TRUE(cache.LoadAll(text));
        InstallPlugInFormMerger(cache);
        orders = cache.GetItem(0);
        ASSERT_EQ(orders->Name, "Orders");
    }

    // Declared before the cache, so the library files are still there when the cache is destroyed.
    test::PlugInFolder folder;
    TPlugInCache cache;
    // Points to an item the cache owns, so it is valid only as long as the cache is.
    TPlugInItem* orders = nullptr;
};

TEST_F(PlugInWindows, AReturnedFormTextFillsTheWindow) {
    // No form text comes back for this window, so it must stay exactly as it was, and no events
    // are assigned to it.
    QWidget leave;
    leave.setObjectName("frmLeave");
    const std::string before = WidgetDump(&leave);
    cache.InitForm(&leave, "");
    EXPECT_EQ(WidgetDump(&leave), before);
    EXPECT_EQ(CountOf(PlugInLog(*orders), "AssignFormEvents"), 0);

    QWidget window;
    window.setObjectName("frmMerge");
    window.setWindowTitle("Před");
    // The panel exists before the merge, so the dump below also shows that a component already
    // present is kept and not created twice.
    QObject* panel = CreateFormComponent("TPanel", &window, "Panel1");
    ASSERT_NE(panel, nullptr);
    cache.InitForm(&window, "");
    EXPECT_EQ(window.objectName(), "frmMerge");
    // The form text changes the title and adds the button, but the window keeps its own object
    // name.
    EXPECT_EQ(WidgetDump(&window),
              "QWidget frmMerge title='Okno pluginu'\n"
              "  kx::TVclPanel Panel1 at 0,0\n"
              "  QPushButton btnPlugIn 'Plug-in' at 8,8\n");
    EXPECT_EQ(CountOf(PlugInLog(*orders), "AssignFormEvents|frmMerge"), 1);

    // A broken block shows a box naming the plug-in and the window.
    std::string shown;
    // Has to be set up before the merge, because the box is modal and the merge call does not
    // return until it is closed.
    test::OnModal([&](QWidget* box) {
        for (QLabel* label : box->findChildren<QLabel*>()) shown += label->text().toStdString() + "|";
        box->close();
    });
    // The first block lacks the colon between name and class. The second is well formed, to show
    // that one bad block does not end the merge.
    MergePlugInFormText(*orders, &window,
                        "object Broken TPanel\r\nend\r\nobject btnNext: TButton\r\n  Caption = 'Další'\r\nend");
    EXPECT_NE(shown.find("Vyjímka při připojování pluginu \"Orders\" na formulář frmMerge."), std::string::npos)
        << shown;
    EXPECT_EQ(window.findChild<QWidget*>("Broken"), nullptr);
    ASSERT_NE(window.findChild<QPushButton*>("btnNext"), nullptr);  // the next block still merges
}

TEST_F(PlugInWindows, TheHostWindowIsFilledByThePlugInNamedAndWithdrawsOnce) {
    // Created with new because the test has to delete it at a chosen moment and look at the log
    // afterwards.
    auto* host = new TfrmPlugInMDI(nullptr, &cache);
    host->SetExecutedBy("Orders");
    StringList paths;
    bool visible = false;
    host->GetDesktopProperties(paths, visible);
    // ExecutedBy is the property saved with the desktop; without it a restored window would not
    // know which plug-in fills it.
    EXPECT_EQ(paths, StringList{"ExecutedBy"});
    EXPECT_TRUE(visible);
    EXPECT_EQ(host->GetOpenSecurityLevel(), 0);
    host->OfferToPlugIns();
    EXPECT_NE(PlugInLog(*orders).find("InitForm|frmPlugInMDI|ExecutedBy=Orders\n"), std::string::npos);
    auto* hosted = host->findChild<QPushButton*>("btnHosted");
    ASSERT_NE(hosted, nullptr);
    EXPECT_EQ(hosted->text(), "Hostovaný");
    // Hooked twice, withdrawn once.
    cache.InitForm(host, "ExecutedBy=Orders");
    // A second offer of the same window adds a second entry. Deleting the window must then remove
    // both but tell the plug-in only once.
    EXPECT_EQ(orders->HookedForms.size(), 2u);
    // Emptied so that the count below covers the deletion alone.
    test::ResetPlugInLog(*orders);
    delete host;
    EXPECT_EQ(CountOf(PlugInLog(*orders), "DeInitForm|frmPlugInMDI"), 1);
    EXPECT_TRUE(orders->HookedForms.empty());

    // Offered for another plug-in: no one takes it, it stays empty.
    TfrmPlugInMDI other(nullptr, &cache);
    other.SetExecutedBy("Somebody");
    other.OfferToPlugIns();
    EXPECT_EQ(other.findChild<QPushButton*>(), nullptr);
    EXPECT_TRUE(orders->HookedForms.empty());
}

TEST_F(PlugInWindows, AHostWindowRestoredFromTheDesktopIsOfferedAgain) {
    test::TempDir dir;
    TDesktopManager manager;
    manager.SetDirectory(dir.str());
    // The desktop manager knows only the class name, so the window is built here, where the cache
    // is at hand.
    manager.BeforeLoadForm = [&](TDesktopManager&, const std::string& cls, QWidget*& form, int) {
        if (cls == "TfrmPlugInMDI") form = new TfrmPlugInMDI(nullptr, &cache);
    };
    manager.AfterLoadForm = [](TDesktopManager&, QWidget* form) {
        // The offer waits until the window is loaded: by then ExecutedBy has been read back, and
        // the plug-in decides by it whether to fill the window.
        if (auto* host = qobject_cast<TfrmPlugInMDI*>(form)) host->OfferToPlugIns();
    };
    auto* host = new TfrmPlugInMDI(nullptr, &cache);
    host->SetExecutedBy("Orders");
    host->show();
    manager.SetFileName((dir.path() / "Plug.dsk").string());
    // Saved while the window is shown, then the window is deleted, so a host window found later
    // can only be the restored one.
    manager.SaveDesktop();
    delete host;
    std::string saved;
    // The saved text serves only as the message should the restore fail.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) saved += test::ReadFile(entry.path());
    // The first load of a run opens only the start-up windows.
    const std::string file = manager.FileName();
    manager.SetFileName((dir.path() / "none.dsk").string());
    manager.Load();
    manager.SetFileName(file);
    // Emptied so that the InitForm entry checked below must come from the restored window and not
    // from an earlier step.
    test::ResetPlugInLog(*orders);
    manager.Load();
    std::vector<TfrmPlugInMDI*> restored;
    for (QWidget* w : TDesktopManager::ScreenForms())
        if (auto* h = qobject_cast<TfrmPlugInMDI*>(w)) restored.push_back(h);
    ASSERT_EQ(restored.size(), 1u) << saved;
    EXPECT_EQ(restored[0]->GetExecutedBy(), "Orders");
    EXPECT_NE(PlugInLog(*orders).find("InitForm|frmPlugInMDI|ExecutedBy=Orders\n"), std::string::npos);
    EXPECT_NE(restored[0]->findChild<QPushButton*>("btnHosted"), nullptr);
    // The window uses the fixture's cache, so it has to be deleted before the cache goes.
    delete restored[0];
}

TEST_F(PlugInWindows, AClientWindowHandsItsConnectionButNoPassword) {
    InstallPlugInHostProviders(cache);
    TConnectionRec rec;
    rec.Server = "sklad.example";
    rec.Alias = "main";
    rec.UserName = "eva";
    rec.Password = "tajne-heslo";
    rec.LoginPassword = "tajne-heslo";
    TfrmPlugInMDI window(nullptr, &cache);
    QWidget plain;
    test::ResetPlugInLog(*orders);
    window.Connection = &rec;  // as a logged-in connection gives it
    // The first call hands over the window's connection. The second is for a widget without one
    // and with the flag set, which the log shows as Unregister=1 and TCP_Connection=0.
    cache.SetupConnections(&window, false);
    cache.SetupConnections(&plain, true);
    // Taken back before the window is destroyed, as the connection was set by hand and was never
    // logged in.
    window.Connection = nullptr;
    const std::string log = PlugInLog(*orders);
    // The database line stays empty because only the alias was given.
    EXPECT_NE(log.find("\r\nTCP_Server=sklad.example\r\nTCP_Database=\r\nTCP_DBAlias=main\r\nTCP_UserName=eva\r\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Unregister=1\r\nTCP_Connection=0\r\n"), std::string::npos) << log;
    // Both password fields hold the same text, so one search for its beginning covers the two.
    EXPECT_EQ(log.find("tajne"), std::string::npos);
    EXPECT_EQ(CountOf(log, "Unregister=1"), 1);
}

TEST_F(PlugInWindows, TheManagerShowsCategoriesDetailsAndWritesTheChoice) {
    TfrmPlugInMan manager(cache);
    // Its captions are the language's.
    EXPECT_EQ(manager.windowTitle().toStdString(), "Správa doplňků");
    EXPECT_EQ(manager.vstList->headerItem()->text(0).toStdString(), "Nainstalované doplňky");
    EXPECT_EQ(manager.lvMethods->headerItem()->text(0).toStdString(), "Metody doplňku");
    EXPECT_EQ(manager.sbConfig->text().toStdString(), "Nastavit");
    EXPECT_EQ(manager.sbClose->text().toStdString(), "Zavřít");
    QTreeWidget* tree = manager.vstList;
    ASSERT_EQ(tree->topLevelItemCount(), 1);  // Sklad\Příjem and sklad\Výdej share it
    QTreeWidgetItem* top = tree->topLevelItem(0);
    EXPECT_EQ(top->text(0), "Sklad");
    ASSERT_EQ(top->childCount(), 2);
    EXPECT_EQ(top->child(0)->text(0), "Příjem");
    EXPECT_EQ(top->child(1)->text(0), "Výdej");
    // Two category levels, Sklad and Příjem, and the plug-in itself on the third.
    QTreeWidgetItem* node = top->child(0)->child(0);
    ASSERT_EQ(TfrmPlugInMan::PlugInOf(node), orders);
    EXPECT_EQ(node->text(0), "Orders");
    EXPECT_EQ(node->checkState(0), Qt::Checked);
    EXPECT_EQ(TfrmPlugInMan::ImageOf(top), TfrmPlugInMan::kImageCategory);
    EXPECT_EQ(TfrmPlugInMan::ImageOf(node), TfrmPlugInMan::kImageLoaded);

    tree->setCurrentItem(node);
    EXPECT_FALSE(manager.sbConfig->isHidden());
    EXPECT_TRUE(manager.sbConfig->isEnabled());
    const std::string info = manager.mInfo->toPlainText().toStdString();
    // Only the beginning is compared, up to the bracket after the version; what follows it is left
    // open.
    EXPECT_EQ(info.rfind("Objednávky\n(STR_IMPORTDBP)\n\n" + folder.Path("Orders.so") + "\nv4.2.0.9 (", 0), 0u)
        << info;
    ASSERT_EQ(manager.lvMethods->topLevelItemCount(), 6);
    EXPECT_EQ(manager.lvMethods->topLevelItem(0)->text(0), "Nová objednávka");
    EXPECT_EQ(manager.lvMethods->topLevelItem(0)->toolTip(0), "STR_PLUGMETHODINFO tpeProcParams(číslo, sklad)");
    manager.sbConfig->click();
    EXPECT_NE(PlugInLog(*orders).find("PlugInConfig"), std::string::npos);

    // The refused library is listed below the tree.
    EXPECT_FALSE(manager.PanelErrors->isHidden());
    EXPECT_EQ(manager.MemoErrors->toPlainText().toStdString(),
              "Přeinstalujte prosím příslušná řešení:\nZásuvný modul \"Master43\" je pro verzi programu 4.3.0.0, "
              "nikoliv pro verzi 4.0.3.0.");

    // Unchecking writes 1 for the next start and says so; the plug-in stays loaded.
    const std::string ini = folder.User() + "/_PlgMng_.ini";
    // The file stores the opposite of the check mark: unchecked gives Disabled=1 and checked gives
    // 0. The default of -1 would show that nothing was written.
    for (const auto& [state, value] : {std::pair{Qt::Unchecked, 1}, std::pair{Qt::Checked, 0}}) {
        // Arranged before the state changes, since the notice opens inside setCheckState and would
        // hold the test there.
        test::KeyOnModal(Qt::Key_Escape);
        node->setCheckState(0, state);
        EXPECT_EQ(IniReadInteger(ini, "Disabled", "Orders", -1), value);
    }
    EXPECT_TRUE(orders->Loaded());
    // A category is no plug-in, so the method list empties and the settings button is hidden.
    tree->setCurrentItem(top);
    EXPECT_EQ(manager.lvMethods->topLevelItemCount(), 0);
    EXPECT_TRUE(manager.sbConfig->isHidden());
}

TEST(ExtendedInfoPanel, ItemsOfTheChosenKindsBecomeActions) {
    TKX_ExInfoList list;
    // Two forms and one report, with a setting that switches the form Dobropis off. This lets the
    // test tell an item that is hidden from one of a kind not asked for.
    ASSERT_TRUE(list.LoadFromStream(
        "<EXTENDED_INFO sol_id=\"1\"><ACTIONS><FORM location=\"Invoice\" name=\"Faktura\" template_id=\"5\"/>"
        "<FORM location=\"Dobropis\" name=\"Dobropis\" template_id=\"6\"/></ACTIONS>"
        "<REPORTS><REPORT location=\"Prodej\" name=\"Prodej\" template_id=\"7\"/></REPORTS>"
        "<BTN_ACT_ORDER><SETTING>ACT.Dobropis=0</SETTING></BTN_ACT_ORDER></EXTENDED_INFO>"));
    TActionPanel panel;
    QMenu menu;
    panel.SetMenu(&menu);
    FillActionPanel(list, {eikACT}, &panel);
    // The hidden Dobropis still gets an action but no button, hence two actions and one button.
    ASSERT_EQ(panel.Actions().size(), 2u);
    ASSERT_EQ(panel.Buttons().size(), 1u);  // Dobropis is hidden by the order
    EXPECT_EQ(panel.Buttons()[0]->Caption, "Faktura");
    // The action leads back to the item inside the list itself, not to a copy, so the list must
    // outlive the panel's actions.
    EXPECT_EQ(ExInfoOfAction(panel.Buttons()[0]->Action), &list.GetItem(0));
    // Filling again replaces what was there: one report and two forms make 3, where leftovers of
    // the first filling would make 5.
    FillActionPanel(list, {eikRPT, eikACT}, &panel);
    EXPECT_EQ(panel.Actions().size(), 3u);
    // Counts the panel's child objects too, so the former actions must be deleted and not merely
    // taken off the panel.
    EXPECT_EQ(panel.findChildren<QAction*>(Qt::FindDirectChildrenOnly).size(), 3);
    QWidget other;
    FillActionPanel(list, {eikACT}, &other);  // not a panel: left alone
}

}  // namespace
}  // namespace kx
