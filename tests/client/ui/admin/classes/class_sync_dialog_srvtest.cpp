// The class synchronisation dialog against the real server: Employee takes
// over the property of its parent class Person, and the dialog shows the
// server's log and closes.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include "client/ui/admin/classes/class_sync_dialog.h"
#include "client/ui/admin/schema/schema_editor_server.h"
#include "support/qt/modal_driver.h"

namespace kx {
namespace {

class ClassSyncServer : public test::SchemaEditorServer {};

TEST_P(ClassSyncServer, PersonHandsItsPropertyLinkToEmployee) {
    ASSERT_EQ(IsqlValue("select count(*) from CLASS_PROPS where CSOL_ID=1 and CLASS_ID=2 and PROPERTY_ID=-1"), "0");
    auto* dialog = new TfrmClassSync;
    const QPointer<TfrmClassSync> alive(dialog);
    const TRPL_KEY person{1, 1};
    dialog->Prepare(&rec, &person, "Person", nullptr, {});
    dialog->show();
    std::string shown;
    test::OnModal([&](QWidget* modal) {
        for (QLabel* label : modal->findChildren<QLabel*>()) shown += label->text().toStdString() + "|";
        for (QPushButton* button : modal->findChildren<QPushButton*>())
            if (button->isVisible()) return button->click();
    });
    dialog->sbExecute->click();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), R"(synchroDefs children=1,data=1,recycle=1,"ckey=1,1",SOL_ID=1)");
    ASSERT_TRUE(test::WaitUntil([&] { return !alive || !dialog->isVisible(); })) << ui.AllConsole();
    // The server's log, in the database's code page, shows as it reads.
    EXPECT_NE(shown.find("Provedeno"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Doplnění vlastností do dat"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Vlastnost -1 'Phone' do objektu -6 'Jan'"), std::string::npos) << shown;
    EXPECT_EQ(IsqlValue("select count(*) from CLASS_PROPS where CSOL_ID=1 and CLASS_ID=2 and PROPERTY_ID=-1"), "1");
    delete alive.data();
}

INSTANTIATE_TEST_SUITE_P(ClassSync, ClassSyncServer, ::testing::Values(test::SchemaGeneration::V4),
                         test::GenerationName);

}  // namespace
}  // namespace kx
