#pragma once
// A compiled help file (.chm) of the pages given (path inside the file,
// text), made with the build machine's help compiler chmcmd.
#include <gtest/gtest.h>

#include <QProcess>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "support/temp_dir.h"

namespace kx::test {

inline void CompileHelpFile(const std::filesystem::path& chmFile,
                            const std::vector<std::pair<std::string, std::string>>& pages) {
    namespace fs = std::filesystem;
    TempDir work;
    std::string project = "[OPTIONS]\nCompiled file=" + chmFile.filename().string() + "\n\n[FILES]\n";
    for (const auto& [path, text] : pages) {
        fs::create_directories((work.path() / path).parent_path());
        std::ofstream(work.path() / path) << text;
        project += path + "\n";
    }
    std::ofstream(work.path() / "help.hhp") << project;
    QProcess compiler;
    compiler.setWorkingDirectory(QString::fromStdString(work.path().string()));
    compiler.start("chmcmd", {"help.hhp"});
    ASSERT_TRUE(compiler.waitForFinished(60000));
    fs::create_directories(chmFile.parent_path());
    fs::copy_file(work.path() / chmFile.filename(), chmFile, fs::copy_options::overwrite_existing);
}

}  // namespace kx::test
