#pragma once
// TfrmLogin: asks for the user, password and role of one database login;
// TfrmServer: defines or edits a server with its SOCKS proxy.
#include <QDialog>
#include <string>

#include "client/core/connections/connections_ui.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kx {

class TfrmLogin : public QDialog {
    Q_OBJECT

public:
    explicit TfrmLogin(QWidget* parent = nullptr);
    void Load(const TConnectionRec& rec, const TLoginPart& login, const std::string& caption,
              const std::string& message, const std::string& localName, const std::string& detail = {});
    void Store(TLoginPart& login) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Validate();
    // A click on the message: the caption line with the message and the
    // server's own text as the box's details.
    void ShowMessageBox() const;

    QLabel* lbPage_ = nullptr;
    QLabel* lbPageHint_ = nullptr;
    QLineEdit* edUserName_ = nullptr;
    QLineEdit* edPassword_ = nullptr;
    QCheckBox* checkBox1_ = nullptr;
    QComboBox* edRole_ = nullptr;
    QPushButton* btnOK_ = nullptr;
    bool common_ = false;
    std::string detail_;
};

// True (login changed) on OK.
bool LoginDialog(const TConnectionRec& rec, TLoginPart& login, const std::string& caption, const std::string& message,
                 const std::string& localName, QWidget* parent = nullptr, const std::string& detail = {});

class TfrmServer : public QDialog {
    Q_OBJECT

public:
    explicit TfrmServer(QWidget* parent = nullptr);
    void Load(const TConnectionRec& rec, bool readOnly);
    void Store(TConnectionRec& rec) const;

private:
    void UpdateControls();
    void BrowseComputer();

    QLineEdit* edServer_ = nullptr;
    QLineEdit* edPort_ = nullptr;
    QLineEdit* mNote_ = nullptr;
    QComboBox* edEncoding_ = nullptr;
    QCheckBox* cbCompressed_ = nullptr;
    QCheckBox* cbUseSocks_ = nullptr;
    QLineEdit* edSocksServer_ = nullptr;
    QLineEdit* edSocksPort_ = nullptr;
    QComboBox* cbSocksLevel_ = nullptr;
    QCheckBox* cbAuthenticate_ = nullptr;
    QLineEdit* edSocksUser_ = nullptr;
    QLineEdit* edSocksPassword_ = nullptr;
    QPushButton* btnBrowse_ = nullptr;
    QPushButton* btnOK_ = nullptr;
    bool readOnly_ = false;
};

bool ServerDialog(TConnectionRec& rec, bool readOnly, QWidget* parent = nullptr);

}  // namespace kx
