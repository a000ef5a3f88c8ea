#pragma once
// An append-only text log file of the server (the server log, the client
// journals). One process writes a file at a time: the file is locked
// against other writers while it is open.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace kx {

class TLogFile {
public:
    // Creates the folder and the file when missing and opens it for
    // appending; nothing (and the reason in error) when that fails or another
    // writer holds the file.
    static std::unique_ptr<TLogFile> Open(const std::string& fileName, std::string& error);
    // The same for a new file only: taken is true when an entry of that name
    // (a file, a folder, a link) exists already; nothing is followed.
    static std::unique_ptr<TLogFile> Create(const std::string& fileName, std::string& error, bool& taken);
    ~TLogFile();
    TLogFile(const TLogFile&) = delete;
    TLogFile& operator=(const TLogFile&) = delete;

    // Writes the bytes whole; false on a write error.
    bool Append(std::string_view bytes);
    // One write of the bytes at the end of the file (created when missing),
    // whoever holds it: a line of a process that cannot have the file
    // beside the lines of the one that has it. False when it failed.
    static bool AppendOnce(const std::string& fileName, std::string_view bytes);
    int64_t Size() const { return size_; }
    const std::string& FileName() const { return fileName_; }

private:
    TLogFile(std::string fileName, int fd, int64_t size);
    static std::unique_ptr<TLogFile> OpenWith(const std::string& fileName, int flags, std::string& error);

    std::string fileName_;
    int fd_;
    int64_t size_;
};

// "yyyy-mm-dd hh:nn:ss" of now, local time.
std::string LogTimeText();
// A log text on one line: line breaks written as the two characters "\n".
std::string LogLineText(std::string_view text);

}  // namespace kx
