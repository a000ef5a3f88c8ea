/*
 * Sets up what the tab tests start from: a control built in this process, or a run of the
 * command-line program with its output gathered. Both take the font from the same test support, so
 * measured widths do not hang on the fonts of the machine.
 */
#pragma once
// A tab control of fixed size with the tests' font, and the tab control's
// command line run as a user runs it.
#include <QProcess>
#include <QStringList>

#include <memory>
#include <string>
#include <vector>

#include "common/ui/tabs/pw_tab_control.h"
#include "support/qt/test_font.h"

namespace kx::test {

inline std::unique_ptr<TPwTabControl> MakeTabControl(const std::vector<std::string>& captions, int width = 600,
                                                     int height = 200) {
    auto control = std::make_unique<TPwTabControl>();
    control->setFont(TestFont());
    control->resize(width, height);
    for (const std::string& caption : captions) control->Tabs().Add(caption);
    return control;
}

struct TKxTabsRun {
    int ExitCode = -1;
    std::vector<std::string> Lines;
    std::string Errors;
};

inline TKxTabsRun RunKxTabs(QStringList args) {
    // The font option goes in after the first argument, or after the second when the first is
    // "render". The list must already hold that many arguments.
    args.insert(1 + (args.value(0) == "render" ? 1 : 0), "--font=" + TestFontFile());
    QProcess process;
    process.start(KX_KXTABS, args);
    process.waitForFinished(30000);
    TKxTabsRun run;
    // A crash is reported as -1, the same value as before a run.
    run.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    // Blank output lines are dropped, so indexes into Lines count just the lines with text.
    for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts))
        run.Lines.push_back(line.toStdString());
    run.Errors = process.readAllStandardError().toStdString();
    return run;
}

}  // namespace kx::test
