// KxMngr4 as a user starts it, offscreen: SIGTERM closes it as its close
// button does, and the settings file then holds every key of the manager's
// sections with the port it had.
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "common/files/ini_file.h"
#include "manager_folder.h"

namespace kx::test {
namespace {

// The program has set up its handler of SIGTERM (its window then exists).
bool CatchesSigterm(qint64 pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("SigCgt:", 0) == 0) return (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1)) & 1;
    return false;
}

TEST(ManagerProgram, SigtermClosesItAndTheSettingsAreWrittenWhole) {
    TManagerFolder folder(4061);
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const std::string& line : folder.Environment()) {
        const size_t eq = line.find('=');
        env.insert(QString::fromStdString(line.substr(0, eq)), QString::fromStdString(line.substr(eq + 1)));
    }
    env.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(env);
    program.start(KX_MNGR_PROGRAM, {});
    ASSERT_TRUE(program.waitForStarted());
    ASSERT_TRUE(QTest::qWaitFor([&] { return CatchesSigterm(program.processId()); }, 15000));
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(15000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);

    const TIniDocument ini = TIniDocument::Load(folder.Ini().string());
    EXPECT_EQ(ini.ReadString("Server", "Port", ""), "4061");
    const std::vector<std::pair<const char*, std::vector<const char*>>> keys = {
        {"Server", {"AdminPass", "Encoding", "Port", "Service", "Startup", "LogClientActions", "DisconnectInactive",
                    "ASyncMode"}},
        {"SMTP", {"Server", "Port", "MailFrom", "UserName", "Password"}},
        {"Server Manager", {"State", "Left", "Top", "DBListStyle", "ShowConsole"}},
        {"Misc", {"Language"}}};
    for (const auto& [section, names] : keys)
        for (const char* name : names) EXPECT_TRUE(ini.ValueExists(section, name)) << section << "." << name;
    // The language it started in, by the name the language manager knows it by.
    EXPECT_NE(ini.ReadString("Misc", "Language", ""), "");
}

}  // namespace
}  // namespace kx::test
