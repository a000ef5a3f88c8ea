/*
 * Drives the settings dialog and the receive banner as live widgets and checks what they show and
 * return. The dialog tests prepare settings, open TPropertiesDlg on them and read its widgets or
 * Values(). Check box 806 is the online switch and 804 the view data switch; clicking the first
 * changes the state of the second, of the mode list and of the interval field.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "terminal/beamget/ui/properties_dlg.h"
#include "terminal/beamget/ui/receive_banner.h"

namespace {

using namespace kx::beamget;

TEST(BeamgetDialogs, OnlineSwitchesTheModeList) {
    TBeamgetSettings s = DefaultBeamgetSettings("/prog/");
    s.Mode = 3;
    TPropertiesDlg dialog(s);
    EXPECT_EQ(dialog.ModeList()->count(), 4);
    EXPECT_EQ(dialog.ModeList()->currentText(), "Auto");
    EXPECT_TRUE(dialog.Check(804)->isEnabled());
    EXPECT_TRUE(dialog.Check(804)->isChecked());
    EXPECT_FALSE(dialog.IntervalEdit()->isEnabled());

    dialog.Check(806)->click();
    EXPECT_EQ(dialog.ModeList()->count(), 3);
    // The same word has another index in each list: mode 3 selects Auto among the four offline
    // entries, while online it is entry 0 of three. Values() therefore returns mode 0 here, not 3.
    EXPECT_EQ(dialog.ModeList()->currentIndex(), 0);
    EXPECT_EQ(dialog.ModeList()->currentText(), "Auto");
    EXPECT_FALSE(dialog.Check(804)->isEnabled());
    EXPECT_FALSE(dialog.Check(804)->isChecked());  // online turns view data off
    EXPECT_TRUE(dialog.IntervalEdit()->isEnabled());
    TBeamgetSettings v = dialog.Values();
    EXPECT_TRUE(v.Online);
    EXPECT_FALSE(v.ViewData);
    EXPECT_EQ(v.Mode, 0);

    dialog.Check(806)->click();
    EXPECT_EQ(dialog.ModeList()->count(), 4);
    EXPECT_TRUE(dialog.Check(804)->isEnabled());
}

TEST(BeamgetDialogs, OnlineSettingsOpenWithTheirList) {
    TBeamgetSettings s = DefaultBeamgetSettings("/prog/");
    s.Online = true;
    s.Mode = 3;  // possible through the settings file
    TPropertiesDlg dialog(s);
    EXPECT_EQ(dialog.ModeList()->count(), 3);
    // Mode 3 has no entry in the list of three, so the dialog falls back to the first one.
    EXPECT_EQ(dialog.ModeList()->currentIndex(), 0);
    EXPECT_FALSE(dialog.Check(804)->isEnabled());
}

TEST(BeamgetDialogs, EveryLabelUnderlinesItsAccessKey) {
    TPropertiesDlg dialog(DefaultBeamgetSettings("/prog/"));
    int withKey = 0;
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        if (!label->text().contains('&')) continue;
        ++withKey;
        // Without a buddy a label shows its ampersand instead of underlining the key.
        EXPECT_NE(label->buddy(), nullptr) << label->text().toStdString();
    }
    // The count keeps the loop from passing without having checked a label; it changes with the
    // labels of the dialog.
    EXPECT_EQ(withKey, 7);
}

TEST(BeamgetDialogs, IntervalField) {
    TBeamgetSettings s = DefaultBeamgetSettings("/prog/");
    s.Online = true;
    s.Interval = 30;
    TPropertiesDlg dialog(s);
    QLineEdit* edit = dialog.IntervalEdit();
    // The order of the cases matters. Refused input brings back the last accepted value: "0" shows
    // the 45 of the case before, and "abc" shows the 9999 to which 12000 was limited.
    const std::pair<const char*, const char*> cases[] = {
        {"45", "45"}, {"0", "45"}, {"12000", "9999"}, {"abc", "9999"}, {"", ""}, {"7", "7"}};
    for (auto [typed, shown] : cases) {
        edit->clear();
        // Keys are sent one at a time, so the field reacts as it does to a user. An empty text
        // would send none, so Backspace stands in for it.
        if (*typed) QTest::keyClicks(edit, typed);
        else QTest::keyClick(edit, Qt::Key_Backspace);
        EXPECT_EQ(edit->text().toStdString(), shown) << typed;
    }
    EXPECT_EQ(dialog.Values().Interval, 7);
}

TEST(BeamgetDialogs, BannerCountsRecords) {
    TReceiveBanner banner;
    // The second argument drives the banner: 0 shows it, 1 updates the text with the count, 2
    // hides it.
    ShowReceiveOverlay(banner, 0);
    EXPECT_TRUE(banner.isVisible());
    EXPECT_EQ(banner.height(), 40);
    EXPECT_TRUE(banner.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(banner.windowFlags() & Qt::FramelessWindowHint);
    ShowReceiveOverlay(banner, 1, 12);
    EXPECT_TRUE(banner.Text().endsWith("  Přijatá data : 12"));
    ShowReceiveOverlay(banner, 2);
    EXPECT_FALSE(banner.isVisible());
}

}  // namespace
