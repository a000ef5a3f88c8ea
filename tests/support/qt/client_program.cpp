/*
 * Starts the client as child processes on Qt's event loop and keeps each one until the object is
 * destroyed. Start points the child's environment at folders under home_. ExitCode and Terminate
 * wait through WaitUntil, so sockets and timers in the test go on working meanwhile.
 */
#include "support/qt/client_program.h"

#include <gtest/gtest.h>

#include "support/qt/qt_wait.h"

namespace kx::test {

namespace fs = std::filesystem;

TClientProgram::TClientProgram(fs::path home) : home_(std::move(home)) {
    fs::create_directories(home_ / "run");
    fs::permissions(home_ / "run", fs::perms::owner_all);
}

TClientProgram::~TClientProgram() {
    // Runs on a failing test too, so no child outlives its test; the wait after kill lets the
    // child end before its QProcess is deleted.
    for (auto& process : processes_)
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished(10000);
        }
}

fs::path TClientProgram::ProgramPath() { return fs::path(KX_BINARY_DIR) / "bin" / "Kartex4"; }

QProcess& TClientProgram::Start(const std::vector<std::string>& args) {
    QtApp();
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("KX_USER_DIR", QString::fromStdString(User().string()));
    env.insert("KX_COMMON_DIR", QString::fromStdString(Common().string()));
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString((home_ / "run").string()));
    env.insert("HOME", QString::fromStdString(home_.string()));
    // The child inherits the test's environment, so a value set there would otherwise reach it.
    env.remove("KX_PROGRAM_DIR");
    process->setProcessEnvironment(env);
    QStringList list;
    for (const std::string& arg : args) list << QString::fromStdString(arg);
    process->start(QString::fromStdString(ProgramPath().string()), list);
    EXPECT_TRUE(process->waitForStarted(10000)) << ProgramPath();
    // The vector holds pointers, so references returned earlier stay valid when it grows.
    processes_.push_back(std::move(process));
    return *processes_.back();
}

int TClientProgram::ExitCode(QProcess& process, int timeoutMs) {
    if (!WaitUntil([&] { return process.state() == QProcess::NotRunning; }, timeoutMs)) return -1;
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

int TClientProgram::Terminate(QProcess& process, int timeoutMs) {
    process.terminate();
    return ExitCode(process, timeoutMs);
}

}  // namespace kx::test
