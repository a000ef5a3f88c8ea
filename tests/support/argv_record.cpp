/*
 * Splits the recorder's file into the folder on its first line and the arguments after it, and can
 * repeat that every 5 ms until the file appears.
 */
#include "support/argv_record.h"

#include <chrono>
#include <fstream>
#include <thread>

namespace kx::test {

std::optional<ArgvRecord> ReadArgvRecord(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return std::nullopt;
    ArgvRecord record;
    std::getline(in, record.currentDir);
    for (std::string line; std::getline(in, line);) record.argv.push_back(line);
    return record;
}

std::optional<ArgvRecord> WaitForArgvRecord(const std::filesystem::path& file) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        // A file that opens counts as complete, because the recorder renames it into place.
        if (auto record = ReadArgvRecord(file)) return record;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return std::nullopt;
}

}  // namespace kx::test
