// The relation editor against the real KxSrv4 on a 4.x database: a new
// relation with a property link and its default, a stored link removed, and
// a refused save that keeps the window.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include "client/ui/admin/schema/relation_editor.h"
#include "client/ui/admin/schema/schema_editor_server.h"
#include "support/qt/modal_driver.h"

namespace kx {
namespace {

using test::SchemaGeneration;
using test::WaitUntil;

// Drives the relation editor as a user would, by name, flags, linked properties and their
// defaults, and compares the RELATIONS and RELATION_PROPS rows afterwards. An accepted save
// destroys the window, which turns the QPointer null; the tests wait for that before they query.
// The refused save leaves the window open, so that test closes it itself, before the connection it
// was opened on goes away.
class RelationEditorServer : public test::SchemaEditorServer {
protected:
    // Does nothing for a window already gone. The delete is immediate instead of being left to the
    // event loop, so on return the pointer is null and nothing of the editor outlives the test's
    // connection.
    static void CloseNow(QPointer<TfrmRelation>& editor) {
        if (!editor) return;
        editor->Closing = true;
        editor->Close();
        delete editor.data();
    }
    // Makes the named row both current and selected, since the link actions are triggered right
    // after it. Without a match nothing is selected and the current row stays as it was; of
    // several equal names the last one ends up current.
    static void Focus(TfrmRelation* editor, const std::string& name) {
        editor->vstProperties->clearSelection();
        for (int i = 0; i < editor->vstProperties->topLevelItemCount(); ++i)
            if (editor->vstProperties->topLevelItem(i)->text(0).toStdString() == name) {
                editor->vstProperties->setCurrentItem(editor->vstProperties->topLevelItem(i));
                editor->vstProperties->topLevelItem(i)->setSelected(true);
            }
    }
    // Null when the replies do not arrive in time, so callers assert on the result. The key is
    // passed on by address; a braced key at the call lives until the whole call, with its wait, is
    // over.
    TfrmRelation* OpenLoaded(TConnectionRec* connection, const TRPL_KEY& key) {
        return WaitLoaded(ShowRelationEditor(nullptr, 1, connection, {}, &key), connection);
    }
};

TEST_P(RelationEditorServer, RelationEditorNewRequiredArrayRelationWithALinkLands) {
    QPointer<TfrmRelation> editor = ShowRelationEditor(nullptr, 0, &rec, {}, nullptr);
    ASSERT_TRUE(editor);
    // A new relation starts bidirectional, default array mode, not required.
    EXPECT_TRUE(editor->cbBidirectional->isChecked());
    EXPECT_TRUE(editor->rbArrayDefault->isChecked());
    EXPECT_FALSE(editor->cbFlagEmpty->isChecked());
    EXPECT_FALSE(editor->acPost->isEnabled());
    editor->edName->setText("Vedoucí");
    // setText does not emit textEdited, which Qt sends only for typing, so the signal is raised by
    // hand to make the name count as an edit.
    editor->edName->textEdited(editor->edName->text());
    // Unlike a property, a relation may be an array that must be filled.
    editor->cbFlagEmpty->click();
    editor->rbArrayArray->click();
    TPropertyData mail;
    mail.Key = {0, -2};
    mail.Name = "Mail";
    // The property's own data is filled to differ from the link's default, which is set separately
    // below.
    mail.Data = "not copied";
    editor->AddProperty(mail);
    Focus(editor, "Mail");
    // Set up before the action is triggered, because the dialog is modal and the trigger returns
    // only once OK has been clicked.
    test::OnModal([](QWidget* dialog) {
        dialog->findChild<QLineEdit*>("edData")->setText("šéf@example.cz");
        dialog->findChild<QPushButton*>("sbOK")->click();
    });
    editor->acDefValues->trigger();
    EXPECT_EQ(editor->vstProperties->currentItem()->text(1).toStdString(), "šéf@example.cz");
    ASSERT_TRUE(editor->acPost->isEnabled());
    editor->acPost->trigger();
    ASSERT_TRUE(WaitUntil([&] { return editor.isNull(); })) << "the saved relation's answer closes the window";
    // The server side assigns the new id, so the row is looked up by its name and the id then used
    // for the other checks.
    const std::string id = IsqlValue("select RELATION_ID from RELATIONS where NAME='Vedoucí'");
    ASSERT_FALSE(id.empty());
    EXPECT_EQ(IsqlValue("select FLAG_ARRAY from RELATIONS where RELATION_ID=" + id), "1");
    // A checked box is stored as 1, so FLAG_EMPTY = 1 means that the relation must be filled.
    EXPECT_EQ(IsqlValue("select FLAG_EMPTY from RELATIONS where RELATION_ID=" + id), "1");
    EXPECT_EQ(IsqlValue("select BIDIRECTIONAL from RELATIONS where RELATION_ID=" + id), "1");
    EXPECT_EQ(IsqlValue("select DATA from RELATION_PROPS where PROPERTY_ID=-2 and RELATION_ID=" + id),
              "šéf@example.cz");
}

TEST_P(RelationEditorServer, RelationEditorStoredLinkRemovedAndReAddedSendsNothingRemovedGoes) {
    QPointer<TfrmRelation> editor = OpenLoaded(&rec, {0, -1});
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->edName->text().toStdString(), "Colleague");
    ASSERT_EQ(editor->vstProperties->topLevelItemCount(), 1);
    EXPECT_EQ(editor->vstProperties->topLevelItem(0)->text(1).toStdString(), "since (kg)");
    Focus(editor, "Phone");
    editor->acDelProp->trigger();
    // The removed link's row is hidden, not taken out, so index 0 stays valid for the checks that
    // follow.
    EXPECT_TRUE(editor->vstProperties->topLevelItem(0)->isHidden());
    // Re-adding shows the same row with its default; nothing to save.
    TPropertyData phone = editor->State.Props[0].Data;
    editor->AddProperty(phone);
    EXPECT_FALSE(editor->vstProperties->topLevelItem(0)->isHidden());
    EXPECT_EQ(editor->vstProperties->topLevelItem(0)->text(1).toStdString(), "since (kg)");
    // Removal and re-adding cancel out: the link is back in its stored state, so there is no
    // difference left to save.
    EXPECT_FALSE(editor->acPost->isEnabled());
    Focus(editor, "Phone");
    editor->acDelProp->trigger();
    editor->acPost->trigger();
    ASSERT_TRUE(WaitUntil([&] { return editor.isNull(); }));
    // Phone was the only link, so a count of 0 shows that the second removal was saved.
    EXPECT_EQ(IsqlValue("select count(*) from RELATION_PROPS where RELATION_ID=-1"), "0");
}

TEST_P(RelationEditorServer, RelationEditorRefusedSaveKeepsTheWindowWithItsEdits) {
    TConnectionRec clerk;
    TConnectionsManager clerkManager(&ui);
    TClerkSession session(*this, clerkManager, clerk);
    ASSERT_TRUE(session.Ready);
    QPointer<TfrmRelation> editor = OpenLoaded(&clerk, {0, -1});
    ASSERT_TRUE(editor);
    editor->edName->setText("Kolega");
    editor->edName->textEdited(editor->edName->text());
    editor->acPost->trigger();
    // Ends on a closed window as well as on an answered save, and tests for null before it reads
    // Saving.
    ASSERT_TRUE(WaitUntil([&] { return editor.isNull() || !editor->Saving; }));
    ASSERT_FALSE(editor.isNull());
    EXPECT_EQ(editor->edName->text().toStdString(), "Kolega");
    EXPECT_TRUE(editor->acPost->isEnabled());
    EXPECT_EQ(editor->lbSaveFailure->text().toStdString(), "Access denied");
    // Read over the test's own database access, not from the editor, which still shows the refused
    // name.
    EXPECT_EQ(IsqlValue("select NAME from RELATIONS where RELATION_ID=-1"), "Colleague");
    CloseNow(editor);
}

INSTANTIATE_TEST_SUITE_P(Gen, RelationEditorServer, ::testing::Values(SchemaGeneration::V4), test::GenerationName);

}  // namespace
}  // namespace kx
