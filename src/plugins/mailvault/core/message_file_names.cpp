// The names of message files and the texts of their errors (the parts of
// the message files that speak the user's language).
#include <algorithm>
#include <filesystem>

#include "common/language/language_manager.h"
#include "common/text/text_case.h"
#include "plugins/mailvault/core/message_file.h"

namespace mailvault {
namespace {

bool AllDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::string MessageFileName(const TVXMessage& message) {
    if (message.dmID().empty())
        return "mss_" + std::to_string(message.ObjectKey.SolID) + "_" + std::to_string(message.ObjectKey.ID) + ".dzb";
    if (!AllDigits(message.dmID()))
        throw kx::EKxError(kx::LangFormat("ERR_MESSAGE_ID", {message.dmID()}, "Neplatné ID datové zprávy: %s"));
    return "msg_" + message.dmID() + ".dzb";
}

std::string MessageFilePath(const std::string& folder, const TVXMessage& message) {
    return (std::filesystem::path(folder) / MessageFileName(message)).string();
}

std::string MessageFileErrorText(const std::exception& error) {
    const std::string message = error.what();
    return kx::LangConst(kx::AsciiUpperCase(message), message);
}

}  // namespace mailvault
