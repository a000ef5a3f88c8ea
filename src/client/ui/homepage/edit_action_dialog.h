#pragma once
// TfrmEditAction: composes a button's action from the home page commands.
#include <QDialog>
#include <string>

#include "common/templates/homepage/hp_commands.h"

class QComboBox;
class QLineEdit;
class QTableWidget;
class QWidget;

namespace kx {

class TfrmEditAction : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEditAction(QWidget* parent = nullptr);

    // Shows the record's command, sub-command and parameters.
    void SetAction(const THEAction& action);
    // The record as the dialog's fields say.
    THEAction GetAction() const;

    QComboBox *cmbCommand, *cmbSub, *cmbSubCommand;
    QLineEdit* edtSubCommand;
    QWidget *pnlSubCommand, *pnlParam;
    QTableWidget* vstParams;

protected:
    void changeEvent(QEvent* e) override;

private:
    void Refresh();
    std::string SelectedSubName() const;

    THEAction action_;
    bool filling_ = false;
};

// Parses text into the dialog; on confirmation text becomes the built action.
bool EditAction(std::string& text, QWidget* parent = nullptr);

}  // namespace kx
