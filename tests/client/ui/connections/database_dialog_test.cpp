#include "client/ui/connections/database_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "client/ui/connections/reg_db_list_dialog.h"
#include "client/ui/help_host.h"
#include "client/ui/framework/main_form_host.h"
#include "common/files/password_form.h"
#include "common/language/language_manager.h"
#include "support/qt/modal_driver.h"

namespace kx {
namespace {

template <class W>
W* Child(QWidget& dialog, const char* name) {
    W* w = dialog.findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
}

TDatabasePart Demo() {
    TDatabasePart part;
    part.Alias = "DEMO";
    part.DatabaseName = "DEMO";
    part.UserName = "SYSDBA";
    part.Password = ScrambleText("masterkey");
    part.Role = "DBADMIN";
    return part;
}

const TDuplicateTest kRegistered = [](const std::string& alias) { return alias == "DEMO" || alias == "OTHER"; };

TEST(DatabaseDialogTest, AliasAndPasswordAreChecked) {
    TfrmDatabase dialog;
    dialog.Load(Demo(), std::nullopt, false, true, kRegistered);
    auto* alias = Child<QLineEdit>(dialog, "edAlias");
    auto* hint = Child<QLabel>(dialog, "lbAliasHint");
    auto* ok = Child<QPushButton>(dialog, "sbOK");
    EXPECT_FALSE(Child<QCheckBox>(dialog, "chDirectDatabase")->isChecked());  // name equals alias
    EXPECT_TRUE(ok->isEnabled());  // an unchanged alias is no duplicate
    const std::tuple<const char*, bool, const char*> cases[] = {
        {"a/b", false, "Nepovolené znaky"}, {"a.b", true, ""},   {"OTHER", false, "Duplicitní název"},
        {"DEMO", true, ""},                 {"", false, ""},     {"Účty", true, ""},
    };
    for (const auto& [text, valid, hintText] : cases) {
        alias->setText(QString::fromUtf8(text));
        EXPECT_EQ(ok->isEnabled(), valid) << text;
        EXPECT_EQ(hint->text().toStdString(), hintText) << text;
    }
    auto* password = Child<QLineEdit>(dialog, "edPassword");
    EXPECT_EQ(password->text(), "masterkey");
    password->setText(QString(26, 'p'));
    EXPECT_FALSE(ok->isEnabled());
    password->setText(QString(25, 'p'));
    EXPECT_TRUE(ok->isEnabled());

    TDatabasePart stored = Demo();
    stored.LoginOnStart = true;
    dialog.Store(stored);
    EXPECT_EQ(stored.Alias, "Účty");
    EXPECT_EQ(UnscrambleText(stored.Password), std::string(25, 'p'));
    EXPECT_EQ(stored.Role, "DBADMIN");
    EXPECT_FALSE(stored.LoginOnStart);
    EXPECT_EQ(stored.DatabaseName, "");
}

TEST(DatabaseDialogTest, DirectDatabaseIsRestoredWhenSetAgain) {
    TDatabasePart part = Demo();
    part.DatabaseName = "/data/demo.fdb";
    part.Platform = 2;
    TfrmDatabase dialog;
    dialog.Load(part, std::nullopt, false, true, kRegistered);
    auto* direct = Child<QCheckBox>(dialog, "chDirectDatabase");
    auto* database = Child<QLineEdit>(dialog, "edDatabase");
    auto* platform = Child<QComboBox>(dialog, "cbPlatform");
    ASSERT_TRUE(direct->isChecked());
    database->setText("/data/other.fdb");
    direct->setChecked(false);
    EXPECT_EQ(database->text(), "");
    EXPECT_EQ(platform->currentIndex(), 0);
    direct->setChecked(true);
    EXPECT_EQ(database->text(), "/data/other.fdb");
    EXPECT_EQ(platform->currentIndex(), 2);

    // Not local: never direct.
    TfrmDatabase remote;
    remote.Load(part, std::nullopt, false, false, kRegistered);
    EXPECT_FALSE(Child<QCheckBox>(remote, "chDirectDatabase")->isChecked());
    EXPECT_FALSE(Child<QCheckBox>(remote, "chDirectDatabase")->isEnabled());
}

TEST(DatabaseDialogTest, ConnectedDatabaseOnlyLetsAnAdministratorChangeTheKind) {
    TfrmDatabase user;
    user.Load(Demo(), std::string("DATA"), true, true, kRegistered);
    EXPECT_TRUE(Child<QPushButton>(user, "sbOK")->isHidden());
    EXPECT_FALSE(Child<QLineEdit>(user, "edAlias")->isEnabled());
    EXPECT_FALSE(user.KindEditable());

    TDatabasePart admin = Demo();
    admin.IsAdmin = true;
    std::optional<std::string> kind = "SMP";
    test::OnModal([](QWidget* dialog) {
        Child<QComboBox>(*dialog, "cbDBType")->setCurrentIndex(2);
        Child<QPushButton>(*dialog, "sbOK")->click();
    });
    ASSERT_TRUE(DatabaseDialog(admin, &kind, true, true, kRegistered));
    EXPECT_EQ(kind.value_or("none"), "TEST");
    EXPECT_EQ(admin.Alias, "DEMO");

    // Cancel changes nothing.
    test::ClickOnModal("sbCancel");
    TDatabasePart part = Demo();
    EXPECT_FALSE(DatabaseDialog(part, nullptr, false, true, kRegistered));
}

using test::HelpHost;

// Every edit and combo box of the dialog is drawn flat, the role box in
// both its forms (a fixed list, and free text for a common database).
TEST(DatabaseDialogTest, EditsAndComboBoxesAreDrawnFlat) {
    TfrmDatabase dialog;
    TDatabasePart part;
    part.IsCommon = true;
    dialog.Load(part, std::string("DATA"), false, true, [](const std::string&) { return false; });
    const auto edits = dialog.findChildren<QLineEdit*>();
    const auto boxes = dialog.findChildren<QComboBox*>();
    ASSERT_GE(edits.size(), 4);
    ASSERT_GE(boxes.size(), 3);
    for (QLineEdit* edit : edits)
        if (!qobject_cast<QComboBox*>(edit->parentWidget())) EXPECT_FALSE(edit->hasFrame()) << edit->objectName().toStdString();
    for (QComboBox* box : boxes) EXPECT_FALSE(box->hasFrame()) << box->objectName().toStdString();
}

TEST(DatabaseDialogTest, HelpShowsTheConnectionsPageOfTheLanguage) {
    TfrmDatabase dialog;
    dialog.Load(Demo(), std::nullopt, false, true, kRegistered);
    Child<QPushButton>(dialog, "btnHelp")->click();  // without a main window: nothing happens
    HelpHost host;
    Child<QPushButton>(dialog, "btnHelp")->click();
    const std::string language = LanguageManager().GetLangID();
    EXPECT_EQ(host.topics,
              std::vector<std::string>{"../../Common/" + (language.empty() ? "CZ" : language) + "/Connections.htm"});
}

TEST(DatabaseDialogTest, RegistrationListGrowsWhenTheNoMoreBoxIsHidden) {
    const std::vector<TListedDatabase> listed{{"/d/demo.fdb", "DEMO", "Ukázka", "UTF8", "1"}, {"/d/x.fdb", "", "", "", ""}};
    struct Shown {
        int listHeight;
        QRect shortcuts;
        QRect noMore;
    };
    const auto show = [&](bool noMore) {
        TfrmRegDBList dialog;
        dialog.Load("srv", listed, true, "Nové databáze", noMore);
        dialog.resize(420, 360);
        dialog.show();
        auto* list = Child<QTreeWidget>(dialog, "lvDBs");
        EXPECT_EQ(list->topLevelItem(0)->text(0), "DEMO");
        EXPECT_EQ(list->topLevelItem(1)->text(0), "Databáze č. 1");
        EXPECT_EQ(list->topLevelItem(0)->toolTip(1), "Ukázka");
        EXPECT_EQ(list->editTriggers(), QAbstractItemView::NoEditTriggers);
        return Shown{list->height(), Child<QCheckBox>(dialog, "cbCreateShortcuts")->geometry(),
                     Child<QCheckBox>(dialog, "cbNoMore")->geometry()};
    };
    const Shown with = show(true);
    const Shown without = show(false);
    EXPECT_GT(without.listHeight, with.listHeight);
    EXPECT_EQ(without.shortcuts.top(), with.noMore.top());  // it takes the hidden box's place
}

}  // namespace
}  // namespace kx
