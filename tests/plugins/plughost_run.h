#pragma once
// Runs the plug-in test host kxplughost as a user runs it and collects its
// output lines.
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <string>
#include <vector>

namespace kx::test {

struct TPlugHostRun {
    int ExitCode = -1;
    std::vector<std::string> Lines;
    std::string Errors;
};

// userDir becomes the host's (and the plug-in's) KX_USER_DIR when not empty.
inline TPlugHostRun RunPlugHost(const QStringList& args, const std::string& userDir = {}) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    if (!userDir.empty()) env.insert("KX_USER_DIR", QString::fromStdString(userDir));
    process.setProcessEnvironment(env);
    process.start(KX_KXPLUGHOST, args);
    process.waitForFinished(60000);
    TPlugHostRun run;
    run.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts))
        run.Lines.push_back(line.toStdString());
    run.Errors = process.readAllStandardError().toStdString();
    return run;
}

}  // namespace kx::test
