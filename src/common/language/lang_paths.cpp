#include "common/language/lang_paths.h"

#include <cxxabi.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <typeinfo>

#include "common/files/atomic_file.h"
#include "common/files/file_utils.h"
#include "common/text/text_case.h"

namespace kx::lang_detail {

void SortIgnoringCase(std::vector<std::string>& list) {
    std::sort(list.begin(), list.end(), [](const std::string& a, const std::string& b) {
        const int c = CompareTextAscii(a, b);
        return c != 0 ? c < 0 : a < b;
    });
}

std::vector<std::string> ListFiles(const std::string& folder, std::string_view mask) {
    std::vector<std::string> out;
    GetFilesByMask(folder, out, mask);
    SortIgnoringCase(out);
    return out;
}

std::string ResolveIgnoringCase(const std::string& folder, std::string_view name) {
    const std::string exact = WithSlash(folder) + std::string(name);
    if (FileExists(exact) || name.find_first_of("*?") != std::string_view::npos) return exact;
    for (const std::string& path : ListFiles(folder, name)) return path;
    return exact;
}

bool FileExists(const std::string& path) { return GetFileSize(path) >= 0; }

std::string ReadFilePrefix(const std::string& path, size_t maxBytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw EFileError("cannot open " + path + ": " + std::strerror(errno));
    std::string bytes(maxBytes, '\0');
    size_t got = 0;
    while (got < maxBytes) {
        const ssize_t n = ::read(fd, bytes.data() + got, maxBytes - got);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            throw EFileError("cannot read " + path + ": " + std::strerror(err));
        }
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    bytes.resize(got);
    return bytes;
}

std::string WithSlash(std::string_view folder) {
    std::string f(folder);
    if (!f.empty() && f.back() != '/') f += '/';
    return f;
}

std::string FileNameOf(std::string_view path) {
    const size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string ExceptionText(const std::exception& e) {
    const char* mangled = typeid(e).name();
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    if (const size_t colons = name.rfind("::"); colons != std::string::npos) name.erase(0, colons + 2);
    return name + " " + e.what();
}

}  // namespace kx::lang_detail
