/*
 * Checks a file against a detached signature by loading the file, the signature and the publisher
 * certificate into memory and letting OpenSSL compare them. The certificate goes into a fresh
 * store as its only entry, and after the cryptographic check the signers are compared with that
 * same certificate. Every failure returns at once with its reason in the error text.
 */
#include "common/files/signed_file.h"

#include <openssl/bio.h>
#include <openssl/pem.h>
// after pem.h, which defines the macros that declare its PEM functions
#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <memory>

#include "common/files/file_utils.h"
#include "common/files/folders.h"

namespace kx {
namespace {

// The free function is a template argument, so the deleter holds no state and each OpenSSL type
// gets its own owner type.
template <class T, void (*Free)(T*)> struct TFree {
    void operator()(T* p) const { Free(p); }
};
using TBio = std::unique_ptr<BIO, TFree<BIO, BIO_free_all>>;
using TX509 = std::unique_ptr<X509, TFree<X509, X509_free>>;
using TStore = std::unique_ptr<X509_STORE, TFree<X509_STORE, X509_STORE_free>>;
using TCms = std::unique_ptr<CMS_ContentInfo, TFree<CMS_ContentInfo, CMS_ContentInfo_free>>;

std::string OpenSslError(const std::string& what) {
    // Takes the earliest queued error and drops the rest, so that a later message cannot pick up a
    // stale one.
    const unsigned long code = ERR_get_error();
    char text[256] = {};
    if (code != 0) ERR_error_string_n(code, text, sizeof text);
    ERR_clear_error();
    return code != 0 ? what + ": " + text : what;
}

// The BIO reads the string's own memory without copying it, so the string must outlive the BIO and
// stay unchanged.
TBio MemoryBio(const std::string& bytes) { return TBio(BIO_new_mem_buf(bytes.data(), static_cast<int>(bytes.size()))); }

TCms ReadSignature(const std::string& bytes) {
    TBio der = MemoryBio(bytes);
    TCms cms(d2i_CMS_bio(der.get(), nullptr));
    if (cms) return cms;
    // The failed DER attempt leaves errors queued and has consumed its BIO, so the PEM attempt
    // starts with an empty queue and a new BIO.
    ERR_clear_error();
    TBio pem = MemoryBio(bytes);
    return TCms(PEM_read_bio_CMS(pem.get(), nullptr, nullptr, nullptr));
}

}  // namespace

std::string PublisherCertificateFile() { return GetAppRootFolder() + "Certs/publisher.pem"; }

bool VerifyDetachedSignature(const std::string& file, const std::string& publisherCertFile, std::string& error) {
    std::string content, signature, certificate;
    if (!LoadFileToString(content, file)) {
        error = "Cannot read \"" + file + "\"";
        return false;
    }
    if (!LoadFileToString(signature, file + ".p7s")) {
        error = "The file \"" + file + "\" has no signature (" + file + ".p7s)";
        return false;
    }
    if (!LoadFileToString(certificate, publisherCertFile)) {
        error = "The publisher certificate \"" + publisherCertFile + "\" cannot be read";
        return false;
    }
    TBio certBio = MemoryBio(certificate);
    TX509 publisher(PEM_read_bio_X509(certBio.get(), nullptr, nullptr, nullptr));
    if (!publisher) {
        error = OpenSslError("The publisher certificate is not valid");
        return false;
    }
    TCms cms = ReadSignature(signature);
    if (!cms) {
        error = OpenSslError("The signature of \"" + file + "\" cannot be read");
        return false;
    }
    TStore store(X509_STORE_new());
    // The store takes its own reference; publisher stays valid for the comparison below.
    X509_STORE_add_cert(store.get(), publisher.get());
    // Without this, CMS_verify would demand a certificate meant for S/MIME signing.
    X509_STORE_set_purpose(store.get(), X509_PURPOSE_ANY);
    TBio data = MemoryBio(content);
    STACK_OF(X509)* signers = nullptr;
    // No extra certificates are passed, so the signer's must be inside the signature. CMS_BINARY
    // keeps line ends untranslated, since the signature covers the exact bytes.
    if (CMS_verify(cms.get(), nullptr, store.get(), data.get(), nullptr, CMS_BINARY) != 1) {
        error = OpenSslError("The signature of \"" + file + "\" does not match the file or its publisher");
        return false;
    }
    // Only the publisher itself signs: a certificate it issued is not enough.
    signers = CMS_get0_signers(cms.get());
    bool byPublisher = false;
    for (int i = 0; signers && i < sk_X509_num(signers); ++i)
        if (X509_cmp(sk_X509_value(signers, i), publisher.get()) == 0) byPublisher = true;
    // Frees only the list; the certificates in it still belong to cms.
    sk_X509_free(signers);
    if (!byPublisher) {
        error = "\"" + file + "\" is not signed by the publisher";
        return false;
    }
    error.clear();
    return true;
}

}  // namespace kx
