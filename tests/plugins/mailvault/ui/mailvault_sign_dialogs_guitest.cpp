// The signing dialogs offscreen with certificates of a test CA made by
// OpenSSL: signing external documents (existing signatures kept when the
// user says No, two documents of one signature name), the signer's choice,
// the verification of an external document and its result dialog.
#include <gtest/gtest.h>

#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

#include "plugins/mailvault/core/signing/crypt_functions.h"
#include "plugins/mailvault/ui/signing/sign_docs_dialog.h"
#include "plugins/mailvault/ui/signing/sign_external_docs_dialog.h"
#include "plugins/mailvault/ui/signing/verify_external_doc_dialog.h"
#include "plugins/mailvault/ui/signing/verify_result_dialog.h"
#include "support/folder_roots.h"
#include "support/qt/modal_driver.h"
#include "support/qt/qt_wait.h"
#include "test_certificates.h"

namespace mailvault {
namespace {

namespace fs = std::filesystem;

// Drives the signing and verifying dialogs with real certificates and files in temporary folders.
// SetUp makes an authority and a signer, fills the MY and ROOT stores and sets the signer in the
// options that the tests hand to the dialogs. Message boxes are modal and block the click that
// opens them, so their answers are registered beforehand through AnswerBoxes or OnModal. BoxText
// reads a box's text, or gives the object name of a dialog without that label, so an unexpected
// one can be recognised in a failure. Signatures are checked by the openssl program, independently
// of the code that made them.
std::string BoxText(QWidget* box) {
    auto* label = box->findChild<QLabel*>("lbText");
    return label ? label->text().toStdString() : box->objectName().toStdString();
}

// Answers the message boxes that come one after another with the named
// buttons, keeping their texts (a box shows CR LF as one line end).
void AnswerBoxes(std::vector<const char*> buttons, std::vector<std::string>& texts) {
    if (buttons.empty()) return;
    // The handler serves one box and registers the next before it clicks, because that click may
    // open the next box at once. The buttons are copied into the handler, but texts is held by
    // reference and must outlive the boxes.
    kx::test::OnModal([buttons, &texts](QWidget* box) mutable {
        texts.push_back(BoxText(box));
        const char* button = buttons.front();
        buttons.erase(buttons.begin());
        AnswerBoxes(buttons, texts);
        QTest::mouseClick(box->findChild<QPushButton*>(button), Qt::LeftButton);
    });
}

// Binary mode keeps the bytes as they are; a file that cannot be opened reads as an empty string.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class MailvaultSignDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        kx::test::QtApp();
        // The roots come before any path is built, since docs() lies under them.
        roots.emplace();
        ca = test::MakeCertificate({{{"O", "Testovací CA"}, {"CN", "Kořen"}}, -1, 365, {}, true, 1});
        // Issued by the authority above, which is what lets openssl follow the chain to ca.pem.
        signer = test::MakeCertificate({{{"O", "Nordwell"}, {"CN", "Jan Novák"}}}, &ca);
        fs::create_directories(CertificateStoreFolder("MY"));
        fs::create_directories(CertificateStoreFolder("ROOT"));
        // The signer is written with its private key; the authority's copies below go without one.
        signer.Write(fs::path(CertificateStoreFolder("MY")) / "jan.pem", true);
        ca.Write(fs::path(CertificateStoreFolder("ROOT")) / "ca.pem", false);
        ca.Write(docs() / "ca.pem", false);
        auto store = TC32_Store::CreateByName(false, "MY");
        store->LoadCertificates();
        ASSERT_EQ(store->Certificates().size(), 1u);
        // Taken from the loaded store, so it has the form in which the dialogs look up a signer.
        thumbprint = store->Certificates().front()->Thumbprint;
        options.SignerThumbprint = thumbprint;
    }
    void TearDown() override { roots.reset(); }

    // Creates the folder on each call, which does nothing once it exists, so callers need no
    // set-up step.
    fs::path docs() const {
        fs::create_directories(roots->root() / "docs");
        return roots->root() / "docs";
    }
    std::string Document(const char* name, const std::string& content) {
        // The temporary stream closes at the end of the statement, so the content is on disk
        // before the path is returned. An existing file is overwritten.
        std::ofstream(docs() / name, std::ios::binary) << content;
        return (docs() / name).string();
    }
    // The dialog's sign click with the boxes it shows answered.
    std::vector<std::string> Sign(const std::vector<std::string>& files, std::vector<const char*> answers) {
        TfrmSignExternalDocs dialog;
        dialog.Prepare(options);
        dialog.AddFiles(files);
        std::vector<std::string> texts;
        // Must come before the click, which does not return until the last box is answered.
        AnswerBoxes(answers, texts);
        EXPECT_TRUE(dialog.btnSign->isEnabled());
        dialog.btnSign->click();
        // The dialog ends as accepted even when some of the documents were left unsigned.
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        return texts;
    }
    // openssl cms -verify of a detached signature against the test CA.
    bool OpenSslAccepts(const std::string& document, const std::string& signature) {
        QProcess openssl;
        // The signature is detached, so the document is passed as -content. Option -binary stops
        // line ends from being converted, which would change the digest of a text file, and
        // -purpose any lifts the check on what the certificate may be used for.
        openssl.start("openssl", {"cms", "-verify", "-inform", "DER", "-binary", "-in", QString::fromStdString(signature),
                                  "-content", QString::fromStdString(document), "-CAfile",
                                  QString::fromStdString((docs() / "ca.pem").string()), "-purpose", "any", "-out",
                                  "/dev/null"});
        openssl.waitForFinished();
        return openssl.exitCode() == 0;
    }

    std::optional<kx::test::TestFolderRoots> roots;
    test::TTestCertificate ca, signer;
    std::string thumbprint;
    TC32_options options;
};

TEST_F(MailvaultSignDialogs, ThreeDocumentsOneSignedBeforeAndTheUserKeepsIt) {
    const std::string a = Document("a.pdf", "%PDF a"), b = Document("b.txt", "text b"), c = Document("c.xml", "<c/>");
    // A signature takes the document's name with the extension p7s, so c.xml meets this file.
    std::ofstream(docs() / "c.p7s") << "old";
    std::vector<std::string> texts = Sign({a, b, c}, {"sbThird", "sbThird"});  // No, then OK
    // One question covers the existing signatures, then one box gives the total: three documents
    // less the kept one is 2.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "Přepsat následující podpisy?\n" + (docs() / "c.p7s").string());
    EXPECT_EQ(texts[1], "Bylo podepsáno 2 dokumentů.");
    EXPECT_EQ(ReadFile(docs() / "c.p7s"), "old");
    EXPECT_TRUE(OpenSslAccepts(a, (docs() / "a.p7s").string()));
    EXPECT_TRUE(OpenSslAccepts(b, (docs() / "b.p7s").string()));
    // Answered Yes, the old signature is replaced.
    texts = Sign({c}, {"sbSecond", "sbThird"});
    // With sbSecond, the Yes button, the count includes the replaced signature.
    EXPECT_EQ(texts.back(), "Bylo podepsáno 1 dokumentů.");
    EXPECT_TRUE(OpenSslAccepts(c, (docs() / "c.p7s").string()));
}

TEST_F(MailvaultSignDialogs, TwoDocumentsOfOneSignatureNameSignOnceAndNameTheOther) {
    // Both names lead to doc.p7s, so the second document collides with a signature made in the
    // same run.
    const std::string pdf = Document("doc.pdf", "%PDF doc"), txt = Document("doc.txt", "doc text");
    const std::vector<std::string> texts = Sign({pdf, txt}, {"sbThird"});
    // The single box is the summary. No question about overwriting comes, as doc.p7s did not exist
    // when signing began.
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], "Některé dokumenty se nepodařilo podepsat:\n1 nepodepsaných,\n1 podepsaných.");
    // The signature is the first document's, not overwritten by the second.
    EXPECT_TRUE(OpenSslAccepts(pdf, (docs() / "doc.p7s").string()));
    EXPECT_FALSE(OpenSslAccepts(txt, (docs() / "doc.p7s").string()));
}

TEST_F(MailvaultSignDialogs, WithoutASignerTheListComesFirstAndSigningWaitsForTheChoice) {
    // With no preset signer, Prepare opens the list in place of the confirmation page.
    options.SignerThumbprint.clear();
    TfrmSignExternalDocs dialog;
    dialog.Prepare(options);
    EXPECT_EQ(dialog.Pages->currentWidget(), dialog.tsSelect);
    ASSERT_EQ(dialog.lvSignerCerts->topLevelItemCount(), 1);  // the CA has no key: not listed
    EXPECT_EQ(dialog.lvSignerCerts->topLevelItem(0)->text(0).toStdString(), "Jan Novák");
    EXPECT_EQ(dialog.lvSignerCerts->topLevelItem(0)->text(2).toStdString(), "Kořen");
    dialog.AddFiles({Document("x.txt", "x")});
    // A listed file is not enough; the button also needs a chosen signer.
    EXPECT_FALSE(dialog.btnSign->isEnabled());
    // Vybrat without a row asks for one.
    std::vector<std::string> texts;
    AnswerBoxes({"sbThird"}, texts);
    dialog.SelectSignerClick();
    EXPECT_EQ(texts, std::vector<std::string>{"Vyberte podepisujícího kliknutím na seznam!"});
    dialog.lvSignerCerts->setCurrentItem(dialog.lvSignerCerts->topLevelItem(0));
    dialog.SelectSignerClick();
    // The choice is written back to the caller's options, so these must live as long as the
    // dialog.
    EXPECT_EQ(options.SignerThumbprint, thumbprint);
    EXPECT_EQ(dialog.Pages->currentWidget(), dialog.tsConfirm);
    // Compared as a prefix, because the expiry date after it depends on the day of the run.
    EXPECT_EQ(dialog.lbSignerName->text().toStdString().rfind("Jan Novák, platný do ", 0), 0u);
    EXPECT_TRUE(dialog.btnSign->isEnabled());
    // The same file twice is one row.
    dialog.AddFiles({(docs() / "x.txt").string()});
    EXPECT_EQ(dialog.lvFiles->topLevelItemCount(), 1);
}

TEST_F(MailvaultSignDialogs, TheMessageDocumentsDialogMarksTheUntickedOnes) {
    // The number beside a name is the caller's and must survive the dialog: b.xml keeps its 3,
    // while the unticked a.pdf gets -1.
    TFilesList files = {{"a.pdf", 0}, {"b.xml", 3}};
    TfrmSignDocs dialog;
    dialog.Prepare(files, options);
    EXPECT_EQ(dialog.Pages->currentWidget(), dialog.tsConfirm);
    EXPECT_TRUE(dialog.btnSign->isEnabled());
    dialog.lvFiles->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    EXPECT_TRUE(dialog.Finish(files));
    EXPECT_EQ(files, (TFilesList{{"a.pdf", -1}, {"b.xml", 3}}));
    dialog.lvFiles->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    // With the last document unticked nothing is left to sign, and Finish reports that with false.
    EXPECT_FALSE(dialog.Finish(files));
}

TEST_F(MailvaultSignDialogs, TheResultDialogShowsTheCodeAndTheSigner) {
    // The store is kept for the whole test because the certificate is a reference into it.
    auto store = TC32_Store::CreateByName(false, "MY");
    store->LoadCertificates();
    const TC32_Certificate& certificate = *store->Certificates().front();
    const struct {
        int code;
        const char* text;
        bool red;
    } cases[] = {{0, "Podpis je platný dle 227/2000 Sb.", false},
                 {1, "Soubor a podpis si neodpovídají!", true},
                 {2, "Soubor a podpis si odpovídají,\nale identita podepisujícího\nje hodnocena jako nedůvěryhodná!", true}};
    for (const auto& c : cases) {
        TfrmVerifyRes dialog;
        dialog.ShowResult("doc.pdf", c.code, &certificate);
        EXPECT_EQ(dialog.txtResult->text().toStdString(), c.text) << c.code;
        EXPECT_EQ(dialog.txtResult->styleSheet().contains("red"), c.red) << c.code;
        const std::string signer = dialog.txtSigner->text().toStdString();
        EXPECT_EQ(signer.rfind("Podepsaný:\n  Jan Novák\n  platný do ", 0), 0u) << signer;
        EXPECT_NE(signer.find("\n\ncertifikát vydal:\n  Kořen"), std::string::npos) << signer;
        // The note about the issuer belongs to code 2 alone. For code 1 the file does not match
        // the signature, and the text says nothing about the issuer.
        EXPECT_EQ(signer.ends_with("\n  (vydavatel není autorizovaný)"), c.code == 2) << signer;
        // The dialog is not shown here, so isVisible would be false either way; isHidden tells
        // whether the button itself was hidden.
        EXPECT_FALSE(dialog.btnShowCert->isHidden());
    }
    TfrmVerifyRes without;
    // Without a certificate there is no signer to describe, and the button that would show it is
    // hidden.
    without.ShowResult("doc.pdf", 1, nullptr);
    EXPECT_EQ(without.txtSigner->text().toStdString(), "\n");
    EXPECT_TRUE(without.btnShowCert->isHidden());
}

TEST_F(MailvaultSignDialogs, VerifyingAnExternalDocumentOpensTheResult) {
    const std::string doc = Document("smlouva.pdf", "%PDF smlouva"), lone = Document("lone.txt", "no signature");
    Sign({doc}, {"sbThird"});
    // The handler is global to the process, so the test takes it out again at its end.
    InstallVerifyResultDialog();
    TC32_options verify;
    verify.TrustStore = TC32_Store::CreateByName(false, "ROOT");
    verify.TrustStore->LoadCertificates();
    // Starts empty, so the authority is known to the trust store but not yet accepted as an
    // issuer.
    verify.IssuerStore = TC32_Store::CreateMemory();
    TfrmVerifyExternalDoc dialog;
    dialog.Prepare(verify);
    EXPECT_FALSE(dialog.btnVerify->isEnabled());
    dialog.DocumentChosen(lone);
    // No lone.p7s lies beside the document, so the signature field stays empty and verifying stays
    // disabled.
    EXPECT_EQ(dialog.edSignName->text().toStdString(), "");
    EXPECT_FALSE(dialog.btnVerify->isEnabled());
    dialog.DocumentChosen(doc);
    EXPECT_EQ(dialog.edSignName->text().toStdString(), (docs() / "smlouva.p7s").string());
    ASSERT_TRUE(dialog.btnVerify->isEnabled());
    // Clicks Verify and returns the result dialog's text. The click blocks until the handler
    // closes the dialog, so the captured local is still alive; an empty string means no result
    // label was found.
    const auto verified = [&] {
        std::string result;
        kx::test::OnModal([&](QWidget* box) {
            if (auto* text = box->findChild<QLabel*>("txtResult")) result = text->text().toStdString();
            box->close();
        });
        dialog.btnVerify->click();
        return result;
    };
    // No trusted authority among the issuers: the identity is not trusted.
    EXPECT_EQ(verified().rfind("Soubor a podpis si odpovídají,", 0), 0u);
    // Adds the authority to the issuers without a new Prepare; the next click has to pick up the
    // changed store.
    verify.IssuerStore->AddCertificate(*verify.TrustStore->FindCertificate(
        {TC32_Certificate::FromFile((docs() / "ca.pem").string())->Thumbprint, "", "ROOT"}));
    EXPECT_EQ(verified(), "Podpis je platný dle 227/2000 Sb.");
    // One appended byte changes the document's digest, so the mismatch is reported although the
    // signer is now trusted.
    std::ofstream(doc, std::ios::app) << "x";
    EXPECT_EQ(verified(), "Soubor a podpis si neodpovídají!");
    fs::remove(doc);
    std::vector<std::string> texts;
    AnswerBoxes({"sbThird"}, texts);
    dialog.btnVerifyClick();
    // A missing document is told in a message box before there is any result to show.
    EXPECT_EQ(texts, std::vector<std::string>{"Zdrojový soubor neexistuje.\n" + doc});
    SetVerifyResultHandler(nullptr);
}

}  // namespace
}  // namespace mailvault
