#pragma once
// TfrmInputNameNote: asks for a name, a note of several lines and, when
// asked, a language. The library wizard names an import script and a scheme
// with it.
#include <string>

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kx {

class TfrmInputNameNote : public QDialog {
    Q_OBJECT
public:
    explicit TfrmInputNameNote(QWidget* parent = nullptr);

    QLabel *lbPage, *lbPageHint, *lbName, *lbNote;
    QLineEdit* edInput;
    QPlainTextEdit* mNote;
    QComboBox* cbLang;
    QPushButton *sbOK, *sbCancel;
};

struct TNameNote {
    std::string Name, Note, LangID;
};

// True on OK, value then holds the edited texts and the chosen language;
// Cancel leaves it as it was.
bool InputNameNote(const std::string& pageTitle, const std::string& pageHint, const std::string& nameLabel,
                   bool withLanguage, const std::string& caption, TNameNote& value, const std::string& noteLabel,
                   QWidget* parent = nullptr);

}  // namespace kx
