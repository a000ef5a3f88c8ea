#pragma once
// In-place editors of the string tree's cells. A window's create-editor
// handler builds one link with the cell's parameters; the tree prepares,
// places, starts, ends or cancels the edit through it. Each link owns one
// hidden editor; the editor shares ownership of its link while it edits, and
// a link that goes away releases its editor on the next turn of the loop.
#include <QPointer>
#include <QWidget>

#include <memory>
#include <string>

#include "common/text/colour_utils.h"
#include "common/ui/virtual_tree/virtual_tree.h"

class QKeyEvent;

namespace kx {

// Widens R over the following cells of node that the tree reports empty.
void VTAddEmptyCellSpan(QRect& r, TVirtualStringTree* tree, PVirtualNode node, int column);

class TVTEditLinkBase : public IVTEditLink, public std::enable_shared_from_this<TVTEditLinkBase> {
public:
    ~TVTEditLinkBase() override;
    bool PrepareEdit(TVirtualStringTree* tree, PVirtualNode node, int column) override;
    bool BeginEdit() override;
    bool CancelEdit() override;
    bool EndEdit() override;
    QRect GetBounds() override;
    void SetBounds(QRect r) override;

    bool Stopping() const { return stopping_; }
    QWidget* Editor() const { return editor_.data(); }
    TVirtualStringTree* Tree() const { return tree_; }

    // The editor's hooks: a key (true when consumed), leaving the editor and
    // the editor's destruction while it still holds the link.
    virtual bool EditorKey(QKeyEvent* e);
    virtual void EditorExit();
    virtual void EditorDestroyed();

protected:
    explicit TVTEditLinkBase(QWidget* editor);
    // The editor's value as the cell text, and whether it changed.
    virtual std::string EditorText() const = 0;
    virtual void SetEditorText(const std::string& text) = 0;
    virtual bool Modified() const = 0;
    // Whether leaving the editor (or its destruction) takes its value.
    virtual bool AcceptOnLeave() const { return AutoAccept() && Modified(); }
    virtual void SelectAll() {}
    // The cell rectangle clamped to the client width or widened over empty
    // cells; the bottom edge is left to the member.
    QRect ClampOrSpan(QRect r) const;
    // Stores the text when modified, or cancels; true when the edit ended.
    bool EndOrCancel();
    // Ends or cancels, then gives the tree the focus and moves to the
    // previous (-1) or next (1) visible node.
    void LeaveVertically(int direction, bool viaEnd);
    void MoveFocusedColumn(int delta);
    // The editor forgets its link (the shared reference it holds).
    void Forget();
    void HideEditor();
    bool AutoAccept() const { return tree_ && (tree_->StringOptions & toAutoAcceptEditChange); }

    QPointer<QWidget> editor_;
    TVirtualStringTree* tree_ = nullptr;
    PVirtualNode node_ = nullptr;
    int column_ = -1;
    bool stopping_ = false;
    bool border_ = true;
    TColor color_ = clWindow;
};

// Installs the link into an editor: the editor keeps it alive until it
// forgets it.
void AttachLink(QWidget* editor, std::shared_ptr<TVTEditLinkBase> link);

// A one-line text editor; InitialText, when not empty, replaces the cell
// text at the start of an edit.
class TStringEditLinkEx : public TVTEditLinkBase {
public:
    static std::shared_ptr<TStringEditLinkEx> Create(TColor color, bool border, const std::string& text);
    bool PrepareEdit(TVirtualStringTree* tree, PVirtualNode node, int column) override;
    void SetBounds(QRect r) override;
    std::string InitialText;

protected:
    TStringEditLinkEx(TColor color, bool border, const std::string& text);
    std::string EditorText() const override;
    void SetEditorText(const std::string& text) override;
    bool Modified() const override;
    void SelectAll() override;
    // Places the editor at r and sets the text margins.
    void PlaceEditor(const QRect& r, bool prop);
};

// The same for two-column property lists: other insets.
class TStringEditLinkExProp : public TStringEditLinkEx {
public:
    static std::shared_ptr<TStringEditLinkExProp> Create(TColor color, bool border, const std::string& text);
    void SetBounds(QRect r) override;

protected:
    using TStringEditLinkEx::TStringEditLinkEx;
};

}  // namespace kx
