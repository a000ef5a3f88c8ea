#pragma once
// TfrmSecurityRightsDlg4: the rights frame of one record in a dialog; OK
// posts the changes and closes once the server has taken them.
#include <QDialog>

#include "client/core/security/security_document.h"
#include "common/records/rpl_key.h"

class QLabel;
class QPushButton;

namespace kx {

struct TConnectionRec;
class TfrmSecurityRights4;

class TfrmSecurityRightsDlg4 : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSecurityRightsDlg4(QWidget* parent = nullptr);
    // Texts of the page kind, then the frame loads the record's rights.
    void Init(TConnectionRec* connection, const TRPL_KEY& key, TSecurityTableType kind);

    QLabel *lbPage, *lbPageHint;
    TfrmSecurityRights4* frmRights;
    QPushButton *btnOK, *btnCancel;
};

// Shows the rights of every group on the record modally; true when they
// were saved (or OK while read-only). False without a connection.
bool ShowSecurityRightsDialog(const TRPL_KEY& key, TSecurityTableType kind, TConnectionRec* connection,
                              const std::string& caption = {});

}  // namespace kx
