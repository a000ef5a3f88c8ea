#include "vx/vx_module.h"

#include <dlfcn.h>

#include <filesystem>

#include "common/files/ini_file.h"

namespace vx {

TVXSettings ReadVXSettings(const std::string& iniFile) {
    TVXSettings s;
    try {
        kx::TIniDocument ini = kx::TIniDocument::Load(iniFile);
        s.addrMailvault = ini.ReadString("Connect", "Mailvault", "");
        s.addrInfo = ini.ReadString("Connect", "Info", "");
        s.addrOperations = ini.ReadString("Connect", "Operations", "");
        s.proxyUser = ini.ReadString("Proxy", "UserName", "");
        s.proxyPass = ini.ReadString("Proxy", "Password", "");
        int32_t timeout = ini.ReadInteger("Connect", "Timeout", 0);
        if (timeout > 0) {
            s.totalTimeout = timeout;
            s.connectTimeout = std::min<long>(s.connectTimeout, timeout);
        }
    } catch (const kx::EKxError&) {
        // An unreadable file counts as missing.
        s = TVXSettings();
    }
    return s;
}

std::string VXIniFileName() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&VXIniFileName), &info) == 0 || info.dli_fname == nullptr)
        return "VX.ini";
    std::filesystem::path lib = std::filesystem::absolute(info.dli_fname);
    return (lib.parent_path() / "VX.ini").string();
}

TDataModule2::TDataModule2(TVXSettings settings) : settings_(std::move(settings)) {
    http_.SetProxyLogin(settings_.proxyUser, settings_.proxyPass);
    http_.SetTimeouts(settings_.connectTimeout, settings_.totalTimeout);
}

void TDataModule2::SetUserAndPass(const std::string& user, const std::string& password) {
    http_.SetLogin(user, password);
}

std::string TDataModule2::Endpoint(TVXService service) const {
    const std::string& addr = service == TVXService::Search ? settings_.addrMailvault
                              : service == TVXService::Info ? settings_.addrInfo
                                                            : settings_.addrOperations;
    if (!addr.empty())
        return addr;
    return std::string(kDefaultServiceHost) + ServicePath(service);
}

kx::XmlNode TDataModule2::Call(TVXService service, const TSoapRequest& request, kx::XmlDocument& reply) {
    THttpReply answer = http_.Post(Endpoint(service), request.Text());
    // A SOAP fault comes with status 500; any other error status is the
    // transport's failure.
    if (answer.status != 200 && answer.status != 500)
        throw EVXTransportError("HTTP status " + std::to_string(answer.status) + " from " + Endpoint(service));
    try {
        reply = kx::XmlDocument::LoadMemory(answer.body, "SOAP answer");
    } catch (const kx::EXmlError& e) {
        if (answer.status != 200)
            throw EVXTransportError("HTTP status " + std::to_string(answer.status) + " from " + Endpoint(service));
        throw EVXSoapFault(e.what());
    }
    return ResponseElement(reply, request.OperationName());
}

}  // namespace vx
