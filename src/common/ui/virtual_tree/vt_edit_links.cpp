#include "common/ui/virtual_tree/vt_edit_links.h"

#include <algorithm>

#include <QKeyEvent>
#include <QLineEdit>

#include "common/ui/controls/colour_drawing.h"
#include "common/ui/virtual_tree/vt_linked_editor.h"

namespace kx {

void VTAddEmptyCellSpan(QRect& r, TVirtualStringTree* tree, PVirtualNode node, int column) {
    if (!tree->OnGetCellIsEmpty) return;
    for (int c = column + 1; c < tree->ColumnCount(); ++c) {
        bool empty = false;
        tree->OnGetCellIsEmpty(tree, node, c, empty);
        if (!empty) break;
        // To the empty cell's right edge: a row whose first cell spans the
        // others covers them already.
        const int right = tree->Header()->sectionViewportPosition(c) + tree->ColumnWidth(c) - 1;
        r.setRight(std::max(r.right(), right));
    }
}

void AttachLink(QWidget* editor, std::shared_ptr<TVTEditLinkBase> link) {
    if (auto* linked = dynamic_cast<ILinkedEditor*>(editor)) linked->SetLink(std::move(link));
}

// ---- the common link ----------------------------------------------------

TVTEditLinkBase::TVTEditLinkBase(QWidget* editor) : editor_(editor) { editor->hide(); }

TVTEditLinkBase::~TVTEditLinkBase() {
    // The editor goes on the next turn of the event loop.
    if (editor_) {
        if (auto* linked = dynamic_cast<ILinkedEditor*>(editor_.data())) linked->ForgetLink();
        editor_->hide();
        editor_->deleteLater();
    }
}

bool TVTEditLinkBase::PrepareEdit(TVirtualStringTree* tree, PVirtualNode node, int column) {
    if (!tree || !editor_) return false;
    tree_ = tree;
    node_ = node;
    column_ = column;
    editor_->setFont(tree->font());
    editor_->setParent(tree->viewport());
    editor_->hide();
    editor_->setLayoutDirection(tree->layoutDirection());
    QPalette palette = editor_->palette();
    palette.setColor(QPalette::Base, ToQColor(color_));
    editor_->setPalette(palette);
    AttachLink(editor_, shared_from_this());
    return true;
}

bool TVTEditLinkBase::BeginEdit() {
    if (stopping_) return false;
    editor_->show();
    SelectAll();
    editor_->setFocus(Qt::OtherFocusReason);
    return true;
}

void TVTEditLinkBase::HideEditor() {
    if (editor_) editor_->hide();
}

void TVTEditLinkBase::Forget() {
    if (auto* linked = dynamic_cast<ILinkedEditor*>(editor_.data())) linked->ForgetLink();
}

bool TVTEditLinkBase::CancelEdit() {
    if (stopping_) return false;
    stopping_ = true;
    auto self = shared_from_this();  // forgetting may drop the last reference
    HideEditor();
    tree_->CancelEditNode();
    Forget();
    return true;
}

bool TVTEditLinkBase::EndEdit() {
    if (stopping_) return false;
    stopping_ = true;
    auto self = shared_from_this();
    try {
        if (Modified()) tree_->SetText(node_, column_, EditorText());
    } catch (...) {
        stopping_ = false;
        throw;
    }
    HideEditor();
    Forget();
    return true;
}

QRect TVTEditLinkBase::GetBounds() { return editor_ ? editor_->geometry() : QRect(); }

void TVTEditLinkBase::SetBounds(QRect r) {
    if (stopping_ || !editor_) return;
    editor_->setGeometry(ClampOrSpan(r));
}

QRect TVTEditLinkBase::ClampOrSpan(QRect r) const {
    r.setLeft(std::max(0, r.left()));
    const int clientWidth = tree_->viewport()->width();
    if (r.right() + 1 <= clientWidth) VTAddEmptyCellSpan(r, tree_, node_, column_);
    // The editor's right end (its button) stays in view.
    r.setRight(std::min(r.right(), clientWidth - 1));
    return r;
}

bool TVTEditLinkBase::EndOrCancel() {
    if (Modified()) {
        tree_->viewport()->update(tree_->CellRect(node_, column_));
        return tree_->EndEditNode();
    }
    tree_->CancelEditNode();
    return true;
}

void TVTEditLinkBase::LeaveVertically(int direction, bool viaEnd) {
    TVirtualStringTree* tree = tree_;
    if (viaEnd) {
        tree->viewport()->update();
        if (!tree->EndEditNode()) return;
    } else if (!EndOrCancel()) {
        return;
    }
    tree->setFocus(Qt::OtherFocusReason);
    PVirtualNode focused = tree->FocusedNode();
    if (!focused) return;
    PVirtualNode target = direction < 0 ? tree->GetPreviousVisible(focused) : tree->GetNextVisible(focused);
    if (target) tree->SetFocusedNode(target);
}

void TVTEditLinkBase::MoveFocusedColumn(int delta) {
    const int column = tree_->FocusedColumn() + delta;
    if (column >= 0 && column < tree_->ColumnCount()) tree_->SetFocusedColumn(column);
}

bool TVTEditLinkBase::EditorKey(QKeyEvent* e) {
    TVirtualStringTree* tree = tree_;
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (EndOrCancel()) tree->setFocus(Qt::OtherFocusReason);
        return true;
    case Qt::Key_Escape:
        tree->CancelEditNode();
        tree->setFocus(Qt::OtherFocusReason);
        return true;
    case Qt::Key_Up: LeaveVertically(-1, false); return true;
    case Qt::Key_Down: LeaveVertically(1, false); return true;
    default: return false;
    }
}

void TVTEditLinkBase::EditorExit() {
    if (stopping_) return;
    if (AcceptOnLeave()) {
        tree_->EndEditNode();
    } else {
        tree_->CancelEditNode();
    }
}

void TVTEditLinkBase::EditorDestroyed() {
    if (AcceptOnLeave()) tree_->SetText(node_, column_, EditorText());
    editor_ = nullptr;
}

// ---- text ----------------------------------------------------------------

using TVTEditEx = TLinkedEditor<QLineEdit>;

TStringEditLinkEx::TStringEditLinkEx(TColor color, bool border, const std::string& text)
    : TVTEditLinkBase(new TVTEditEx), InitialText(text) {
    color_ = color;
    border_ = border;
}

std::shared_ptr<TStringEditLinkEx> TStringEditLinkEx::Create(TColor color, bool border, const std::string& text) {
    return std::shared_ptr<TStringEditLinkEx>(new TStringEditLinkEx(color, border, text));
}

std::shared_ptr<TStringEditLinkExProp> TStringEditLinkExProp::Create(TColor color, bool border,
                                                                     const std::string& text) {
    return std::shared_ptr<TStringEditLinkExProp>(new TStringEditLinkExProp(color, border, text));
}

bool TStringEditLinkEx::PrepareEdit(TVirtualStringTree* tree, PVirtualNode node, int column) {
    if (!TVTEditLinkBase::PrepareEdit(tree, node, column)) return false;
    auto* edit = static_cast<QLineEdit*>(editor_.data());
    edit->setFrame(border_);
    edit->setText(QString::fromStdString(InitialText.empty() ? tree->Text(node, column) : InitialText));
    edit->setModified(false);
    return true;
}

std::string TStringEditLinkEx::EditorText() const {
    return static_cast<QLineEdit*>(editor_.data())->text().toStdString();
}

void TStringEditLinkEx::SetEditorText(const std::string& text) {
    static_cast<QLineEdit*>(editor_.data())->setText(QString::fromStdString(text));
}

bool TStringEditLinkEx::Modified() const { return editor_ && static_cast<QLineEdit*>(editor_.data())->isModified(); }

void TStringEditLinkEx::SelectAll() { static_cast<QLineEdit*>(editor_.data())->selectAll(); }

void TStringEditLinkEx::PlaceEditor(const QRect& r, bool prop) {
    auto* edit = static_cast<QLineEdit*>(editor_.data());
    edit->setGeometry(r);
    const int m = tree_->TextMargin;
    if (border_) {
        edit->setTextMargins(0, 0, 0, 0);
    } else if (prop) {
        edit->setTextMargins(m, std::max(0, m / 2 - 1), m / 2, 0);
    } else {
        edit->setTextMargins(m, 0, 0, 0);
    }
}

void TStringEditLinkEx::SetBounds(QRect r) {
    if (stopping_ || !editor_) return;
    r = ClampOrSpan(r);
    r.setBottom(r.bottom() - 1);
    PlaceEditor(r, false);
}

void TStringEditLinkExProp::SetBounds(QRect r) {
    if (stopping_ || !editor_) return;
    r = ClampOrSpan(r);
    r.setTop(r.top() + 1);
    r.setRight(r.right() - 2);
    PlaceEditor(r, true);
}

}  // namespace kx
