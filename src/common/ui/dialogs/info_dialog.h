#pragma once
// A modal window with a short text above a long, scrollable text (a log, a
// list of problems) and a single OK button; its context menu saves, mails
// or copies both.
#include <QDialog>

#include <string>
#include <string_view>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;

namespace kx {

class TReportActions;

class TfrmInfoDlg : public QDialog {
    Q_OBJECT
public:
    explicit TfrmInfoDlg(QWidget* parent = nullptr);

    void Prepare(std::string_view text, std::string_view detail, bool scrollToEnd);
    std::string BuildReport() const;
    TReportActions* Actions() const { return actions_; }

    QWidget* TopPanel;
    QLabel* imIcon;
    QScrollArea* ScrollBoxText;
    QLabel* lbText;
    QPlainTextEdit* mDetail;
    QWidget* BtnPanel;
    QPushButton* btnOk;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void scrollToEnd();

    TReportActions* actions_;
    bool scrollToEnd_ = false;
};

// Shows text and detail modally; with scrollToEnd the long text opens at its
// last lines.
void ShowInfoDlg(std::string_view text, std::string_view detail, bool scrollToEnd);

}  // namespace kx
