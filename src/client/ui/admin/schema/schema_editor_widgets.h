#pragma once
// The controls the schema editors build their pages of: pages, named labels
// (plain text), actions of the window, rows of buttons that run them and
// check boxes, and the bar-code kinds a default value may take.
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <initializer_list>
#include <string>
#include <vector>

namespace kx {

// A page for the editor's notebook (the caller adds it), named name, and its column.
QVBoxLayout* EditorPage(QWidget*& page, const char* name);
QLabel* EditorLabel(QWidget* parent, const char* name, const char* text);
// An action of owner, reachable by its keys while owner has the focus.
QAction* EditorAction(QWidget* owner, const char* name, const char* text);
// A row of tool buttons of parent that run the actions, at the left of a row
// added to layout; the buttons in the actions' order.
std::vector<QToolButton*> AddActionButtons(QVBoxLayout* layout, QWidget* parent,
                                           std::initializer_list<QAction*> actions);
QCheckBox* EditorCheck(QWidget* parent, const char* name, const char* text);
// A radio button of group with the id.
QRadioButton* EditorRadio(QWidget* parent, QButtonGroup* group, const char* name, const char* text, int id);

// The box of an array kind (default, array, one value, optional one) in
// page, its buttons in group (ids 0 to 3), stacked or side by side; named
// "gb<infix>ArrayKind", "rb<infix>ArrayDefault" and so on.
struct TArrayKindButtons {
    QGroupBox*& Box;
    QRadioButton*& Default;
    QRadioButton*& Array;
    QRadioButton*& Single;
    QRadioButton*& SingleNull;
};
QGroupBox* BuildArrayKindBox(QWidget* page, QButtonGroup* group, const std::string& infix,
                             const TArrayKindButtons& buttons, bool sideBySide);

// A check expression's controls in container: its message and the button
// that opens the expression in the editor, above the expression itself
// (given memoStretch); named "ed<stem>Msg", "sb<stem>" and "m<stem>".
struct TExpressionControls {
    QLineEdit*& Message;
    QPlainTextEdit*& Memo;
    QToolButton*& Button;
};
void BuildExpressionControls(QWidget* container, const std::string& stem, const TExpressionControls& controls,
                             int memoStretch);

// An extension's edit (named editName) with the bar-code kinds beside it,
// hidden until a bar code's extension is edited, side by side in a row.
QHBoxLayout* BuildExtensionRow(QWidget* parent, const char* editName, QLineEdit*& edit, QComboBox*& barcodes);

inline constexpr const char* kBarcodeKinds[] = {"EAN_13",   "EAN_8",    "UPC_A",   "UPC_E",   "CODE39",
                                                "CODE25I",  "CODE25IP", "CODE128A", "CODE128B", "CODE128C",
                                                "MSI_PLY", "CODABAR",  "POSTNET",  "POSTNETF"};

}  // namespace kx
