#pragma once
// TfrmEditConnIns: the dialog in which a user edits one connection line
// (alias, sample-data use, server, port, user, password, role, database).
#include <QDialog>
#include <string>

#include "schemer/conn_line.h"
#include "schemer/ui/edit_conn_line.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kx::schemer {

class TfrmEditConnIns : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEditConnIns(QWidget* parent = nullptr);

    // Fills the fields from a parsed line.
    void Load(const TConnectionLine& line);
    // The fields as a line: alias and user in upper case, the use "SMP" when
    // ticked, else "DATA" when the loaded line had a use, else none.
    TConnectionLine Edited() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* AddField(const char* name, const QString& label, bool bold, const QString& example);
    void UpdateState();

    QLineEdit* edAlias_;
    QCheckBox* cbSMP_;
    QLineEdit* edServer_;
    QLineEdit* edPort_;
    QLineEdit* edUserName_;
    QLineEdit* edPassword_;
    QCheckBox* cbPswChar_;
    QComboBox* edRole_;
    QLineEdit* edDatabase_;
    QPushButton* btnOk_;
    QPushButton* btnCancel_;
    QGridLayout* grid_;
    bool hadUse_ = false;
};

}  // namespace kx::schemer
