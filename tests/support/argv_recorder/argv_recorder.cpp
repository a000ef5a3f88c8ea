// A program for tests of the process helpers: it writes its working folder
// and its arguments, one per line, into the file named by the environment
// variable KX_ARGV_FILE, and exits with the code in KX_ARGV_EXIT (default 0).
// With KX_ARGV_BLOCK set it first reads its standard input to the end, so a
// test keeps it running until it closes the other end of a pipe.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (std::getenv("KX_ARGV_BLOCK")) {
        char buf[256];
        while (read(0, buf, sizeof buf) > 0) {
        }
    }
    if (const char* file = std::getenv("KX_ARGV_FILE")) {
        // Written beside the target and renamed, so a test that waits for
        // the file never reads half of it.
        const std::string part = std::string(file) + ".part";
        FILE* f = std::fopen(part.c_str(), "w");
        if (!f) return 99;
        char cwd[4096];
        std::fprintf(f, "%s\n", getcwd(cwd, sizeof cwd) ? cwd : "?");
        for (int i = 0; i < argc; ++i) std::fprintf(f, "%s\n", argv[i]);
        std::fclose(f);
        if (std::rename(part.c_str(), file) != 0) return 98;
    }
    const char* code = std::getenv("KX_ARGV_EXIT");
    return code ? std::atoi(code) : 0;
}
