#include "client/ui/framework/action_panel.h"

#include <QMenu>
#include <QToolButton>

#include <algorithm>
#include <vector>

namespace kx {

TActionPanel::TActionPanel(QWidget* parent)
    : QFrame(parent), left_(new QToolButton(this)), right_(new QToolButton(this)),
      menuButton_(new QToolButton(this)), inner_(new QWidget(this)) {
    left_->setObjectName("btnScrollLeft");
    right_->setObjectName("btnScrollRight");
    menuButton_->setObjectName("btnMenu");
    inner_->setObjectName("pnlInner");
    for (QToolButton* b : {left_, right_, menuButton_}) {
        b->setAutoRaise(true);
        b->hide();
    }
    connect(left_, &QToolButton::clicked, this, [this] { ScrollLeft(); });
    connect(right_, &QToolButton::clicked, this, [this] { ScrollRight(); });
    ConfigureControls();
}

TActionPanel::~TActionPanel() { ClearActions(); }

void TActionPanel::SetMenu(QMenu* menu) {
    if (menu_ == menu) return;
    menu_ = menu;
    ConfigureControls();
    Relayout();
}

void TActionPanel::SetMenuButtonUse(bool use) {
    if (menuButtonUse_ == use) return;
    menuButtonUse_ = use;
    ConfigureControls();
    Relayout();
}

void TActionPanel::SetControlIcons(const QIcon& left, const QIcon& right) {
    leftIcon_ = left;
    rightIcon_ = right;
    ConfigureControls();
    Relayout();
}

void TActionPanel::SetControlButtonWidth(int width) {
    if (controlButtonWidth_ == width) return;
    controlButtonWidth_ = width;
    Relayout();
}

void TActionPanel::SetActionButtonWidth(int width) {
    if (actionButtonWidth_ == width) return;
    actionButtonWidth_ = width;
    ResizeButtons();
}

void TActionPanel::SetMinActionButtonWidth(int width) {
    if (minActionButtonWidth_ == width) return;
    minActionButtonWidth_ = width;
    Relayout();
}

void TActionPanel::SetActionButtonHeight(int height) {
    if (actionButtonHeight_ == height) return;
    actionButtonHeight_ = height;
    ResizeButtons();
}

void TActionPanel::SetActionButtonLayout(Qt::ToolButtonStyle layout) {
    if (buttonLayout_ == layout) return;
    buttonLayout_ = layout;
    for (TActionObject* entry : buttons_)
        if (entry->Button) entry->Button->setToolButtonStyle(layout);
    Relayout();
}

void TActionPanel::SetPaddingHorz(int padding) {
    if (paddingHorz_ == padding) return;
    paddingHorz_ = padding;
    Relayout();
}

void TActionPanel::SetPaddingVert(int padding) {
    if (paddingVert_ == padding) return;
    paddingVert_ = padding;
    Relayout();
}

int TActionPanel::ButtonWidth(QToolButton* button) const {
    // Never wider than the panel shows: a longer caption is trimmed there.
    const int room = inner_->width() > 0 ? inner_->width() : button->sizeHint().width();
    return std::max(actionButtonWidth_, std::min(button->sizeHint().width(), room));
}

void TActionPanel::ResizeButtons() {
    for (TActionObject* entry : buttons_)
        if (entry->Button) entry->Button->resize(ButtonWidth(entry->Button), actionButtonHeight_);
    Relayout();
}

// "<" and ">" show their images when given, else their captions. Without a
// menu button, ">" also opens the menu from its drop-down part.
void TActionPanel::ConfigureControls() {
    auto setFace = [](QToolButton* b, const QIcon& icon, const char* caption) {
        b->setIcon(icon);
        b->setText(icon.isNull() ? caption : QString());
    };
    setFace(left_, leftIcon_, "<");
    setFace(right_, rightIcon_, ">");
    right_->setMenu(menuButtonUse_ ? nullptr : menu_.data());
    right_->setPopupMode(menuButtonUse_ ? QToolButton::DelayedPopup : QToolButton::MenuButtonPopup);
    menuButton_->setMenu(menuButtonUse_ ? menu_.data() : nullptr);
    menuButton_->setPopupMode(QToolButton::InstantPopup);
}

// The columns as Relayout makes them, each as wide as its widest button's own
// width; only the first one while the panel asks for no more.
int TActionPanel::NaturalWidth() const {
    int width = 0, column = 0, y = 0;
    bool columnEmpty = true;
    for (const TActionObject* entry : buttons_) {
        const QToolButton* b = entry->Button;
        if (!b) continue;
        if (!columnEmpty && y + b->height() > height()) {
            if (firstColumnHint_) break;
            width += column + paddingHorz_;
            column = y = 0;
        }
        column = std::max({column, actionButtonWidth_, b->sizeHint().width()});
        y += b->height() + paddingVert_;
        columnEmpty = false;
    }
    return columnEmpty ? 0 : width + column;
}

QSize TActionPanel::sizeHint() const {
    const int menu = menuButtonUse_ ? controlButtonWidth_ : 0;
    return {NaturalWidth() + 2 * paddingHorz_ + menu, QFrame::sizeHint().height()};
}

void TActionPanel::changeEvent(QEvent* event) {
    QFrame::changeEvent(event);
    // Another font or style gives the captions other widths.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) Relayout();
}

QSize TActionPanel::minimumSizeHint() const {
    // The scroll buttons and a little of a button between them.
    return {3 * controlButtonWidth_ + 2 * paddingHorz_, QFrame::minimumSizeHint().height()};
}

void TActionPanel::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    Relayout();
}

void TActionPanel::ScrollLeft() {
    scrollOffset_ = std::max(0, scrollOffset_ - (actionButtonWidth_ + paddingHorz_));
    Relayout();
}

void TActionPanel::ScrollRight() {
    scrollOffset_ = std::min(contentWidth_, scrollOffset_ + actionButtonWidth_ + paddingHorz_);
    Relayout();
}

// The control buttons take the edges, the action buttons fill columns of
// the inner panel from its top left, shifted left by the scroll offset.
void TActionPanel::Relayout() {
    if (layingOut_) return;
    layingOut_ = true;
    const int h = height();
    int leftEdge = 0;
    int rightEdge = width();
    for (QToolButton* b : {menuButton_, right_}) {
        if (b->isHidden()) continue;
        rightEdge -= controlButtonWidth_;
        b->setGeometry(rightEdge, 0, controlButtonWidth_, h);
    }
    if (!left_->isHidden()) {
        left_->setGeometry(0, 0, controlButtonWidth_, h);
        leftEdge = controlButtonWidth_;
    }
    inner_->setGeometry(leftEdge + paddingHorz_, 0, std::max(0, rightEdge - leftEdge - 2 * paddingHorz_), h);

    int x = -scrollOffset_;
    int y = 0;
    int columnWidth = 0;
    bool columnEmpty = true;
    bool anyShown = false;
    // The buttons of a column share the width of the widest, so that every
    // caption fits. A column shows only whole: one the panel would cut is
    // reached by ">" (and the menu); only a panel narrower than its first
    // column shows that one cut rather than nothing.
    std::vector<QToolButton*> column;
    const auto closeColumn = [&] {
        const bool shown = x >= 0 && inner_->width() - x >= minActionButtonWidth_ &&
                           (x + columnWidth <= inner_->width() || !anyShown);
        for (QToolButton* b : column) {
            b->resize(columnWidth, b->height());
            b->setVisible(shown);
        }
        anyShown = anyShown || (shown && !column.empty());
        column.clear();
    };
    for (TActionObject* entry : buttons_) {
        QToolButton* b = entry->Button;
        if (!b) continue;
        if (!columnEmpty && y + b->height() > inner_->height()) {
            closeColumn();
            x += columnWidth + paddingHorz_;
            y = 0;
            columnWidth = 0;
            columnEmpty = true;
        }
        b->move(x, y);
        columnWidth = std::max(columnWidth, ButtonWidth(b));
        column.push_back(b);
        y += b->height() + paddingVert_;
        columnEmpty = false;
    }
    closeColumn();
    contentWidth_ = columnEmpty && x == -scrollOffset_ ? 0 : x + columnWidth + scrollOffset_;
    if (const int natural = NaturalWidth(); natural != naturalWidth_) {
        naturalWidth_ = natural;
        updateGeometry();
    }

    const bool canLeft = scrollOffset_ > 0;
    const bool canRight = scrollOffset_ < contentWidth_ && inner_->width() < contentWidth_ - scrollOffset_;
    left_->setEnabled(canLeft);
    right_->setEnabled(canRight);
    const bool scrolling = canLeft || canRight;
    const bool changed = left_->isHidden() == scrolling || right_->isHidden() == scrolling ||
                         menuButton_->isHidden() == menuButtonUse_;
    left_->setVisible(scrolling);
    right_->setVisible(scrolling);
    menuButton_->setVisible(menuButtonUse_);
    layingOut_ = false;
    if (changed) Relayout();
}

}  // namespace kx
