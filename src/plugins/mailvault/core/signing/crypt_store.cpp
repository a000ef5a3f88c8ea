/*
 * Loads certificates and keys from files, keeps them in named or in-memory stores and checks a
 * certificate's chain. Creating a named store only notes its name; LoadCertificates reads the
 * files on first need, and FindCertificate goes through it. A certificate object holds its own
 * references to the OpenSSL objects and works out its display and search fields once, when built.
 * Errors go through TC32_Base, where SetOperation starts a step and wipes the old error, so it has
 * to come before that step's SetErrorText or SetError.
 */
#include "plugins/mailvault/core/signing/crypt_store.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "common/files/folders.h"
#include "common/language/language_manager.h"
#include "common/text/text_case.h"
#include "plugins/mailvault/core/signing/crypt_errors.h"

namespace mailvault {
namespace {

std::string ReadAll(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string LastOpenSslText() {
    const unsigned long e = ERR_peek_last_error();
    char text[256] = {};
    if (e != 0) ERR_error_string_n(e, text, sizeof text);
    return text;
}

// Walks a name from its last attribute to its first.
TCertNameItemFields NameFields(const X509_NAME* name) {
    TCertNameItemFields fields;
    // The test comes before the decrement, so three entries are visited as 2, 1, 0 and an empty
    // name not at all. A value that cannot be turned into UTF-8 is stored as an empty string,
    // which keeps Keys and Values in step.
    for (int i = X509_NAME_entry_count(name); i-- > 0;) {
        const X509_NAME_ENTRY* entry = X509_NAME_get_entry(name, i);
        char oid[128] = {};
        OBJ_obj2txt(oid, sizeof oid, X509_NAME_ENTRY_get_object(entry), 1);
        unsigned char* utf8 = nullptr;
        const int length = ASN1_STRING_to_UTF8(&utf8, X509_NAME_ENTRY_get_data(entry));
        fields.Keys.push_back(NormalizeX500Field(oid, "", 0, 2));
        fields.Values.push_back(length >= 0 ? std::string(reinterpret_cast<char*>(utf8), static_cast<size_t>(length))
                                            : std::string());
        OPENSSL_free(utf8);
    }
    return fields;
}

// Gives 0 for a missing or unreadable time. struct tm counts years from 1900 and months from 0, so
// March 2024 arrives as 124 and 2 and goes on as 2024 and 3.
double TimeValue(const ASN1_TIME* time) {
    struct tm t = {};
    if (!time || ASN1_TIME_to_tm(time, &t) != 1) return 0;
    return CalendarToDateTime(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
}

// Only the text is lowered, so end must be given in lower case: "ID.PFX" matches ".pfx". The size
// test keeps the subtraction from wrapping on a short text.
bool EndsWith(const std::string& text, std::string_view end) {
    return text.size() >= end.size() && kx::AsciiLowerCase(text.substr(text.size() - end.size())) == end;
}

struct TStoreDeleter {
    void operator()(X509_STORE* s) const { X509_STORE_free(s); }
};
struct TContextDeleter {
    void operator()(X509_STORE_CTX* c) const { X509_STORE_CTX_free(c); }
};

}  // namespace

// ---- Base ----

void TC32_Base::SetOperation(const std::string& label) {
    Operation = label;
    ErrorCode = 0;
    ErrorText.clear();
}

void TC32_Base::SetErrorText(uint32_t code, const std::string& text) {
    ErrorCode = code;
    ErrorText = text;
}

// With a source, its label is taken over only on request, so the caller can keep its own step
// name. Without one, the newest OpenSSL error is used, and its text must be read before the queue
// is cleared.
void TC32_Base::SetError(const TC32_Base* source, bool withLabel) {
    if (source) {
        ErrorCode = source->ErrorCode;
        ErrorText = source->ErrorText;
        if (withLabel) Operation = source->Operation;
        return;
    }
    ErrorCode = static_cast<uint32_t>(ERR_peek_last_error());
    ErrorText = LastOpenSslText();
    ERR_clear_error();
}

void TC32_Base::ShowError() const {
    if (!HasError()) {
        ShowCryptMessage(kx::LangConst("MSG_CRYPT_ALL_OK", "All is OK ..."), "", false);
        return;
    }
    // Our codes come from OpenSSL, whose own text says more than a code.
    if (ErrorCode != 0 && ErrorText.empty())
        ReportCryptError(false, ErrorCode, Operation, true);
    else
        ShowCryptMessage(Operation + ": " + ErrorText, "", true);
}

// ---- Certificates ----

TC32_Certificate::TC32_Certificate(X509* cert, EVP_PKEY* key, TC32_Store* owner) : Store(owner), cert_(cert), key_(key) {
    // The object takes references of its own, so the caller still owns and must free what it
    // passed in.
    if (cert_) X509_up_ref(cert_);
    if (key_) EVP_PKEY_up_ref(key_);
    if (cert_) Fill();
}

TC32_Certificate::~TC32_Certificate() {
    X509_free(cert_);
    EVP_PKEY_free(key_);
}

// The copy shares the same OpenSSL objects and fills its fields anew; the error state is not
// carried over.
std::unique_ptr<TC32_Certificate> TC32_Certificate::Duplicate(TC32_Store* owner) const {
    return std::make_unique<TC32_Certificate>(cert_, key_, owner);
}

std::unique_ptr<TC32_Certificate> TC32_Certificate::FromFile(const std::string& fileName) {
    const std::string bytes = ReadAll(fileName);
    BIO* bio = BIO_new_mem_buf(bytes.data(), static_cast<int>(bytes.size()));
    // PEM is tried first, then DER on the same bytes. A failed PEM attempt leaves entries in the
    // error queue, which is why it is cleared even when the DER attempt succeeds.
    X509* cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    if (!cert) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
        cert = d2i_X509(nullptr, &p, static_cast<long>(bytes.size()));
    }
    ERR_clear_error();
    if (!cert) return nullptr;
    auto result = std::make_unique<TC32_Certificate>(cert);
    X509_free(cert);
    return result;
}

void TC32_Certificate::Fill() {
    Version = static_cast<uint32_t>(X509_get_version(cert_));
    const ASN1_INTEGER* serial = X509_get0_serialNumber(cert_);
    // The integer's bytes, most significant first, as the stores remember it.
    std::vector<uint8_t> reversed(serial->data, serial->data + serial->length);
    // Serial bytes 01 02 03 are passed on as 03 02 01, with 6 as the number of digits.
    std::reverse(reversed.begin(), reversed.end());
    SerialNumber = BytesToHexReversed(reversed.data(), reversed.size(), 2 * reversed.size());
    SubjectFields = NameFields(X509_get_subject_name(cert_));
    SubjectName = SubjectFields.DisplayName();
    IssuerFields = NameFields(X509_get_issuer_name(cert_));
    IssuerName = IssuerFields.DisplayName();
    ValidFrom = TimeValue(X509_get0_notBefore(cert_));
    ValidTo = TimeValue(X509_get0_notAfter(cert_));
    unsigned char sha1[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // A SHA-1 digest has 20 bytes, so 40 digits are asked for. FindCertificate compares this
    // string exactly, so the SignerThumbprint of the options must be spelled just as it is here.
    if (X509_digest(cert_, EVP_sha1(), sha1, &length) == 1) Thumbprint = BytesToHexReversed(sha1, length, 2 * length);
}

bool TC32_Certificate::HasPrivateKey() {
    if (!key_) return false;
    if (X509_check_private_key(cert_, key_) == 1) return true;
    SetError(nullptr, false);
    return false;
}

// Accepts a certificate when OpenSSL builds a valid chain to trustStore, the chain has at least
// two members and, if issuerStore is given, one of those above the signer is in it. The list of
// issuerStore is used as it stands, so it must be filled beforehand.
bool TC32_Certificate::VerifyChain(TC32_Store* trustStore, TC32_Store* issuerStore) {
    if (!trustStore) throw kx::EKxError("VerifyChain needs a trust store.");
    SetOperation("CertGetCertificateChain");
    trustStore->LoadCertificates();
    std::unique_ptr<X509_STORE, TStoreDeleter> store(X509_STORE_new());
    for (const auto& c : trustStore->Certificates()) X509_STORE_add_cert(store.get(), c->Cert());
    // The stack only borrows the certificates, so it is freed without freeing them. They help to
    // build the chain but are not trusted for being here.
    STACK_OF(X509)* untrusted = sk_X509_new_null();
    if (issuerStore)
        for (const auto& c : issuerStore->Certificates()) sk_X509_push(untrusted, c->Cert());
    std::unique_ptr<X509_STORE_CTX, TContextDeleter> ctx(X509_STORE_CTX_new());
    if (!ctx || X509_STORE_CTX_init(ctx.get(), store.get(), cert_, untrusted) != 1) {
        sk_X509_free(untrusted);
        SetError(nullptr, false);
        return false;
    }
    const int verified = X509_verify_cert(ctx.get());
    SetOperation("TrustStatus");
    bool accepted = verified == 1;
    STACK_OF(X509)* chain = X509_STORE_CTX_get0_chain(ctx.get());
    if (!accepted) {
        const int error = X509_STORE_CTX_get_error(ctx.get());
        // This code is an OpenSSL verification number, not one from the table of crypt_errors.cpp,
        // so its text is stored with it.
        SetErrorText(static_cast<uint32_t>(error), X509_verify_cert_error_string(error));
    } else if (!chain || sk_X509_num(chain) < 2) {
        // A chain of one means that the signer is itself in the trust store, with no issuer above
        // it, and that is refused.
        SetErrorText(CRYPT_E_SELF_SIGNED, CryptErrorText(CRYPT_E_SELF_SIGNED));
        accepted = false;
    }
    bool throughIssuer = !issuerStore;
    if (accepted && issuerStore) {
        SetOperation("CertAddEncodedCertificateToStore");
        // Index 0 is the signer, which cannot count as its own issuer. With a signer, an
        // intermediate and a root, entries 1 and 2 are compared.
        for (int i = 1; i < sk_X509_num(chain) && !throughIssuer; ++i)
            for (const auto& c : issuerStore->Certificates())
                if (X509_cmp(sk_X509_value(chain, i), c->Cert()) == 0) throughIssuer = true;
        if (!throughIssuer) SetErrorText(CRYPT_E_NO_TRUSTED_SIGNER, CryptErrorText(CRYPT_E_NO_TRUSTED_SIGNER));
    }
    sk_X509_free(untrusted);
    ERR_clear_error();
    return accepted && throughIssuer;
}

std::string TC32_Certificate::PrintText() const {
    BIO* bio = BIO_new(BIO_s_mem());
    // As openssl x509 -text prints it (names on one line).
    X509_print_ex(bio, cert_, XN_FLAG_ONELINE, X509_FLAG_COMPAT);
    char* data = nullptr;
    const long length = BIO_get_mem_data(bio, &data);
    std::string text(data, static_cast<size_t>(length));
    BIO_free(bio);
    return text;
}

// ---- Stores ----

std::string CertificateStoreFolder(const std::string& storeName) {
    // "my" and "MY" both lead to the folder My; a name other than the two known ones goes into the
    // path as written.
    const std::string upper = kx::AsciiUpperCase(storeName);
    const std::string folder = upper == "MY" ? "My" : upper == "ROOT" ? "Root" : storeName;
    return kx::GetUserDataFolder(kx::TSpecialFolder::AppData) + "Certificates/" + folder + "/";
}

std::string SystemCaBundle() {
    // The environment variable wins over the path built into OpenSSL.
    if (const char* file = std::getenv(X509_get_default_cert_file_env())) return file;
    return X509_get_default_cert_file();
}

// An empty name still gives a store, unopened and with its error set, so callers test HasError and
// not for null.
std::unique_ptr<TC32_Store> TC32_Store::CreateByName(bool, const std::string& name) {
    auto store = std::make_unique<TC32_Store>();
    store->name_ = name;
    store->opened_ = !name.empty();
    if (!store->opened_) store->SetErrorText(0x80070057, CryptErrorText(0x80070057));
    return store;
}

std::unique_ptr<TC32_Store> TC32_Store::CreateMemory() {
    auto store = std::make_unique<TC32_Store>();
    store->opened_ = true;
    store->memory_ = true;
    return store;
}

void TC32_Store::ReadFile(const std::string& file, bool withKeys) {
    const std::string bytes = ReadAll(file);
    if (EndsWith(file, ".p12") || EndsWith(file, ".pfx")) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
        PKCS12* p12 = d2i_PKCS12(nullptr, &p, static_cast<long>(bytes.size()));
        EVP_PKEY* key = nullptr;
        X509* cert = nullptr;
        if (p12 && (PKCS12_parse(p12, "", &key, &cert, nullptr) == 1 || PKCS12_parse(p12, nullptr, &key, &cert, nullptr) == 1) &&
            cert)
            list_.push_back(std::make_unique<TC32_Certificate>(cert, withKeys ? key : nullptr, this));
        // The list entry holds its own references by now, so these are released on success and
        // failure alike; the free functions accept null.
        X509_free(cert);
        EVP_PKEY_free(key);
        PKCS12_free(p12);
        ERR_clear_error();
        return;
    }
    BIO* bio = BIO_new_mem_buf(bytes.data(), static_cast<int>(bytes.size()));
    STACK_OF(X509_INFO)* infos = PEM_X509_INFO_read_bio(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    std::vector<X509*> certs;
    std::vector<EVP_PKEY*> keys;
    for (int i = 0; infos && i < sk_X509_INFO_num(infos); ++i) {
        X509_INFO* info = sk_X509_INFO_value(infos, i);
        if (info->x509) certs.push_back(info->x509);
        // A key that is still encrypted has no dec_pkey and is passed over. Both vectors only
        // borrow from infos, so infos is freed last.
        if (info->x_pkey && info->x_pkey->dec_pkey) keys.push_back(info->x_pkey->dec_pkey);
    }
    if (certs.empty() && !infos) {  // a DER certificate
        if (auto c = TC32_Certificate::FromFile(file)) list_.push_back(c->Duplicate(this));
    }
    for (X509* cert : certs) {
        EVP_PKEY* key = nullptr;
        // Keys are paired by content, so a key may stand before or after its certificate in the
        // file. If several match, the last one is kept.
        for (EVP_PKEY* k : keys)
            if (withKeys && X509_check_private_key(cert, k) == 1) key = k;
        list_.push_back(std::make_unique<TC32_Certificate>(cert, key, this));
    }
    sk_X509_INFO_pop_free(infos, X509_INFO_free);
    ERR_clear_error();
}

void TC32_Store::ReadFolder(const std::string& folder, bool withKeys) {
    std::error_code ec;
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file(ec)) files.push_back(entry.path().string());
    // Directory order is not defined; sorting keeps the list, and so the first match of
    // FindCertificate, the same on each load.
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) ReadFile(file, withKeys);
}

bool TC32_Store::LoadCertificates() {
    // The flag is set only when something was found, so an empty named store is read again on the
    // next call, while a filled one does not notice changed files.
    if (loaded_) return true;
    SetOperation("CertEnumCertificatesInStore");
    if (!memory_) {
        list_.clear();
        const std::string upper = kx::AsciiUpperCase(name_);
        if (upper == "ROOT") ReadFile(SystemCaBundle(), false);
        ReadFolder(CertificateStoreFolder(name_), upper != "ROOT");
    }
    if (list_.empty()) {
        SetErrorText(CRYPT_E_NOT_FOUND, CryptErrorText(CRYPT_E_NOT_FOUND));
        return false;
    }
    loaded_ = true;
    return true;
}

TC32_Certificate* TC32_Store::FindCertificate(const TCertFindInfo& info) {
    LoadCertificates();
    // An empty field matches every certificate, so with both empty the first one would be
    // returned; such a search is refused. The pointer found belongs to the store and ends with it
    // or when that certificate is replaced.
    if (ErrorCode != 0 || (info.Thumbprint.empty() && info.SerialNumber.empty())) return nullptr;
    for (const auto& c : list_)
        if ((info.Thumbprint.empty() || c->Thumbprint == info.Thumbprint) &&
            (info.SerialNumber.empty() || c->SerialNumber == info.SerialNumber))
            return c.get();
    return nullptr;
}

TC32_Certificate* TC32_Store::AddCertificate(std::unique_ptr<TC32_Certificate> certificate, bool duplicate) {
    SetOperation("CertAddEncodedCertificateToStore");
    if (!certificate || !opened_) {
        SetErrorText(0x80070057, CryptErrorText(0x80070057));
        return nullptr;
    }
    // An equal certificate is replaced.
    std::erase_if(list_, [&](const auto& c) { return c->Thumbprint == certificate->Thumbprint; });
    std::unique_ptr<TC32_Certificate> kept = duplicate ? certificate->Duplicate(this) : std::move(certificate);
    // A certificate that was moved in may still name another store as its owner.
    kept->Store = this;
    list_.push_back(std::move(kept));
    if (memory_) loaded_ = true;
    return list_.back().get();
}

TC32_Certificate* TC32_Store::AddCertificate(const TC32_Certificate& certificate) {
    // The copy is made before the list is touched, so a certificate already in this store can be
    // passed in, although its old entry is destroyed.
    return AddCertificate(certificate.Duplicate(this), false);
}

}  // namespace mailvault
