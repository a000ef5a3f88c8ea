#pragma once
// Writing a whole file so that readers see either the old or the new content,
// never a half-written one: the bytes go to a temporary file in the same
// folder, are flushed to disk and then renamed over the target. Settings files
// (INI, registry store) also take a folder lock around their
// read-modify-write, so two processes editing one file keep each other's changes.
#include <filesystem>
#include <string>
#include <string_view>

#include "common/logging/errors.h"

namespace kx {

class EFileError : public EKxError {
public:
    using EKxError::EKxError;
};

// Who may read a newly created file. An existing file always keeps its mode
// (and, where we may, its owner); Private creates new files readable by their
// owner only (mode 0600), for settings files that hold passwords.
enum class TFileAccess { Shared, Private };

// Creates missing parent folders. A symbolic link is followed, so the file it
// names is replaced and the link stays. Raises EFileError (the target
// untouched, the temporary file removed) when anything fails.
void WriteFileAtomic(const std::filesystem::path& file, std::string_view bytes,
                     TFileAccess access = TFileAccess::Shared);

// Whole file as bytes; raises EFileError when it cannot be read.
std::string ReadFileBytes(const std::filesystem::path& file);

// An exclusive advisory lock (flock) on the folder that holds a file, held
// for the object's lifetime. A missing folder is created first. Taking it never
// fails: when the folder cannot be opened the lock is simply not held.
class TFolderLock {
public:
    explicit TFolderLock(const std::filesystem::path& fileInFolder);
    ~TFolderLock();
    TFolderLock(const TFolderLock&) = delete;
    TFolderLock& operator=(const TFolderLock&) = delete;

private:
    int fd_ = -1;
};

}  // namespace kx
