// The scheduled tasks window's condition: the variables of the task's
// template, fetched when the template is known, the condition menu and what
// its items write, and the condition in words.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextCursor>

#include "client/ui/scheduling/sched_tasks_window.h"
#include "common/language/language_manager.h"
#include "common/text/quoted_pair.h"

namespace kx {

// Keeps the variables offered for a task's condition in line with the chosen action, and writes
// menu choices into the condition or a message text. The request clears the old variables and
// notes in variablesKind_ which action it asked for; TakeConditionVariables uses up that note when
// the template arrives and drops an answer that no longer fits. The menu is built from the
// variables known at that moment. DescribeCondition reads both the condition and Variables, so it
// has to be called again after either changes.
void TfrmSchedTasks::RequestConditionVariables() {
    Variables.clear();
    variablesKind_ = -1;
    const int exec = cbExecKind->currentIndex();
    if (exec != sekFilter && exec != sekDBSetup) return;
    const bool filter = exec == sekFilter;
    // A filter's own two are known before its template comes.
    if (filter) Variables = SchedFilterVariables({}, LangConst("ST_RECTEXT"), LangConst("ST_RECCOUNT"));
    const std::string location = (filter ? lbFilterLocation : lbDBSLocation)->text().toStdString();
    // Without a location or a connection nothing is asked for and variablesKind_ stays -1; a
    // filter still keeps its own two variables.
    if (location.empty() || !GetConnection()) return;
    const std::string user = (filter ? lbFilterUser : lbDBSUser)->text().toStdString();
    variablesKind_ = exec;
    SendCommand("getTemplate", BuildTemplateParamsEx(location, user, filter ? tkFilter : tkDBSetup, -1) + "," +
                                   QuotedPair("SOL_ID=" + std::to_string(GetSolId())));
}

// An answer for an action chosen since then is not this task's.
void TfrmSchedTasks::TakeConditionVariables(const std::string& document) {
    // The mark is taken and reset in one go, so a second answer to the same request finds -1 and
    // is ignored.
    const int kind = variablesKind_;
    variablesKind_ = -1;
    if (kind < 0 || kind != cbExecKind->currentIndex()) return;
    Variables = kind == sekFilter ? SchedFilterVariables(document, LangConst("ST_RECTEXT"), LangConst("ST_RECCOUNT"))
                                  : SchedDBSetupVariables(document);
    DescribeCondition();
}

QMenu* TfrmSchedTasks::BuildConditionMenu(bool all, QWidget* target) {
    // A window of its own to the accessibility tree, as a pop-up is.
    auto* menu = new QMenu;
    menu->setObjectName("pumCondition");
    // The inner lambda copies its text and flag, because it runs when the item is chosen, long
    // after this call has returned.
    const auto item = [this, menu, target](const std::string& caption, const std::string& text, bool function) {
        QAction* a = menu->addAction(QString::fromStdString(caption));
        connect(a, &QAction::triggered, this, [this, target, text, function] { InsertConditionItem(target, text, function); });
    };
    // The menu shows the caption where there is one, but the name is what gets inserted.
    for (const TSchedConditionVariable& v : Variables) item(v.Caption.empty() ? v.Name : v.Caption, v.Name, false);
    // Without all, the menu offers the variables alone, with no operators, functions or constant.
    if (!all) return menu;
    menu->addSeparator();
    QMenu* operators = menu->addMenu(QString::fromStdString(SchedTaskText("miOperators", "Operátory")));
    for (const std::string& op : SchedConditionOperators()) {
        QAction* a = operators->addAction(QString::fromStdString(op));
        connect(a, &QAction::triggered, this, [this, target, op] { InsertConditionItem(target, op, false); });
    }
    QMenu* functions = menu->addMenu(QString::fromStdString(SchedTaskText("miFunctions", "Funkce")));
    for (const std::string& f : SchedConditionFunctions()) {
        QAction* a = functions->addAction(QString::fromStdString(f));
        connect(a, &QAction::triggered, this, [this, target, f] { InsertConditionItem(target, f, true); });
    }
    item(kSchedConditionConstant, kSchedConditionConstant, false);
    return menu;
}

// Writes over the selection, or at the caret when nothing is selected. A function is given the
// selected text, so it can be built around it; its Caret counts from the start of the insertion,
// and -1 leaves the caret where the insertion ends.
void TfrmSchedTasks::InsertConditionItem(QWidget* target, const std::string& text, bool function) {
    if (auto* line = qobject_cast<QLineEdit*>(target)) {
        const TSchedInsertion put =
            function ? SchedFunctionInsertion(text, line->selectedText().toStdString()) : TSchedInsertion{text, -1};
        // Read before insert, which drops the selection and moves the caret. With a start of 4 and
        // a Caret of 3 the caret ends at 7.
        const int start = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
        line->insert(QString::fromStdString(put.Text));
        if (put.Caret >= 0) line->setCursorPosition(start + put.Caret);
        DescribeCondition();
    } else if (auto* edit = qobject_cast<QPlainTextEdit*>(target)) {
        QTextCursor cursor = edit->textCursor();
        const TSchedInsertion put =
            function ? SchedFunctionInsertion(text, cursor.selectedText().toStdString()) : TSchedInsertion{text, -1};
        const int start = cursor.selectionStart();
        cursor.insertText(QString::fromStdString(put.Text));
        if (put.Caret >= 0) cursor.setPosition(start + put.Caret);
        // textCursor gave a copy, so the new position has to be handed back to the editor.
        edit->setTextCursor(cursor);
    }
    target->setFocus();
    SetModified();
}

void TfrmSchedTasks::DescribeCondition() {
    lbCondDescr->setText(QString::fromStdString(SchedDescribeCondition(edCondition->text().toStdString(), Variables,
                                                                       LangConst("FLO_AND"), LangConst("FLO_OR"),
                                                                       LangConst("ST_MSGALWAYS"))));
}

}  // namespace kx
