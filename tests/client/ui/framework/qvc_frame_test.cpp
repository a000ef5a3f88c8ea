// The base frame offscreen, detached: no solution parameter, the requester
// name of its class and component, and no timer tick after it is gone.
#include "client/ui/framework/qvc_frame.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include "client/ui/framework/requester_link.h"

namespace kx {

class TfraRights : public TQVC_Frame {
    Q_OBJECT
};

namespace {

TEST(BaseFrame, ADetachedFrameLeavesTheFragmentAlone) {
    TfraRights frame;
    frame.setObjectName("fraRights1");
    EXPECT_EQ(RequesterName(frame), "TfraRights: fraRights1");
    EXPECT_EQ(frame.GetDbVersion(), 0);
    EXPECT_EQ(frame.GetOptions(), 0);
    std::string fragment = "a=1";
    FrameAddSolIdParam(frame, 1, fragment);
    EXPECT_EQ(fragment, "a=1");
    frame.SetConnection(nullptr);
    EXPECT_EQ(frame.GetConnection(), nullptr);
    EXPECT_TRUE(frame.RequesterId.empty());
}

TEST(BaseFrame, OwnedTimersStopAndLoseTheirHandlers) {
    TfraRights frame;
    auto* timer = new QTimer(&frame);
    QTimer control;
    int ticks = 0, controlTicks = 0;
    QObject::connect(timer, &QTimer::timeout, [&] { ++ticks; });
    QObject::connect(&control, &QTimer::timeout, [&] { ++controlTicks; });
    timer->start(1000);
    StopOwnedTimers(frame);
    EXPECT_FALSE(timer->isActive());
    // Started again, the frame's timer calls nothing; the other one ticks.
    timer->start(0);
    control.start(0);
    QCoreApplication::processEvents();
    EXPECT_GE(controlTicks, 1);
    EXPECT_EQ(ticks, 0);
}

}  // namespace
}  // namespace kx

#include "qvc_frame_test.moc"
