/*
 * Builds the search dialog and, derived from it, the replace dialog, which adds a second input
 * line to the same grid. A caller fills in texts, options and histories through the setters, runs
 * the dialog and reads the values back through the getters. The widgets themselves hold all of
 * this state; no search happens here. Closing with OK moves the entered texts to the top of their
 * lists, so the histories read afterwards already contain them.
 */
#include "client/ui/scripting/find_replace_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kx {

namespace {

// Applies both when a list is read from a combo and when a new text is put into it.
constexpr size_t kSearchHistoryLimit = 10;

QCheckBox* SearchCheckBox(QWidget* parent, const char* name, const char* text) {
    auto* box = new QCheckBox(QString::fromUtf8(text), parent);
    box->setObjectName(name);
    return box;
}

QPushButton* SearchButton(QWidget* parent, const char* name, const char* text) {
    auto* button = new QPushButton(QString::fromUtf8(text), parent);
    button->setObjectName(name);
    return button;
}

// NoInsert keeps the combo from adding the typed text on Enter by itself; the list changes only
// through SetComboHistory, which keeps order and limit under control.
QComboBox* HistoryCombo(QWidget* parent, const char* name) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMinimumWidth(240);
    return combo;
}

std::vector<std::string> ComboHistory(const QComboBox* combo) {
    std::vector<std::string> items;
    for (int i = 0; i < combo->count() && items.size() < kSearchHistoryLimit; ++i)
        items.push_back(combo->itemText(i).toStdString());
    return items;
}

void SetComboHistory(QComboBox* combo, const std::vector<std::string>& items) {
    // Clearing and refilling an editable combo changes its edit line too, so the text is saved
    // here and put back at the end. A caller can thus set text and history in either order.
    const QString text = combo->currentText();
    combo->clear();
    for (const std::string& item : items) combo->addItem(QString::fromStdString(item));
    combo->setEditText(text);
}

// The combo's text goes to the top of its list.
void ComboTextFirst(QComboBox* combo) {
    std::vector<std::string> items = ComboHistory(combo);
    TTextSearchDialog::PutFirst(items, combo->currentText().toStdString());
    SetComboHistory(combo, items);
}

}  // namespace

TTextSearchDialog::TTextSearchDialog(QWidget* owner) : QDialog(owner) {
    setObjectName("TTextSearchDialog");
    setWindowTitle("Search Text");
    auto* layout = new QVBoxLayout(this);
    // Kept as a member because the replace dialog places its own line in row 1, below the search
    // line.
    grid_ = new QGridLayout;
    auto* label = new QLabel("&Search for:", this);
    cbSearchText = HistoryCombo(this, "cbSearchText");
    // The buddy makes the label's underlined letter move the focus to the combo.
    label->setBuddy(cbSearchText);
    grid_->addWidget(label, 0, 0);
    grid_->addWidget(cbSearchText, 0, 1);
    layout->addLayout(grid_);

    auto* row = new QHBoxLayout;
    auto* options = new QGroupBox("Options", this);
    auto* optionsLayout = new QVBoxLayout(options);
    cbSearchCaseSensitive = SearchCheckBox(options, "cbSearchCaseSensitive", "C&ase sensitivity");
    cbSearchWholeWords = SearchCheckBox(options, "cbSearchWholeWords", "&Whole words only");
    cbSearchFromCursor = SearchCheckBox(options, "cbSearchFromCursor", "Search from &caret");
    cbSearchSelectedOnly = SearchCheckBox(options, "cbSearchSelectedOnly", "&Selected text only");
    cbRegularExpression = SearchCheckBox(options, "cbRegularExpression", "&Regular expression");
    for (QCheckBox* box : {cbSearchCaseSensitive, cbSearchWholeWords, cbSearchFromCursor, cbSearchSelectedOnly,
                           cbRegularExpression})
        optionsLayout->addWidget(box);
    auto* direction = new QGroupBox("Direction", this);
    direction->setObjectName("rgSearchDirection");
    auto* directionLayout = new QVBoxLayout(direction);
    // Both buttons have the same parent, which makes them exclude each other; moved to different
    // parents, they could both be checked.
    rbForward = new QRadioButton("&Forward", direction);
    rbBackward = new QRadioButton("&Backward", direction);
    rbForward->setChecked(true);
    directionLayout->addWidget(rbForward);
    directionLayout->addWidget(rbBackward);
    directionLayout->addStretch();
    row->addWidget(options);
    row->addWidget(direction);
    layout->addLayout(row);

    auto* buttons = new QHBoxLayout;
    btnOK = SearchButton(this, "btnOK", "OK");
    btnCancel = SearchButton(this, "btnCancel", "Cancel");
    btnOK->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    // accept and reject both end in done, where the history is updated.
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool TTextSearchDialog::SearchBackwards() const { return rbBackward->isChecked(); }
// Checks the wanted button rather than unchecking the other: Qt does not let the checked button of
// an exclusive group be switched off directly.
void TTextSearchDialog::SetSearchBackwards(bool value) { (value ? rbBackward : rbForward)->setChecked(true); }
bool TTextSearchDialog::SearchCaseSensitive() const { return cbSearchCaseSensitive->isChecked(); }
void TTextSearchDialog::SetSearchCaseSensitive(bool value) { cbSearchCaseSensitive->setChecked(value); }
bool TTextSearchDialog::SearchFromCursor() const { return cbSearchFromCursor->isChecked(); }
void TTextSearchDialog::SetSearchFromCursor(bool value) { cbSearchFromCursor->setChecked(value); }
bool TTextSearchDialog::SearchInSelectionOnly() const { return cbSearchSelectedOnly->isChecked(); }
void TTextSearchDialog::SetSearchInSelectionOnly(bool value) { cbSearchSelectedOnly->setChecked(value); }
bool TTextSearchDialog::SearchWholeWords() const { return cbSearchWholeWords->isChecked(); }
void TTextSearchDialog::SetSearchWholeWords(bool value) { cbSearchWholeWords->setChecked(value); }
bool TTextSearchDialog::SearchRegularExpression() const { return cbRegularExpression->isChecked(); }
void TTextSearchDialog::SetSearchRegularExpression(bool value) { cbRegularExpression->setChecked(value); }
std::string TTextSearchDialog::SearchText() const { return cbSearchText->currentText().toStdString(); }
void TTextSearchDialog::SetSearchText(const std::string& value) { cbSearchText->setEditText(QString::fromStdString(value)); }
std::vector<std::string> TTextSearchDialog::SearchTextHistory() const { return ComboHistory(cbSearchText); }
void TTextSearchDialog::SetSearchTextHistory(const std::vector<std::string>& value) { SetComboHistory(cbSearchText, value); }

// Removing the text first avoids duplicates: a, b, c with c becomes c, a, b. A new text in a full
// list makes 11 entries, and the last one is cut off. text must not refer to an element of
// history, because the erase would change it while it is still needed.
void TTextSearchDialog::PutFirst(std::vector<std::string>& history, const std::string& text) {
    std::erase(history, text);
    history.insert(history.begin(), text);
    if (history.size() > kSearchHistoryLimit) history.resize(kSearchHistoryLimit);
}

// The history has to be updated before QDialog::done, which ends the dialog and reports the result
// to the caller. Cancelling leaves the list as it was.
void TTextSearchDialog::done(int result) {
    if (result == QDialog::Accepted) ComboTextFirst(cbSearchText);
    QDialog::done(result);
}

// Beside its window: 128 pixels in from the owner's top-left corner.
void TTextSearchDialog::showEvent(QShowEvent* event) {
    // Only a window's geometry is in screen coordinates; that of a child widget is relative to its
    // parent and would put the dialog in the wrong place. The position is set again each time the
    // dialog is shown.
    if (QWidget* owner = parentWidget(); owner && owner->isWindow()) move(owner->geometry().topLeft() + QPoint(128, 128));
    QDialog::showEvent(event);
}

// The base constructor has already built the whole search dialog, so name and title are
// overwritten here and only the replace line is added.
TTextReplaceDialog::TTextReplaceDialog(QWidget* owner) : TTextSearchDialog(owner) {
    setObjectName("TTextReplaceDialog");
    setWindowTitle("Replace text");
    auto* label = new QLabel("&Replace with:", this);
    cbReplaceText = HistoryCombo(this, "cbReplaceText");
    label->setBuddy(cbReplaceText);
    Grid()->addWidget(label, 1, 0);
    Grid()->addWidget(cbReplaceText, 1, 1);
}

std::string TTextReplaceDialog::ReplaceText() const { return cbReplaceText->currentText().toStdString(); }
void TTextReplaceDialog::SetReplaceText(const std::string& value) { cbReplaceText->setEditText(QString::fromStdString(value)); }
std::vector<std::string> TTextReplaceDialog::ReplaceTextHistory() const { return ComboHistory(cbReplaceText); }
void TTextReplaceDialog::SetReplaceTextHistory(const std::vector<std::string>& value) {
    SetComboHistory(cbReplaceText, value);
}

void TTextReplaceDialog::done(int result) {
    if (result == QDialog::Accepted) ComboTextFirst(cbReplaceText);
    // Goes through the base class rather than straight to QDialog, so that the search text enters
    // its history as well.
    TTextSearchDialog::done(result);
}

}  // namespace kx
