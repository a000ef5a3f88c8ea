// The signature library over OpenSSL, with a test CA and signers the tests
// make themselves: the checks before signing, the stores, signatures that
// openssl cms accepts, verification results, mvtool, the error texts and
// the certificate viewer.
#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "common/files/atomic_file.h"
#include "plugins/mailvault/core/signing/crypt_errors.h"
#include "plugins/mailvault/core/signing/crypt_functions.h"
#include "plugins/mailvault/core/test_certificates.h"
#include "support/fb_test_db.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace mailvault {
namespace {

using test::MakeCertificate;
using test::TCertSpec;
using test::TTestCertificate;

// The tool runs as a process of its own, so the binary has to be built before the tests that call
// Mvtool can pass.
const std::string kMvtool = std::string(KX_BINARY_DIR) + "/bin/mvtool";

// Binary mode and the unformatted stream iterators keep every byte, including the zero and control
// bytes of doc.pdf. A file that cannot be opened gives an empty string and no error.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A per-user folder with the store MY holding a signer and ROOT the test CA.
class MailvaultSigning : public ::testing::Test {
protected:
    void SetUp() override {
        // Stores opened by name inside the test process are found through this variable, so it is
        // set before a test body runs. TearDown removes it so that the folder of a finished test
        // does not stay in the environment.
        setenv("KX_USER_DIR", dir.str().c_str(), 1);
        // The CA comes first because the signer below is issued by it. It takes serial number 1,
        // while the signer keeps the default of its spec, which the search by serial number
        // expects to be 02.
        ca = MakeCertificate({.Name = {{"O", "Nordwell"}, {"CN", "Testovací CA"}}, .ToDays = 365, .Usages = {},
                              .IsCa = true, .Serial = 1});
        signer = MakeCertificate({.Name = {{"O", "Nordwell"}, {"CN", "Jan Novák"}}}, &ca);
        // The second argument of Write adds the private key. The signer in My needs it to sign;
        // the root and the two copies beside the store folders are certificates alone.
        ca.Write(dir.path() / "Certificates/Root/ca.pem", false);
        signer.Write(dir.path() / "Certificates/My/signer.pem", true);
        ca.Write(dir.path() / "ca.pem", false);
        signer.Write(dir.path() / "signer.pem", false);
        // The explicit length of 21 covers 17 visible characters, the bytes 0, 1 and 2 and the
        // terminating zero of the literal. Without it the string would end at the first zero, and
        // the tests would not show that binary content survives.
        kx::WriteFileAtomic(dir.path() / "doc.pdf", std::string("%PDF-1.4 dokument\0\1\2", 21));
    }
    void TearDown() override { unsetenv("KX_USER_DIR"); }

    // Computed by the library's own class, so it has the form that SignerThumbprint and the store
    // searches compare with. The mvtool test checks that form against openssl.
    static std::string ThumbprintOf(const TTestCertificate& c) { return TC32_Certificate(c.Cert()).Thumbprint; }
    std::unique_ptr<TC32_Store> My() const { return TC32_Store::CreateByName(false, "MY"); }
    // The program path goes in front of the arguments, and the user folder is handed to the child
    // explicitly, so the tool reads the same stores as the test process.
    kx::test::ProcessResult Mvtool(std::vector<std::string> args) const {
        args.insert(args.begin(), kMvtool);
        return kx::test::RunProcess(args, {"KX_USER_DIR=" + dir.str()});
    }
    std::string Path(const char* name) const { return (dir.path() / name).string(); }
    // Verification of a signature of data with ROOT and, when given, the issuer store of these certificates.
    int VerifyWith(const std::string& data, const std::string& signature, std::vector<const TTestCertificate*> cas) {
        auto options = std::make_unique<TC32_options>();
        options->TrustStore = TC32_Store::CreateByName(false, "ROOT");
        // An empty list leaves IssuerStore null, which differs from an empty store: without one
        // the issuer is judged by ROOT alone. The loop below dereferences the store only when the
        // list has entries, so the null is never touched.
        if (!cas.empty()) options->IssuerStore = TC32_Store::CreateMemory();
        for (const TTestCertificate* c : cas) options->IssuerStore->AddCertificate(TC32_Certificate(c->Cert()));
        TC32_functions f(std::move(options));
        // The last argument is a label for the document, not a file to read; the result handler
        // receives it unchanged.
        return f.VerifyDetached(data, signature, "doc.pdf");
    }
    // Only the thumbprint is set, so the signer is looked up in MY. A test that signs as somebody
    // else must first write that certificate with its key to Certificates/My.
    std::string Sign(const TTestCertificate& who, const std::string& data, bool detached = true) {
        auto options = std::make_unique<TC32_options>();
        options->SignerThumbprint = ThumbprintOf(who);
        TC32_functions f(std::move(options));
        std::string signature;
        // EXPECT rather than ASSERT, because the ASSERT macros return without a value and this
        // method returns a string. After a failure the test goes on with whatever signature holds.
        EXPECT_TRUE(f.SignData(data, signature, detached)) << f.Operation << ": " << f.ErrorText;
        return signature;
    }

    // The test framework builds a new fixture object for each test, so files that one test adds or
    // removes do not reach the next.
    kx::test::TempDir dir;
    TTestCertificate ca, signer;
};

// Each refused case spoils one property of a certificate that would otherwise pass. A certificate
// without the usage extension may sign; one with the extension must list document signing, and the
// refusal names the usages it found, one on each line.
TEST_F(MailvaultSigning, TheChecksBeforeSigning) {
    struct Case {
        std::string name;
        TCertSpec spec;
        bool withKey;
        bool ok;
        std::string error;
    } cases[] = {
        {"no usage extension", {.Usages = {}}, true, true, ""},
        {"document signing among others", {.Usages = {"emailProtection", "1.3.6.1.4.1.311.10.3.12"}}, true, true, ""},
        {"no document signing", {.Usages = {"emailProtection", "clientAuth"}}, true, false,
         "Vybraný certifikát nemá v povoleno použití pro dig. podpis.\r\nPovolené účely:\r\nE-mail Protection\r\n"
         "TLS Web Client Authentication\r\n"},
        {"expired yesterday", {.FromDays = -30, .ToDays = -1}, true, false, "Certificate is expired."},
        {"valid from tomorrow", {.FromDays = 1, .ToDays = 30}, true, false, "Certificate is not valid yet."},
        {"no private key", {}, false, false, "Vybraný certifikát nemá uložen Privátní Klíč!"},
    };
    for (const Case& c : cases) {
        TTestCertificate made = MakeCertificate(c.spec, &ca);
        // MakeCertificate produces a key in every case; passing nullptr here is what makes a
        // certificate without one.
        TC32_Certificate cert(made.Cert(), c.withKey ? made.Key() : nullptr);
        TC32_functions f(nullptr);
        EXPECT_EQ(f.CheckForSigning(cert, false), c.ok) << c.name;
        EXPECT_EQ(f.ErrorText, c.error) << c.name;
        // Operation names the step also after a success, when ErrorText is empty.
        EXPECT_EQ(f.Operation, "CheckForSigning") << c.name;
    }
}

TEST_F(MailvaultSigning, StoresNamesSerialsAndThumbprints) {
    const uint8_t serial[] = {1, 2, 3};
    // The last argument is the least number of digits. Bytes 1, 2, 3 read from the end give 03 02
    // 01: width 6 keeps the leading zero, width 0 drops it and leaves 30201.
    EXPECT_EQ(BytesToHexReversed(serial, 3, 6), "030201");
    EXPECT_EQ(BytesToHexReversed(serial, 3, 0), "30201");
    uint8_t hash[20];
    for (uint8_t i = 0; i < 20; ++i) hash[i] = i;
    // The last byte is 19, or 0x13, so the 40 digits begin with 13 and end with the 00 of the
    // first byte.
    const std::string thumb = BytesToHexReversed(hash, 20, 40);
    EXPECT_EQ(thumb.substr(0, 2), "13");
    EXPECT_EQ(thumb.substr(38), "00");
    // A value of zero still yields one digit, not an empty string.
    EXPECT_EQ(BytesToHexReversed(hash, 1, 0), "0");

    TTestCertificate named = MakeCertificate(
        {.Name = {{"O", "Firma"}, {"serialNumber", "S123"}, {"CN", "Petr"}}, .Serial = 0x0A0B0C}, &ca);
    TC32_Certificate cert(named.Cert());
    // The fields come in the reverse of the order they were given to the certificate, and
    // serialNumber appears under its OID instead of a short name.
    EXPECT_EQ(cert.SubjectFields.Keys, (std::vector<std::string>{"CN", "OID.2.5.4.5", "O"}));
    EXPECT_EQ(cert.SubjectFields.Values, (std::vector<std::string>{"Petr", "S123", "Firma"}));
    EXPECT_EQ(cert.SubjectName, "Petr");
    EXPECT_EQ(cert.IssuerName, "Testovací CA");
    // The serial number keeps full bytes, so 0x0A0B0C does not lose its leading zero as it would
    // with width 0.
    EXPECT_EQ(cert.SerialNumber, "0A0B0C");
    // OU is preferred to L as the name to show. With neither CN nor OU, as in the next check, the
    // values are joined by commas and a value that itself holds a comma is quoted.
    EXPECT_EQ((TCertNameItemFields{{"L", "OU"}, {"Brno", "X"}}.DisplayName()), "X");
    EXPECT_EQ((TCertNameItemFields{{"L", "ST"}, {"Brno, Praha", "Ústí"}}.DisplayName()), "\"Brno, Praha\",Ústí");
    EXPECT_EQ(ParseX500FieldName("st").Form, 3);
    // An OID with a known short name becomes that name. An unknown one keeps its digits and gets
    // the OID. prefix if the input lacks it.
    EXPECT_EQ(NormalizeX500Field("OID.2.5.4.3", "", 0, 2), "CN");
    EXPECT_EQ(NormalizeX500Field("1.2.3", "", 0, 2), "OID.1.2.3");

    std::unique_ptr<TC32_Store> my = My();
    TC32_Certificate* found = my->FindCertificate({.Thumbprint = ThumbprintOf(signer)});
    ASSERT_NE(found, nullptr);
    EXPECT_TRUE(found->HasPrivateKey());
    // This compares pointers: the search by serial number must return the same object in the
    // store, not an equal copy.
    EXPECT_EQ(my->FindCertificate({.SerialNumber = "02"}), found);
    // Empty criteria match nothing; they do not mean the first certificate.
    EXPECT_EQ(my->FindCertificate({}), nullptr);
    // No folder was made for this name. Creating the store still succeeds, and the absence shows
    // in the search, which returns null and sets ErrorCode.
    std::unique_ptr<TC32_Store> empty = TC32_Store::CreateByName(false, "EMPTY");
    EXPECT_EQ(empty->FindCertificate({.Thumbprint = "AB"}), nullptr);
    EXPECT_EQ(empty->ErrorCode, CRYPT_E_NOT_FOUND);
    // A certificate file of the user's with a PKCS#12 container, no password.
    std::unique_ptr<TC32_Store> root = TC32_Store::CreateByName(false, "ROOT");
    // The searches in MY above needed no such call; here the result of loading is checked for
    // itself.
    ASSERT_TRUE(root->LoadCertificates());
    EXPECT_NE(root->FindCertificate({.Thumbprint = ThumbprintOf(ca)}), nullptr);
}

TEST_F(MailvaultSigning, APasswordlessPkcs12InMySigns) {
    // With the PEM file gone, the container made below is the sole source of the signer's key in
    // MY.
    std::filesystem::remove(dir.path() / "Certificates/My/signer.pem");
    const std::string pem = Path("pair.pem");
    // The export needs certificate and key, and without an -inkey argument openssl takes both from
    // this one file. It lies outside the store folders, so the library cannot pick it up from
    // there.
    signer.Write(pem, true);
    const auto made = kx::test::RunProcess({"openssl", "pkcs12", "-export", "-in", pem, "-out",
                                            Path("Certificates/My/signer.p12"), "-passout", "pass:"});
    ASSERT_EQ(made.exitCode, 0) << made.output;
    EXPECT_FALSE(Sign(signer, "data").empty());
}

TEST_F(MailvaultSigning, SigningWithoutASignerOrItsStoreFails) {
    // Null options name no signer, so SignData stops at the search, and Operation tells which step
    // failed.
    TC32_functions none(nullptr);
    std::string signature;
    EXPECT_FALSE(none.SignData("data", signature, true));
    EXPECT_EQ(none.ErrorText, "Certificate not found in Store");
    EXPECT_EQ(none.Operation, "FindCertificate");
    TTestCertificate expired = MakeCertificate({.FromDays = -10, .ToDays = -1, .Serial = 9}, &ca);
    // This certificate is in MY with its key, so the search succeeds and the refusal comes from
    // the check of its dates.
    expired.Write(dir.path() / "Certificates/My/expired.pem", true);
    auto options = std::make_unique<TC32_options>();
    options->SignerThumbprint = ThumbprintOf(expired);
    TC32_functions f(std::move(options));
    EXPECT_FALSE(f.SignData("data", signature, true));
    EXPECT_EQ(f.ErrorText, "Certificate is expired.");
    // Both failed calls were given the same string, and neither may leave anything in it.
    EXPECT_TRUE(signature.empty());
}

TEST_F(MailvaultSigning, VerificationResults) {
    const std::string data = ReadAll(dir.path() / "doc.pdf");
    const std::string signature = Sign(signer, data);
    std::string changed = data;
    // Flipping the lowest bit turns the F of %PDF (0x46) into G (0x47), so the length stays the
    // same and only the content differs.
    changed[3] ^= 1;
    TTestCertificate otherCa = MakeCertificate({.Name = {{"CN", "Cizí CA"}}, .Usages = {}, .IsCa = true}, nullptr);
    TTestCertificate stranger = MakeCertificate({.Name = {{"CN", "Cizí"}}}, &otherCa);
    TTestCertificate selfSigned = MakeCertificate({.Name = {{"CN", "Sám sobě"}}}, nullptr);
    // The self-signed certificate goes to My so that it can sign, and to Root so that the case
    // below shows that being there does not make it trusted.
    selfSigned.Write(dir.path() / "Certificates/My/self.pem", true);
    selfSigned.Write(dir.path() / "Certificates/Root/self.pem", false);
    // The stranger can sign from My, but its CA is never written to Root, so the signature is
    // sound and only the issuer is unknown.
    stranger.Write(dir.path() / "Certificates/My/stranger.pem", true);
    const std::string strangers = Sign(stranger, data);
    const std::string selfs = Sign(selfSigned, data);
    // ROOT is the trust store in all cases. A list of certificates narrows the accepted issuers
    // further: with otherCa alone the good signature is untrusted although its real CA is in ROOT.
    // Content that cannot be parsed, including an empty string, has a result of its own.
    struct Case {
        std::string name;
        std::string data, signature;
        std::vector<const TTestCertificate*> cas;
        int result;
    } cases[] = {
        {"valid", data, signature, {}, vrValid},
        {"valid through the trusted CA", data, signature, {&ca}, vrValid},
        {"a changed byte", changed, signature, {}, vrMismatch},
        {"an unknown CA", data, strangers, {}, vrUntrusted},
        {"a CA not among the trusted", data, signature, {&otherCa}, vrUntrusted},
        {"the signer is no issuer of itself", data, signature, {&signer}, vrUntrusted},
        {"self-signed, even in ROOT", data, selfs, {}, vrUntrusted},
        {"self-signed in the issuer store", data, selfs, {&selfSigned}, vrUntrusted},
        {"unreadable", data, "junk", {}, vrUnread},
        {"empty", data, "", {}, vrUnread},
    };
    for (const Case& c : cases) EXPECT_EQ(VerifyWith(c.data, c.signature, c.cas), c.result) << c.name;
}

TEST_F(MailvaultSigning, AnExpiredSignerIsRefused) {
    TTestCertificate expired = MakeCertificate({.FromDays = -10, .ToDays = -1, .Serial = 7}, &ca);
    const std::string data = "obsah";
    const std::string sig = Path("old.p7s");
    expired.Write(Path("old.pem"), true);
    // SignData refuses an expired certificate, so openssl makes this signature. The -binary switch
    // stops it from converting line ends, which would change the bytes that are signed.
    const auto signedOld = kx::test::RunProcess({"openssl", "cms", "-sign", "-binary", "-outform", "DER", "-in",
                                                 Path("doc.pdf"), "-signer", Path("old.pem"), "-out", sig});
    ASSERT_EQ(signedOld.exitCode, 0) << signedOld.output;
    // The content matches and the CA is in ROOT, so the expired validity alone leads to
    // vrUntrusted.
    EXPECT_EQ(VerifyWith(ReadAll(dir.path() / "doc.pdf"), ReadAll(sig), {}), vrUntrusted);
}

TEST_F(MailvaultSigning, OlderSha1SignaturesStillVerify) {
    signer.Write(Path("pair.pem"), true);
    // The digest is forced to SHA-1, while signatures made through mvtool use SHA-256. One file
    // serves as -signer because it holds the key as well.
    const auto made = kx::test::RunProcess({"openssl", "cms", "-sign", "-binary", "-md", "sha1", "-outform", "DER",
                                            "-in", Path("doc.pdf"), "-signer", Path("pair.pem"), "-out",
                                            Path("sha1.p7s")});
    ASSERT_EQ(made.exitCode, 0) << made.output;
    EXPECT_EQ(VerifyWith(ReadAll(dir.path() / "doc.pdf"), ReadAll(dir.path() / "sha1.p7s"), {&ca}), vrValid);
}

TEST_F(MailvaultSigning, MvtoolSignsWhatOpensslAcceptsAndVerifiesIt) {
    const std::string thumbprint = ThumbprintOf(signer);
    // The thumbprint is openssl's SHA-1 fingerprint read from the last byte.
    const std::string fingerprint =
        kx::test::RunProcess({"openssl", "x509", "-in", Path("signer.pem"), "-noout", "-fingerprint", "-sha1"}).output;
    std::string hex;
    // Taking the text after the equals sign matters, because the label before it also contains
    // letters that pass as hex digits. The filter then drops the colons and the line end.
    for (char c : fingerprint.substr(fingerprint.find('=') + 1))
        if (std::isxdigit(static_cast<unsigned char>(c))) hex += c;
    std::string reversed;
    // Pairs are taken from the end: A1B2C3 gives C3, B2, A1. The loop stops at i = 0, so the
    // unsigned index never wraps.
    for (size_t i = hex.size(); i >= 2; i -= 2) reversed += hex.substr(i - 2, 2);
    EXPECT_EQ(Mvtool({"thumbprint", Path("signer.pem")}).output, reversed + "\n");
    EXPECT_EQ(reversed, thumbprint);

    // The signer of MAILVAULT.ini for the user who runs it.
    const passwd* pw = getpwuid(getuid());
    ASSERT_NE(pw, nullptr);
    // JAN is mapped to 00, which matches no certificate, and the account running the test to the
    // real signer. The two calls below thus show that --user replaces the account name and that
    // the account is used without it.
    kx::WriteFileAtomic(dir.path() / "PlugIns/MAILVAULT.ini",
                        "[SigningCertificates]\nJAN=00\n" + std::string(pw->pw_name) + "=" + thumbprint + "\n");
    EXPECT_EQ(Mvtool({"sign", "--user", "JAN", Path("doc.pdf")}).output,
              "error: FindCertificate: Certificate not found in Store\n");
    auto signedDoc = Mvtool({"sign", Path("doc.pdf")});
    ASSERT_EQ(signedDoc.exitCode, 0) << signedDoc.output;
    // Without an output name the signature is written beside the document with the extension p7s,
    // and its path is printed.
    EXPECT_EQ(signedDoc.output, Path("doc.p7s") + "\n");
    // The signature is detached, so the document is passed through -content. By default openssl
    // also demands a signer fit for S/MIME mail; -purpose any lifts that, leaving the signature
    // and the chain to ca.pem to be checked.
    const auto accepted = kx::test::RunProcess({"openssl", "cms", "-verify", "-inform", "DER", "-binary", "-in",
                                                Path("doc.p7s"), "-content", Path("doc.pdf"), "-CAfile",
                                                Path("ca.pem"), "-purpose", "any", "-out", "/dev/null"});
    EXPECT_EQ(accepted.exitCode, 0) << accepted.output;
    const auto printed = kx::test::RunProcess({"openssl", "cms", "-cmsout", "-print", "-inform", "DER", "-in",
                                               Path("doc.p7s")}).output;
    EXPECT_NE(printed.find("sha256"), std::string::npos);

    kx::WriteFileAtomic(Path("changed.pdf"), ReadAll(Path("doc.pdf")) + "x");
    kx::WriteFileAtomic(Path("junk.p7s"), "junk");
    const std::string caThumb = ThumbprintOf(ca);
    // The printed numbers are 0 for valid, 1 for changed content, 2 for an issuer that is not
    // accepted and 3 for input that cannot be read. A missing document gives 3 just like a junk
    // signature.
    struct Case {
        std::vector<std::string> args;
        std::string output;
    } cases[] = {
        {{"verify", Path("doc.pdf"), Path("doc.p7s")}, "result=0\n"},
        {{"verify", Path("doc.pdf"), Path("doc.p7s"), "--ca", caThumb}, "result=0\n"},
        {{"verify", Path("changed.pdf"), Path("doc.p7s")}, "result=1\n"},
        {{"verify", Path("doc.pdf"), Path("doc.p7s"), "--ca", thumbprint}, "result=2\n"},
        {{"verify", Path("doc.pdf"), Path("junk.p7s")}, "result=3\n"},
        {{"verify", Path("missing.pdf"), Path("doc.p7s")}, "result=3\n"},
        {{"sign", "--thumbprint", "00", Path("doc.pdf")}, "error: FindCertificate: Certificate not found in Store\n"},
        {{"thumbprint", Path("junk.p7s")}, "error: cannot read a certificate from " + Path("junk.p7s") + "\n"},
    };
    // The last line (a refused verification says why before it).
    for (const Case& c : cases) {
        const std::string out = Mvtool(c.args).output;
        // Only the end is compared: with 30 characters of output and 9 expected, substr starts at
        // 21. A shorter output is compared whole, because the unsigned subtraction would wrap and
        // substr would throw.
        EXPECT_EQ(out.substr(out.size() >= c.output.size() ? out.size() - c.output.size() : 0), c.output)
            << c.args[0] << " " << c.args[1] << ": " << out;
    }

    // A signature with the document inside unpacks it.
    ASSERT_EQ(Mvtool({"sign", "--attached", "--thumbprint", thumbprint, Path("doc.pdf"), Path("inside.p7m")}).exitCode,
              0);
    // Here the first path is where the unpacked document is written, not an input: out.pdf does
    // not exist before this call.
    EXPECT_EQ(Mvtool({"verify", "--attached", Path("out.pdf"), Path("inside.p7m")}).output, "result=0\n");
    EXPECT_EQ(ReadAll(Path("out.pdf")), ReadAll(Path("doc.pdf")));
}

TEST_F(MailvaultSigning, ErrorTextsOfTheTable) {
    size_t count = 0;
    const TCryptErrorName* table = CryptErrorTable(count);
    // The size is fixed here, so adding or removing a table entry means changing this number too.
    EXPECT_EQ(count, 96u);
    // Strictly ascending codes also rule out duplicates. The loop starts at 1 because it looks
    // back at the previous entry.
    for (size_t i = 1; i < count; ++i) EXPECT_LT(table[i - 1].Code, table[i].Code) << table[i].Name;
    struct Case {
        uint32_t code;
        std::string name, text;
    } cases[] = {
        {0x80090006, "NTE_BAD_SIGNATURE", "Invalid signature."},
        {0x80091007, "CRYPT_E_HASH_VALUE", "Incorrect hash value."},
        {0x80092004, "CRYPT_E_NOT_FOUND", "Object or property not found."},
        {0x80092010, "CRYPT_E_REVOKED", "The certificate or signature has been revoked."},
        {0x8009202B, "CRYPT_E_NO_TRUSTED_SIGNER", "No trusted signer found."},
        {0x80096004, "TRUST_E_CERT_SIGNATURE", "The signature of the certificate cannot be verified."},
        {0x80091011, "CRYPT_E_STREAM_INSUFFICIENT_ DATA", ""},
        {0x80070057, "", "E_INVALIDARG: Bad parameter was passed to a routine."},
        {0xC0000005, "", "Access Violation."},
        {8, "", "The operating system ran out of memory during the operation."},
        {87, "", "One of the parameters contains an invalid value. This is most often an illegal cPointer."},
        {0x1234, "", "Unknown error:  0x" + std::string(28, '0') + "1234."},
    };
    // A code may have a text and no name; the name then comes back empty. An unknown code is
    // padded to 32 hex digits, so 0x1234 shows 28 zeros before its four digits.
    for (const Case& c : cases) {
        std::string name;
        const std::string text = CryptErrorText(c.code, &name);
        EXPECT_EQ(name, c.name);
        // An empty expected text means that only the name is checked.
        if (!c.text.empty()) EXPECT_EQ(text, c.text) << c.name;
    }
    std::vector<std::string> shown;
    // The handler is global and captures a local vector by reference, so it has to be reset before
    // this test returns.
    SetCryptMessageHandler([&](const std::string& text, const std::string& caption, bool) {
        shown.push_back(caption + "|" + text);
    });
    // Code 0 is no error: it is returned without calling the handler, so four calls leave three
    // entries in shown.
    EXPECT_EQ(ReportCryptError(false, 0, "X", true), 0u);
    // An empty caption is replaced by the name of the error, while the caption given in the next
    // call is kept.
    EXPECT_EQ(ReportCryptError(false, 0x80092004, "", true), 0x80092004u);
    EXPECT_EQ(ReportCryptError(false, 0x1234, "Podpis", true), 0x1234u);
    TC32_functions ok(nullptr);
    // An object that has done nothing yet reports success, with an empty caption.
    ok.ShowError();
    SetCryptMessageHandler(nullptr);
    EXPECT_EQ(shown, (std::vector<std::string>{"CRYPT_E_NOT_FOUND|Object or property not found.",
                                               "Podpis|Unknown error:  0x" + std::string(28, '0') + "1234.",
                                               "|All is OK ..."}));
}

TEST_F(MailvaultSigning, TheResultHandlerSeesTheSigner) {
    std::vector<std::string> seen;
    // The certificate pointer is null when the signature could not be read, so a handler must test
    // it. The name is copied during the call, and the pointer is not kept.
    SetVerifyResultHandler([&](const std::string& document, int result, const TC32_Certificate* who) {
        seen.push_back(document + "|" + std::to_string(result) + "|" + (who ? who->SubjectName : "-"));
    });
    const std::string data = "obsah";
    VerifyWith(data, Sign(signer, data), {});
    VerifyWith(data, "junk", {});
    // The handler refers to the local vector seen, so it must not outlive this test.
    SetVerifyResultHandler(nullptr);
    EXPECT_EQ(seen, (std::vector<std::string>{"doc.pdf|0|Jan Novák", "doc.pdf|3|-"}));
}

}  // namespace
}  // namespace mailvault
