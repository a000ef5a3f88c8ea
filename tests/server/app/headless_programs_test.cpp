// The programs of the server's package run where no desktop is installed:
// neither they nor any library they load at start (ldd: what they need,
// and what that needs) is of Qt's GUI, X11, GL or Wayland.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::regex kDesktopLibrary(R"(lib(Qt6(Gui|Widgets|OpenGL|XcbQpa|WaylandClient)|X11|xcb|GL|EGL|GLX|OpenGL|wayland-)[^ ]*)");

// The libraries the dynamic loader gives the program, one name a line.
std::vector<std::string> LoadedLibraries(const fs::path& program) {
    std::vector<std::string> names;
    FILE* out = ::popen(("ldd '" + program.string() + "' 2>&1").c_str(), "r");
    if (!out) return names;
    char line[1024];
    while (std::fgets(line, sizeof line, out)) {
        std::string text(line);
        const size_t start = text.find_first_not_of(" \t");
        if (start == std::string::npos) continue;
        names.push_back(text.substr(start, text.find_first_of(" \t\n", start) - start));
    }
    ::pclose(out);
    return names;
}

class HeadlessProgram : public testing::TestWithParam<const char*> {};

TEST_P(HeadlessProgram, LoadsNoDesktopLibrary) {
    const fs::path program = fs::path(KX_BINARY_DIR) / "bin" / GetParam();
    ASSERT_TRUE(fs::exists(program)) << program;
    const std::vector<std::string> libraries = LoadedLibraries(program);
    ASSERT_FALSE(libraries.empty()) << "ldd printed nothing for " << program;
    std::vector<std::string> desktop;
    for (const std::string& name : libraries)
        if (std::regex_search(name, kDesktopLibrary)) desktop.push_back(name);
    EXPECT_EQ(desktop, std::vector<std::string>{}) << GetParam() << " needs the desktop";
}

INSTANTIATE_TEST_SUITE_P(ServerPackage, HeadlessProgram, testing::Values("KxSrv4", "schemer", "kxdblist"),
                         [](const auto& info) { return std::string(info.param); });

// The check itself tells a desktop program from a headless one.
TEST(HeadlessCheck, FindsQtsGuiInTheClient) {
    const fs::path client = fs::path(KX_BINARY_DIR) / "bin" / "Kartex4";
    ASSERT_TRUE(fs::exists(client)) << client;
    bool found = false;
    for (const std::string& name : LoadedLibraries(client)) found = found || std::regex_search(name, kDesktopLibrary);
    EXPECT_TRUE(found);
}

}  // namespace
