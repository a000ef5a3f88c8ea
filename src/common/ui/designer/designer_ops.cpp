// The designer's operations the frame's actions call: the clipboard,
// deleting, z-order, grid, tab order and new tab sheets.
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QMenu>
#include <QTabWidget>

#include <algorithm>
#include <map>

#include "common/text/text_case.h"
#include "common/ui/components/component_factory.h"
#include "common/ui/components/component_factory_finish.h"
#include "common/ui/components/component_factory_state.h"
#include "common/ui/components/component_registry.h"
#include "common/ui/designer/design_geometry.h"
#include "common/ui/designer/design_values.h"
#include "common/ui/designer/designer_layers.h"
#include "common/ui/designer/designer_texts.h"
#include "common/ui/designer/form_designer.h"
#include "common/ui/model/component_model.h"

namespace kx {

namespace {

// Class of the object that wraps the copied components, so that several fit in one text. It is
// taken off again on reading and is not itself created.
constexpr const char* kClipboardClass = "TDesignClipboard";

// Goes through the whole tree before anything is created, so an unknown class deep inside a pasted
// text refuses the paste and leaves the form as it was.
void CheckPastedClasses(const TComponentText& text) {
    if (!FindFormComponentClass(text.ClassName)) throw EDesignError(DesignText(kDtPasteUnknownClass, {text.ClassName}));
    for (const TComponentText& child : text.Children) CheckPastedClasses(child);
}

// Names that clash with the form's (or with one pasted before) are replaced.
void RenamePasted(const TFormDesigner& designer, TComponentText& text, std::vector<std::string>& taken) {
    // The pasted components are not in the form yet, so names given out during this paste have to
    // be looked up in taken. Of two items both called Button1 the first may keep the name, the
    // second gets a new one.
    const bool clash = text.Name.empty() || FindDesignedComponent(designer.Root(), text.Name) ||
                       std::any_of(taken.begin(), taken.end(), [&](const auto& t) { return SameTextAscii(t, text.Name); });
    if (clash) text.Name = designer.NewComponentName(text.ClassName, taken);
    taken.push_back(text.Name);
    for (TComponentText& child : text.Children) RenamePasted(designer, child, taken);
}

// Accepts the wrapped text that CopyText writes as well as a single component, such as one taken
// from a form's text. An empty wrapper gives an empty list.
std::vector<TComponentText> ReadClipboardText(const std::string& text) {
    TComponentText parsed;
    try {
        parsed = ParseComponentText(text);
    } catch (const EKxError&) {
        // Parse errors are turned into the type that callers such as KeyPress catch.
        throw EDesignError(DesignText(kDtBadPaste));
    }
    std::vector<TComponentText> items;
    if (SameTextAscii(parsed.ClassName, kClipboardClass))
        items = std::move(parsed.Children);
    else
        items.push_back(std::move(parsed));
    for (const TComponentText& item : items) CheckPastedClasses(item);
    return items;
}

int SequenceOf(const QObject* o) { return TComponentState::Of(o)->Sequence; }

// Tab order as stored, else the place among the siblings.
int TabOrderOf(const QObject* o) {
    const TComponentState* state = TComponentState::Of(o);
    if (const TComponentValue* v = state->KeptValue("TabOrder"); v && v->kind == TComponentValue::Integer)
        return static_cast<int>(v->integer);
    // Puts components without a stored tab order behind those with an ordinary one, and among
    // themselves in sequence: a stored 3 sorts before 1000002, which stands for sequence 2.
    return 1000000 + state->Sequence;
}

// A menu is a widget to Qt too, so it has to be excluded separately.
bool TakesTabOrder(const QObject* o) { return o->isWidgetType() && !IsGraphicControl(o) && !Is<QMenu>(o); }

}  // namespace

const char* TFormDesigner::ClipboardMimeType() { return "application/x-kartex-form-components"; }

bool TFormDesigner::CanCopy() const { return !TopSelected().empty(); }

// A quick look at the format or the first word, not a parse, so PasteText may still refuse what
// passes here. The space after the word matters: "object Button1: TButton" passes, "objective"
// does not.
bool TFormDesigner::CanPaste() const {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (!data) return false;
    if (data->hasFormat(ClipboardMimeType())) return true;
    const QString text = data->text().trimmed();
    return text.startsWith("object ", Qt::CaseInsensitive) || text.startsWith("inherited ", Qt::CaseInsensitive) ||
           text.startsWith("inline ", Qt::CaseInsensitive);
}

std::string TFormDesigner::CopyText() const {
    TComponentText clip;
    clip.Name = "Clipboard";
    clip.ClassName = kClipboardClass;
    for (QObject* c : TopSelected()) clip.Children.push_back(ComponentTextOf(c));
    return WriteComponentText(clip);
}

void TFormDesigner::Copy() {
    if (!CanCopy()) return;
    const std::string text = CopyText();
    // The clipboard takes ownership of data, so it is not deleted here. The plain text lets the
    // components be pasted into an editor and back.
    auto* data = new QMimeData;
    data->setData(ClipboardMimeType(), QByteArray::fromStdString(text));
    data->setText(ToQString(text));
    QApplication::clipboard()->setMimeData(data);
}

void TFormDesigner::Cut() {
    if (!CanCopy()) return;
    // The copy has to come first, as deleting empties the selection it is made from. Locked
    // controls are copied but stay in the form.
    Copy();
    DeleteSelection();
}

// A parent given by the caller wins, then a single selected container. Otherwise the paste goes
// beside the first selected component: with a button selected, into the button's parent. With
// nothing selected it goes to root.
QObject* TFormDesigner::PasteParent(QObject* parent) const {
    if (parent) return parent;
    if (selection_.size() == 1 && (IsContainerControl(selection_[0], root_) || IsPageControl(selection_[0])))
        return selection_[0];
    if (!selection_.empty() && selection_[0] != root_) return DesignedParentOf(selection_[0], root_);
    return root_;
}

// Reads, checks and renames the whole text before it creates the first component, so that a text
// refused there changes nothing. The pasted components become the selection.
std::vector<QObject*> TFormDesigner::PasteText(const std::string& text, QObject* parent) {
    std::vector<TComponentText> items = ReadClipboardText(text);
    parent = PasteParent(parent);
    if (auto* tabs = qobject_cast<QTabWidget*>(parent); tabs && tabs->currentWidget()) parent = tabs->currentWidget();
    if (!IsContainerControl(parent, root_))
        throw EDesignError(DesignText(kDtNotAContainer, {FromQString(parent->objectName()), items.empty() ? "" : items[0].ClassName}));
    std::vector<std::string> taken;
    for (TComponentText& item : items) RenamePasted(*this, item, taken);
    std::vector<QObject*> pasted;
    for (const TComponentText& item : items) {
        QObject* control = CreateFormComponent(item.ClassName, parent, item.Name);
        // What the parent cannot hold is left out, and the other items are still pasted.
        if (!control) continue;
        TComponentState::Of(control)->ClassName = item.ClassName;
        ReadComponentInto(root_, control, item);
        // Has to follow the reading, since it sorts out the properties the component holds by
        // then.
        KeepOnlyMappedProperties(control);
        if (auto* w = qobject_cast<QWidget*>(control)) w->show();
        emit Notification(control, true);
        pasted.push_back(control);
    }
    FitDesignLayers(root_, grid_, handles_);
    selection_ = pasted;
    // Only the place is snapped; the pasted sizes stay as they were written.
    if (snap_)
        for (QObject* c : pasted)
            if (auto* w = qobject_cast<QWidget*>(c))
                SetControlBounds(c, QRect(SnapPoint(w->pos(), gridX_, gridY_), w->size()));
    emit SelectionChanged();
    if (!pasted.empty()) Changed();
    return pasted;
}

std::vector<QObject*> TFormDesigner::Paste(QObject* parent) {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (!data) return {};
    // The designer's own format is preferred, and plain text is the way in for components copied
    // elsewhere.
    const std::string text = data->hasFormat(ClipboardMimeType()) ? data->data(ClipboardMimeType()).toStdString()
                                                                  : FromQString(data->text());
    return PasteText(text, parent);
}

void TFormDesigner::DeleteSelection() {
    // Collected first, because the loop below takes entries out of selection_ while it runs.
    std::vector<QObject*> doomed;
    for (QObject* c : TopSelected())
        if (!IsLocked(c)) doomed.push_back(c);
    if (doomed.empty()) return;
    for (QObject* c : doomed) {
        // Sent while the component is still in the form, so that listeners can look at it and its
        // parent.
        emit Notification(c, false);
        selection_.erase(std::remove(selection_.begin(), selection_.end(), c), selection_.end());
        locked_.erase(c);
        // Out of the form at once; freed once the event that asked is done.
        if (auto* w = qobject_cast<QWidget*>(c)) w->hide();
        c->setParent(nullptr);
        c->deleteLater();
    }
    // Controls inside the deleted ones leave the selection with them.
    PruneSelection();
    emit SelectionChanged();
    Changed();
}

// Changes both the stored sequence and the widget stacking, which have to agree. The siblings are
// read again for each control, so the order within the selection is kept: with A, B, C at 1, 2, 3
// and A and B selected, A gets 4 and then B gets 5.
void TFormDesigner::BringToFront() {
    std::vector<QObject*> top = TopSelected();
    if (top.empty()) return;
    for (QObject* c : top) {
        int last = SequenceOf(c);
        for (QObject* s : StoredChildren(DesignedParentOf(c, root_))) last = std::max(last, SequenceOf(s));
        TComponentState::Of(c)->Sequence = last + 1;
        if (auto* w = qobject_cast<QWidget*>(c)) w->raise();
    }
    // raise() also lifts a control above the handle layer when they share a parent, so the layers
    // are put back in place.
    FitDesignLayers(root_, grid_, handles_);
    Changed();
}

void TFormDesigner::SendToBack() {
    std::vector<QObject*> top = TopSelected();
    if (top.empty()) return;
    // Runs backwards so that the first ends up lowest: with C, A, B at 1, 2, 3 and A and B
    // selected, B gets 0 and then A gets -1, still below B. Sequences may therefore be negative.
    for (auto it = top.rbegin(); it != top.rend(); ++it) {
        int first = SequenceOf(*it);
        for (QObject* s : StoredChildren(DesignedParentOf(*it, root_))) first = std::min(first, SequenceOf(s));
        TComponentState::Of(*it)->Sequence = first - 1;
        if (auto* w = qobject_cast<QWidget*>(*it)) w->lower();
    }
    FitDesignLayers(root_, grid_, handles_);
    Changed();
}

// Works whether or not snapping is on, and moves without changing sizes.
void TFormDesigner::AlignToGrid() {
    bool moved = false;
    for (QObject* c : TopSelected()) {
        auto* w = qobject_cast<QWidget*>(c);
        if (!w || IsLocked(c)) continue;
        const QRect g = w->geometry();
        SetControlBounds(c, QRect(SnapPoint(g.topLeft(), gridX_, gridY_), g.size()));
        moved = moved || w->geometry() != g;
    }
    if (moved) Changed();
}

// Numbers the selected controls first, in the order they were selected, and then their siblings in
// the order they had. With A, B, C at 0, 1, 2 and C, then A selected, the result is C 0, A 1, B 2.
// Each parent is numbered on its own from 0.
void TFormDesigner::SetTabOrderFromSelection() {
    std::map<QObject*, std::vector<QObject*>> chosen;  // parent -> selected, in selection order
    // Keeps the parents in the order of selection; the map sorts them by address.
    std::vector<QObject*> parents;
    for (QObject* c : selection_) {
        if (c == root_ || !TakesTabOrder(c)) continue;
        QObject* parent = DesignedParentOf(c, root_);
        if (!chosen.count(parent)) parents.push_back(parent);
        chosen[parent].push_back(c);
    }
    if (parents.empty()) return;
    for (QObject* parent : parents) {
        std::vector<QObject*> order = chosen[parent];
        std::vector<QObject*> rest;
        for (QObject* s : StoredChildren(parent))
            if (TakesTabOrder(s) && std::find(order.begin(), order.end(), s) == order.end()) rest.push_back(s);
        // Stable, so siblings with equal tab orders keep their stored order.
        std::stable_sort(rest.begin(), rest.end(), [](QObject* a, QObject* b) { return TabOrderOf(a) < TabOrderOf(b); });
        order.insert(order.end(), rest.begin(), rest.end());
        for (size_t i = 0; i < order.size(); ++i) SetDesignValue(root_, order[i], "TabOrder", std::to_string(i));
        ApplyTabOrder(order);
    }
    Changed();
}

// Adds a page to the selected page control, or to the one that holds the selected sheet. It does
// not go through InsertControl, which would put the sheet inside the visible page. Null means that
// nothing was added.
QObject* TFormDesigner::NewChild() {
    if (selection_.size() != 1) return nullptr;
    QObject* pages = selection_[0];
    if (IsTabSheet(pages)) pages = DesignedParentOf(pages, root_);
    auto* tabs = qobject_cast<QTabWidget*>(pages);
    if (!tabs) return nullptr;
    const std::string name = NewComponentName("TTabSheet");
    QObject* sheet = CreateFormComponent("TTabSheet", tabs, name);
    if (!sheet) return nullptr;
    SetDesignValue(root_, sheet, "Caption", name);
    // Shows the new page, which also makes it the one that later inserts and pastes into this
    // control land on.
    tabs->setCurrentWidget(qobject_cast<QWidget*>(sheet));
    emit Notification(sheet, true);
    selection_ = {sheet};
    emit SelectionChanged();
    emit ControlInserted(sheet);
    Changed();
    return sheet;
}

}  // namespace kx
