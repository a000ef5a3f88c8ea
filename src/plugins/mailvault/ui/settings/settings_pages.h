#pragma once
// The settings pages of the data box window (PageControl2): the settings
// tree with its mapping list and editor, the trusted root certificates of
// ROOT and the secure groups. They show and edit one settings object; the
// window loads and saves it.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>

#include <functional>
#include <string>

#include "plugins/mailvault/core/mailvault_settings.h"

namespace mailvault {

// Row kinds of the settings tree (the row's data).
enum TSettingRowKind { srCategory = 1, srLocation, srClass, srOther };

// Captions of the tree's rows and of the message mappings.
std::string CategoryCaption(int kind);
std::string GlobalCaption(int kind);
std::string MessageDetailCaption(size_t slot);

// A folder a message file can be written to: it exists and a file can be
// made and removed in it; else the reason's constant (ERR_NOT_EXIST_FOLDER,
// ERR_NOT_CREATE_FILE, ERR_NOT_DELETE_FILE).
bool CheckFolder(const std::string& folder, std::string& reason);

// Picker answers of the client's main window (request 1 objects, 4 classes,
// 5 properties): its name=value lines, none when cancelled or failed.
std::vector<std::string> AskHostPicker(uint8_t requestType);

class TMailvaultSettingsPages : public QTabWidget {
    Q_OBJECT
public:
    explicit TMailvaultSettingsPages(QWidget* parent = nullptr);

    // Rows of the settings' items, the certificates and groups (after each load).
    void SettingsLoaded(TKX_SettingMailvault& settings);
    // The ticked certificates and groups into the settings (before a save).
    void StoreLists();
    void Clear();

    QTreeWidget* vstSetting;
    QTreeWidget* vstSettingDetail;
    QPushButton* acAdd;
    QPushButton* acDelete;
    QPushButton* acIsComp;
    QLineEdit* edValue;
    QPushButton* btnPick;
    QComboBox* cmbYesNo;
    QSpinBox* edNumber;
    QPushButton* btnClear;
    QTreeWidget* lvRootCerts;
    QPushButton* acViewRootCert;
    QTreeWidget* lvSecureGroups;

    // The category row of kind 0-6.
    QTreeWidgetItem* Category(int kind) const;
    // Handlers (the tests call them as the buttons do).
    void AddClick();
    void DeleteClick();
    void IsCompClick();
    void PickClick();
    void ClearMappingClick();
    void ViewRootCertClick();
    // A new value of an other row (kinds 0-3) as its editor gives it.
    void OtherValueChanged(int kind, const std::string& text);
    // The pickers: the lines the host answers (tests set their own host).
    std::function<std::vector<std::string>(uint8_t requestType)> Picker = AskHostPicker;
    // The folder dialog for the message files' folder.
    std::function<bool(std::string& folder)> FolderPicker;

private:
    void BuildTree();
    void FocusChanged();
    void UpdateActions();
    void ShowEditor();
    void RefreshRow(QTreeWidgetItem* row);
    void FillDetail();
    QString RowValue(QTreeWidgetItem* row) const;
    void LoadRootCertificates();
    void LoadSecureGroups();
    TObjectDB* RowObject(QTreeWidgetItem* row) const;
    TClassDB* RowClass(QTreeWidgetItem* row) const;
    TPropertyDB* DetailProperty(QTreeWidgetItem* row) const;
    std::unique_ptr<TPropertyDB>* DetailSlot(QTreeWidgetItem* row) const;

    TKX_SettingMailvault* settings_ = nullptr;
};

}  // namespace mailvault
