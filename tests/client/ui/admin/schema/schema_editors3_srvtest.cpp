// The schema editors and lists against the real KxSrv4 on a 3.x database:
// the themes of a property are shown and checked but not saved (a warning
// says so, the rest is saved), those of a relation are saved, the newer
// pages and flags are hidden, and a deleted property leaves the list at once.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>

#include "client/core/options/kartex_conf.h"
#include "client/ui/admin/schema/property_list.h"
#include "client/ui/admin/schema/relation_editor.h"
#include "client/ui/admin/schema/property_editor_server.h"
#include "support/qt/modal_driver.h"

namespace kx {
namespace {

using test::SchemaGeneration;
using test::WaitUntil;

// Runs the property editor, the property list and the relation editor against a 3.x database,
// where rows are found by a two-part key of database and id. The fixture adds a second theme,
// links Finance to Phone and loads the session's themes before any window opens, as the theme
// lists are checked as soon as an editor has loaded. The tests then change checks, names or rows
// through the widgets and compare the tables, including what must stay unchanged there.
class SchemaEditors3Server : public test::PropertyEditorServerBase {
protected:
    // Adds to the inherited rows instead of replacing them. The note of Sklad holds tags and a tab
    // on purpose, for the tooltip check. The theme link is built by a SELECT on the names, because
    // both halves of each key are taken from the stored rows.
    std::vector<std::string> SeedStatements() const override {
        std::vector<std::string> s = PropertyEditorServerBase::SeedStatements();
        s.insert(s.end(), {"INSERT INTO THEMES (NAME, NOTE) VALUES ('Sklad', '<p>Zásoby<b>	skladu</b></p>')",
                           "INSERT INTO PROPERTY_THEMES (THEMES_DB, THEMES_ID, PROPERTIES_DB, PROPERTIES_ID) SELECT "
                           "t.RPL_GUID_DB, t.RPL_GUID_ID, p.RPL_GUID_DB, p.RPL_GUID_ID FROM THEMES t, PROPERTIES p "
                           "WHERE t.NAME='Finance' AND p.NAME='Phone'"});
        return s;
    }
    void SetUp() override {
        PropertyEditorServerBase::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so this one has to
        // stop by itself before it uses the session.
        if (HasFatalFailure()) return;
        TKartexOpenDatabase* session = list.FindByConnection(&rec, true);
        session->LoadThemes();
        // The two themes are the inherited Finance and the added Sklad. The connection must be
        // idle too, so that no reply to this load is still under way when a test starts.
        ASSERT_TRUE(WaitUntil([&] { return session->Themes.ThemeCount() == 2 && !ConnectionBusy(rec.Socket.get()); }));
        // The setting is shared by the whole process. With it off, the delete action runs without
        // a question that nobody would answer.
        KartexConf().ConfirmDelete = false;
    }
    // GoogleTest calls this even when SetUp failed, so the setting is true again for the tests
    // that follow in either case.
    void TearDown() override {
        KartexConf().ConfirmDelete = true;
        PropertyEditorServerBase::TearDown();
    }
    // Counts the theme links of the Phone property, as text. It selects by id and not by name, so
    // it still finds the property after a test has renamed it.
    std::string PhoneThemes() {
        return IsqlValue("select count(*) from PROPERTY_THEMES pt join PROPERTIES p on p.RPL_GUID_DB=pt.PROPERTIES_DB "
                         "and p.RPL_GUID_ID=pt.PROPERTIES_ID where p.RPL_GUID_ID=" + std::to_string(phone));
    }
    // Finds a theme by its exact name in the first column and gives null if there is none, which
    // callers can assert on.
    static QTreeWidgetItem* ThemeRow(QTreeWidget* list, const char* name) {
        const auto found = list->findItems(name, Qt::MatchExactly, 0);
        return found.isEmpty() ? nullptr : found.front();
    }
    static QTreeWidgetItem* ThemeRow(TfrmProperty* editor, const char* name) {
        const auto found = editor->vstThemes->findItems(name, Qt::MatchExactly, 0);
        return found.isEmpty() ? nullptr : found.front();
    }
};

TEST_P(SchemaEditors3Server, PropertyEditorThemesAreShownNotSavedAndTheRestIsSaved) {
    QPointer<TfrmProperty> editor = OpenLoaded(&rec, {db3, phone});
    ASSERT_TRUE(editor);
    QTabWidget* pages = editor->Notebook;
    EXPECT_TRUE(pages->isTabVisible(pages->indexOf(editor->pgThemes)));
    EXPECT_FALSE(pages->isTabVisible(pages->indexOf(editor->pgConstraints)));
    EXPECT_TRUE(editor->rbRegList->isHidden());
    // Sent compares whole lines, so the key must match to the last character: database, comma, id,
    // in quotes.
    EXPECT_TRUE(Sent("getPropertyThemes \"key=" + std::to_string(db3) + "," + std::to_string(phone) + "\""));
    QTreeWidgetItem* finance = ThemeRow(editor, "Finance");
    QTreeWidgetItem* store = ThemeRow(editor, "Sklad");
    ASSERT_TRUE(finance && store);
    EXPECT_EQ(finance->checkState(0), Qt::Checked);
    EXPECT_EQ(store->checkState(0), Qt::Unchecked);
    EXPECT_EQ(store->toolTip(0).toStdString(), "Zásoby skladu") << "the note as plain text, tabs as blanks";
    EXPECT_FALSE(editor->acPost->isEnabled()) << "the stored checks are no change";

    // From here two things are changed, the theme and the name, so that the save has one part to
    // leave out and one to store.
    store->setCheckState(0, Qt::Checked);
    EXPECT_TRUE(editor->acPost->isEnabled());
    TypeName(editor, "Telefon");
    // Counted and not just noted, because the warning must come exactly once per save.
    int warnings = 0;
    std::string warning;
    test::OnModal([&](QWidget* box) {
        ++warnings;
        for (QLabel* label : box->findChildren<QLabel*>()) warning += label->text().toStdString();
        box->close();
    });
    editor->acPost->trigger();
    ASSERT_TRUE(WaitUntil([&] { return editor.isNull(); }))
        << editor->lbSaveFailure->text().toStdString() << " saving " << editor->Saving << " " << ui.AllConsole();
    EXPECT_EQ(warnings, 1);
    EXPECT_NE(warning.find("Editace témat vlastnosti BR3x není podporována."), std::string::npos) << warning;
    EXPECT_EQ(IsqlValue("select NAME from PROPERTIES where RPL_GUID_ID=" + std::to_string(phone)), "Telefon");
    // Only the seeded Finance link remains. Had the check on Sklad been stored, the count would be
    // 2.
    EXPECT_EQ(PhoneThemes(), "1") << "the theme change is not sent";
}

TEST_P(SchemaEditors3Server, PropertyListOf3xDropsADeletedPropertyAtOnce) {
    TfrmProperties properties;
    properties.SetConnection(&rec);
    // The rows arrive by reply, so both the list's own loading and the connection must have
    // finished before a row is looked up.
    ASSERT_TRUE(WaitUntil([&] { return properties.Loading == 0 && !ConnectionBusy(rec.Socket.get()); }));
    ASSERT_NE(properties.FindNode({db3, phone}), nullptr);
    QTreeWidgetItem* mailRow = properties.FindNode({db3, mail});
    ASSERT_NE(mailRow, nullptr);
    properties.vstList->clearSelection();
    properties.vstList->setCurrentItem(mailRow);
    mailRow->setSelected(true);
    properties.UpdateActions();
    properties.UpdateUndelete();
    EXPECT_FALSE(properties.acUndelete->isEnabled()) << "never on 3.x";
    properties.acDelete->trigger();
    // Waits for the row to leave the list. The item pointer taken earlier must not be used after
    // this, as its row is gone.
    ASSERT_TRUE(WaitUntil([&] { return properties.FindNode({db3, mail}) == nullptr; }));
    // The record itself stays in the table and is only marked, with STATE_FLAG 1.
    EXPECT_EQ(IsqlValue("select STATE_FLAG from PROPERTIES where RPL_GUID_ID=" + std::to_string(mail)), "1");
    EXPECT_NE(properties.FindNode({db3, phone}), nullptr);
}

TEST_P(SchemaEditors3Server, RelationEditorOf3xSavesItsThemesWithoutTheNewerFlags) {
    // A named key, because the editor is given its address.
    const TRPL_KEY key{db3, colleague};
    QPointer<TfrmRelation> editor = WaitLoaded(ShowRelationEditor(nullptr, 1, &rec, {}, &key), &rec);
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->Notebook->isTabVisible(editor->Notebook->indexOf(editor->tsThemes)));
    EXPECT_TRUE(editor->gbArrayKind->isHidden());
    EXPECT_TRUE(editor->cbFlagEmpty->isHidden());
    QTreeWidgetItem* store = ThemeRow(editor->vstThemes, "Sklad");
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->checkState(0), Qt::Unchecked);
    store->setCheckState(0, Qt::Checked);
    editor->edName->setText(QString::fromUtf8("Kolega"));
    editor->edName->textEdited(editor->edName->text());
    ASSERT_TRUE(editor->acPost->isEnabled());
    editor->acPost->trigger();
    ASSERT_TRUE(WaitUntil([&] { return editor.isNull(); })) << ui.AllConsole();
    EXPECT_EQ(IsqlValue("select NAME from RELATIONS where RPL_GUID_ID=" + std::to_string(colleague)), "Kolega");
    // Joins on both key halves and filters by theme name and relation, so 1 means that exactly the
    // newly checked theme was linked.
    EXPECT_EQ(IsqlValue("select count(*) from RELATION_THEMES rt join THEMES t on t.RPL_GUID_DB=rt.THEMES_DB and "
                        "t.RPL_GUID_ID=rt.THEMES_ID where t.NAME='Sklad' and rt.RELATIONS_ID=" +
                        std::to_string(colleague)),
              "1");
}

TEST_P(SchemaEditors3Server, PropertyEditorTakesTheSessionsNewThemesAndKeepsItsChecks) {
    QPointer<TfrmProperty> property = OpenLoaded(&rec, {db3, phone});
    const TRPL_KEY relationKey{db3, colleague};
    QPointer<TfrmRelation> relation = WaitLoaded(ShowRelationEditor(nullptr, 1, &rec, {}, &relationKey), &rec);
    ASSERT_TRUE(property && relation);
    // Leaves an unsaved check in the window, which the reload below must not lose.
    ThemeRow(property, "Sklad")->setCheckState(0, Qt::Checked);
    // Written straight to the database, so the client does not learn of it until the session loads
    // its themes again.
    Isql({"INSERT INTO THEMES (NAME) VALUES ('Archiv')"});
    TKartexOpenDatabase* session = list.FindByConnection(&rec, true);
    session->LoadThemes();
    // The count going from 2 to 3 shows that the new theme has reached the session; only then can
    // the open editors be given it.
    ASSERT_TRUE(WaitUntil([&] { return session->Themes.ThemeCount() == 3 && !ConnectionBusy(rec.Socket.get()); }));
    ReloadSchemaEditorThemes(*session);
    ASSERT_NE(ThemeRow(property, "Archiv"), nullptr);
    // Three cases are told apart: the new theme starts unchecked, Sklad keeps its unsaved check
    // and Finance its stored one.
    EXPECT_EQ(ThemeRow(property, "Archiv")->checkState(0), Qt::Unchecked);
    EXPECT_EQ(ThemeRow(property, "Sklad")->checkState(0), Qt::Checked) << "the check made stays";
    EXPECT_EQ(ThemeRow(property, "Finance")->checkState(0), Qt::Checked);
    EXPECT_NE(ThemeRow(relation->vstThemes, "Archiv"), nullptr);
    // The unsaved check still counts as a change after the list was rebuilt.
    EXPECT_TRUE(property->acPost->isEnabled());
    CloseNow(property);
    // CloseNow takes only property editors, so the relation window goes through the same steps by
    // hand.
    relation->Closing = true;
    relation->Close();
    delete relation.data();
}

INSTANTIATE_TEST_SUITE_P(Gen, SchemaEditors3Server, ::testing::Values(SchemaGeneration::V3), test::GenerationName);

}  // namespace
}  // namespace kx
