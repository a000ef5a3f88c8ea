/*
 * Builds throwaway X.509 certificates in memory for tests and turns them into PEM text or files. A
 * spec goes into MakeCertificate, which generates an RSA key, fills in a certificate and signs it
 * with the issuer's key or with its own. The returned object owns both OpenSSL handles, and a CA
 * made first can be passed as issuer for the next certificate. The issuer is only read during the
 * call, so it need not outlive the certificates it signed.
 */
#pragma once
// Keys and certificates the signing tests make for themselves with OpenSSL:
// a test CA and certificates it issues (or self-signed ones), with the
// validity, usages and name order a case asks for, written as PEM files.
#include <filesystem>
#include <string>
#include <vector>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <fstream>
#include <stdexcept>

namespace mailvault::test {

// The defaults give an end-entity certificate that became valid yesterday and runs for another 30
// days, so a test sets just the fields its case is about.
struct TCertSpec {
    // Attributes in the order they are encoded: {"O", "Nordwell"}, {"CN", "Jan Novák"}.
    std::vector<std::pair<std::string, std::string>> Name = {{"O", "Nordwell"}, {"CN", "Podepisující"}};
    // Both are day offsets from the moment of creation and may be negative: FromDays -10 with
    // ToDays -1 gives a certificate that expired yesterday.
    int FromDays = -1, ToDays = 30;  // validity from now
    // Extended key usages by OID; none: no extension at all.
    std::vector<std::string> Usages = {"1.3.6.1.4.1.311.10.3.12"};
    bool IsCa = false;
    long Serial = 2;
};

// Sole owner of a certificate and its private key. The declared move operations remove the copy
// operations, so two objects can't free the same handles.
class TTestCertificate {
public:
    TTestCertificate() = default;
    // Takes over both pointers without raising their reference counts; the caller must not free
    // them afterwards.
    TTestCertificate(X509* cert, EVP_PKEY* key) : cert_(cert), key_(key) {}
    TTestCertificate(TTestCertificate&& other) noexcept;
    TTestCertificate& operator=(TTestCertificate&& other) noexcept;
    ~TTestCertificate();

    // The pointers stay owned by this object and die with it.
    X509* Cert() const { return cert_; }
    EVP_PKEY* Key() const { return key_; }
    std::string CertPem() const;
    std::string KeyPem() const;
    // The certificate (and with key its private key) into a file.
    void Write(const std::filesystem::path& file, bool withKey) const;

private:
    X509* cert_ = nullptr;
    EVP_PKEY* key_ = nullptr;
};

// A new key and a certificate by spec, issued by issuer (self-signed without one).
TTestCertificate MakeCertificate(const TCertSpec& spec, const TTestCertificate* issuer = nullptr);


// Builds one extension from OpenSSL's text syntax. For a self-signed certificate issuer and cert
// are the same object. The subject's public key must already be set, because the "hash" key
// identifier is computed from it.
inline void AddTestCertExtension(X509* cert, X509* issuer, int nid, const std::string& value) {
    X509V3_CTX ctx;
    // No configuration database is attached, so the value has to be complete in itself and can't
    // refer to a config section.
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
    if (!ext) throw std::runtime_error("extension " + value);
    // Position -1 appends. X509_add_ext stores a copy, which is why the extension is still freed
    // here.
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

// Consumes the memory BIO: it is freed here, so callers must not use it again.
inline std::string TestCertBioText(BIO* bio) {
    char* data = nullptr;
    const long n = BIO_get_mem_data(bio, &data);
    // data points into the BIO's own buffer, so the text has to be copied before BIO_free.
    std::string text(data, static_cast<size_t>(n));
    BIO_free(bio);
    return text;
}


inline TTestCertificate::TTestCertificate(TTestCertificate&& other) noexcept : cert_(other.cert_), key_(other.key_) {
    // The source is emptied so that its destructor frees nothing; both OpenSSL free functions
    // accept null.
    other.cert_ = nullptr;
    other.key_ = nullptr;
}

inline TTestCertificate& TTestCertificate::operator=(TTestCertificate&& other) noexcept {
    // The old handles move into other and are freed when it is destroyed; assigning an object to
    // itself changes nothing.
    std::swap(cert_, other.cert_);
    std::swap(key_, other.key_);
    return *this;
}

inline TTestCertificate::~TTestCertificate() {
    X509_free(cert_);
    EVP_PKEY_free(key_);
}

inline std::string TTestCertificate::CertPem() const {
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, cert_);
    return TestCertBioText(bio);
}

inline std::string TTestCertificate::KeyPem() const {
    BIO* bio = BIO_new(BIO_s_mem());
    // Without a cipher the key is written unencrypted, so reading it back needs no password.
    PEM_write_bio_PrivateKey(bio, key_, nullptr, nullptr, 0, nullptr, nullptr);
    return TestCertBioText(bio);
}

inline void TTestCertificate::Write(const std::filesystem::path& file, bool withKey) const {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    // The certificate block comes first and the key block follows in the same file; an existing
    // file is overwritten.
    out << CertPem();
    if (withKey) out << KeyPem();
}

// The order matters: the key is set before the extensions that hash it, the subject name before it
// is reused as issuer name, and the signature comes last because it covers everything else.
inline TTestCertificate MakeCertificate(const TCertSpec& spec, const TTestCertificate* issuer) {
    EVP_PKEY* key = EVP_RSA_gen(2048);
    X509* cert = X509_new();
    // The encoded version counts from zero: 2 stands for X.509 v3, the version that allows
    // extensions.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), spec.Serial);
    X509_gmtime_adj(X509_getm_notBefore(cert), static_cast<long>(spec.FromDays) * 86400);
    X509_gmtime_adj(X509_getm_notAfter(cert), static_cast<long>(spec.ToDays) * 86400);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    // Each attribute is appended as its own name component, so the encoded order is the order of
    // spec.Name; a length of -1 reads the value up to its terminating zero.
    for (const auto& [field, value] : spec.Name)
        X509_NAME_add_entry_by_txt(name, field.c_str(), MBSTRING_UTF8,
                                   reinterpret_cast<const unsigned char*>(value.c_str()), -1, -1, 0);
    X509_set_issuer_name(cert, issuer ? X509_get_subject_name(issuer->Cert()) : name);
    X509* issuerCert = issuer ? issuer->Cert() : cert;
    if (spec.IsCa) {
        AddTestCertExtension(cert, issuerCert, NID_basic_constraints, "critical,CA:TRUE");
        AddTestCertExtension(cert, issuerCert, NID_key_usage, "critical,keyCertSign,cRLSign,digitalSignature");
    } else {
        AddTestCertExtension(cert, issuerCert, NID_key_usage, "digitalSignature,nonRepudiation");
    }
    AddTestCertExtension(cert, issuerCert, NID_subject_key_identifier, "hash");
    // "keyid:always" fails if the issuer has no subject key identifier; certificates made here
    // have one from the line above.
    if (issuer) AddTestCertExtension(cert, issuerCert, NID_authority_key_identifier, "keyid:always");
    if (!spec.Usages.empty()) {
        std::string list;
        // Joins the OIDs with commas: {"1.2", "1.3"} becomes "1.2,1.3".
        for (const std::string& u : spec.Usages) list += (list.empty() ? "" : ",") + u;
        AddTestCertExtension(cert, issuerCert, NID_ext_key_usage, list);
    }
    X509_sign(cert, issuer ? issuer->Key() : key, EVP_sha256());
    return TTestCertificate(cert, key);
}

}  // namespace mailvault::test
