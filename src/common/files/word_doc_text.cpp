#include "common/files/word_doc_text.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/files/process_utils.h"
#include "common/text/str_utils.h"

namespace kx {

bool WordDocToText(const std::string& fileName, const std::string& outFile, std::string& text, std::string& error) {
    const int fd = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = "Temporary file failed. (" + outFile + ")";
        return false;
    }
    TChildProcess child;
    const int started = child.Start({{"antiword", "-m", "UTF-8.txt", "-w", "0", fileName}, {}, fd, {}});
    ::close(fd);
    if (started != 0) {
        error = "antiword: " + std::string(std::strerror(started));
        std::filesystem::remove(outFile);
        return false;
    }
    child.Wait();
    {
        std::ifstream in(outFile, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::error_code ec;
    std::filesystem::remove(outFile, ec);
    if (child.ExitCode() != 0) {
        error = TrimWhiteSpace(text);
        text.clear();
        return false;
    }
    return true;
}

}  // namespace kx
