#include "server/providers/firebird/fb_engine_hold.h"

#include <dlfcn.h>
#include <firebird/Interface.h>
#include <ibase.h>

#include <mutex>

namespace kx::fb {

namespace {

constexpr const char* kEngineLibrary = "libEngine12.so";
constexpr const char* kEngineProvider = "Engine12";

std::mutex& HoldMutex() {
    static std::mutex mutex;
    return mutex;
}

// The plugin set that keeps the engine configured, while it is held.
Firebird::IPluginSet*& HeldSet() {
    static Firebird::IPluginSet* set = nullptr;
    return set;
}

// The client library's shutdown waits until no provider is configured any
// more: the engine is let go once the shutdown has been agreed to (a
// shutdown refused, as on a signal the program handles, keeps it).
int LetEngineGo(const int, const int, void*) {
    std::lock_guard lock(HoldMutex());
    if (HeldSet()) HeldSet()->release();
    HeldSet() = nullptr;
    return 0;
}

// The client library releases a provider a minute after its last attachment
// closed, and with it shuts the engine down for good: loaded again into the
// same process it refuses every attachment ("connection shutdown"). So the
// first server that was idle for a minute never let anybody log in again.
// A plugin set of our own that names the engine holds its configured plugin,
// so that release never comes while the process runs.
Firebird::IPluginSet* EngineProviderSet() {
    Firebird::IMaster* master = Firebird::fb_get_master_interface();
    Firebird::IStatus* errors = master->getStatus();
    Firebird::CheckStatusWrapper status(errors);
    Firebird::IPluginSet* set = master->getPluginManager()->getPlugins(
        &status, Firebird::IPluginManager::TYPE_PROVIDER, kEngineProvider, nullptr);
    const bool failed = status.getState() & Firebird::IStatus::STATE_ERRORS;
    errors->dispose();
    if (set && (failed || !set->getName())) {
        set->release();
        return nullptr;
    }
    return failed ? nullptr : set;
}

}  // namespace

void HoldEmbeddedEngine() {
    static bool registered = false;
    std::lock_guard lock(HoldMutex());
    if (HeldSet()) return;
    // The engine is loaded by the first embedded attachment only.
    void* engine = dlopen(kEngineLibrary, RTLD_NOW | RTLD_NOLOAD);
    if (!engine) return;
    dlclose(engine);
    // Unloading the engine from the client library's own thread while the
    // process ends raced the loader's clean-up and crashed finished
    // processes: the library stays until the loader ends it at exit.
    dlopen(kEngineLibrary, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    if (!registered) {
        ISC_STATUS_ARRAY status{};
        registered = fb_shutdown_callback(status, LetEngineGo, fb_shut_preproviders, nullptr) == 0;
        if (!registered) return;
    }
    HeldSet() = EngineProviderSet();
}

}  // namespace kx::fb
