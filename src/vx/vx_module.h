#pragma once
// The library's module, created by LoadDM and destroyed by FreeDM: the HTTP
// transport shared by the three services and the settings of VX.ini, read
// from the library's own folder when the module is created.
#include <string>

#include "common/xml/xml_document.h"
#include "vx/vx_http.h"
#include "vx/vx_soap.h"

namespace vx {

struct TVXSettings {
    std::string addrMailvault, addrInfo, addrOperations;
    std::string proxyUser, proxyPass;
    long connectTimeout = 15;  // seconds
    long totalTimeout = 120;   // seconds; [Connect] Timeout replaces it
    // The largest answer read, in MB; [Connect] MaxAnswerMB replaces it. A
    // message of the service's largest size (20 MB of attachments) grows by
    // a third as Base64 and near twice in its signed form; this leaves room.
    int32_t maxAnswerMB = 100;
};

// The settings of an INI file; a missing or unreadable file gives the defaults.
TVXSettings ReadVXSettings(const std::string& iniFile);
// VX.ini beside the library file itself (not the host program's folder).
std::string VXIniFileName();

class TDataModule2 {
public:
    explicit TDataModule2(TVXSettings settings);

    void SetUserAndPass(const std::string& user, const std::string& password);
    const std::string& UserName() const { return http_.UserName(); }
    const std::string& Password() const { return http_.Password(); }

    // The endpoint of a service: its VX.ini address, else the default.
    std::string Endpoint(TVXService service) const;
    // Sends the request and gives the reply's <operation>Response element,
    // which lives in reply. Transport failures and HTTP error statuses
    // raise EVXTransportError, faults EVXSoapFault.
    kx::XmlNode Call(TVXService service, const TSoapRequest& request, TSoapAnswer& reply);

    const TVXSettings& Settings() const { return settings_; }

private:
    TVXSettings settings_;
    THttpTransport http_;
};

}  // namespace vx
