/*
 * Sets up the temporary product folders for a crossroad test and fills the Help folder with small
 * XML sources. SetUp has to run before a page is built, since it puts the style sheet where the
 * build reads it.
 */
#include "client/ui/crossroad/crossroad_fixture.h"

#include <algorithm>

#include "common/files/folders.h"
#include "support/temp_dir.h"

namespace kx::test {

namespace fs = std::filesystem;

void CrossRoadFolders::SetUp() {
    InitClientFolders();
    fs::create_directories(Help());
    fs::copy_file(KX_CROSSROAD_XSL, fs::path(ClientFolders().TemplatesFolder) / "CrossRoad.xsl",
                  fs::copy_options::overwrite_existing);
}

void CrossRoadFolders::AddSource(const std::string& fileName) const {
    // For 7_sales.crr the stem is 7_sales and the link app:click.system.7_sales, which is how a
    // test recognises the source in a finished page.
    const std::string stem = fs::path(fileName).stem().string();
    WriteFile(Help() / fileName, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<crossroad><group caption=\"" + stem +
                                     "\"><item caption=\"Otevřít " + stem + "\" link=\"app:click.system." + stem +
                                     "\" hint=\"Zkratka\"/></group></crossroad>\n");
}

void CrossRoadFolders::AddSources(const std::vector<std::string>& fileNames) const {
    for (const std::string& name : fileNames) AddSource(name);
}

std::vector<std::string> CrossRoadFolders::FileNames(const fs::path& folder, const std::string& extension) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == extension) names.push_back(entry.path().filename().string());
    // directory_iterator gives no particular order, so the names are sorted to compare with a
    // fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace kx::test
