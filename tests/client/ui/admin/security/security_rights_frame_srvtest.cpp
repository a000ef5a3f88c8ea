// The rights frame against the real KxSrv4 on a 4.x database: it lists the
// groups with their rights on a class, keys and clicks toggle by the rules,
// a read-only frame changes nothing, and a post stores the rights.
#include <gtest/gtest.h>

#include "support/firebird_accounts_lock.h"

#include <string>
#include <vector>

#include <QCoreApplication>
#include <QHeaderView>
#include <QHoverEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "client/core/client_test_helpers.h"
#include "client/core/connections/connection_data.h"
#include "client/core/connections/connections_manager.h"
#include "client/core/session/open_databases.h"
#include "client/ui/admin/security/security_rights_dialog.h"
#include "client/ui/admin/security/security_rights_cells.h"
#include "client/ui/admin/security/security_rights_frame.h"
#include "client/ui/admin/security/security_rights_look.h"
#include "common/ui/controls/colour_drawing.h"
#include "common/ui/controls/pager_styler.h"
#include "common/files/password_form.h"
#include "rights_header_pixels.h"
#include "support/fb_test_db.h"
#include "support/qt/qt_wait.h"
#include "client/ui/solution_session.h"
#include "support/schema_db.h"
#include "support/server_db_entry.h"
#include "support/server_process.h"

namespace kx {
namespace {

using test::LetterInk;
using test::NearStyler;
using test::WaitUntil;

class RightsFrameOnServer : public ::testing::Test, protected test::TFirebirdAccountsLock, protected test::TSolutionSession {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(Start("INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME, FIXED_NAME) VALUES (1, 1, 'Person', 2);\n"
            "INSERT INTO SECURITY_USERS (USER_NAME, FLAG_GROUP) VALUES ('READERS', 1);\n"
            "INSERT INTO SECURITY_USERS (USER_NAME, FLAG_GROUP) VALUES ('WRITERS', 1);\n"
            "INSERT INTO SECURITY_CLASSES (USER_NAME, SOL_ID, CLASS_ID, R_SELECT, R_UPDATE, R_INSDEL, R_MOVE) "
            "VALUES ('WRITERS', 1, 1, 1, 0, 0, 1);\n"));
        frame = std::make_unique<TfrmSecurityRights4>();
        frame->ShowMessage = [this](uint8_t, const std::string& text, const std::string& detail) {
            messages.push_back(text + "|" + detail);
        };
        frame->ConfirmOwnGroup = [] { return false; };
    }
    void TearDown() override {
        frame.reset();
    }

    // Initialises the frame on class (1,1) and waits for the answer.
    void Load(bool readOnly) {
        loaded = 0;
        frame->Init(&rec, TRPL_KEY{1, 1}, [this] { ++loaded; }, nullptr, readOnly, TSecurityTableType::Class);
        ASSERT_TRUE(WaitUntil([&] { return frame->Groups.size() == 2; })) << server.ReadLog();
    }
    int Row(const std::string& group) {
        for (size_t i = 0; i < frame->Groups.size(); ++i)
            if (frame->Groups[i]->UserName == group) return static_cast<int>(i);
        return -1;
    }
    TSecRights Cell(const std::string& group) { return frame->CellValues(*frame->Groups[Row(group)]); }

    std::unique_ptr<TfrmSecurityRights4> frame;
    std::vector<std::string> messages;
    int loaded = 0;
};

TEST_F(RightsFrameOnServer, ListsGroupsTogglesByKeysAndPostsTheChange) {
    Load(false);
    EXPECT_EQ(frame->RightsParams(), "SOL_ID=1,\"scope=key\",\"class=1,1\"");
    EXPECT_EQ(frame->windowTitle().toStdString(), "Person");
    EXPECT_EQ(frame->vstRights->topLevelItemCount(), 2);
    EXPECT_EQ(Cell("READERS"), (TSecRights{1, 1, 1, 1}));  // no row: all allowed
    EXPECT_EQ(Cell("WRITERS"), (TSecRights{1, 0, 0, 1}));
    EXPECT_FALSE(frame->acPost->isEnabled());

    frame->vstRights->setCurrentItem(frame->vstRights->topLevelItem(Row("READERS")));
    EXPECT_TRUE(frame->KeyRight(Qt::Key_W));  // W off clears I
    EXPECT_EQ(Cell("READERS"), (TSecRights{1, 0, 0, 1}));
    frame->ClickRight(Row("WRITERS"), 2);  // I on sets the rest: back at the defaults
    EXPECT_EQ(Cell("WRITERS"), (TSecRights{1, 1, 1, 1}));
    EXPECT_TRUE(frame->acPost->isEnabled());

    frame->acPost->trigger();
    ASSERT_TRUE(WaitUntil([&] { return loaded == 1; })) << server.ReadLog();
    EXPECT_FALSE(frame->Modified);
    EXPECT_EQ(Cell("READERS"), (TSecRights{1, 0, 0, 1}));
    EXPECT_EQ(Cell("WRITERS"), (TSecRights{1, 1, 1, 1}));
    const std::string rows = isql->Run(
        "SELECT USER_NAME || ':' || R_SELECT || R_UPDATE || R_INSDEL || R_MOVE AS R FROM SECURITY_CLASSES;\n");
    EXPECT_NE(rows.find("READERS:1001"), std::string::npos) << rows;
    EXPECT_EQ(rows.find("WRITERS"), std::string::npos) << rows;
    EXPECT_TRUE(messages.empty());
}

TEST_F(RightsFrameOnServer, ReadOnlyFrameIgnoresClicksAndKeys) {
    Load(true);
    frame->vstRights->setCurrentItem(frame->vstRights->topLevelItem(Row("READERS")));
    EXPECT_TRUE(frame->KeyRight(Qt::Key_R));
    frame->ClickRight(Row("WRITERS"), 0);
    EXPECT_EQ(Cell("READERS"), (TSecRights{1, 1, 1, 1}));
    EXPECT_EQ(Cell("WRITERS"), (TSecRights{1, 0, 0, 1}));
    EXPECT_FALSE(frame->Modified);
    EXPECT_FALSE(frame->acPost->isEnabled());
    EXPECT_EQ(frame->lblShortCutHelp->text().toStdString(), "Nemáte dostatečná práva pro nastavení práv.");
    frame->Post();  // read-only: only reports back
    EXPECT_EQ(loaded, 1);
}

TEST_F(RightsFrameOnServer, OwnGroupIsAskedFirst) {
    Load(false);
    frame->OwnGroupRow = Row("WRITERS");
    int asked = 0;
    frame->ConfirmOwnGroup = [&] { return ++asked > 1; };
    frame->ClickRight(Row("WRITERS"), 0);
    EXPECT_EQ(Cell("WRITERS"), (TSecRights{1, 0, 0, 1}));  // No: unchanged
    frame->vstRights->setCurrentItem(frame->vstRights->topLevelItem(Row("WRITERS")));
    frame->KeyRight(Qt::Key_R);  // keys ask as well; Yes this time
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(Cell("WRITERS"), (TSecRights{0, 0, 0, 0}));
}

// A click toggles the right whose icon is under the pointer, press and
// release on the same icon; a release elsewhere changes nothing.
TEST_F(RightsFrameOnServer, MouseClickOnARightsIconTogglesIt) {
    Load(false);
    frame->resize(400, 300);
    frame->show();
    QTreeWidget* grid = frame->vstRights;
    const int y = grid->visualItemRect(grid->topLevelItem(Row("READERS"))).center().y();
    const auto iconAt = [&](int n) { return QPoint(grid->header()->sectionPosition(1) + 2 + n * 16 + 7, y); };
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, iconAt(3));  // M off clears I
    EXPECT_EQ(Cell("READERS"), (TSecRights{1, 1, 0, 0}));
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, iconAt(0));
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, iconAt(1));
    EXPECT_EQ(Cell("READERS"), (TSecRights{1, 1, 0, 0}));
    EXPECT_TRUE(frame->Modified);
}

void HoverOver(QWidget* viewport, const QPoint& at) {
    QHoverEvent hover(QEvent::HoverMove, at, viewport->mapToGlobal(at), QPoint(-1, -1));
    QCoreApplication::sendEvent(viewport, &hover);
}

// The row under the mouse and a selected row are filled with the styler's
// tab gradients; the focused cell of the selected row is framed in the
// selected border colour, in the hot one while the row is hot; a drop
// target row takes the hot gradient without a frame.
TEST_F(RightsFrameOnServer, RowsShowTheStylersGradientsAndTheFocusedCellItsFrame) {
    Load(false);
    frame->resize(400, 300);
    frame->show();
    QTreeWidget* grid = frame->vstRights;
    QTreeWidgetItem* readers = grid->topLevelItem(Row("READERS"));
    QTreeWidgetItem* writers = grid->topLevelItem(Row("WRITERS"));
    grid->setCurrentItem(writers, 1);
    ASSERT_TRUE(writers->isSelected());
    const TPagerStyler& styler = OfficePagerStyler();
    const int x0 = grid->header()->sectionViewportPosition(1) - 3;  // column 0, past the name
    const int left1 = grid->header()->sectionViewportPosition(1);
    const int x1 = left1 + 2 + 4 * (kRightIconSize + 2) + 10;  // column 1, past the icons
    const auto gradient = [](const QImage& shown, int x, const QRect& row, const TStylerGradient& g) {
        return NearStyler(shown.pixelColor(x, row.top() + 2), g.From) &&
               NearStyler(shown.pixelColor(x, row.bottom() - 2), g.To);
    };

    HoverOver(grid->viewport(), grid->visualItemRect(readers).center());
    QImage shown = grid->viewport()->grab().toImage();
    QRect hot = grid->visualItemRect(readers), selected = grid->visualItemRect(writers);
    EXPECT_TRUE(gradient(shown, x0, hot, styler.TabHot)) << shown.pixelColor(x0, hot.top() + 2).name().toStdString();
    EXPECT_TRUE(gradient(shown, x1, hot, styler.TabHot));
    EXPECT_TRUE(gradient(shown, x0, selected, styler.TabSelected));
    EXPECT_NE(shown.pixelColor(x0, selected.top()), ToQColor(styler.BorderSelected)) << "column 0 is not focused";
    for (const QPoint& edge : {QPoint(left1, selected.center().y()), QPoint(x1, selected.top()),
                               QPoint(x1, selected.bottom())})
        EXPECT_EQ(shown.pixelColor(edge), ToQColor(styler.BorderSelected)) << edge.x() << "," << edge.y();
    // The hot row's icons are the hot images.
    const QImage hotIcon = shown.copy(left1 + 2, hot.top() + (hot.height() - kRightIconSize) / 2, kRightIconSize,
                                      kRightIconSize);
    const QImage plainIcon = shown.copy(left1 + 2, selected.top() + (selected.height() - kRightIconSize) / 2,
                                        kRightIconSize, kRightIconSize);
    EXPECT_NE(hotIcon, plainIcon);

    HoverOver(grid->viewport(), selected.center());
    shown = grid->viewport()->grab().toImage();
    EXPECT_TRUE(gradient(shown, x0, selected, styler.TabHot));
    EXPECT_EQ(shown.pixelColor(left1, selected.center().y()), ToQColor(styler.BorderSelectedHot));
    EXPECT_EQ(shown.pixelColor(x0, hot.center().y()), grid->palette().color(QPalette::Base))
        << "the row left by the mouse is plain again";

    // The grid takes no drops itself; a drop target set on its rows is drawn
    // as the hot row, without the drag frame of other lists.
    auto* rows = dynamic_cast<TStyledRowsDelegate*>(grid->itemDelegate());
    ASSERT_NE(rows, nullptr);
    rows->SetDropTarget(grid->indexFromItem(readers));
    shown = grid->viewport()->grab().toImage();
    EXPECT_TRUE(gradient(shown, x0, hot, styler.TabHot));
    EXPECT_NE(shown.pixelColor(x0, hot.top()), ToQColor(styler.BorderSelectedHot)) << "no frame round a drop target";
    rows->SetDropTarget({});
    shown = grid->viewport()->grab().toImage();
    EXPECT_EQ(shown.pixelColor(x0, hot.center().y()), grid->palette().color(QPalette::Base));
}

// The header's sections are glow buttons, normal, hot under the mouse and
// pressed while held, the rights column framed and column 0 not; under the
// rights caption stand the letters of the page kind.
TEST_F(RightsFrameOnServer, HeaderIsAGlowButtonWithTheRightsLetters) {
    Load(false);
    frame->resize(400, 300);
    frame->show();
    TRightsHeaderView* header = frame->hdrRights;
    const TPagerStyler& styler = OfficePagerStyler();
    const int left1 = header->sectionViewportPosition(1), mid1 = left1 + 100, h = header->height();
    const int line = header->fontMetrics().height(), letters = 4 + line;
    ASSERT_GE(h, 2 * line);
    ASSERT_EQ(header, frame->vstRights->header());
    const auto grab = [&] { return header->viewport()->grab().toImage(); };
    const auto glow = [&](const QImage& shown, int x, const TStylerGradient& g) {
        return NearStyler(shown.pixelColor(x, 2), g.From) && NearStyler(shown.pixelColor(x, h - 3), g.To);
    };
    QImage shown = grab();
    EXPECT_TRUE(glow(shown, mid1, styler.GlowButton)) << shown.pixelColor(mid1, 2).name().toStdString();
    EXPECT_TRUE(glow(shown, header->sectionSize(0) - 3, styler.GlowButton));
    EXPECT_EQ(shown.pixelColor(left1, h / 2), ToQColor(styler.BorderSelected));
    EXPECT_EQ(shown.pixelColor(mid1, h - 1), ToQColor(styler.BorderSelected));
    EXPECT_NE(shown.pixelColor(0, h / 2), ToQColor(styler.BorderSelected)) << "column 0 has no border";
    for (int offset : kRightsLetterOffsets) EXPECT_GT(LetterInk(shown, left1 + 4 + offset, letters, line), 0) << offset;
    EXPECT_EQ(LetterInk(shown, left1 + 4 + 70, letters, line), 0);
    EXPECT_EQ(LetterInk(shown, 4, letters, line), 0) << "column 0 has no letters";

    header->SetKind(TSecurityTableType::Prop);  // "R" and "W" only
    shown = grab();
    EXPECT_GT(LetterInk(shown, left1 + 4 + kRightsLetterOffsets[1], letters, line), 0);
    EXPECT_EQ(LetterInk(shown, left1 + 4 + kRightsLetterOffsets[2], letters, line), 0);
    EXPECT_EQ(LetterInk(shown, left1 + 4 + kRightsLetterOffsets[3], letters, line), 0);

    const QPoint over(mid1, h / 2);
    QMouseEvent move(QEvent::MouseMove, over, header->viewport()->mapToGlobal(over), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(header->viewport(), &move);
    EXPECT_EQ(header->HotSection(), 1);
    EXPECT_TRUE(glow(grab(), mid1, styler.GlowButtonHot));
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, over);
    EXPECT_TRUE(glow(grab(), mid1, styler.GlowButtonPressed));
    EXPECT_TRUE(glow(grab(), header->sectionSize(0) - 3, styler.GlowButton));
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, over);
    EXPECT_TRUE(glow(grab(), mid1, styler.GlowButtonHot));
}

// The dialog closes with OK once the server has stored the change; a change
// the server refuses shows its text and leaves the dialog open.
TEST_F(RightsFrameOnServer, RightsDialogClosesOnTheAnswerAndStaysOnARefusal) {
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "refused" : "stored");
        isql->Run("DELETE FROM SECURITY_CLASSES WHERE USER_NAME = 'READERS';\ncommit;\n");
        messages.clear();
        TfrmSecurityRightsDlg4 dialog;
        dialog.frmRights->ShowMessage = frame->ShowMessage;
        dialog.Init(&rec, TRPL_KEY{1, 1}, TSecurityTableType::Class);
        EXPECT_EQ(dialog.lbPage->text().toStdString(), "Práva skupin na třídu");
        dialog.show();
        TfrmSecurityRights4& rights = *dialog.frmRights;
        ASSERT_TRUE(WaitUntil([&] { return rights.Groups.size() == 2; })) << server.ReadLog();
        rights.ClickRight(0, 3);  // READERS: M off, a new row
        if (refused)  // the row the frame inserts is there already
            isql->Run("INSERT INTO SECURITY_CLASSES (USER_NAME, SOL_ID, CLASS_ID, R_SELECT, R_UPDATE, R_INSDEL, "
                        "R_MOVE) VALUES ('READERS', 1, 1, 1, 1, 1, 1);\ncommit;\n");
        dialog.btnOK->click();
        if (refused) {
            ASSERT_TRUE(WaitUntil([&] { return !messages.empty(); })) << server.ReadLog();
            EXPECT_EQ(messages[0].rfind("Příkaz selhal|", 0), 0u) << messages[0];
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_TRUE(rights.Posted);
        } else {
            ASSERT_TRUE(WaitUntil([&] { return !dialog.isVisible(); })) << server.ReadLog();
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            EXPECT_TRUE(messages.empty());
        }
    }
}

}  // namespace
}  // namespace kx
