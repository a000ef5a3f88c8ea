#pragma once
// Which drags the shortcut bars accept: by the kind of the source control,
// its tag (what it lists) and what is focused in it.
class QObject;

namespace kx {

struct TShortCutDragSource {
    enum TKind { skOther, skTree, skList } Kind = skOther;
    int Tag = 0;
    // Tree: the focused node and whether it is a top-level one.
    bool HasFocused = false, FocusedTopLevel = false;
    // Tree 110: the focused row's kind (4 relation, 3 value) and its property's kind.
    int RowKind = -1, PropertyKind = -1;
    // Tree 121: the focused script has a method with a description.
    bool ScriptHasDescribedMethod = false;
};

// List views need a bar item under the point for tag 104.
bool ShortCutDragAccepted(const TShortCutDragSource& source, bool itemUnderPoint);

// The view of a drag that started from its viewport; other sources as they are.
QObject* ShortCutSourceView(QObject* source);
// What the source lists: its property "Tag" (or "tag").
int ShortCutSourceTag(const QObject& source);
// The source as the bars see it: trees and lists by class, the tag from the
// property "Tag", the focus from the current index; the other facts from
// the properties "rowKind", "propertyKind" and "hasDescribedMethod".
TShortCutDragSource DescribeDragSource(const QObject* source);

}  // namespace kx
