#pragma once
// The manager's window offscreen over a program folder of its own (see
// TManagerFolder), in English; a server still running ends with the test.
#include <QColor>
#include <QLabel>
#include <QPalette>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "common/language/language_manager.h"
#include "common/protocol/server_pid_file.h"
#include "manager/manager_window.h"
#include "manager_folder.h"
#include "support/listening_port.h"

namespace kx::test {

inline std::string ReadManagerFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class ManagerWindow : public ::testing::Test {
protected:
    void SetUp() override {
        folder.Apply();
        const std::string langs = (folder.Root() / "Langs").string() + "/";
        LanguageManager().Initialize("KXMNGR", langs, "*.xml", langs, (folder.Root() / "User" / "Langs").string() + "/");
        ASSERT_TRUE(LanguageManager().SetLanguage("english.xml"));
        window = std::make_unique<mngr::TfrmManager>();
        window->show();
    }
    void TearDown() override {
        // A server still running ends with the test.
        if (const auto pid = RunningServerPid()) ::kill(*pid, SIGKILL);
    }
    std::string Status() const { return window->StatusLabel()->text().toStdString(); }
    QColor StatusColour() const { return window->StatusLabel()->palette().color(QPalette::WindowText); }
    // The window's own status checks move the state; the wait only bounds them.
    bool WaitForStatus(const std::string& text, int ms = 2000) {
        return QTest::qWaitFor([&] { return Status() == text; }, ms);
    }

    const int port = FreeLoopbackPort();
    TManagerFolder folder{port};
    std::unique_ptr<mngr::TfrmManager> window;
};

}  // namespace kx::test
