// The options dialog switching the crossroad in the running client's main
// window: shown or hidden as the box says, and its pages asked for anew.
#include <QCheckBox>
#include <QPushButton>

#include "client/app/main_crossroad.h"
#include "client/core/options/kartex_conf.h"
#include "client/ui/crossroad/crossroad_fixture.h"
#include "client/ui/crossroad/crossroad_embedded.h"
#include "client/ui/main/main_form.h"
#include "client/ui/options/options_command.h"
#include "client/ui/options/options_dialog.h"
#include "support/qt/modal_driver.h"

namespace kx::test {
namespace {

// Runs the real options dialog over a main window and checks what its information-page box does to
// the crossroad. RunOptions answers the modal dialog through a handler, and the test then reads
// the controller's visibility and queue. The configuration is global, so SetUp copies it and
// TearDown puts it back after the window is gone and both adapters are unregistered.
class OptionsChangesCrossRoad : public CrossRoadFolders {
protected:
    void SetUp() override {
        CrossRoadFolders::SetUp();
        saved = KartexConf();
        main = std::make_unique<TfrmMain>();
        crossRoad = new TMainCrossRoad(*main);
    }
    void TearDown() override {
        main.reset();
        RegisterCrossRoadAdapter(0, nullptr);
        RegisterCrossRoadAdapter(1, nullptr);
        KartexConf() = saved;
    }
    bool RunOptions(bool requestInfoPage) {
        // The handler has to be set before the command runs, because the dialog keeps control
        // until it is closed.
        OnModal([requestInfoPage](QWidget* modal) {
            auto* dialog = qobject_cast<TfrmOptions*>(modal);
            ASSERT_NE(dialog, nullptr);
            dialog->cbRequestInfoPage->setChecked(requestInfoPage);
            dialog->sbOK->click();
        });
        return acOptionsExecute(*main);
    }
    std::vector<uint8_t> QueuedKinds() const {
        std::vector<uint8_t> kinds;
        for (const auto& entry : crossRoad->Controller().Queue()) kinds.push_back(entry->Kind);
        return kinds;
    }

    TKartexConf saved;
    std::unique_ptr<TfrmMain> main;
    TMainCrossRoad* crossRoad = nullptr;
};

TEST_F(OptionsChangesCrossRoad, OptionsChangesSwitchTheCrossRoadAndAskForItsPagesOnlyWhenTheBoxChanged) {
    ASSERT_FALSE(crossRoad->Controller().Visible());
    ASSERT_TRUE(RunOptions(true));
    EXPECT_TRUE(crossRoad->Controller().Visible());
    EXPECT_TRUE(crossRoad->acCrossRoad->isChecked());
    const std::vector<uint8_t> kinds = QueuedKinds();
    // Only the last two entries are compared, so whatever was queued before them does not matter.
    ASSERT_GE(kinds.size(), 2u);
    EXPECT_EQ(kinds[kinds.size() - 2], crkInfoPage);
    EXPECT_EQ(kinds.back(), crkCrossRoad);

    crossRoad->Controller().ProcessQueue();
    // The queue may keep entries after processing, so the test compares with what is left instead
    // of expecting it to be empty. Confirming an unchanged box must add nothing to that number.
    const size_t left = crossRoad->Controller().Queue().size();
    ASSERT_TRUE(RunOptions(true));
    EXPECT_EQ(crossRoad->Controller().Queue().size(), left);

    ASSERT_TRUE(RunOptions(false));
    EXPECT_FALSE(crossRoad->Controller().Visible());
    EXPECT_FALSE(crossRoad->acCrossRoad->isChecked());
}

}  // namespace
}  // namespace kx::test
