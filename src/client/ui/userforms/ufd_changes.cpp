// Change tracking of the user form window: marks and colours of changed
// controls, grid and list rows, the handlers that set them, the access
// flags the server writes, and the set-up of calculated controls.
#include <QAbstractButton>
#include <QAction>
#include <QSignalBlocker>

#include <optional>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeWidget>

#include "client/ui/admin/security/security_rights_frame.h"
#include "client/ui/controls/list_item_roles.h"
#include "client/core/options/kartex_conf.h"
#include "client/ui/userforms/reg_list_tree_item.h"
#include "client/ui/userforms/ufd_controls.h"
#include "client/ui/userforms/ufd_form.h"
#include "common/language/language_manager.h"
#include "common/text/format_settings.h"
#include "common/text/text_case.h"
#include "common/ui/components/component_factory.h"
#include "common/ui/components/component_factory_widgets.h"
#include "common/ui/controls/colour_drawing.h"
#include "common/ui/controls/date_time_picker_ex.h"
#include "common/ui/controls/grid_row_deletion.h"
#include "common/ui/virtual_tree/virtual_tree.h"

namespace kx {

namespace {

// Roles of the marks kept on grid cells and list items.
constexpr int kGridMarkRole = Qt::UserRole + 10;
constexpr int kGridRowModifiedRole = Qt::UserRole + 11;
// A list item's change kind is its state index (the scripts' StateIndex).
constexpr int kItemStateRole = kItemStateIndexRole;

// The marks of a whole row are kept on its item in column 0. An empty cell of a QTableWidget has
// no item, so one is created here, and the grid owns it from then on. Placing it raises the grid's
// change signals, so call this with them blocked.
QTableWidgetItem* FirstCell(QTableWidget& grid, int row) {
    QTableWidgetItem* item = grid.item(row, 0);
    if (!item) {
        item = new QTableWidgetItem;
        grid.setItem(row, 0, item);
    }
    return item;
}

// TSELECTOBJECTEDIT and TMONTHCALENDAR are absent because MarkChanged treats them in lines of
// their own; grids and list views are marked by cell or item instead.
bool IsColouredWhenChanged(const QObject* o) {
    return IsControlClass(o, {"TDATETIMEPICKEREX", "TPANEL", "TLABEL", "TEDIT", "TMEMO", "TRICHEDIT30", "TCOMBOBOX",
                              "TLISTBOX", "TCHECKLISTBOX", "TVIRTUALSTRINGTREE", "TCHECKBOX", "TRADIOBUTTON",
                              "TRADIOGROUP"});
}

void SetEnabled(QObject* o, bool enabled) {
    if (auto* w = qobject_cast<QWidget*>(o)) w->setEnabled(enabled);
}

void SetVisible(QObject* o, bool visible) {
    if (auto* w = qobject_cast<QWidget*>(o)) w->setVisible(visible);
}

}  // namespace

// The state is read from column 0 and stands for the whole item; 0 is an unchanged item, and a
// null item reads as 0 too.
int ListItemState(const QTreeWidgetItem* item) { return item ? item->data(0, kItemStateRole).toInt() : 0; }
// Writing the state is itself a change of item data, so it raises itemChanged on the view. The
// handler of AttachChangeHandlers then runs once more, and its test for state 0 is what ends the
// recursion.
void SetListItemState(QTreeWidgetItem* item, int state) {
    if (item) item->setData(0, kItemStateRole, state);
}
// 0 is no mark, 1 an edited cell, 2 an inserted row and 3 a row to be deleted. A row whose first
// cell has no item was never marked.
int GridRowMark(const QTableWidget& grid, int row) {
    const QTableWidgetItem* item = grid.item(row, 0);
    return item ? item->data(kGridMarkRole).toInt() : 0;
}
// A flag apart from the kind: SetGridCellModified with kind 0 can remove the mark, but it leaves
// this flag; ResetGridModified removes both.
bool GridRowModified(const QTableWidget& grid, int row) {
    const QTableWidgetItem* item = grid.item(row, 0);
    return item && item->data(kGridRowModifiedRole).toBool();
}

// For the signal handlers: while the form is loading, filling a control must not count as a change
// by the user.
void TfrmUFDForm::ExtraCheckModified(QObject* sender) { MarkChanged(sender, false); }

// Marks the control even while the form is loading.
void TfrmUFDForm::CheckModified(QObject* sender) { MarkChanged(sender, true); }

// The tag makes the marking happen once, while the recalculation follows every call. Typing "abc"
// into an unchanged edit tags and colours it at "a"; "b" and "c" find tag 1 and only recompute the
// controls that depend on it.
void TfrmUFDForm::MarkChanged(QObject* sender, bool force) {
    if (!sender || (!force && Loading)) return;
    if (ControlTag(sender) == 0) {
        JustPosted = false;
        SetControlTag(sender, 1);
        if (!DoNotChangeModifiedColors) {
            const TColor modified = KartexConf().Color_ModifiedControl;
            if (IsColouredWhenChanged(sender)) SetControlColour(sender, modified);
            if (ControlClass(sender) == "TSELECTOBJECTEDIT") sender->setProperty("kxModified", true);
            if (ControlClass(sender) == "TMONTHCALENDAR") SetControlColour(sender, modified);
            // An item that already has a state keeps it, so an earlier and more specific kind
            // isn't overwritten by 1.
            if (auto* view = qobject_cast<QTreeWidget*>(sender); view && ControlClass(sender) == "TLISTVIEW")
                if (QTreeWidgetItem* item = view->currentItem(); item && ListItemState(item) == 0) SetListItemState(item, 1);
            if (auto* grid = qobject_cast<QTableWidget*>(sender))
                SetGridCellModified(grid, grid->currentColumn(), grid->currentRow(), 1);
        }
    }
    // A change of a calculated control starts no recalculation here; otherwise writing one result
    // could set off the next pass.
    if (!CalculatedControls.empty() && !IsCalculatedControl(sender)) RecalcComponents(sender);
}

// Takes back each sign of change that Modified looks at on the control itself: the tag, the edit's
// own modified flag and the "modified" attribute in the template. One left behind would keep the
// form reported as changed. Nothing happens while the form is loading.
void TfrmUFDForm::SetUnModified(QObject* sender) {
    if (!sender || Loading) return;
    SetControlTag(sender, 0);
    const std::string cls = ControlClass(sender);
    if (IsControlClass(sender, {"TDATETIMEPICKEREX", "TMEMO", "TRICHEDIT30", "TCOMBOBOX", "TLISTBOX", "TCHECKLISTBOX",
                                "TVIRTUALSTRINGTREE", "TMONTHCALENDAR"})) {
        SetControlColour(sender, clWindow);
    } else if (IsControlClass(sender, {"TPANEL", "TLABEL", "TCHECKBOX", "TRADIOBUTTON", "TRADIOGROUP"})) {
        // These controls have no field background of their own, so they go back to the colour of
        // what they lie on.
        SetControlColour(sender, ParentColour(sender));
    } else if (cls == "TEDIT") {
        // A read-only edit normally blends into its parent. One that shows the target of a
        // relation keeps the window colour even when read-only. A mapping without a "kind"
        // attribute counts as "specific".
        bool relationTarget = false;
        if (const XmlNode entry = Template->GetMappingElement(AsciiUpperCase(sender->objectName().toStdString())))
            relationTarget = entry.attr("kind", "specific") == "specific" && entry.attr("source") == "RELATION.TARGET";
        SetControlColour(sender, IsReadOnlyEdit(sender) && !relationTarget ? ParentColour(sender) : clWindow);
    }
    SetEditModified(sender, false);
    if (cls == "TSELECTOBJECTEDIT") sender->setProperty("kxModified", false);
    if (auto* view = qobject_cast<QTreeWidget*>(sender))
        for (int i = 0; i < view->topLevelItemCount(); ++i) SetListItemState(view->topLevelItem(i), 0);
    if (qobject_cast<QTableWidget*>(sender)) ResetGridModified(sender);
    // One control may have several mappings, so the walk goes on after the first match. The
    // position of the walk is kept in Template and shared with Modified, so don't call this from
    // inside another FirstMapping and NextMapping loop.
    TUserFormMapping m;
    for (Template->FirstMapping(m); !Template->MappingEOF(); Template->NextMapping(m))
        if (SameTextAscii(m.Tag, sender->objectName().toStdString()) && m.Element) m.Element.removeAttr("modified");
}

// Only named objects whose mapping has an element are reset. SetUnModified returns early while
// Loading is set, so calling this during a load changes nothing.
void TfrmUFDForm::ResetAllModified() {
    for (QObject* o : findChildren<QObject*>()) {
        TUserFormMapping m;
        if (o->objectName().isEmpty()) continue;
        Template->FindMapping(o->objectName().toStdString(), m);
        if (m.Element) SetUnModified(o);
    }
}

// Kind 0 clears a mark and works even while loading; the other kinds set one and are ignored then.
// A column of -1 means the row as a whole, and a row outside the grid is ignored, which also
// covers a grid without a current cell.
void TfrmUFDForm::SetGridCellModified(QObject* sender, int col, int row, int modKind) {
    auto* grid = qobject_cast<QTableWidget*>(sender);
    if (!grid || row < 0 || row >= grid->rowCount()) return;
    // The marks are the form's own bookkeeping: writing them is no edit of a cell.
    std::optional<QSignalBlocker> quiet(grid);
    if (modKind == 0) {
        if (col < 0) col = 0;
        if (QTableWidgetItem* item = grid->item(row, col); item && item->data(kGridMarkRole).isValid()) {
            item->setData(kGridMarkRole, QVariant());
            item->setBackground(QBrush());
        }
        return;
    }
    if (Loading) return;
    // Modified looks at the tag of the grid, not at its rows, so a marked row without the tag
    // would not be noticed there.
    if (ControlTag(grid) == 0) SetControlTag(grid, 1);
    QTableWidgetItem* first = FirstCell(*grid, row);
    first->setData(kGridRowModifiedRole, true);
    // The first kind stays, except that a deletion replaces it. A row inserted (2) and then edited
    // (1) stays 2, so it isn't mistaken for an existing row that was edited; deleting it makes it
    // 3, and later edits leave it at 3.
    if (!first->data(kGridMarkRole).toInt() || modKind == 3) first->setData(kGridMarkRole, modKind);
    if (!DoNotChangeModifiedColors) {
        // Only an edit has one cell to colour; an inserted row comes with column -1 and gets no
        // colour here.
        if (modKind == 1 && col >= 0)
            if (QTableWidgetItem* cell = grid->item(row, col)) cell->setBackground(ToQColor(KartexConf().Color_ModifiedQuickItem));
        if (modKind == 3)
            for (int c = 0; c < grid->columnCount(); ++c)
                if (QTableWidgetItem* cell = grid->item(row, c)) cell->setForeground(Qt::gray);
    }
    // The block ends before the recalculation, so that cells the calculated controls write in this
    // grid raise their signals again.
    quiet.reset();
    RecalcComponents(grid);
}

// A row outside the grid, or a sender that is no grid, gives false with modKind 0, so the output
// is defined in every case.
bool TfrmUFDForm::GetGridRowModified(QObject* sender, int row, int& modKind) const {
    modKind = 0;
    const auto* grid = qobject_cast<const QTableWidget*>(sender);
    if (!grid || row < 0 || row >= grid->rowCount()) return false;
    modKind = GridRowMark(*grid, row);
    return modKind != 0;
}

// The signals are blocked because removing a role changes the item: cellChanged would call
// SetGridCellModified and mark the same row again. Looking only at column 0 is enough, since
// FirstCell puts the marks there.
void TfrmUFDForm::ResetGridModified(QObject* sender) {
    auto* grid = qobject_cast<QTableWidget*>(sender);
    if (!grid) return;
    const QSignalBlocker quiet(grid);
    for (int row = 0; row < grid->rowCount(); ++row)
        if (QTableWidgetItem* item = grid->item(row, 0)) {
            item->setData(kGridRowModifiedRole, QVariant());
            item->setData(kGridMarkRole, QVariant());
        }
}

// Connects the signal that stands for an edit by the user, chosen by the widget's class. Where the
// form binds a handler of its own to OnChange or OnClick, no marking handler is added for that
// control. The connections are collected in handlers_ so that DetachControlHandlers can cut them
// all.
void TfrmUFDForm::AttachChangeHandlers(QObject* control) {
    const auto bound = [&](const char* event) { return !BoundHandler(control, event).empty(); };
    const auto mark = [this, control] { ExtraCheckModified(control); };
    if (auto* edit = qobject_cast<QLineEdit*>(control); edit && !bound("OnChange")) {
        // textEdited is raised by typing only, so a text set by code doesn't mark the edit.
        handlers_.push_back(connect(edit, &QLineEdit::textEdited, this, mark));
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(control); memo && !bound("OnChange")) {
        // textChanged is raised for texts set by code too; while the form is being filled only the
        // Loading flag keeps the memo unmarked.
        handlers_.push_back(connect(memo, &QPlainTextEdit::textChanged, this, mark));
    } else if (auto* rich = qobject_cast<QTextEdit*>(control); rich && !bound("OnChange")) {
        handlers_.push_back(connect(rich, &QTextEdit::textChanged, this, mark));
    } else if (auto* combo = qobject_cast<QComboBox*>(control); combo && !bound("OnChange")) {
        // activated is raised when the user picks an item, not when code sets the index. Typing
        // into an editable box doesn't raise it, hence the second connection.
        handlers_.push_back(connect(combo, &QComboBox::activated, this, mark));
        if (combo->isEditable()) handlers_.push_back(connect(combo, &QComboBox::editTextChanged, this, mark));
    } else if (auto* picker = qobject_cast<TDateTimePickerEx*>(control); picker && !bound("OnChange")) {
        handlers_.push_back(connect(picker, &QDateTimeEdit::dateTimeChanged, this, mark));
    } else if (auto* list = qobject_cast<QListWidget*>(control); list && !bound("OnClick")) {
        handlers_.push_back(connect(list, &QListWidget::itemClicked, this, mark));
        // A click covers a change of the selection; itemChanged covers a check mark set from the
        // keyboard, which comes without a click.
        handlers_.push_back(connect(list, &QListWidget::itemChanged, this, mark));
    } else if (auto* button = qobject_cast<QAbstractButton*>(control);
               button && IsControlClass(control, {"TCHECKBOX", "TRADIOBUTTON"}) && !bound("OnClick")) {
        handlers_.push_back(connect(button, &QAbstractButton::clicked, this, mark));
    } else if (auto* calendar = qobject_cast<QCalendarWidget*>(control); calendar && !bound("OnClick")) {
        handlers_.push_back(connect(calendar, &QCalendarWidget::clicked, this, mark));
    } else if (auto* view = qobject_cast<QTreeWidget*>(control); view && ControlClass(control) == "TLISTVIEW") {
        // MarkChanged would set the state of the current item, but the changed item may be another
        // one, so the handler marks the item it is given. It recalculates on each change, also
        // when the view is already tagged.
        handlers_.push_back(connect(view, &QTreeWidget::itemChanged, this, [this, view](QTreeWidgetItem* item) {
            if (Loading) return;
            if (ControlTag(view) == 0) SetControlTag(view, 1);
            if (ListItemState(item) == 0) SetListItemState(item, 1);
            RecalcComponents(view);
        }));
    } else if (auto* grid = qobject_cast<QTableWidget*>(control)) {
        handlers_.push_back(connect(grid, &QTableWidget::cellChanged, this, [this, grid](int row, int column) {
            SetGridCellModified(grid, column, row, 1);
        }));
        // Inserting several rows at once gives one signal with a range, so each row from first to
        // last is marked by itself.
        handlers_.push_back(connect(grid->model(), &QAbstractItemModel::rowsInserted, this,
                                    [this, grid](const QModelIndex&, int first, int last) {
                                        for (int row = first; row <= last; ++row) SetGridCellModified(grid, -1, row, 2);
                                    }));
        // A deleted row stays, marked, so that its deletion is posted.
        SetGridRowDeletionGuard(grid, [this](QTableWidget& g, int row) {
            SetGridCellModified(&g, -1, row, 3);
            return false;
        });
    }
    // The clicks come from the buttons inside, but the group is the control that is tagged,
    // coloured and posted, so the group is passed on.
    if (auto* group = qobject_cast<TVclRadioGroup*>(control); group && !bound("OnClick"))
        for (QAbstractButton* item : group->findChildren<QAbstractButton*>())
            handlers_.push_back(connect(item, &QAbstractButton::clicked, this, [this, group] { ExtraCheckModified(group); }));
}

// With false only the calculated controls and parsers go, which is what SetupCalculatedControls
// needs before it builds them anew; the marking handlers stay connected. With true the connections
// and the deletion guards of the grids are removed as well.
void TfrmUFDForm::DetachControlHandlers(bool all) {
    if (all) {
        for (const QMetaObject::Connection& c : handlers_) disconnect(c);
        handlers_.clear();
        for (QTableWidget* grid : findChildren<QTableWidget*>()) SetGridRowDeletionGuard(grid, {});
    }
    CalculatedControls.clear();
    HasParsers = false;
    // Without NumberParser, RecalcComponents returns at once, so this also stops further
    // recalculation.
    NumberParser.reset();
    GeneralParser.reset();
}

// Turns the access flag of a mapping into what the control shows and allows. The flag is first
// reduced to four switches (clear, readOnly, enabled, grey), and each class then applies them as
// far as it can. ufmNoUpdate, for example, gives a grey, enabled, read-only control that keeps its
// value; ufmDefNull gives an emptied one that can be edited.
void TfrmUFDForm::ApplyAccessFlag(QObject* control, const TUserFormMapping& m) {
    const uint8_t flag = m.Flag;
    if (flag == ufmNone || !control) return;
    const bool codeList = m.SourceField == "REG_LIST" || m.SourceField == "LIST_VALUES";
    // A code list keeps its items for ufmNotExists and ufmDefNull, as these are the choices on
    // offer and not the value; only ufmNoSelect empties it.
    const bool clear = codeList ? flag == ufmNoSelect : (flag == ufmNotExists || flag == ufmDefNull || flag == ufmNoSelect);
    const bool readOnly = flag == ufmNotExists || flag == ufmNoSelect || flag == ufmNoUpdate;
    // Enabled and read-only together let the user select and copy a text without changing it.
    // Controls for which no read-only mode is used below are disabled instead, by enabled &&
    // !readOnly.
    const bool enabled = flag == ufmDefNull || flag == ufmNoUpdate;
    const bool grey = !enabled || readOnly;
    // The text serves two ends: it is shown in place of the value, and it is how hintRule
    // recognises a hint that was set here earlier.
    const std::string placeholder = LangConst("STR_TARGET_NA", "Cíl není dostupný");
    const auto greyOut = [&] {
        if (grey) SetControlColour(control, ParentColour(control));
    };
    // Only a hint equal to the placeholder is removed, so a hint from the form's design survives a
    // change of flag.
    const auto hintRule = [&] {
        if (flag == ufmNoSelect) SetControlHint(control, placeholder);
        else if (ControlHint(control) == placeholder) SetControlHint(control, {});
    };
    const std::string cls = ControlClass(control);
    if (auto* picker = qobject_cast<TDateTimePickerEx*>(control)) {
        greyOut();
        if (clear) picker->SetDateTime(0);
        picker->setEnabled(enabled && !readOnly);
    } else if (IsControlClass(control, {"TPANEL", "TLABEL", "TEDIT", "TCOMBOBOX"})) {
        greyOut();
        if (clear) {
            if (auto* combo = qobject_cast<QComboBox*>(control)) {
                combo->clear();
                // The list is empty now, and a box that isn't editable can only show one of its
                // items. It must be editable before the text is set, or setEditText has no effect.
                combo->setEditable(true);
                combo->setEditText(QString::fromStdString(flag == ufmNoSelect ? placeholder : std::string()));
            } else {
                SetControlText(control, flag == ufmNoSelect ? placeholder : std::string());
            }
        }
        if (cls == "TEDIT") {
            SetEnabled(control, enabled);
            SetReadOnly(control, readOnly);
        } else {
            SetEnabled(control, enabled && !readOnly);
        }
    } else if (cls == "TSELECTOBJECTEDIT") {
        if (clear) control->setProperty("InitText", QString::fromStdString(flag == ufmNoSelect ? placeholder : std::string()));
        control->setProperty("kxModified", false);
        SetEnabled(control, enabled);
        control->setProperty("ReadOnly", readOnly);
    } else if (cls == "TMEMO" || cls == "TRICHEDIT30") {
        greyOut();
        if (clear) SetControlText(control, flag == ufmNoSelect ? placeholder : std::string());
        SetEnabled(control, enabled);
        SetReadOnly(control, readOnly);
    } else if (IsControlClass(control, {"TLISTBOX", "TCHECKLISTBOX", "TVIRTUALSTRINGTREE"})) {
        greyOut();
        if (clear) {
            if (auto* list = qobject_cast<QListWidget*>(control)) list->clear();
            if (auto* tree = qobject_cast<TVirtualStringTree*>(control)) tree->Clear();
        }
        hintRule();
        SetEnabled(control, enabled && !readOnly);
    } else if (IsControlClass(control, {"TCHECKBOX", "TRADIOBUTTON", "TJVXPCONTAINER"})) {
        greyOut();
        // There is no text in which to show the placeholder, so for ufmNoSelect the control is
        // hidden; the next call with another flag shows it again.
        SetVisible(control, flag != ufmNoSelect);
        SetEnabled(control, enabled && !readOnly);
    } else if (auto* group = qobject_cast<TVclRadioGroup*>(control)) {
        // Index -1 leaves no button chosen. The other flags that clear a value leave the choice as
        // it is.
        if (flag == ufmNoSelect) group->SetItemIndex(-1);
        greyOut();
        SetEnabled(control, enabled && !readOnly);
    } else if (auto* calendar = qobject_cast<QCalendarWidget*>(control)) {
        // The calendar takes the form's own colour for every flag, whether it is greyed or not.
        SetControlColour(control, ControlColour(this));
        // The calendar is given today's date in place of an empty one, so a cleared calendar
        // doesn't show the date of an earlier record.
        if (clear) calendar->setSelectedDate(QDate::currentDate());
        SetVisible(control, flag != ufmNoSelect);
        SetEnabled(control, enabled && !readOnly);
    } else if (auto* frame = qobject_cast<TfrmDocFrame*>(control)) {
        greyOut();
        SetEnabled(control, enabled);
        // The frame stays enabled for ufmNoUpdate and blocks the editing itself.
        frame->SetReadOnly(readOnly);
    } else if (auto* rights = qobject_cast<TfrmSecurityRights4*>(control)) {
        greyOut();
        SetEnabled(control, enabled);
        rights->SetReadOnly(readOnly);
    } else if (IsControlClass(control, {"TFRMPREVIEWFRAME"})) {
        greyOut();
        SetEnabled(control, enabled);
    } else if (auto* view = qobject_cast<QTreeWidget*>(control); view && cls == "TLISTVIEW") {
        greyOut();
        if (clear) view->clear();
        hintRule();
        SetEnabled(control, enabled);
        // When editing is allowed the view's current triggers are set again, which changes
        // nothing.
        view->setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers : view->editTriggers());
    } else if (auto* grid = qobject_cast<QTableWidget*>(control)) {
        SetEnabled(control, enabled);
        if (clear) {
            // The grid is cut down to a single empty cell, so the rows and columns of an earlier
            // record don't stay visible.
            ResetGridModified(grid);
            grid->clearContents();
            grid->setRowCount(1);
            grid->setColumnCount(1);
        }
        hintRule();
    } else {
        // For any other class the flag only decides whether it is enabled; its content and colour
        // are left alone.
        SetEnabled(control, enabled && !readOnly);
    }
}

// ------------------------------------------------------------------ calculated controls

int TfrmUFDForm::IndexOfCalculatedControl(const QObject* control) const {
    for (size_t i = 0; i < CalculatedControls.size(); ++i)
        if (CalculatedControls[i].Control == control) return static_cast<int>(i);
    return -1;
}

// Fills the dependencies of the entry and tells whether it can be used: a Pascal script always,
// any other only if it names at least one control. A name that isn't found is reported but still
// counts: "edA,edX" without a control edX gives one dependency, one message and true.
bool TfrmUFDForm::SetupCalcComp2(bool isPascal, const std::string& scriptName, TCalculatedComponent& entry,
                                 const std::string& depends) {
    bool named = false;
    for (const std::string& name : SplitCommaQuoted(depends)) {
        if (name.empty()) continue;
        named = true;
        if (QObject* dependency = FindControl(name))
            entry.Dependencies.push_back(dependency);
        else
            ReportError("SetupCalcComp2",
                        scriptName + " depend on \"" + name + "\"- component by name not found");
    }
    return isPascal || named;
}

// Builds the list anew from one of two sources: the scripts of the template, or, if it has none,
// expressions in the hints of the controls. It must run once the controls exist, since names are
// resolved to objects here and not at each recalculation.
void TfrmUFDForm::SetupCalculatedControls() {
    DetachControlHandlers(false);
    if (Template->HasScripts()) {
        TScriptData script;
        for (bool more = Template->FirstScript(script); more; more = Template->NextScript(script)) {
            QObject* control = script.Name.empty() ? nullptr : FindControl(script.Name);
            const bool pascal = script.Kind == 1;
            if (!control && !pascal) continue;
            TCalculatedComponent entry;
            // A Pascal script need not belong to a control; it is then attached to the form
            // itself. Other kinds were skipped above when their control is missing, as their
            // result would have no place to go.
            entry.Control = control ? control : this;
            entry.ScriptText = script.Text;
            entry.ScriptKind = script.Kind;
            entry.Order = script.Order;
            if (SetupCalcComp2(pascal, script.Name, entry, script.Depends))
                CalculatedControls.push_back(std::move(entry));
            else if (!script.Depends.empty())
                ReportError("LoadFormFromStream", "Invalid dependency for " + script.Name + ": " + script.Depends);
            else
                ReportError("LoadFormFromStream", "Empty dependency for " + script.Name);
        }
    } else {
        for (QObject* control : findChildren<QObject*>()) {
            const std::string hint = ControlHint(control);
            // An expression is recognised by a "$" in the hint. Objects without a stored class
            // name are passed over, which leaves out the inner parts that Qt creates for its
            // widgets.
            if (hint.find('$') == std::string::npos || StoredClassName(control).empty()) continue;
            TCalculatedComponent entry;
            entry.Control = control;
            std::vector<std::string> names;
            ParseScriptDependencies(hint, names, entry.Order);
            // Names are compared without regard to ASCII case, and the first object that fits is
            // taken. A name without an object adds no dependency, but the entry is still kept.
            for (const std::string& name : names)
                for (QObject* o : findChildren<QObject*>())
                    if (SameTextAscii(o->objectName().toStdString(), name)) {
                        entry.Dependencies.push_back(o);
                        break;
                    }
            if (!names.empty()) CalculatedControls.push_back(std::move(entry));
        }
        if (!CalculatedControls.empty())
            Log("Formulář obsahuje " + std::to_string(CalculatedControls.size()) +
                                   " zastaralé skripty v hintech, podpora ukončena verzí 4.0.3");
    }
    // The parsers exist only when there is something to compute. They are made before sorting, and
    // nothing is computed here: the values come with the next RecalcComponents.
    if (!CalculatedControls.empty()) {
        HasParsers = true;
        NumberParser = std::make_unique<TExprEvaluator>(TExprEvaluator::Number(RegionalSettings()->decimalSeparator));
        GeneralParser = std::make_unique<TExprEvaluator>(TExprEvaluator::General());
        SortCalculatedControls();
    }
}

void TfrmUFDForm::SortCalculatedControls() { kx::SortCalculatedControls(CalculatedControls); }

// With null every entry is recomputed, otherwise those that name the control directly as a
// dependency. The entries are taken in sorted order: if B needs A and C needs B, a null call
// computes B before C. PauseExpressions suspends all of it, and changes made meanwhile aren't
// caught up here.
void TfrmUFDForm::RecalcComponents(QObject* control) {
    if (!NumberParser || PauseExpressions) return;
    // By index: a script of an entry may not change the list, but stay safe if it does.
    for (size_t i = 0; i < CalculatedControls.size(); ++i) {
        TCalculatedComponent& entry = CalculatedControls[i];
        if (control && std::find(entry.Dependencies.begin(), entry.Dependencies.end(), control) == entry.Dependencies.end())
            continue;
        RecalcComponent(entry);
    }
}

// ------------------------------------------------------------------ the changed state

QAction* TfrmUFDForm::FrameWithChanges(QObject* control) {
    QAction* post = nullptr;
    if (auto* frame = qobject_cast<TfrmDocFrame*>(control)) {
        post = frame->acPost;
    } else if (auto* rights = qobject_cast<TfrmSecurityRights4*>(control)) {
        post = rights->acPost;
    }
    return post && post->isEnabled() ? post : nullptr;
}

// Stops at the first sign of a change. A form that isn't editable, or whose object was not found,
// is never reported as changed, whatever its controls hold.
bool TfrmUFDForm::Modified() {
    if (!Editable || TimerWaitTag == uwNotFound) return false;
    TUserFormMapping m;
    for (Template->FirstMapping(m); !Template->MappingEOF(); Template->NextMapping(m)) {
        QObject* control = m.Tag.empty() ? nullptr : FindControl(m.Tag);
        // Tested before the control is, so a change noted in the template counts even when the
        // mapping has no control on the form.
        if (m.Element && m.Element.attr("modified") == "1") return true;
        if (!control || ControlClass(control) == "TFRMPREVIEWFRAME") continue;
        // The tag counts only for a mapping with a source.
        if (ControlTag(control) == 1 && !m.Source.empty()) return true;
        if (FrameWithChanges(control)) return true;
        // Catches edits that have an OnChange handler of their own: AttachChangeHandlers leaves
        // those unmarked, so typing sets only Qt's modified flag.
        if (IsControlClass(control, {"TEDIT", "TMEMO", "TRICHEDIT30"}) && EditModified(control)) return true;
    }
    return false;
}

}  // namespace kx
