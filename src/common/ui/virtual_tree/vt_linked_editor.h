#pragma once
// The editor side of an edit link: any editor control that holds its link
// while it edits, passes keys, leaving and its destruction to it, keeps Tab
// and Escape to itself, and forgets the link when the edit ends.
#include <QFocusEvent>
#include <QKeyEvent>

#include <memory>

#include "common/ui/virtual_tree/vt_edit_links.h"

namespace kx {

class ILinkedEditor {
public:
    virtual ~ILinkedEditor() = default;
    virtual void SetLink(std::shared_ptr<TVTEditLinkBase> link) = 0;
    virtual void ForgetLink() = 0;
};

// A link's editor control as the class the link made it of.
template <class T>
T* EditorAs(QWidget* editor) {
    return static_cast<T*>(editor);
}

template <class Base>
class TLinkedEditor : public Base, public ILinkedEditor {
public:
    using Base::Base;
    ~TLinkedEditor() override {
        if (link_ && !link_->Stopping()) link_->EditorDestroyed();
    }
    void SetLink(std::shared_ptr<TVTEditLinkBase> link) override { link_ = std::move(link); }
    void ForgetLink() override { link_.reset(); }

protected:
    void keyPressEvent(QKeyEvent* e) override {
        auto link = link_;  // the link may be forgotten while it handles the key
        if (link && link->EditorKey(e)) return;
        Base::keyPressEvent(e);
    }
    void focusOutEvent(QFocusEvent* e) override {
        Base::focusOutEvent(e);
        auto link = link_;
        if (link && !link->Stopping() && e->reason() != Qt::PopupFocusReason) link->EditorExit();
    }
    // Tab stays in the editor: the tree decides where editing goes.
    bool focusNextPrevChild(bool) override { return true; }

private:
    std::shared_ptr<TVTEditLinkBase> link_;
};

}  // namespace kx
