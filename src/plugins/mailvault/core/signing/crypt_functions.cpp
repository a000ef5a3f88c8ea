/*
 * Decides whether a certificate may sign, makes CMS signatures with it and checks signatures, with
 * OpenSSL doing the cryptography. SignData opens the store named in Options, finds the signer,
 * passes it through CheckForSigning and runs its own output through Verify before handing it over.
 * The public verify methods end in Verify, whose documentName works as a switch: with a name it
 * also checks the signer's chain and calls the result handler, without one it checks the signature
 * alone. Failures are recorded in the inherited operation, code and text.
 */
#include "plugins/mailvault/core/signing/crypt_functions.h"

#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <fstream>

#include "common/language/language_manager.h"
#include "plugins/mailvault/core/signing/crypt_errors.h"

namespace mailvault {
namespace {

constexpr char kDocumentSigning[] = "1.3.6.1.4.1.311.10.3.12";

TVerifyResultHandler& ResultHandler() {
    static TVerifyResultHandler handler;
    return handler;
}

// BIO_get_mem_data lends a pointer into the BIO's own buffer, so the bytes are copied out before
// the caller frees it. The explicit length keeps zero bytes, which DER data may contain.
std::string BioText(BIO* bio) {
    char* data = nullptr;
    const long length = BIO_get_mem_data(bio, &data);
    return std::string(data, static_cast<size_t>(length));
}

// The BIO reads the string's own memory without copying it, so the string must outlive the BIO.
BIO* MemoryOf(const std::string& bytes) { return BIO_new_mem_buf(bytes.data(), static_cast<int>(bytes.size())); }

bool ReadWhole(const std::string& file, std::string& bytes) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    bytes.assign((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return !in.bad();
}

CMS_ContentInfo* ParseSignature(const std::string& signature) {
    BIO* in = MemoryOf(signature);
    CMS_ContentInfo* cms = d2i_CMS_bio(in, nullptr);
    BIO_free(in);
    return cms;
}

}  // namespace

void SetVerifyResultHandler(TVerifyResultHandler handler) { ResultHandler() = std::move(handler); }

bool TC32_functions::CheckForSigning(TC32_Certificate& certificate, bool showErrors) {
    if (!certificate.Cert()) throw kx::EKxError("CheckForSigning needs a certificate.");
    SetOperation("CheckForSigning");
    bool result = false;
    // The lambda lets a failed check return at once while the queue clearing and the message after
    // it still run.
    [&] {
        X509* cert = certificate.Cert();
        // Null when the certificate has no extended key usage, and the test is then skipped. A
        // certificate that does name usages must name kDocumentSigning, or its usages are listed
        // in the error text.
        auto* usages = static_cast<EXTENDED_KEY_USAGE*>(X509_get_ext_d2i(cert, NID_ext_key_usage, nullptr, nullptr));
        if (usages) {
            std::string list = "Povolené účely:\r\n";
            bool signing = false;
            for (int i = 0; i < sk_ASN1_OBJECT_num(usages); ++i) {
                char oid[128] = {}, name[256] = {};
                OBJ_obj2txt(oid, sizeof oid, sk_ASN1_OBJECT_value(usages, i), 1);
                OBJ_obj2txt(name, sizeof name, sk_ASN1_OBJECT_value(usages, i), 0);
                list += std::string(name) + "\r\n";
                signing = signing || std::string(oid) == kDocumentSigning;
            }
            EXTENDED_KEY_USAGE_free(usages);
            if (!signing) {
                SetErrorText(0, "Vybraný certifikát nemá v povoleno použití pro dig. podpis.\r\n" + list);
                return;
            }
        }
        if (X509_cmp_current_time(X509_get0_notBefore(cert)) > 0) {
            SetErrorText(0, kx::LangConst("ERR_CERT_NOT_YET_VALID", "Certificate is not valid yet."));
            return;
        }
        if (X509_cmp_current_time(X509_get0_notAfter(cert)) < 0) {
            SetErrorText(0, kx::LangConst("ERR_CERT_EXPIRED", "Certificate is expired."));
            return;
        }
        if (certificate.HasPrivateKey() && !certificate.HasError()) {
            result = true;
            return;
        }
        // HasPrivateKey records an error only for a key that does not fit the certificate; a key
        // that is absent leaves none. That tells the two cases apart here.
        if (certificate.HasError()) SetError(&certificate, false);
        else SetErrorText(0, "Vybraný certifikát nemá uložen Privátní Klíč!");
    }();
    ERR_clear_error();
    if (!result && showErrors && HasError()) ShowError();
    return result;
}

bool TC32_functions::SignData(const std::string& data, std::string& signature, bool detached) {
    signature.clear();
    std::unique_ptr<TC32_Store> store = TC32_Store::CreateByName(false, Options->StoreName);
    if (store->HasError()) {
        SetError(store.get(), true);
        return false;
    }
    SetOperation("FindCertificate");
    // The signer belongs to the store, so the store has to live until signing is done.
    TC32_Certificate* signer = store->FindCertificate({.Thumbprint = Options->SignerThumbprint});
    if (!signer) {
        SetErrorText(0, kx::LangConst("ERR_CERT_NOT_FOUND", "Certificate not found in Store"));
        return false;
    }
    if (!CheckForSigning(*signer, false)) return false;
    SetOperation("CryptSignMessage");
    BIO* in = MemoryOf(data);
    // CMS_BINARY leaves line ends as they are, and CMS_NOATTR signs the content without signed
    // attributes such as a signing time. CMS_PARTIAL keeps the structure open, so that the signer
    // can be added with SHA-256 before CMS_final reads the data.
    const unsigned flags = CMS_BINARY | CMS_PARTIAL | CMS_NOSMIMECAP | CMS_NOATTR | (detached ? CMS_DETACHED : 0);
    CMS_ContentInfo* cms = CMS_sign(nullptr, nullptr, nullptr, nullptr, flags);
    bool ok = cms && CMS_add1_signer(cms, signer->Cert(), signer->Key(), EVP_sha256(), flags) &&
              CMS_final(cms, in, nullptr, flags) == 1;
    BIO_free(in);
    if (ok) {
        BIO* out = BIO_new(BIO_s_mem());
        ok = i2d_CMS_bio(out, cms) == 1;
        signature = BioText(out);
        BIO_free(out);
    }
    CMS_ContentInfo_free(cms);
    if (!ok) {
        SetError(nullptr, false);
        signature.clear();
        return false;
    }
    // A signature is given only once it verifies.
    SetOperation("CryptVerifyMessageSignature");
    std::string content;
    // The empty document name keeps this check silent and leaves out the chain. An attached
    // signature must also give back the very bytes that were signed.
    const int verified = detached ? Verify(signature, &data, nullptr, {}) : Verify(signature, nullptr, &content, {});
    if (verified == vrValid && (detached || content == data)) return true;
    signature.clear();
    return false;
}

int TC32_functions::Verify(const std::string& signature, const std::string* detachedData, std::string* content,
                           const std::string& documentName) {
    SetOperation("CryptVerifyMessageSignature");
    CMS_ContentInfo* cms = ParseSignature(signature);
    if (!cms) {
        SetError(nullptr, false);
        if (!documentName.empty() && ResultHandler()) ResultHandler()(documentName, vrUnread, nullptr);
        return vrUnread;
    }
    BIO* data = detachedData ? MemoryOf(*detachedData) : nullptr;
    BIO* out = BIO_new(BIO_s_mem());
    // The chain is left to VerifyChain, so CMS_verify needs no store and checks only the signature
    // itself.
    const unsigned flags = CMS_BINARY | CMS_NO_SIGNER_CERT_VERIFY | CMS_NOCRL;
    int result = CMS_verify(cms, nullptr, nullptr, data, out, flags) == 1 ? vrValid : vrMismatch;
    if (result != vrValid) SetError(nullptr, false);
    if (content) *content = BioText(out);
    std::unique_ptr<TC32_Certificate> signer;
    if (STACK_OF(X509)* signers = CMS_get0_signers(cms)) {
        // The new object takes its own reference, so the signer outlives the CMS structure freed
        // below.
        if (sk_X509_num(signers) > 0) signer = std::make_unique<TC32_Certificate>(sk_X509_value(signers, 0));
        sk_X509_free(signers);
    }
    BIO_free(data);
    BIO_free(out);
    CMS_ContentInfo_free(cms);
    ERR_clear_error();
    if (result == vrValid && !documentName.empty()) {
        // Only a valid signature gets here, so a mismatch is never reported as untrusted. The null
        // test must come first because VerifyChain throws without a trust store.
        if (!signer || !Options->TrustStore || !signer->VerifyChain(Options->TrustStore.get(), Options->IssuerStore.get())) {
            if (signer) SetError(signer.get(), true);
            result = vrUntrusted;
        }
    }
    if (!documentName.empty() && ResultHandler()) ResultHandler()(documentName, result, signer.get());
    return result;
}

int TC32_functions::VerifyDetached(const std::string& data, const std::string& signature,
                                   const std::string& documentName) {
    // The "?" replaces an empty name, which Verify would take as a request to skip the chain and
    // the result handler.
    return Verify(signature, &data, nullptr, documentName.empty() ? std::string("?") : documentName);
}

int TC32_functions::VerifyAttached(const std::string& signature, std::string& data, const std::string& documentName) {
    return Verify(signature, nullptr, &data, documentName.empty() ? std::string("?") : documentName);
}

int TC32_functions::VerifyStreams(const std::string& documentFile, const std::string& signatureFile,
                                  const std::string& documentName) {
    std::string document, signature;
    SetOperation("readData");
    // An unreadable file ends the call before Verify, so the result handler is not called and the
    // reason is found only in this object's error.
    if (!ReadWhole(documentFile, document)) {
        SetErrorText(0, "EReadError Cannot read " + documentFile);
        return vrUnread;
    }
    SetOperation("readSignature");
    if (!ReadWhole(signatureFile, signature)) {
        SetErrorText(0, "EReadError Cannot read " + signatureFile);
        return vrUnread;
    }
    return VerifyDetached(document, signature, documentName);
}

}  // namespace mailvault
