/*
 * Decides whether a drag may be dropped on the shortcut bars. DescribeDragSource reduces the
 * dragged control to plain facts and ShortCutDragAccepted judges those facts without touching a
 * widget, so a new rule may need a new fact gathered as well. Properties set on the control win;
 * the focused row's record fills in only what they leave unknown.
 */
#include "client/ui/shortcuts/shortcut_drag_rules.h"

#include "client/ui/shortcuts/shortcut_from_control.h"

#include <QListView>
#include <QTreeView>

#include <algorithm>
#include <initializer_list>

namespace kx {

namespace {

bool DragTagOneOf(int tag, std::initializer_list<int> tags) { return std::find(tags.begin(), tags.end(), tag) != tags.end(); }

bool TreeAccepted(const TShortCutDragSource& s) {
    if (s.Tag == 100) return s.HasFocused && !s.FocusedTopLevel;
    if (DragTagOneOf(s.Tag, {101, 102, 103, 105, 106, 107, 111, 112, 113, 114, 115, 116})) return true;
    // A relation row passes whatever its property kind. A value row needs a kind from 7 to 10, so
    // RowKind 3 with PropertyKind 6, or with the unknown -1, is refused.
    if (s.Tag == 110) return s.RowKind == 4 || (s.RowKind == 3 && s.PropertyKind >= 7 && s.PropertyKind <= 10);
    if (s.Tag == 121) return s.ScriptHasDescribedMethod;
    return false;
}

int DragIntProperty(const QObject& object, const char* name, int fallback) {
    // An unset property yields an invalid QVariant and so the fallback; a set one that does not
    // convert to a number yields 0.
    const QVariant value = object.property(name);
    return value.isValid() ? value.toInt() : fallback;
}

}  // namespace

bool ShortCutDragAccepted(const TShortCutDragSource& source, bool itemUnderPoint) {
    switch (source.Kind) {
        case TShortCutDragSource::skTree: return TreeAccepted(source);
        case TShortCutDragSource::skList: return source.Tag == 106 || (source.Tag == 104 && itemUnderPoint);
        default: return false;
    }
}

QObject* ShortCutSourceView(QObject* source) {
    // A drag may start from a view's viewport.
    if (source && !qobject_cast<const QAbstractItemView*>(source) && source->parent() &&
        qobject_cast<const QAbstractItemView*>(source->parent()))
        return source->parent();
    return source;
}

// A source with neither property gets 0, a tag that no rule accepts.
int ShortCutSourceTag(const QObject& source) {
    // The windows name their trees' and lists' tags "Tag".
    return DragIntProperty(source, "Tag", DragIntProperty(source, "tag", 0));
}

TShortCutDragSource DescribeDragSource(const QObject* source) {
    TShortCutDragSource s;
    // Resolved first, because class, tag and properties belong to the view and not to its
    // viewport.
    source = ShortCutSourceView(const_cast<QObject*>(source));
    if (!source) return s;
    s.Tag = ShortCutSourceTag(*source);
    if (const auto* tree = qobject_cast<const QTreeView*>(source)) {
        s.Kind = TShortCutDragSource::skTree;
        const QModelIndex current = tree->currentIndex();
        s.HasFocused = current.isValid();
        s.FocusedTopLevel = s.HasFocused && !current.parent().isValid();
    } else if (qobject_cast<const QListView*>(source)) {
        s.Kind = TShortCutDragSource::skList;
    }
    s.RowKind = DragIntProperty(*source, "rowKind", -1);
    s.PropertyKind = DragIntProperty(*source, "propertyKind", -1);
    s.ScriptHasDescribedMethod = source->property("hasDescribedMethod").toBool();
    // Without those facts the window of the source tells them from its focused row.
    const auto* widget = qobject_cast<const QWidget*>(source);
    // Looked up only for tags 110 and 121, whose rules are the ones that read these facts.
    const std::optional<TShortCutRecord> row =
        widget && (s.Tag == 110 || s.Tag == 121) ? ShortCutRecordFrom(*widget) : std::nullopt;
    if (row && s.RowKind < 0) s.RowKind = row->RowKind;
    if (row && s.PropertyKind < 0) s.PropertyKind = row->PropertyKind;
    if (row && !s.ScriptHasDescribedMethod) s.ScriptHasDescribedMethod = !row->MethodDescription.empty();
    return s;
}

}  // namespace kx
