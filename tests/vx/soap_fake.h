#pragma once
// The loopback SOAP fake (soap_fake.py) as a child process for one test:
// started with a mode, its port read from its first line, stopped at the end.
// The requests it received are read back from its log folder.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/temp_dir.h"

extern char** environ;

namespace kx::test {

struct TFakeRequest {
    std::string path;
    std::map<std::string, std::string> headers;
    std::string body;
    std::string peer;  // the client's port: one per connection
};

class TSoapFake {
public:
    explicit TSoapFake(const std::string& mode = "ok", const std::string& cert = {}, const std::string& key = {}) {
        std::vector<std::string> args;
        if (!cert.empty())
            args = {"--cert", cert, "--key", key};
        Spawn(mode, args);
    }
    // Mode "large": answers whose contents, signatures or lists have size
    // bytes or entries (see soap_fake.py).
    TSoapFake(const std::string& mode, size_t size) { Spawn(mode, {"--size", std::to_string(size)}); }
    // Answers of the operations held wait until Release (a slow service).
    TSoapFake(const std::string& mode, const std::vector<std::string>& held) {
        std::vector<std::string> args = {"--release", ReleaseFile()};
        for (const std::string& operation : held) {
            args.push_back("--hold");
            args.push_back(operation);
        }
        Spawn(mode, args);
    }
    ~TSoapFake() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    TSoapFake(const TSoapFake&) = delete;
    TSoapFake& operator=(const TSoapFake&) = delete;

    int Port() const { return port_; }
    // The held answers go out, and later ones are not held.
    void Release() const {
        if (FILE* file = std::fopen(ReleaseFile().c_str(), "w")) std::fclose(file);
    }
    std::string Url(const std::string& path, const std::string& scheme = "http") const {
        return scheme + "://127.0.0.1:" + std::to_string(port_) + path;
    }
    // VX.ini's [Connect] lines with all three services at the fake.
    std::string ConnectIni() const {
        return "[Connect]\nMailvault=" + Url("/VX/df") + "\nInfo=" + Url("/VX/dx") + "\nOperations=" + Url("/VX/dz") +
               "\n";
    }

    std::vector<TFakeRequest> Requests() const {
        std::vector<TFakeRequest> list;
        for (int n = 1;; ++n) {
            char stem[16];
            std::snprintf(stem, sizeof stem, "%03d", n);
            std::filesystem::path base = log_.path() / "requests" / stem;
            if (!std::filesystem::exists(base.string() + ".path"))
                break;
            TFakeRequest r;
            r.path = ReadFile(base.string() + ".path");
            r.body = ReadFile(base.string() + ".body");
            r.peer = ReadFile(base.string() + ".peer");
            std::string headers = ReadFile(base.string() + ".headers");
            size_t start = 0;
            while (start < headers.size()) {
                size_t end = headers.find('\n', start);
                std::string line = headers.substr(start, end - start);
                size_t colon = line.find(": ");
                if (colon != std::string::npos)
                    r.headers[line.substr(0, colon)] = line.substr(colon + 2);
                start = end == std::string::npos ? headers.size() : end + 1;
            }
            list.push_back(std::move(r));
        }
        return list;
    }

private:
    std::string ReleaseFile() const { return (log_.path() / "release").string(); }
    void Spawn(const std::string& mode, const std::vector<std::string>& extra) {
        std::string script = std::string(KX_SOURCE_DIR) + "/tests/vx/soap_fake.py";
        std::vector<std::string> args = {"python3", script, "--log", (log_.path() / "requests").string(), "--mode", mode};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        int fds[2];
        if (pipe(fds) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        if (posix_spawnp(&pid_, "python3", &actions, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        FILE* out = fdopen(fds[0], "r");
        char line[128] = {};
        if (out != nullptr && std::fgets(line, sizeof line, out) != nullptr)
            std::sscanf(line, "PORT %d", &port_);
        if (out != nullptr)
            std::fclose(out);
    }

    TempDir log_;
    pid_t pid_ = -1;
    int port_ = 0;
};

}  // namespace kx::test
