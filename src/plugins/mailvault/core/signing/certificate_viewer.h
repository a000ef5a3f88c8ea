#pragma once
// The certificate viewer: a small dialog with a certificate's text as
// openssl x509 -text prints it, shown from the windows that list signers
// and from the verification result.
class QDialog;
class QWidget;

namespace mailvault {

class TC32_Certificate;

// The dialog, not shown yet (parent owns it).
QDialog* CreateCertificateViewer(const TC32_Certificate& certificate, QWidget* parent);
// Shows it modally; its result (1 when closed by its button).
int ViewCertificateContext(const TC32_Certificate& certificate, QWidget* owner);

}  // namespace mailvault
