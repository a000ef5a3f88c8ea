/*
 * Turns typing, keys and clicks on the inner buttons into actions of a drop-down list. Text
 * changes and the drop-down button are translated into a Down key with a modifier, so HandleKey is
 * the one place that opens the list. A descendant's constructor has to run Init before the handler
 * setters and SetClearVisible are used, since these reach the buttons directly. Code that sets the
 * text while the list should stay shut brackets the change with BeginChange and EndChange.
 * SetButtonWidth and ArrangeButtons call each other, and layoutRunning_ stops the circle.
 */
#include "common/ui/controls/dd_edit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>

#include "common/ui/model/component_model.h"
#include "common/ui/dialogs/message_dialog.h"

namespace kx {
namespace {

// Moves the focus after a key: into the list, or back to the edit.
const QEvent::Type kEditFocusList = static_cast<QEvent::Type>(QEvent::registerEventType());
const QEvent::Type kEditFocusParent = static_cast<QEvent::Type>(QEvent::registerEventType());

// Runs an action of an event handler: an abort ends it silently, any other
// error is shown; nothing is thrown through the event dispatch.
template <class Action>
void Guarded(Action action) {
    try {
        action();
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
        MsgDlg(mtError, e.what());
    }
}

}  // namespace

TKxCustomDropDownEdit::TKxCustomDropDownEdit(QWidget* parent) : QLineEdit(parent) {
    // A provisional right margin; SetButtonWidth replaces it once the buttons exist.
    setTextMargins(0, 0, 36, 0);
    // textChanged also fires for text set by the program, not only for typing, which is why Change
    // asks for the lock.
    connect(this, &QLineEdit::textChanged, this, [this] { Guarded([this] { Change(); }); });
}

TKxCustomDropDownEdit::~TKxCustomDropDownEdit() {
    // The popup and the buttons are children and go with the edit; the popup
    // must not call back into a half-destroyed edit.
    disconnect(this, nullptr, this, nullptr);
    // Deleted here rather than left to the child cleanup, while this class's members still exist.
    // The null pointer then tells handlers that test popup_ that there is no list any more.
    delete popup_;
    popup_ = nullptr;
}

// The action runs inside Guarded, so handlers may throw. The edit is the button's focus control
// and gets the focus back after the click.
TKxEditButton* TKxCustomDropDownEdit::MakeButton(TEditGlyph glyph, bool visible, std::function<void()> action) {
    auto* button = new TKxEditButton(this);
    button->resize(17, 17);
    button->SetFocusControl(this);
    button->Button()->Glyph = glyph;
    button->OnClick = [this, action](QObject*) { Guarded(action); };
    button->SetButtonVisible(visible);
    return button;
}

void TKxCustomDropDownEdit::Init() {
    // Reset first, so that a CreatePopup that stores nothing is caught by the check below, before
    // any button is made.
    popup_ = nullptr;
    CreatePopup();
    if (!popup_) throw EAssertionFailed("Assertion failure");
    autoFillButton_ = MakeButton(TEditGlyph::AutoItem, false, [this] {
        if (Locked() || !onAutoSelectClick_) return;
        RunHandler(onAutoSelectClick_);
    });
    newButton_ = MakeButton(TEditGlyph::NewItem, false, [this] {
        if (Locked() || !onNewClick_) return;
        RunHandler(onNewClick_);
    });
    clearButton_ = MakeButton(TEditGlyph::Clear, clearVisible_, [this] {
        if (clearVisible_) Clear();
    });
    dropDownButton_ = MakeButton(TEditGlyph::DropDown, true, [this] {
        // A click while the list is already open does nothing. Otherwise the click acts as
        // Shift+Down, which shows the list as a dialog.
        if (!IsClosed()) return;
        int key = Qt::Key_Down;
        HandleKey(dropDownButton_, key, Qt::ShiftModifier);
    });
    SetDropDownButtonHint("Zobrazí výběrový dialog");
    SetNewButtonHint("Založí nový záznam zadaného názvu");
    SetAutoSelectButtonHint("Automaticky vyplní vázaný záznam");
    SetClearButtonHint("Odstraní odkaz na vázaný záznam");
    SetButtonWidth(17);
    ArrangeButtons();
}

// The handler gets the popup as sender, not the edit or the button. After a normal return an open
// list is closed through the Escape path; an error other than an abort passes on to the Guarded
// call around the button's action and leaves the list as it is.
void TKxCustomDropDownEdit::RunHandler(const TNotifyEvent& handler) {
    try {
        handler(popup_);
    } catch (const EAbort&) {
        return;  // the drop-down stays as it was
    }
    if (IsOpen()) {
        int key = Qt::Key_Escape;
        HandleKey(this, key, Qt::NoModifier);
    }
}

void TKxCustomDropDownEdit::SetParent(QWidget* parent) {
    TKxFormBase* form = FindParentForm(parent);
    // Checked before anything is moved, so a refused parent leaves the edit where it was.
    if (form && popup_ && form != popup_->ParentForm()) throw EAssertionFailed(ComponentClassName(form));
    setParent(parent);
    // QWidget::setParent hides the widget, so it has to be shown again.
    if (parent) show();
}

void TKxCustomDropDownEdit::SetInitText(const std::string& text) {
    // Stored before setText, because the text change runs OnChange at once and a handler may read
    // InitText.
    initText_ = text;
    setText(QString::fromStdString(text));
}

void TKxCustomDropDownEdit::ApplyHint(TKxEditButton* button, std::string& field, const std::string& value) {
    if (field == value) return;
    field = value;
    if (button) button->SetHint(QString::fromStdString(value));  // an empty hint shows none
}

void TKxCustomDropDownEdit::SetDropDownButtonHint(const std::string& hint) {
    ApplyHint(dropDownButton_, dropDownButtonHint_, hint);
}
void TKxCustomDropDownEdit::SetNewButtonHint(const std::string& hint) { ApplyHint(newButton_, newButtonHint_, hint); }
void TKxCustomDropDownEdit::SetAutoSelectButtonHint(const std::string& hint) {
    ApplyHint(autoFillButton_, autoSelectButtonHint_, hint);
}
void TKxCustomDropDownEdit::SetClearButtonHint(const std::string& hint) {
    ApplyHint(clearButton_, clearButtonHint_, hint);
}

int TKxCustomDropDownEdit::ButtonWidth() const { return dropDownButton_ ? dropDownButton_->ButtonWidth() : 17; }

// Gives all four buttons the same width and reserves room for the shown ones at the right of the
// text. Each counts its width plus one pixel, less one at the end: two shown buttons of 17 give 18
// + 18 - 1 = 35.
void TKxCustomDropDownEdit::SetButtonWidth(int value) {
    if (!dropDownButton_) return;
    int margin = 0;
    for (TKxEditButton* b : {dropDownButton_, newButton_, autoFillButton_, clearButton_}) {
        b->SetButtonWidth(value);
        // isHidden tells whether the button itself was hidden, so the sum is right even before the
        // edit's window is shown; isVisible would be false then.
        if (!b->isHidden()) margin += value + 1;
    }
    if (margin > 0) --margin;
    setTextMargins(0, 0, margin, 0);
    if (!layoutRunning_) ArrangeButtons();
}

void TKxCustomDropDownEdit::SetOnNewClick(TNotifyEvent handler) {
    onNewClick_ = std::move(handler);
    newButton_->SetButtonVisible(static_cast<bool>(onNewClick_));
    newButton_->setEnabled(isEnabled());
    // The set of shown buttons may have changed, so the same width is applied again to renew the
    // text margin and the positions.
    SetButtonWidth(ButtonWidth());
}

void TKxCustomDropDownEdit::SetOnAutoSelectClick(TNotifyEvent handler) {
    onAutoSelectClick_ = std::move(handler);
    autoFillButton_->SetButtonVisible(static_cast<bool>(onAutoSelectClick_));
    autoFillButton_->setEnabled(isEnabled());
    SetButtonWidth(ButtonWidth());
}

void TKxCustomDropDownEdit::SetClearVisible(bool value) {
    clearVisible_ = value;
    clearButton_->SetButtonVisible(value);
    clearButton_->setEnabled(isEnabled());
    dropDownButton_->setEnabled(isEnabled());
    SetButtonWidth(ButtonWidth());
}

void TKxCustomDropDownEdit::SetFlat(bool value) {
    flat_ = value;
    setFrame(!value);
    for (TKxEditButton* b : {dropDownButton_, newButton_, autoFillButton_, clearButton_}) {
        if (b) {
            b->Button()->Flat = value;
            b->Button()->update();
        }
    }
    ArrangeButtons();
}

void TKxCustomDropDownEdit::SetEtched(bool value) {
    if (etched_ == value) return;
    etched_ = value;
    for (TKxEditButton* b : {dropDownButton_, newButton_, autoFillButton_, clearButton_}) {
        if (b) b->Button()->SetEtched(value);
    }
    update();
}

// The lock is a counter, so pairs may nest; the edit is unlocked when the last EndChange brings it
// back to 0.
void TKxCustomDropDownEdit::BeginChange() { ++changeLock_; }
void TKxCustomDropDownEdit::EndChange() { --changeLock_; }

void TKxCustomDropDownEdit::Clear() {
    // If there was text, this already runs Change, which when unlocked may open the list and
    // search for the empty text before the empty acceptance is reported.
    clear();
    if (!Locked()) {
        popup_->AcceptEmpty();
        setModified(true);
    }
}

bool TKxCustomDropDownEdit::IsOpen() const { return popup_ && popup_->State() == ddsOpen; }
bool TKxCustomDropDownEdit::IsClosed() const { return popup_ && popup_->State() == ddsClosed; }

QPoint TKxCustomDropDownEdit::DropPoint() const { return mapToGlobal(QPoint(0, height())); }

// Alt+Down opens the list and keeps the focus in the edit, Shift+Down runs it as a dialog, and
// plain Down opens it if needed and moves the focus into it. Down with Ctrl alone is left to the
// caller. While locked no action is taken, yet the keys are still swallowed. Enter is swallowed
// even when there is nothing to accept, so QLineEdit does not see it.
void TKxCustomDropDownEdit::HandleKey(QObject*, int& key, Qt::KeyboardModifiers shift) {
    const bool locked = Locked();
    if (key == Qt::Key_Escape && IsOpen()) {
        if (!locked) popup_->Close();
        key = 0;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (popup_->CanAccept() && !locked) popup_->Accept();
        key = 0;
    }
    if (key != Qt::Key_Down) return;
    const QPoint p = DropPoint();
    // Arrow keys can carry the keypad flag, with which the comparison with NoModifier below would
    // fail.
    shift &= ~Qt::KeypadModifier;
    if (shift & Qt::AltModifier) {
        if (!IsClosed()) return;
        if (!locked) popup_->DropDownNonBlocking(this, p.x(), p.y(), width(), popup_->height(), true);
        key = 0;
        // Posted, not called directly, so the focus moves only after the event in progress has
        // been handled.
        if (!locked) QCoreApplication::postEvent(this, new QEvent(kEditFocusParent));
    } else if (shift & Qt::ShiftModifier) {
        if (!IsClosed()) return;
        if (!locked && popup_->ShowAsDialog(this, p.x(), p.y(), width(), popup_->height()) == mrOk) popup_->Accept();
        key = 0;
    } else if (shift == Qt::NoModifier) {
        if (IsClosed() && !locked) popup_->DropDownNonBlocking(this, p.x(), p.y(), width(), popup_->height(), false);
        if (!locked) QCoreApplication::postEvent(this, new QEvent(kEditFocusList));
        key = 0;
    }
}

void TKxCustomDropDownEdit::Change() {
    if (!popup_) return;
    // Opening comes before OnChange and the search, so the first typed character already filters
    // the list. Alt is used because the focus has to stay in the edit for further typing.
    if (!Locked() && IsClosed()) {
        int key = Qt::Key_Down;
        HandleKey(this, key, Qt::AltModifier);
    }
    if (OnChange) OnChange(this);
    if (!Locked() && IsOpen()) popup_->StartSearch(text().toStdString());
}

void TKxCustomDropDownEdit::EditFocus(bool toParent) {
    if (!popup_) return;
    if (toParent) {
        if (TKxFormBase* form = popup_->ParentForm()) form->activateWindow();
        setFocus(Qt::OtherFocusReason);
        return;
    }
    popup_->activateWindow();
    QWidget* target = popup_->ActiveControl();
    // Without an active control, the focus chain is followed from the popup to the first enabled
    // widget that takes Tab. The chain is a ring, so coming back to the popup ends the search and
    // the popup itself gets the focus.
    for (QWidget* w = popup_->nextInFocusChain(); !target && w && w != popup_; w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled()) target = w;
    }
    (target ? target : popup_)->setFocus(Qt::OtherFocusReason);
}

bool TKxCustomDropDownEdit::event(QEvent* e) {
    if (e->type() == kEditFocusList || e->type() == kEditFocusParent) {
        EditFocus(e->type() == kEditFocusParent);
        return true;
    }
    return QLineEdit::event(e);
}

void TKxCustomDropDownEdit::keyPressEvent(QKeyEvent* e) {
    int key = e->key();
    Guarded([&] { HandleKey(this, key, e->modifiers()); });
    if (key == 0) {
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void TKxCustomDropDownEdit::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    // A mouse click is left out so that the caret stays where the user clicked.
    if (AutoSelect && e->reason() != Qt::MouseFocusReason) selectAll();
    update();
}

void TKxCustomDropDownEdit::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    update();
    // Leaving for another control of the same window ends an open list;
    // moving into the list's own window does not.
    if (!popup_ || e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason) return;
    QWidget* now = QApplication::focusWidget();
    // With no focus widget at all the list is cancelled too.
    if (now && now->window() != window()) return;
    Guarded([this] { popup_->Cancel(); });
}

void TKxCustomDropDownEdit::changeEvent(QEvent* e) {
    QLineEdit::changeEvent(e);
    if (e->type() == QEvent::EnabledChange) {
        for (TKxEditButton* b : {dropDownButton_, newButton_, autoFillButton_, clearButton_}) {
            if (b) b->setEnabled(isEnabled());
        }
    } else if (e->type() == QEvent::FontChange) {
        // The least height is computed from the font, so a new font may force the edit to grow.
        ArrangeButtons();
    }
}

void TKxCustomDropDownEdit::resizeEvent(QResizeEvent* e) {
    QLineEdit::resizeEvent(e);
    ArrangeButtons();
}

void TKxCustomDropDownEdit::ArrangeButtons() {
    if (!dropDownButton_ || layoutRunning_) return;
    const int h = fontMetrics().height();
    const int s = QFontMetrics(QApplication::font()).height();
    // A quarter of the smaller of the two font heights is added: with 16 for both, the edit is at
    // least 20 high.
    const int minimum = h + std::min(h, s) / 4;
    if (height() < minimum) {
        resize(width(), minimum);  // the resize arranges again
        return;
    }
    layoutRunning_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{layoutRunning_};
    // For a height of 21 and a width of 200, the boxed case gives a size of 17 and a first left of
    // 179, ending 4 pixels before the right edge. The flat case gives 21 and also 179, flush with
    // the edge.
    const bool boxed = BorderSingle && Ctl3D;
    const int a = boxed ? 0 : (flat_ ? 0 : 2);
    const int b = boxed ? 4 : a;
    const int size = boxed ? height() - b : height() - 2 * a;
    // All buttons share one width, so one of them is enough to compare. This has to precede
    // setGeometry, since a button panel forces its own stored width back.
    if (size != clearButton_->ButtonWidth()) SetButtonWidth(size);
    const int buttonHeight = height() - 2 * a - (boxed ? 4 : 0);
    int left = width() - size - a - b;
    // Placed from right to left, so the clear button is outermost; a hidden button leaves no gap.
    for (TKxEditButton* button : {clearButton_, newButton_, autoFillButton_, dropDownButton_}) {
        if (button->isHidden()) continue;
        button->setGeometry(left, a, size, buttonHeight);
        left -= size;
    }
}

}  // namespace kx
