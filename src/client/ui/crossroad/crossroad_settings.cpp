// Where the crossroad keeps its settings: section "CrossRoad" of the user's
// settings file, and its sizes in section "Special.CrossRoad" of a desktop.
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

#include "client/core/options/kartex_conf.h"
#include "client/ui/crossroad/crossroad_info.h"
#include "common/files/ini_file.h"

namespace kx {
namespace {

constexpr std::string_view kSettingsSection = "CrossRoad";
constexpr std::string_view kDesktopSection = "Special.CrossRoad";

QSize ScreenSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen the default sizes still need something to be derived from.
    return screen ? screen->geometry().size() : QSize(1024, 768);
}

// The function of a stored setting: 1 info page, 2 help, anything else the
// crossroad page.
uint8_t FunctionOfSettingValue(int value) {
    // Reverses FunctionSettingValue; an unknown number such as 7 gives the crossroad page.
    switch (value) {
        case 1: return crkInfoPage;
        case 2: return crkHelp;
        default: return crkCrossRoad;
    }
}

}  // namespace

void TCrossRoadInfo::SaveToIni(TIniDocument& ini, bool desktop) {
    if (desktop) {
        SaveDesktop(ini);
        return;
    }
    // Clears the section first, so keys no longer written do not linger.
    ini.EraseSection(kSettingsSection);
    ini.WriteBool(kSettingsSection, "Visible", visible_);
    ini.WriteInteger(kSettingsSection, "Display", display_);
    // Written in the stored numbering (0, 1, 2) that SetFunction keeps in the options, not as
    // function_ itself.
    ini.WriteInteger(kSettingsSection, "CrossRoadFunction", KartexConf().CrossRoadFunction);
}

void TCrossRoadInfo::LoadFromIni(TIniDocument& ini, bool desktop) {
    if (desktop)
        LoadDesktop(ini);
    else
        LoadSettings(ini);
}

void TCrossRoadInfo::LoadSettings(TIniDocument& ini) {
    if (ini.ReadBool("Kartex", "VeryFirstCrossRoadStart", true)) {
        // Cleared at once, so the next start takes the stored settings below.
        ini.WriteBool("Kartex", "VeryFirstCrossRoadStart", false);
        SetVisible(true);
        SetDisplay(0);
        SetFunction(crkCrossRoad);
        return;
    }
    // Display and function are set before visibility, so at startup, while the panel is hidden,
    // the adapter is created once and for the right display. Stored values other than 1 mean
    // display 0.
    SetDisplay(ini.ReadInteger(kSettingsSection, "Display", 0) == 1 ? 1 : 0);
    const int stored = ini.ReadInteger(kSettingsSection, "CrossRoadFunction", 0);
    // SetFunction returns early when the function is unchanged, so the option is set here as well.
    KartexConf().CrossRoadFunction = stored;
    SetFunction(FunctionOfSettingValue(stored));
    SetVisible(ini.ReadBool(kSettingsSection, "Visible", true));
}

void TCrossRoadInfo::SaveDesktop(TIniDocument& ini) {
    // Existing displays store their settings before the fields are written out below.
    for (auto& adapter : displays_)
        if (adapter) adapter->StoreSettings();
    ini.WriteInteger(kDesktopSection, "Width", Width);
    ini.WriteInteger(kDesktopSection, "bLeft", bLeft);
    ini.WriteInteger(kDesktopSection, "bTop", bTop);
    ini.WriteInteger(kDesktopSection, "bRight", bRight);
    ini.WriteInteger(kDesktopSection, "bBottom", bBottom);
    ini.WriteInteger(kDesktopSection, "Zoom", Zoom);
}

void TCrossRoadInfo::LoadDesktop(const TIniDocument& ini) {
    const QSize screen = ScreenSize();
    // The default box is the middle third of the screen: 1920 x 1080 gives left 640, top 360,
    // right 1280, bottom 720.
    const int third = screen.width() / 3, thirdHeight = screen.height() / 3;
    // A quarter of the screen but at least 240: 1920 gives 480, while 800 would give 200 and so
    // becomes 240.
    Width = ini.ReadInteger(kDesktopSection, "Width", std::max(240, screen.width() / 4));
    bLeft = ini.ReadInteger(kDesktopSection, "bLeft", third);
    bTop = ini.ReadInteger(kDesktopSection, "bTop", thirdHeight);
    bRight = ini.ReadInteger(kDesktopSection, "bRight", third * 2);
    bBottom = ini.ReadInteger(kDesktopSection, "bBottom", thirdHeight * 2);
    Zoom = ini.ReadInteger(kDesktopSection, "Zoom", 100);
    // Comes after all fields are read, so existing displays apply the complete new set.
    for (auto& adapter : displays_)
        if (adapter) adapter->ApplySettings();
}

}  // namespace kx
