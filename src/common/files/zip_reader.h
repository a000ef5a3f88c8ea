#pragma once
// Members of a zip archive held in memory (Office Open XML documents and
// workbooks), read with libzip. A member larger than the limit is refused.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kx {

class TZipReader {
public:
    static constexpr size_t kMaxMemberSize = 256 * 1024 * 1024;

    // The bytes must outlive the reader. error() tells why when !isOpen().
    explicit TZipReader(std::string_view bytes);
    ~TZipReader();
    TZipReader(const TZipReader&) = delete;
    TZipReader& operator=(const TZipReader&) = delete;

    bool isOpen() const { return archive_ != nullptr; }
    const std::string& error() const { return error_; }
    // The member's bytes; nullopt (and error()) when it is missing, too
    // large or unreadable.
    std::optional<std::string> read(const std::string& name);

private:
    struct TArchive;
    std::unique_ptr<TArchive> archive_;
    std::string error_;
};

}  // namespace kx
