/*
 * Small builders for the parts the schema editors have in common: pages, labels, checks, radio
 * buttons, button rows and two composite groups. They set object names on the widgets they create,
 * pass literal texts through UTF-8 because of the Czech letters, and hand results back by return
 * value or through the caller's pointers. Signals are left to the caller to connect.
 */
#include "client/ui/admin/schema/schema_editor_widgets.h"
#include "common/ui/named_action.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kx {

// The page is created without a parent, so the caller has to place it in a container that takes
// ownership. The returned layout is already installed on it.
QVBoxLayout* EditorPage(QWidget*& page, const char* name) {
    page = new QWidget;
    page->setObjectName(name);
    return new QVBoxLayout(page);
}

QLabel* EditorLabel(QWidget* parent, const char* name, const char* text) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(name);
    // Without this Qt guesses the format, and a text that looks like markup would be rendered as
    // rich text.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QAction* EditorAction(QWidget* owner, const char* name, const char* text) {
    return AddNamedAction(owner, name, QString::fromUtf8(text));
}

std::vector<QToolButton*> AddActionButtons(QVBoxLayout* layout, QWidget* parent,
                                           std::initializer_list<QAction*> actions) {
    std::vector<QToolButton*> buttons;
    auto* row = new QHBoxLayout;
    for (QAction* action : actions) {
        auto* button = new QToolButton(parent);
        // The button takes its text, icon and enabled state from the action and follows later
        // changes, so callers update only the action. The returned buttons are in the order of
        // actions.
        button->setDefaultAction(action);
        row->addWidget(button);
        buttons.push_back(button);
    }
    row->addStretch(1);
    layout->addLayout(row);
    return buttons;
}

// The widgets belong to parent at once, but the returned row has no owner until the caller adds it
// to a layout. The barcode list starts filled but hidden, leaving the whole row to the edit.
QHBoxLayout* BuildExtensionRow(QWidget* parent, const char* editName, QLineEdit*& edit, QComboBox*& barcodes) {
    auto* row = new QHBoxLayout;
    edit = new QLineEdit(parent);
    edit->setObjectName(editName);
    barcodes = new QComboBox(parent);
    barcodes->setObjectName("cbDefExtBarcode");
    for (const char* code : kBarcodeKinds) barcodes->addItem(code);
    barcodes->hide();
    row->addWidget(edit);
    row->addWidget(barcodes);
    return row;
}

QCheckBox* EditorCheck(QWidget* parent, const char* name, const char* text) {
    auto* box = new QCheckBox(QString::fromUtf8(text), parent);
    box->setObjectName(name);
    return box;
}

QRadioButton* EditorRadio(QWidget* parent, QButtonGroup* group, const char* name, const char* text, int id) {
    auto* button = new QRadioButton(QString::fromUtf8(text), parent);
    button->setObjectName(name);
    // The id is what the group reports for the checked button, so it has to be unique within the
    // group.
    group->addButton(button, id);
    return button;
}

// An infix "Abc" gives the names "gbAbcArrayKind", "rbAbcArrayDefault" and "rbAbcSingleNull"; an
// empty one gives "gbArrayKind". The ids run from 0 to 3 in the order shown.
QGroupBox* BuildArrayKindBox(QWidget* page, QButtonGroup* group, const std::string& infix,
                             const TArrayKindButtons& buttons, bool sideBySide) {
    buttons.Box = new QGroupBox(QString::fromUtf8("Pole"), page);
    buttons.Box->setObjectName(QString::fromStdString("gb" + infix + "ArrayKind"));
    // The casts give both branches one common type, which the conditional operator needs.
    QBoxLayout* row = sideBySide ? static_cast<QBoxLayout*>(new QHBoxLayout(buttons.Box))
                                 : static_cast<QBoxLayout*>(new QVBoxLayout(buttons.Box));
    const auto radio = [&](QRadioButton*& button, const std::string& name, const char* text, int id) {
        button = EditorRadio(buttons.Box, group, ("rb" + infix + name).c_str(), text, id);
        row->addWidget(button);
    };
    radio(buttons.Default, "ArrayDefault", "Výchozí", 0);
    radio(buttons.Array, "ArrayArray", "Pole (0-n)", 1);
    radio(buttons.Single, "ArraySingle", "Hodnota (1)", 2);
    radio(buttons.SingleNull, "SingleNull", "Nepovinná (0-1)", 3);
    return buttons.Box;
}

// A stem "Abc" names the widgets "edAbcMsg", "sbAbc" and "mAbc". The container must not have a
// layout yet, as Qt refuses to install a second one.
void BuildExpressionControls(QWidget* container, const std::string& stem, const TExpressionControls& controls,
                             int memoStretch) {
    auto* box = new QVBoxLayout(container);
    auto* top = new QHBoxLayout;
    controls.Message = new QLineEdit(container);
    controls.Message->setObjectName(QString::fromStdString("ed" + stem + "Msg"));
    controls.Button = new QToolButton(container);
    controls.Button->setObjectName(QString::fromStdString("sb" + stem));
    controls.Button->setText("...");
    controls.Button->setToolTip(QString::fromUtf8("Kliknutím otevřete výraz v editoru"));
    // Only the message line stretches, so the button keeps its natural width at the right edge.
    top->addWidget(controls.Message, 1);
    top->addWidget(controls.Button);
    controls.Memo = new QPlainTextEdit(container);
    controls.Memo->setObjectName(QString::fromStdString("m" + stem));
    box->addLayout(top);
    box->addWidget(controls.Memo, memoStretch);
}

}  // namespace kx
