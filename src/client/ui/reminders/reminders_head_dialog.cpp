/*
 * Lets the user choose which columns of the reminders list are shown and set a filter condition
 * for some of them. The constructor builds one row of controls per column, Load sets them from the
 * tree and the condition list, and after OK Execute hides or shows the columns and has Store
 * rebuild the list. Rows is indexed by column number throughout, and a row without an operator box
 * takes no condition. The tree and the list are not touched until the user confirms.
 */
#include "client/ui/reminders/reminders_head_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "client/ui/lang_text.h"
#include "common/language/language_manager.h"
#include "common/logging/errors.h"
#include "common/text/date_format.h"
#include "common/ui/controls/date_time_picker_ex.h"

namespace kx {

namespace {

// These texts are also the values of the condition: Store passes on the chosen text and Load
// selects the entry by it, so a changed text no longer matches conditions kept with the old one.
const char* const kKinds[] = {"připomenutí", "odeslaná", "příchozí"};

// The value type of a column's condition; Text also for the columns without.
THeadValueType TypeOf(int column) {
    switch (column) {
        case kHeadSent:
        case kHeadDeliverAt:
        case kHeadReceived: return THeadValueType::DateTime;
        case kHeadPriority: return THeadValueType::Integer;
        default: return THeadValueType::Text;
    }
}

bool TakesCondition(int column) {
    // The range relies on the order of the column constants: all columns from kHeadSent to
    // kHeadMsgKind take a condition.
    return column == kHeadSubject || column == kHeadFrom || column == kHeadTo || (column >= kHeadSent && column <= kHeadMsgKind);
}

}  // namespace

TfrmRemindersHead::TfrmRemindersHead(QTreeWidget* tree, QWidget* parent) : QDialog(parent), tree_(tree) {
    setObjectName("frmRemindersHead");
    setWindowTitle(LangText("STR_REMINDERSHEAD_TITLE", "Nastavení parametrů zobrazení "));
    resize(585, 606);
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(LangText("STR_REMINDERSHEAD_TITLE", "Nastavení parametrů zobrazení "), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    layout->addWidget(new QLabel(LangText("STR_REMINDERSHEAD_DESCRIPTION",
                                      "Umožňuje nastavit zobrazení v přehledu připomenutí, filtrovat řádky dle "
                                      "nastavených podmínek"),
                                 this));
    auto* area = new QScrollArea(this);
    auto* body = new QWidget(area);
    auto* grid = new QGridLayout(body);
    grid->addWidget(new QLabel(LangText("STR_REMINDERSHEAD_SHOW", "Zobrazit sloupec"), body), 0, 0);
    grid->addWidget(new QLabel(LangText("STR_REMINDERSHEAD_CONDITION", "Podmínka filtru"), body), 0, 1, 1, 2);
    for (int c = 0; c < kHeadColumnCount; ++c) {
        TRow row;
        row.Type = TypeOf(c);
        // The caption comes from the tree's header, so both show the same column names.
        row.Visible = new QCheckBox(tree->headerItem()->text(c), body);
        row.Visible->setObjectName(QString("cbShow%1").arg(c));
        grid->addWidget(row.Visible, c + 1, 0);
        if (TakesCondition(c)) {
            row.Op = new QComboBox(body);
            row.Op->setObjectName(QString("cbOp%1").arg(c));
            // The blank entry at index 0 means no condition and moves each operator up by one:
            // operator 0 is at index 1. Load adds this 1, and Store skips a row whose operator is
            // blank.
            row.Op->addItem(QString());
            // Text columns offer the first five operators, dates and numbers the first four. The
            // message kind has the type Text too, but offers only the first two, so it is tested
            // separately.
            const int ops = row.Type == THeadValueType::Text && c != kHeadMsgKind ? 5 : c == kHeadMsgKind ? 2 : 4;
            for (int op = 0; op < ops; ++op) row.Op->addItem(QString::fromStdString(HeadOpText(static_cast<uint8_t>(op))));
            if (c == kHeadMsgKind) {
                auto* kinds = new QComboBox(body);
                for (const char* k : kKinds) kinds->addItem(QString::fromUtf8(k));
                // No kind is preselected, so that Store can tell that none was chosen.
                kinds->setCurrentIndex(-1);
                row.Editor = kinds;
            } else if (row.Type == THeadValueType::DateTime) {
                auto* picker = new TDateTimePickerEx(body);
                picker->SetDateTime(Now());
                row.Editor = picker;
            } else if (row.Type == THeadValueType::Integer) {
                auto* spin = new QSpinBox(body);
                // A loaded value outside this range is brought to the nearer end by the spin box.
                spin->setRange(-1000000, 1000000);
                spin->setValue(3);
                row.Editor = spin;
            } else {
                row.Editor = new QLineEdit(body);
            }
            row.Editor->setObjectName(QString("edValue%1").arg(c));
            grid->addWidget(row.Op, c + 1, 1);
            grid->addWidget(row.Editor, c + 1, 2);
        }
        // Added for columns without a condition as well, which keeps the index equal to the column
        // number.
        Rows.push_back(row);
    }
    area->setWidget(body);
    area->setWidgetResizable(true);
    layout->addWidget(area, 1);
    auto* buttons = new QHBoxLayout();
    auto* btnClear = new QPushButton(LangText("STR_REMINDERSHEAD_CLEAR", "Vymazat"), this);
    btnClear->setObjectName("btnClear");
    auto* btnYes = new QPushButton(LangText("STR_REMINDERSHEAD_YES", "Ano"), this);
    btnYes->setObjectName("btnYes");
    btnYes->setDefault(true);
    auto* btnNo = new QPushButton(LangText("STR_REMINDERSHEAD_NO", "Storno"), this);
    btnNo->setObjectName("btnNo");
    buttons->addWidget(btnClear);
    buttons->addStretch();
    buttons->addWidget(btnYes);
    buttons->addWidget(btnNo);
    layout->addLayout(buttons);
    connect(btnClear, &QPushButton::clicked, this, [this] { Clear(); });
    connect(btnYes, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnNo, &QPushButton::clicked, this, &QDialog::reject);
}

// Visibility is read from the tree itself, not from the list. If the list has several conditions
// for one column, the last one fills the row, as there is one editor per column.
void TfrmRemindersHead::Load(const THeadConditionsList& list) {
    for (int c = 0; c < kHeadColumnCount; ++c) Rows[c].Visible->setChecked(!tree_->isColumnHidden(c));
    for (const THeadColCondition& cond : list) {
        // Checked before the number is used as an index into Rows.
        if (cond.FieldIdx < 0 || cond.FieldIdx >= kHeadColumnCount)
            throw EKxError("TfrmRemindersHead: condition of column " + std::to_string(cond.FieldIdx));
        const TRow& row = Rows[cond.FieldIdx];
        if (!row.Op) continue;
        row.Op->setCurrentIndex(cond.Op + 1);
        // The editor's actual class decides which member of the condition is read. A kind that is
        // not among the entries leaves the box without a choice.
        if (auto* e = qobject_cast<QLineEdit*>(row.Editor)) e->setText(QString::fromStdString(cond.Text));
        else if (auto* p = qobject_cast<TDateTimePickerEx*>(row.Editor)) p->SetDateTime(cond.Date);
        else if (auto* s = qobject_cast<QSpinBox*>(row.Editor)) s->setValue(cond.Integer);
        else if (auto* k = qobject_cast<QComboBox*>(row.Editor)) k->setCurrentText(QString::fromStdString(cond.Text));
    }
}

// Rebuilds the list from the form in column order, so earlier conditions survive only as far as
// Load put them into the rows.
void TfrmRemindersHead::Store(THeadConditionsList& list) const {
    list.clear();
    // The value is written and read back with the same fixed settings, so the user's regional date
    // format has no influence. In the pattern nn stands for the minutes, as mm is the month.
    const FormatSettings& wire = InvariantSettings();
    for (int c = 0; c < kHeadColumnCount; ++c) {
        const TRow& row = Rows[c];
        if (!row.Op || row.Op->currentText().isEmpty()) continue;
        std::string value;
        if (auto* e = qobject_cast<QLineEdit*>(row.Editor)) value = e->text().toStdString();
        else if (auto* p = qobject_cast<TDateTimePickerEx*>(row.Editor))
            value = FormatDateTime("yyyy-mm-dd hh:nn:ss", p->DateTime(), wire);
        else if (auto* s = qobject_cast<QSpinBox*>(row.Editor)) value = std::to_string(s->value());
        else if (auto* k = qobject_cast<QComboBox*>(row.Editor)) {
            if (k->currentIndex() < 0) continue;  // a kind must be chosen
            value = k->currentText().toStdString();
        }
        // A value from which no condition can be made adds nothing to the list.
        if (auto cond = CreateCondition(c, row.Type, value, row.Op->currentText().toStdString(), wire))
            list.push_back(*cond);
    }
}

// Resets only the form; it takes effect with OK. The editors keep their values, since a blank
// operator is enough to drop a condition.
void TfrmRemindersHead::Clear() {
    for (const TRow& row : Rows) {
        row.Visible->setChecked(true);
        if (row.Op) row.Op->setCurrentIndex(0);
    }
}

bool TfrmRemindersHead::Execute(QTreeWidget* tree, THeadConditionsList& list, QWidget* parent) {
    // Rows, the conditions and the tree share the column numbers, so a tree with another number of
    // columns is refused before the dialog is built.
    if (!tree || tree->columnCount() != kHeadColumnCount) throw EKxError("TfrmRemindersHead: ten columns expected");
    TfrmRemindersHead dialog(tree, parent);
    dialog.Load(list);
    if (dialog.exec() != QDialog::Accepted) return false;
    for (int c = 0; c < kHeadColumnCount; ++c) tree->setColumnHidden(c, !dialog.Rows[c].Visible->isChecked());
    dialog.Store(list);
    return true;
}

}  // namespace kx
