#pragma once
// TfrmDatabase: one entry of the server's database list: database (a file,
// host:file, or a connection text), alias, platform, login, description,
// flags and the folder of the database tools. The MS SQL platform is known
// by name only (its provider is not part of this system).
#include <QDialog>

#include "common/protocol/server_db_list.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kx::mngr {

inline constexpr const char* kPlatformNames[] = {"InterBase 6", "Firebird", "MS SQL"};

class TfrmDatabase : public QDialog {
public:
    explicit TfrmDatabase(QWidget* parent = nullptr);
    void Load(const TSrvDatabaseEntry& entry);
    // False with a message when a value cannot be stored (a password too
    // long for its stored form); nothing is cut.
    bool Store(TSrvDatabaseEntry& entry, std::string& error) const;

    QLineEdit* DatabaseEdit() const { return edDatabase_; }
    QLineEdit* AliasEdit() const { return edAlias_; }
    QLineEdit* UserEdit() const { return edUserName_; }
    QLineEdit* PasswordEdit() const { return edPassword_; }
    QComboBox* PlatformBox() const { return cbPlatform_; }
    QCheckBox* CheckTasksBox() const { return cbCheckTasks_; }
    QPushButton* OkButton() const { return btnOK_; }
    QPushButton* BrowseButton() const { return btnBrowse_; }

private:
    void Changed(QObject* sender);
    void PlatformChosen();
    void BrowseDatabase();
    void BrowseTools();
    void Confirm();

    int platform_ = 1;
    QLineEdit* edDatabase_ = nullptr;
    QPushButton* btnBrowse_ = nullptr;
    QComboBox* cbPlatform_ = nullptr;
    QLineEdit* edAlias_ = nullptr;
    QLineEdit* edCharSet_ = nullptr;
    QLineEdit* edDescription_ = nullptr;
    QLineEdit* edUserName_ = nullptr;
    QLineEdit* edPassword_ = nullptr;
    QLineEdit* edRole_ = nullptr;
    QCheckBox* cbCommon_ = nullptr;
    QCheckBox* cbCheckTasks_ = nullptr;
    QCheckBox* cbPublic_ = nullptr;
    QLineEdit* edUtility_ = nullptr;
    QPushButton* btnUtility_ = nullptr;
    QPushButton* btnOK_ = nullptr;
};

// Runs the dialog on the entry; true with the new values on confirmation.
bool DatabaseDialog(TSrvDatabaseEntry& entry, QWidget* parent);

}  // namespace kx::mngr
