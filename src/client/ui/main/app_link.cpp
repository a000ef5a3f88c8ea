/*
 * Turns a link's text into a command and its parameters by checking the scheme without regard to
 * case, percent-decoding the rest and cutting at the first run of blanks. Decoding comes first, so
 * an encoded blank (%20) separates words too.
 */
#include "client/ui/main/app_link.h"

#include <QByteArray>
#include <QUrl>

#include "common/text/str_utils.h"
#include "common/text/text_case.h"

namespace kx {
namespace {

constexpr std::string_view kScheme = "app:";
constexpr std::string_view kGenericCommand = "OMSCommand_Execute";

// The first word and the rest after the blanks that follow it.
TAppLink SplitFirstWord(const std::string& text) {
    const size_t blank = text.find(' ');
    if (blank == std::string::npos) return {text, {}};
    const size_t rest = text.find_first_not_of(' ', blank);
    return {text.substr(0, blank), rest == std::string::npos ? std::string() : text.substr(rest)};
}

}  // namespace

TAppLink ParseAppLink(const std::string& link) {
    if (link.size() < kScheme.size() || !SameTextAscii(link.substr(0, kScheme.size()), kScheme)) return {};
    const std::string encoded = link.substr(kScheme.size());
    const std::string text = TrimWhiteSpace(QUrl::fromPercentEncoding(QByteArray::fromStdString(encoded)).toStdString());
    TAppLink parsed = SplitFirstWord(text);
    // "app:OMSCommand_Execute%20Open%20a=1" first gives the parameters "Open a=1", which are split
    // again into "Open" and "a=1".
    if (SameTextAscii(parsed.Command, kGenericCommand)) parsed = SplitFirstWord(parsed.Params);
    return parsed;
}

}  // namespace kx
