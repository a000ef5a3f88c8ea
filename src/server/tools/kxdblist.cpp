// kxdblist ALIAS DATABASE [USER] [DESCRIPTION]
// Writes (or rewrites) the entry ALIAS of the server's database list
// conn_srv.xml in the program folder: a Firebird database, public, with the
// password of the environment variable KX_DB_PASSWORD in its stored form.
// The password is never taken from the command line, where other users of
// the machine could read it. USER defaults to SYSDBA; an entry without a
// user is refused, as the server accepts no login to it. A new CONNECTION
// gets the port of [Server] Port in ProductSrv.ini next to the program.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "common/files/folders.h"
#include "common/protocol/server_db_list.h"
#include "common/protocol/server_ini.h"
#include "common/text/program_locale.h"

int main(int argc, char** argv) {
    kx::SetUpProgramLocale();
    if (argc < 3 || argc > 5) {
        std::fprintf(stderr, "usage: kxdblist ALIAS DATABASE [USER] [DESCRIPTION]  (password in KX_DB_PASSWORD)\n");
        return 2;
    }
    try {
        kx::TSrvDatabaseEntry entry;
        entry.Alias = argv[1];
        entry.Database = argv[2];
        entry.UserName = argc > 3 ? argv[3] : "SYSDBA";
        entry.Description = argc > 4 ? argv[4] : "";
        entry.Platform = "Firebird";
        entry.CharSet = "WIN1250";
        if (!entry.HasUser()) {
            std::fprintf(stderr, "kxdblist: an entry needs a user name: %s\n",
                         std::string(kx::kEntryWithoutUserText).c_str());
            return 2;
        }
        const char* password = std::getenv("KX_DB_PASSWORD");
        entry.SetPassword(password != nullptr ? password : "");
        const std::string port = kx::ReadServerIniFile(kx::GetServerIniFileName()).Port;
        const std::string list = kx::GetServerDbListFileName();
        kx::SaveServerDatabaseToFile(list, entry, "", port);
        std::printf("%s lists %s as %s\n", list.c_str(), entry.Database.c_str(), entry.Alias.c_str());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kxdblist: %s\n", e.what());
        return 1;
    }
}
