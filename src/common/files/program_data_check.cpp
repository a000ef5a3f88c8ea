#include "common/files/program_data_check.h"

#include <filesystem>
#include <system_error>

#include "common/files/folders.h"
#include "common/text/text_case.h"

namespace kx {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kCzech =
    "Program nenašel svá data ve složce „%1“: chybí v ní jazykové soubory (Langs/*.xml). "
    "Složka dat se řídí umístěním programu; jinou určí proměnná prostředí KX_PROGRAM_DIR "
    "(složka programu, data leží ve složce nad ní).";
constexpr std::string_view kEnglish =
    "The program did not find its data in the folder \"%1\": its language files (Langs/*.xml) are missing. "
    "The data folder follows from where the program lies; the environment variable KX_PROGRAM_DIR sets "
    "another (the program folder; the data lie in the folder above it).";

}  // namespace

bool ProgramDataFound(const std::string& appRoot) {
    std::error_code ec;
    for (fs::directory_iterator it(fs::path(appRoot) / "Langs", ec), end; !ec && it != end; it.increment(ec)) {
        if (SameTextAscii(it->path().extension().string(), ".xml") && it->is_regular_file(ec)) return true;
    }
    return false;
}

std::optional<std::string> MissingProgramDataText(std::string_view languageFile) {
    const std::string root = GetAppRootFolder();
    if (ProgramDataFound(root)) return std::nullopt;
    const bool english = AsciiLowerCase(std::string(languageFile)).rfind("english", 0) == 0;
    std::string text(english ? kEnglish : kCzech);
    text.replace(text.find("%1"), 2, root);
    return text;
}

}  // namespace kx
