#include "common/files/shell_link.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "support/temp_dir.h"

namespace kx {
namespace {

// desktop-file-validate's exit code and what it printed.
int Validate(const std::string& file, std::string& output) {
    output.clear();
    FILE* pipe = popen(("desktop-file-validate '" + file + "' 2>&1").c_str(), "r");
    if (!pipe) return -1;
    char buffer[1024];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ExecLineOf(const std::string& entry) {
    const size_t at = entry.find("\nExec=");
    return at == std::string::npos ? std::string() : entry.substr(at + 6, entry.find('\n', at + 6) - at - 6);
}

TEST(MainToolsShellLink, DesktopLinksPassTheValidatorAndStartTheDesktop) {
    test::TempDir dir;
    struct Case {
        std::string name, target, icon, exec;
    };
    const Case cases[] = {
        {"Office", "/opt/kx/bin/Kartex4", "/opt/kx/icons/office.ico", "/opt/kx/bin/Kartex4 /C \"desktop.Office\""},
        {"Moje plocha 2", "/opt/My Apps/Kartex4", "", "\"/opt/My Apps/Kartex4\" /C \"desktop.Moje plocha 2\""},
        {"b$c%d\\e`", "/opt/kx/Kartex4", "", "/opt/kx/Kartex4 /C \"desktop.b\\\\$c%%d\\\\\\\\e\\\\`\""},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(CreateLink(c.name, dir.str(), c.target, "", c.icon, "/C \"desktop." + c.name + "\"")) << c.name;
        const std::string file = (dir / (c.name + ".desktop")).string();
        ASSERT_TRUE(std::filesystem::exists(file)) << c.name;
        std::string output;
        EXPECT_EQ(Validate(file, output), 0) << c.name << ": " << output;
        EXPECT_EQ(output, "") << c.name;
        const std::string entry = test::ReadFile(file);
        EXPECT_EQ(ExecLineOf(entry), c.exec) << entry;
        EXPECT_EQ(entry.find("Icon=") != std::string::npos, !c.icon.empty()) << entry;
        EXPECT_NE(std::filesystem::status(file).permissions() & std::filesystem::perms::owner_exec,
                  std::filesystem::perms::none);
    }
    EXPECT_FALSE(CreateLink("Office", (dir / "missing").string(), "/opt/kx/Kartex4", "", "", ""));
}

TEST(MainToolsShellLink, DesktopFolderFromTheUsersFolders) {
    test::TempDir dir;
    const std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
    const std::string keptConfig = oldConfig ? oldConfig : "";
    setenv("HOME", dir.str().c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir / "config").string().c_str(), 1);
    EXPECT_EQ(GetDesktopFolderPath(), dir.str() + "/Desktop/");
    test::WriteFile(dir / "config" / "user-dirs.dirs", "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Plocha\"\n");
    EXPECT_EQ(GetDesktopFolderPath(), dir.str() + "/Plocha/");
    setenv("HOME", oldHome.c_str(), 1);
    if (oldConfig) setenv("XDG_CONFIG_HOME", keptConfig.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace kx
