// The group actions wizard offscreen: its pages, buttons and confirmation,
// the replies that end an action, and what the object actions send.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QTest>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>

#include "client/core/connections/connection_rec.h"
#include "client/core/net/prc_response.h"
#include "client/ui/groupactions/chooser_geometry.h"
#include "client/ui/groupactions/group_actions.h"
#include "common/files/folders.h"
#include "common/language/language_manager.h"
#include "common/records/dataset_fields.h"
#include "common/xml/xml_utils.h"
#include "client/ui/admin/classes/source_language.h"
#include "support/folder_roots.h"
#include "support/qt/modal_driver.h"
#include "group_actions_fixture.h"

namespace kx {
namespace {

// Tests the wizard without a server: the fixture records each command, stream and message box, and
// the tests hand in the replies themselves through Reply, Data or ShowResult. The first tests
// cover pages, the progress animation and how replies are sorted. The GroupObjectActions tests
// then check how an answer is written back into the objects, and call the functions that build the
// XML documents and parameter text directly. Objects made by the fixture have ids from 100 upwards
// and alternate between classes 2 and 3, which the expected values rely on.
class GroupActions : public test::GroupActionsFixture {};


TEST_F(GroupActions, TheCountPhraseFollowsTheNumberOfObjects) {
    // Pairs a number of objects with the rows the confirmation list is tall enough for; 25 objects
    // are all listed, but the height stops at 10 rows.
    struct Case {
        int count;
        int listRows;
    };
    for (const Case c : {Case{1, 1}, Case{4, 4}, Case{25, 10}}) {
        objects.clear();
        // Must come before Open, which makes its default three objects when there are none.
        MakeObjects(c.count);
        auto w = Open(gaDeleteObjects);
        const std::string line = LangConst("STR_GROUPCONFIRM4");
        const std::string text = w->lblResultInfo2->text().toStdString();
        if (c.count == 1)
            EXPECT_EQ(text, "objekt") << c.count;
        else
            EXPECT_EQ(text, std::to_string(c.count) + " objektů") << c.count;
        EXPECT_EQ(w->vstConfirm->topLevelItemCount(), c.count);
        const int rowHeight = std::max(QFontMetrics(w->font()).height() + 2, 18);
        // The height is whole rows plus the frame on both edges. A row is the font height plus 2,
        // but at least 18.
        EXPECT_EQ(w->vstConfirm->height(), c.listRows * rowHeight + 2 * w->vstConfirm->frameWidth()) << c.count;
    }
}

TEST_F(GroupActions, TheProgressImageRunsAcrossItsPanelAndAHeaderClickNamesTheFocus) {
    auto w = Open(gaNone);
    w->ShowPage(gpProgress);
    EXPECT_TRUE(w->tmrProgress.isActive());
    EXPECT_FALSE(w->actClose->isEnabled());
    const int start = w->imgProgress->x();
    EXPECT_LT(start, 0);
    // The timeout signal is invoked directly, so the test does not wait for the timer. Three ticks
    // move the image 6 pixels, 2 for each.
    for (int i = 0; i < 3; ++i) QMetaObject::invokeMethod(&w->tmrProgress, "timeout", Qt::DirectConnection);
    EXPECT_EQ(w->imgProgress->x(), start + 6);
    // Placed just past the right edge, the image starts over on the next tick, hidden to the left
    // by its full width.
    w->imgProgress->move(w->imgProgress->parentWidget()->width(), w->imgProgress->y());
    QMetaObject::invokeMethod(&w->tmrProgress, "timeout", Qt::DirectConnection);
    EXPECT_EQ(w->imgProgress->x(), -w->imgProgress->width());
    w->ShowPage(gpFinished);
    EXPECT_FALSE(w->tmrProgress.isActive());
    EXPECT_TRUE(w->actClose->isEnabled());

    w->activateWindow();
    w->vstAction->setFocus();
    QApplication::setActiveWindow(w.get());
    QWidget* top = w->findChild<QWidget*>("pnlTop");
    QTest::mouseClick(top, Qt::LeftButton);
    // The offscreen platform may not grant focus, so the title is compared only when some widget
    // has it.
    if (QApplication::focusWidget()) EXPECT_EQ(w->windowTitle(), QApplication::focusWidget()->objectName());
}

TEST_F(GroupActions, ASetOfDeletedObjectsHasNothingToDo) {
    // The second argument marks the first object as deleted, and here it is the only one, so no
    // live object is left to act on.
    MakeObjects(1, 1);
    auto w = Open(gaNone);
    EXPECT_EQ(w->CurrentPage(), gpNoProced);
    EXPECT_EQ(w->vstNoProced->topLevelItemCount(), 0);
    EXPECT_EQ(w->btnBack->text(), w->actCancel->text());
    EXPECT_TRUE(w->btnBack->isEnabled());
}

TEST_F(GroupActions, AnUnknownDataAnswerIsAnInternalErrorAnUnknownTextAnswerNothing) {
    auto w = Open(gaNone);
    Reply(*w, "somethingElse", "x");
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(w->CurrentPage(), gpFirst);
    // The box quotes the whole stream name, including what follows the first word.
    Data(*w, "strangeAnswer more", "");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("strangeAnswer more"), std::string::npos) << boxes[0];
    // A failure ends the action too: the finished page comes up with no result rows, and the box
    // carries the server's text as its detail.
    Reply(*w, "commandFail", "denied");
    EXPECT_EQ(w->CurrentPage(), gpFinished);
    EXPECT_EQ(w->vstResults->topLevelItemCount(), 0);
    EXPECT_EQ(boxes.back(), "0:commandFail|denied");
}

class GroupObjectActions : public GroupActions {};

TEST_F(GroupObjectActions, AnAnswerRefreshesWhatItsRowsCarry) {
    auto w = Open(gaRename);
    // Three rows: a full one for object 101, one for 102 without SOL_ID, and one for 999, which is
    // not in the set.
    const std::string answer("<DATASET><R><SOL_ID>1</SOL_ID><OBJECT_ID>101</OBJECT_ID><NAME>N1</NAME>"
                                    "<CLASS_NAME>Person</CLASS_NAME><CSOL_ID>1</CSOL_ID><CLASS_ID>2</CLASS_ID>"
                                    "<STATE_FLAG>0</STATE_FLAG></R><R><OBJECT_ID>102</OBJECT_ID><CLASS_ID>7</CLASS_ID></R>"
                                    "<R><OBJECT_ID>999</OBJECT_ID></R></DATASET>");
    w->ShowResult("renamed", {}, &answer);
    EXPECT_EQ(objects[1].Name, "N1");
    // The caption is put together from the class name and the object name in the row.
    EXPECT_EQ(objects[1].Caption, "Person N1");
    // Object 101 started in class 3, so this shows that the class was taken from the answer.
    EXPECT_EQ(objects[1].ClassKey, (TRPL_KEY{1, 2}));
    // A row without SOL_ID has another key: nothing changes.
    EXPECT_EQ(objects[2].ClassKey, (TRPL_KEY{1, 2}));
    // Object 100 has no row in the answer and keeps its name.
    EXPECT_EQ(objects[0].Name, "Obj 0");
    EXPECT_EQ(w->CurrentPage(), gpFinished);
    EXPECT_EQ(w->vstResults->topLevelItem(1)->text(0), "N1");
    EXPECT_EQ(w->lblHint->text(), "renamed");
}

TEST_F(GroupObjectActions, ThreeXKeysAndTheNoteAndIconDocuments) {
    MakeObjects(2);
    // Version 3 identifies an object by the RPL_GUID_DB and RPL_GUID_ID pair and writes no SOL_ID.
    EXPECT_EQ(WriteObjectKeys(set, 3, 1).find("<SOL_ID"), std::string::npos);
    const XmlDocument keys = LoadXMLDocumentFromStream(WriteObjectKeys(set, 3, 1));
    EXPECT_EQ(SelectNodeText(keys.root().children("R")[0], "RPL_GUID_DB"), "1");
    EXPECT_EQ(SelectNodeText(keys.root().children("R")[0], "RPL_GUID_ID"), "100");

    const XmlDocument notes = LoadXMLDocumentFromStream(WriteObjectNotes(set, 4, 1, "řádek"));
    const XmlNode note = notes.root().children("R")[0].child("NOTE");
    EXPECT_EQ(note.attr("type"), "binary");
    // The literal is split because d and e are hex digits and would otherwise be read as part of
    // the \xE1 escape.
    EXPECT_EQ(GetFieldAsString(note), "\xF8\xE1" "dek");  // the note's windows-1250 bytes
    const XmlDocument cleared = LoadXMLDocumentFromStream(WriteObjectNotes(set, 4, 1, ""));
    for (const XmlNode& row : cleared.root().children("R")) EXPECT_TRUE(IsFieldNull(row.child("NOTE")));

    const XmlDocument icons = LoadXMLDocumentFromStream(WriteObjectIcons(set, 4, 1, 7));
    EXPECT_EQ(SelectNodeText(icons.root().children("R")[1], "ICON_ID"), "7");
    // Building the document also sets the icon in the objects themselves.
    EXPECT_EQ(objects[1].IconKey.ID, 7);
}

TEST_F(GroupObjectActions, CopyAndMoveTakeTheLiveObjectsUnderTheTarget) {
    MakeObjects(3);
    objects[0].LevelIndex = 4;
    // A deleted object is skipped, so both documents below hold two rows out of three.
    objects[2].StateFlag = 1;
    // The level index 4 is that of the first object. The flags follow in the order properties,
    // relations, relprops, children, and then the number of copies.
    EXPECT_EQ(CopyParamsText(set, {1, 50}, {true, false, true, false, 3}),
              "\"parentKey=1,50\",levelIndex=4,properties=1,relations=0,relprops=1,children=0,copies=3");
    const XmlDocument copy = LoadXMLDocumentFromStream(WriteCopyDocument(set));
    ASSERT_EQ(copy.root().children("R").size(), 2u);
    EXPECT_EQ(SelectNodeText(copy.root().children("R")[1], "RPL_GUID_ID"), "101");
    const XmlDocument move = LoadXMLDocumentFromStream(WriteMoveDocument(set, 4, 1, {1, 50}));
    EXPECT_EQ(move.root().name(), "DATASET");
    ASSERT_EQ(move.root().children("R").size(), 2u);
    EXPECT_EQ(SelectNodeText(move.root().children("R")[0], "PARENT_ID"), "50");
    const XmlDocument move3 = LoadXMLDocumentFromStream(WriteMoveDocument(set, 3, 1, {1, 50}));
    // For version 3 the target's database part goes into PARENT_OBJECTS_DB.
    EXPECT_EQ(SelectNodeText(move3.root().children("R")[0], "PARENT_OBJECTS_DB"), "1");
}

TEST_F(GroupObjectActions, CommaTextLeavesOutEmptyValuesAndQuotesWhatNeedsIt) {
    // B is dropped for its empty value. An item with a quote or a space is quoted whole and its
    // inner quotes are doubled, so C=x"y becomes "C=x""y".
    EXPECT_EQ(GroupParamsText({{"A", "1"}, {"B", ""}, {"C", "x\"y"}, {"D", "p q"}}), "A=1,\"C=x\"\"y\",\"D=p q\"");
    // Quoting happens twice: a"b first becomes "a""b", then the whole item is quoted and each of
    // those four quotes is doubled again.
    EXPECT_EQ(GroupParamsText({{"Data", QuotedGroupValue("a\"b")}}), "\"Data=\"\"a\"\"\"\"b\"\"\"");
}


}  // namespace
}  // namespace kx
