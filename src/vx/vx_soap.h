#pragma once
// SOAP 1.1 document/literal messages of the three data box services, written
// and read with libxml2: every element of the body is qualified by the
// service namespace and matched by namespace and local name.
#include <string>

#include "common/xml/xml_document.h"
#include "vx/vx_answer.h"
#include "vx/vx_fields.h"

namespace vx {

inline constexpr const char* kSoapEnvNs = "http://schemas.xmlsoap.org/soap/envelope/";
// The service's target namespace, and the host of its default endpoints.
inline constexpr const char* kServiceNs = "https://ws1.mailvault.example/v20";
inline constexpr const char* kDefaultServiceHost = "https://ws1.mailvault.example";

enum class TVXService { Search, Info, Operations };

// Default endpoint path and VX.ini key ([Connect]) of each service.
const char* ServicePath(TVXService service);
const char* ServiceIniKey(TVXService service);

// The service answered with a SOAP fault, or with a body that is no answer.
class EVXSoapFault : public EVXError {
public:
    using EVXError::EVXError;
};

// One request: Envelope/Body/<operation>, whose children the caller writes.
class TSoapRequest {
public:
    explicit TSoapRequest(const char* operation);
    const kx::XmlNode& Operation() const { return operation_; }
    const TWriteContext& Writer() const { return writer_; }
    const std::string& OperationName() const { return name_; }
    std::string Text() const;

private:
    std::string name_;
    kx::XmlDocument doc_;
    kx::XmlNode operation_;
    TWriteContext writer_;
};

// The <operation>Response element of a reply body; a fault raises
// EVXSoapFault with its text, a body that is not such a reply too.
kx::XmlNode ResponseElement(const TSoapAnswer& reply, const std::string& operation);

}  // namespace vx
