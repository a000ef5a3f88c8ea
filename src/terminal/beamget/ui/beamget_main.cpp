/*
 * Starts the program and connects the receive cycle to its windows. BeamgetMain gathers the
 * settings, lets the user change them if the dialog is due, then runs the cycle once or hands it
 * to the online dialog for repeated runs. ReaderWindows turns the cycle's events into message
 * boxes and the banner, and a cycle that stored records is followed by StartAfterReading.
 */
#include "terminal/beamget/ui/beamget_main.h"

#include <QApplication>
#include <QWidget>

#include <cstdio>
#include <filesystem>

#include "common/files/folders.h"
#include "common/files/process_utils.h"
#include "common/ui/dialogs/message_dialog.h"
#include "terminal/beamget/receive_cycle.h"
#include "terminal/beamget/ui/progress_dlg.h"
#include "terminal/beamget/ui/properties_dlg.h"
#include "terminal/beamget/ui/receive_banner.h"

namespace kx::beamget {

namespace {

// The banner callbacks hold a reference, so the banner has to outlive the returned events and
// every cycle that uses them.
TReaderEvents ReaderWindows(TReceiveBanner& banner) {
    TReaderEvents e;
    e.Error = [](const std::string& text, bool warning) {
        MsgBox(text, "Error", MB_OK | (warning ? MB_ICONWARNING : MB_ICONERROR));
    };
    e.AskView = [](const std::string& text) { return MsgBox(text, "Přijatá data", MB_YESNO | MB_ICONQUESTION) == IDYES; };
    e.Info = [](const std::string& text) { MsgBox(text, "Přijatá data", MB_OK | MB_ICONINFORMATION); };
    // The file opens in the desktop's editor for its type.
    e.OpenFile = [](const std::string& file) { ShellExecute("open", file, ""); };
    e.BannerStart = [&banner] { ShowReceiveOverlay(banner, 0); };
    e.BannerUpdate = [&banner](int records) { ShowReceiveOverlay(banner, 1, records); };
    e.BannerEnd = [&banner] { ShowReceiveOverlay(banner, 2); };
    return e;
}

}  // namespace

bool ShowsSettingsDialog(const TBeamgetSettings& s, bool commandLineGiven) {
    if (!s.AlwaysDialog) return false;
    // With a command line the dialog is needed just when no file name was given. Online mode 0 is
    // the automatic name, which needs none.
    return !commandLineGiven || (s.OutputFile.empty() && !(s.Online && s.Mode == 0));
}

void StartAfterReading(const TBeamgetSettings& s) {
    std::error_code ec;
    // The default Program is the program folder, so a directory here means that no program was
    // chosen.
    if (s.Program.empty() || std::filesystem::is_directory(s.Program, ec)) return;
    TChildProcess child;
    TProcessStart start;
    start.Argv = {s.Program};
    child.Start(start);  // a failure is not reported; the child is reaped in the background
}

int BeamgetMain(int argc, char** argv) {
    std::string line;
    // Arguments are joined with single spaces because the settings are parsed from one line; a
    // path with a space, split by the shell, comes together again. This runs before QApplication,
    // which may take arguments out of argv.
    for (int i = 1; i < argc; ++i) {
        if (i > 1) line += ' ';
        line += argv[i];
    }
    if (line.size() > kMaxBeamgetCommandLine) {
        std::fprintf(stderr, "beamget: the command line is longer than %zu characters\n", kMaxBeamgetCommandLine);
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName("beamget");
    // The main window BEAMGET is never shown; it owns the dialogs.
    QWidget main;
    main.setObjectName("BEAMGET");
    main.setWindowTitle("Čtení dat");
    // The order sets the precedence: the defaults stay when the ini file is missing, and the
    // command line is applied last.
    TBeamgetSettings settings = DefaultBeamgetSettings(GetModuleFolder());
    ReadBeamgetIni(BeamgetIniFile(), settings);
    if (!line.empty()) ApplyBeamgetCommandLine(line, settings);

    if (ShowsSettingsDialog(settings, !line.empty())) {
        TPropertiesDlg dialog(settings, &main);
        if (dialog.exec() != QDialog::Accepted) return 1;
        settings = dialog.Values();
        // The dialog was filled after the command line was applied, so accepted command line
        // values are saved to the ini file too. Cancel saves nothing.
        WriteBeamgetIni(BeamgetIniFile(), settings);
    }
    TReceiveBanner banner;
    TReaderEvents events = ReaderWindows(banner);
    // Each run builds a new reader, so the port and output file start afresh. The result goes back
    // to TProgressDlg, which stops on a negative one.
    auto cycle = [&] {
        TReceiveCycle reader(settings, TReaderClock::System(), events);
        int result = reader.ReceiveOnce();
        if (result > 0) StartAfterReading(settings);
        return result;
    };
    if (settings.Online) {
        TProgressDlg progress(settings.Interval, !settings.ShowErrors, cycle, &main);
        progress.exec();
    } else {
        cycle();
    }
    return 1;
}

}  // namespace kx::beamget
