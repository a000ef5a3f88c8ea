// The filters window against the real KxSrv4: system.showFilter opens a
// template without the templates list and runs it; which commands reuse a
// window; an unknown template; the diagnostic run with its dump and
// console line; a failing run; the condition page; saving under a new name;
// and the history that comes back after deleted entries.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <QListWidget>
#include <QMenu>
#include <QTreeWidget>

#include "client/core/net/prc_response.h"
#include "client/core/forms/user_object_forms.h"
#include "client/core/options/internal_clipboard.h"
#include "client/core/outlook/outlook_setting.h"
#include "client/ui/import/outlook_sync.h"
#include "client/core/records/record_keys.h"
#include "client/core/session/open_databases.h"
#include "common/text/text_case.h"
#include "client/ui/filters/filter_sheet.h"
#include "client/ui/objects/object_row_commands.h"
#include "client/ui/pickers/cache_pickers.h"
#include "client/ui/pickers/rel_popup.h"
#include "client/ui/records_mime_data.h"
#include "common/xml/xml_document.h"
#include "client/ui/objects/cached_user_forms.h"
#include "filters_server.h"
#include "support/qt/modal_driver.h"

namespace kx {
namespace {

using test::NameFilter;
using test::RowNamed;
using test::WaitUntil;

// Binary mode keeps the bytes as they lie on disk, which the windows-1250 comparisons below depend
// on. A file that cannot be opened gives an empty string, not an error.
std::string ReadFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Adds nothing to the server fixture but the suite name. The window, session, isql connection,
// console lines and queued messages used below all come from the base.
class FiltersWindow : public test::FiltersServer {};

// A condition with one key field of the tag, as a filter extension gives it.
TConditionItem KeyCondition(const std::string& tag) {
    TConditionItem item;
    item.Kind = cikCondition;
    // Only the condition's tag takes the prefix: "ICON" gives a condition OBJECT_ICON whose single
    // field is ICON. Being the only field, it has index 0, the number after the comma in the
    // FILTER links.
    item.Tag = "OBJECT_" + tag;
    item.Fields.push_back(test::Field(cfkKey, tag));
    return item;
}

// Picks the row named name in whichever picker opens.
void PickOnModal(const std::string& name) {
    // Call this before the action that opens the picker, because the handler has to be in place
    // when the modal appears. The name is captured by value since the handler runs after this
    // function has returned.
    test::OnModal([name](QWidget* modal) {
        if (auto* icons = qobject_cast<TfrmIconPopup*>(modal)) {
            const auto found = icons->List()->findItems(QString::fromStdString(name), Qt::MatchExactly);
            // A fatal assertion inside the handler leaves only the handler. The test goes on after
            // the click, and its own checks on the field then report the missing choice.
            ASSERT_EQ(found.size(), 1);
            icons->List()->setCurrentItem(found[0]);
        } else if (auto* themes = qobject_cast<TfrmThemePopup*>(modal)) {
            const auto found = themes->Tree()->findItems(QString::fromStdString(name), Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1);
            themes->Tree()->setCurrentItem(found[0]);
        } else if (auto* relations = qobject_cast<TfrmRelPopup*>(modal)) {
            // Relations are loaded by requests, so the list is searched only once none is
            // outstanding and a first row exists. The icon and theme pickers need no wait: the
            // test fills their session caches beforehand.
            ASSERT_TRUE(WaitUntil([&] { return relations->Outstanding == 0 && relations->vstList->GetFirst(); }));
            for (PVirtualNode n = relations->vstList->GetFirst(); n; n = relations->vstList->GetNextSibling(n))
                if (relations->NodeData(n)->Name == name) relations->vstList->SetFocusedNode(n);
            // The relation picker is confirmed by calling Choose directly, and the return keeps
            // the Return key below from being sent to it as well.
            relations->Choose();
            return;
        } else {
            FAIL() << "no picker";
        }
        test::KeyOnModal(Qt::Key_Return);
    });
}

TEST_F(FiltersWindow, IconRelationAndThemeFieldsTakeThePickersChoice) {
    TParsedIconData icon;
    // The key is built from database part 1 and record part 7, yet the field is expected to store
    // "7" alone.
    icon.Key = MakeRplConnKey(1, 7, rec.Socket.get());
    icon.Name = "Dům";
    icon.LastUpdate = 45000.0;
    session->Icons.AddParsed(icon);
    const XmlDocument themes = XmlDocument::LoadMemory(
        "<DATASET><R><RPL_GUID_DB>2</RPL_GUID_DB><RPL_GUID_ID>9</RPL_GUID_ID><NAME>Archiv</NAME></R></DATASET>");
    session->Themes.ReadThemesAnswer(themes.root(), 3);
    // The relation's id is assigned by the database, so the expected key is looked up by name and
    // not written as a constant.
    const std::string owner = Value("SELECT RELATION_ID AS V FROM RELATIONS WHERE NAME = 'Vlastník'");
    struct Case {
        std::string tag, pick, key;
    };
    // On a 4.x database the record part alone, themes with both parts.
    const std::vector<Case> cases = {{"ICON", "Dům", "7"}, {"RELATION", "Vlastník", owner}, {"THEME", "Archiv", "2,9"}};
    TfrmFilterDesigner& d = *window->Designer;
    // Each pass adds one condition, so i is both the case number and the condition's index: in the
    // second pass "FILTER:1,0" means field 0 of condition 1.
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].tag);
        d.Template.AddCondition(KeyCondition(cases[i].tag));
        // Clears the flag after the condition is added, so that the check for Modified below can
        // only be met by the picker's choice.
        d.SetModified(false);
        PickOnModal(cases[i].pick);
        d.LinkClicked("FILTER:" + std::to_string(i) + ",0");
        // The cache is dropped first so that the checks see what the choice wrote into the
        // template and not a condition read before it.
        d.Template.ClearCache();
        const TConditionItemField& f = d.Template.GetCondition(int(i)).Fields.at(0);
        EXPECT_EQ(f.Text, cases[i].pick);
        EXPECT_EQ(f.Key, cases[i].key);
        EXPECT_TRUE(d.Modified());
        // The same choice again changes nothing.
        d.SetModified(false);
        PickOnModal(cases[i].pick);
        d.LinkClicked("FILTER:" + std::to_string(i) + ",0");
        d.Template.ClearCache();
        EXPECT_EQ(d.Template.GetCondition(int(i)).Fields.at(0).Key, cases[i].key);
    }
}

TEST_F(FiltersWindow, ACommandOpensItsTemplateWithoutTheListAndShowsItsRows) {
    // A fatal failure in a helper returns only from that helper. The wrapper stops the test as
    // well, so it does not go on with a template that was never stored.
    ASSERT_NO_FATAL_FAILURE(Store("X", NameFilter("Novákovi", "STARTING", "Novák")));
    ASSERT_NO_FATAL_FAILURE(Apply(*window, "tmplLocation=X,show=simple"));
    EXPECT_FALSE(window->ShowFilterTemplates());
    EXPECT_TRUE(window->pNavigate->isHidden());
    EXPECT_EQ(window->lbCurrentName->text().toStdString(), "Novákovi");
    EXPECT_EQ(window->windowTitle().toStdString(), "Filtry - Novákovi");
    std::vector<std::string> names = Names(*window);
    // The order of the rows is not under test. Both lists are sorted the same way before they are
    // compared.
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected;
    for (const auto& row : isql->Query("SELECT NAME FROM OBJECTS WHERE NAME STARTING WITH 'Novák' ORDER BY NAME;"))
        expected.push_back(row.at("NAME"));
    // The server's ORDER BY may follow a collation while std::sort compares bytes, so the query's
    // result is sorted again. Without this, accented names could stand in a different order.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
    EXPECT_EQ(window->RecordCount(), 3);
    // The leading blank matters: SOL_ID is the first parameter of a plain run. A diagnostic run
    // puts SQL=1 in front of it and is matched by " SQL=1,SOL_ID=1" further down.
    EXPECT_TRUE(SentWith("getObjectsSheet", " SOL_ID=1")) << ui.AllConsole();

    // A simple window takes the same template again, never another one.
    EXPECT_TRUE(window->CanReuseForCommand(*Command("tmplLocation=X,show=simple")));
    EXPECT_FALSE(window->CanReuseForCommand(*Command("tmplLocation=Y,show=simple")));
    // A window that no command has bound to a template takes any template, here Y, which the
    // simple window above refuses.
    TfrmFilters4 listing;
    EXPECT_TRUE(listing.CanReuseForCommand(*Command("tmplLocation=Y,show=simple")));
    EXPECT_TRUE(listing.AcceptsCommand("system.showFilter"));
    EXPECT_FALSE(listing.AcceptsCommand("system.showReport"));
}

TEST_F(FiltersWindow, AnUnknownTemplateIsLoggedAndNothingRuns) {
    ASSERT_NO_FATAL_FAILURE(Store("X", NameFilter("Novákovi", "STARTING", "Novák")));
    window->CommandRequest = Command("tmplLocation=Z,show=simple");
    window->ApplyCommand();
    // No sheet comes back for a missing template, so the console line is the only thing to wait
    // for.
    ASSERT_TRUE(WaitUntil([&] { return Console("Template not found - Z"); })) << ui.AllConsole();
    EXPECT_EQ(window->RecordCount(), 0);
    // The loading flag must not stay set after the failed lookup, or the window would look busy
    // with a run that never started.
    EXPECT_FALSE(window->SheetLoading);
}

TEST_F(FiltersWindow, ADiagnosticRunDumpsTheAnswerAndReportsItsFigures) {
    ASSERT_NO_FATAL_FAILURE(Store("X", NameFilter("Novákovi", "STARTING", "Novák")));
    ASSERT_NO_FATAL_FAILURE(Apply(*window, "tmplLocation=X"));
    console.clear();
    // Applying the command has already loaded the sheet once. Without this reset the wait below
    // would be met at once by the first run, before the diagnostic one has answered.
    window->SheetLoaded = false;
    window->Designer->acExecuteSimple->trigger();
    ASSERT_TRUE(WaitUntil([&] { return window->SheetLoaded; })) << server.ReadLog();
    EXPECT_TRUE(SentWith("getObjectsSheet", " SQL=1,SOL_ID=1")) << ui.AllConsole();
    // The dump is named after the template's location, X, and not after its display name.
    const std::string dump = ClientFolders().LogsFolder + "FLT/X.xml";
    ASSERT_TRUE(std::filesystem::exists(dump)) << dump;
    EXPECT_NE(ReadFile(dump).find("<DATASET"), std::string::npos);
    ASSERT_TRUE(Console("FLT X: 3 řádků, velikost 0")) << (console.empty() ? "" : console.back());
    EXPECT_TRUE(Console(" sec, klient "));
    ASSERT_TRUE(WaitUntil([&] { return !messages.empty(); }));
    // A queued message begins with its kind and a bar: 3 for this report, 1 for the failing run's
    // warning.
    EXPECT_EQ(messages.front().substr(0, 2), "3|");
    EXPECT_NE(messages.front().find("Bylo zpracováno 3 řádků"), std::string::npos) << messages.front();
    // The diagnostics page's button shows through its tool bar action.
    auto* action = qobject_cast<QAction*>(window->Designer->tbDebugSQL->property("barAction").value<QObject*>());
    ASSERT_NE(action, nullptr);
    EXPECT_TRUE(action->isVisible());
}

// A plain TEST under its own suite name, since the function needs no server and googletest does
// not allow TEST and TEST_F to share a suite.
TEST(FiltersDump, ALocationFromTheServerNamesAFileOfTheLogsFolderOnly) {
    EXPECT_EQ(SheetDumpFile("/logs/", "X"), "/logs/FLT/X.xml");
    // Separators are dropped but dots stay: "../../escape" loses its two slashes and becomes
    // "....escape", one file name inside FLT.
    EXPECT_EQ(SheetDumpFile("/logs/", "../../escape"), "/logs/FLT/....escape.xml");
    // A name made only of dots gets an underscore in front: "_", then "..", then ".xml" gives
    // "_...xml".
    EXPECT_EQ(SheetDumpFile("/logs/", ".."), "/logs/FLT/_...xml");
    EXPECT_EQ(SheetDumpFile("/logs/", "a/b\\c:d"), "/logs/FLT/abcd.xml");
}

TEST_F(FiltersWindow, AFailingRunQueuesOneWarning) {
    // The template stores raw SQL in place of conditions, and the misspelt keyword makes the
    // server refuse it when the filter runs.
    ASSERT_NO_FATAL_FAILURE(Store("Bad", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><FILTER name=\"Bad\" for=\"GENERAL\">"
                                         "<SQL><![CDATA[selec nothing]]></SQL></FILTER>"));
    window->CommandRequest = Command("tmplLocation=Bad");
    window->ApplyCommand();
    ASSERT_TRUE(WaitUntil([&] { return !messages.empty(); })) << ui.AllConsole() << server.ReadLog();
    // Lets events still in the queue be handled before the count, so that a second warning for the
    // same failure would be seen.
    test::DrainEvents();
    ASSERT_EQ(messages.size(), 1u);
    // The search starts at position 2, behind "1|", so it finds the second bar. Only the kind and
    // the main text up to that bar are compared; the details after it come from the server and are
    // left out.
    EXPECT_EQ(messages[0].substr(0, messages[0].find('|', 2) + 1), "1|" + LangConst("STR_FLT_RESPONSEFAIL") + "|");
    // A failed run must end like a finished one, with loading off and the designer enabled, so
    // that the filter can be corrected and run again.
    EXPECT_FALSE(window->SheetLoading);
    EXPECT_TRUE(window->Designer->isEnabled());
}

TEST_F(FiltersWindow, TheConditionPageIsWindows1250AndGoesWithTheWindow) {
    ASSERT_NO_FATAL_FAILURE(Store("X", NameFilter("Novákovi", "STARTING", "Novák")));
    ASSERT_NO_FATAL_FAILURE(Apply(*window, "tmplLocation=X"));
    // Held as a separate string because the path is needed once more after the window has been
    // destroyed.
    const std::string file = window->ConditionPageFile();
    std::string page = ReadFile(file);
    EXPECT_NE(page.find("charset=windows-1250"), std::string::npos);
    // The byte E1 is á in windows-1250. The escape ends before the k, which is not a hexadecimal
    // digit. The next check rules out the two-byte UTF-8 form of the same letter.
    EXPECT_NE(page.find("Nov\xE1k"), std::string::npos) << "the value written in windows-1250";
    EXPECT_EQ(page.find("Novák"), std::string::npos);

    // The conditions have to go before the SQL text is set: the notice expected below is for a
    // filter given by SQL alone. Rendering writes to the same file, so it is read again.
    window->Designer->Template.ClearConditions();
    window->Designer->SetSQLText("select 1 from rdb$database");
    window->Designer->RenderConditions();
    page = ReadFile(file);
    EXPECT_NE(page.find("<i>Filtr je definov\xE1n pomoc\xED SQL.</i>"), std::string::npos) << page;
    // Destroying the window removes its page file. This has to be the last use of the window in
    // the test.
    window.reset();
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(FiltersWindow, AFilterSavedUnderANewNameIsATemplate) {
    ASSERT_NO_FATAL_FAILURE(Store("X", NameFilter("Novákovi", "STARTING", "Novák")));
    ASSERT_NO_FATAL_FAILURE(Apply(*window, "tmplLocation=X"));
    TfrmFilterDesigner& d = *window->Designer;
    d.edName->setText("Novákovi znovu");
    d.acPostAsNew->trigger();
    // The row can be in the database before the client has handled the answer. Hence two waits:
    // this one for the server, the next for the designer to drop its AsNew mark.
    ASSERT_TRUE(WaitUntil([&] { return Value("SELECT COUNT(*) AS V FROM TEMPLATES WHERE NAME = 'Novákovi znovu'") == "1"; }))
        << server.ReadLog();
    ASSERT_TRUE(WaitUntil([&] { return !d.CurrentStorage.AsNew; }));
    EXPECT_FALSE(d.Modified());
    // The new name also becomes the location. The template X it was made from must still be there,
    // which the last check confirms.
    EXPECT_EQ(d.CurrentStorage.Location, "Novákovi znovu");
    EXPECT_EQ(Value("SELECT COUNT(*) AS V FROM TEMPLATES WHERE NAME = 'X'"), "1");
}

// The sheet's node showing the object of that name.
TEST_F(FiltersWindow, RowsGoToTheClipboardAndAreDuplicatedOnTheServer) {
    ASSERT_NO_FATAL_FAILURE(Store("X", NameFilter("Novákovi", "STARTING", "Novák")));
    ASSERT_NO_FATAL_FAILURE(Apply(*window, "tmplLocation=X"));
    window->show();
    window->vstSheet->setFocus();
    // Focus arrives through the event loop, so it is waited for and not assumed right after
    // setFocus.
    ASSERT_TRUE(WaitUntil([&] { return window->vstSheet->hasFocus(); }));
    PVirtualNode novak = RowNamed(*window, "Novák"), novakova = RowNamed(*window, "Nováková");
    ASSERT_TRUE(novak && novakova);
    window->vstSheet->SetFocusedNode(novak);
    window->vstSheet->SetSelected(novak, true);
    window->vstSheet->SetSelected(novakova, true);
    window->acCopy->trigger();
    const TInternalClipboard& clipboard = InternalClipboard();
    ASSERT_EQ(clipboard.GetCount(), 2);
    EXPECT_FALSE(clipboard.IsCut());
    std::vector<std::string> labels = {clipboard.Label(0), clipboard.Label(1)};
    // The order of the copied rows on the clipboard is not part of the check, so the labels are
    // sorted first.
    std::sort(labels.begin(), labels.end());
    EXPECT_EQ(labels, (std::vector<std::string>{"Novák", "Nováková"}));
    window->acCut->trigger();
    EXPECT_TRUE(InternalClipboard().IsCut());

    // One row duplicated twice as the question answers: the copies are objects of the server.
    window->vstSheet->SetSelected(novakova, false);
    // Stands in for the input box: value comes in holding the proposed count, "1", and goes out
    // holding the answer. Returning true means the question was confirmed.
    window->AskLine = [](const std::string&, const std::string&, std::string& value) {
        EXPECT_EQ(value, "1");
        value = "2";
        return true;
    };
    window->acDuplicateN->trigger();
    // One original and two copies make three. The name is compared whole, so "Novák a syn" and
    // "Nováková" do not count.
    ASSERT_TRUE(WaitUntil([&] { return Value("SELECT COUNT(*) AS V FROM OBJECTS WHERE NAME = 'Novák'") == "3"; }))
        << ui.AllConsole() << server.ReadLog();
    EXPECT_TRUE(SentWith("duplicateObject", ",copies=2,SOL_ID=1")) << ui.AllConsole();
    // What is typed into the question, as a number of copies.
    EXPECT_EQ(CopiesFromText("x"), 1);
    // Blanks around a number are ignored, while text that is no number and a negative number both
    // give one copy.
    EXPECT_EQ(CopiesFromText(" 3 "), 3);
    EXPECT_EQ(CopiesFromText("-4"), 1);
}

TEST_F(FiltersWindow, TheFindBoxGoesThroughTheCellsAndSaysWhenNothingFollows) {
    ASSERT_NO_FATAL_FAILURE(Store("X", NameFilter("Novákovi", "STARTING", "Novák")));
    ASSERT_NO_FATAL_FAILURE(Apply(*window, "tmplLocation=X"));
    const auto focused = [&] { return window->SheetText(window->vstSheet->FocusedNode(), 0); };
    EXPECT_FALSE(window->tbLookUp->isEnabled());
    // Blanks alone count as nothing to look for, so the button stays disabled.
    window->edLookup->setText("  ");
    EXPECT_FALSE(window->tbLookUp->isEnabled());
    // The capitals show that case is ignored, and the hit shows that a part of a cell is enough.
    window->edLookup->setText("SYN");
    ASSERT_TRUE(window->tbLookUp->isEnabled());
    window->tbLookUp->click();
    EXPECT_EQ(focused(), "Novák a syn");
    // The row found is the only one selected, whatever was selected before.
    EXPECT_EQ(window->vstSheet->SelectedNodes(), std::vector<PVirtualNode>{window->vstSheet->FocusedNode()});
    EXPECT_TRUE(messages.empty());
    // Nothing after it: the focus goes and the next find starts from the first row.
    window->tbLookUp->click();
    EXPECT_EQ(window->vstSheet->FocusedNode(), nullptr);
    ASSERT_EQ(messages, std::vector<std::string>{"3|Další výskyt řetězce \"SYN\" nebyl nalezen.|"});
    window->tbLookUp->click();
    EXPECT_EQ(focused(), "Novák a syn");
    // This text occurs nowhere, so the message differs from the one above: there a further
    // occurrence was missing after a hit, here there was no hit at all.
    window->edLookup->setText("Dvořák");
    window->tbLookUp->click();
    EXPECT_EQ(messages.back(), "3|Hledaný řetězec \"Dvořák\" nebyl nalezen.|");
}

TEST_F(FiltersWindow, TheTemplatesMenuMirrorsTheTreeAndRunsItsItems) {
    ASSERT_NO_FATAL_FAILURE(Store("X", NameFilter("Novákovi", "STARTING", "Novák")));
    QAction* item = nullptr;
    // The menu item is found by its caption, the template's name, while the template itself is
    // stored under X.
    for (QAction* a : window->pumTemplates->actions())
        if (a->text() == "Novákovi") item = a;
    ASSERT_NE(item, nullptr);
    // Reset so that the wait below can be met only by the run this item starts.
    window->SheetLoaded = false;
    item->trigger();
    ASSERT_TRUE(WaitUntil([&] { return window->SheetLoaded; })) << ui.AllConsole() << server.ReadLog();
    EXPECT_EQ(window->RecordCount(), 3);
}

TEST_F(FiltersWindow, ARecordDroppedOnAKeyFieldIsStoredAsThePickersChoiceWouldBe) {
    TfrmFilterDesigner& d = *window->Designer;
    d.Template.AddCondition(KeyCondition("CLASS"));
    // The class field is condition 0 and the object field condition 1, which are the numbers used
    // in the drop links below.
    d.Template.AddCondition(KeyCondition("OBJECT"));
    TRecordsMimeData klass(105);
    TClassData person;
    person.Key = {1, 2};
    person.Name = "Osoba";
    klass.Classes.push_back(person);
    TRecordsMimeData object(106);
    TObjectData novak;
    novak.Key = {1, 11};
    novak.Name = "Novák";
    object.Objects.push_back(novak);
    d.DropOnLink("FILTER:0,0", klass);
    d.DropOnLink("FILTER:1,0", object);
    // An object dropped on the class field has no class to give.
    d.DropOnLink("FILTER:0,0", object);
    d.Template.ClearCache();
    // The class {1,2} is stored with the placeholder $SOL_ID in place of its database part. The
    // object {1,11} keeps only its record part, "11". The class still stands although an object
    // was dropped on its field last.
    EXPECT_EQ(d.Template.GetCondition(0).Fields.at(0).Key, "$SOL_ID,2");
    EXPECT_EQ(d.Template.GetCondition(0).Fields.at(0).Text, "Osoba");
    EXPECT_EQ(d.Template.GetCondition(1).Fields.at(0).Key, "11");
    EXPECT_EQ(d.Template.GetCondition(1).Fields.at(0).Text, "Novák");
}

TEST_F(FiltersWindow, AnAddCopySourceIsDuplicatedUnderTheFocusedRow) {
    ASSERT_NO_FATAL_FAILURE(Store("X", NameFilter("Novákovi", "STARTING", "Novák")));
    ASSERT_NO_FATAL_FAILURE(Apply(*window, "tmplLocation=X"));
    // Collects the captions of the copy sources, which stand at the front of the menu. It stops at
    // miAddCopyN, where the fixed part begins.
    const auto items = [&] {
        std::vector<std::string> captions;
        for (QAction* a : window->miAddCopy->actions()) {
            if (a == window->miAddCopyN) break;
            captions.push_back(a->text().toStdString());
        }
        return captions;
    };
    window->vstSheet->SetFocusedNode(RowNamed(*window, "Dvořák"));
    EXPECT_TRUE(items().empty());
    window->vstSheet->SetFocusedNode(RowNamed(*window, "Novák"));
    window->acSetAddCopySource->trigger();
    ASSERT_EQ(items(), std::vector<std::string>{"Novák"});
    // The picker starts at the source; the copy becomes the last child of the focused row.
    TRPL_KEY started;
    // Replaces the picker: it notes the key it was opened with and confirms without changing it,
    // so the source itself is what gets copied.
    window->SelectObjectKey = [&](TConnectionRec*, QPoint, TObjectData& chosen) {
        started = chosen.Key;
        return true;
    };
    window->vstSheet->SetFocusedNode(RowNamed(*window, "Nováková"));
    window->miAddCopy->actions().front()->trigger();
    EXPECT_EQ(started, (TRPL_KEY{1, 11}));
    ASSERT_TRUE(WaitUntil([&] {
        // Parent 10 is the focused Nováková. The join counts the copy only once it has both its
        // name and its place in the tree.
        return Value("SELECT COUNT(*) AS V FROM OBJECTS O JOIN OBJECT_TREE T ON T.OBJECT_ID = O.OBJECT_ID "
                     "WHERE O.NAME = 'Novák' AND T.PARENT_ID = 10") == "1";
    })) << ui.AllConsole() << server.ReadLog();
    window->vstSheet->SetFocusedNode(RowNamed(*window, "Novák"));
    window->acRemAddCopySource->trigger();
    EXPECT_TRUE(items().empty());
}

TEST_F(FiltersWindow, AClassDroppedOnARowChangesTheObjectsClassOnceAgreed) {
    ASSERT_NO_FATAL_FAILURE(Store("X", NameFilter("Novákovi", "STARTING", "Novák")));
    ASSERT_NO_FATAL_FAILURE(Apply(*window, "tmplLocation=X"));
    std::vector<std::string> asked;
    bool agree = false;
    // Records each question and answers with agree. As both are captured by reference, changing
    // agree later in the test changes the answer without a new handler.
    window->ConfirmChange = [&](const std::string& question) {
        asked.push_back(question);
        return agree;
    };
    const TRPL_KEY novak{1, 11}, person{1, 2}, firm{1, 3};
    // The same class, or no: nothing is sent.
    window->DropClassOnRow(novak, person);
    EXPECT_TRUE(asked.empty());
    window->DropClassOnRow(novak, firm);
    ASSERT_EQ(asked, std::vector<std::string>{"Opravdu chcete změnit třídu objektu?"});
    // An agreed change is sent by way of this timer, so an inactive timer shows that the refusal
    // left nothing pending.
    EXPECT_FALSE(window->TimerChangeClass.isActive());
    agree = true;
    window->DropClassOnRow(novak, firm);
    ASSERT_TRUE(WaitUntil([&] { return Value("SELECT CLASS_ID AS V FROM OBJECTS WHERE OBJECT_ID = 11") == "3"; }))
        << ui.AllConsole() << server.ReadLog();
    // The answer refreshes the row.
    ASSERT_TRUE(WaitUntil([&] {
        const TSheetRowData* row = window->SheetRow(window->FindSheetNode(novak));
        // The node may have no row data while the sheet is being refreshed, so null counts as not
        // yet and the wait goes on.
        return row && row->Object.ClassKey == firm;
    })) << ui.AllConsole();
    // No answer may still be awaited once the row has been refreshed.
    EXPECT_TRUE(window->AwaitedKey.IsEmpty());
}

TEST_F(FiltersWindow, TheUserFormsOfTheRowsClassOpenTheRow) {
    ASSERT_NO_FATAL_FAILURE(Store("X", NameFilter("Novákovi", "STARTING", "Novák")));
    ASSERT_NO_FATAL_FAILURE(Apply(*window, "tmplLocation=X"));
    // The form cache is shared by the whole process. It is emptied here and again at the end, so
    // that forms of other tests do not appear in this menu, nor these in theirs.
    UserObjectForms().clear();
    test::CacheUserForm(rec, "Formy\\A", {1, 2});
    test::CacheUserForm(rec, "Formy\\C", {1, 3});
    std::vector<std::string> opened;
    // Takes the place of opening a form and records the key, caption and location it was given,
    // joined by blanks.
    session->OnOpenObjectForm = [&](TKartexOpenDatabase&, const TRPL_KEY& key, const std::string&,
                                    const std::string& caption, int, bool, const std::string&,
                                    const std::string& location, const std::string&, QObject*&) {
        opened.push_back(KeyToStr(key) + " " + caption + " " + location);
        return 0;
    };
    window->vstSheet->SetFocusedNode(RowNamed(*window, "Novák"));
    window->FillUserFormItems();
    // Two forms are cached, for classes {1,2} and {1,3}. Novák is of class {1,2}, so only Formy\A
    // is offered.
    ASSERT_EQ(window->miEditByForm->actions().size(), 1);
    window->miEditByForm->actions().front()->trigger();
    EXPECT_EQ(opened, std::vector<std::string>{"1,11 Novák Formy\\A"});
    // A firm's class has its own form; the list is made anew each time.
    window->vstSheet->SetFocusedNode(RowNamed(*window, "Novák a syn"));
    window->FillUserFormItems();
    ASSERT_EQ(window->miEditByForm->actions().size(), 1);
    EXPECT_EQ(window->miEditByForm->actions().front()->text().toStdString(), "Formy\\C");
    UserObjectForms().clear();
}

TEST_F(FiltersWindow, OutlookSynchronisationIsOfferedForTheClassesTheSessionSynchronises) {
    ASSERT_NO_FATAL_FAILURE(Store("X", NameFilter("Novákovi", "STARTING", "Novák")));
    ASSERT_NO_FATAL_FAILURE(Apply(*window, "tmplLocation=X"));
    std::vector<size_t> synced;
    // The wizard hook is global and not part of the window. This one counts the keys it is given
    // and checks that each has a class beside it.
    OutlookSyncWizard() = [&](TConnectionRec*, const std::vector<TRPL_KEY>& keys, const std::vector<TRPL_KEY>& classes,
                              const QRect&) {
        EXPECT_EQ(classes.size(), keys.size());
        synced.push_back(keys.size());
        return false;
    };
    // The settings are created only when the session has none, so existing ones are kept and
    // extended.
    if (!session->OutlookSetting) session->OutlookSetting = std::make_unique<TOutlSyncSetting>();
    TClassContactDB* contacts = session->OutlookSetting->AddContactClass();
    contacts->SolID = 1;
    contacts->ClassID = 2;  // Osoba
    window->vstSheet->SetFocusedNode(RowNamed(*window, "Novák"));
    // The action's visibility is worked out when the menu is about to show. Emitting the signal by
    // hand does this without opening a menu that would have to be closed again.
    emit window->pumList->aboutToShow();
    EXPECT_FALSE(window->acOutlookSync->isVisible());
    // Novák's class is already registered, so this switch alone decides whether the action
    // appears. The old value is kept to be put back at the end.
    const bool available = std::exchange(OutlookAvailable, true);
    emit window->pumList->aboutToShow();
    EXPECT_TRUE(window->acOutlookSync->isVisible());
    window->acOutlookSync->trigger();
    // One focused row gives one call with one key.
    EXPECT_EQ(synced, std::vector<size_t>{1});
    // A firm is not synchronised.
    window->vstSheet->SetFocusedNode(RowNamed(*window, "Novák a syn"));
    emit window->pumList->aboutToShow();
    EXPECT_FALSE(window->acOutlookSync->isVisible());
    // Both the switch and the hook outlive the test. The hook also refers to a local vector, so it
    // must be cleared before the test returns.
    OutlookAvailable = available;
    OutlookSyncWizard() = nullptr;
}

TEST_F(FiltersWindow, DeletedHistoryEntriesLeaveThePane) {
    ASSERT_NO_FATAL_FAILURE(Store("X", NameFilter("Novákovi", "STARTING", "Novák")));
    ASSERT_NO_FATAL_FAILURE(Apply(*window, "tmplLocation=X"));
    window->show();
    // Showing the history page sends the first request. The count has to reach 1 before the
    // deletion is announced, so that the second request can be told from the first.
    window->pDetail->setCurrentWidget(window->tsHistory);
    ASSERT_TRUE(WaitUntil([&] { return window->HistoryRequests == 1; }));
    // The answer is built by hand and nothing is deleted on the server. The event name alone must
    // make the pane ask for its history again.
    TPrcResponse deleted;
    deleted.Event = "objectHistoryDeleted";
    window->ProcessCommand(deleted);
    ASSERT_TRUE(WaitUntil([&] { return window->HistoryRequests == 2; }));
}

}  // namespace
}  // namespace kx
