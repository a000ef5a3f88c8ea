/*
 * Looks up the server's texts one caller at a time under a shared lock, and keeps the two words
 * for Boolean values in static strings.
 */
#include "server/runtime/daemon/server_texts.h"

#include <mutex>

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

std::mutex& LookupLock() {
    static std::mutex lock;
    return lock;
}

}  // namespace

std::string ServerText(const TServerText& text) {
    std::lock_guard guard(LookupLock());
    return LangConst(text.Id, text.Default);
}

std::string ServerFormat(const TServerText& text, std::span<const FormatArg> args) {
    std::lock_guard guard(LookupLock());
    return LangFormat(text.Id, args, text.Default);
}

const std::string& BooleanYesText() { return YesText(); }
const std::string& BooleanNoText() { return NoText(); }

// The strings are replaced without a lock while the getters hand out references to them: call it
// before other threads read them.
void SetBooleanTexts(std::string yes, std::string no) {
    YesText() = std::move(yes);
    NoText() = std::move(no);
}

}  // namespace kx
