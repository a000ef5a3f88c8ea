#include "server/runtime/daemon/io_threads.h"

#include <gtest/gtest.h>

#include <asio/post.hpp>

#include <functional>
#include <future>
#include <vector>

namespace kx {
namespace {

// Runs call on the thread and waits for it.
void OnThread(TIoThread& thread, const std::function<void()>& call) {
    std::promise<void> done;
    asio::post(thread.IoContext(), [&] {
        call();
        done.set_value();
    });
    done.get_future().wait();
}

// While a thread stays awake for the server's only awaited answer it goes on
// running what its other sessions and the workers post to it, in order.
TEST(IoThreads, AThreadAwaitingALoneAnswerRunsWhatIsPostedInOrder) {
    TIoThreads threads(1);
    TIoThread& thread = threads.At(0);
    for (const int awaited : {1, 2}) {
        OnThread(thread, [&] {
            for (int i = 0; i < awaited; ++i) thread.AwaitAnswer();
        });
        std::vector<int> ran;
        std::promise<void> last;
        for (int i = 0; i < 100; ++i) {
            asio::post(thread.IoContext(), [&, i] {
                ran.push_back(i);
                if (i == 99) last.set_value();
            });
        }
        last.get_future().wait();
        ASSERT_EQ(ran.size(), 100u) << awaited;
        for (int i = 0; i < 100; ++i) EXPECT_EQ(ran[static_cast<size_t>(i)], i) << awaited;
        // More answers than awaited (a session that dropped its work) count as none.
        OnThread(thread, [&] { thread.AnswersCame(awaited + 5); });
    }
}

// Joining never waits for an answer a thread stays awake for.
TEST(IoThreads, JoinEndsAThreadThatAwaitsAnAnswer) {
    for (const int count : {1, 3}) {
        TIoThreads threads(count);
        for (size_t i = 0; i < threads.Count(); ++i) OnThread(threads.At(i), [&] { threads.At(i).AwaitAnswer(); });
        threads.Join();
        for (size_t i = 0; i < threads.Count(); ++i) EXPECT_TRUE(threads.At(i).IoContext().stopped()) << count;
    }
}

}  // namespace
}  // namespace kx
