// Fuzzes both ASN.1 readers: the BER/DER node reader and the signed message
// reader over it (structure, signature, the download answer's XML).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "plugins/mailvault/core/signing/asn1_reader.h"
#include "plugins/mailvault/core/signing/signed_message.h"
#include "plugins/mailvault/core/vx_binding.h"

// The message records' allocator of exported arrays, unused by the readers.
namespace mailvault {
void AllocResultArray(void** field, int32_t, int32_t count, int32_t size) {
    *field = std::calloc(static_cast<size_t>(count > 0 ? count : 1), static_cast<size_t>(size > 0 ? size : 1));
}
void FreeResultArray(void* block) { std::free(block); }
}  // namespace mailvault

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::string_view in(reinterpret_cast<const char*>(data), size);
    try {
        const auto root = mailvault::ParseASN1(in);
        std::string content;
        root->WriteContent(content);
        (void)root->AsText();
    } catch (const mailvault::EASN1Error&) {
    }
    mailvault::TVXMessage message;
    mailvault::ReadSignedMessage(in, message);
    try {
        mailvault::TVXMessage fromXml;
        mailvault::ReadMessageXml(in, fromXml);
    } catch (const std::exception&) {
    }
    return 0;
}
