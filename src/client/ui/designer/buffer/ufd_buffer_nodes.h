#pragma once
// What a node of the design buffer's component tree or code tree stands
// for: the design form, a control, a control's collection or one of its
// items, a code category or a code entry.
#include <QObject>
#include <QPointer>

#include <string>

namespace kx {

class TCodeBuffer;

struct TUfdNodeObject {
    enum TKind {
        nkForm, nkControl, nkCategory, nkSelect, nkUpdate, nkControlScript, nkScript, nkEvent, nkCollection, nkCollectionItem
    };
    TKind Kind = nkForm;
    QPointer<QObject> Component;    // the form or a control
    TCodeBuffer* Entry = nullptr;   // a code entry of the buffer
    int Category = -1;              // a category's kind
    std::string Property;           // a collection's property of the control
    int Item = -1;                  // a collection item's index

    bool IsCollection() const { return Kind == nkCollection || Kind == nkCollectionItem; }

    bool IsCodeEntry() const { return Entry != nullptr; }
};

}  // namespace kx
