#include "office.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "fbclient/fb_statement.h"
#include "record_draws.h"
#include "support/fb_test_db.h"
#include "support/protocol_exchange.h"

namespace kx::bench::workload {

namespace {

bool ForcedWritesOfRun() {
    const char* v = std::getenv("KX_BENCH_FORCED_WRITES");
    return !(v && std::string(v) == "off");
}

}  // namespace

std::string Alias(const std::string& user) { return "office_" + user; }

TOffice& Office() {
    static std::unique_ptr<TOffice> office = [] {
        auto o = std::make_unique<TOffice>();
        o->Db = MadeWorkloadDb(RecordsOfRun());
        o->Kept = std::filesystem::path(o->Db.Path).parent_path();
        const std::string copy = (o->Server.Root() / "office.fdb").string();
        std::filesystem::copy_file(o->Db.Path, copy);
        o->Db.Path = copy;
        o->ForcedWrites = ForcedWritesOfRun();
        test::SetForcedWrites(copy, o->ForcedWrites);
        for (const std::string& user : o->Db.Users)
            test::ListServerDatabase(o->Server, Alias(user), copy, test::kListedPassword, user);
        o->Seed = SeedOfRun();
        o->Mix = ClerkMix(o->Db, o->Seed);
        return o;
    }();
    return *office;
}

void StartServer(TOffice& o) {
    // The floor's saves left the rows' old versions behind, which the first
    // read of each row would clear away (cooperative garbage collection
    // writes pages): cleared now, the server reads the database as the
    // floor did.
    {
        TFbDirect db(o.Db.Path, "WIN1250");
        db.Start();
        TFbStatement(db.Db(), db.Tr(), "select count(*) from OBJECT_PROPS").Run({});
        db.Commit();
    }
    // The server as installed: its language files beside it.
    test::TServerStart start;
    start.CopyLanguages = true;
    if (o.Server.Start(start)) return;
    std::fprintf(stderr, "KxSrv4 did not start: %s\n", o.Server.Error().c_str());
    std::exit(1);
}

namespace {

// Whether the file left the page cache since it was last read whole.
bool g_dropped = false;

int OpenOrExit(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        std::perror(path.c_str());
        std::exit(1);
    }
    return fd;
}

}  // namespace

void DropFromPageCache(const std::string& path) {
    const int fd = OpenOrExit(path);
    ::fdatasync(fd);
    if (posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED) != 0) std::fprintf(stderr, "posix_fadvise failed on %s\n", path.c_str());
    ::close(fd);
    g_dropped = true;
}

void KeepInPageCache(const std::string& path) {
    if (!g_dropped) return;
    const int fd = OpenOrExit(path);
    std::vector<char> buffer(1 << 20);
    while (::read(fd, buffer.data(), buffer.size()) > 0) {
    }
    ::close(fd);
    g_dropped = false;
}

}  // namespace kx::bench::workload
