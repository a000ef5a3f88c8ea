/*
 * Answers questions about the object tree of a designed form and moves, snaps and names its
 * controls. A component counts as designed when it has a stored class name, so plain helper
 * widgets are passed over on the way up to the root. Lookups by name and the choice of a new name
 * both walk the tree that StoredChildren gives, and compare without regard to case. Nothing is
 * cached: each call reads the tree as it stands.
 */
#include "common/ui/designer/design_geometry.h"

#include <QTabWidget>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "common/text/text_case.h"
#include "common/ui/components/component_factory.h"
#include "common/ui/components/component_factory_props.h"
#include "common/ui/components/component_factory_widgets.h"
#include "common/ui/model/component_model.h"

namespace kx {

namespace {

bool DesignClassIs(const QObject* o, std::initializer_list<std::string_view> names) {
    const std::string cls = StoredClassName(o);
    for (std::string_view n : names)
        if (SameTextAscii(cls, n)) return true;
    return false;
}

bool DesignLiesUnder(const QObject* object, const QObject* root) {
    for (const QObject* o = object; o; o = o->parent())
        if (o == root) return true;
    return false;
}

void CollectDesigned(const QObject* component, std::vector<QObject*>& out) {
    for (QObject* child : StoredChildren(component)) {
        // A component goes in ahead of its own children, so parents come before their descendants
        // in the list.
        out.push_back(child);
        CollectDesigned(child, out);
    }
}

bool NameTaken(const QObject* root, const std::string& name, const std::vector<std::string>& taken) {
    if (FindDesignedComponent(root, name)) return true;
    return std::any_of(taken.begin(), taken.end(), [&](const std::string& t) { return SameTextAscii(t, name); });
}

}  // namespace

QObject* DesignedComponentOf(QObject* object, const QWidget* root) {
    // A null object lies under nothing, so it gives null here too.
    if (!DesignLiesUnder(object, root)) return nullptr;
    for (QObject* o = object; o; o = o->parent()) {
        // The root ends the walk even when it has no stored class name itself.
        if (o == root) return o;
        if (!StoredClassName(o).empty()) return o;
    }
    return nullptr;
}

bool IsDesignedControl(const QObject* object, const QWidget* root) {
    return object && object != root && object->isWidgetType() && !StoredClassName(object).empty() &&
           DesignLiesUnder(object, root);
}

bool IsPageControl(const QObject* object) { return qobject_cast<const QTabWidget*>(object) != nullptr; }

bool IsTabSheet(const QObject* object) { return DesignClassIs(object, {"TTabSheet"}); }

bool IsContainerControl(const QObject* object, const QWidget* root) {
    if (object == root) return true;
    // The match is on the exact stored class name, not on inheritance. A page control is not
    // listed, but its tab sheets are.
    return DesignClassIs(object, {"TPanel", "TGroupBox", "TScrollBox", "TTabSheet", "TJvXPContainer", "TFrame",
                                  "TToolBar"});
}

bool IsGraphicControl(const QObject* object) {
    return DesignClassIs(object, {"TLabel", "TBevel", "TImage", "TSplitter"});
}

QWidget* ChildHostOf(QObject* container) {
    // Children of a scroll box live on its inner widget; other containers hold them directly.
    if (auto* box = qobject_cast<TVclScrollBox*>(container)) return box->Inner();
    return qobject_cast<QWidget*>(container);
}

QObject* DesignedParentOf(QObject* control, const QWidget* root) {
    if (!control || control == root) return nullptr;
    // The search starts at the parent, since starting at the control would find the control
    // itself.
    return DesignedComponentOf(control->parent(), root);
}

QRect SurfaceRect(const QWidget* control, const QWidget* root) {
    // The root's own position in its parent plays no part: on the surface it begins at 0, 0.
    if (control == root) return QRect(QPoint(0, 0), root->size());
    // mapTo needs root to be an ancestor of control.
    return QRect(control->mapTo(root, QPoint(0, 0)), control->size());
}

void SetControlBounds(QObject* control, const QRect& rect) {
    auto* w = qobject_cast<QWidget*>(control);
    if (!w) return;
    TReadContext ctx;
    // Read once before anything is set, so that setting Left cannot alter the decision about
    // Width.
    const QRect now = w->geometry();
    // Only the parts that change: a move leaves the size alone.
    const std::tuple<const char*, int, bool> parts[] = {{"Left", rect.x(), rect.x() != now.x()},
                                                        {"Top", rect.y(), rect.y() != now.y()},
                                                        {"Width", rect.width(), rect.width() != now.width()},
                                                        {"Height", rect.height(), rect.height() != now.height()}};
    for (const auto& [name, value, changes] : parts) {
        if (!changes) continue;
        if (const TPropertyMap* map = FindPropertyMap(control, name); map && map->Set) {
            map->Set(control, TComponentValue::MakeInteger(value), ctx);
        }
    }
    // A control the stored geometry does not reach (a page) keeps its place.
}

int SnapValue(int value, int step) {
    // A step of 0 or 1 means no grid, and this also keeps the division below from meeting zero.
    if (step <= 1) return value;
    // Halves round away from zero: with a step of 8, 11 gives 8, 12 gives 16 and -12 gives -16.
    return static_cast<int>(std::lround(static_cast<double>(value) / step)) * step;
}

QPoint SnapPoint(const QPoint& point, int stepX, int stepY) {
    return {SnapValue(point.x(), stepX), SnapValue(point.y(), stepY)};
}

std::vector<QObject*> DesignedComponents(const QObject* root) {
    std::vector<QObject*> out;
    CollectDesigned(root, out);
    return out;
}

QObject* FindDesignedComponent(const QObject* root, std::string_view name) {
    // Without this an empty name would match the first component that has no name.
    if (name.empty()) return nullptr;
    const QString n = ToQString(name);
    if (root->objectName().compare(n, Qt::CaseInsensitive) == 0) return const_cast<QObject*>(root);
    for (QObject* c : DesignedComponents(root))
        if (c->objectName().compare(n, Qt::CaseInsensitive) == 0) return c;
    return nullptr;
}

std::string UniqueComponentName(const QObject* root, std::string_view className,
                                const std::vector<std::string>& taken) {
    std::string base(className);
    // "TButton" becomes "Button", while a lone "T" is kept so that the base does not end up empty.
    if (base.size() >= 2 && (base[0] == 'T' || base[0] == 't')) base.erase(0, 1);
    if (base.empty()) base = "Component";
    if (!NameTaken(root, base, taken)) return base;
    // The lowest free number wins: with Button and Button2 in use, the next one is Button1.
    for (int i = 1;; ++i) {
        const std::string name = base + std::to_string(i);
        if (!NameTaken(root, name, taken)) return name;
    }
}

}  // namespace kx
