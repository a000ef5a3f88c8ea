#include "support/security_db_seed.h"

#include <stdlib.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

#include "support/fb_test_db.h"
#include "support/made_once.h"
#include "support/schema_db.h"

namespace kx::test {

namespace fs = std::filesystem;

namespace {

constexpr char kSecurityFile[] = "security3.fdb";

// The setup program makes a database with a common folder of its own and
// so the security database there; that one goes into the cache.
void MakeTemplate(const fs::path& cached) {
    fs::create_directories(cached.parent_path());
    std::string tmpl = (cached.parent_path() / "make-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed in " + cached.parent_path().string());
    const fs::path work = tmpl;
    const ProcessResult made = RunProcess(
        {std::string(KX_BINARY_DIR) + "/bin/schemer", "--schema", SchemaFile(SchemaGeneration::V4), "--use", "DATA", "--log",
         work.string(), (work / "made.fdb").string()},
        {"KX_COMMON_DIR=" + (work / "Common").string(), "KX_USER_DIR=" + (work / "User").string()});
    std::error_code ec;
    const fs::path security = work / "Common" / "Firebird" / kSecurityFile;
    if (made.exitCode != 0 || !fs::exists(security, ec)) {
        fs::remove_all(work, ec);
        throw std::runtime_error("schemer made no security database (" + std::to_string(made.exitCode) + "):\n" +
                                 made.output);
    }
    fs::rename(security, cached, ec);
    fs::remove_all(work, ec);
}

}  // namespace

void SeedSecurityDatabase(const fs::path& commonFolder) {
    const fs::path folder = commonFolder / "Firebird";
    const fs::path target = folder / kSecurityFile;
    std::error_code ec;
    if (fs::exists(target, ec) || ec) return;
    const fs::path cached =
        fs::path(KX_BINARY_DIR) / "test-cache" / "security" / (SetupProgramsKey() + ".fdb");
    MakeOnce(cached, [&] { MakeTemplate(cached); });
    // As the engine's own folder: only we read the accounts' hashes.
    fs::create_directories(folder, ec);
    fs::permissions(folder, fs::perms::owner_all, ec);
    // Under a name of its own first, so that no program opens half a file.
    const fs::path part = folder / ".security-seed.fdb";
    if (ec || !fs::copy_file(cached, part, fs::copy_options::overwrite_existing, ec)) return;
    fs::rename(part, target, ec);
    if (ec) return;
    std::ofstream(folder / (std::string(kSecurityFile) + ".ready")) << "ready\n";
}

}  // namespace kx::test
