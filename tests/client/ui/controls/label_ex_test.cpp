/*
 * Sends made-up enter and leave events to a label and checks what hot tracking changes and what
 * leaving puts back. The events go through QApplication::sendEvent, which delivers them before it
 * returns, so the expectations can follow directly without an event loop.
 */
#include "client/ui/controls/label_ex.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QToolTip>

namespace kx {
namespace {

void Enter(TLabelEx& label) {
    QEnterEvent event(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(&label, &event);
}

void Leave(TLabelEx& label) {
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(&label, &event);
}

TEST(FormChooserLabelEx, LeavingRestoresTheFontItHadOnEntering) {
    TLabelEx label;
    QFont own = label.font();
    own.setPointSize(11);
    label.setFont(own);
    label.HotTrack = true;
    QFont hot = own;
    hot.setUnderline(true);
    label.HotTrackFont = hot;
    label.HotTrackCursor = QCursor(Qt::PointingHandCursor);
    label.HintColor = QColor(Qt::yellow);
    // The tooltip palette belongs to the whole application, so its colour is noted before entering
    // and has to be back after leaving.
    const QColor hintBefore = QToolTip::palette().color(QPalette::ToolTipBase);
    int entered = 0, left = 0;
    label.OnMouseEnter = [&](TLabelEx&) { ++entered; };
    label.OnMouseLeave = [&](TLabelEx&) { ++left; };

    Enter(label);
    Enter(label);  // already inside: nothing again
    EXPECT_TRUE(label.font().underline());
    EXPECT_EQ(label.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(QToolTip::palette().color(QPalette::ToolTipBase), QColor(Qt::yellow));
    // The bold set here must not reach the label: the font compared after leaving is the whole of
    // own, without underline or bold.
    label.HotTrackFont.setBold(true);  // changed while inside
    Leave(label);
    EXPECT_EQ(label.font(), own);
    EXPECT_EQ(QToolTip::palette().color(QPalette::ToolTipBase), hintBefore);
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(left, 1);
}

}  // namespace
}  // namespace kx
