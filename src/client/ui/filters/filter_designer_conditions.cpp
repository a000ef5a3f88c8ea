// The condition page of the filter designer: its view, the links of the
// conditions' words, row selection, the add-condition and operator menus
// and the condition actions.
#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QContextMenuEvent>
#include <QCursor>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStackedWidget>
#include <QMenu>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextTable>
#include <QTimer>
#include <QToolBar>
#include <QScrollBar>
#include <QToolButton>

#include <algorithm>
#include <QVBoxLayout>

#include "client/core/options/kartex_conf.h"
#include "client/ui/filters/filter_condition_edit.h"
#include "client/ui/filters/filter_designer.h"
#include "common/ui/model/component_model.h"
#include "common/files/folders.h"
#include "common/language/language_manager.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"

namespace kx {

namespace {


// Shows the conditions of Template as a table of links and turns clicks, keys and menu choices
// into changes of them. TConditionBrowser only forwards its events to TfrmFilterDesigner, which
// copies a condition, changes the copy and writes it back with SetCondition. Both share the
// numbering of selectedRow_: -1 is no selection, 0 the row above the first condition, and row n is
// condition n - 1. Adding, deleting and moving render at once, while a change to one field starts
// TimerUpdateVisual.
struct TConditionMenuEntry {
    const char* key;  // nullptr: a separator
    // Used for the caption alone; AddCondition gets just the key.
    bool equal;
};

// The order here is the order in the menu. Each key serves as language key, as part of the
// action's object name and as the argument of AddCondition, so it cannot be renamed in one role
// only.
const TConditionMenuEntry kMainEntries[] = {
    {"FLO_OR", false}, {"FLO_AND", false}, {"FLO_UNION", false}, {nullptr, false},
    {"FI_OBJECT_NAME", false}, {"FI_OBJECT_FULL_NAME", false}, {"FI_OBJECT_NOTE", false},
    {"FI_OBJECT_IS_OF_CLASS", false}, {"FI_OBJECT_CLASS", false}, {"FI_OBJECT_IS_UNDER", false}, {nullptr, false},
    {"FI_OBJECT_PROPERTY", false}, {"FI_OBJECT_PROPERTY_DOC", false}, {"FI_OBJECT_HAS_PROPERTY", false},
    {"FI_OBJECT_PROPERTY_2", true}, {nullptr, false},
    {"FI_OBJECT_HAS_RELATION_WITH", false}, {"FI_OBJECT_HAS_ANY_RELATION_WITH", false},
    {"FI_OBJECT_HAS_RELATION", false}, {nullptr, false},
    {"FI_OBJECT_RELATION_PROPERTY", false}, {"FI_OBJECT_RELATION_PROPERTY_DOC", false},
    {"FI_OBJECT_HAS_RELATION_PROPERTY", false}, {nullptr, false}};
// Ends without a separator, unlike the main table, because BuildMenus adds one when extensions
// follow.
const TConditionMenuEntry kNextEntries[] = {
    {"FI_OBJECT_PROPERTY_WAS", false}, {"FI_OBJECT_PROPERTY_DOC_WAS", false}, {"FI_OBJECT_HAD_PROPERTY", false},
    {nullptr, false}, {"FI_OBJECT_HAD_RELATION_WITH", false}, {"FI_OBJECT_HAD_ANY_RELATION_WITH", false},
    {"FI_OBJECT_HAD_RELATION", false}, {nullptr, false}, {"FI_OBJECT_RELATION_PROPERTY_WAS", false},
    {"FI_OBJECT_RELATION_PROPERTY_DOC_WAS", false}, {"FI_OBJECT_HAD_RELATION_PROPERTY", false}, {nullptr, false},
    {"FI_OBJECT_ICON", false}};
const TConditionMenuEntry kSysEntries[] = {
    {"FI_OBJECT_LOCATED", true}, {"FI_OBJECT_LOCATED_UN", false}, {"FI_OBJECT_CREATED", true},
    {"FI_OBJECT_CREATED_UN", false}, {"FI_OBJECT_LAST_UPDATE", true}, {"FI_OBJECT_LAST_UPDATE_UN", false},
    {"FI_OBJECT_LEVEL_INDEX", true}, {nullptr, false}, {"FI_OBJECT_ANY_PROPERTY_LAST_UPDATE", true},
    {"FI_OBJECT_PROPERTY_LAST_UPDATE", true}, {"FI_OBJECT_PROPERTY_LAST_UPDATE_UN", false}};

// The built-in look of the view (QTextBrowser reads a subset of CSS).
std::string ConditionStyleSheet(const std::string& font) {
    // The left padding grows by 8 from union at 4 through and at 12 and or at 20 to the plain rows
    // at 28, which makes the logical rows look like levels of an outline.
    return "BODY {margin:0px; font-family:" + font +
           ";} a:link {color: #0000ff; text-decoration:none;} TABLE {width:100%; border:none;} "
           "TD {padding-top:0px; padding-bottom:1px; padding-left:28px; padding-right:4px;} "
           "TD.union {padding-left:4px;} TD.and {padding-left:12px;} TD.or {padding-left:20px;} ";
}

}  // namespace

TConditionBrowser::TConditionBrowser(TfrmFilterDesigner& designer, QWidget* parent)
    : QTextBrowser(parent), designer_(designer) {
    setObjectName("wbCondition");
    // The links are commands and not pages. With link opening on, the browser would try to load
    // the target in place of the table; anchorClicked is still emitted when it is off.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setAccessibleName(ToQString(LangConst("FLT_PAGE_CONDITION", "Podmínka")));
    // Rows of the program's lists may be dropped on the links.
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    connect(this, &QTextBrowser::anchorClicked, this,
            [this](const QUrl& url) { designer_.LinkClicked(url.toString().toStdString()); });
}

// The table row is returned unchanged as the number used by selectedRow_. A point whose nearest
// text lies outside a table gives -1.
int TConditionBrowser::RowAt(QPoint viewportPoint) const {
    const QTextCursor cursor = cursorForPosition(viewportPoint);
    const QTextTable* table = cursor.currentTable();
    if (!table) return -1;
    return table->cellAt(cursor).row();
}

void TConditionBrowser::mousePressEvent(QMouseEvent* e) {
    // A link keeps its own handling; elsewhere the row under the mouse is selected.
    if (e->button() == Qt::LeftButton && anchorAt(e->pos()).isEmpty()) {
        // The row is read before the base class handles the press, because SelectRow can replace
        // the whole document.
        const int row = RowAt(e->pos());
        if (row >= 0) designer_.SelectRow(row);
    }
    // The base class still needs the press, as it pairs it with the release to report a clicked
    // link.
    QTextBrowser::mousePressEvent(e);
}

void TConditionBrowser::mouseReleaseEvent(QMouseEvent* e) { QTextBrowser::mouseReleaseEvent(e); }

// Opens the add-condition menu in place of the browser's standard context menu.
void TConditionBrowser::contextMenuEvent(QContextMenuEvent* e) {
    designer_.UpdateAvailableColumns();
    designer_.pumAddCondition->popup(e->globalPos());
}

void TConditionBrowser::keyPressEvent(QKeyEvent* e) {
    // Keys that ViewKey takes must not reach the base class, which would scroll the view for the
    // same arrow or page key.
    if (designer_.ViewKey(e->key())) return;
    QTextBrowser::keyPressEvent(e);
}

// The two menus are only created here and stay empty: BuildMenus fills the first, and LinkClicked
// fills the second for the clicked operator.
void TfrmFilterDesigner::BuildConditionPage() {
    tsCondition = new QWidget(pcPages);
    tsCondition->setObjectName("tsCondition");
    conditionLayout_ = new QVBoxLayout(tsCondition);
    conditionLayout_->setContentsMargins(0, 0, 0, 0);
    tlbCondition = new QToolBar(tsCondition);
    tlbCondition->setObjectName("tlbCondition");
    wbCondition = new TConditionBrowser(*this, tsCondition);
    conditionLayout_->addWidget(tlbCondition);
    conditionLayout_->addWidget(wbCondition, 1);
    pumAddCondition = new QMenu(this);
    pumAddCondition->setObjectName("pumAddCondition");
    pumOperators = new QMenu(this);
    pumOperators->setObjectName("pumOperators");
    tbAddCond = new QToolButton(tlbCondition);
    tbAddCond->setObjectName("tbAddCond");
    tbAddCond->setText(ToQString(LangConst("FLT_ADDCOND", "Přidat podmínku")));
    tbAddCond->setMenu(pumAddCondition);
    // The button has no action of its own, so a plain click must open the menu at once.
    tbAddCond->setPopupMode(QToolButton::InstantPopup);
    tlbCondition->addWidget(tbAddCond);
    for (QAction* a : {acDuplicateCond, acDelCond, acMoveCondUp, acMoveCondDn, acClearAllCond}) tlbCondition->addAction(a);
    pcPages->addWidget(tsCondition);
    ApplyStyleSheet();
}

// A style file in the Templates folder takes the place of the built-in look, which is used when
// the file cannot be opened. The default sheet affects only HTML set afterwards, so the view shows
// it from the next RenderConditions on.
void TfrmFilterDesigner::ApplyStyleSheet() {
    const std::string file = GetAppRootFolder() + "/Templates/" + KartexConf().FilterCond + ".css";
    QFile css(ToQString(file));
    const QString sheet = css.open(QIODevice::ReadOnly) ? QString::fromUtf8(css.readAll())
                                                        : ToQString(ConditionStyleSheet(font().family().toStdString()));
    wbCondition->document()->setDefaultStyleSheet(sheet);
}

// Can be called again, as it starts by clearing the menu. The extensions are read from
// CondExtensions at this moment, so a later change to them needs another call.
void TfrmFilterDesigner::BuildMenus() {
    pumAddCondition->clear();
    const auto addEntries = [this](QMenu* menu, const TConditionMenuEntry* begin, const TConditionMenuEntry* end) {
        for (const TConditionMenuEntry* e = begin; e != end; ++e) {
            if (!e->key) {
                menu->addSeparator();
                continue;
            }
            // The key is held as a string and captured by value, because the handler runs long
            // after this loop has ended.
            const std::string key = e->key;
            QAction* a = menu->addAction(ToQString(ConditionMenuCaption(key, Lang(key), e->equal, Lang)));
            a->setObjectName(ToQString("mi_" + key));
            a->setToolTip(ToQString(key + "|"));
            connect(a, &QAction::triggered, this, [this, key] { AddCondition(key); });
        }
    };
    const auto addExtensions = [this](QMenu* menu, int group) {
        for (const std::string& line : CondExtensions) {
            // A line reads key=caption. Without the sign, find gives npos, and npos + 1 wraps to
            // 0, so the whole line serves as both key and caption.
            const size_t eq = line.find('=');
            const std::string key = line.substr(0, eq);
            const int section = std::atoi(ParamValue(CondExtensionMenus, key + ".section").c_str());
            // Sections 2 and 3 have their own submenus, and everything else goes to the main menu:
            // a missing section reads as 0, and 5 becomes 0 too.
            const int own = section == 2 || section == 3 ? section : 0;
            if (own != group) continue;
            QAction* a = menu->addAction(ToQString(ConditionMenuCaption(key, line.substr(eq + 1), false, Lang)));
            a->setToolTip(ToQString(key + "|"));
            connect(a, &QAction::triggered, this, [this, key] { AddCondition(key); });
        }
    };
    addEntries(pumAddCondition, std::begin(kMainEntries), std::end(kMainEntries));
    if (!CondExtensions.empty()) {
        addExtensions(pumAddCondition, 0);
        pumAddCondition->addSeparator();
    }
    miNextConditions = pumAddCondition->addMenu(ToQString(Lang("STR_NEXTCONDITIONS")));
    miNextConditions->setObjectName("miNextConditions");
    addEntries(miNextConditions, std::begin(kNextEntries), std::end(kNextEntries));
    if (!CondExtensions.empty()) {
        miNextConditions->addSeparator();
        addExtensions(miNextConditions, 2);
    }
    miSysAttrConditions = pumAddCondition->addMenu(ToQString(Lang("STR_SYSATTRCONDITIONS")));
    miSysAttrConditions->setObjectName("miSysAttrConditions");
    addEntries(miSysAttrConditions, std::begin(kSysEntries), std::end(kSysEntries));
    if (!CondExtensions.empty()) {
        miSysAttrConditions->addSeparator();
        addExtensions(miSysAttrConditions, 3);
    }
    pumAddCondition->addSeparator();
    // These are the same action objects as on the toolbar, so their enabled state is the same in
    // both places.
    pumAddCondition->addAction(acMoveCondUp);
    pumAddCondition->addAction(acMoveCondDn);
}

void TfrmFilterDesigner::RenderConditions() {
    // The filter's name is free text and is escaped so that a < or & in it does not break the
    // markup. The namespace picks the free function, which this member would hide.
    const QString html = ToQString("<html><head><title>" + EscapeHtmlText(edName->text().toStdString()) + "</title></head><body>" +
                           kx::RenderConditions(Template, CondExtensions, Lang, selectedRow_) + "</body></html>");
    // setHtml replaces the document and goes back to the top, so the position is saved here and
    // restored after it.
    const int scroll = wbCondition->verticalScrollBar() ? wbCondition->verticalScrollBar()->value() : 0;
    wbCondition->setHtml(html);
    if (wbCondition->verticalScrollBar()) wbCondition->verticalScrollBar()->setValue(scroll);
    if (Template.IsSQLOnly()) {
        // setText signals a change just as typing does; the flag is up during the call to mark
        // this one as coming from the program.
        fillingHeader_ = true;
        seSQL->setText(ToQString(TrimWhiteSpace(Template.GetSQL())));
        fillingHeader_ = false;
    }
    UpdateActions();
    if (OnRendered) OnRendered();
}

// Passes -1 as the row, so the result does not depend on the current selection, and it is returned
// without the html and body wrapper.
std::string TfrmFilterDesigner::ViewHtml() { return kx::RenderConditions(Template, CondExtensions, Lang, -1); }

void TfrmFilterDesigner::SelectRow(int row) {
    // Row 0 is valid and so is the count itself: three conditions allow 0 to 3. The value -1 is
    // refused, so a selection cannot be removed through this method.
    if (row < 0 || row > Template.GetConditionCount()) return;
    // Spares a rebuild of the document when the selected row is clicked again.
    if (row == selectedRow_) return;
    selectedRow_ = row;
    RenderConditions();
}

bool TfrmFilterDesigner::ViewKey(int key) {
    const int last = Template.GetConditionCount();
    int row = selectedRow_;
    switch (key) {
    case Qt::Key_F5: TimerExecute->start(); return true;
    case Qt::Key_Insert:
        pumAddCondition->popup(tbAddCond->mapToGlobal(QPoint(0, tbAddCond->height())));
        return true;
    // The enabled state is brought up to date first, because it decides whether the key does
    // anything. The key counts as handled in either case.
    case Qt::Key_Delete: UpdateActions(); if (acDelCond->isEnabled()) acDelCond->trigger(); return true;
    // With no selection, Up and Page Up keep the row at -1, while Down and Page Down start at rows
    // 1 and 2.
    case Qt::Key_Up: row = row < 0 ? -1 : row - 1; break;
    case Qt::Key_Down: row = row < 0 ? 1 : row + 1; break;
    case Qt::Key_PageUp: row = row < 0 ? -1 : row - 10; break;
    case Qt::Key_PageDown: row = row < 0 ? 2 : row + 10; break;
    case Qt::Key_Home: row = 0; break;
    case Qt::Key_End: row = last; break;
    default: return false;
    }
    // Catches Up and Page Up without a selection: the key is consumed, and the clamp below does
    // not turn -1 into a selection of row 0.
    if (row < 0 && selectedRow_ < 0) return true;
    // Large steps end at the borders. With 4 conditions and row 3 selected, Page Down gives 13 and
    // then 4, and Page Up gives -7 and then 0.
    SelectRow(std::clamp(row, 0, last));
    return true;
}

void TfrmFilterDesigner::LinkClicked(const std::string& url) {
    int i = 0, j = 0;
    if (!ParseFilterLink(url, i, j) || i < 0 || i >= Template.GetConditionCount()) return;
    // This is a local copy and field refers into it, so a change takes effect only when the copy
    // is written back.
    TConditionItem item = Template.GetCondition(i);
    if (j < 0 || size_t(j) >= item.Fields.size()) return;
    TConditionItemField& field = item.Fields[size_t(j)];
    if (field.Kind == cfkOperator) {
        pumOperators->clear();
        const std::vector<std::string> allowed = OperatorsOfTag(item.Tag);
        bool first = true;
        for (const auto& group : OperatorGroups()) {
            bool any = false;
            for (const std::string& code : group) {
                if (std::find(allowed.begin(), allowed.end(), code) == allowed.end()) continue;
                // A separator is added just before the first allowed code of a later group. With
                // one code allowed in the first and third groups and none in the second, the menu
                // shows one separator and not two.
                if (!any && !first) pumOperators->addSeparator();
                any = true;
                QAction* a = pumOperators->addAction(ToQString(Lang("FO_" + code)));
                a->setObjectName(ToQString("FO_" + code));
                // popup() returns at once, so the handler must carry its own copies of the indexes
                // and the code.
                connect(a, &QAction::triggered, this, [this, i, j, code] { ChooseOperator(i, j, code); });
            }
            if (any) first = false;
        }
        MenuCondition = i;
        MenuField = j;
        pumOperators->popup(QCursor::pos());
    } else if (field.Kind == cfkInput) {
        // The dialog works on copies, so leaving it with false, or having no dialog set, changes
        // nothing in the condition.
        std::string value = field.Text;
        uint8_t storedAs = field.StoredAs;
        bool updateAll = true;
        if (!ValueDialog || !ValueDialog(value, storedAs, updateAll)) return;
        EnterInputValue(i, j, value, storedAs, updateAll);
    } else {
        // What OnChoose changes in field lands in the local item and reaches Template with the
        // SetCondition call that follows.
        if (OnChoose) OnChoose(i, j, field, QCursor::pos(), nullptr);
        Template.SetCondition(i, item);
        SetModified(true);
        TimerUpdateVisual->start();
    }
}

void TfrmFilterDesigner::EnterInputValue(int condition, int field, const std::string& text, uint8_t storedAs,
                                         bool updateAllSame) {
    if (condition < 0 || condition >= Template.GetConditionCount()) return;
    TConditionItem item = Template.GetCondition(condition);
    if (field < 0 || size_t(field) >= item.Fields.size()) return;
    // Saved before SetInputValue overwrites it, because UpdateAllSameInputs needs the old text to
    // find the other inputs with the same value.
    const std::string old = item.Fields[size_t(field)].Text;
    SetInputValue(item, field, text, storedAs);
    Template.SetCondition(condition, item);
    SetModified(true);
    if (updateAllSame) UpdateAllSameInputs(Template, condition, old, text, storedAs);
    TimerUpdateVisual->start();
}

// The indexes are checked again because the menu stays open after LinkClicked has returned. When
// ChangeOperator refuses the code, nothing is stored and the filter is not marked as modified.
void TfrmFilterDesigner::ChooseOperator(int condition, int field, const std::string& code) {
    if (condition < 0 || condition >= Template.GetConditionCount()) return;
    TConditionItem item = Template.GetCondition(condition);
    if (!kx::ChangeOperator(item, field, code, Lang)) return;
    Template.SetCondition(condition, item);
    SetModified(true);
    TimerUpdateVisual->start();
}

// Replaces the text of one field and keeps its StoredAs. Indexes out of range are ignored, and the
// modified state is left as it is.
void TfrmFilterDesigner::SetConditionValue(int condition, int field, const std::string& text) {
    if (condition < 0 || condition >= Template.GetConditionCount()) return;
    TConditionItem item = Template.GetCondition(condition);
    if (field < 0 || size_t(field) >= item.Fields.size()) return;
    item.Fields[size_t(field)].Text = text;
    Template.SetCondition(condition, item);
    TimerUpdateVisual->start();
}

void TfrmFilterDesigner::AddCondition(const std::string& key) {
    const int row = selectedRow_;
    AddConditionByKey(Template, key, row, CondExtensions, Lang);
    // Without a selection the new condition is the last one, so its row is the new count: 3
    // conditions become 4 and row 4 is selected. With row 2 selected, the selection goes on to row
    // 3.
    selectedRow_ = row == -1 ? Template.GetConditionCount() : row + 1;
    RenderConditions();
    // Some available columns depend on a condition, so a new one can bring them into the list.
    UpdateAvailableColumns();
    SetModified(true);
}

void TfrmFilterDesigner::ConditionAction(QAction* action) {
    // The checks on the row and the count rest on the enabled state, so it must be current before
    // the branches use the row without testing it again.
    UpdateActions();
    if (!action->isEnabled()) return;
    const int row = selectedRow_, condition = row - 1, count = Template.GetConditionCount();
    if (action == acDelCond) {
        Template.DeleteCondition(condition);
        // Keeps the selection at the same place, or on the new last row: deleting row 3 of 3
        // selects row 2, while deleting row 1 of 3 stays on row 1.
        selectedRow_ = std::min(row, Template.GetConditionCount());
        UpdateAvailableColumns();
    } else if (action == acDuplicateCond) {
        TConditionItem copy = Template.GetCondition(condition);
        Template.AddCondition(copy);
        // The copy was appended at the end and is moved to just behind its source. With 4
        // conditions and row 2 selected, it goes from index 4 to index 2, which is row 3.
        Template.MoveCondition(Template.GetConditionCount() - 1, condition + 1);
        selectedRow_ = row + 1;
    } else if (action == acMoveCondUp) {
        Template.MoveCondition(condition, condition - 1);
        selectedRow_ = row - 1;
    } else if (action == acMoveCondDn && row < count) {
        Template.MoveCondition(condition, condition + 1);
        selectedRow_ = row + 1;
    } else if (action == acClearAllCond) {
        Template.ClearConditions();
        // No condition is left, so row 0 is the one row that can still be selected.
        selectedRow_ = 0;
        UpdateAvailableColumns();
    }
    // The cache is cleared after the conditions have changed and before they are rendered again.
    Template.ClearCache();
    RenderConditions();
    SetModified(true);
}

}  // namespace kx
