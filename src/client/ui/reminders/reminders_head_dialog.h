#pragma once
// The view settings of the reminders manager's list: which of its ten
// columns show, and conditions that filter its rows.
#include <QDialog>

#include <vector>

#include "client/core/reminders/reminder_conditions.h"

class QCheckBox;
class QComboBox;
class QTreeWidget;
class QWidget;

namespace kx {

class TfrmRemindersHead : public QDialog {
    Q_OBJECT
public:
    TfrmRemindersHead(QTreeWidget* tree, QWidget* parent = nullptr);

    // True when confirmed: the columns' visibility and the list are then the
    // dialog's.
    static bool Execute(QTreeWidget* tree, THeadConditionsList& list, QWidget* parent = nullptr);

    void Load(const THeadConditionsList& list);
    void Store(THeadConditionsList& list) const;
    void Clear();

    struct TRow {
        QCheckBox* Visible = nullptr;
        QComboBox* Op = nullptr;     // null: the column takes no condition
        QWidget* Editor = nullptr;   // line edit, date-time picker, spin box or kind list
        THeadValueType Type = THeadValueType::Text;
    };
    std::vector<TRow> Rows;

private:
    QTreeWidget* tree_;
};

}  // namespace kx
