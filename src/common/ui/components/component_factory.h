#pragma once
// Stored forms as live widgets: a stored component text (common/files/
// component_text.h) read into Qt widgets of the registered classes
// (component_registry.h) and written back.
//
// Reading never fails on what a stored form holds: an unknown class becomes
// a placeholder that keeps its stored properties, an unknown property or a
// value that does not convert is skipped (and written back as stored), each
// with a note. Only registered classes are created and only mapped
// properties are set; loading never opens a file, navigates or runs a
// handler. Events bind to the root's method of the handler's name (a slot
// or Q_INVOKABLE method, taking nothing or the sender QObject*); a handler
// the root lacks stays unassigned.
//
// Writing gives back every stored property in its stored order; a value
// that changed since loading is written anew, an unchanged one as it was
// stored, so an unchanged form writes back text-identical.
#include <QObject>
#include <QWidget>

#include <string>
#include <string_view>
#include <vector>

#include "common/files/component_text.h"

namespace kx {

// What reading skipped or replaced, one line each ("pnlTop: unknown
// property 'Foo' skipped").
using TComponentNotes = std::vector<std::string>;

// Reads a stored text into an existing root window: the root takes the
// text's properties and children; its stored class name is kept, not
// checked. A text that does not parse, or nests deeper than the reader
// allows, raises EComponentTextError and leaves the root untouched.
TComponentNotes LoadComponentText(QWidget* root, std::string_view text);
TComponentNotes LoadComponentText(QWidget* root, const TComponentText& text);

// Reads one description into target, a component under root or root
// itself: its properties are set, named children found under target are
// updated and the others created. References and events are resolved
// against root afterwards. This is the step a merge of form texts repeats
// block by block.
TComponentNotes ReadComponentInto(QWidget* root, QObject* target, const TComponentText& text);

// A new component of a registered class (any case) under parent, named
// name, as reading would create it; null when the class is not registered.
QObject* CreateFormComponent(std::string_view className, QObject* parent, std::string_view name = {});

// The stored description of root (or any component made by reading) and
// the text of it.
TComponentText ComponentTextOf(QObject* component);
std::string SaveComponentText(QObject* component);

// The stored class name of a component made by reading; empty for others.
std::string StoredClassName(const QObject* component);
// The components made by reading directly under component, in stored order.
std::vector<QObject*> StoredChildren(const QObject* component);
// The handler an event of component is bound to on the root; empty when the
// event is unassigned.
std::string BoundHandler(const QObject* component, std::string_view eventName);

}  // namespace kx
