// What the glow button takes from outside: the linked action, the context
// menu, the hint shown as its tooltip and the key tip shown while Alt is held.
#include <QCoreApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QStringList>
#include <QToolTip>

#include "client/ui/controls/glow_button.h"

namespace kx {
namespace {

// The action's image: its "imageIndex" property, -1 when it has none.
int ActionImageIndex(const QAction& action) {
    const QVariant index = action.property("imageIndex");
    return index.isValid() ? index.toInt() : -1;
}

// A bold title over the note lines; rich text also when the title is empty.
QString HintToolTip(const TAdvHintInfo& hint) {
    QStringList lines;
    if (!hint.Title.empty())
        lines << QStringLiteral("<b>%1</b>").arg(QString::fromStdString(hint.Title).toHtmlEscaped());
    for (const std::string& note : hint.Notes) lines << QString::fromStdString(note).toHtmlEscaped();
    return lines.isEmpty() ? QString() : QStringLiteral("<qt>%1</qt>").arg(lines.join(QStringLiteral("<br>")));
}

}  // namespace

// ---- the linked action ----

void TX2_GlowButton::SetAction(QAction* action) {
    if (action == action_) return;
    if (action_) {
        action_->disconnect(this);
        action_->removeEventFilter(this);
    }
    action_ = action;
    if (!action) return;
    connect(action, &QAction::changed, this, &TX2_GlowButton::ActionChanged);
    // The image index is a dynamic property, which QAction::changed misses.
    action->installEventFilter(this);
    ActionChanged();
}

void TX2_GlowButton::ActionChanged() {
    if (!action_) return;
    SetCaption(action_->text().toStdString());
    setEnabled(action_->isEnabled());
    const bool visible = action_->isVisible();
    // Without a parent, showing would open a window of its own.
    if (parentWidget() && isHidden() == visible) setVisible(visible);
    SetImageIndex(ActionImageIndex(*action_));
}

const TImageList* TX2_GlowButton::ActionImageList() const {
    return action_ && ActionImages && ActionImageIndex(*action_) >= 0 ? ActionImages : nullptr;
}

// ---- context menu and hint ----

void TX2_GlowButton::contextMenuEvent(QContextMenuEvent* e) {
    if (!PopupMenu) return QWidget::contextMenuEvent(e);
    PopupMenu->popup(e->globalPos());
}

void TX2_GlowButton::SetOfficeHint(TAdvHintInfo value) {
    officeHint_ = std::move(value);
    setToolTip(HintToolTip(officeHint_));
}

// ---- the key tip ----

void TX2_GlowButton::SetShortCutHint(const std::string& value) {
    if (value == shortCutHint_) return;
    // Alt may go to any widget of the window, so the whole application is watched.
    if (shortCutHint_.empty()) QCoreApplication::instance()->installEventFilter(this);
    shortCutHint_ = value;
    if (shortCutHint_.empty()) {
        QCoreApplication::instance()->removeEventFilter(this);
        ShowShortCutHint(false);
    }
}

QRect TX2_GlowButton::ShortCutHintRect(const QSize& tip) const {
    // The tip sits centred on the middle of its side of the button.
    const QPoint at = mapToGlobal(QPoint(0, 0));
    const int acrossX = (width() - tip.width()) / 2, acrossY = (height() - tip.height()) / 2;
    switch (ShortCutHintPos) {
    case shpLeft:
        return {at + QPoint(-tip.width() / 2, acrossY), tip};
    case shpRight:
        return {at + QPoint(width() - tip.width() / 2, acrossY), tip};
    case shpBottom:
        return {at + QPoint(acrossX, height() - tip.height() / 2), tip};
    case shpTop:
        break;
    }
    return {at + QPoint(acrossX, -tip.height() / 2), tip};
}

void TX2_GlowButton::ShowShortCutHint(bool show) {
    if (!show || shortCutHint_.empty() || !isVisible()) {
        if (shortCutHintLabel_) shortCutHintLabel_->hide();
        return;
    }
    if (!shortCutHintLabel_) {
        shortCutHintLabel_ = new QLabel(this, Qt::ToolTip | Qt::FramelessWindowHint);
        shortCutHintLabel_->setTextFormat(Qt::PlainText);
        shortCutHintLabel_->setFrameShape(QFrame::Box);
        shortCutHintLabel_->setMargin(1);
        shortCutHintLabel_->setPalette(QToolTip::palette());
        shortCutHintLabel_->setAutoFillBackground(true);
    }
    shortCutHintLabel_->setText(QString::fromStdString(shortCutHint_));
    shortCutHintLabel_->adjustSize();
    shortCutHintLabel_->setGeometry(ShortCutHintRect(shortCutHintLabel_->size()));
    shortCutHintLabel_->show();
}

bool TX2_GlowButton::eventFilter(QObject* watched, QEvent* e) {
    const QEvent::Type type = e->type();
    if (watched == action_ && type == QEvent::DynamicPropertyChange) {
        ActionChanged();
    } else if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(e);
        const auto* target = qobject_cast<QWidget*>(watched);
        if (key->key() == Qt::Key_Alt && !key->isAutoRepeat() && target && target->window() == window())
            ShowShortCutHint(type == QEvent::KeyPress);
    } else if (type == QEvent::WindowDeactivate && watched == window()) {
        ShowShortCutHint(false);
    }
    return QWidget::eventFilter(watched, e);
}

void TX2_GlowButton::hideEvent(QHideEvent* e) {
    ShowShortCutHint(false);
    QWidget::hideEvent(e);
}

}  // namespace kx
