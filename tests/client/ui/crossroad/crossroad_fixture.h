#pragma once
// What the crossroad tests share: the product's folders in a temporary
// folder, the installation's style sheet in the user's templates folder and
// crossroad sources in the all-users Help folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/folder_roots.h"

namespace kx::test {

class CrossRoadFolders : public ::testing::Test {
protected:
    void SetUp() override;
    std::filesystem::path Help() const { return roots_.common() / "Help"; }
    // Writes a source with one group and one app: link named after it.
    void AddSource(const std::string& fileName) const;
    void AddSources(const std::vector<std::string>& fileNames) const;
    // The names of the files of the folder, sorted.
    static std::vector<std::string> FileNames(const std::filesystem::path& folder, const std::string& extension);

    TestFolderRoots roots_;
};

}  // namespace kx::test
