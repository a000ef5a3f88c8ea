/*
 * Edits a cell with a combo box that either takes free text or offers its list alone. The
 * constructor keeps the items and the starting text or index; PrepareEdit fills the box from them
 * and settles the index that Modified later compares with. Keys reach EditorKey, for an editable
 * box by way of a filter on its inner field, and there end, cancel or leave the edit unless the
 * list is open.
 */
#include "common/ui/virtual_tree/vt_combo_link.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include "common/ui/virtual_tree/vt_linked_editor.h"

namespace kx {

using TVTComboEx = TLinkedEditor<QComboBox>;

namespace {
QComboBox* Combo(QWidget* editor) { return static_cast<QComboBox*>(editor); }

// Enter, Escape, Up and Down typed in the combo's edit field reach the link
// before the field's own handling.
class TFieldKeys : public QObject {
public:
    TFieldKeys(QObject* parent, std::function<bool(QKeyEvent*)> handler) : QObject(parent), handler_(std::move(handler)) {}

protected:
    // Returning true swallows the key before the field sees it. Left and Right are not passed on,
    // as the caret needs them.
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(e);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
        case Qt::Key_Up:
        case Qt::Key_Down: return handler_(key);
        default: return false;
        }
    }

private:
    std::function<bool(QKeyEvent*)> handler_;
};
}  // namespace

TComboEditLinkEx::TComboEditLinkEx(TColor color, TComboBoxStyle style, const QStringList& items,
                                   const std::string& text, int itemIndex, int dropDownCount)
    : TVTEditLinkBase(new TVTComboEx),
      style_(style),
      items_(items),
      text_(text),
      itemIndex_(itemIndex),
      initialIndex_(itemIndex) {
    color_ = color;
    QComboBox* combo = Combo(editor_);
    // Has to come before lineEdit() is asked for: only an editable box has an inner field, so a
    // drop-down list gets no key filter. The filter is owned by the field and goes with it.
    combo->setEditable(style != csDropDownList);
    if (dropDownCount > 0) combo->setMaxVisibleItems(dropDownCount);
    if (QLineEdit* field = combo->lineEdit()) {
        field->installEventFilter(new TFieldKeys(field, [this](QKeyEvent* e) { return !stopping_ && EditorKey(e); }));
    }
}

std::shared_ptr<TComboEditLinkEx> TComboEditLinkEx::Create(TColor color, TComboBoxStyle style,
                                                           const QStringList& items, const std::string& text,
                                                           int itemIndex, int dropDownCount) {
    return std::shared_ptr<TComboEditLinkEx>(
        new TComboEditLinkEx(color, style, items, text, itemIndex, dropDownCount));
}

std::shared_ptr<TComboEditLinkExProp> TComboEditLinkExProp::Create(TColor color, TComboBoxStyle style,
                                                                   const QStringList& items, const std::string& text,
                                                                   int itemIndex, int dropDownCount) {
    return std::shared_ptr<TComboEditLinkExProp>(
        new TComboEditLinkExProp(color, style, items, text, itemIndex, dropDownCount));
}

bool TComboEditLinkEx::PrepareEdit(TVirtualStringTree* tree, PVirtualNode node, int column) {
    if (!TVTEditLinkBase::PrepareEdit(tree, node, column)) return false;
    QComboBox* combo = Combo(editor_);
    combo->clear();
    combo->addItems(items_);
    const QString text = QString::fromStdString(text_);
    // The start value is chosen in order: a given index wins, then a given text, and with neither
    // the cell's present text from the tree.
    if (itemIndex_ >= 0) {
        combo->setCurrentIndex(itemIndex_);
    } else if (!text.isEmpty()) {
        const int found = combo->findText(text, Qt::MatchExactly);
        if (found >= 0) {
            combo->setCurrentIndex(found);
            // The found position becomes the starting one, so leaving the list on it does not
            // count as a change.
            initialIndex_ = found;
        } else if (style_ == csDropDownList) {
            // With items A and B and text C the box shows A, while initialIndex_ stays negative,
            // so Modified reports a change from the start. An empty list shows nothing and stays
            // unmodified.
            combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
        } else {
            combo->setEditText(text);
        }
    } else {
        combo->setCurrentText(QString::fromStdString(tree->Text(node, column)));
    }
    // Choosing in a drop-down list ends the edit at once.
    QObject::connect(combo, &QComboBox::activated, combo, [this, combo] {
        if (style_ == csDropDownList && !stopping_ && combo->view()->isVisible()) tree_->EndEditNode();
    });
    return true;
}

bool TComboEditLinkEx::BeginEdit() {
    if (!TVTEditLinkBase::BeginEdit()) return false;
    // Typing then replaces the old text; a drop-down list has no field to select in.
    if (QLineEdit* edit = Combo(editor_)->lineEdit()) edit->selectAll();
    return true;
}

std::string TComboEditLinkEx::EditorText() const { return Combo(editor_)->currentText().toStdString(); }

void TComboEditLinkEx::SetEditorText(const std::string& text) {
    Combo(editor_)->setCurrentText(QString::fromStdString(text));
}

// A drop-down list compares positions, so moving between two items with equal texts is still a
// change. The other styles compare the shown text with the one given at creation.
bool TComboEditLinkEx::Modified() const {
    if (!editor_) return false;
    if (style_ == csDropDownList) return Combo(editor_)->currentIndex() != initialIndex_;
    return Combo(editor_)->currentText().toStdString() != text_;
}

bool TComboEditLinkEx::EndEdit() { return TVTEditLinkBase::EndEdit(); }

// The region is in the box's own coordinates and clips what is drawn and clickable, so the box can
// be larger than the cell while its frame stays hidden.
void TComboEditLinkEx::PlaceCombo(const QRect& r, QRect region) {
    editor_->setGeometry(r);
    editor_->setMask(region);
}

void TComboEditLinkEx::SetBounds(QRect r) {
    if (stopping_ || !editor_) return;
    r = ClampOrSpan(r);
    // A rectangle at 0,0 of 100 by 20 grows to 104 by 22 at -1,-2. The mask from 2,2 to 100,18
    // then shows x 1 to 99 and y 0 to 16 of the original area.
    r.adjust(-1, -2, 3, 0);
    PlaceCombo(r, QRect(QPoint(2, 2), QPoint(r.width() - 4, r.height() - 4)));
}

void TComboEditLinkExProp::SetBounds(QRect r) {
    if (stopping_ || !editor_) return;
    r = ClampOrSpan(r);
    // The same 100 by 20 becomes 104 by 21 at -2,-3, and the mask from 2,3 to 100,17 shows x 0 to
    // 98 and y 0 to 14.
    r.adjust(-2, -3, 2, -2);
    PlaceCombo(r, QRect(QPoint(2, 3), QPoint(r.width() - 4, r.height() - 4)));
}

bool TComboEditLinkEx::EditorKey(QKeyEvent* e) {
    QComboBox* combo = Combo(editor_);
    // While the list is open, its keys belong to it: Enter and Escape must act on the list, not on
    // the edit.
    if (combo->view()->isVisible()) return false;
    TVirtualStringTree* tree = tree_;
    const bool alt = e->modifiers() & Qt::AltModifier;
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        tree->viewport()->update();
        // When the tree refuses to end the edit, the focus stays in the box, yet the key counts as
        // handled.
        if (tree->EndEditNode()) tree->setFocus(Qt::OtherFocusReason);
        return true;
    case Qt::Key_Escape:
        tree->CancelEditNode();
        tree->setFocus(Qt::OtherFocusReason);
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
        // In an editable box these keys move the caret; in a drop-down list they end the edit and
        // go to the next column on that side.
        if (style_ != csDropDownList) return false;
        if (tree->EndEditNode()) {
            tree->setFocus(Qt::OtherFocusReason);
            MoveFocusedColumn(e->key() == Qt::Key_Left ? -1 : 1);
        }
        return true;
    case Qt::Key_Up: LeaveVertically(-1, true); return true;
    case Qt::Key_Down:
        if (alt) return false;  // opens the list
        LeaveVertically(1, true);
        return true;
    default: return false;
    }
}

// Leaving and the editor's destruction take the choice without asking
// whether it changed.
bool TComboEditLinkEx::AcceptOnLeave() const { return AutoAccept(); }

}  // namespace kx
