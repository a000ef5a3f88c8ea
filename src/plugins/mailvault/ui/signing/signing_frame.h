#pragma once
// What the signing dialogs share: the top panel with the title, the law's
// hint and the signature picture, a right-aligned button row, Escape
// closing, and the file dialogs' filters.
#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include <string>
#include <vector>

class QBoxLayout;

namespace mailvault {

// The filter of documents (all supported ones chosen), and of signatures.
std::string DocumentFilter();
inline constexpr const char* kSignatureFilter = "elektronický podpis (*.p7s)";
// Files the user picks with the program's file dialog; empty when cancelled.
std::vector<std::string> PickFiles(QWidget* parent, const std::string& filter, bool several,
                                   const std::string& folder = {});
// The document's name with the extension replaced by ".p7s".
std::string SignatureNameOf(const std::string& document);

class TSigningFrame : public QDialog {
    Q_OBJECT
public:
    TSigningFrame(const char* caption, const char* title, QWidget* parent);

    QLabel* lbPage;
    QBoxLayout* Body;  // below the top panel

    // A push button with an accessible name of its caption.
    QPushButton* AddButton(QWidget* parent, const char* name, const char* caption);
    // A row of buttons aligned to the right.
    QWidget* ButtonRow(QWidget* parent, const std::vector<QPushButton*>& buttons);
};

}  // namespace mailvault
