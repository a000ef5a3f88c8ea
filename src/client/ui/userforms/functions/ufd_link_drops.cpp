// Drops on the link controls of a user form: a control whose stored
// OnDragDrop names TargetDragDrop takes a drag of one object from an object
// tree or list of the program's windows as its link target.
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QWidget>

#include "client/ui/userforms/functions/ufd_link_targets.h"
#include "client/ui/userforms/ufd_form.h"
#include "common/text/text_case.h"
#include "common/ui/components/component_factory_state.h"

namespace kx {

namespace {

// One filter serves all link controls of a form. The form is its parent and deletes it, so the
// reference it holds lasts as long as it is needed.
class TUfdLinkDropFilter : public QObject {
public:
    explicit TUfdLinkDropFilter(TfrmUFDForm& form) : QObject(&form), form_(form) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // QDragEnterEvent derives from QDragMoveEvent, so this cast holds for both event
            // types.
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (TfrmUFDForm::TargetDragOver(drag->mimeData())) drag->acceptProposedAction();
            else drag->ignore();
            // True keeps the event from the control, whose own drop handling, such as an edit's
            // for text, would otherwise answer it.
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            // The rule is asked again because TargetDragDrop itself checks only that there is some
            // object. A refused drop is still swallowed.
            if (!TfrmUFDForm::TargetDragOver(drop->mimeData())) return true;
            form_.TargetDragDrop(watched, drop->mimeData());
            drop->acceptProposedAction();
            return true;
        }
        default: return false;
        }
    }

private:
    TfrmUFDForm& form_;
};

// A control without a component state, or without the stored event, names no handler and gives
// false.
bool NamesHandler(const QObject* control, const char* event, const char* handler) {
    const TComponentState* state = TComponentState::Of(control);
    const TComponentProperty* stored = state ? state->StoredProperty(event) : nullptr;
    return stored && SameTextAscii(stored->Value.text, handler);
}

}  // namespace

// The quotes belong to the search, so a longer name such as 'TargetDragDropEx' does not match.
bool IsUfdLinkDropNote(const std::string& note) {
    return note.find("'TargetDragDrop'") != std::string::npos || note.find("'TargetDragOver'") != std::string::npos;
}

// Covers the controls that exist at the time of the call, at any depth, so it has to follow their
// creation. A form without link controls gets no filter.
void InstallUfdLinkDropTargets(TfrmUFDForm& form) {
    TUfdLinkDropFilter* filter = nullptr;
    for (QWidget* control : form.findChildren<QWidget*>()) {
        if (!NamesHandler(control, "OnDragDrop", "TargetDragDrop")) continue;
        if (!filter) filter = new TUfdLinkDropFilter(form);
        // Qt sends drag events only to widgets that accept drops; without this the filter would
        // see none.
        control->setAcceptDrops(true);
        control->installEventFilter(filter);
    }
}

}  // namespace kx
