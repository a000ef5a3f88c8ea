#pragma once
// The group and user dialogs of the 4.x security manager.
#include <QDialog>

#include <functional>
#include <string>

#include "client/core/security/security_document.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kx {

// Runs a dialog modally; true on OK.
using TRunDialog = std::function<bool(QDialog&)>;

// The display names of the role codes ("PUBLIC" "Uživatel", ...); an empty
// code counts as PUBLIC, an unknown one is shown unchanged.
std::string SecurityRoleName(const std::string& code);
std::string SecurityRoleCode(const std::string& name);
// Whether a group or user of the lists (but except) already has the name.
bool SecurityNameUsed(const TScUserList& list, const std::string& name, const TScUser* except);

class TfrmSecurityGroup4 : public QDialog {
    Q_OBJECT
public:
    TfrmSecurityGroup4(const TScUser& item, const TScUserList& users, const TScUserList& groups,
                       QWidget* parent = nullptr);
    // The name check; shows its message through ShowMessage.
    bool CheckName();
    std::function<void(const std::string&)> ShowMessage;

    QLineEdit *edtGroupName, *edtName;
    QPlainTextEdit* meNote;
    QLabel *lbGroupName, *lbName, *imAdmin, *imGroup;
    QPushButton *sbOK, *sbCancel, *sbHelp;

private:
    void UpdateOk();
    const TScUser& item_;
    const TScUserList &users_, &groups_;
};

class TfrmSecurityUser4 : public QDialog {
    Q_OBJECT
public:
    TfrmSecurityUser4(const TScUser& item, const TScUserList& users, const TScUserList& groups, bool showRecord,
                      std::function<bool(int& id, std::string& name)> chooseRecord, QWidget* parent = nullptr);
    bool CheckName();
    bool CanConfirm() const;
    // Copies the dialog into the item.
    void Apply(TScUser& item) const;
    std::function<void(const std::string&)> ShowMessage;

    QLineEdit *edtUserName, *edtName, *edtObject, *edtPassword, *edtConfirm;
    QComboBox *cbRole, *cbGroupName, *cbUserInterface;
    QLabel *lbPage, *lbUserName, *lbName, *lbGroupName, *lbPassword, *lbConfirm;
    QPushButton *btnSelectObject, *btnRemoveObject, *sbOK, *sbCancel, *sbHelp;
    int ObjectId = 0;
    std::string ObjectName;

private:
    void UpdateOk();
    const TScUser& item_;
    const TScUserList &users_, &groups_;
    std::function<bool(int&, std::string&)> chooseRecord_;
};

// Shows the dialog for the item; on OK the dialog's texts go into it.
bool EditSecurityGroup(TScUser& item, const TScUserList& users, const TScUserList& groups, const TRunDialog& run,
                       QWidget* parent = nullptr);
bool EditSecurityUser(TScUser& item, const TScUserList& users, const TScUserList& groups, bool showRecord,
                      std::function<bool(int& id, std::string& name)> chooseRecord, const TRunDialog& run,
                      QWidget* parent = nullptr);

}  // namespace kx
