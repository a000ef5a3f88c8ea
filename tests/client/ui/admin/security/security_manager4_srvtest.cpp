// The 4.x security manager against the real KxSrv4 on a schemer-made 4.x
// database: users and groups as the server lists them, the user dialog's
// password rules, a new user saved on closing, refused saves that keep the
// window and its changes, and rights toggled on the pages.
#include <gtest/gtest.h>

#include "support/firebird_accounts_lock.h"

#include <unistd.h>

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "client/core/client_test_helpers.h"
#include "client/core/connections/connection_data.h"
#include "client/core/connections/connections_manager.h"
#include "client/core/session/open_databases.h"
#include "client/ui/admin/security/security_manager4.h"
#include "client/ui/admin/security/security_manager3.h"
#include "client/ui/admin/security/security_user_dialogs4.h"
#include "client/ui/admin/security/security_rights_cells.h"
#include "client/ui/admin/security/security_rights_look.h"
#include "client/ui/connections/client_data_module.h"
#include "client/ui/connections/data_module_images.h"
#include "client/ui/help_host.h"
#include "common/language/language_manager.h"
#include "common/templates/template_kinds.h"
#include "common/ui/controls/colour_drawing.h"
#include "common/ui/controls/pager_styler.h"
#include "common/ui/dialogs/message_dialog.h"
#include "rights_header_pixels.h"
#include "support/fb_test_db.h"
#include "support/qt/qt_wait.h"
#include "client/ui/solution_session.h"
#include "support/schema_db.h"
#include "support/server_db_entry.h"
#include "support/server_process.h"

#include <QComboBox>
#include <QLineEdit>

namespace kx {
namespace {

using test::WaitUntil;

class SecurityManager4OnServer : public ::testing::Test, protected test::TFirebirdAccountsLock, protected test::TSolutionSession {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(Start("INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME, FIXED_NAME) VALUES (1, 1, 'Person', 2);\n"
            "INSERT INTO SECURITY_USERS (USER_NAME, FLAG_GROUP, NAME) VALUES ('READERS', 1, 'Readers');\n"
            "INSERT INTO SECURITY_USERS (USER_NAME, FLAG_GROUP, NAME) VALUES ('WRITERS', 1, 'Writers');\n"
            "INSERT INTO SECURITY_USERS (USER_NAME, GROUP_NAME, FLAG_GROUP, NAME) VALUES ('ANNA', 'READERS', 0, 'A');\n"
            "INSERT INTO SECURITY_USERS (USER_NAME, GROUP_NAME, FLAG_GROUP, NAME) VALUES ('ORPHAN', 'GONE', 0, 'O');\n"
            "INSERT INTO TEMPLATES (SOL_ID, TEMPLATE_ID, NAME, EXTENSION, CAPTION, CATHEGORY) "
            "VALUES (1, 1, 'a', 'rpt', 'Sklad\\Příjem', 'Doklady');\n"
            "INSERT INTO TEMPLATES (SOL_ID, TEMPLATE_ID, NAME, EXTENSION, CAPTION) VALUES (1, 2, 'b', 'qry', 'Bez');\n"
            "INSERT INTO TEMPLATES (SOL_ID, TEMPLATE_ID, NAME, EXTENSION, CAPTION) VALUES (1, 3, 'c', 'flt', 'Filtr');\n"
            "INSERT INTO TEMPLATES (SOL_ID, TEMPLATE_ID, NAME, EXTENSION, CAPTION) VALUES (1, 4, 'd', 'sht', 'Úloha');\n"));
        // The manager needs an administrator's session, as the main window reads it.
        session->LoadDBInfo();
        ASSERT_TRUE(WaitUntil([&] { return session->GetSecurityLevel() >= 3; })) << session->GetSecurityLevel();
        form = new TfrmSecurityMng4;
        form->ShowMessage = [this](uint8_t, const std::string& text, const std::string& detail) {
            messages.push_back(text + "|" + detail);
            return answer;
        };
        form->resize(800, 600);
        form->show();
        form->SetConnection(&rec);
        ASSERT_TRUE(WaitUntil([&] { return form && !form->Groups.empty() && !form->Reloading; })) << server.ReadLog();
    }
    void TearDown() override {
        delete form.data();
        // Accounts serve every database of the engine: none stays behind.
        try {
            isql->Run("DROP USER " + newUser + ";\ncommit;\n");
        } catch (const std::exception&) {
        }
    }

    TScUser* Find(TScUserList& list, const std::string& name) {
        for (auto& item : list)
            if (item->UserName == name) return item.get();
        return nullptr;
    }
    void Focus(const TScUser* item) { form->vstUsers->setCurrentItem(form->UsersRowOf(item)); }
    // Waits until the window has read the answer to what was sent last.
    bool WaitLoaded() {
        return WaitUntil([&] { return !form || (!form->Reloading && !form->Groups.empty()); });
    }

    QPointer<TfrmSecurityMng4> form;
    std::vector<std::string> messages;
    int answer = IDYES;
    const std::string newUser = "NEWU" + std::to_string(getpid());
};

// The group and user dialogs' help buttons and both managers open the
// security manager's help page.
TEST(SecurityManager4, DialogsAndManagersOpenTheSecurityManagersHelpPage) {
    test::QtApp();
    test::HelpHost host;
    TScUser item;
    item.State = 2;
    const TScUserList none;
    TfrmSecurityGroup4 group(item, none, none);
    group.sbHelp->click();
    TfrmSecurityUser4 user(item, none, none, false, {});
    user.sbHelp->click();
    TfrmSecurityMng4 manager4;
    manager4.ShowHelp({});
    TfrmSecurityMng manager3;
    manager3.ShowHelp({});
    EXPECT_EQ(host.topics, std::vector<std::string>(4, "SecurityMng.htm"));
}

// The images of rights values and of a right's state over rows, by the
// check list of the data module.
TEST(SecurityManager4, RightsImagesFollowTheCheckList) {
    const struct {
        int value;
        bool hot;
        int image;
    } values[] = {{0, false, 9}, {1, false, 13}, {2, false, 1}, {0, true, 10}, {1, true, 14}, {2, true, 2}};
    for (const auto& v : values) EXPECT_EQ(RightValueImage(v.value, v.hot), v.image) << v.value << " " << v.hot;
    EXPECT_EQ(RightsStateImage(true, false), 13);
    EXPECT_EQ(RightsStateImage(false, true), 9);
    EXPECT_EQ(RightsStateImage(false, false), 17);
}

bool SameImage(const QIcon& shown, const QIcon& expected) {
    return !expected.isNull() && shown.pixmap(16, 16).toImage() == expected.pixmap(16, 16).toImage();
}

// Users and groups show the action images of their kind, a rights cell the
// check image of its value, and the rights menu the state of each right
// over the rows it acts on.
TEST_F(SecurityManager4OnServer, RowsCellsAndMenusShowTheDataModulesImages) {
    TfrmDM& dm = frmDM();
    EXPECT_TRUE(SameImage(form->UsersRowOf(Find(form->Groups, "READERS"))->icon(0), dm.ilActions.Image(aiGroup)));
    EXPECT_TRUE(SameImage(form->UsersRowOf(Find(form->Users, "ANNA"))->icon(0), dm.ilActions.Image(aiUser)));
    for (const auto& group : form->Groups)
        if (group->IsAdmin == 1)
            EXPECT_TRUE(SameImage(form->UsersRowOf(group.get())->icon(0), dm.ilActions.Image(aiSystemAccount)))
                << group->UserName;

    form->aopMain->setCurrentWidget(form->aopClasses);
    QTreeWidget* grid = form->Grid(TSecurityTableType::Class);
    const QList<QTreeWidgetItem*> found = grid->findItems("Person", Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1);
    QTreeWidgetItem* person = found[0];
    ASSERT_EQ(person->parent(), nullptr);
    int readers = -1;
    for (int c = 0; c < grid->columnCount(); ++c)
        if (const TScUser* g = form->ColumnGroup(TSecurityTableType::Class, c); g && g->UserName == "READERS") readers = c;
    ASSERT_GE(readers, 1);
    const TScUser& group = *form->ColumnGroup(TSecurityTableType::Class, readers);
    form->ToggleCell(TSecurityTableType::Class, person, readers, 0);  // everything off
    ASSERT_EQ(form->CellValues(TSecurityTableType::Class, person, group), (TSecRights{0, 0, 0, 0}));
    form->ToggleCell(TSecurityTableType::Class, person, readers, 1);  // W on sets R
    ASSERT_EQ(form->CellValues(TSecurityTableType::Class, person, group), (TSecRights{1, 1, 0, 0}));

    // The cell as its delegate paints it: R allowed, I denied; under the mouse their hot images.
    const auto paint = [&](QStyle::State state) {
        QImage cell(100, 20, QImage::Format_ARGB32);
        cell.fill(Qt::white);
        QPainter painter(&cell);
        QStyleOptionViewItem option;
        option.rect = cell.rect();
        option.state = QStyle::State_Enabled | state;
        grid->itemDelegate()->paint(&painter, option, grid->model()->index(grid->indexOfTopLevelItem(person), readers));
        return cell;
    };
    const QImage cell = paint(QStyle::State_None), hot = paint(QStyle::State_MouseOver);
    const auto expected = [&dm](int image) {
        QImage tile(kRightIconSize, kRightIconSize, QImage::Format_ARGB32);
        tile.fill(Qt::white);
        QPainter(&tile).drawPixmap(0, 0, dm.ilChecks.Pixmap(image));
        return tile;
    };
    EXPECT_EQ(cell.copy(2, 2, kRightIconSize, kRightIconSize), expected(ckCheckCheckedNormal));
    EXPECT_EQ(cell.copy(2 + 2 * (kRightIconSize + 2), 2, kRightIconSize, kRightIconSize), expected(ckCheckUncheckedNormal));
    EXPECT_EQ(hot.copy(2, 2, kRightIconSize, kRightIconSize), expected(ckCheckCheckedNormal + kCheckHot));
    EXPECT_EQ(hot.copy(2 + 2 * (kRightIconSize + 2), 2, kRightIconSize, kRightIconSize),
              expected(ckCheckUncheckedNormal + kCheckHot));

    grid->setCurrentItem(person, readers);
    const QRect rect = grid->visualItemRect(person);
    QContextMenuEvent menu(QContextMenuEvent::Mouse,
                           QPoint(grid->header()->sectionViewportPosition(readers) + 4, rect.center().y()));
    QCoreApplication::sendEvent(grid->viewport(), &menu);
    ASSERT_TRUE(form->apmEditRights->isVisible());
    form->apmEditRights->hide();
    EXPECT_TRUE(SameImage(form->acRead->icon(), dm.ilChecks.Image(ckCheckCheckedNormal)));
    EXPECT_TRUE(SameImage(form->acWrite->icon(), dm.ilChecks.Image(ckCheckCheckedNormal)));
    EXPECT_TRUE(SameImage(form->acInsDel->icon(), dm.ilChecks.Image(ckCheckUncheckedNormal)));
    EXPECT_TRUE(SameImage(form->acMove->icon(), dm.ilChecks.Image(ckCheckUncheckedNormal)));
    answer = IDNO;  // the changes are not saved on closing
}

// Each template row shows the template image of its kind, and the kinds'
// images differ from each other and from the folder image.
TEST_F(SecurityManager4OnServer, TemplateRowsShowTheImageOfTheirKind) {
    QTreeWidget* grid = form->Grid(TSecurityTableType::Template);
    const TImageList& images = frmDM().ilTemplates16;
    std::vector<QImage> shown;
    for (const char* caption : {"Sklad\\Příjem", "Filtr", "Úloha"}) {
        SCOPED_TRACE(caption);
        const QList<QTreeWidgetItem*> rows = grid->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(rows.size(), 1);
        const TTemplateKind kind = TemplateKindFromExt(rows[0]->text(1).toStdString());
        ASSERT_NE(kind, tkNone);
        EXPECT_TRUE(SameImage(rows[0]->icon(0), images.Image(kind)));
        shown.push_back(rows[0]->icon(0).pixmap(16, 16).toImage());
    }
    shown.push_back(images.Pixmap(0).toImage());
    for (size_t a = 0; a < shown.size(); ++a)
        for (size_t b = a + 1; b < shown.size(); ++b) EXPECT_NE(shown[a], shown[b]) << a << " " << b;
}

bool NearColour(const QColor& shown, TColor expected, int tolerance = 6) {
    const QColor e = ToQColor(expected);
    return std::abs(shown.red() - e.red()) <= tolerance && std::abs(shown.green() - e.green()) <= tolerance &&
           std::abs(shown.blue() - e.blue()) <= tolerance;
}

// While a user row is dragged, the row under it is filled with the
// styler's hot tab gradient in a frame of its hot selected border; a
// selected row with the selected tab gradient; the others stay plain.
// The group columns of the rights pages have the glow-button header of the
// rights frame: the group's name as the caption and under it the letters
// of the page's rights.
TEST_F(SecurityManager4OnServer, RightsPagesHeadersAreGlowButtonsWithThePagesLetters) {
    const struct {
        TSecurityTableType kind;
        int letters;
    } pages[] = {{TSecurityTableType::Class, 4},
                 {TSecurityTableType::Prop, 2},
                 {TSecurityTableType::Rel, 2},
                 {TSecurityTableType::Template, 1},
                 {TSecurityTableType::Solution, 1}};
    const TPagerStyler& styler = OfficePagerStyler();
    for (const auto& page : pages) {
        SCOPED_TRACE(static_cast<int>(page.kind));
        QTreeWidget* grid = form->Grid(page.kind);
        form->aopMain->setCurrentWidget(grid->parentWidget());
        auto* header = dynamic_cast<TRightsHeaderView*>(grid->header());
        ASSERT_NE(header, nullptr);
        int column = -1;  // the READERS column
        for (int c = 0; c < grid->columnCount(); ++c)
            if (grid->headerItem()->text(c) == "READERS") column = c;
        ASSERT_GT(column, 0) << "the caption is the group's name alone";
        QCoreApplication::processEvents();
        const QImage shown = header->viewport()->grab().toImage();
        const int left = header->sectionViewportPosition(column), h = header->height();
        const int line = header->fontMetrics().height(), top = 4 + line;
        ASSERT_GE(h, 2 * line);
        const int mid = left + header->sectionSize(column) / 2;
        EXPECT_TRUE(test::NearStyler(shown.pixelColor(mid, 2), styler.GlowButton.From) &&
                    test::NearStyler(shown.pixelColor(mid, h - 3), styler.GlowButton.To))
            << shown.pixelColor(mid, 2).name().toStdString();
        EXPECT_EQ(shown.pixelColor(left, h / 2), ToQColor(styler.BorderSelected));
        // Pages without a focused record are disabled: grey letters.
        const int ink = grid->isEnabled() ? 110 : 205;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(test::LetterInk(shown, left + 4 + kRightsLetterOffsets[i], top, line, ink) > 0, i < page.letters)
                << "letter " << i;
        EXPECT_EQ(test::LetterInk(shown, 4, top, line, ink), 0) << "the record column has no letters";
    }
}

// A rights cell shows the images of its rights and nothing of the row's
// text; every group column, the last one too, is 80 pixels wide.
TEST_F(SecurityManager4OnServer, RightsCellsShowOnlyTheirImagesInColumnsOfEightyPixels) {
    form->aopMain->setCurrentWidget(form->aopClasses);
    QTreeWidget* grid = form->Grid(TSecurityTableType::Class);
    const int fixed = 1;
    ASSERT_GT(grid->columnCount(), fixed);
    for (int c = fixed; c < grid->columnCount(); ++c) EXPECT_EQ(grid->header()->sectionSize(c), 80) << c;
    QTreeWidgetItem* person = grid->findItems("Person", Qt::MatchExactly | Qt::MatchRecursive).value(0);
    ASSERT_NE(person, nullptr);
    // A long name reaches past the images, were it drawn in the cells.
    person->setText(0, QString::fromUtf8("Personální oddělení a jeho pobočky"));
    grid->clearSelection();
    grid->setCurrentItem(nullptr);
    QCoreApplication::processEvents();
    const QImage shown = grid->viewport()->grab().toImage();
    const QRect row = grid->visualItemRect(person);
    const QColor base = shown.pixelColor(grid->viewport()->width() - 2, row.center().y());
    for (int c = fixed; c < grid->columnCount(); ++c) {
        const int left = grid->header()->sectionViewportPosition(c);
        int ink = 0;
        // The gaps between the four images and the space after them.
        for (int x = left; x < left + 80; ++x) {
            const int inCell = x - left;
            if (RightIconAt(0, inCell, 4) >= 0 || RightIconAt(0, inCell + 1, 4) >= 0 || RightIconAt(0, inCell - 1, 4) >= 0)
                continue;
            for (int y = row.top() + 1; y < row.bottom(); ++y) ink += shown.pixelColor(x, y) != base;
        }
        EXPECT_EQ(ink, 0) << "column " << c << " shows more than its images";
    }
    answer = IDNO;
}

TEST_F(SecurityManager4OnServer, UsersRowsUnderADragAndSelectedShowTheStylersGradients) {
    QTreeWidget* users = form->vstUsers;
    QTreeWidgetItem* anna = form->UsersRowOf(Find(form->Users, "ANNA"));
    QTreeWidgetItem* writers = form->UsersRowOf(Find(form->Groups, "WRITERS"));
    QTreeWidgetItem* readers = form->UsersRowOf(Find(form->Groups, "READERS"));
    users->setCurrentItem(anna);
    ASSERT_TRUE(anna->isSelected());
    const int x = users->header()->sectionViewportPosition(5) + users->header()->sectionSize(5) / 2;
    const TPagerStyler& styler = OfficePagerStyler();
    const QColor plain = users->palette().color(QPalette::Base);

    // The drag of ANNA's row enters the list and moves over WRITERS.
    const QModelIndex group = users->model()->index(users->indexOfTopLevelItem(readers), 0);
    std::unique_ptr<QMimeData> dragged(users->model()->mimeData({users->model()->index(readers->indexOfChild(anna), 0, group)}));
    const QPoint over = users->visualItemRect(writers).center();
    QDragEnterEvent enter(over, Qt::MoveAction, dragged.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(users->viewport(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDragMoveEvent move(over, Qt::MoveAction, dragged.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(users->viewport(), &move);
    QImage shown = users->viewport()->grab().toImage();
    const QRect target = users->visualItemRect(writers), selected = users->visualItemRect(anna);
    EXPECT_EQ(shown.pixelColor(x, target.top()), ToQColor(styler.BorderSelectedHot));
    EXPECT_EQ(shown.pixelColor(x, target.bottom()), ToQColor(styler.BorderSelectedHot));
    EXPECT_TRUE(NearColour(shown.pixelColor(x, target.top() + 1), styler.TabHot.From, 20))
        << shown.pixelColor(x, target.top() + 1).name().toStdString();
    EXPECT_TRUE(NearColour(shown.pixelColor(x, target.bottom() - 1), styler.TabHot.To, 20))
        << shown.pixelColor(x, target.bottom() - 1).name().toStdString();
    EXPECT_TRUE(NearColour(shown.pixelColor(x, selected.top() + 2), styler.TabSelected.From, 20));
    EXPECT_TRUE(NearColour(shown.pixelColor(x, selected.bottom() - 2), styler.TabSelected.To, 20));
    EXPECT_EQ(shown.pixelColor(x, users->visualItemRect(readers).center().y()), plain);

    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(users->viewport(), &leave);
    shown = users->viewport()->grab().toImage();
    EXPECT_EQ(shown.pixelColor(x, target.top()), plain);
    EXPECT_EQ(shown.pixelColor(x, target.center().y()), plain);
    EXPECT_TRUE(NearColour(shown.pixelColor(x, selected.top() + 2), styler.TabSelected.From, 20));
}

TEST_F(SecurityManager4OnServer, ListsUsersUnderTheirGroupsAndRefusesToDeleteAGroupWithMembers) {
    ASSERT_NE(form->UndefinedRow(), nullptr);
    QTreeWidgetItem* undefined = form->UndefinedRow();
    EXPECT_EQ(undefined->text(0).toStdString(), LangConst("STR_USER_NOTRANKED", "[undefined]"));
    // SYSDBA has no group either.
    ASSERT_EQ(form->UsersRowOf(Find(form->Users, "ORPHAN"))->parent(), undefined);
    EXPECT_EQ(form->vstUsers->indexOfTopLevelItem(undefined), form->vstUsers->topLevelItemCount() - 1);
    QTreeWidgetItem* readers = form->UsersRowOf(Find(form->Groups, "READERS"));
    ASSERT_NE(readers, nullptr);
    ASSERT_EQ(readers->childCount(), 1);
    EXPECT_EQ(readers->child(0)->text(0).toStdString(), "ANNA");
    EXPECT_EQ(form->RequestParams(), "SOL_ID=1,\"kind=classes,props,rels,templates,solutions\"");

    Focus(Find(form->Groups, "READERS"));
    form->DeleteGroup();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind(LangConst("MSG_GROUP_NOTDELETE_NOTEMPTY", "Skupinu s uživateli nelze smazat."), 0), 0u) << messages[0];
    EXPECT_EQ(Find(form->Groups, "READERS")->State, 0);
    form->vstUsers->setCurrentItem(undefined);
    form->EditGroup();  // the row without a group is not a group to edit
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[1].find("needitovatelná"), std::string::npos);
    EXPECT_FALSE(form->Modified);

    // Dragging the orphan onto a group fixes it; a group without members goes.
    form->MoveUserToGroup(Find(form->Users, "ORPHAN"), Find(form->Groups, "WRITERS"));
    EXPECT_EQ(Find(form->Users, "ORPHAN")->GroupName, "WRITERS");
    EXPECT_EQ(Find(form->Users, "ORPHAN")->State, 1);
    EXPECT_TRUE(form->Modified);
    const int columns = form->Grid(TSecurityTableType::Class)->columnCount();
    Focus(Find(form->Groups, "READERS"));
    form->MoveUserToGroup(Find(form->Users, "ANNA"), Find(form->Groups, "WRITERS"));
    form->DeleteGroup();
    EXPECT_EQ(Find(form->Groups, "READERS")->State, 3);
    EXPECT_EQ(form->Grid(TSecurityTableType::Class)->columnCount(), columns - 1);
}

// The user dialog's OK: a new user needs a password and its confirmation;
// an existing one keeps its password when both fields stay empty.
TEST_F(SecurityManager4OnServer, UserDialogConfirmsOnlyWithAPasswordForANewUser) {
    TScUser fresh;
    fresh.State = 2;
    fresh.GroupName = "READERS";
    TfrmSecurityUser4 dialog(fresh, form->Users, form->Groups, true, {});
    dialog.edtUserName->setText("NOVAK");
    dialog.edtName->setText("Jan Novák");
    EXPECT_FALSE(dialog.sbOK->isEnabled());
    dialog.edtPassword->setText("tajne1");
    EXPECT_FALSE(dialog.sbOK->isEnabled());
    dialog.edtConfirm->setText("tajne2");
    EXPECT_FALSE(dialog.sbOK->isEnabled());
    dialog.edtConfirm->setText("tajne1 ");
    EXPECT_TRUE(dialog.sbOK->isEnabled());

    TScUser* anna = Find(form->Users, "ANNA");
    TfrmSecurityUser4 existing(*anna, form->Users, form->Groups, true, {});
    EXPECT_FALSE(existing.edtUserName->isEnabled());
    EXPECT_TRUE(existing.sbOK->isEnabled());
    existing.Apply(*anna);
    EXPECT_TRUE(anna->MissingPassword);
    // A name used by a group is refused.
    std::string shown;
    dialog.ShowMessage = [&](const std::string& text) { shown = text; };
    dialog.edtUserName->setText("WRITERS");
    EXPECT_FALSE(dialog.CheckName());
    EXPECT_NE(shown.find("WRITERS"), std::string::npos);
}

TEST_F(SecurityManager4OnServer, ANewUserIsSavedOnClosingAndTheWindowClosesOnTheAnswer) {
    Focus(Find(form->Groups, "WRITERS"));
    form->RunDialog = [this](QDialog& d) {
        auto& dialog = dynamic_cast<TfrmSecurityUser4&>(d);
        dialog.edtUserName->setText(QString::fromStdString(newUser));
        dialog.edtName->setText("Nový uživatel");
        dialog.cbRole->setCurrentText(QString::fromStdString(SecurityRoleName("POWER")));
        dialog.edtPassword->setText("Pw12345");
        dialog.edtConfirm->setText("Pw12345");
        return dialog.sbOK->isEnabled();
    };
    form->AddUser();
    TScUser* added = Find(form->Users, newUser);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GroupName, "WRITERS");
    EXPECT_EQ(added->State, 2);
    EXPECT_TRUE(form->Modified);
    EXPECT_EQ(form->UsersRowOf(added)->parent(), form->UsersRowOf(Find(form->Groups, "WRITERS")));

    answer = IDYES;
    EXPECT_EQ(form->Close(), caNone);  // saves first
    EXPECT_TRUE(form->CloseRequested);
    EXPECT_TRUE(added->Password.empty());  // kept only in the sent document
    ASSERT_TRUE(WaitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return form.isNull();
    })) << server.ReadLog();
    const auto rows = isql->Query("SELECT GROUP_NAME FROM SECURITY_USERS WHERE USER_NAME = '" + newUser + "';");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("GROUP_NAME"), "WRITERS");
    EXPECT_EQ(isql->Query("SELECT 1 FROM RDB$USER_PRIVILEGES WHERE RDB$USER = '" + newUser +
                            "' AND RDB$RELATION_NAME = 'POWER' AND RDB$PRIVILEGE = 'M';")
                  .size(),
              1u);
    const std::string role = test::RunIsqlScript(server.Root(), "set list on;\nSELECT CURRENT_ROLE AS R FROM RDB$DATABASE;\n",
                                                 {"-user", newUser, "-password", "Pw12345", "-role", "POWER", database});
    EXPECT_NE(role.find("POWER"), std::string::npos) << role;
    EXPECT_EQ(server.ReadLog().find("Pw12345"), std::string::npos);
}

// A group name longer than the database takes is refused by the server:
// the window stays open with its changes, also when closing asked for the
// save.
TEST_F(SecurityManager4OnServer, ASaveTheServerRefusesKeepsTheWindowAndItsChanges) {
    form->RunDialog = [](QDialog& d) {
        auto& dialog = dynamic_cast<TfrmSecurityGroup4&>(d);
        dialog.edtGroupName->setText(QString(40, 'L'));
        dialog.edtName->setText("Late group");
        return dialog.sbOK->isEnabled();
    };
    form->AddGroup();
    const std::string late(40, 'L');
    ASSERT_NE(Find(form->Groups, late), nullptr);
    answer = IDYES;
    EXPECT_EQ(form->Close(), caNone);
    ASSERT_EQ(messages.size(), 1u);  // the save question
    ASSERT_TRUE(WaitUntil([&] { return messages.size() == 2; })) << server.ReadLog();
    EXPECT_EQ(messages.back().rfind("Příkaz updateSecurity selhal|", 0), 0u) << messages.back();
    ASSERT_FALSE(form.isNull());
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->CloseRequested);
    EXPECT_TRUE(form->Modified);
    ASSERT_NE(Find(form->Groups, late), nullptr);
    EXPECT_EQ(Find(form->Groups, late)->State, 2);
}

// Rights of a class toggled in the grid, saved and read back; F5 on a
// focused class row asks for that class only.
TEST_F(SecurityManager4OnServer, ClassRightsToggleByTheRulesAndAreSaved) {
    QTreeWidget* grid = form->Grid(TSecurityTableType::Class);
    const auto personRow = [&] {
        const QList<QTreeWidgetItem*> found = grid->findItems("Person", Qt::MatchExactly | Qt::MatchRecursive);
        return found.size() == 1 ? found[0] : nullptr;
    };
    QTreeWidgetItem* person = personRow();
    ASSERT_NE(person, nullptr);
    int readers = -1;
    for (int c = 0; c < grid->columnCount(); ++c)
        if (form->ColumnGroup(TSecurityTableType::Class, c) &&
            form->ColumnGroup(TSecurityTableType::Class, c)->UserName == "READERS")
            readers = c;
    ASSERT_GE(readers, 1);
    const TScUser& group = *form->ColumnGroup(TSecurityTableType::Class, readers);
    form->ToggleCell(TSecurityTableType::Class, person, readers, 0);  // S off clears the rest
    EXPECT_EQ(form->CellValues(TSecurityTableType::Class, person, group), (TSecRights{0, 0, 0, 0}));
    form->ToggleCell(TSecurityTableType::Class, person, readers, 2);  // I on sets the rest
    EXPECT_EQ(form->CellValues(TSecurityTableType::Class, person, group), (TSecRights{1, 1, 1, 1}));
    grid->setCurrentItem(person, readers);
    EXPECT_TRUE(form->KeyRight(TSecurityTableType::Class, Qt::Key_W));  // U off clears I
    EXPECT_EQ(form->CellValues(TSecurityTableType::Class, person, group), (TSecRights{1, 0, 0, 1}));
    EXPECT_TRUE(form->Modified);

    form->Post();
    ASSERT_TRUE(WaitLoaded()) << server.ReadLog();
    EXPECT_FALSE(form->Modified);
    const auto rows = isql->Query(
        "SELECT R_SELECT || R_UPDATE || R_INSDEL || R_MOVE AS R FROM SECURITY_CLASSES WHERE USER_NAME = 'READERS';");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("R"), "1001");

    form->aopMain->setCurrentWidget(form->aopClasses);
    grid = form->Grid(TSecurityTableType::Class);
    const int shown = grid->topLevelItemCount();
    grid->setCurrentItem(personRow());
    answer = IDNO;
    form->Refresh();
    EXPECT_EQ(form->RequestParams(), "SOL_ID=1,\"scope=key\",\"class=1,1\"");
    ASSERT_TRUE(WaitLoaded()) << server.ReadLog();
    EXPECT_EQ(grid->topLevelItemCount(), shown);  // only the row's entry was replaced
    ASSERT_NE(personRow(), nullptr);
    EXPECT_TRUE(messages.empty()) << messages[0];
}

// Templates grouped by name sit under a path of group rows; a new group
// gets a column on every rights page at once.
TEST_F(SecurityManager4OnServer, TemplatesGroupByNameAndNewGroupsGetColumns) {
    QTreeWidget* grid = form->Grid(TSecurityTableType::Template);
    ASSERT_FALSE(form->Templates.empty());
    form->acGroupByName->trigger();
    EXPECT_EQ(form->GroupTemplateState, TGroupTemplateState::gtsName);
    const QList<QTreeWidgetItem*> rows = grid->findItems("Příjem", Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(rows.size(), 1);  // the group row of the whole text
    QTreeWidgetItem* group = rows[0];
    ASSERT_EQ(group->childCount(), 1);
    EXPECT_EQ(group->child(0)->text(0).toStdString(), "Sklad\\Příjem");
    ASSERT_NE(group->parent(), nullptr);
    EXPECT_EQ(group->parent()->text(0).toStdString(), "Sklad");
    EXPECT_EQ(group->parent()->parent(), nullptr);
    EXPECT_TRUE(group->data(form->FixedColumns(TSecurityTableType::Template), Qt::UserRole + 1).toList().isEmpty());
    form->SetGroupTemplateState(TGroupTemplateState::gtsNone);
    EXPECT_EQ(grid->topLevelItemCount(), static_cast<int>(form->Templates.size()));

    std::vector<int> columns;
    for (int k = 0; k < 6; ++k) columns.push_back(form->Grid(static_cast<TSecurityTableType>(k))->columnCount());
    form->RunDialog = [](QDialog& d) {
        auto& dialog = dynamic_cast<TfrmSecurityGroup4&>(d);
        dialog.edtGroupName->setText("NEWG");
        dialog.edtName->setText("New group");
        return true;
    };
    form->AddGroup();
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(form->Grid(static_cast<TSecurityTableType>(k))->columnCount(), columns[k] + 1) << k;
}

// An answer for another solution than the shown one stops the load with a
// message; the lists stay empty.
TEST_F(SecurityManager4OnServer, AnAnswerForAnotherSolutionLeavesEmptyLists) {
    form->LoadSecurityDocument(
        "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\r\n<SECURITY>\r\n<PARAM name=\"sol_id\">7</PARAM>"
        "<USERS><USER name=\"X\" flag_group=\"1\"/></USERS></SECURITY>");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(form->Groups.empty());
    EXPECT_TRUE(form->Classes.empty());
    EXPECT_EQ(form->vstUsers->topLevelItemCount(), 0);
    EXPECT_EQ(form->Grid(TSecurityTableType::Class)->topLevelItemCount(), 0);
}

}  // namespace
}  // namespace kx
