#include "client/ui/browser/active_content.h"

#include <QWebEngineProfile>
#include <QWebEngineSettings>

#include <optional>

#include "client/ui/browser/kx_web_browser.h"
#include "common/files/registry_store.h"

namespace kx {
namespace {

constexpr std::string_view kLockdownKey =
    "Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\FEATURE_LOCALMACHINE_LOCKDOWN";
constexpr std::string_view kZoneKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\\Zones\\0";
constexpr std::string_view kLockdownZoneKey =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\\Lockdown_Zones\\0";
constexpr const char* kActions[] = {"1200", "1400", "1407"};
constexpr int32_t kApprovedControls = 0x10000;

// A value of the user, else of the machine; nullopt when neither has it.
// Two reads with different defaults tell a missing value from a stored one.
std::optional<int32_t> ReadValue(std::string_view key, const std::string& name) {
    for (const TRegRoot root : {TRegRoot::CurrentUser, TRegRoot::LocalMachine}) {
        const int32_t a = RegReadIntegerEx(root, key, name, 0);
        const int32_t b = RegReadIntegerEx(root, key, name, 1);
        if (a == b) return a;
    }
    return std::nullopt;
}

}  // namespace

bool IsIE5OrLater() { return true; }

bool IsLocalActiveContentAllowed(const std::string& programFileName) {
    try {
        std::optional<int32_t> lockdown = ReadValue(kLockdownKey, programFileName);
        if (!lockdown) lockdown = ReadValue(kLockdownKey, "iexplore.exe");
        const std::string_view key = lockdown.value_or(0) == 1 ? kLockdownZoneKey : kZoneKey;
        const int32_t a1200 = ReadValue(key, "1200").value_or(0);
        if (a1200 != 0 && a1200 != kApprovedControls) return false;
        if (ReadValue(key, "1400").value_or(1) != 0) return false;
        return ReadValue(key, "1407").value_or(0) == 0;
    } catch (...) {
        return false;
    }
}

bool SetLocalActiveContentAllowed(const std::string& programFileName, bool allow) {
    try {
        const int32_t policy = allow ? 0 : 3;
        bool ok = true;
        if (RegKeyExistsEx(TRegRoot::CurrentUser, kLockdownKey)) {
            ok = RegWriteIntegerEx(TRegRoot::CurrentUser, kLockdownKey, programFileName, allow ? 0 : 1) && ok;
            for (const char* action : kActions)
                ok = RegWriteIntegerEx(TRegRoot::CurrentUser, kLockdownZoneKey, action, policy) && ok;
        }
        for (const char* action : kActions)
            ok = RegWriteIntegerEx(TRegRoot::CurrentUser, kZoneKey, action, policy) && ok;
        ApplyStoredActiveContent(BrowserProfile());
        return ok;
    } catch (...) {
        return false;
    }
}

void ApplyLocalActiveContent(QWebEngineProfile* profile, bool allowed) {
    if (!profile) return;
    QWebEngineSettings* settings = profile->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, allowed);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, allowed);
    settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, allowed);
}

void ApplyStoredActiveContent(QWebEngineProfile* profile) {
    ApplyLocalActiveContent(profile, IsLocalActiveContentAllowed(kBrowserProgramName));
}

}  // namespace kx
