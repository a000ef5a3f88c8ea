#include "common/ui/virtual_tree/vt_memo_date_links.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QLocale>
#include <QTextBlock>

#include "common/ui/controls/date_time_picker_ex.h"
#include "common/ui/model/language_locale.h"
#include "common/ui/virtual_tree/vt_linked_editor.h"

namespace kx {

// ---- memo --------------------------------------------------------------------

using TVTMemoEx = TLinkedEditor<QPlainTextEdit>;

namespace {
QPlainTextEdit* Memo(QWidget* editor) { return static_cast<QPlainTextEdit*>(editor); }
}  // namespace

TMemoEditLinkEx::TMemoEditLinkEx(TColor color, bool border, bool wordWrap, TScrollStyle scrollBars,
                                 const std::string& text, int width, int height)
    : TVTEditLinkBase(new TVTMemoEx), initialText_(text), width_(width), height_(height) {
    color_ = color;
    border_ = border;
    QPlainTextEdit* memo = Memo(editor_);
    memo->setLineWrapMode(wordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    const bool vertical = wordWrap || scrollBars == ssVertical || scrollBars == ssBoth;
    const bool horizontal = !wordWrap && (scrollBars == ssHorizontal || scrollBars == ssBoth);
    memo->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    memo->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    memo->setFrameShape(border ? QFrame::StyledPanel : QFrame::NoFrame);
}

std::shared_ptr<TMemoEditLinkEx> TMemoEditLinkEx::Create(TColor color, bool border, bool, bool wordWrap,
                                                         TScrollStyle scrollBars, const std::string& text, int width,
                                                         int height) {
    return std::shared_ptr<TMemoEditLinkEx>(
        new TMemoEditLinkEx(color, border, wordWrap, scrollBars, text, width, height));
}

bool TMemoEditLinkEx::PrepareEdit(TVirtualStringTree* tree, PVirtualNode node, int column) {
    if (!TVTEditLinkBase::PrepareEdit(tree, node, column)) return false;
    Memo(editor_)->setPlainText(
        QString::fromStdString(initialText_.empty() ? tree->Text(node, column) : initialText_));
    Memo(editor_)->document()->setModified(false);
    return true;
}

std::string TMemoEditLinkEx::EditorText() const { return Memo(editor_)->toPlainText().toStdString(); }
void TMemoEditLinkEx::SetEditorText(const std::string& text) { Memo(editor_)->setPlainText(QString::fromStdString(text)); }
bool TMemoEditLinkEx::Modified() const { return editor_ && Memo(editor_)->document()->isModified(); }
void TMemoEditLinkEx::SelectAll() { Memo(editor_)->selectAll(); }

void TMemoEditLinkEx::SetBounds(QRect r) {
    if (stopping_ || !editor_) return;
    r = ClampOrSpan(r);
    if (width_ != 0) r.setWidth(width_);
    if (height_ != 0) r.setHeight(height_);
    if (!border_) r.setBottom(r.bottom() - 1);
    editor_->setGeometry(r);
}

bool TMemoEditLinkEx::EditorKey(QKeyEvent* e) {
    QPlainTextEdit* memo = Memo(editor_);
    QTextCursor cursor = memo->textCursor();
    const int length = memo->toPlainText().size();
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!(e->modifiers() & Qt::ControlModifier)) return false;  // a new line
        return TVTEditLinkBase::EditorKey(e);
    case Qt::Key_Up:
        if (cursor.blockNumber() != 0) return false;
        if (cursor.position() != 0) {
            cursor.setPosition(0);
            memo->setTextCursor(cursor);
            return true;
        }
        LeaveVertically(-1, false);
        return true;
    case Qt::Key_Down:
        if (cursor.blockNumber() != memo->document()->blockCount() - 1) return false;
        if (cursor.position() < length - 1) {
            cursor.setPosition(length - 1);
            memo->setTextCursor(cursor);
            return true;
        }
        LeaveVertically(1, false);
        return true;
    case Qt::Key_Escape: return TVTEditLinkBase::EditorKey(e);
    default: return false;
    }
}

// ---- date ----------------------------------------------------------------------

using TVTDateTimeEx = TLinkedEditor<TDateTimePickerEx>;

TDateTimeLinkEx::TDateTimeLinkEx(TColor color, TDateTime value, bool date, bool time, const std::string& format)
    : TVTEditLinkBase(new TVTDateTimeEx), value_(value) {
    color_ = color;
    if (!format.empty()) {
        format_ = format;
        timeOnly_ = format.find('d') == std::string::npos && format.find('D') == std::string::npos;
    } else if (date && time) {
        format_.clear();
    } else if (date) {
        format_ = SystemShortDateFormat();
    } else if (time) {
        format_ = "HH:mm:ss";
        timeOnly_ = true;
    }
}

std::shared_ptr<TDateTimeLinkEx> TDateTimeLinkEx::Create(TColor color, TDateTime value, bool date, bool time,
                                                         const std::string& format) {
    return std::shared_ptr<TDateTimeLinkEx>(new TDateTimeLinkEx(color, value, date, time, format));
}

bool TDateTimeLinkEx::PrepareEdit(TVirtualStringTree* tree, PVirtualNode node, int column) {
    if (!TVTEditLinkBase::PrepareEdit(tree, node, column)) return false;
    TDateTimePickerEx* picker = EditorAs<TDateTimePickerEx>(editor_);
    picker->TimeKind = timeOnly_;
    if (!format_.empty()) picker->SetFormatString(format_);
    if (value_ == 0) value_ = Now();  // the cell text is not read
    picker->SetDateTime(value_);
    return true;
}

bool TDateTimeLinkEx::BeginEdit() {
    if (!TVTEditLinkBase::BeginEdit()) return false;
    TDateTimePickerEx* picker = EditorAs<TDateTimePickerEx>(editor_);
    picker->setCurrentSectionIndex(0);
    picker->setSelectedSection(picker->sectionAt(0));
    return true;
}

std::string TDateTimeLinkEx::StandardText(TDateTime value) {
    const DateTimeParts p = DecodeDateTime(value);
    QString text = QLocale().toString(QDate(p.year, p.month, p.day), ShortDatePattern());
    if (p.hour || p.minute || p.second)
        text += " " + QLocale().toString(QTime(p.hour, p.minute, p.second), QLocale::LongFormat);
    return text.toStdString();
}

std::string TDateTimeLinkEx::EditorText() const {
    return StandardText(EditorAs<TDateTimePickerEx>(editor_)->DateTime());
}
bool TDateTimeLinkEx::Modified() const { return editor_ && EditorAs<TDateTimePickerEx>(editor_)->DateTime() != value_; }

void TDateTimeLinkEx::SetBounds(QRect r) {
    if (stopping_ || !editor_) return;
    r = ClampOrSpan(r);
    r.adjust(-3, -2, timeOnly_ ? 2 : 3, timeOnly_ ? 1 : 2);
    editor_->setGeometry(r);
}

bool TDateTimeLinkEx::EditorKey(QKeyEvent* e) {
    if (EditorAs<TDateTimePickerEx>(editor_)->CalendarDropped()) return false;
    TVirtualStringTree* tree = tree_;
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        tree->viewport()->update();
        if (tree->EndEditNode()) tree->setFocus(Qt::OtherFocusReason);
        return true;
    case Qt::Key_Escape:
        tree->CancelEditNode();
        tree->setFocus(Qt::OtherFocusReason);
        return true;
    case Qt::Key_Up: LeaveVertically(-1, true); return true;
    case Qt::Key_Down:
        if (e->modifiers() & Qt::AltModifier) return false;
        LeaveVertically(1, true);
        return true;
    default: return false;
    }
}

bool TDateTimeLinkEx::AcceptOnLeave() const { return AutoAccept(); }

void TDateTimeLinkEx::EditorDestroyed() {
    if (AcceptOnLeave()) tree_->SetText(node_, column_, EditorAs<TDateTimePickerEx>(editor_)->text().toStdString());
    editor_ = nullptr;
}

}  // namespace kx
