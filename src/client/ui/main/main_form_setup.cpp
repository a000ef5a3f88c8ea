// The options of Product.ini as the main window reads them after its first
// show and writes them at closing, and the start desktop.
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <filesystem>

#include "client/core/options/display_formats.h"
#include "client/core/options/kartex_conf.h"
#include "client/ui/connections/conns_window.h"
#include <QComboBox>
#include <QMenu>

#include "client/ui/framework/desktop_manager.h"
#include "client/ui/main/main_form.h"
#include "client/ui/options/options_apply.h"
#include "client/ui/scripting/glue/script_host_glue.h"
#include "common/files/file_utils.h"
#include "common/files/folders.h"
#include "common/files/ini_file.h"
#include "common/language/language_manager.h"
#include "common/text/format_text.h"

namespace kx {

namespace {
// Returns 0 when there is no primary screen, which ReadSetup then treats as a narrow width.
int ScreenWidth() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : 0;
}
}  // namespace

// Order matters: the options are read into the shared configuration before the format copies and
// the connections window take values from it, and StartDesktopName is set before the timer that
// opens that desktop starts.
void TfrmMain::ReadSetup() {
    const TIniDocument ini = TIniDocument::Load(GetProductIniFileName());
    TKartexConf& conf = KartexConf();
    ReadSetupOptions(ini, conf);
    ApplyFormatCopies(conf);
    if (TfrmConnections* frame = Connections()) {
        frame->DialogFolder = conf.DefaultOpenDir;
        frame->Manager().CheckVersions = true;
        frame->Manager().CheckDBList = ini.ReadBool("Client", "CheckDBList", frame->Manager().CheckDBList);
    }
    StartDesktopFromArgs(ini);
    const int style = ini.ReadInteger("LAST", "RTM_STYLE", 0);
    // The style is stored one higher than InterfaceStyle, so that 0 can mean "nothing stored". A
    // stored 2 applies style 1, unless it is already in use; values other than 1 and 2 leave the
    // style alone.
    if ((style == 1 || style == 2) && style - 1 != InterfaceStyle) ApplyInterfaceStyle(style - 1);
    int naviSize = ini.ReadInteger("LAST", "RTM_STYLE_NAVISIZE", 0);
    const int width = ScreenWidth();
    // A stored navigation size holds only for the screen it was saved on, if the present one is
    // narrow. Saved at 1920 and started at 1024, the size is forced to 1; started at 1280, the
    // stored size stays.
    if (ini.ReadInteger("LAST", "SCR_WIDTH", 0) != width && width < 1100) naviSize = 1;
    setProperty("naviSize", naviSize);
    ApplyNaviSize();
    TimerStartDsk.start();
}

// "/C desktop.<name>" (or -c) picks the start desktop; a name that is not a
// desktop of the user's folder (also one that would lead out of it) warns
// and the stored desktop is taken.
void TfrmMain::StartDesktopFromArgs(const TIniDocument& ini) {
    bool fromArgs = false;
    if (args_.size() > 1) {
        // The switch may stand anywhere in the list, but the desktop is read from the element at
        // index 1 only. The arguments {"/C", "desktop.Plan"} give "Plan", the text after the eight
        // characters of "desktop.".
        const bool hasSwitch = std::any_of(args_.begin(), args_.end(), [](const std::string& a) {
            return a.size() == 2 && (a[0] == '/' || a[0] == '-') && (a[1] == 'C' || a[1] == 'c');
        });
        const std::string& second = args_[1];
        if (hasSwitch && second.starts_with("desktop.")) {
            const std::string name = second.substr(8);
            // A name that the file name cleaning would alter is refused rather than corrected, so
            // a different desktop is never opened silently.
            const bool inside = !name.empty() && RemoveInvalidFileNameChars(name) == name;
            if (inside && desktopManager_->DesktopExists(name)) {
                StartDesktopName = name;
                fromArgs = true;
            } else {
                Warning(LangFormat("WT_PARAM_C3", {name}, "Plocha \"%s\" parametru spuštění /C nebyla nalezena."));
            }
        }
    }
    if (!fromArgs) StartDesktopName = ini.ReadString("Kartex", "Desktop", "");
}

// Opens the start desktop once the options are read.
void TfrmMain::TimerStartDskTimer() {
    // Stopping the timer first makes this a single step for each start by ReadSetup.
    TimerStartDsk.stop();
    if (Stopping()) return;
    // The name may come from Product.ini, where StartDesktopFromArgs did not check it, so it is
    // cleaned here. The default desktop is loaded only if the manager has no desktop file yet.
    const std::string name = RemoveInvalidFileNameChars(StartDesktopName);
    if (!name.empty() && desktopManager_->DesktopExists(name)) desktopManager_->SetDesktopName(name);
    else if (desktopManager_->FileName().empty()) LoadDefaultDesktop();
}

void TfrmMain::WriteSetup() {
    const std::string file = GetProductIniFileName();
    // The file is loaded again and changed in memory, so keys that are not written here keep their
    // stored values.
    TIniDocument ini = TIniDocument::Load(file);
    TSetupWindowKeys window;
    window.RtmStyle = InterfaceStyle + 1;
    window.RtmStyleNaviSize = property("naviSize").toInt();
    window.ScrWidth = ScreenWidth();
    window.Desktop = desktopManager_ ? desktopManager_->DesktopName() : std::string();
    window.Language = LanguageManager().GetLangFileName();
    if (TfrmConnections* frame = Connections()) {
        window.HasConnections = true;
        window.CheckVersions = frame->Manager().CheckVersions;
        window.CheckDBList = frame->Manager().CheckDBList;
    }
    WriteSetupOptions(ini, KartexConf(), window);
    // The crossroad writes into the same document, so this must come before Save or its settings
    // would be lost.
    if (Hooks.SaveCrossRoad) Hooks.SaveCrossRoad(ini);
    ForceFolder(std::filesystem::path(file).parent_path().string());
    ini.Save(file);
}

}  // namespace kx
