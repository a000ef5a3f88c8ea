#pragma once
// Writing a whole file so that readers see either the old or the new content,
// never a half-written one: the bytes go to a temporary file in the same
// folder, are flushed to disk and then renamed over the target.
#include <filesystem>
#include <string>
#include <string_view>

#include "common/errors.h"

namespace kx {

class EFileError : public EKxError {
public:
    using EKxError::EKxError;
};

// Creates missing parent folders. Raises EFileError (the target untouched,
// the temporary file removed) when anything fails.
void WriteFileAtomic(const std::filesystem::path& file, std::string_view bytes);

// Whole file as bytes; raises EFileError when it cannot be read.
std::string ReadFileBytes(const std::filesystem::path& file);

}  // namespace kx
