#pragma once
// A dialog around a multi-line text: to enter a note, or to show a long
// information or error text.
#include <QDialog>

#include <string>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace kx {

class TfrmInputMemo : public QDialog {
    Q_OBJECT
public:
    explicit TfrmInputMemo(QWidget* parent = nullptr);
    // For entering: the texts, and the caption when one is given.
    void PrepareInput(const std::string& label, const std::string& hint, const std::string& text,
                      const std::string& caption);
    // For showing: read-only, Cancel the default button; without label and
    // hint only the memo remains; okOnly keeps OK (in Cancel's place), else
    // only Cancel. A system icon name ("information", "error", "warning",
    // "question") becomes the window icon.
    void PrepareShow(const std::string& caption, const std::string& label, const std::string& hint,
                     const std::string& iconName, bool okOnly, Qt::ScrollBarPolicy scrollBars,
                     const std::string& text);

    QWidget* pTop;
    QLabel *lbPage, *lbPageHint, *imHint;
    QFrame* bTop;
    QPlainTextEdit* edInput;
    QPushButton *sbOK, *sbCancel;
};

// True with the edited text when confirmed with OK.
bool InputMemo(const std::string& label, const std::string& hint, std::string& text, const std::string& caption = {});
void ShowMemoText(const std::string& caption, const std::string& label, const std::string& hint,
                  const std::string& iconName, bool okOnly, Qt::ScrollBarPolicy scrollBars, const std::string& text);

}  // namespace kx
