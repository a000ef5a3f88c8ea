/*
 * Binds two entry points of a shared library at run time and counts the callers that hold it. One
 * static record keeps the handle, the count and both pointers, and the query and call functions
 * read it afresh each time. A load call adds a reference even when nothing gets loaded, so each
 * one is paired with one release.
 */
#include "client/ui/documents/rtf/lexorra_link.h"

#include <dlfcn.h>

#include <filesystem>

#include "common/files/folders.h"
#include "common/files/trusted_files.h"

namespace kx {

namespace {

using TIsLinkRunning = bool (*)();
using TParseDelphi = int (*)(const char16_t* text, const char* kind);

struct TLexorraLibrary {
    void* Handle = nullptr;
    int Count = 0;
    TIsLinkRunning IsLinkRunning = nullptr;
    TParseDelphi ParseDelphi = nullptr;
};

TLexorraLibrary& Library() {
    static TLexorraLibrary library;
    return library;
}

}  // namespace

bool LoadLexorraAddIn() {
    TLexorraLibrary& l = Library();
    ++l.Count;
    // Without a handle, a further call tries the file again, even while other references are held.
    if (l.Handle) return true;
    const std::string path = GetModuleRelativeFileName(kLexorraAddInName);
    std::error_code ec;
    // Missing, or a file that someone else may change: not loaded, no error.
    if (!std::filesystem::is_regular_file(path, ec) || !UntrustedReason(path).empty()) return true;
    // RTLD_NOW resolves the library's undefined functions here, so a missing one fails the load
    // instead of a later call.
    l.Handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!l.Handle) return false;
    l.IsLinkRunning = reinterpret_cast<TIsLinkRunning>(::dlsym(l.Handle, "isLinkRunning"));
    l.ParseDelphi = reinterpret_cast<TParseDelphi>(::dlsym(l.Handle, "parseDelphi"));
    return true;
}

void ReleaseLexorraAddIn() {
    TLexorraLibrary& l = Library();
    if (l.Count > 0) --l.Count;
    // Of two references, the first release leaves 1 and stops here; the second goes on to unload.
    if (l.Count > 0 || !l.Handle) return;
    l.IsLinkRunning = nullptr;
    l.ParseDelphi = nullptr;
    ::dlclose(l.Handle);
    l.Handle = nullptr;
}

bool LexorraAddInAvailable() { return Library().Handle && Library().ParseDelphi; }

bool IsLexorraLinkRunning() { return Library().Handle && Library().IsLinkRunning && Library().IsLinkRunning(); }

int ShowLexorraLink(const std::u16string& text) {
    if (!Library().Handle || !Library().ParseDelphi) return 0;
    return Library().ParseDelphi(text.c_str(), "WORD");
}

int LexorraAddInReferences() { return Library().Count; }

}  // namespace kx
