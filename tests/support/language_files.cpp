#include "support/language_files.h"

#include "support/test_paths.h"

namespace kx::test {

namespace fs = std::filesystem;

void CopyLanguageFiles(const fs::path& langs) {
    fs::create_directories(langs);
    // Only the files: the plug-ins' language projects have a folder of their own.
    for (const auto& entry : fs::directory_iterator(fs::path(KX_SOURCE_DIR) / "data" / "lang"))
        if (entry.is_regular_file())
            fs::copy_file(entry.path(), langs / entry.path().filename(), fs::copy_options::overwrite_existing);
}

}  // namespace kx::test
