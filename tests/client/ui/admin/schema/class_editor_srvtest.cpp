// The class editor against the real KxSrv4 on a 4.x database: what it loads,
// what its list edits save, and that a refused save loses nothing.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <memory>

#include "client/ui/admin/schema/class_editor.h"
#include "client/ui/records_mime_data.h"
#include "common/language/language_manager.h"
#include "client/ui/admin/schema/schema_editor_server.h"
#include "support/qt/modal_driver.h"
#include "support/qt/qt_wait.h"

namespace kx {
namespace {

using test::SchemaGeneration;
using test::WaitUntil;

// Opens class editors on a logged-in connection, works them through their own controls and
// actions, and checks the result in the editor's State, in the commands sent and in database rows
// read back with IsqlValue. An editor that saves successfully frees itself when the answer
// arrives, so tests hold it in a QPointer and wait for that to turn null. A refused save leaves it
// open with its edits. Editors still open at the end of a test are closed with the question
// switched off and then deleted.
class ClassEditorServer : public test::SchemaEditorServer {
protected:
    // An editor of the class, once everything it asked for has arrived.
    TfrmClass* OpenLoaded(TConnectionRec* connection, const TRPL_KEY& key) {
        // Mode 1 with a key opens an existing class; the tests for new classes pass 0 and no key.
        TfrmClass* editor = ShowClassEditor(nullptr, nullptr, 1, connection, &key, {});
        if (!editor) return nullptr;
        // No single condition is enough: the pending count may be zero between requests, so the
        // class name, the enabled panel and an idle socket are awaited as well. A timeout gives
        // null, just like an editor that was not created, so callers assert on the result.
        const bool loaded = WaitUntil([&] {
            return editor->PendingReplies == 0 && !editor->State.Name.empty() && editor->pMain->isEnabled() &&
                   !ConnectionBusy(connection->Socket.get());
        });
        return loaded ? editor : nullptr;
    }
    static void SelectProperty(TfrmClass* editor, const std::string& name) {
        // The old selection is dropped first, so a name that is not in the list leaves nothing
        // selected instead of the previous row.
        editor->vstProperties->clearSelection();
        for (int i = 0; i < editor->vstProperties->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = editor->vstProperties->topLevelItem(i);
            if (item->text(0).toStdString() == name) {
                editor->vstProperties->setCurrentItem(item);
                item->setSelected(true);
            }
        }
    }
    // Closes without a question and frees the window at once.
    static void CloseNow(QPointer<TfrmClass>& editor) {
        // Null when the window has already closed and freed itself.
        if (!editor) return;
        // Must be set before Close, or an editor with changes would put up its question and wait
        // for an answer.
        editor->Closing = true;
        editor->Close();
        // An immediate delete, not a deferred one, so no window is left over for the next test.
        // The caller's QPointer turns null with it.
        delete editor.data();
    }
    // Counts only rows that are not hidden, so a row the editor merely hides reads as removed.
    static std::vector<std::string> ShownProperties(TfrmClass* editor) {
        std::vector<std::string> names;
        for (int i = 0; i < editor->vstProperties->topLevelItemCount(); ++i)
            if (!editor->vstProperties->topLevelItem(i)->isHidden())
                names.push_back(editor->vstProperties->topLevelItem(i)->text(0).toStdString());
        return names;
    }
};

TEST_P(ClassEditorServer, ClassEditorLoadsTheClassItsListsAndValidChildren) {
    QPointer<TfrmClass> editor = OpenLoaded(&rec, {1, 1});
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->edName->text().toStdString(), "Person");
    EXPECT_NE(std::find(sent.begin(), sent.end(), "getClass \"key=1,1\""), sent.end());
    EXPECT_NE(std::find(sent.begin(), sent.end(), "getClassProperties \"key=1,1\""), sent.end());
    EXPECT_NE(std::find(sent.begin(), sent.end(), "getClassRelations \"key=1,1\""), sent.end());
    // The valid children are not covered by the wait in OpenLoaded, so they get one of their own.
    ASSERT_TRUE(WaitUntil([&] { return editor->vstValidChildren->topLevelItemCount() == 1; }));
    EXPECT_EQ(editor->vstValidChildren->topLevelItem(0)->text(1).toStdString(), "Employee");
    EXPECT_FALSE(editor->cbAnyValidChildren->isChecked());
    EXPECT_EQ(ShownProperties(editor), std::vector<std::string>{"Phone"});
    ASSERT_EQ(editor->vstRelations->topLevelItemCount(), 1);
    EXPECT_EQ(editor->vstRelations->topLevelItem(0)->text(0).toStdString(), "Colleague");
    // Nothing changed yet: nothing to save. A second editor of the key is the same window.
    EXPECT_FALSE(editor->acPost->isEnabled());
    TRPL_KEY key{1, 1};
    // Asking again for the same key returns the same pointer, not a second window.
    EXPECT_EQ(ShowClassEditor(nullptr, nullptr, 1, &rec, &key, {}), editor.data());
    CloseNow(editor);
}

TEST_P(ClassEditorServer, ClassEditorSaveLandsAndClosesTheWindow) {
    QPointer<TfrmClass> editor = OpenLoaded(&rec, {1, 1});
    ASSERT_TRUE(editor);
    ASSERT_TRUE(WaitUntil([&] { return editor->vstValidChildren->topLevelItemCount() == 1; }));
    // An added property removed again leaves no trace; the loaded one goes.
    TPropertyData mail;
    // A property the class does not have yet; it exists here only to be added and removed before
    // saving.
    mail.Key = {0, -2};
    mail.Name = "Mail";
    editor->AddProperty(mail);
    EXPECT_EQ(ShownProperties(editor), (std::vector<std::string>{"Mail", "Phone"}));
    SelectProperty(editor, "Mail");
    editor->acDelProp->trigger();
    SelectProperty(editor, "Phone");
    editor->acDelProp->trigger();
    EXPECT_TRUE(ShownProperties(editor).empty());
    // A real click, so the editor reacts as it would to a user: the one valid child is hidden now
    // and its row is gone from the database after saving.
    editor->rbTreeSingle->click();
    EXPECT_TRUE(editor->vstValidChildren->topLevelItem(0)->isHidden());
    ASSERT_TRUE(editor->acPost->isEnabled());
    editor->acPost->trigger();
    // The window is freed only once the save is answered, so the database is queried after this
    // wait and not before.
    ASSERT_TRUE(WaitUntil([&] { return editor.isNull(); })) << "the answer closes the window";
    EXPECT_EQ(IsqlValue("select count(*) from CLASS_PROPS where CSOL_ID=1 and CLASS_ID=1"), "0");
    // 2 is the value stored for the choice clicked above.
    EXPECT_EQ(IsqlValue("select FLAG_TREE from CLASSES where SOL_ID=1 and CLASS_ID=1"), "2");
    EXPECT_EQ(IsqlValue("select count(*) from CLASS_CN_CHILDREN where SOL_ID=1 and CLASS_ID=1"), "0");
}

TEST_P(ClassEditorServer, ClassEditorNewClassUnderAParentTakesOverItsLists) {
    // Handed over as plain data without a key to open, so the editor starts a new class and
    // fetches the lists of class 1,1 for it.
    TClassData parent;
    parent.Key = {1, 1};
    parent.Name = "Person";
    parent.FixedName = 2;
    QPointer<TfrmClass> editor = ShowClassEditor(&parent, nullptr, 0, &rec, nullptr, {});
    ASSERT_TRUE(editor);
    ASSERT_TRUE(WaitUntil([&] { return editor->PendingReplies == 0 && !ConnectionBusy(rec.Socket.get()); }));
    EXPECT_EQ(ShownProperties(editor), std::vector<std::string>{"Phone"});
    // The parent's FixedName of 2 is carried over: it shows as the no-name box checked and the
    // fixed name box disabled, and it is saved as 2 below.
    EXPECT_TRUE(editor->cbNoName->isChecked());
    EXPECT_FALSE(editor->cbFixedName->isEnabled());
    editor->edName->setText("Zákazník");
    // setText does not emit textEdited, which Qt reserves for typing by the user. It is emitted by
    // hand so that the editor notices the change.
    editor->edName->textEdited(editor->edName->text());
    editor->acPost->trigger();
    ASSERT_TRUE(WaitUntil([&] { return editor.isNull(); }));
    // The new id is not known in advance, so it is looked up by the name just saved.
    const std::string id = IsqlValue("select CLASS_ID from CLASSES where NAME='Zákazník'");
    ASSERT_FALSE(id.empty());
    EXPECT_EQ(IsqlValue("select PARENT_ID from CLASSES where CLASS_ID=" + id), "1");
    EXPECT_EQ(IsqlValue("select FIXED_NAME from CLASSES where CLASS_ID=" + id), "2");
    // The new class refers to the same property and relation as its parent, both with id -1; they
    // are not copied under new ids.
    EXPECT_EQ(IsqlValue("select PROPERTY_ID from CLASS_PROPS where CLASS_ID=" + id), "-1");
    EXPECT_EQ(IsqlValue("select RELATION_ID from CLASS_RELS where CLASS_ID=" + id), "-1");
}

TEST_P(ClassEditorServer, ClassEditorRefusedSaveKeepsTheWindowWithItsEdits) {
    // A second session beside the fixture's own, with its own manager. It is declared last and so
    // is torn down before the manager and the record it refers to.
    TConnectionRec clerk;
    TConnectionsManager clerkManager(&ui);
    TClerkSession session(*this, clerkManager, clerk);
    ASSERT_TRUE(session.Ready);
    QPointer<TfrmClass> editor = OpenLoaded(&clerk, {1, 1});
    ASSERT_TRUE(editor);
    editor->edName->setText("Osoba");
    editor->edName->textEdited(editor->edName->text());
    editor->acPost->trigger();
    // Waits for either outcome, so that a save that went through by mistake fails the next
    // assertion at once instead of running into the timeout.
    ASSERT_TRUE(WaitUntil([&] { return editor.isNull() || !editor->Saving; }));
    ASSERT_FALSE(editor.isNull()) << "a refused save keeps the window";
    EXPECT_EQ(editor->edName->text().toStdString(), "Osoba");
    EXPECT_TRUE(editor->acPost->isEnabled());
    // isVisibleTo asks whether the label would show with its editor, so the result does not depend
    // on the editor itself being on screen.
    EXPECT_TRUE(editor->lbSaveFailure->isVisibleTo(editor));
    EXPECT_EQ(editor->lbSaveFailure->text().toStdString(), "Access denied");
    // The text comes from the server, and as plain text any markup in it is displayed, not
    // interpreted.
    EXPECT_EQ(editor->lbSaveFailure->textFormat(), Qt::PlainText);
    EXPECT_EQ(IsqlValue("select NAME from CLASSES where SOL_ID=1 and CLASS_ID=1"), "Person");
    // Closed without a question once the user gives up.
    editor->Closing = true;
    // With Closing set, Close agrees without asking even though there are unsaved edits.
    EXPECT_EQ(editor->Close(), caFree);
    delete editor.data();
}

// A new class saved without a name: the server's refusal reads as a
// sentence of ours, without the statement, and the window keeps its size.
// The errors window (fed by the connection's server errors) gets no
// statement or engine message either.
TEST_P(ClassEditorServer, ClassEditorNewClassWithoutANameTellsSoAndKeepsItsSize) {
    std::vector<std::string> errors;
    // Collects what the connection would pass to the errors window. Anything that lands here is
    // reported as a failure further down.
    manager.OnServerError = [&](TConnectionRec&, const std::string& text, int, const std::string&,
                                const std::string&) { errors.push_back(text); };
    QPointer<TfrmClass> editor = ShowClassEditor(nullptr, nullptr, 0, &rec, nullptr, {});
    ASSERT_TRUE(editor);
    editor->resize(620, 480);
    // Lets the resize and the layout settle, so the size taken next is the one to compare with
    // after the refusal.
    QApplication::processEvents();
    const QSize size = editor->size();
    // A new class can be saved straight away, before any edit, unlike a loaded one.
    ASSERT_TRUE(editor->acPost->isEnabled());
    editor->acPost->trigger();
    ASSERT_TRUE(WaitUntil([&] { return editor.isNull() || !editor->Saving; }));
    ASSERT_FALSE(editor.isNull());
    EXPECT_EQ(editor->lbSaveFailure->text().toStdString(), "Název třídy nesmí být prázdný.");
    // Showing the failure label may trigger a new layout; it is processed first, or a change of
    // size would go unnoticed.
    QApplication::processEvents();
    EXPECT_EQ(editor->size(), size);
    EXPECT_EQ(IsqlValue("select count(*) from CLASSES where NAME is null"), "0");
    for (const std::string& text : errors) ADD_FAILURE() << "the errors window gets " << text;
    // The handler refers to the local vector, so it is removed before the vector goes out of
    // scope; the manager lives on in the fixture.
    manager.OnServerError = nullptr;
    CloseNow(editor);
}

TEST_P(ClassEditorServer, ClassEditorCancelWithChangesAsksNamingTheWindow) {
    QPointer<TfrmClass> editor = OpenLoaded(&rec, {1, 1});
    ASSERT_TRUE(editor);
    editor->edName->setText("Osoba");
    editor->edName->textEdited(editor->edName->text());
    std::string text;
    // Arranged before the action is triggered, because the question blocks until one of its
    // buttons is pressed.
    test::OnModal([&](QWidget* box) {
        for (QLabel* label : box->findChildren<QLabel*>()) text += label->text().toStdString();
        box->findChild<QPushButton*>("sbThird")->click();  // Cancel
    });
    editor->acCancel->trigger();
    // The question is followed by the editor's caption on a line of its own, which tells the user
    // which window is asking.
    EXPECT_EQ(text, LangConst("MT_RECORDCHANGE", "Záznam byl změněn. Uložit změny?") + "\n" + editor->GetCaption());
    ASSERT_FALSE(editor.isNull());
    EXPECT_EQ(editor->edName->text().toStdString(), "Osoba");
    CloseNow(editor);
}

TEST_P(ClassEditorServer, ClassEditorUnknownArrayKindShowsAsDefaultAndEditsGoOn) {
    // The Mail property of class 1,3 carries an array kind the editor does not know.
    QPointer<TfrmClass> editor = OpenLoaded(&rec, {1, 3});
    ASSERT_TRUE(editor);
    SelectProperty(editor, "Mail");
    EXPECT_TRUE(editor->pPropDetail->isEnabled());
    EXPECT_TRUE(editor->rbArrayDefault->isChecked());
    EXPECT_EQ(editor->vstProperties->currentItem()->text(1).toStdString(), "");
    // Choosing a known kind replaces the unknown one in State and marks the property changed, so
    // it will be saved.
    editor->rbArraySingle->click();
    EXPECT_EQ(editor->State.Props[0].Data.FlagArray, 2);
    EXPECT_EQ(editor->State.Props[0].Mark, cmChanged);
    CloseNow(editor);
}

TEST_P(ClassEditorServer, ClassEditorRefusesAnArrayThatMustBeFilled) {
    QPointer<TfrmClass> editor = OpenLoaded(&rec, {1, 1});
    ASSERT_TRUE(editor);
    SelectProperty(editor, "Phone");
    // Each clash is built by clicking two controls. The first two cases are the same pair in both
    // orders, since the check must hold whichever setting comes second.
    struct TCase {
        QAbstractButton* first;
        QAbstractButton* second;
    } cases[] = {{editor->cbFlagEmpty, editor->rbArrayArray}, {editor->rbArrayArray, editor->cbFlagEmpty},
                 {editor->rbSingleNull, editor->cbFlagEmpty}};
    for (const TCase& c : cases) {
        // Back to a neutral state for each case. The box is clicked only when checked, because a
        // click toggles it, and setChecked would not emit clicked.
        editor->rbArrayDefault->click();
        if (editor->cbFlagEmpty->isChecked()) editor->cbFlagEmpty->click();
        c.first->click();
        std::string warning;
        // Must be in place before the second click, which opens the warning and does not return
        // until it is closed.
        test::OnModal([&](QWidget* box) {
            for (QLabel* label : box->findChildren<QLabel*>()) warning += label->text().toStdString();
            box->close();
        });
        c.second->click();
        EXPECT_NE(warning.find("Nelze kombinovat pole (0-n) s povinným vyplněním."), std::string::npos);
        const TPropertyData& phone = editor->State.Props[0].Data;
        // Array kinds 1 and 3 both exclude the mandatory flag. The data is checked here and the
        // controls after it, so the two cannot drift apart: a refused click must be undone in
        // both.
        EXPECT_FALSE((phone.FlagArray == 1 || phone.FlagArray == 3) && phone.FlagEmpty);
        EXPECT_FALSE((editor->rbArrayArray->isChecked() || editor->rbSingleNull->isChecked()) &&
                     editor->cbFlagEmpty->isChecked());
    }
    CloseNow(editor);
}

TEST_P(ClassEditorServer, ClassEditorDropCopiesAnotherEditorsPropertiesWithTheirDefaults) {
    QPointer<TfrmClass> source = OpenLoaded(&rec, {1, 1});
    QPointer<TfrmClass> target = OpenLoaded(&rec, {1, 2});
    ASSERT_TRUE(source && target);
    SelectProperty(source, "Phone");
    // The drag data is owned by the test and has to outlive every event built on it below.
    std::unique_ptr<TSchemaRowsMime> rows(source->vstProperties->MakeDrag());
    ASSERT_EQ(rows->Properties.size(), 1u);
    // Item views receive drag and drop on their viewport, so the events are sent there and not to
    // the list itself.
    QWidget* viewport = target->vstProperties->viewport();
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, rows.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, rows.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
    ASSERT_NE(target->PropItemOfKey(rows->Properties[0].Key), nullptr);
    // Found by key, as the copy's position among the target's properties is not assumed.
    const auto& copy = target->State.Props[target->State.Props.Find(rows->Properties[0].Key)];
    EXPECT_EQ(copy.Mark, cmAdded);
    // The default value set in the source class travels with the property.
    EXPECT_EQ(copy.Data.Data, "none");
    EXPECT_EQ(copy.Data.StateFlag, 0);
    // Its own rows are not taken back by the list they come from.
    QDragEnterEvent self(QPoint(5, 5), Qt::CopyAction, rows.get(), Qt::LeftButton, Qt::NoModifier);
    // The same rows offered to the list they were dragged from must be refused on entering.
    QApplication::sendEvent(source->vstProperties->viewport(), &self);
    EXPECT_FALSE(self.isAccepted());
    CloseNow(source);
    CloseNow(target);
}

// Drops on the large icon: a list of icons (tag 104) hands over its selected
// icon, from the schema windows or any other list of the client; other rows,
// an empty key and the class's own icon change nothing.
TEST_P(ClassEditorServer, ClassEditorTakesAnIconDroppedOnItsLargeIcon) {
    QPointer<TfrmClass> editor = OpenLoaded(&rec, {1, 1});
    ASSERT_TRUE(editor);
    ASSERT_FALSE(editor->acPost->isEnabled());
    // Sends an enter and then a drop to the large icon and returns whether each was accepted. The
    // drop is sent even after a refused enter, so the drop handler has to refuse bad data by
    // itself. The data is freed on return.
    const auto drop = [&](QMimeData* data) {
        std::unique_ptr<QMimeData> owned(data);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(editor->imIconLarge, &enter);
        QDropEvent dropped(QPointF(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(editor->imIconLarge, &dropped);
        return std::pair{enter.isAccepted(), dropped.isAccepted()};
    };
    // Builds the rows a schema window's list would offer; the tag says what kind of list they come
    // from.
    const auto icons = [](int tag, std::vector<TRPL_KEY> keys) {
        auto* rows = new TSchemaRowsMime(tag, nullptr, "TfrmIconLibrary");
        rows->Keys = std::move(keys);
        return rows;
    };
    // Kept for comparison, because the three refused drops must leave the key as it was.
    const TRPL_KEY before = editor->State.IconKey;
    EXPECT_EQ(drop(icons(kListTagThemes, {{0, 77}})), std::pair(false, false)) << "themes are no icons";
    EXPECT_EQ(drop(icons(kListTagIcons, {})), std::pair(false, false));
    EXPECT_EQ(drop(icons(kListTagIcons, {{0, 0}})), std::pair(false, false)) << "an empty key";
    EXPECT_EQ(editor->State.IconKey, before);
    EXPECT_FALSE(editor->acPost->isEnabled());

    // Two icons are offered and the first, 0,77, is taken.
    EXPECT_EQ(drop(icons(kListTagIcons, {{0, 77}, {0, 78}})), std::pair(true, true));
    EXPECT_EQ(editor->State.IconKey, (TRPL_KEY{0, 77})) << "the selected item's key";
    EXPECT_TRUE(editor->State.IconTouched);
    EXPECT_TRUE(editor->acPost->isEnabled());
    // Entering is accepted, since the data is a valid icon, but the drop is refused because the
    // key equals the current one.
    EXPECT_EQ(drop(icons(kListTagIcons, {{0, 77}})), std::pair(true, false)) << "the icon it has already";

    // The other form of drag data, used by lists outside the schema windows; the editor has to
    // read the icon key from Icons here, not from Keys.
    auto* records = new TRecordsMimeData(kListTagIcons);
    records->Icons.push_back({{0, 79}, -1});
    EXPECT_EQ(drop(records), std::pair(true, true));
    EXPECT_EQ(editor->State.IconKey, (TRPL_KEY{0, 79}));
    CloseNow(editor);
}

// The parameterised tests run once for each generation listed; here that is 4.x alone, and
// GenerationName supplies the suffix of the test names.
INSTANTIATE_TEST_SUITE_P(Gen, ClassEditorServer, ::testing::Values(SchemaGeneration::V4), test::GenerationName);

}  // namespace
}  // namespace kx
