// The grid's check boxes and image indexes of cells, and its events: the
// clicks and double clicks of cells and of the grid, and the editing of a
// cell, which the script may refuse or check. The grid adds and deletes no
// rows by itself: the events of those hold their procedures only.
#include <QTableWidget>

#include "client/ui/scripting/bindings/grid_script_cells.h"
#include "client/ui/scripting/bindings/script_edit_delegate.h"
#include "client/ui/scripting/bindings/script_event_store.h"

namespace kx {

namespace {

// Image indexes sit in the item's own data under this role, apart from its text and check state.
constexpr int kImageRole = Qt::UserRole + 1;
constexpr int edNone = 27;  // TEditorType's last

// The box exists once the role holds a value. An unchecked box counts too, because Unchecked is a
// valid value; a null item or one that was never given a state has none.
bool HasCheckBox(QTableWidgetItem* item) { return item && item->data(Qt::CheckStateRole).isValid(); }

QObject* GridObject(TScriptCall& c) { return &Grid(c); }

TScriptValue Int(int v) { return TScriptValue::Int(v); }

}  // namespace

// The order of the cell's indexes differs between these types: the click events and
// TCanEditCellEvent take ARow first, the editor type, ellipsis and validation events ACol first.
// The argument lists built in DeclareGridEvents must follow the order declared here. The var
// parameters are the ones through which a script answers.
void DeclareGridEventTypes(TScriptBinding& unit) {
    unit.Type("TGetEditorTypeEvent = Procedure ( Sender : TObject; ACol, ARow : Integer; var AEditor : TEditorType)");
    for (const char* name : {"TAutoInsertRowEvent", "TAutoAddRowEvent", "TAutoDeleteRowEvent"})
        unit.Type(std::string(name) + " = Procedure ( Sender : TObject; ARow : Integer)");
    unit.Type("TCanDeleteRowEvent = Procedure ( Sender : TObject; ARow : Integer; var CanDelete : Boolean)");
    unit.Type("TAutoInsertColEvent = Procedure ( Sender : TObject; ACol : Integer)");
    for (const char* name : {"TClickCellEvent", "TDblClickCellEvent"})
        unit.Type(std::string(name) + " = Procedure ( Sender : TObject; ARow, ACol : Integer)");
    unit.Type("TEllipsClickEvent = Procedure ( Sender: TObject; ACol, ARow: Integer; var S: string)");
    unit.Type("TCanEditCellEvent = Procedure ( Sender : TObject; ARow, ACol : Integer; var CanEdit : Boolean)");
    unit.Type("TCellValidateEvent = Procedure ( Sender : TObject; ACol, ARow : Integer; var Value : String; var Valid : Boolean)");
}

void DeclareGridCheckBoxesAndImages(TScriptBinding& unit, const char* cls) {
    // CellItem with false as its last argument may give null, which HasCheckBox accepts. The
    // callers that pass true use the item without a check.
    unit.Method(cls, "function HasCheckBox(ACol, ARow: Integer): Boolean;", [](TScriptCall& c) {
        c.Result() = TScriptValue::Bool(HasCheckBox(CellItem(Grid(c), c.Arg(1).i, c.Arg(2).i, c, false)));
    });
    unit.Method(cls, "function GetCheckBoxState(ACol, ARow: Integer; var state: Boolean): Boolean;", [](TScriptCall& c) {
        QTableWidgetItem* item = CellItem(Grid(c), c.Arg(1).i, c.Arg(2).i, c, false);
        const bool has = HasCheckBox(item);
        // state is written in either case: a cell without a box gives False both in state and as
        // the result, so the result is what tells it from an unchecked box.
        c.Arg(3) = TScriptValue::Bool(has && item->checkState() == Qt::Checked);
        c.Result() = TScriptValue::Bool(has);
    });
    // A cell without a check box gets one.
    unit.Method(cls, "function SetCheckBoxState(ACol, ARow: Integer; state: Boolean): Boolean;", [](TScriptCall& c) {
        QTableWidgetItem* item = CellItem(Grid(c), c.Arg(1).i, c.Arg(2).i, c, true);
        // The flag lets the user tick the box, while setCheckState stores the value that makes it
        // appear. The other item flags are kept.
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(c.Arg(3).i ? Qt::Checked : Qt::Unchecked);
        c.Result() = TScriptValue::Bool(true);
    });
    unit.Method(cls, "function ToggleCheckBox(ACol, ARow: Integer): Boolean;", [](TScriptCall& c) {
        QTableWidgetItem* item = CellItem(Grid(c), c.Arg(1).i, c.Arg(2).i, c, false);
        const bool has = HasCheckBox(item);
        // Any state but Checked becomes Checked, a partial one included. A cell without a box
        // stays without one and gives False.
        if (has) item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        c.Result() = TScriptValue::Bool(has);
    });
    // The grid has no image list for scripts (GridImages): a cell keeps its index.
    unit.Method(cls, "procedure AddImageIdx(ACol, ARow, Aidx: Integer; hal: TCellHalign; val: TCellValign);", [](TScriptCall& c) {
        CellItem(Grid(c), c.Arg(1).i, c.Arg(2).i, c, true)->setData(kImageRole, static_cast<int>(c.Arg(3).i));
    });
    unit.Method(cls, "procedure RemoveImageIdx(ACol, ARow: Integer);", [](TScriptCall& c) {
        // An invalid QVariant empties the role, so GetImageIdx then answers False. A cell without
        // an item has nothing to remove, and none is made for it.
        if (QTableWidgetItem* item = CellItem(Grid(c), c.Arg(1).i, c.Arg(2).i, c, false)) item->setData(kImageRole, QVariant());
    });
    unit.Method(cls, "function GetImageIdx(ACol, ARow: Integer; var idx: Integer): Boolean;", [](TScriptCall& c) {
        QTableWidgetItem* item = CellItem(Grid(c), c.Arg(1).i, c.Arg(2).i, c, false);
        const QVariant idx = item ? item->data(kImageRole) : QVariant();
        // Without an image the script's idx keeps its former value, unlike state in
        // GetCheckBoxState. Index 0 is a valid image, since the test is on the variant and not on
        // the number.
        if (idx.isValid()) c.Arg(3) = TScriptValue::Int(idx.toInt());
        c.Result() = TScriptValue::Bool(idx.isValid());
    });
}

void DeclareGridEvents(TScriptBinding& unit, TScriptEngine& engine, const char* cls) {
    auto events = TScriptEventStore::Make(engine);
    using TFire = TScriptEventStore::TFire;
    // The cast is unchecked, so the object passed in must be a QTableWidget. GridObject, given
    // with each event below, returns the grid.
    const auto grid = [](QObject* o) { return static_cast<QTableWidget*>(o); };
    // The inner functions copy grid and signal instead of referring to them, because they can run
    // after DeclareGridEvents has returned.
    const auto cellSignal = [&](const char* name, const char* type, void (QTableWidget::*signal)(int, int)) {
        events->Declare(unit, cls, name, type, GridObject, [grid, signal](QObject* o, QObject* context, TFire fire, TScriptObjectTable&) {
            // Qt drops the connection when context is destroyed, so context bounds the life of
            // fire here. The signal's row and column already come in the order of the ARow, ACol
            // event types; Sender is not among the arguments.
            QObject::connect(grid(o), signal, context, [fire](int row, int col) {
                TScriptValues args{Int(row), Int(col)};
                fire(args);
            });
        });
    };
    cellSignal("OnClickCell", "TClickCellEvent", &QTableWidget::cellClicked);
    cellSignal("OnDblClickCell", "TDblClickCellEvent", &QTableWidget::cellDoubleClicked);
    // For plain notifications the index is dropped and the argument list is empty. These signals
    // belong to QAbstractItemView, hence a second helper with another signal type.
    const auto viewSignal = [&](const char* name, void (QAbstractItemView::*signal)(const QModelIndex&)) {
        events->Declare(unit, cls, name, "TNotifyEvent", GridObject, [grid, signal](QObject* o, QObject* context, TFire fire, TScriptObjectTable&) {
            QObject::connect(grid(o), signal, context, [fire](const QModelIndex&) {
                TScriptValues args;
                fire(args);
            });
        });
    };
    viewSignal("OnClick", &QAbstractItemView::clicked);
    viewSignal("OnDblClick", &QAbstractItemView::doubleClicked);
    // Both events answer the same question, whether a cell may be edited, with their own argument
    // order. For row 2, column 5, OnCanEditCell starts from (2, 5, True) and OnGetEditorType from
    // (5, 2, 0). name is kept as a pointer, so it must be a string literal or live as long.
    const auto canEdit = [&](const char* name, const char* type, bool editorType) {
        events->Declare(unit, cls, name, type, GridObject, [grid, name, editorType](QObject* o, QObject* context, TFire fire, TScriptObjectTable&) {
            TScriptEditDelegate::Of(*grid(o)).SetCanEdit(name, context, [fire, editorType](const QModelIndex& i) {
                TScriptValues args = editorType ? TScriptValues{Int(i.column()), Int(i.row()), Int(0)}
                                                : TScriptValues{Int(i.row()), Int(i.column()), TScriptValue::Bool(true)};
                // When fire returns false the arguments are not read and editing is allowed.
                if (!fire(args)) return true;
                // The script's answer is read from the var argument in the last place. For an
                // editor type only edNone refuses; any other value just permits editing and picks
                // no editor here.
                return editorType ? args[2].i != edNone : args[2].i != 0;
            });
        });
    };
    canEdit("OnCanEditCell", "TCanEditCellEvent", false);
    canEdit("OnGetEditorType", "TGetEditorTypeEvent", true);
    events->Declare(unit, cls, "OnCellValidate", "TCellValidateEvent", GridObject,
                    [grid](QObject* o, QObject* context, TFire fire, TScriptObjectTable&) {
                        // SetCommit stores the check under the event's name, and CheckCell in the
                        // grid's editor bindings runs the same function through the delegate's
                        // Commit.
                        TScriptEditDelegate::Of(*grid(o)).SetCommit("OnCellValidate", context, [fire](const QModelIndex& i, QString& text) {
                            TScriptValues args{Int(i.column()), Int(i.row()), TScriptValue::Str(text.toStdString()),
                                               TScriptValue::Bool(true)};
                            if (!fire(args)) return true;
                            // The script's Value replaces text even when Valid comes back False,
                            // so a caller must look at the result before it uses text.
                            text = QString::fromStdString(args[2].s);
                            return args[3].i != 0;
                        });
                    });
    // Connects nothing: a procedure assigned to one of these events is not called from here.
    const auto stored = [](QObject*, QObject*, TFire, TScriptObjectTable&) {};
    // The first pair is spelled out to give the list its element type; the braces after it could
    // not be deduced alone.
    for (const auto& [name, type] : {std::pair{"OnAutoAddRow", "TAutoAddRowEvent"}, {"OnAutoInsertRow", "TAutoInsertRowEvent"},
                                     {"OnCanDeleteRow", "TCanDeleteRowEvent"}, {"OnAutoDeleteRow", "TAutoDeleteRowEvent"},
                                     {"OnEllipsClick", "TEllipsClickEvent"}})
        events->Declare(unit, cls, name, type, GridObject, stored);
}

}  // namespace kx
