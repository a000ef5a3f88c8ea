/*
 * Supplies in-place cell editors that carry a button: a text field with a button at its right end,
 * and a lone button. The tree drives each link through PrepareEdit, SetBounds and BeginEdit, while
 * clicks and keys come back through ButtonClick, the clicked handlers and EditorKey. Handlers may
 * end the edit while they run, so the click paths hold a shared pointer to the link, and links are
 * therefore built through Create. The stopping_ flag marks an edit being wound up and turns most
 * later calls into no-ops.
 */
#include "common/ui/virtual_tree/vt_button_links.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

#include "common/ui/controls/thin_speed_button.h"
#include "common/ui/virtual_tree/vt_linked_editor.h"

namespace kx {
namespace {

// Draws the built-in glyph on a transparent 9 by 9 pixmap. Any kind but 1 and 2 gives a null
// pixmap, which makes ApplyLinkGlyph leave the button's icon as it is.
QPixmap KindGlyph(uint8_t kind) {
    if (kind != 1 && kind != 2) return {};
    QPixmap pixmap(9, 9);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(Qt::black);
    p.setBrush(Qt::black);
    if (kind == 1) {
        const QPoint arrow[] = {QPoint(1, 3), QPoint(7, 3), QPoint(4, 6)};
        p.drawPolygon(arrow, 3);
    } else {
        // Three single pixels on row 6, each three columns from the next.
        for (int x : {1, 4, 7}) p.drawPoint(x, 6);
    }
    return pixmap;
}

}  // namespace

void ApplyLinkGlyph(TThinSpeedButton* button, const QPixmap& glyph, uint8_t kind) {
    const QPixmap pixmap = glyph.isNull() ? KindGlyph(kind) : glyph;
    if (!pixmap.isNull()) button->setIcon(pixmap);
    // A button that shows only a glyph reads as its hint, else as its glyph.
    const QString hint = button->toolTip();
    // Without a hint, any kind other than 1 is named by the dots, even when the caller gave its
    // own glyph.
    button->setAccessibleName(!hint.isEmpty() ? hint : kind == 1 ? QStringLiteral("\u25BC") : QStringLiteral("..."));
}

// ---- text with a button ---------------------------------------------------------

TButtonEditLinkEx::TButtonEditLinkEx(TColor color, bool border, const std::string& text,
                                     TVTLinkEditButtonClickEvent onClick, const QPixmap& glyph, uint8_t kind,
                                     const std::string& hint, bool readOnly)
    : TStringEditLinkEx(color, border, text),
      onClick_(std::move(onClick)),
      readOnly_(readOnly),
      button_(new TThinSpeedButton(editor_)) {
    button_->setToolTip(QString::fromStdString(hint));
    ApplyLinkGlyph(button_, glyph, kind);
    // The button is both sender and context, so the connection goes when the button does; as a
    // child of the editor it is deleted along with it.
    QObject::connect(button_, &QToolButton::clicked, button_, [this] {
        if (!stopping_) ButtonClick();
    });
}

std::shared_ptr<TButtonEditLinkEx> TButtonEditLinkEx::Create(TColor color, bool border, const std::string& text,
                                                             TVTLinkEditButtonClickEvent onClick,
                                                             const QPixmap& glyph, uint8_t kind,
                                                             const std::string& hint, bool readOnly) {
    return std::shared_ptr<TButtonEditLinkEx>(
        new TButtonEditLinkEx(color, border, text, std::move(onClick), glyph, kind, hint, readOnly));
}

std::shared_ptr<TButtonEditLinkExProp> TButtonEditLinkExProp::Create(TColor color, bool border,
                                                                     const std::string& text,
                                                                     TVTLinkEditButtonClickEvent onClick,
                                                                     const QPixmap& glyph, uint8_t kind,
                                                                     const std::string& hint, bool readOnly) {
    return std::shared_ptr<TButtonEditLinkExProp>(
        new TButtonEditLinkExProp(color, border, text, std::move(onClick), glyph, kind, hint, readOnly));
}

bool TButtonEditLinkEx::PrepareEdit(TVirtualStringTree* tree, PVirtualNode node, int column) {
    if (!TStringEditLinkEx::PrepareEdit(tree, node, column)) return false;
    // Read-only stops typing only: ButtonClick can still put the handler's text into the field, so
    // a value can be limited to what the picker offers.
    EditorAs<QLineEdit>(editor_)->setReadOnly(readOnly_);
    return true;
}

void TButtonEditLinkEx::ButtonClick() {
    if (!onClick_ || !editor_) return;
    // The handler may end the edit (a picker takes the focus), which drops
    // the tree's hold on this link while its handler still runs.
    auto self = shared_from_this();
    std::string text = EditorAs<QLineEdit>(editor_)->text().toStdString();
    onClick_(tree_, node_, column_, text);
    // The handler worked on a copy. The editor is tested again because the edit may have ended
    // meanwhile, and the copy is written back only if it differs from what the field holds now.
    if (editor_ && text != EditorAs<QLineEdit>(editor_)->text().toStdString()) {
        EditorAs<QLineEdit>(editor_)->setText(QString::fromStdString(text));
        // QLineEdit::setText clears the modified flag, so it is set again to have the handler's
        // text count as an edit.
        EditorAs<QLineEdit>(editor_)->setModified(true);
    }
}

void TButtonEditLinkEx::PlaceButton(bool prop) {
    // A square at the right end of the editor; the text stops before it.
    const int h = editor_->height();
    // For an editor 100 wide and 20 high, the plain form gives a side of 18 at x 82, y 1 and a
    // right text margin of 20; the prop form gives a side of 20 at x 78, y 0 and a margin of 22.
    const int side = h - (prop ? 0 : 2);
    button_->setGeometry(editor_->width() - side - (prop ? 2 : 0), prop ? 0 : 1, side, side);
    const QMargins m = EditorAs<QLineEdit>(editor_)->textMargins();
    EditorAs<QLineEdit>(editor_)->setTextMargins(m.left(), m.top(), side + 2, m.bottom());
}

void TButtonEditLinkEx::SetBounds(QRect r) {
    if (stopping_ || !editor_) return;
    TStringEditLinkEx::SetBounds(r);
    // Must follow the placing of the editor, since the button's square is worked out from the
    // editor's current size.
    PlaceButton(false);
}

void TButtonEditLinkExProp::SetBounds(QRect r) {
    if (stopping_ || !editor_) return;
    // Does its own placing instead of calling the parent's SetBounds, which would lay out the
    // button in the plain form. The top and right edges each move in by one pixel first.
    r = ClampOrSpan(r);
    r.setTop(r.top() + 1);
    r.setRight(r.right() - 1);
    PlaceEditor(r, true);
    PlaceButton(true);
}

// Alt+Down acts as a click. Left and Right leave for the neighbouring column only when the caret
// is already at that end of the text; other keys go to the base link.
bool TButtonEditLinkEx::EditorKey(QKeyEvent* e) {
    QLineEdit* edit = EditorAs<QLineEdit>(editor_);
    if (e->key() == Qt::Key_Down && (e->modifiers() & Qt::AltModifier)) {
        ButtonClick();
        return true;
    }
    TVirtualStringTree* tree = tree_;
    // With "abc" wholly selected, Left stays in the field even if the caret is at 0, so the first
    // press can drop the selection. An empty text leaves at once.
    if (e->key() == Qt::Key_Left && edit->cursorPosition() == 0 &&
        (edit->text().isEmpty() || edit->selectedText() != edit->text())) {
        if (EndOrCancel()) {
            tree->setFocus(Qt::OtherFocusReason);
            MoveFocusedColumn(-1);
        }
        return true;
    }
    // No test of the selection here: a fully selected text with the caret at its end is left at
    // the first press. If EndOrCancel refuses, the key is still consumed and the focus stays in
    // the editor.
    if (e->key() == Qt::Key_Right && edit->cursorPosition() == edit->text().size()) {
        if (EndOrCancel()) {
            tree->setFocus(Qt::OtherFocusReason);
            MoveFocusedColumn(1);
        }
        return true;
    }
    return TStringEditLinkEx::EditorKey(e);
}

// ---- lone button -------------------------------------------------------------------

using TVTSpeedButtonEx = TLinkedEditor<TThinSpeedButton>;

TSpeedButtonEditLinkEx::TSpeedButtonEditLinkEx(const QPixmap& glyph, TVTLinkButtonClickEvent onClick, uint8_t kind,
                                               const std::string& hint, int width, int height, bool flat)
    : TVTEditLinkBase(new TVTSpeedButtonEx), onClick_(std::move(onClick)), width_(width), height_(height) {
    auto* button = static_cast<TThinSpeedButton*>(editor_.data());
    button->Flat = flat;
    // QToolButton by default takes the focus by Tab alone; strong focus lets a click take it too.
    button->setFocusPolicy(Qt::StrongFocus);
    button->setToolTip(QString::fromStdString(hint));
    ApplyLinkGlyph(button, glyph, kind);
    QObject::connect(button, &QToolButton::clicked, button, [this] {
        if (!onClick_) return;
        auto self = shared_from_this();  // the handler may end the edit
        onClick_(tree_, node_, column_);
    });
}

std::shared_ptr<TSpeedButtonEditLinkEx> TSpeedButtonEditLinkEx::Create(const QPixmap& glyph,
                                                                       TVTLinkButtonClickEvent onClick, uint8_t kind,
                                                                       const std::string& hint, int width, int height,
                                                                       bool flat) {
    return std::shared_ptr<TSpeedButtonEditLinkEx>(
        new TSpeedButtonEditLinkEx(glyph, std::move(onClick), kind, hint, width, height, flat));
}

bool TSpeedButtonEditLinkEx::PrepareEdit(TVirtualStringTree* tree, PVirtualNode node, int column) {
    return TVTEditLinkBase::PrepareEdit(tree, node, column);
}

bool TSpeedButtonEditLinkEx::BeginEdit() {
    if (stopping_) return false;
    editor_->show();
    editor_->setFocus(Qt::OtherFocusReason);
    return true;
}

// There is no text to store, so ending only hides the button and lets go of the edit. The flag is
// set before hiding so that a loss of focus on the way finds EditorExit idle; a second call
// returns false.
bool TSpeedButtonEditLinkEx::EndEdit() {
    if (stopping_) return false;
    stopping_ = true;
    auto self = shared_from_this();
    HideEditor();
    Forget();
    return true;
}

void TSpeedButtonEditLinkEx::SetBounds(QRect r) {
    if (stopping_ || !editor_) return;
    r = ClampOrSpan(r);
    if (height_ != 0) r.setHeight(height_);
    // Zero height_ keeps the cell's height, and zero width_ makes the width the height less 2. A
    // cell with right edge 99 and height 20 gives w = 18 and left = 99 + 1 - 18 = 82; the bottom
    // then rises by one, leaving 18 by 19. A given height_ loses that pixel as well.
    const int w = width_ != 0 ? width_ : r.height() - 2;
    r.setLeft(r.right() + 1 - w);
    r.setBottom(r.bottom() - 1);
    editor_->setGeometry(r);
}

bool TSpeedButtonEditLinkEx::EditorKey(QKeyEvent* e) {
    TVirtualStringTree* tree = tree_;
    // Cancels the edit, returns the focus to the tree and then, for -1 or 1, steps to the previous
    // or next visible node. Direction 0 stays on the node, as does a step past the first or last
    // one. The move is made by the program, so OnFocusChanging is not asked.
    const auto leave = [&](int direction) {
        tree->CancelEditNode();
        tree->setFocus(Qt::OtherFocusReason);
        if (!direction || !tree->FocusedNode()) return;
        PVirtualNode n = direction < 0 ? tree->GetPreviousVisible(tree->FocusedNode())
                                       : tree->GetNextVisible(tree->FocusedNode());
        if (n) tree->SetFocusedNode(n);
    };
    switch (e->key()) {
    case Qt::Key_Escape: leave(0); return true;
    case Qt::Key_Up: leave(-1); return true;
    case Qt::Key_Down:
        // Without a handler Alt+Down moves down like plain Down.
        if ((e->modifiers() & Qt::AltModifier) && onClick_) {
            onClick_(tree, node_, column_);
        } else {
            leave(1);
        }
        return true;
    default: return false;
    }
}

// Losing the focus cancels the edit, unless the link is already stopping.
void TSpeedButtonEditLinkEx::EditorExit() {
    if (!stopping_) tree_->CancelEditNode();
}

}  // namespace kx
