/*
 * Wraps one accessible interface in another that passes every call on, so that a subclass
 * overrides only the answers it changes. QtAccessibleInterface obtains the interface to wrap: it
 * marks the object, queries Qt again, and the factories that call it get null for the marked
 * object. The wrapper then owns that inner interface through its cache id.
 */
#include "common/ui/accessible_forward.h"

#include <QSet>

namespace kx {
namespace {

// The objects whose Qt interface is being made: the factories return nothing for them.
QSet<QObject*>& StandingAside() {
    static QSet<QObject*> objects;
    return objects;
}

}  // namespace

QAccessibleInterface* QtAccessibleInterface(QObject* object) {
    // A factory that calls this is itself called again by the query below. The null ends that
    // recursion and lets Qt go on to its next source of interfaces.
    if (StandingAside().contains(object)) return nullptr;
    StandingAside().insert(object);
    QAccessibleInterface* inner = QAccessible::queryAccessibleInterface(object);
    // The mark must not outlast the query, or later queries for this object would get null here
    // and miss the wrapper.
    StandingAside().remove(object);
    return inner;
}

// The id is taken while inner is surely alive; the destructor can then look it up without touching
// a pointer that may be dangling.
TAccessibleForward::TAccessibleForward(QAccessibleInterface* inner)
    : inner_(inner), innerId_(QAccessible::uniqueId(inner)) {}

TAccessibleForward::~TAccessibleForward() {
    // The cache may have let go of the inner interface already (when it closes).
    if (QAccessible::accessibleInterface(innerId_) == inner_) QAccessible::deleteAccessibleInterface(innerId_);
}

bool TAccessibleForward::isValid() const { return inner_->isValid(); }
QObject* TAccessibleForward::object() const { return inner_->object(); }
QWindow* TAccessibleForward::window() const { return inner_->window(); }
QList<QPair<QAccessibleInterface*, QAccessible::Relation>> TAccessibleForward::relations(
    QAccessible::Relation match) const {
    return inner_->relations(match);
}
QAccessibleInterface* TAccessibleForward::focusChild() const { return inner_->focusChild(); }
QAccessibleInterface* TAccessibleForward::childAt(int x, int y) const { return inner_->childAt(x, y); }
QAccessibleInterface* TAccessibleForward::parent() const { return inner_->parent(); }
QAccessibleInterface* TAccessibleForward::child(int index) const { return inner_->child(index); }
int TAccessibleForward::childCount() const { return inner_->childCount(); }
int TAccessibleForward::indexOfChild(const QAccessibleInterface* child) const { return inner_->indexOfChild(child); }
QString TAccessibleForward::text(QAccessible::Text t) const { return inner_->text(t); }
void TAccessibleForward::setText(QAccessible::Text t, const QString& text) { inner_->setText(t, text); }
QRect TAccessibleForward::rect() const { return inner_->rect(); }
QAccessible::Role TAccessibleForward::role() const { return inner_->role(); }
QAccessible::State TAccessibleForward::state() const { return inner_->state(); }
QColor TAccessibleForward::foregroundColor() const { return inner_->foregroundColor(); }
QColor TAccessibleForward::backgroundColor() const { return inner_->backgroundColor(); }
// The specialised interfaces (table, action, text) are the inner object's own. Calls made through
// them, and calls the inner object makes on itself, do not reach a subclass's overrides.
void* TAccessibleForward::interface_cast(QAccessible::InterfaceType type) { return inner_->interface_cast(type); }
void TAccessibleForward::virtual_hook(int id, void* data) { inner_->virtual_hook(id, data); }

}  // namespace kx
