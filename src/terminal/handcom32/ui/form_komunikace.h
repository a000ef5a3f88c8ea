#pragma once
// The progress window of a running transfer: the action's name, the
// progress texts and the interrupt button.
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace kx::handcom {

class TFormKomunikace : public QWidget {
    Q_OBJECT
public:
    explicit TFormKomunikace(QWidget* parent = nullptr);
    void ShowFor(const QString& actionName);
    void HideProgress();
    void SetProgress(const QString& text);
    void SetSecondLine(const QString& text);
    QPushButton* InterruptButton() const { return interrupt_; }
    QString ProgressText() const;

signals:
    void Interrupted();

private:
    QLabel* name_;
    QPlainTextEdit* text_;
    QPushButton* interrupt_;
    QString first_;
};

}  // namespace kx::handcom
