#pragma once
// The small dialogs of the 3.x security manager: a group's name and note,
// a user's name and password, and the check lists that choose users for a
// group or groups for a user.
#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace kx {

// Runs a dialog modally; true on OK.
using TRunDialog3 = std::function<bool(QDialog&)>;

class TfrmSecurityGroup : public QDialog {
    Q_OBJECT
public:
    TfrmSecurityGroup(const std::string& name, const std::string& note, bool builtIn, QWidget* parent = nullptr);
    QLineEdit* edName;
    QPlainTextEdit* mNote;
    QLabel *imAdmin, *imGroup;
    QPushButton *btnOK, *btnCancel;
};

class TfrmSecurityUser : public QDialog {
    Q_OBJECT
public:
    TfrmSecurityUser(const std::string& name, bool existing, QWidget* parent = nullptr);
    bool CanConfirm() const;
    QLineEdit *edName, *edPassword, *edConfirm;
    QPushButton *btnOK, *btnCancel;
    bool PasswordChanged = false;
};

// A check list of names; OK with at least one checked.
class TfrmSecurityChoose : public QDialog {
    Q_OBJECT
public:
    TfrmSecurityChoose(const std::string& caption, const std::vector<std::string>& names, QWidget* parent = nullptr);
    std::vector<std::string> Checked() const;
    QLabel *lbPageHint, *imAdmin, *imSecurity;
    QListWidget* vstList;
    QPushButton *sbSelectAll, *btnOK, *btnCancel;
};

// The dialogs' entry points; each true when OK was pressed and something
// changed or was chosen.
bool SecurityGroupDialog(std::string& name, std::string& note, bool builtIn, const TRunDialog3& run,
                         QWidget* parent = nullptr);
bool SecurityUserDialog(std::string& name, std::string& password, bool existing, const TRunDialog3& run,
                        QWidget* parent = nullptr);
bool SecurityGUDialog(const std::string& groupName, std::vector<std::string>& userNames, bool builtIn,
                      const TRunDialog3& run, QWidget* parent = nullptr);
// A given caption and hint replace the formatted caption and the page hint;
// with securityPicture the rights picture replaces the administrator one.
bool SecurityUGDialog(const std::string& userName, std::vector<std::string>& groupNames, const std::string& caption,
                      const std::string& hint, bool securityPicture, const TRunDialog3& run,
                      QWidget* parent = nullptr);

}  // namespace kx
