// kxdblist ALIAS DATABASE [USER] [DESCRIPTION]
// Writes (or rewrites) the entry ALIAS of the server's database list
// conn_srv.xml in the program folder: a Firebird database, public, with the
// password of the environment variable KX_DB_PASSWORD in its stored form.
// The password is never taken from the command line, where other users of
// the machine could read it.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "common/protocol/server_db_list.h"

int main(int argc, char** argv) {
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
        const char* password = std::getenv("KX_DB_PASSWORD");
        entry.SetPassword(password != nullptr ? password : "");
        const std::string list = kx::GetServerDbListFileName();
        kx::SaveServerDatabaseToFile(list, entry, "", "4050");
        std::printf("%s lists %s as %s\n", list.c_str(), entry.Database.c_str(), entry.Alias.c_str());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kxdblist: %s\n", e.what());
        return 1;
    }
}
