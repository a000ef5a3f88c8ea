#pragma once
// Certificate stores and certificates of the signature library, over
// OpenSSL. The store "MY" is the folder Certificates/My/ of the per-user
// data folder (PEM files or PKCS#12 files without a password, each a
// certificate with its private key); "ROOT" is the system's CA bundle and
// the folder Certificates/Root/; any other name is Certificates/<name>/.
// A memory store holds what is added to it. Like every wrapper of the
// library, stores and certificates record the last failing operation (its
// label, a code and a text) instead of raising.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "plugins/mailvault/core/signing/crypt_utils.h"

typedef struct x509_st X509;
typedef struct evp_pkey_st EVP_PKEY;

namespace mailvault {

class TC32_Base {
public:
    virtual ~TC32_Base() = default;
    // The label of the next operation; clears the error.
    virtual void SetOperation(const std::string& label);
    virtual bool HasError() const { return ErrorCode != 0 || !ErrorText.empty(); }
    // From source (its label too with withLabel), or without one the
    // library's last error (which is then cleared).
    virtual void SetError(const TC32_Base* source, bool withLabel);
    // The recorded error in a message box ("All is OK ..." without one).
    virtual void ShowError() const;
    void SetErrorText(uint32_t code, const std::string& text);

    std::string Operation;
    uint32_t ErrorCode = 0;
    std::string ErrorText;
};

class TC32_Store;

class TC32_Certificate : public TC32_Base {
public:
    // Takes a reference to cert (and key); owner is the store that listed it.
    TC32_Certificate(X509* cert, EVP_PKEY* key = nullptr, TC32_Store* owner = nullptr);
    ~TC32_Certificate() override;
    TC32_Certificate(const TC32_Certificate&) = delete;
    TC32_Certificate& operator=(const TC32_Certificate&) = delete;
    // A copy that holds the same certificate and key.
    std::unique_ptr<TC32_Certificate> Duplicate(TC32_Store* owner = nullptr) const;
    // A PEM or DER certificate file; none when it does not read.
    static std::unique_ptr<TC32_Certificate> FromFile(const std::string& fileName);

    X509* Cert() const { return cert_; }
    EVP_PKEY* Key() const { return key_; }

    TC32_Store* Store = nullptr;
    uint32_t Version = 0;
    std::string SerialNumber;
    std::string Thumbprint;  // SHA-1, last byte first, 40 upper-case digits
    TCertNameItemFields IssuerFields, SubjectFields;
    std::string IssuerName, SubjectName;
    double ValidFrom = 0, ValidTo = 0;  // days since 1899-12-30, UTC

    // True with a private key that belongs to the certificate.
    bool HasPrivateKey();
    // The chain from the certificate to a certificate of trust (ROOT) checks
    // out; the signer must not be its own anchor. With an issuer store the
    // chain must also run through one of its certificates.
    bool VerifyChain(TC32_Store* trustStore, TC32_Store* issuerStore);
    // The text of openssl x509 -text.
    std::string PrintText() const;

private:
    void Fill();

    X509* cert_ = nullptr;
    EVP_PKEY* key_ = nullptr;
};

struct TCertFindInfo {
    std::string Thumbprint;
    std::string SerialNumber;
    std::string StoreName;
};

class TC32_Store : public TC32_Base {
public:
    // The per-user store of that name ("MY", "ROOT", ...).
    static std::unique_ptr<TC32_Store> CreateByName(bool localMachine, const std::string& name);
    static std::unique_ptr<TC32_Store> CreateMemory();

    bool Opened() const { return opened_; }
    // Reads the store's certificates once; an empty store records
    // CRYPT_E_NOT_FOUND and stays unread.
    bool LoadCertificates();
    // The first certificate whose thumbprint and serial number equal the
    // non-empty ones asked for; none for two empty texts. The store keeps it.
    TC32_Certificate* FindCertificate(const TCertFindInfo& info);
    // Adds a copy of the certificate (or, without duplicate, takes it).
    TC32_Certificate* AddCertificate(std::unique_ptr<TC32_Certificate> certificate, bool duplicate);
    TC32_Certificate* AddCertificate(const TC32_Certificate& certificate);
    const std::vector<std::unique_ptr<TC32_Certificate>>& Certificates() const { return list_; }
    const std::string& Name() const { return name_; }

private:
    void ReadFolder(const std::string& folder, bool withKeys);
    void ReadFile(const std::string& file, bool withKeys);

    std::string name_;
    bool opened_ = false;
    bool loaded_ = false;
    bool memory_ = false;
    std::vector<std::unique_ptr<TC32_Certificate>> list_;
};

// <per-user data folder>Certificates/<My, Root or the name>/.
std::string CertificateStoreFolder(const std::string& storeName);
// The system's CA bundle (SSL_CERT_FILE when set).
std::string SystemCaBundle();

}  // namespace mailvault
