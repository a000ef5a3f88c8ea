#pragma once
// Signing and verification of documents: the checks that a certificate may
// sign, PKCS #7 (CMS) signatures of a document, detached or with the
// document inside, and the verification of a signature with the chain of
// its signer. New signatures use SHA-256 with RSA; older SHA-1 signatures
// still verify.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "plugins/mailvault/core/signing/crypt_store.h"

namespace mailvault {

// Results of a verification.
enum TVerifyResult { vrValid = 0, vrMismatch = 1, vrUntrusted = 2, vrUnread = 3 };

class TC32_options {
public:
    std::string StoreName = "MY";
    std::string SignerThumbprint;
    std::string ProviderName = "Microsoft Enhanced Cryptographic Provider v1.0";
    uint32_t ProviderType = 1;
    uint32_t HashAlgorithm = 0x8004;
    uint8_t Flag = 0;
    uint32_t KeySpec = 0xFFFE;
    // The store that the signer's chain is built against (ROOT), and the one
    // that must hold an issuer of an accepted signer (the trusted
    // authorities of the settings); shared by copies of the options.
    std::shared_ptr<TC32_Store> TrustStore;
    std::shared_ptr<TC32_Store> IssuerStore;

    void Assign(const TC32_options& other) { *this = other; }
};

// Shows a verification's result (the plug-in's result dialog): the
// document's name, the result and the signer (none when unknown).
using TVerifyResultHandler =
    std::function<void(const std::string& documentName, int result, const TC32_Certificate* signer)>;
void SetVerifyResultHandler(TVerifyResultHandler handler);

class TC32_functions : public TC32_Base {
public:
    explicit TC32_functions(std::unique_ptr<TC32_options> options)
        : Options(options ? std::move(options) : std::make_unique<TC32_options>()) {}

    std::unique_ptr<TC32_options> Options;

    // The certificate may sign documents: its usages (none named means all)
    // include document signing, it is valid now and its private key is there.
    bool CheckForSigning(TC32_Certificate& certificate, bool showErrors);
    // Signs data with the options' signer; the DER signature (with data
    // inside unless detached), verified before it is given.
    bool SignData(const std::string& data, std::string& signature, bool detached);
    // A detached signature of data: its result, shown through the result handler.
    int VerifyDetached(const std::string& data, const std::string& signature, const std::string& documentName);
    // The same over two files, 3 when one cannot be read.
    int VerifyStreams(const std::string& documentFile, const std::string& signatureFile,
                      const std::string& documentName);
    // A signature with the document inside: its result, the document in data.
    int VerifyAttached(const std::string& signature, std::string& data, const std::string& documentName);

private:
    int Verify(const std::string& signature, const std::string* detachedData, std::string* content,
               const std::string& documentName);
};

}  // namespace mailvault
