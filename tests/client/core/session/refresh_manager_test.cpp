#include "client/core/session/refresh_manager.h"

#include <gtest/gtest.h>

#include <QTimer>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "client/core/options/app_exception.h"
#include "support/qt/qt_wait.h"

namespace kx {
namespace {

// Windows on the bus: each records what it received and answers with
// the status it is told to.
class RefreshBusTest : public ::testing::Test {
protected:
    struct Window {
        int status = 1;
        std::vector<int> kinds;     // every delivery
        std::vector<int> accepted;  // deliveries answered other than busy
        std::function<void(const TRefreshEvent&)> during;
    };

    void SetUp() override {
        test::QtApp();
        SetAppExceptionHandler([this](const std::exception& e, const void*) { reported.push_back(e.what()); });
    }
    void TearDown() override { SetAppExceptionHandler({}); }

    void Listen(Window& w, TRefreshManager& manager) {
        manager.AddListener(&w, [&w](const TRefreshEvent& e, int, int& status) {
            w.kinds.push_back(e.Key.Kind);
            if (w.during) w.during(e);
            status = w.status;
            if (status != 2) w.accepted.push_back(e.Key.Kind);
        });
    }
    static TRefreshEvent Event(const void* sender, int kind) {
        return {sender, rstWindow, TDataKey::Whole(nullptr, kind)};
    }

    TRefreshManager root;
    TRefreshManager child{&root};
    Window a, b, c;
    std::vector<std::string> reported;
};

TEST_F(RefreshBusTest, TheSenderIsSkippedAndEveryOtherGetsOneCopy) {
    Listen(a, root);
    Listen(b, child);
    Listen(c, root);
    EXPECT_TRUE(child.Broadcast(Event(&a, 3)));
    EXPECT_TRUE(a.kinds.empty());
    EXPECT_EQ(b.kinds, std::vector<int>{3});
    EXPECT_EQ(c.kinds, std::vector<int>{3});
    EXPECT_EQ(root.Counter(), 1);
}

TEST_F(RefreshBusTest, AWholeKindKeyArrivesAsAnEmptyRecordList) {
    TDataKey received;
    root.AddListener(&b, [&](const TRefreshEvent& e, int, int& status) {
        received = e.Key;
        status = 1;
    });
    root.Broadcast(Event(&a, 5));
    EXPECT_TRUE(received.Keys.empty());
    EXPECT_FALSE(received.AllKeys);
}

TEST_F(RefreshBusTest, EqualBroadcastsToABusyListenerArriveOnce) {
    Listen(a, root);
    b.status = 2;
    // b stays busy until a window message frees it; the second, equal
    // broadcast is made while the first still waits for b.
    b.during = [&](const TRefreshEvent&) {
        if (b.kinds.size() == 1) {
            QTimer::singleShot(1, [&] { root.Broadcast(Event(&a, 4)); });
            QTimer::singleShot(1, [&] { b.status = 1; });
        }
    };
    Listen(b, root);
    root.Broadcast(Event(&a, 4));
    EXPECT_EQ(b.accepted, std::vector<int>{4});
    EXPECT_GE(b.kinds.size(), 2u);  // busy tries first
}

TEST_F(RefreshBusTest, AClosedListenerNeverGetsItsWaitingCopy) {
    b.during = [&](const TRefreshEvent&) { root.RemoveListener(&c); };
    Listen(b, root);
    Listen(c, root);
    root.Broadcast(Event(&a, 1));
    EXPECT_EQ(b.kinds.size(), 1u);
    EXPECT_TRUE(c.kinds.empty());
}

TEST_F(RefreshBusTest, ARaisingHandlerIsReportedAndGetsNoSecondCopy) {
    b.during = [](const TRefreshEvent&) { throw std::runtime_error("boom"); };
    b.status = 2;
    Listen(b, root);
    Listen(c, root);
    root.Broadcast(Event(&a, 2));
    EXPECT_EQ(b.kinds.size(), 1u);
    EXPECT_EQ(c.kinds.size(), 1u);
    EXPECT_EQ(reported, std::vector<std::string>{"boom"});
}

TEST_F(RefreshBusTest, ABroadcastInsideAHandlerDeliversEveryCopyExactlyOnce) {
    Window d;
    // a announces kind 7 while handling kind 1; b then gets both, c too,
    // and a's own announcement never comes back to it.
    a.during = [&](const TRefreshEvent&) {
        if (a.kinds.size() == 1) root.Broadcast(Event(&a, 7));
    };
    b.during = [&](const TRefreshEvent&) {
        if (b.kinds.size() == 1) root.Broadcast(Event(&b, 1));  // equal kind, other sender
    };
    Listen(a, root);
    Listen(b, root);
    Listen(c, root);
    Listen(d, root);
    root.Broadcast(Event(&d, 1));
    std::map<int, int> counts;
    for (int k : c.kinds) ++counts[k];
    EXPECT_EQ(counts, (std::map<int, int>{{1, 2}, {7, 1}}));
    EXPECT_EQ(a.kinds, (std::vector<int>{1, 1}));
    EXPECT_EQ(b.kinds, (std::vector<int>{1, 7}));
    EXPECT_EQ(d.kinds, (std::vector<int>{7, 1}));
}

TEST_F(RefreshBusTest, WindowsUnderTheMainManagerHearEachOtherAndOutliveIt) {
    auto main = std::make_unique<TRefreshManager>();
    SetMainRefreshManager(main.get());
    TRefreshManager editor(MainRefreshManager());
    TRefreshManager list(MainRefreshManager());
    EXPECT_EQ(list.Parent(), main.get());
    Listen(a, editor);
    Listen(b, list);
    editor.Broadcast(Event(&a, 14));
    EXPECT_EQ(b.kinds, std::vector<int>{14});
    // Windows freed after the main window find no manager above them.
    main.reset();
    EXPECT_EQ(MainRefreshManager(), nullptr);
    EXPECT_EQ(list.Parent(), nullptr);
    list.RemoveListener(&b);
    EXPECT_TRUE(list.Broadcast(Event(&b, 1)));
}

}  // namespace
}  // namespace kx
