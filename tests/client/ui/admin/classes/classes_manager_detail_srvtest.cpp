// The classes manager's detail pages against the real server: the pages
// fill from the class detail requester and only show, and the changes of
// valid children, juncture, default parent and templates reach the
// database (isql-fb reads what was written) before the detail reloads.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QGroupBox>
#include <QTabWidget>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "classes_manager_server.h"
#include "client/ui/admin/schema/property_editor.h"
#include "support/no_constraints_db.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"
#include "common/language/language_manager.h"
#include "source_language.h"

namespace kx {
namespace {

// The tests focus a class with ShowClass, which waits until its detail has loaded, and compare the
// widgets with the seeded rows. A test that changes something notes sent.size() first, acts, then
// calls WaitReloaded with that number, so sent[before] is the first statement the change sent.
// IsqlValue then reads the database apart from the window, which shows that the row was written
// and not only displayed. The window, the sent lines, the streams, the messages and the answer to
// questions are shared through the fixture. A derived fixture loads the same pages from a database
// without the table of valid children.
class ClassesManagerDetail : public test::ClassesManagerServer {
protected:
    // Walks only the top level, by sibling, in the list's own order. An empty list gives an empty
    // vector, so comparing with Names{"Phone"} checks the number of rows as well as the text.
    std::vector<std::string> Rows(TVirtualStringTree* list, int column = 0) const {
        std::vector<std::string> rows;
        for (PVirtualNode n = list->GetFirst(); n; n = list->GetNextSibling(n)) rows.push_back(list->Text(n, column));
        return rows;
    }
    using Names = std::vector<std::string>;
};

TEST_P(ClassesManagerDetail, PagesFillFromTheRequesterAndOfferNoEditsTheyCannotSave) {
    ShowClass({1, 1});
    EXPECT_EQ(window->edName->text().toStdString(), "Person");
    EXPECT_EQ(window->lbDBGUID->text().toStdString(), "1");
    EXPECT_EQ(window->lbRecGUID->text().toStdString(), "1");
    EXPECT_EQ(Rows(window->vstProperties), Names{"Phone"});
    EXPECT_EQ(Rows(window->vstProperties, 4), Names{"-1"});
    EXPECT_EQ(Rows(window->vstRelations), Names{"Colleague"});
    EXPECT_EQ(Rows(window->vstRelations, 1), Names{"Ano"});
    EXPECT_EQ(Rows(window->vstValidChildren), Names{"Employee"});
    EXPECT_FALSE(window->cbAnyValidChildren->isChecked());
    EXPECT_TRUE(window->cbAnyValidChildren->isEnabled());
    // isHidden reads the widget's own state, so it holds although the window is not on screen;
    // isVisible would also depend on every ancestor being shown.
    EXPECT_TRUE(window->lbWarningStruct1->isHidden());
    EXPECT_EQ(window->lbDestShadowName->text().toStdString(), "Typ objektu není propojen");
    EXPECT_TRUE(window->gbDefaultParent->isHidden());
    EXPECT_TRUE(window->lbJunctureInfo->isHidden());
    EXPECT_EQ(Rows(window->vstTemplates, 3), Names{"nahled  (Náhled)"});
    EXPECT_EQ(Rows(window->vstTemplates, 0), Names{"qry"});
    // Loaded: header and pages shown and enabled.
    EXPECT_FALSE(window->pnlDetailHead->isHidden());
    EXPECT_FALSE(window->pgDetail->isHidden());
    EXPECT_TRUE(window->pgDetail->isEnabled());
    // What the window could never save is not offered.
    EXPECT_TRUE(window->edName->isReadOnly());
    EXPECT_TRUE(window->mNote->isReadOnly());
    // The actions are disabled one by one, so the object name in the message tells which of them
    // failed.
    for (QAction* a : {window->acAddProp, window->acDelProp, window->acAddRel, window->acDelRel, window->acChangeIcon})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    EXPECT_FALSE(window->gbFixedName->isEnabled());
    // The property editor, which saves, opens for the one selected row.
    EXPECT_FALSE(window->acEditProp->isEnabled());
    // Selecting the row is what enables the action. The assertion before trigger() matters because
    // a disabled action ignores the trigger, and the failure would then show only as a missing
    // editor.
    window->vstProperties->SetSelected(window->vstProperties->GetFirst(), true);
    ASSERT_TRUE(window->acEditProp->isEnabled());
    window->acEditProp->trigger();
    // The key comes from the loaded detail, not from a constant; index 0 is the one property row
    // checked above.
    TfrmProperty* editor = FindPropertyEditor(&rec, window->Detail().Properties.at(0).Key);
    ASSERT_NE(editor, nullptr);
    // The editor is deleted here so that it does not stay open on the connection while the next
    // class loads and the fixture is torn down.
    delete editor;
    // Another class replaces every list.
    ShowClass({1, 2});
    EXPECT_EQ(window->edName->text().toStdString(), "Employee");
    // Person had a relation and a valid child, so an empty list here proves that the old rows were
    // removed and not merely added to. With no child rows the "any" box turns checked.
    EXPECT_TRUE(Rows(window->vstRelations).empty());
    EXPECT_TRUE(window->cbAnyValidChildren->isChecked());
}

// The captions of the header and of every page, as the language gives them.
std::vector<std::string> DetailTexts(const TfrmKxcClasses& w) {
    // The order of gathering is fixed, so the same index in two results belongs to the same
    // widget; the language test relies on this when it compares them pairwise. A caption added to
    // this list is covered by that test without further code.
    std::vector<std::string> texts;
    for (int i = 0; i < w.pgDetail->count(); ++i) texts.push_back(w.pgDetail->tabText(i).toStdString());
    for (const QLabel* l : {w.lbNoDetail, w.lbName, w.lbDBGUIDCap, w.lbRecGUIDCap, w.lbJunctureInfo, w.lbWarningStruct1,
                            w.lbWarningStruct2, w.lbDestShadowCap, w.lbDestShadowCap2, w.lbCurrentMapCap, w.lbDefaultParent})
        texts.push_back(l->text().toStdString());
    for (const TChoiceGroup* g : {w.gbFixedName, w.rgClassType, w.rgClassUsage, w.rgTreeDisplay})
        for (const QRadioButton* b : g->Buttons) texts.push_back(b->text().toStdString());
    // The element type is written out because a braced list of different pointer types cannot be
    // deduced. gbFixedName gave its buttons' texts above and gives its title here.
    for (const QGroupBox* g : std::initializer_list<const QGroupBox*>{w.gbFixedName, w.gbValidParents, w.gbValidChildren})
        texts.push_back(g->title().toStdString());
    for (const QAbstractButton* b : std::initializer_list<const QAbstractButton*>{
             w.cbStateFlag, w.cbSystemFlag, w.cbAnyValidChildren, w.cbUseJuncturedParent, w.btnNewJuncture,
             w.btnDisconnectJuncture})
        texts.push_back(b->text().toStdString());
    for (const QAction* a : {w.acChangeIcon, w.acAddProp, w.acDelProp, w.acEditProp, w.acAddRel, w.acDelRel, w.acEditRel,
                             w.acAddValidChild, w.acRemoveValidChild, w.acTmplSaveToFile, w.acTmplLoadFromFile,
                             w.acDelTemplate, w.acTmplNewFromFile})
        texts.push_back(a->text().toStdString());
    texts.push_back(w.btnSelectIco->toolTip().toStdString());
    return texts;
}

// The tree's one column fills its pane however wide the pane is, and the
// header's name box shows a long name from its start.
TEST_P(ClassesManagerDetail, TreeColumnFillsThePaneAndTheHeaderShowsTheNameFromItsStart) {
    // The window has to be shown for its layouts to run; the other tests work on it unshown.
    window->resize(1200, 600);
    window->show();
    // Two widths are tried because a column of constant width could match one of them by chance,
    // but not both.
    for (const int width : {300, 770}) {
        SCOPED_TRACE(width);
        window->vstTree->parentWidget()->setFixedWidth(width);
        // Resizing reaches the tree through posted events, so they are processed before the column
        // is measured. The viewport is the right measure because it leaves out the frame and the
        // scroll bar.
        QApplication::processEvents();
        EXPECT_EQ(window->vstTree->columnWidth(0), window->vstTree->viewport()->width());
    }
    ShowClass({1, 1});
    ASSERT_EQ(window->edName->text().toStdString(), "Person");
    // The box shows the text around its cursor: at the start, the name's start shows.
    EXPECT_EQ(window->edName->cursorPosition(), 0);
    window->hide();
}

TEST_P(ClassesManagerDetail, LanguageChangeSetsThePageTextsAndReadsTheShownClassAgain) {
    ShowClass({1, 1});
    const std::vector<std::string> czech = DetailTexts(*window);
    EXPECT_EQ(window->pgDetail->tabText(0).toStdString(), "Informace");
    EXPECT_EQ(window->rgClassType->Buttons.at(1)->text().toStdString(), "Číselník");
    test::UseSourceLanguage("english.xml");
    // The count is taken before the language change, so that growth proves the class was requested
    // again and not just relabelled.
    const size_t before = sent.size();
    window->AfterLanguageChange();
    // Loading must have begun by the time the call returns. Otherwise the wait below would succeed
    // at once on the old detail.
    EXPECT_TRUE(window->DetailLoading());
    ASSERT_TRUE(test::WaitUntil([&] { return !window->DetailLoading(); })) << ui.AllConsole();
    EXPECT_GT(sent.size(), before);
    EXPECT_EQ(window->edName->text().toStdString(), "Person");
    EXPECT_TRUE(SameKey(window->ShownKey(), {1, 1}));
    const std::vector<std::string> english = DetailTexts(*window);
    // An assertion, not an expectation, because the loop below indexes both vectors with the same
    // i.
    ASSERT_EQ(english.size(), czech.size());
    EXPECT_EQ(window->pgDetail->tabText(0).toStdString(), "Information");
    EXPECT_EQ(window->pgDetail->tabText(5).toStdString(), "Templates");
    EXPECT_EQ(window->rgClassType->Buttons.at(1)->text().toStdString(), "Code list");
    EXPECT_EQ(window->rgClassUsage->Buttons.at(1)->text().toStdString(), "type for joining object types");
    EXPECT_EQ(window->rgTreeDisplay->Buttons.at(2)->text().toStdString(), "end object");
    EXPECT_EQ(window->gbFixedName->Buttons.at(0)->text().toStdString(), "Type + object name");
    EXPECT_EQ(window->btnDisconnectJuncture->text().toStdString(), "Disconnect");
    EXPECT_EQ(window->acTmplSaveToFile->text().toStdString(), "Save to file...");
    // Only the texts both languages spell alike stay ("any", "DB", "ID", ...).
    size_t changed = 0;
    // The comparison adds 0 or 1. The product is formed before the division, so with 61 texts the
    // limit would be 183 / 4 = 45 and at least 46 would have to differ.
    for (size_t i = 0; i < czech.size(); ++i) changed += czech[i] != english[i];
    EXPECT_GT(changed, czech.size() * 3 / 4);
    // The class shows the new texts as it is read again.
    EXPECT_EQ(window->lbDestShadowName->text().toStdString(), LangConst("CLASSES_NOTJOINED", "Typ objektu není propojen"));
    test::UseSourceLanguage("czech.xml");
    window->AfterLanguageChange();
    // The captions are compared before the wait because they are set within the call itself; only
    // the class data arrives later. The wait then lets the reload finish before the texts are
    // cleared.
    EXPECT_EQ(DetailTexts(*window), czech);
    ASSERT_TRUE(test::WaitUntil([&] { return !window->DetailLoading(); })) << ui.AllConsole();
    // The language manager is reached through a global function and outlives the window, so its
    // texts are cleared to keep them out of later tests.
    LanguageManager().ClearTexts();
}

TEST_P(ClassesManagerDetail, JunctureTypeListsItsClassesAndAJoinedClassItsPartners) {
    // Class 0,50 is the target of the seeded map row 20,60 -> 0,50. The test looks at that one row
    // from both ends: first the juncture class with its list, then the joined class with its
    // target.
    ShowClass({0, 50});
    EXPECT_EQ(window->lbDestShadowName->text().toStdString(), "Aktuální typ je propojovací typ objektu (shadow)");
    EXPECT_FALSE(window->lbJunctureInfo->isHidden());
    EXPECT_EQ(Rows(window->vstJuncture, 2), Names{"Cizí"});
    ShowClass({20, 60});
    EXPECT_EQ(window->lbDestShadowName->text().toStdString(), "Spoj");
    EXPECT_EQ(window->lbDestShadowDB->text().toStdString(), "0");
    EXPECT_EQ(window->lbDestShadowID->text().toStdString(), "50");
    EXPECT_FALSE(window->gbDefaultParent->isHidden());
    // The seeded map row names no default parent, so the box shows the text for none instead of
    // staying empty.
    EXPECT_EQ(window->edDefaultParent->text().toStdString(), "není stanoveno - kořen stromu");
    // Every class of the juncture, itself included.
    EXPECT_EQ(Rows(window->vstJuncture, 2), Names{"Cizí"});
}

TEST_P(ClassesManagerDetail, ValidChildrenChangesAreWrittenThenReloaded) {
    // The count is kept as a string so that a further condition can be appended, as is done for
    // CHILD_ID=3 below.
    const std::string count = "select count(*) from CLASS_CN_CHILDREN where SOL_ID=1 and CLASS_ID=1";
    ShowClass({1, 1});
    // "any" on a list with rows deletes all of them.
    size_t before = sent.size();
    // click() toggles the box and emits clicked, as a user's click does; setChecked() would not
    // emit clicked.
    window->cbAnyValidChildren->click();
    WaitReloaded(before);
    // The statement names the child id, here 2 for the seeded Employee, and must be sent exactly
    // once.
    EXPECT_EQ(SentCount("sqlExec delete from class_cn_children where sol_id=1 and class_id=1 and child_id=2"), 1u);
    EXPECT_EQ(IsqlValue(count), "0");
    EXPECT_TRUE(window->cbAnyValidChildren->isChecked());
    EXPECT_TRUE(Rows(window->vstValidChildren).empty());
    before = sent.size();
    // Only the key is filled, which is enough for the insert; the name "Odd" in the list below
    // comes from the reload.
    TClassData odd;
    odd.Key = {1, 3};
    window->AddValidChild(odd);
    WaitReloaded(before);
    EXPECT_EQ(sent[before], "sqlExec insert into class_cn_children(sol_id, class_id, child_id) values(1, 1, 3)");
    EXPECT_EQ(IsqlValue(count + " and CHILD_ID=3"), "1");
    EXPECT_EQ(Rows(window->vstValidChildren), Names{"Odd"});
    EXPECT_FALSE(window->cbAnyValidChildren->isChecked());
    before = sent.size();
    // The reload replaced the rows, so the node is fetched and selected anew. RemoveValidChildren
    // takes no argument and works on the selection.
    window->vstValidChildren->SetSelected(window->vstValidChildren->GetFirst(), true);
    window->RemoveValidChildren();
    WaitReloaded(before);
    EXPECT_EQ(IsqlValue(count), "0");
    // Removing the last row brings "any" back without a click, since the box follows from the list
    // being empty.
    EXPECT_TRUE(window->cbAnyValidChildren->isChecked());
}

TEST_P(ClassesManagerDetail, JunctureIsMadeAndUndoneThroughTheProcedures) {
    // This ends right after the equals sign; each use appends the solution and the class, as in "1
    // and SOURCE_ID=1".
    const std::string mapped = "select count(*) from CLASS_MAP where SOURCE_SOL_ID=";
    ShowClass({1, 1});
    size_t before = sent.size();
    TClassData other;
    // Další has no map row and neither has Person, so no juncture class exists yet and the last
    // two arguments of MAKE_JUNCTURE are null.
    other.Key = {20, 61};
    window->NewJuncture(other);
    // The pages are hidden as soon as the change starts and come back with the reload, which is
    // checked further down.
    EXPECT_TRUE(window->pgDetail->isHidden());
    WaitReloaded(before);
    EXPECT_EQ(sent[before], "sqlSelect select * from MAKE_JUNCTURE(1,1,20,61,null,null)");
    EXPECT_EQ(IsqlValue(mapped + "1 and SOURCE_ID=1"), "1") << Messages();
    EXPECT_EQ(IsqlValue(mapped + "20 and SOURCE_ID=61"), "1");
    // The new juncture class is named after the class.
    EXPECT_EQ(window->lbDestShadowName->text().toStdString(), "Person");
    Names joined = Rows(window->vstJuncture, 2);
    // Sorted so that the test does not depend on the order in which the partners are listed.
    std::sort(joined.begin(), joined.end());
    EXPECT_EQ(joined, (Names{"Další", "Person"}));
    EXPECT_FALSE(window->pgDetail->isHidden());
    before = sent.size();
    window->DisconnectJuncture();
    WaitReloaded(before);
    EXPECT_EQ(sent[before], "sqlSelect select * from DELETE_JUNCTURE(1,1)");
    EXPECT_EQ(IsqlValue(mapped + "1 and SOURCE_ID=1"), "0");
    // Disconnecting removes only the map row of the shown class. Its former partner 20,61 keeps
    // its own.
    EXPECT_EQ(IsqlValue(mapped + "20 and SOURCE_ID=61"), "1");
    EXPECT_EQ(window->lbDestShadowName->text().toStdString(), "Typ objektu není propojen");
    // A class joined already hands its juncture class to the new partner.
    ShowClass({20, 60});
    // Class 20,60 already maps to 0,50, so these two numbers take the place of the nulls. Person
    // can be joined here because it was disconnected above.
    before = sent.size();
    TClassData person;
    person.Key = {1, 1};
    window->NewJuncture(person);
    WaitReloaded(before);
    EXPECT_EQ(sent[before], "sqlSelect select * from MAKE_JUNCTURE(20,60,1,1,0,50)");
    EXPECT_EQ(IsqlValue("select DEST_ID from CLASS_MAP where SOURCE_SOL_ID=1 and SOURCE_ID=1"), "50") << Messages();
}

TEST_P(ClassesManagerDetail, DisconnectingOnAJunctureTypeNeedsAChosenRow) {
    ShowClass({0, 50});
    // The focus is cleared explicitly so that the outcome does not depend on which row loading may
    // have focused.
    window->vstJuncture->SetFocusedNode(nullptr);
    const size_t before = sent.size();
    window->DisconnectJuncture();
    EXPECT_EQ(sent.size(), before);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Vyberte odpojovaný typ klepnutím do seznamu.");
    // The earlier count still serves, because the refused call sent nothing.
    window->vstJuncture->SetFocusedNode(window->vstJuncture->GetFirst());
    window->DisconnectJuncture();
    WaitReloaded(before);
    // On a juncture type the class to disconnect comes from the focused row, 20,60, and not from
    // the shown class 0,50.
    EXPECT_EQ(sent[before], "sqlSelect select * from DELETE_JUNCTURE(20,60)");
    EXPECT_EQ(IsqlValue("select count(*) from CLASS_MAP where SOURCE_SOL_ID=20"), "0");
}

TEST_P(ClassesManagerDetail, DefaultParentAndItsFlagAreWrittenToTheClassMap) {
    ShowClass({20, 60});
    size_t before = sent.size();
    TObjectData jan;
    jan.Key = {1, -6};
    jan.Name = "Jan";
    window->SetDefaultParent(jan);
    WaitReloaded(before);
    // Only the object's id, -6, goes into the statement. The text is compared exactly, including
    // the space after "SOURCE_SOL_ID=".
    EXPECT_EQ(sent[before], "sqlExec update class_map set DEST_DEF_PARENT_ID=-6 where SOURCE_SOL_ID= 20 and SOURCE_ID=60");
    EXPECT_EQ(IsqlValue("select DEST_DEF_PARENT_ID from CLASS_MAP where SOURCE_SOL_ID=20"), "-6");
    // Only the end of the text is matched: the id, the bracket and the name. The failure message
    // prints the whole of it.
    EXPECT_NE(window->edDefaultParent->text().toStdString().find(":-6] Jan"), std::string::npos)
        << window->edDefaultParent->text().toStdString();
    EXPECT_FALSE(window->cbUseJuncturedParent->isChecked());
    before = sent.size();
    window->cbUseJuncturedParent->click();
    // This waits only for the statement to be answered; the test makes no claim that the flag
    // reloads the detail.
    ASSERT_TRUE(test::WaitUntil([&] { return SqlIdle(); }));
    EXPECT_EQ(sent[before], "sqlExec update class_map set FLAG_PARENT=1 where SOURCE_SOL_ID= 20 and SOURCE_ID=60");
    EXPECT_EQ(IsqlValue("select FLAG_PARENT from CLASS_MAP where SOURCE_SOL_ID=20"), "1");
}

TEST_P(ClassesManagerDetail, TemplatesDownloadInsideTheFolderUploadAndDelete) {
    ShowClass({1, 1});
    test::TempDir dir;
    // The test does not create this folder, so saving has to make it.
    const std::filesystem::path folder = dir.path() / "sablony";
    window->vstTemplates->SetSelected(window->vstTemplates->GetFirst(), true);
    window->SaveTemplatesToFolder(folder.string());
    // The download is counted before the call returns, so the wait for zero below cannot pass
    // before it has begun.
    EXPECT_EQ(window->DownloadsOutstanding(), 1);
    ASSERT_TRUE(test::WaitUntil([&] { return window->DownloadsOutstanding() == 0; })) << ui.AllConsole();
    // The server's name "..\x" loses its separator; the kind of the header gives the extension.
    EXPECT_TRUE(std::filesystem::exists(folder / "..x.rpt"));
    // This is where "..\x" would lead if it were taken as a path out of the folder.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "x.rpt"));
    ASSERT_EQ(messages.size(), 1u);
    // rfind from position 0 compares only the beginning. The message shows the name as the server
    // gave it, separator included.
    EXPECT_EQ(messages[0].rfind("Šablona '..\\x' byla uložena", 0), 0u) << messages[0];

    // A file that is no template is refused; a template uploads as new.
    const std::filesystem::path junk = dir.path() / "junk.rpt", fresh = dir.path() / "nova.rpt";
    // The stream is a temporary, so it is closed at the end of the statement and the content is on
    // disk before the upload reads it.
    std::ofstream(junk) << "not a template";
    std::ofstream(fresh) << "<REPORT name=\"Nová\" location=\"nova\"><BODY/></REPORT>";
    size_t before = sent.size();
    window->UploadTemplateFile(junk.string(), false);
    EXPECT_EQ(messages.back(), "Vybraný soubor není šablona.");
    // The same valid file is refused with true and accepted with false further down, so the
    // refusal comes from the mode and not from the content.
    window->UploadTemplateFile(fresh.string(), true);
    EXPECT_EQ(messages.back(), "Vybrali jste špatný soubor.");
    // The empty check comes first because back() on an empty vector is undefined.
    EXPECT_TRUE(streams.empty() || streams.back().first != "uploadTemplate");
    window->UploadTemplateFile(fresh.string(), false);
    ASSERT_FALSE(streams.empty());
    EXPECT_EQ(streams.back().first, "uploadTemplate");
    // The stream is only sent at this point. The database is polled until the server has stored
    // the row.
    ASSERT_TRUE(test::WaitUntil([&] { return IsqlValue("select count(*) from TEMPLATES where NAME='nova'") == "1"; }))
        << ui.AllConsole();

    ShowClass({1, 1});
    before = sent.size();
    window->vstTemplates->SetSelected(window->vstTemplates->GetFirst(), true);
    // The window's message hook returns this value, so IDNO stands for a declined question and
    // nothing may be sent.
    answer = IDNO;
    window->DeleteTemplate();
    EXPECT_EQ(sent.size(), before);
    answer = IDYES;
    window->DeleteTemplate();
    ASSERT_GT(sent.size(), before);
    // The template is addressed by its location and extension, not by the name in its header.
    EXPECT_EQ(sent[before], "deleteTemplate \"location=nahled\",extension=qry,\"SOL_ID=1\"");
    ASSERT_TRUE(test::WaitUntil([&] { return IsqlValue("select count(*) from TEMPLATES where NAME='nahled'") == "0"; }))
        << ui.AllConsole();
    // The row vanishes from the database before the window has read it again, so the list needs a
    // wait of its own. Both conditions are needed, as a list could also be empty during loading.
    ASSERT_TRUE(test::WaitUntil([&] { return !window->DetailLoading() && Rows(window->vstTemplates).empty(); }));
}

// Parameterized tests run only for the values given here, so each test above runs once, on V4.
INSTANTIATE_TEST_SUITE_P(ClassesManager, ClassesManagerDetail, ::testing::Values(test::SchemaGeneration::V4),
                         test::GenerationName);

// A database of the older structure, without the table of valid children.
class ClassesManagerOldStructure : public ClassesManagerDetail {
protected:
    // The base must build the database first, since the table has to exist before it can be
    // dropped.
    void PrepareDatabase() override {
        ClassesManagerDetail::PrepareDatabase();
        std::string error;
        ASSERT_TRUE(test::DropValidChildrenTable(database, error)) << error;
    }
};

// Deriving the fixture takes over its setup and helpers only; the detail tests above are not
// repeated for this structure. ShowClass also asserts that the detail did not fail, so the absent
// table counts as a restriction and not as a loading error.
TEST_P(ClassesManagerOldStructure, ConstraintAndJuncturePagesWarnAndOfferNothing) {
    ShowClass({1, 1});
    EXPECT_TRUE(window->Detail().ConstraintsUnavailable);
    EXPECT_FALSE(window->lbWarningStruct1->isHidden());
    EXPECT_FALSE(window->lbWarningStruct2->isHidden());
    EXPECT_FALSE(window->vstValidParents->isEnabled());
    EXPECT_FALSE(window->vstValidChildren->isEnabled());
    // With no child rows to read the box is checked, and being disabled it cannot start a delete
    // on the absent table.
    EXPECT_TRUE(window->cbAnyValidChildren->isChecked());
    EXPECT_FALSE(window->cbAnyValidChildren->isEnabled());
    EXPECT_FALSE(window->vstJuncture->isEnabled());
    for (QWidget* w : std::initializer_list<QWidget*>{window->edDefaultParent, window->btnDefaultParent,
                                                      window->cbUseJuncturedParent})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(window->lbDestShadowName->isHidden());
    // The rest still loads.
    EXPECT_EQ(Rows(window->vstProperties), Names{"Phone"});
    EXPECT_EQ(Rows(window->vstTemplates, 3), Names{"nahled  (Náhled)"});
}

INSTANTIATE_TEST_SUITE_P(ClassesManager, ClassesManagerOldStructure, ::testing::Values(test::SchemaGeneration::V4),
                         test::GenerationName);

}  // namespace
}  // namespace kx
