#pragma once
// TfrmEditButton: edits one home page button.
#include <QDialog>
#include <functional>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace kx {

class THEButton;

class TfrmEditButton : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEditButton(THEButton& button, QWidget* parent = nullptr);

    // Takes a chosen icon file (the click on the picture asks for one).
    void ChooseIcon(const std::string& fileName);
    // Writes the fields into the button (on confirmation).
    void Apply();
    const std::string& IconReference() const { return iconReference_; }

    QLineEdit* edtName;
    QPlainTextEdit* meDesc;
    QToolButton* imgIcon;
    QLineEdit* edtAction;
    QToolButton* btnAction;
    QCheckBox *chkDoubleButton, *chkFlatButton;
    QPushButton *btnOK, *btnCancel;
    // The action dialog (a test may stand in for it).
    std::function<bool(std::string& action)> ActionDialog;
    // The information box of an unsupported file.
    std::function<void(const std::string& text)> Information;

private:
    void ShowPicture();

    THEButton& button_;
    std::string iconReference_, newIcon_;
    bool iconChosen_ = false;
};

// False (nothing shown) for no button; true when the dialog was confirmed.
bool EditButton(THEButton* button, QWidget* parent = nullptr);

}  // namespace kx
