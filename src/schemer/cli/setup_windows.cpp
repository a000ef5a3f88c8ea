/*
 * Loads the setup library at run time and looks up its three entry points; a failure on the way
 * ends in the exception that Unavailable builds.
 */
#include "setup_windows.h"

#include <dlfcn.h>

#include <stdexcept>

#include "common/files/folders.h"

namespace kx::schemer::cli {
namespace {

std::runtime_error Unavailable(const std::string& why) {
    return std::runtime_error("the setup windows are not available (" + SetupLibraryFile() +
                              ", installed with the desktop client): " + why);
}

template <typename TEntry>
TEntry Entry(void* library, const char* name) {
    // The type comes from the declaration in the header, the symbol only from the text of name, so
    // the library has to export it unmangled.
    auto entry = reinterpret_cast<TEntry>(dlsym(library, name));
    if (!entry) throw Unavailable(std::string("no entry point ") + name);
    return entry;
}

}  // namespace

std::string SetupLibraryFile() { return kx::GetLibraryFolder() + "libSchemer.so"; }

// The library stays loaded to the end of the program: Qt's exit handlers
// live in what it loads.
TSetupWindows LoadSetupWindows() {
    // RTLD_NOW makes an unresolved symbol fail here, with a message, and not in the middle of a
    // window.
    void* library = dlopen(SetupLibraryFile().c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) throw Unavailable(dlerror());
    TSetupWindows windows;
    windows.DbSetup = Entry<decltype(windows.DbSetup)>(library, "dbSetup");
    windows.DbsSetup = Entry<decltype(windows.DbsSetup)>(library, "dbsSetup");
    windows.InsSetup = Entry<decltype(windows.InsSetup)>(library, "insSetup");
    return windows;
}

}  // namespace kx::schemer::cli
