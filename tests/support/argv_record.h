#pragma once
// Reading what the argument recorder program (argv_recorder/) wrote: its
// working folder, then its arguments, one per line.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kx::test {

struct ArgvRecord {
    std::string currentDir;
    std::vector<std::string> argv;
};

// The record in file, nullopt while it does not exist.
std::optional<ArgvRecord> ReadArgvRecord(const std::filesystem::path& file);
// Polls for the record (the recorder writes it whole) until a deadline of a
// few seconds; nullopt when it never came.
std::optional<ArgvRecord> WaitForArgvRecord(const std::filesystem::path& file);

}  // namespace kx::test
