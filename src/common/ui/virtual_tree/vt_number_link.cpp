#include "common/ui/virtual_tree/vt_number_link.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>

#include "common/ui/controls/thin_speed_button.h"
#include "common/ui/virtual_tree/vt_linked_editor.h"

namespace kx {

using TVTExtendedEditEx = TLinkedEditor<QLineEdit>;

namespace {

QString NumberText(double value) { return QLocale().toString(value, 'g', 15); }

std::optional<double> ToNumber(const QString& text) {
    QString t = text;
    // A number being typed may end in its decimal separator ("1,").
    if (t.endsWith(QLocale().decimalPoint())) t += '0';
    bool ok = false;
    const double v = QLocale().toDouble(t, &ok);
    if (!ok) return std::nullopt;
    return v;
}

}  // namespace

bool AcceptNumberText(const QString& text, double min, double max, std::optional<double>& value) {
    const QString t = text.trimmed();
    value.reset();
    if (t.isEmpty()) return true;
    if (t == "-") return min < 0;
    value = ToNumber(t);
    return value && *value >= min && *value <= max;
}

TExtendedEditLinkEx::TExtendedEditLinkEx(TColor color, bool border, double value, const std::string& hint,
                                         bool readOnly, double min, double max)
    : TVTEditLinkBase(new TVTExtendedEditEx),
      lastValid_(NumberText(value)),
      readOnly_(readOnly),
      min_(min),
      max_(max),
      up_(new TThinSpeedButton(editor_)),
      down_(new TThinSpeedButton(editor_)) {
    color_ = color;
    border_ = border;
    for (auto [button, arrow, direction] : {std::tuple{up_, Qt::UpArrow, 1}, std::tuple{down_, Qt::DownArrow, -1}}) {
        button->setArrowType(arrow);
        button->setToolTip(QString::fromStdString(hint));
        // Held down, the button repeats: first after 500 ms, then every 100.
        button->setAutoRepeat(true);
        button->setAutoRepeatDelay(500);
        button->setAutoRepeatInterval(100);
        QObject::connect(button, &QToolButton::clicked, button, [this, d = direction] { Step(d); });
    }
    QObject::connect(EditorAs<QLineEdit>(editor_), &QLineEdit::textEdited, editor_, [this] { TextEdited(); });
}

std::shared_ptr<TExtendedEditLinkEx> TExtendedEditLinkEx::Create(TColor color, bool border, double value,
                                                                 const std::string& hint, bool readOnly, double min,
                                                                 double max) {
    return std::shared_ptr<TExtendedEditLinkEx>(
        new TExtendedEditLinkEx(color, border, value, hint, readOnly, min, max));
}

bool TExtendedEditLinkEx::PrepareEdit(TVirtualStringTree* tree, PVirtualNode node, int column) {
    if (!TVTEditLinkBase::PrepareEdit(tree, node, column)) return false;
    QLineEdit* edit = EditorAs<QLineEdit>(editor_);
    edit->setFrame(border_);
    edit->setText(lastValid_);  // the cell text is not read
    edit->setModified(false);
    edit->setReadOnly(readOnly_);
    return true;
}

std::string TExtendedEditLinkEx::EditorText() const { return EditorAs<QLineEdit>(editor_)->text().toStdString(); }
void TExtendedEditLinkEx::SetEditorText(const std::string& text) {
    EditorAs<QLineEdit>(editor_)->setText(QString::fromStdString(text));
}
bool TExtendedEditLinkEx::Modified() const { return editor_ && EditorAs<QLineEdit>(editor_)->isModified(); }
void TExtendedEditLinkEx::SelectAll() { EditorAs<QLineEdit>(editor_)->selectAll(); }

void TExtendedEditLinkEx::TextEdited() {
    if (reverting_) return;
    QLineEdit* edit = EditorAs<QLineEdit>(editor_);
    std::optional<double> value;
    if (AcceptNumberText(edit->text(), min_, max_, value)) {
        lastValid_ = value ? NumberText(*value) : edit->text().trimmed();
        return;
    }
    // Back to the last valid text; the caret keeps its place relative to
    // the end of the text.
    const int shift = lastValid_.size() - edit->text().size();
    const int cursor = std::max(0, edit->cursorPosition() + shift);
    reverting_ = true;
    edit->setText(lastValid_);
    edit->setCursorPosition(std::min(cursor, static_cast<int>(lastValid_.size())));
    reverting_ = false;
}

void TExtendedEditLinkEx::Step(int direction) {
    if (stopping_ || !editor_) return;
    QLineEdit* edit = EditorAs<QLineEdit>(editor_);
    std::optional<double> v = ToNumber(edit->text().trimmed());
    if (!v) v = ToNumber(lastValid_);
    const double next = v.value_or(0) + direction;
    edit->setText(NumberText(next));
    edit->setModified(true);
    TextEdited();  // the limits apply
}

bool TExtendedEditLinkEx::FilterChar(QKeyEvent* e) {
    const QString typed = e->text();
    if (typed.size() != 1 || !typed[0].isPrint()) return false;
    const QChar c = typed[0];
    QLineEdit* edit = EditorAs<QLineEdit>(editor_);
    if (c.isDigit()) return false;
    if (c == '-') return edit->text().contains('-');
    const QString separator = QLocale().decimalPoint();
    if (c == ',' || c == '.') {
        if (!edit->text().contains(separator)) edit->insert(separator);
        edit->setModified(true);
        TextEdited();
        return true;
    }
    return true;
}

bool TExtendedEditLinkEx::EditorKey(QKeyEvent* e) {
    // Alt or Ctrl steps with the pad's plus and minus; with the arrows only
    // Alt does, Ctrl+arrow is the tree's navigation.
    const auto mods = e->modifiers();
    const bool ctrl = mods & Qt::ControlModifier;
    const bool altOrCtrl = (mods & Qt::AltModifier) || ctrl;
    const bool keypad = mods & Qt::KeypadModifier;
    const bool arrowStep = altOrCtrl && !ctrl;
    if ((arrowStep && e->key() == Qt::Key_Up) || (altOrCtrl && keypad && e->key() == Qt::Key_Plus)) {
        Step(1);
        return true;
    }
    if ((arrowStep && e->key() == Qt::Key_Down) || (altOrCtrl && keypad && e->key() == Qt::Key_Minus)) {
        Step(-1);
        return true;
    }
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && EditorAs<QLineEdit>(editor_)->text().isEmpty())
        return true;
    if (TVTEditLinkBase::EditorKey(e)) return true;
    return FilterChar(e);
}

void TExtendedEditLinkEx::SetBounds(QRect r) {
    if (stopping_ || !editor_) return;
    r = ClampOrSpan(r);
    r.setBottom(r.bottom() - 1);
    QLineEdit* edit = EditorAs<QLineEdit>(editor_);
    edit->setGeometry(r);
    const int h = r.height();
    const int d = h - 2;
    up_->setGeometry(r.width() - d, 1, d - 1, d / 2);
    down_->setGeometry(r.width() - d, h - 1 - d / 2, d - 1, d / 2);
    edit->setTextMargins(border_ ? 0 : tree_->TextMargin, 0, h, 0);
}

}  // namespace kx
