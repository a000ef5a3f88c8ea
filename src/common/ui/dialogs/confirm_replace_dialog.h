#pragma once
// TConfirmReplaceDialog: asks whether a file may be replaced, with the
// answers yes, no, yes to all and cancel; the caller sets caption and text.
#include <QDialog>

class QLabel;
class QPushButton;

namespace kx {

enum TConfirmReplaceResult { crCancel = 0, crYes = 1, crNo = 2, crYesToAll = 3 };

class TConfirmReplaceDialog : public QDialog {
    Q_OBJECT
public:
    explicit TConfirmReplaceDialog(QWidget* parent = nullptr);
    void SetText(const QString& caption, const QString& text);
    // One of TConfirmReplaceResult; crCancel when closed.
    int Execute();

    QLabel* lblConfirmation = nullptr;
    QPushButton *btnYes = nullptr, *btnNo = nullptr, *btnYesToAll = nullptr, *btnCancel = nullptr;
};

}  // namespace kx
