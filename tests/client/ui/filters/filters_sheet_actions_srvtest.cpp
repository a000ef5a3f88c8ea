// The filters window's sheet against the real KxSrv4: pastes and drops of
// objects fill the drop state and show the drop menu when it is the way
// between objects, its Storno forgets them; the rights of a picked object
// are copied to the selected rows; the user forms of a row's class are
// asked for anew; a search result that reaches the window is kept.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QTest>

#include <filesystem>

#include "client/core/forms/user_object_forms.h"
#include "client/core/options/internal_clipboard.h"
#include "client/core/options/kartex_conf.h"
#include "client/ui/objects/cached_user_forms.h"
#include "client/ui/records_mime_data.h"
#include "client/ui/search/search_result_file.h"
#include "common/files/ini_file.h"
#include "filters_server.h"

namespace kx {
namespace {

using test::NameFilter;
using test::RowNamed;
using test::WaitUntil;

class FiltersSheetActions : public test::FiltersServer {
protected:
    void SetUp() override {
        test::FiltersServer::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_NO_FATAL_FAILURE(Store("X", NameFilter("Novákovi", "STARTING", "Novák")));
        ASSERT_NO_FATAL_FAILURE(Apply(*window, "tmplLocation=X"));
        window->show();
        window->vstSheet->setFocus();
        ASSERT_TRUE(WaitUntil([&] { return window->vstSheet->hasFocus(); }));
    }
    void TearDown() override {
        KartexConf().optBetweenObjectsMenu = false;
        window->pumDrop->hide();
        InternalClipboard().Clear();
        test::FiltersServer::TearDown();
    }
    void Focus(const std::string& name, bool alsoSelect = true) {
        PVirtualNode node = RowNamed(*window, name);
        ASSERT_NE(node, nullptr) << name;
        for (PVirtualNode n : window->vstSheet->SelectedNodes()) window->vstSheet->SetSelected(n, false);
        window->vstSheet->SetFocusedNode(node);
        if (alsoSelect) window->vstSheet->SetSelected(node, true);
    }
    // Records of another objects list of this session.
    std::unique_ptr<TRecordsMimeData> DragOf(const std::vector<int>& ids, int tag = 106) {
        auto data = std::make_unique<TRecordsMimeData>(tag);
        data->Connection = &rec;
        data->SourceList = &otherList;
        for (int id : ids) {
            TObjectData o;
            o.Key = {1, id};
            data->Objects.push_back(o);
        }
        return data;
    }
    QObject otherList;
};

TEST_F(FiltersSheetActions, APasteShowsTheDropMenuWhenItIsTheWayAndStornoForgetsIt) {
    Focus("Novák");
    window->acCopy->trigger();
    Focus("Nováková");
    // Without the drop menu option a focused sheet's paste of a copy means a duplicate, which this window leaves.
    window->acPaste->trigger();
    EXPECT_EQ(window->DropOperation.Wiz.Action, odoDuplicateTo);
    EXPECT_EQ(window->DropOperation.DropMode, odmOnNode);
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->pumDrop->isVisible());

    KartexConf().optBetweenObjectsMenu = true;
    window->acPasteBefore->trigger();
    EXPECT_EQ(window->DropOperation.DropMode, odmAbove);
    EXPECT_EQ(window->DropOperation.Wiz.Action, odoNone);
    ASSERT_TRUE(WaitUntil([&] { return window->pumDrop->isVisible(); }));
    // What the drop offers, greyed: the window carries no operation between objects.
    EXPECT_TRUE(window->acoo[odoDuplicateTo]->isVisible());
    EXPECT_FALSE(window->acoo[odoDuplicateTo]->isEnabled());
    EXPECT_FALSE(window->acoo[odoAddRelation]->isVisible());  // only onto a row
    EXPECT_TRUE(window->miIBOpCancel->isEnabled());
    window->pumDrop->hide();
    window->miIBOpCancel->trigger();
    EXPECT_FALSE(window->DropOperation.Pending());

    // Pasting a row onto itself offers nothing: no menu.
    Focus("Novák");
    window->acCut->trigger();
    window->acPaste->trigger();
    EXPECT_TRUE(window->DropOperation.Pending());
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->pumDrop->isVisible());
}

TEST_F(FiltersSheetActions, ThePasteOfTheRowsMenuShowsTheDropMenu) {
    KartexConf().optBetweenObjectsMenu = true;
    Focus("Novák");
    window->acCopy->trigger();
    Focus("Nováková");
    window->UpdateActions();
    window->pumList->popup(window->vstSheet->viewport()->mapToGlobal(QPoint(5, 5)));
    ASSERT_TRUE(WaitUntil([&] { return window->pumList->isVisible(); }));
    window->pumList->setActiveAction(window->acPaste);
    QTest::keyClick(window->pumList, Qt::Key_Return);
    ASSERT_TRUE(WaitUntil([&] { return !window->pumList->isVisible(); }));
    EXPECT_TRUE(window->vstSheet->hasFocus());
    EXPECT_TRUE(window->DropOperation.Pending());
    EXPECT_TRUE(WaitUntil([&] { return window->pumDrop->isVisible(); }));
}

TEST_F(FiltersSheetActions, PasteNeedsTheFocusedSheetARowAndAFilledClipboard) {
    Focus("Novák");
    window->UpdateActions();
    EXPECT_FALSE(window->acPaste->isEnabled());  // nothing copied
    window->acCopy->trigger();
    window->UpdateActions();
    EXPECT_TRUE(window->acPaste->isEnabled());
    EXPECT_TRUE(window->acPasteBefore->isEnabled());
    EXPECT_EQ(window->acPaste->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_V));
    EXPECT_EQ(window->acPasteBefore->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V));
    window->edLookup->setFocus();
    ASSERT_TRUE(WaitUntil([&] { return !window->vstSheet->hasFocus(); }));
    window->UpdateActions();
    EXPECT_FALSE(window->acPaste->isEnabled());
    EXPECT_FALSE(window->acPasteBefore->isEnabled());
}

TEST_F(FiltersSheetActions, ARightButtonDropShowsTheMenuAndSwallowsTheContextMenuOnce) {
    PVirtualNode target = RowNamed(*window, "Nováková");
    const QPoint at = window->vstSheet->viewport()->mapToGlobal(QPoint(5, 5));
    auto data = DragOf({12});
    window->DropOnSheet(*data, target, odmOnNode, {}, true, at);
    EXPECT_EQ(window->DropOperation.Wiz.Action, odoNone);
    ASSERT_TRUE(WaitUntil([&] { return window->pumDrop->isVisible(); }));
    EXPECT_TRUE(window->acoo[odoAddRelation]->isVisible());
    EXPECT_TRUE(window->acoo[odoMoveTo]->isVisible());
    EXPECT_EQ(window->pumList->property("Tag").toInt(), 1);
    window->pumDrop->hide();
    // The context menu of the button's release is not shown; the next one is.
    const QPoint inside = window->vstSheet->CellRect(target, 0).center();
    QContextMenuEvent menu(QContextMenuEvent::Mouse, inside, window->vstSheet->viewport()->mapToGlobal(inside));
    QApplication::sendEvent(window->vstSheet->viewport(), &menu);
    EXPECT_FALSE(window->pumList->isVisible());
    EXPECT_EQ(window->pumList->property("Tag").toInt(), 0);
    QApplication::sendEvent(window->vstSheet->viewport(), &menu);
    EXPECT_TRUE(WaitUntil([&] { return window->pumList->isVisible(); }));
    window->pumList->hide();

    // A plain drop without the menu option means a relation, which this window leaves; Shift a duplicate.
    window->DropOnSheet(*data, target, odmOnNode, {}, false, at);
    EXPECT_EQ(window->DropOperation.Wiz.Action, odoAddRelation);
    window->DropOnSheet(*data, target, odmOnNode, Qt::ShiftModifier, false, at);
    EXPECT_EQ(window->DropOperation.Wiz.Action, odoDuplicateTo);
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->pumDrop->isVisible());
    // Drags the sheet does not take leave the drop state as it was.
    window->miIBOpCancel->trigger();
    window->DropOnSheet(*DragOf({12}, 102), target, odmOnNode, {}, true, at);
    window->DropOnSheet(*data, nullptr, odmOnNode, {}, true, at);
    window->DropOnSheet(*data, target, odmNowhere, {}, true, at);
    EXPECT_FALSE(window->DropOperation.Pending());
}

TEST_F(FiltersSheetActions, RightsOfThePickedObjectGoToTheOtherSelectedRows) {
    isql->Run("INSERT INTO SECURITY_OBJECTS (USER_NAME, OBJECT_ID, R_SELECT, R_UPDATE) VALUES ('CLERKS', 12, 1, 0);\n"
              "INSERT INTO SECURITY_OBJECTS (USER_NAME, OBJECT_ID, R_SELECT) VALUES ('OTHERS', 10, 0);\ncommit;\n");
    Focus("Novák");
    window->vstSheet->SetSelected(RowNamed(*window, "Nováková"), true);
    window->UpdateActions();
    ASSERT_TRUE(window->acCopySecurity->isEnabled());
    window->SelectObjectKey = [](TConnectionRec*, QPoint, TObjectData& chosen) {
        chosen.Key = {1, 12};
        return true;
    };
    window->acCopySecurity->trigger();
    const auto rights = [&](const std::string& where) {
        return Value("SELECT COUNT(*) AS V FROM SECURITY_OBJECTS WHERE " + where);
    };
    ASSERT_TRUE(WaitUntil([&] { return rights("USER_NAME = 'CLERKS' AND R_SELECT = 1 AND R_UPDATE = 0") == "3"; }))
        << ui.AllConsole() << server.ReadLog();
    // The rows' own rights gave way to the copied ones.
    EXPECT_EQ(rights("USER_NAME = 'OTHERS'"), "0");
    // Nothing picked: nothing sent.
    window->SelectObjectKey = [](TConnectionRec*, QPoint, TObjectData&) { return false; };
    const size_t lines = ui.console.size();
    window->acCopySecurity->trigger();
    EXPECT_EQ(ui.console.size(), lines);
}

TEST_F(FiltersSheetActions, RefreshingTheFormListAsksForTheRowsClassAnew) {
    UserObjectForms().clear();
    test::CacheUserForm(rec, "Formy\\A", {1, 2});
    test::CacheUserForm(rec, "Formy\\C", {1, 3});
    Focus("Novák");
    window->UpdateActions();
    ASSERT_TRUE(window->acRefreshFormList->isEnabled());
    // Without the session's form hook nothing is done.
    window->acRefreshFormList->trigger();
    EXPECT_EQ(UserObjectForms().size(), 2u);
    session->OnOpenObjectForm = [](TKartexOpenDatabase&, const TRPL_KEY&, const std::string&, const std::string&, int,
                                   bool, const std::string&, const std::string&, const std::string&,
                                   QObject*&) { return 0; };
    window->acRefreshFormList->trigger();
    ASSERT_EQ(UserObjectForms().size(), 1u);
    EXPECT_EQ(UserObjectForms().front().Location.str(), "Formy\\C");
    EXPECT_TRUE(WaitUntil([&] { return SentWith("getAllObjectForms", ""); })) << ui.AllConsole();
    session->OnOpenObjectForm = nullptr;
    UserObjectForms().clear();
}

TEST_F(FiltersSheetActions, ASearchResultIsKeptInTheResultFileAndTheFindGoesOn) {
    const std::string file = SearchResultFileName(&rec, 1);
    const std::string answer =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><DATASET>"
        "<R><SOL_ID>1</SOL_ID><OBJECT_ID>12</OBJECT_ID><NAME>Dvořák</NAME><CSOL_ID>1</CSOL_ID><CLASS_ID>2</CLASS_ID>"
        "<ICON_ID>5</ICON_ID><STATE_FLAG>0</STATE_FLAG></R>"
        "<R><SOL_ID>1</SOL_ID><OBJECT_ID>11</OBJECT_ID><NAME>Novák</NAME><CSOL_ID>1</CSOL_ID><CLASS_ID>2</CLASS_ID>"
        "<STATE_FLAG>1</STATE_FLAG></R></DATASET>";
    window->edLookup->setText("Novák");
    window->LoadSearchResult(answer);
    EXPECT_EQ(window->SearchResultKeys, (TRPL_KEYS{{1, 12}, {1, 11}}));
    const TIniDocument ini = TIniDocument::Load(file);
    EXPECT_EQ(ini.ReadString("0", "Name", ""), "Dvořák");
    EXPECT_EQ(ini.ReadInteger("0", "KeyID", 0), 12);
    EXPECT_EQ(ini.ReadInteger("0", "cKeyID", 0), 2);
    EXPECT_EQ(ini.ReadInteger("0", "iKeyID", 0), 5);
    EXPECT_EQ(ini.ReadInteger("1", "state", 0), 1);
    // The find goes on in the sheet: the first Novák cell is found.
    ASSERT_TRUE(WaitUntil([&] { return window->vstSheet->FocusedNode() != nullptr; }));
    EXPECT_EQ(window->SheetText(window->vstSheet->FocusedNode(), 0).rfind("Novák", 0), 0u);
    EXPECT_TRUE(messages.empty());

    // No rows: the file goes, the find starts anew and says so.
    window->LoadSearchResult("<?xml version=\"1.0\" encoding=\"UTF-8\"?><DATASET/>");
    EXPECT_TRUE(window->SearchResultKeys.empty());
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(window->LookupTag, -1);
    EXPECT_EQ(messages, std::vector<std::string>{"3|Hledaný řetězec \"Novák\" nebyl nalezen.|"});
    // What cannot be read leaves a warning, not a crash.
    EXPECT_THROW(window->LoadSearchResult("<DATASET"), std::exception);
}

}  // namespace
}  // namespace kx
