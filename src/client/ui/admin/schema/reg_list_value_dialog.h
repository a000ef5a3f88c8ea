#pragma once
// The code-list value dialog: the names, subtype and note of one value of a
// code list. Works on the client's code-list objects only; the property
// editor saves the list itself.
#include <QDialog>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kx {

class TRegList;
class TRegListValue;

class TfrmEditRegListValue : public QDialog {
public:
    explicit TfrmEditRegListValue(QWidget* parent = nullptr);

    void Fill(const TRegListValue& value, const TRegList& list);
    // Copies the edits into value; true when some field differs from before.
    bool Store(TRegListValue& value) const;

    QLineEdit* edNAME_SHORT;
    QLineEdit* edName;
    QLineEdit* edNAME_LONG;
    QComboBox* cmbSUBTYPE;
    QPlainTextEdit* mNote;
    QPushButton* sbOK;
    QPushButton* sbCancel;

private:
    // OK closes only with both names filled; the empty one takes the focus.
    void TryAccept();
};

// True when the user confirmed and something changed.
bool EditRegListValue(TRegListValue& value, const TRegList& list);

}  // namespace kx
