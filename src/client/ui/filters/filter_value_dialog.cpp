/*
 * Lets the user edit one filter value together with the kind it is stored as. Kinds are the
 * numbers 0 to 8, shared by the stored byte, the radio button ids and kValueKindNames.
 * ExecuteFilterValueDialog has Load turn the stored text into its display form, runs the dialog,
 * and after OK has Store turn it back. Meanwhile InputChanged guesses the kind from the typed text
 * until the user clicks one. Code changes the kind through SetKind, which ends in Arrange so that
 * the visible controls fit it.
 */
#include "client/ui/filters/filter_value_dialog.h"

#include <QButtonGroup>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "client/ui/filters/calculator.h"
#include "common/ui/model/component_model.h"
#include "common/language/language_manager.h"
#include "common/text/date_format.h"
#include "common/text/format_settings.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"
#include "common/text/time_utils.h"

namespace kx {

namespace {

// The position is the kind number, and the name completes the "FVK_" language key, so neither the
// order nor the spelling can change alone.
const char* const kValueKindNames[] = {"Normal", "Integer", "Float", "Date", "Time", "DateTime", "Logical", "Relative",
                                  "Relative-Free"};

// Takes an optional sign and at least one ASCII digit, so "-" alone, inner spaces and separators
// fail. The size of the number is not checked here.
bool IsDecimalIntegerText(const std::string& text) {
    if (text.empty()) return false;
    size_t start = text[0] == '-' || text[0] == '+' ? 1 : 0;
    if (start == text.size()) return false;
    return std::all_of(text.begin() + long(start), text.end(), [](char c) { return IsAsciiDigit(c); });
}

// Text that is no integer, the empty one included, shows as no; an integer other than 0 and 1,
// such as "2", is shown unchanged.
std::string LogicalValueDisplay(const std::string& value) {
    if (value == "1") return LangConst("STR_YES", "Ano");
    if (value == "0" || !IsDecimalIntegerText(value)) return LangConst("STR_NO", "Ne");
    return value;
}


// Gives 0 for text that is no integer and for one beyond 64 bits, where stoll throws.
int64_t ValueToInt64(const std::string& text) {
    if (!IsDecimalIntegerText(text)) return 0;
    try {
        return std::stoll(text);
    } catch (const std::exception&) {
        return 0;
    }
}

}  // namespace

// Tries the narrower readings first: a text that reads as a date or time is not considered as a
// number any more, and what fits nothing is Normal, kind 0.
int GuessValueKind(const std::string& text, const std::string& yes, const std::string& no) {
    const std::string t = TrimWhiteSpace(text);
    if (t.empty()) return 0;
    const TDateTime when = StrToDateTimeLoose(t, 0);
    if (when != 0) {
        // Whole days are a date and the fraction is the time of day: 45000 is a Date, 45000.75 a
        // DateTime, and 0.75, which is 18:00 without a day, a Time.
        if (std::floor(when) == when) return 3;
        return std::fabs(when) >= 1 ? 5 : 4;
    }
    if (SameTextUser(t, yes) || SameTextUser(t, no)) return 6;
    // A leading zero marks a code rather than a quantity: "007" stays Normal and keeps its zeros,
    // which storing it as an Integer would drop.
    if (IsDecimalIntegerText(t) && t[0] != '0') return 1;
    const std::string sep = RegionalSettings()->decimalSeparator;
    // Both the regional separator and "." count as decimal. The default of 0 stands for
    // unreadable, so such text falls through to Normal.
    if ((t.find(sep) != std::string::npos || t.find('.') != std::string::npos) && t[0] != '0' &&
        StrToFloatDefEx(t, 0) != 0)
        return 2;
    return 0;
}

TfrmFilterValue::TfrmFilterValue(QWidget* parent) : QDialog(parent) {
    setObjectName("frmFilterValue");
    setWindowTitle(QString::fromStdString(LangConst("STR_FILTERVALUE", "Hodnota podmínky")));
    auto* layout = new QVBoxLayout(this);
    lbPage = new QLabel(QString::fromStdString(LangConst("STR_FILTERVALUE", "Hodnota podmínky")), this);
    lbPage->setObjectName("lbPage");
    QFont bold = lbPage->font();
    bold.setBold(true);
    lbPage->setFont(bold);
    lbPageHint = new QLabel(
        QString::fromStdString(LangConst("STR_FILTERVALUEHINT", "Zadejte hodnotu a zvolte, jak se má uložit.")), this);
    lbPageHint->setObjectName("lbPageHint");
    layout->addWidget(lbPage);
    layout->addWidget(lbPageHint);

    auto* kinds = new QGridLayout;
    rgKind = new QButtonGroup(this);
    for (int i = 0; i < 9; ++i) {
        auto* radio = new QRadioButton(QString::fromStdString(LangConst(std::string("FVK_") + kValueKindNames[i], kValueKindNames[i])), this);
        radio->setObjectName(QString("rbKind%1").arg(i));
        rgKind->addButton(radio, i);
        // Five kinds to a column: kind 6 goes to row 1 of the second column.
        kinds->addWidget(radio, i % 5, i / 5);
    }
    layout->addLayout(kinds);
    // idClicked comes from clicks and not from setChecked, so only a real choice of the user is
    // passed on as byUser.
    connect(rgKind, &QButtonGroup::idClicked, this, [this](int id) { SetKind(id, true); });

    lbInputTXT = new QLabel(QString::fromStdString(
                                LangConst("STR_FILTERMACROPARAM", "Makro parametr (typicky $ZAMESTNANEC_ID):")),
                            this);
    lbInputTXT->setObjectName("lbInputTXT");
    layout->addWidget(lbInputTXT);
    auto* row = new QHBoxLayout;
    edInput = new QLineEdit(this);
    edInput->setObjectName("edInput");
    edInput->setMaxLength(4000);
    edInput->setAccessibleName(QString::fromStdString(LangConst("STR_FILTERVALUE", "Hodnota podmínky")));
    sbWizard = new QToolButton(this);
    sbWizard->setObjectName("sbWizard");
    sbWizard->setText("...");
    cbMacro = new QComboBox(this);
    cbMacro->setObjectName("cbMacro");
    row->addWidget(edInput, 1);
    row->addWidget(sbWizard);
    row->addWidget(cbMacro, 1);
    layout->addLayout(row);
    // textChanged also follows setText, so a value put in by the wizard is guessed like a typed
    // one, and Load has to hold the guess back with loading_.
    connect(edInput, &QLineEdit::textChanged, this, [this] { InputChanged(); });
    connect(sbWizard, &QToolButton::clicked, this, [this] { RunWizard(); });

    cbUpdateAllSame = new QCheckBox(
        QString::fromStdString(LangConst("STR_UPDATEALLSAME", "Změnit i ostatní stejné hodnoty ve filtru")), this);
    cbUpdateAllSame->setObjectName("cbUpdateAllSame");
    layout->addWidget(cbUpdateAllSame);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    sbOK = new QPushButton(QString::fromStdString(LangConst("BTN_OK", "OK")), this);
    sbOK->setObjectName("sbOK");
    sbOK->setDefault(true);
    sbCancel = new QPushButton(QString::fromStdString(LangConst("BTN_CANCEL", "Storno")), this);
    sbCancel->setObjectName("sbCancel");
    buttons->addWidget(sbOK);
    buttons->addWidget(sbCancel);
    layout->addLayout(buttons);
    connect(sbOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(sbCancel, &QPushButton::clicked, this, &QDialog::reject);

    // The relative values the language file offers, sorted by their texts.
    TLanguageManager& lang = LanguageManager();
    std::vector<std::pair<std::string, int>> entries;
    for (int i = 0; i < lang.GetConstCount(); ++i) {
        const std::string name = lang.GetConstName(i);
        if (name.rfind("FV_", 0) != 0) continue;
        // The size before the push is the index of the name added next. The combo entry carries
        // this index as its data, so sorting the entries by text does not lose the way back to
        // MacroNames.
        entries.emplace_back(lang.GetConstValue(i), int(MacroNames.size()));
        MacroNames.push_back(name.substr(3));
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return CompareTextUser(a.first, b.first) < 0; });
    for (const auto& [text, index] : entries) cbMacro->addItem(QString::fromStdString(text), index);
    if (cbMacro->count() > 0) cbMacro->setCurrentIndex(0);
    // Starts as Normal without counting as a click, which leaves the guessing on, and lets Arrange
    // hide the controls not needed yet.
    SetKind(0, false);
}

int TfrmFilterValue::Kind() const { return rgKind->checkedId(); }

// A click sets kindClicked_, which nothing here clears again, so later typing no longer overrides
// the user's choice. A number without a button leaves the choice as it is.
void TfrmFilterValue::SetKind(int kind, bool byUser) {
    if (byUser) kindClicked_ = true;
    if (QAbstractButton* button = rgKind->button(kind)) {
        const QSignalBlocker block(rgKind);
        button->setChecked(true);
    }
    Arrange();
}

// Relative swaps the edit for the list of macros, and Relative-Free adds the label above the edit.
// The wizard button shows just for the kinds that RunWizard has a branch for, so the two must be
// changed together.
void TfrmFilterValue::Arrange() {
    const int kind = Kind();
    edInput->setVisible(kind != 7);
    cbMacro->setVisible(kind == 7);
    lbInputTXT->setVisible(kind == 8);
    const bool aid = kind == 1 || kind == 2 || kind == 3 || kind == 5 || kind == 6;
    sbWizard->setVisible(kind != 7 && aid);
}

void TfrmFilterValue::InputChanged() {
    if (loading_ || kindClicked_) return;
    SetKind(GuessValueKind(FromQString(edInput->text()), LangConst("STR_YES", "Ano"), LangConst("STR_NO", "Ne")), false);
}

// The kind picks the helper: a calculator for numbers, a calendar for dates, a switch between yes
// and no for Logical. Cancelling a helper leaves the edit untouched.
void TfrmFilterValue::RunWizard() {
    const int kind = Kind();
    if (kind == 1 || kind == 2) {
        std::string value = FromQString(edInput->text());
        const QPoint corner = sbWizard->mapToGlobal(QPoint(sbWizard->width(), sbWizard->height()));
        if (ExecuteCalculator(FromQString(windowTitle()), corner, value, 6, kind == 1))
            edInput->setText(QString::fromStdString(value));
    } else if (kind == 3 || kind == 5) {
        QDialog picker(this);
        picker.setObjectName("dtpDateTime");
        auto* calendar = new QCalendarWidget(&picker);
        auto* l = new QVBoxLayout(&picker);
        l->addWidget(calendar);
        // Empty or unreadable text starts from the present moment, which then also supplies the
        // time of day for a DateTime.
        const TDateTime start = StrToDateTimeLoose(FromQString(edInput->text()), Now());
        // If the start cannot be split into parts, the calendar simply keeps its initial date.
        try {
            const DateTimeParts parts = DecodeDateTime(start);
            calendar->setSelectedDate(QDate(parts.year, parts.month, parts.day));
        } catch (const std::exception&) {
        }
        // The picker has no buttons: a double click or Enter on a day accepts it, closing the
        // window gives up.
        connect(calendar, &QCalendarWidget::activated, &picker, &QDialog::accept);
        if (picker.exec() != QDialog::Accepted) return;
        const QDate chosen = calendar->selectedDate();
        const TDateTime date = EncodeDate(chosen.year(), chosen.month(), chosen.day());
        const FormatSettings& fs = *RegionalSettings();
        // A DateTime keeps the time it had, so picking another day for a text with 14:30 leaves
        // 14:30; a Date drops the time.
        const TDateTime value = kind == 5 ? date + (start - std::floor(start)) : date;
        edInput->setText(QString::fromStdString(
            FormatDateTime(kind == 5 ? fs.shortDateFormat + " " + fs.longTimeFormat : fs.shortDateFormat, value, fs)));
    } else if (kind == 6) {
        const std::string yes = LangConst("STR_YES", "Ano");
        // Everything but the yes word becomes yes, an empty edit too.
        edInput->setText(QString::fromStdString(SameTextUser(FromQString(edInput->text()), yes) ? LangConst("STR_NO", "Ne") : yes));
    }
}

void TfrmFilterValue::Load(const std::string& value, uint8_t storedAs, bool updateAllSame) {
    loading_ = true;
    // Kinds above 8 are unknown here and open as Normal.
    int kind = storedAs <= 8 ? storedAs : 0;
    std::string shown = value;
    // "$" marks a macro only when the value is not stored as Normal. A name from the language file
    // opens as Relative, another one as Relative-Free with its "$" text in the edit; a Normal "$5"
    // remains plain text.
    if (storedAs != 0 && !value.empty() && value[0] == '$') {
        const std::string name = value.substr(1);
        const auto it = std::find(MacroNames.begin(), MacroNames.end(), name);
        if (it != MacroNames.end()) {
            kind = 7;
            // The list is sorted by text, so the row is looked up by the index kept in its data.
            cbMacro->setCurrentIndex(cbMacro->findData(int(it - MacroNames.begin())));
            shown = LangConst("FV_" + name);
        } else {
            kind = 8;
        }
    } else if (storedAs == 2) {
        shown = FormatDotFloatStr(value);
    } else if (storedAs >= 3 && storedAs <= 5) {
        shown = IsoStrToDisplayStr(value);
    } else if (storedAs == 6) {
        shown = LogicalValueDisplay(value);
    }
    edInput->setText(QString::fromStdString(shown));
    // Comes after the text is set and before loading_ is cleared, so the stored kind is what
    // shows, not a guess.
    SetKind(kind, false);
    cbUpdateAllSame->setChecked(updateAllSame);
    loading_ = false;
}

// The reverse of Load: the text is read by the chosen kind and written in the stored form. No
// checked button counts as Normal.
void TfrmFilterValue::Store(std::string& value, uint8_t& storedAs, bool& updateAllSame) const {
    int kind = Kind();
    if (kind < 0 || kind > 8) kind = 0;
    const std::string text = FromQString(edInput->text());
    storedAs = uint8_t(kind);
    switch (kind) {
    case 7: {
        const int index = cbMacro->currentIndex() >= 0 ? cbMacro->currentData().toInt() : -1;
        if (index >= 0 && size_t(index) < MacroNames.size()) {
            value = "$" + MacroNames[size_t(index)];
        } else {
            // With no entry selected there is no macro to name, so an empty Normal value is
            // stored.
            value.clear();
            storedAs = 0;
        }
        break;
    }
    case 1: value = std::to_string(ValueToInt64(TrimWhiteSpace(text))); break;
    // Read as the user types it (regional separator or "."), stored with ".".
    case 2: value = FloatToDotStr(StrToFloatDefEx(TrimWhiteSpace(text), 0)); break;
    // The three kinds share one stored format, so only storedAs tells them apart when the value is
    // loaded again. Unreadable text counts as 0.
    case 3: case 4: case 5: value = DateTimeToIsoStr(kDefDateTimeFormat, StrToDateTimeLoose(text, 0)); break;
    // The yes word in any letter case gives "1", all other text "0".
    case 6: value = UpperCaseUser(text) == UpperCaseUser(LangConst("STR_YES", "Ano")) ? "1" : "0"; break;
    // Normal and Relative-Free keep the text exactly as typed, spaces included.
    default: value = text;
    }
    updateAllSame = cbUpdateAllSame->isChecked();
}

// The arguments are written only after OK; on false they still hold what the caller passed in.
bool ExecuteFilterValueDialog(std::string& value, uint8_t& storedAs, bool& updateAllSame) {
    TfrmFilterValue dialog;
    dialog.Load(value, storedAs, updateAllSame);
    if (dialog.exec() != QDialog::Accepted) return false;
    dialog.Store(value, storedAs, updateAllSame);
    return true;
}

}  // namespace kx
