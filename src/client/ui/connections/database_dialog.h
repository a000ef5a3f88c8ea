#pragma once
// TfrmDatabase: defines or edits one registered database of a server. It
// works on a copy of the record's database part; the caller stores the copy
// back on OK. An alias already registered on the server, characters a file
// name cannot hold, or a password longer than its stored field keep OK
// disabled and mark the field.
#include <QDialog>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace kx {

struct TConnectionRec;

struct TDatabasePart {
    std::string DatabaseName;
    std::string Alias;
    uint8_t Platform = 0;
    std::string UserName;
    std::string Password;  // scrambled
    std::string Role;
    std::string Charset = "WIN1250";
    bool IsCommon = false;
    bool LoginOnStart = false;
    bool IsAdmin = false;
};
TDatabasePart DatabasePartOf(const TConnectionRec& rec);
void ApplyDatabasePart(const TDatabasePart& part, TConnectionRec& rec);

// Whether an alias is registered on the server (the window's FindDatabase).
using TDuplicateTest = std::function<bool(const std::string& alias)>;

class TfrmDatabase : public QDialog {
    Q_OBJECT

public:
    explicit TfrmDatabase(QWidget* parent = nullptr);

    // kind: the database kind shown (and offered to administrators while the
    // database is connected), none when the dialog has no kind.
    void Load(const TDatabasePart& part, std::optional<std::string> kind, bool readOnly, bool isLocal,
              TDuplicateTest isDuplicate);
    void Store(TDatabasePart& part) const;
    // "DATA", "SMP", "TEST" or empty: the kind chosen.
    std::string KindText() const;
    bool KindEditable() const;
    bool InputValid() const;

private:
    void Build();
    void Validate();
    void DirectChanged();
    void PlatformChanged();
    void AliasEntered();
    void Browse();
    void SetRoleMode(bool common, const std::string& role);
    static void Mark(QLabel* label, bool bad);

    QLineEdit* edAlias_ = nullptr;
    QLabel* lbAlias_ = nullptr;
    QLabel* lbAliasHint_ = nullptr;
    QCheckBox* chDirectDatabase_ = nullptr;
    QComboBox* cbPlatform_ = nullptr;
    QLabel* lbPlatform_ = nullptr;
    QLineEdit* edDatabase_ = nullptr;
    QLabel* lbDatabase_ = nullptr;
    QToolButton* sbBrowse_ = nullptr;
    QLineEdit* edUserName_ = nullptr;
    QLineEdit* edPassword_ = nullptr;
    QLabel* lbPassword_ = nullptr;
    QLineEdit* edCharset_ = nullptr;
    QLabel* lbCharSet_ = nullptr;
    QComboBox* edRole_ = nullptr;
    QCheckBox* cbCommon_ = nullptr;
    QComboBox* cbDBType_ = nullptr;
    QLabel* lbDbTypeTXT_ = nullptr;
    QLabel* lbDbType_ = nullptr;
    QPushButton* sbOK_ = nullptr;
    QPushButton* sbCancel_ = nullptr;

    std::string aliasAtStart_;
    std::string savedDatabaseName_;
    int savedPlatform_ = 0;
    bool isLocal_ = false;
    bool readOnly_ = false;
    bool hasKind_ = false;
    bool loading_ = false;
    TDatabasePart loaded_;
    TDuplicateTest isDuplicate_;
};

// Shows the dialog modally; on OK the part (unless read-only) and the kind
// (when one was given and could be changed) are updated.
bool DatabaseDialog(TDatabasePart& part, std::optional<std::string>* kind, bool readOnly, bool isLocal,
                    TDuplicateTest isDuplicate, QWidget* parent = nullptr);

}  // namespace kx
