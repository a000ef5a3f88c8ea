/*
 * Builds a temporary program folder and the environment that leads a manager to it. The
 * constructor writes all the files, Environment() derives its lines from the same paths, and
 * Apply() sets them in the calling process, so it has to run before the code under test looks them
 * up.
 */
#include "manager_folder.h"

#include <cstdlib>

#include "common/protocol/server_db_list.h"
#include "support/language_files.h"
#include "support/server_process.h"

namespace kx::test {

namespace fs = std::filesystem;

TManagerFolder::TManagerFolder(int port) {
    fs::create_directories(Bin());
    fs::create_directories(Units());
    fs::create_directories(temp_ / "fakebin");
    CopyLanguageFiles(temp_ / "Langs");
    fs::create_symlink(TServerProcess::ProgramPath(), Bin() / "KxSrv4");
    WriteFile(Ini(), "[Server]\nPort=" + std::to_string(port) + "\nAddr=127.0.0.1\n[Misc]\nLanguage=english.xml\n");
    // Appends instead of overwriting, so the log keeps the calls in order, one line each.
    WriteFile(temp_ / "fakebin" / "systemctl", "#!/bin/sh\necho \"$@\" >> '" + SystemctlLog().string() + "'\n");
    fs::permissions(temp_ / "fakebin" / "systemctl", fs::perms::owner_all);
    for (const char* alias : {"kartex4", "firma"}) {
        TSrvDatabaseEntry entry;
        entry.Alias = alias;
        entry.Database = (temp_ / (std::string(alias) + ".fdb")).string();
        entry.Platform = "Firebird";
        entry.UserName = "SYSDBA";
        entry.CharSet = "WIN1250";
        SaveServerDatabaseToFile((Bin() / "conn_srv.xml").string(), entry, "", std::to_string(port));
    }
}

std::vector<std::string> TManagerFolder::Environment() const {
    // The fakebin folder goes in front, so its systemctl is found first while other tools still
    // resolve through the inherited path.
    const char* path = std::getenv("PATH");
    return {"KX_PROGRAM_DIR=" + Bin().string(),
            "KX_USER_DIR=" + (temp_ / "User").string(),
            "KX_COMMON_DIR=" + (temp_ / "Common").string(),
            "XDG_CONFIG_HOME=" + (temp_ / "config").string(),
            "KX_SYSTEMD_DIR=" + Units().string(),
            "PATH=" + (temp_ / "fakebin").string() + ":" + (path ? path : "/usr/bin:/bin")};
}

void TManagerFolder::Apply() const {
    for (const std::string& line : Environment()) {
        // Splits at the first equals sign, so a value may itself contain one.
        const size_t eq = line.find('=');
        ::setenv(line.substr(0, eq).c_str(), line.substr(eq + 1).c_str(), 1);
    }
}

}  // namespace kx::test
