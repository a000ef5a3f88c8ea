/*
 * Loads the settings, hands them to the HTTP transport and carries out one SOAP call at a time.
 * The constructor passes on proxy login, time-outs and size bound once, so the transport keeps
 * those values for the module's life. Call picks the endpoint, posts the request, sorts the HTTP
 * status and parses the body into the caller's reply object. The login has to be given through
 * SetUserAndPass before a call that needs it.
 */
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
            // The connect limit may not exceed the total: Timeout=10 gives 10 and 10, Timeout=60
            // gives 60 in total and leaves connecting at 15. Zero or a negative value keeps both
            // defaults.
            s.connectTimeout = std::min<long>(s.connectTimeout, timeout);
        }
        int32_t maxAnswer = ini.ReadInteger("Connect", "MaxAnswerMB", 0);
        if (maxAnswer > 0)
            s.maxAnswerMB = maxAnswer;
    } catch (const kx::EKxError&) {
        // An unreadable file counts as missing.
        s = TVXSettings();
    }
    return s;
}

std::string VXIniFileName() {
    Dl_info info{};
    // The address of a function in this library leads dladdr to the file that contains it.
    if (dladdr(reinterpret_cast<void*>(&VXIniFileName), &info) == 0 || info.dli_fname == nullptr)
        return "VX.ini";
    std::filesystem::path lib = std::filesystem::absolute(info.dli_fname);
    return (lib.parent_path() / "VX.ini").string();
}

TDataModule2::TDataModule2(TVXSettings settings) : settings_(std::move(settings)) {
    http_.SetProxyLogin(settings_.proxyUser, settings_.proxyPass);
    http_.SetTimeouts(settings_.connectTimeout, settings_.totalTimeout);
    // The cast comes first so that the product is computed in size_t; 2048 MB would already
    // overflow a 32-bit int. The default 100 gives 104857600 bytes.
    http_.SetMaxReply(static_cast<size_t>(settings_.maxAnswerMB) * 1024 * 1024);
}

void TDataModule2::SetUserAndPass(const std::string& user, const std::string& password) {
    http_.SetLogin(user, password);
}

std::string TDataModule2::Endpoint(TVXService service) const {
    // Any service other than Search and Info falls through to the operations address.
    const std::string& addr = service == TVXService::Search ? settings_.addrMailvault
                              : service == TVXService::Info ? settings_.addrInfo
                                                            : settings_.addrOperations;
    if (!addr.empty())
        return addr;
    return std::string(kDefaultServiceHost) + ServicePath(service);
}

kx::XmlNode TDataModule2::Call(TVXService service, const TSoapRequest& request, TSoapAnswer& reply) {
    THttpReply answer;
    try {
        answer = http_.Post(Endpoint(service), request.Text());
    } catch (const EVXReplyTooLarge&) {
        throw EVXError("The answer of " + request.OperationName() + " is too large: more than " +
                       std::to_string(settings_.maxAnswerMB) + " MB (MaxAnswerMB in VX.ini).");
    }
    // A SOAP fault comes with status 500; any other error status is the
    // transport's failure.
    if (answer.status != 200 && answer.status != 500)
        throw EVXTransportError("HTTP status " + std::to_string(answer.status) + " from " + Endpoint(service));
    try {
        reply = TSoapAnswer::Read(answer.body);
    } catch (const EVXSoapFault&) {
        if (answer.status != 200)
            throw EVXTransportError("HTTP status " + std::to_string(answer.status) + " from " + Endpoint(service));
        throw;
    }
    return ResponseElement(reply, request.OperationName());
}

}  // namespace vx
