// The certificate viewer: the text of openssl x509 -text in a read-only
// memo under the subject's name.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>

#include "plugins/mailvault/core/signing/certificate_viewer.h"
#include "plugins/mailvault/core/signing/crypt_store.h"
#include "plugins/mailvault/core/test_certificates.h"
#include "support/fb_test_db.h"
#include "support/temp_dir.h"

namespace mailvault {
namespace {

TEST(MailvaultSigningViewer, ShowsTheSubjectLineOfTheCertificateText) {
    kx::test::TempDir dir;
    const test::TTestCertificate ca = test::MakeCertificate({.Name = {{"CN", "Testovací CA"}}, .Usages = {}, .IsCa = true});
    const test::TTestCertificate signer = test::MakeCertificate({.Name = {{"O", "Nordwell"}, {"CN", "Jan Novák"}}}, &ca);
    const std::string pem = (dir.path() / "signer.pem").string();
    // Written without the key: the file serves only as input for the openssl call that supplies
    // the expected text.
    signer.Write(pem, false);
    // The expected text comes from the installed openssl instead of a literal, because the spacing
    // of names differs between its releases.
    const std::string text = kx::test::RunProcess({"openssl", "x509", "-in", pem, "-noout", "-text"}).output;
    const size_t at = text.find("Subject:");
    ASSERT_NE(at, std::string::npos);
    // Cuts from Subject: up to the end of that line, leaving out the line end itself.
    const std::string subject = text.substr(at, text.find('\n', at) - at);
    TC32_Certificate cert(signer.Cert());
    // The dialog has no parent, so the unique_ptr owns it; deleting it also deletes the child
    // widgets looked up below.
    std::unique_ptr<QDialog> viewer(CreateCertificateViewer(cert, nullptr));
    // Widgets are found by object name, so renaming memCertificate or lbSubject in the viewer
    // breaks this test.
    const auto* memo = viewer->findChild<QPlainTextEdit*>("memCertificate");
    ASSERT_NE(memo, nullptr);
    EXPECT_TRUE(memo->isReadOnly());
    EXPECT_NE(memo->toPlainText().toStdString().find(subject), std::string::npos)
        << subject << "\n" << memo->toPlainText().toStdString();
    // The label shows the common name alone, not the full subject with its organization.
    EXPECT_EQ(viewer->findChild<QLabel*>("lbSubject")->text().toStdString(), "Jan Novák");
}

}  // namespace
}  // namespace mailvault
