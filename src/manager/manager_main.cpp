/*
 * Reads the configured language, checks that the program's data is present, loads the language
 * texts and runs the manager window until it closes. Missing data or an exception ends the run
 * with a message box and exit code 1. The texts are loaded before the window is built, because its
 * constructor already fills the captions from them.
 */
#include "manager/manager_main.h"

#include <QApplication>
#include <QMessageBox>

#include <exception>

#include "common/files/folders.h"
#include "common/files/ini_file.h"
#include "common/files/program_data_check.h"
#include "common/language/language_manager.h"
#include "common/ui/close_signals.h"
#include "common/ui/keyboard_context_menu.h"
#include "manager/manager_window.h"

namespace kx::mngr {

int ManagerMain(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("KxMngr4");
    InstallKeyboardContextMenu(app);
    try {
        const std::string language = IniReadString(GetServerIniFileName(), "Misc", "Language", "czech.xml");
        if (const auto missing = MissingProgramDataText(language)) {
            QMessageBox::critical(nullptr, "KxMngr4", QString::fromStdString(*missing));
            return 1;
        }
        const std::string langs = GetAppRootFolder() + "Langs/";
        LanguageManager().Initialize("KXMNGR", langs, "*.xml", langs,
                                     GetUserDataFolder(TSpecialFolder::AppData) + "Langs/");
        LanguageManager().SetLanguage(language);
        TfrmManager window;
        // Declared after the window, so it is destroyed first: its callback holds a reference to
        // the window.
        TCloseOnSignals closeOnSignals([&] { window.close(); });
        QObject::connect(&app, &QApplication::lastWindowClosed, &app, &QCoreApplication::quit);
        window.show();
        app.exec();
        return 0;
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, "Error", QString::fromStdString(e.what()));
        return 1;
    }
}

}  // namespace kx::mngr
