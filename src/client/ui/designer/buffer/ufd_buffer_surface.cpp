// The design surface's menu, hints and double click, the keys F11 and F12
// between the panes, the control's script (acExpression) and which keys are
// the frame's shortcuts.
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QInputDialog>
#include <QMenu>
#include <QTabWidget>
#include <Qsci/qsciscintilla.h>

#include "client/core/forms/code_gen_buffer.h"
#include "client/ui/designer/buffer/ufd_buffer.h"
#include "client/ui/designer/buffer/ufd_buffer_nodes.h"
#include "client/ui/designer/code/ufd_code_kinds.h"
#include "client/ui/designer/code/ufd_code_list.h"
#include "client/ui/designer/ufd_form_design_host.h"
#include "client/ui/designer/ufd_surface_hint.h"
#include "client/ui/designer/ufd_type_codes.h"
#include "common/text/text_case.h"
#include "common/ui/components/component_factory.h"
#include "common/ui/designer/form_designer.h"
#include "common/ui/designer/property_inspector.h"

namespace kx {

namespace {

// The surface's context menu: the designer takes every event of the form's
// controls, so the frame looks at them first (an application filter made
// after the designer's runs before it).
class UfdSurfaceMenuFilter : public QObject {
public:
    // The filter sits on the application and so sees the events of all its widgets; show has to
    // refuse those that are not its own. As a child of the owner it is deleted with it, and Qt
    // then drops it from the application.
    UfdSurfaceMenuFilter(QObject* owner, std::function<bool(QObject*, const QPoint&)> show)
        : QObject(owner), show_(std::move(show)) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ContextMenu) return false;
        // When the menu was shown the event ends here and does not reach the designer's filter or
        // the control. Otherwise it goes on as usual.
        return show_(watched, static_cast<QContextMenuEvent*>(event)->globalPos());
    }

private:
    std::function<bool(QObject*, const QPoint&)> show_;
};

// The area counts as within itself. A null on either side gives false, which covers the case that
// no widget of the program has the focus. isAncestorOf stays inside one window, so a dialog opened
// from the area is not within it.
bool UfdWithin(const QWidget* area, const QWidget* focus) {
    return area && focus && (focus == area || area->isAncestorOf(focus));
}

// The first control of the area that takes the focus; the area itself without one.
void UfdFocusInside(QWidget* area) {
    // isVisibleTo asks whether the child would show once the area does, so this also works for a
    // page that is only just being switched to.
    for (QWidget* child : area->findChildren<QWidget*>())
        if (child->isVisibleTo(area) && child->focusPolicy() != Qt::NoFocus) return child->setFocus(Qt::ShortcutFocusReason);
    // A page without such a control takes the focus itself, so that the next F11 still finds the
    // focus within it and can go on. The page keeps the new focus policy afterwards.
    area->setFocusPolicy(Qt::StrongFocus);
    area->setFocus(Qt::ShortcutFocusReason);
}

bool UfdIsButton(const std::string& className) {
    return SameTextAscii(className, "TButton") || SameTextAscii(className, "TJvXPButton");
}

}  // namespace

void TfrmBuffer::CreateSurfaceActions() {
    const auto action = [this](const char* name, const char* text, QKeySequence keys = {}) {
        return MakeAction(name, text, keys);
    };
    // This action is read beyond the menu: its enabled state decides what a double click does, and
    // SurfaceHintOf shows its caption.
    acExpression = action("acExpression", "Výraz prvku");
    connect(acExpression, &QAction::triggered, this, [this] { OpenControlScript(); });
    acSelectNextInspector = action("acSelectNextInspector", "Další panel", QKeySequence(Qt::Key_F11));
    connect(acSelectNextInspector, &QAction::triggered, this, [this] { SelectNextInspector(); });
    acSelectNextCodeEditor = action("acSelectNextCodeEditor", "Návrh nebo kód", QKeySequence(Qt::Key_F12));
    connect(acSelectNextCodeEditor, &QAction::triggered, this, [this] { SelectNextCodeEditor(); });
    connect(acGridSize, &QAction::triggered, this, [this] { AskGridSize(); });
}

// The menu holds the same action objects that carry the shortcuts, so enabling, ticking or
// translating an action shows here too. The menu does not own them; the frame does.
void TfrmBuffer::CreateDesignMenu() {
    pumDesign = new QMenu(this);
    pumDesign->setObjectName("pumDesign");
    pumDesign->addAction(acNewTabSheet);
    pumDesign->addSeparator();
    for (QAction* a : {acCut, acCopy, acPaste, acDelete, acSelectAll}) pumDesign->addAction(a);
    pumDesign->addSeparator();
    for (QAction* a : {acBringToFront, acSendToBack, acAlignToGrid, acSetTabOrder}) pumDesign->addAction(a);
    pumDesign->addSeparator();
    pumDesign->addAction(acExpression);
    pumDesign->addSeparator();
    QMenu* options = pumDesign->addMenu(QStringLiteral("Možnosti"));
    options->setObjectName("miOptions");
    for (QAction* a : {acShowGrid, acSnapToGrid, acGridSize}) options->addAction(a);
    pumDesign->addSeparator();
    pumDesign->addAction(acSaveForm);
}

void TfrmBuffer::BindSurface() {
    elDesigner->HintHook = [this](QObject* control) { return SurfaceHintOf(control); };
    connect(elDesigner, &TFormDesigner::DoubleClicked, this, [this](QObject*) { SurfaceDoubleClicked(); });
    new UfdSurfaceMenuFilter(this, [this](QObject* watched, const QPoint& at) {
        auto* widget = qobject_cast<QWidget*>(watched);
        // FDestroying is tested first because the filter can still receive events while the frame
        // is being torn down. An object that is no widget gives a null cast, which UfdWithin turns
        // away.
        if (FDestroying || !FDesignForm || !UfdWithin(FDesignForm, widget)) return false;
        // The actions are brought up to date before the menu opens, so its items match the current
        // selection. popup returns at once and does not wait for a choice.
        UpdateActions();
        pumDesign->popup(at);
        return true;
    });
}

// Collects what is known about a control and leaves the wording to SurfaceHint. Nothing is shown
// for a control without a stored component or whose class has no type code, which is a negative
// result. Mapping and event data are optional and are set only when found.
std::string TfrmBuffer::SurfaceHintOf(QObject* control) {
    if (FDestroying || !FBuffer) return {};
    const TComponentText* stored = StoredComponent(control);
    if (!stored || TypeCodeOfControlClass(stored->ClassName) < 0) return {};
    TSurfaceHintInput input;
    input.Control = stored;
    TMapping* mapping = nullptr;
    if (FBuffer->FindMapping(stored, mapping)) input.Mapping = mapping;
    TEventExtraData* event = nullptr;
    if (FBuffer->FindEventData(stored, event)) input.Event = event;
    input.HintCalculations = FBuffer->HasHintCalculations();
    // The captions are taken from the tabs and the action themselves, so the hint names them as
    // the user sees them, translated or not.
    input.MappingCaption = PagerVCL->tabText(PagerVCL->indexOf(aopMapping)).toStdString();
    input.EventsCaption = PagerVCL->tabText(PagerVCL->indexOf(aopEvents)).toStdString();
    input.ExpressionCaption = acExpression->text().toStdString();
    return SurfaceHint(input);
}

TComponentText* TfrmBuffer::SingleSelectedStored() {
    const std::vector<TComponentText*> stored = SelectedStoredComponents();
    // Both counts are needed: with two controls selected of which only one has a stored component,
    // the stored list has one entry, but the selection is not a single one and the result is null.
    return stored.size() == 1 && elDesigner->Selection().size() == 1 ? stored.front() : nullptr;
}

void TfrmBuffer::SurfaceDoubleClicked() {
    if (FDestroying) return;
    // The enabled state of acExpression is used as the answer to whether the control can have a
    // script, so it must be fresh. The script comes first; only when it is not available does a
    // button lead to its event code, and then only if its parameters are kept as code.
    UpdateActions();
    if (acExpression->isEnabled()) return OpenControlScript();
    TComponentText* control = SingleSelectedStored();
    TEventExtraData* event = nullptr;
    if (!control || !UfdIsButton(control->ClassName) || !FBuffer->FindEventData(control, event) || !event->FParamsAsCode)
        return;
    if (PVirtualNode node = FindEventNode(control)) FocusCodeNode(node);
}

PVirtualNode TfrmBuffer::FindCodeNode(const TComponentText* control) const {
    if (!control) return nullptr;
    if (FScriptsInTemplate) {
        // Script items are found by an exact match with the upper-case control name: edName is
        // looked up as EDNAME. A script item stored with lower-case letters in its name would not
        // be found. Without the simple scripts node there is nothing to search.
        const std::string name = AsciiUpperCase(control->Name);
        for (PVirtualNode node = FSimpleScriptsNode ? vstCodes->GetFirstChild(FSimpleScriptsNode) : nullptr; node;
             node = vstCodes->GetNextSibling(node))
            if (const TUfdNodeObject* o = NodeObject(node); o && o->Kind == TUfdNodeObject::nkScript &&
                                                             static_cast<const TScript*>(o->Entry)->FName == name)
                return node;
        return nullptr;
    }
    // Hint scripts are top-level nodes, so only the root's children are visited. The owner is
    // compared by name and not by address, and a script without an owner is passed over.
    for (PVirtualNode node = vstCodes->GetFirstChild(vstCodes->RootNode()); node; node = vstCodes->GetNextSibling(node))
        if (const TUfdNodeObject* o = NodeObject(node); o && o->Kind == TUfdNodeObject::nkControlScript) {
            const TComponentText* owner = static_cast<const TControlScript*>(o->Entry)->FControl;
            if (owner && SameTextAscii(owner->Name, control->Name)) return node;
        }
    return nullptr;
}

// Looks only below the event scripts node and, like the search for hint scripts, goes by the
// owner's name regardless of ASCII case.
PVirtualNode TfrmBuffer::FindEventNode(const TComponentText* control) const {
    if (!control || !FEventScriptsNode) return nullptr;
    for (PVirtualNode node = vstCodes->GetFirstChild(FEventScriptsNode); node; node = vstCodes->GetNextSibling(node))
        if (const TUfdNodeObject* o = NodeObject(node); o && o->Kind == TUfdNodeObject::nkEvent) {
            const TComponentText* owner = static_cast<const TEventExtraData*>(o->Entry)->FControl;
            if (owner && SameTextAscii(owner->Name, control->Name)) return node;
        }
    return nullptr;
}

// The control's calculation: its simple script item, or its hint script in
// a form without script items; made when it has none.
void TfrmBuffer::OpenControlScript() {
    TComponentText* control = SingleSelectedStored();
    if (!control || !FBuffer) return;
    // A new node has to go where FindCodeNode looks for it: below the simple scripts node in one
    // case, at the top level in the other. Placed elsewhere, it would not be found next time and a
    // second script would be added for the control.
    PVirtualNode node = FindCodeNode(control);
    if (!node && FScriptsInTemplate) {
        TScript* script = AddSimpleScriptFor(*FBuffer, control);
        // When no script item could be made, the tree and the focus stay as they are.
        if (!script) return;
        node = AddNode(vstCodes, FSimpleScriptsNode, {TUfdNodeObject::nkScript, {}, script});
        vstCodes->SetExpanded(FSimpleScriptsNode, true);
    } else if (!node) {
        node = AddNode(vstCodes, nullptr, {TUfdNodeObject::nkControlScript, {}, FBuffer->AddControlScript(control)});
    }
    FocusCodeNode(node);
}

void TfrmBuffer::FocusCodeNode(PVirtualNode node) {
    PagerMain->setCurrentWidget(aopCodes);
    // A node that already has the focus is shown directly, without touching the selection. For
    // another node the old selection is cleared first, so that it alone is selected when the focus
    // moves to it.
    if (vstCodes->FocusedNode() == node) return ShowCodeEntry(node);
    for (PVirtualNode selected : vstCodes->SelectedNodes()) vstCodes->SetSelected(selected, false);
    vstCodes->SetSelected(node, true);
    vstCodes->SetFocusedNode(node);
}

void TfrmBuffer::AskGridSize() {
    bool ok = false;
    const QString text = QInputDialog::getText(this, acGridSize->text(), acGridSize->toolTip(), QLineEdit::Normal,
                                               QString::number(elDesigner->GridX()), &ok);
    // The text goes on as typed, unparsed and possibly empty, so ApplyGridSize has to judge it.
    // Cancelling changes nothing.
    if (ok) ApplyGridSize(text.toStdString());
}

void TfrmBuffer::ShowDesignPages() {
    PagerMain->setCurrentWidget(aopComponents);
    // When this really changes the left page, the last search text is forgotten as well.
    Pager2->setCurrentWidget(aopDesigner);
}

// F11: component tree, mapping, properties, events and round again.
void TfrmBuffer::SelectNextInspector() {
    // The step is chosen from where the focus is, not from a stored position, so a mouse click in
    // between does no harm. From a place outside all four panes, such as the code editor, the
    // design pages are shown and the tree gets the focus.
    const QWidget* focus = QApplication::focusWidget();
    if (UfdWithin(vstComponents, focus)) {
        ShowDesignPages();
        PagerVCL->setCurrentWidget(aopMapping);
        return UfdFocusInside(aopMapping);
    }
    if (UfdWithin(aopMapping, focus)) {
        PagerVCL->setCurrentWidget(aopProperties);
        return UfdFocusInside(elInspector);
    }
    if (UfdWithin(aopProperties, focus)) {
        PagerVCL->setCurrentWidget(aopEvents);
        return UfdFocusInside(aopEvents);
    }
    // Leaving the events page puts the lower pager back to the properties, so the tree is not left
    // with the events below it.
    if (UfdWithin(aopEvents, focus))
        PagerVCL->setCurrentWidget(aopProperties);
    else
        ShowDesignPages();
    vstComponents->setFocus(Qt::ShortcutFocusReason);
}

// F12: between the design form and the code.
void TfrmBuffer::SelectNextCodeEditor() {
    const QWidget* focus = QApplication::focusWidget();
    // Only the code tree and the editor count as the code side. From anywhere else, the mapping
    // page for example, F12 goes to the code.
    if (UfdWithin(vstCodes, focus) || UfdWithin(seEditor, focus)) {
        ShowDesignPages();
        return FDesignForm->setFocus(Qt::ShortcutFocusReason);
    }
    PagerMain->setCurrentWidget(aopCodes);
    Pager2->setCurrentWidget(aopCode);
    // Without a current entry the focus goes to the tree, where one can be chosen.
    if (FCurrentCodeNode)
        seEditor->setFocus(Qt::ShortcutFocusReason);
    else
        vstCodes->setFocus(Qt::ShortcutFocusReason);
}

// The clipboard keys are the surface's only while the design form has the
// focus: edits keep their own.
bool TfrmBuffer::IsShortCutFor(const QKeySequence& keys) const {
    // Also guards keys[0] below, which needs at least one key in the sequence.
    if (keys.isEmpty()) return false;
    const QKeyCombination key = keys[0];
    const bool ctrlOnly = key.keyboardModifiers() == Qt::ControlModifier;
    const bool clipboard = key.key() == Qt::Key_A || key.key() == Qt::Key_C || key.key() == Qt::Key_V ||
                           key.key() == Qt::Key_X;
    // In a line edit Ctrl+C is refused here and stays with the edit; on the design form it goes on
    // to the search below. Ctrl+S is no clipboard key and is looked up wherever the focus is, and
    // Ctrl+Shift+C is not held back since Ctrl is not the only modifier.
    if (ctrlOnly && clipboard && !UfdWithin(FDesignForm, QApplication::focusWidget())) return false;
    QList<QAction*> actions = findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly);
    // A disabled action does not claim its keys, so they stay free for the focused widget. The
    // whole sequence is compared, not just its first key.
    for (const QAction* a : actions)
        if (a->isEnabled() && a->shortcut() == keys) return true;
    return false;
}

}  // namespace kx
