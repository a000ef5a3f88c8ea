#pragma once
// The server's engine for the vendor's web update service: fetches the
// version document, stores it for the version reminders and writes the
// version-information reply (VERSION_INFO) that clients show on their update
// and about pages.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kx {

inline constexpr std::string_view kDefaultUpdateService = "versions.xml";
// Largest version document or setup file the server downloads.
inline constexpr int64_t kDefaultMaxUpdateDownload = 512LL * 1024 * 1024;

// Section [Updates] of ProductSrv.ini.
struct TUpdateSettings {
    std::string WWW;
    std::string service;
    int64_t MaxDownload = kDefaultMaxUpdateDownload;  // key MaxDownload, bytes
};
TUpdateSettings ReadUpdateSettings(const std::string& serverIni);

// What the reply tells of the database; each call raises on a query error.
class TVersionInfoDb {
public:
    struct Solution {
        std::string solId, solVersion, name;
        std::optional<std::string> note;
    };
    virtual ~TVersionInfoDb() = default;
    virtual std::optional<std::string> DbVersion() = 0;
    virtual std::vector<Solution> Solutions() = 0;
};

class TWWWEngine4 {
public:
    explicit TWWWEngine4(TUpdateSettings settings) : settings_(std::move(settings)) {}

    // db may be none: the reply then says so in DB_VERSION_ERROR.
    void SetContext(std::string serverVersion, TVersionInfoDb* db);

    // Fetches the version document. With cfg=1 the address and service come
    // from the settings (a parameter is used only where the setting is
    // empty), else from the parameters. On failure document is a VERSIONS
    // document whose WWW_ERROR tells why, and error the same. Never raises.
    bool GetWWWVersions(std::string_view params, std::string& document, std::string& error);

    // The VERSION_INFO reply from the files of dataFolder; false and the
    // reason when it could not be written.
    bool WriteVersionInfo(const std::string& dataFolder, std::string& reply, std::string& error);

    const TUpdateSettings& Settings() const { return settings_; }

private:
    TUpdateSettings settings_;
    std::string serverVersion_;
    TVersionInfoDb* db_ = nullptr;
};

// The VERSIONS document that carries a fetch error.
std::string VersionsErrorDocument(std::string_view error);

}  // namespace kx
