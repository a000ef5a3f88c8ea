#pragma once
// What a node of the design buffer's component tree or code tree stands
// for: the design form, a control, a code category or a code entry.
#include <QObject>
#include <QPointer>

namespace kx {

class TCodeBuffer;

struct TUfdNodeObject {
    enum TKind { nkForm, nkControl, nkCategory, nkSelect, nkUpdate, nkControlScript, nkScript, nkEvent };
    TKind Kind = nkForm;
    QPointer<QObject> Component;    // the form or a control
    TCodeBuffer* Entry = nullptr;   // a code entry of the buffer
    int Category = -1;              // a category's kind

    bool IsCodeEntry() const { return Entry != nullptr; }
};

}  // namespace kx
