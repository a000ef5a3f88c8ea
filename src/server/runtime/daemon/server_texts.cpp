#include "server/runtime/daemon/server_texts.h"

#include "common/language/language_manager.h"

namespace kx {
namespace {

std::string& YesText() {
    static std::string text = "Ano";
    return text;
}

std::string& NoText() {
    static std::string text = "Ne";
    return text;
}

}  // namespace

std::string ServerText(const TServerText& text) { return LangConst(text.Id, text.Default); }

const std::string& BooleanYesText() { return YesText(); }
const std::string& BooleanNoText() { return NoText(); }

void SetBooleanTexts(std::string yes, std::string no) {
    YesText() = std::move(yes);
    NoText() = std::move(no);
}

}  // namespace kx
