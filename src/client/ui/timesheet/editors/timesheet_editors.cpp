/*
 * Assembles the panel that edits a time sheet template and keeps its controls in step with the
 * template's state. LoadTemplate and NewTemplate both start from CloseTemplate, fill the state and
 * the trees, and end with SetModified(false), so that filling does not count as a change.
 * SetModified reports changes of the flag by signal and leads to UpdateActions, which derives the
 * enabled states from the flag, the focused nodes and the roots. In the property trees a focus
 * change starts the cell editor, by way of a timer, and only the value column accepts text.
 */
#include "client/ui/timesheet/editors/timesheet_editors.h"

#include <QAction>
#include <QCheckBox>
#include <QDropEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <Qsci/qsciscintilla.h>

#include "client/ui/lang_text.h"
#include "client/ui/reports/query_param_pickers.h"
#include "client/ui/timesheet/dialogs/query_param_dialog.h"
#include "client/ui/timesheet/dialogs/sql_text_editor.h"
#include "client/ui/timesheet/editors/timesheet_style_values.h"
#include "client/ui/timesheet/editors/timesheet_texts.h"
#include "client/ui/timesheet/editors/named_widget.h"
#include "common/language/language_manager.h"
#include "common/ui/named_action.h"

namespace kx {

namespace {

QAction* EditorAction(QWidget* owner, const char* name) {
    return AddNamedAction(owner, name);
}

void CaptionAction(QAction* action, const std::string& text) {
    action->setText(QString::fromStdString(text));
    action->setToolTip(QString::fromStdString(text));
}

}  // namespace

TTimeSheetEditors::TTimeSheetEditors(QWidget* parent) : QWidget(parent) {
    setObjectName("pDesigners");
    // The actions come first because the pages put them on tool bars and menus and the buttons
    // below connect to them.
    CreateActions();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pcDesigners = NamedWidget<QTabWidget>(this, "pcDesigners");
    layout->addWidget(pcDesigners, 1);
    // The order of these three calls fixes the tab indexes 0, 1 and 2 that AfterLanguageChange
    // uses for the captions.
    CreateHeaderPage();
    CreateStylePage();
    CreateDataDefPage();
    auto* pActions = NamedWidget<QWidget>(this, "pActions");
    auto* actions = new QHBoxLayout(pActions);
    actions->setContentsMargins(4, 4, 4, 4);
    sbSave = NamedWidget<QPushButton>(pActions, "sbSave");
    sbDiscard = NamedWidget<QPushButton>(pActions, "sbDiscard");
    // The buttons only trigger the actions, so a disabled action does nothing from here either.
    // UpdateActions copies the enabled state to the buttons, and AfterLanguageChange the captions.
    connect(sbSave, &QPushButton::clicked, acSave, &QAction::trigger);
    connect(sbDiscard, &QPushButton::clicked, acDiscard, &QAction::trigger);
    actions->addStretch(1);
    actions->addWidget(sbSave);
    actions->addWidget(sbDiscard);
    layout->addWidget(pActions);
    CreateParamsPage();
    EditParam = [](TQueryParam& param, QPoint at) { return EditQueryParam(param, at); };
    EditSql = [](std::string& text, const std::string& title) { return EditSqlText(text, title); };
    // connection_ is read when the picker is called, not now, so SetConnection may come later than
    // the constructor.
    PickParam = [this](const TQueryParam& param, QPoint at, std::string& key, std::string& text) {
        return PickQueryParamValue(connection_, at, param, key, text);
    };
    // Both calls touch controls of all the pages, the parameter page included, so they can't run
    // before CreateParamsPage. CloseTemplate also brings the style rows and the actions to their
    // state for no template.
    AfterLanguageChange();
    CloseTemplate();
    setVisible(false);
}

TTimeSheetEditors::~TTimeSheetEditors() {
    // Once the window has placed the parameter page, its parent deletes it. Only a page that was
    // never placed is deleted here. The QPointer turns null if the page is already gone, which
    // prevents a second delete.
    if (pParams_ && !pParams_->parent()) delete pParams_;
}

void TTimeSheetEditors::CreateActions() {
    acSave = EditorAction(this, "acSave");
    acDiscard = EditorAction(this, "acDiscard");
    acAddGroupSql = EditorAction(this, "acAddGroupSql");
    acAddItemSql = EditorAction(this, "acAddItemSql");
    acDelDataDef = EditorAction(this, "acDelDataDef");
    acAddGroupIns = EditorAction(this, "acAddGroupIns");
    acAddItemIns = EditorAction(this, "acAddItemIns");
    acEditDataDef = EditorAction(this, "acEditDataDef");
    connect(acSave, &QAction::triggered, this, [this] {
        if (modified_) SaveTemplate();
    });
    connect(acDiscard, &QAction::triggered, this, [this] { DiscardTemplate(); });
    connect(acAddGroupSql, &QAction::triggered, this, [this] { acAddGroupSqlExecute(); });
    connect(acAddItemSql, &QAction::triggered, this, [this] { acAddItemSqlExecute(); });
    connect(acDelDataDef, &QAction::triggered, this, [this] { acDelDataDefExecute(); });
    connect(acAddGroupIns, &QAction::triggered, this, [this] { acAddGroupInsExecute(); });
    connect(acAddItemIns, &QAction::triggered, this, [this] { acAddItemInsExecute(); });
    connect(acEditDataDef, &QAction::triggered, this, [this] { acEditDataDefExecute(); });
}

void TTimeSheetEditors::AfterLanguageChange() {
    pcDesigners->setTabText(0, LangText("TS_TAB_HEADER", "Hlavička"));
    pcDesigners->setTabText(1, LangText("TS_TAB_STYLE", "Styl"));
    pcDesigners->setTabText(2, LangText("TS_TAB_DATADEF", "Data"));
    CaptionAction(acSave, LangConst("TS_AC_SAVE", "Uložit"));
    CaptionAction(acDiscard, LangConst("TS_AC_DISCARD", "Zrušit změny"));
    CaptionAction(acAddParam, LangConst("TS_AC_ADDPARAM", "Přidat parametr"));
    CaptionAction(acEditParam, LangConst("TS_AC_EDITPARAM", "Upravit parametr"));
    CaptionAction(acDelParam, LangConst("TS_AC_DELPARAM", "Odstranit parametr"));
    CaptionAction(acAddGroupSql, LangConst("TS_AC_ADDGROUPSQL", "Přidat výběr skupin"));
    CaptionAction(acAddItemSql, LangConst("TS_AC_ADDITEMSQL", "Přidat výběr položek"));
    CaptionAction(acDelDataDef, LangConst("TS_AC_DELDATADEF", "Odstranit definici"));
    CaptionAction(acAddGroupIns, LangConst("TS_AC_ADDGROUPINS", "Přidat vložení skupiny"));
    CaptionAction(acAddItemIns, LangConst("TS_AC_ADDITEMINS", "Přidat vložení položky"));
    CaptionAction(acEditDataDef, LangConst("TS_AC_EDITDATADEF", "Upravit příkaz"));
    cbAllowForm->setText(LangText("TS_ALLOWFORM", "Otevírat formulářem"));
    lbFormTemplate->setText(LangText("TS_FORMTEMPLATE", "Formulář:"));
    // The buttons take their captions from the actions, so these lines must follow the
    // CaptionAction calls above.
    sbSave->setText(acSave->text());
    sbDiscard->setText(acDiscard->text());
    FillHeader();
    // Style rows are a flat list whose index is the style kind, so siblings are enough here. The
    // definitions are nested and need GetNext to reach the parts as well. Texts are written
    // straight into the nodes, which is why the viewports are repainted below.
    for (PVirtualNode node = vstStyle->GetFirst(); node; node = vstStyle->GetNextSibling(node))
        node->Texts = {StylePropText(int(node->Index)), StyleDisplayText(int(node->Index), style_[node->Index])};
    for (PVirtualNode node = vstDataDef->GetFirst(); node; node = vstDataDef->GetNext(node))
        node->Texts = {DataDefKindText(DataItemOf(node)->Kind)};
    vstStyle->viewport()->update();
    vstDataDef->viewport()->update();
    vstParams->viewport()->update();
}

// ------------------------------------------------------------------ state

void TTimeSheetEditors::SetModified(bool value) {
    // The signal is raised only when the flag really changes, but the actions are updated on every
    // call. LoadTemplate needs this: the flag is false before and after, yet the new roots and
    // open_ must enable the add actions.
    if (value != modified_) {
        modified_ = value;
        emit ModifiedChanged(value);
    }
    UpdateActions();
}

void TTimeSheetEditors::UpdateActions() {
    // A template without a name can't be saved, though its changes can be discarded.
    acSave->setEnabled(modified_ && !Header.Name.empty());
    acDiscard->setEnabled(modified_);
    const TTSDataItem* item = DataItemOf(vstDataDef->FocusedNode());
    // Deleting applies to whole statements only, the same four kinds that acDelDataDefExecute
    // collects.
    acDelDataDef->setEnabled(item && (item->Kind == 1 || item->Kind == 4 || item->Kind == 7 || item->Kind == 12));
    // Leaves out the roots (0 and 6) and the form definitions (5 and 13), which have no SQL to
    // edit.
    acEditDataDef->setEnabled(item && ((item->Kind >= 1 && item->Kind <= 4) || (item->Kind >= 7 && item->Kind <= 12)));
    acAddGroupSql->setEnabled(GroupsRoot != nullptr);
    acAddItemSql->setEnabled(ItemsRoot != nullptr);
    acAddGroupIns->setEnabled(GroupsRoot != nullptr);
    acAddItemIns->setEnabled(ItemsRoot != nullptr);
    const bool paramFocused = vstParams->FocusedNode() != nullptr;
    acAddParam->setEnabled(open_);
    acEditParam->setEnabled(paramFocused);
    acDelParam->setEnabled(paramFocused);
    sbSave->setEnabled(acSave->isEnabled());
    sbDiscard->setEnabled(acDiscard->isEnabled());
}

void TTimeSheetEditors::LoadTemplate(const TTimeSheetTemplate& tmpl, const TTemplateStorage& storage) {
    // Needed before anything is filled: it ends cell edits, empties the trees and resets the
    // style. LoadDefinitions adds its roots without removing old ones, so they would otherwise
    // appear twice.
    CloseTemplate();
    Header = tmpl.GetHeader();
    // The kind is set here whatever the given header says.
    Header.Kind = tkTimeSheet;
    Storage = storage;
    Params = tmpl.GetParameters();
    style_[tsspView] = std::string(TimeSheetViewName(tmpl.GetView()));
    style_[tsspInitDate] = tmpl.GetInitDate();
    style_[tsspHint] = tmpl.GetHint();
    style_[tsspRangeMode] = tmpl.GetRangeMode() ? "1" : "0";
    open_ = true;
    FillHeader();
    // SetStyleValue rewrites all the rows from style_, so this one call shows the four values
    // assigned directly above.
    SetStyleValue(tsspView, style_[tsspView]);
    FillParams();
    LoadDefinitions(tmpl);
    // Comes last because UpdateActions, which it runs, depends on the roots and on open_.
    SetModified(false);
}

void TTimeSheetEditors::NewTemplate(const TTemplateHeader& header, const TTemplateStorage& storage) {
    CloseTemplate();
    Header = header;
    Header.Kind = tkTimeSheet;
    Storage = storage;
    // Set after the copy, since the assignment of storage would overwrite it. The style needs no
    // step here, as CloseTemplate has already put the defaults in place.
    Storage.AsNew = true;
    open_ = true;
    FillHeader();
    FillParams();
    CreateDefinitionRoots();
    SetModified(false);
}

void TTimeSheetEditors::CloseTemplate() {
    // Open cell editors are cancelled rather than ended, so their text is dropped and can't be
    // written into state that is being cleared.
    for (TVirtualStringTree* tree : {vstHeader, vstStyle, vstDataDef, vstParams}) tree->CancelEditNode();
    ClearTemplateHeader(Header);
    ClearTemplateStorage(Storage, true);
    Params.clear();
    open_ = false;
    ResetStyle();
    FillHeader();
    FillParams();
    // The tree is cleared before the items its nodes point to, so that a focus change raised
    // meanwhile doesn't meet freed items. The roots are reset next, because the final SetModified
    // leads to UpdateActions, which tests them.
    vstDataDef->Clear();
    dataItems_.clear();
    GroupsRoot = ItemsRoot = nullptr;
    DataDefFocusChanged(nullptr);
    SetModified(false);
}

std::string TTimeSheetEditors::StyleValue(int kind) const {
    // A kind out of range gives an empty string instead of reading beyond the array.
    return kind >= 0 && kind < kTimeSheetStyleProps ? style_[kind] : std::string();
}

void TTimeSheetEditors::SetStyleValue(int kind, const std::string& value) {
    if (kind < 0 || kind >= kTimeSheetStyleProps) return;
    // The template is not marked modified here, since loading and resetting use this method too.
    // The loop below creates the four rows on the first call and finds nothing to add later.
    style_[kind] = value;
    while (vstStyle->TotalCount() < uint32_t(kTimeSheetStyleProps)) vstStyle->AddChild(nullptr);
    for (PVirtualNode node = vstStyle->GetFirst(); node; node = vstStyle->GetNextSibling(node))
        node->Texts = {StylePropText(int(node->Index)), StyleDisplayText(int(node->Index), style_[node->Index])};
    vstStyle->viewport()->update();
    // Raised at every set of this kind, even if the value stays the same, so receivers must cope
    // with repeats.
    if (kind == tsspRangeMode) emit RangeModeChanged(RangeMode());
}

void TTimeSheetEditors::ResetStyle() {
    // The range mode has the highest kind, 3, so its signal is raised when all the defaults are
    // already in place.
    for (int kind = 0; kind < kTimeSheetStyleProps; ++kind) SetStyleValue(kind, DefaultStyleValue(kind));
}

void TTimeSheetEditors::SetShowDesigners(bool on) {
    if (on == showDesigners_) return;
    // Showing is refused when MayDesign is unset as well as when it returns false. Hiding is
    // always allowed.
    if (on && !(MayDesign && MayDesign())) return;
    showDesigners_ = on;
    setVisible(on);
    // The parameter tool bar belongs to the parameter page, which the window places elsewhere, so
    // hiding this widget would not hide it.
    tlbParameters->setVisible(on);
    emit DesignersShown(on);
}

void TTimeSheetEditors::EndEdits() {
    // Unlike the cancel in CloseTemplate, this ends the edit in the normal way, and only in a tree
    // that has one open.
    for (TVirtualStringTree* tree : {vstHeader, vstStyle, vstDataDef, vstParams})
        if (tree->IsEditing()) tree->EndEditNode();
}

// A focus change to column 0 moves on to column 1; in column 1 the row is
// edited at once while its page is the one shown.
void TTimeSheetEditors::StartEditOnFocus(TVirtualStringTree* tree, QWidget* page) {
    connect(tree->selectionModel(), &QItemSelectionModel::currentChanged, tree, [this, tree, page] {
        PVirtualNode node = tree->FocusedNode();
        UpdateActions();
        if (!node || loadingNode_) return;
        if (tree->FocusedColumn() <= 0) {
            // The timer lets the selection model finish the current change before the focus moves
            // again. By then the node may have lost the focus or been deleted, so it is only
            // compared with the focused node, not read. Moving to column 1 raises currentChanged
            // once more, and that second pass reaches the edit below.
            QTimer::singleShot(0, tree, [tree, node] {
                if (tree->FocusedNode() == node) tree->SetFocusedColumn(1);
            });
            return;
        }
        // A page on a hidden tab is not visible to its window, so a focus change there starts no
        // editor. While the window itself is not shown, the test passes.
        const bool shown = page->isVisibleTo(page->window()) || !page->window()->isVisible();
        if (shown && !tree->IsEditing())
            QTimer::singleShot(0, tree, [tree, node] {
                if (tree->FocusedNode() == node && tree->FocusedColumn() == 1 && !tree->IsEditing())
                    tree->EditNode(node, 1);
            });
    });
}

void TTimeSheetEditors::SetupPropertyTree(TVirtualStringTree* tree, QWidget* page, bool boldFirstRow,
                                          const TCellEditor& editor, const TCellText& newText) {
    // Column 0 holds the caption and column 1 the value; the handlers below and StartEditOnFocus
    // rely on these numbers.
    tree->AddColumn({}, 100);
    tree->AddColumn({}, 100);
    tree->StringOptions = toAutoAcceptEditChange;
    tree->setRootIsDecorated(false);
    tree->header()->setStretchLastSection(true);
    // Column 1 is the value: navy; the first row (name, view) bold.
    tree->OnGetCellData = [tree, boldFirstRow](PVirtualNode node, int column, int role) -> QVariant {
        if (column == 1 && role == Qt::ForegroundRole) return QColor(0, 0, 128);
        if (boldFirstRow && role == Qt::FontRole && node->Index == 0) {
            QFont font = tree->font();
            font.setBold(true);
            return font;
        }
        return {};
    };
    // Only the values (column 1) are edited.
    tree->OnCreateEditor = [editor](TVirtualStringTree*, PVirtualNode node, int column,
                                    std::shared_ptr<IVTEditLink>& link) {
        if (column == 1) editor(node, link);
    };
    tree->OnNewText = [newText](TVirtualStringTree*, PVirtualNode node, int column, const std::string& text) {
        if (column == 1) newText(node, text);
    };
    StartEditOnFocus(tree, page);
}

QPoint TTimeSheetEditors::CellCorner(TVirtualStringTree* tree, PVirtualNode node) const {
    // A tree with a single column uses that column. QRect counts the last pixel as inside, so a
    // cell at (100, 20) of 80 by 18 gives (179, 37) before the mapping to the screen.
    const QRect cell = tree->CellRect(node, tree->ColumnCount() > 1 ? 1 : 0);
    return tree->viewport()->mapToGlobal(cell.bottomRight());
}

bool TTimeSheetEditors::eventFilter(QObject* watched, QEvent* event) {
    if (watched == vstHeader->viewport() &&
        (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove || event->type() == QEvent::Drop))
    {
        // Qt derives the drag enter and drag move events from QDropEvent, so the cast holds for
        // all three types tested above.
        auto* drop = static_cast<QDropEvent*>(event);
        // The last argument is true only for the drop itself; on enter and move HeaderDrop is
        // merely asked whether it would take the data. The event belongs to the viewport, so its
        // position is already in the coordinates HeaderDrop expects.
        if (HeaderDrop(drop->mimeData(), drop->position().toPoint(), event->type() == QEvent::Drop))
            drop->acceptProposedAction();
        else
            drop->ignore();
        // Reported as handled even when refused, so that the tree's own drag and drop handling
        // doesn't see the event.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace kx
