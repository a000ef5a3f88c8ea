#include "common/logging/notifier.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kx {
namespace {

struct TCalls {
    std::vector<std::string> log;
    void OnEvent(void* sender) { log.push_back(sender ? "member with sender" : "member"); }
    void OnOther(void*) { log.push_back("other"); }
};

class TSessionList {};  // a sender class for the error texts

TEST(Notifier, UndeclaredEventsAreRefused) {
    TKODListNotifier list;
    TKODNotifier session;
    TKX_SolutionNotifier none;
    TCalls calls;
    struct Case {
        TQV_Notifier* notifier;
        const char* event;
    } undeclared[] = {
        {&session, "AfterChange"},
        {&list, "Change"},       // the whole name must be declared
        {&list, "afterchange"},  // exactly
        {&list, "AfterChange\r\nBeforeDelete"},
        {&none, "AfterChange"},
    };
    for (const Case& c : undeclared) {
        try {
            c.notifier->AddListener(&calls, "L", [](void*) {}, c.event);
            ADD_FAILURE() << "registered " << c.event;
        } catch (const EAssertionFailed& e) {
            EXPECT_EQ(std::string(e.what()), std::string("Unknown Event ") + c.event);
        }
        EXPECT_EQ(c.notifier->ListenerCount(), 0u);
    }

    // Announcing: the texts name the notifier's class and the sender's.
    TSessionList sender;
    struct Announce {
        TQV_Notifier* notifier;
        bool withSender;
        const char* text;
    } announcements[] = {
        {&session, false, "Unregistered Event X for TKODNotifier"},
        {&session, true, "Unregistered Event X for TKODNotifier, sender is TSessionList"},
        {&none, false, "Unregistered Event X for TKX_SolutionNotifier"},
    };
    for (const Announce& a : announcements) {
        try {
            if (a.withSender) {
                a.notifier->Notify(&sender, "X");
            } else {
                a.notifier->Notify(nullptr, "X");
            }
            ADD_FAILURE() << a.text;
        } catch (const ENotifierError& e) {
            EXPECT_EQ(std::string(e.what()), a.text);
        }
    }
    // The announcement check is a plain search: "Change" passes and calls nobody.
    EXPECT_NO_THROW(list.Notify(nullptr, "Change"));
}

TEST(Notifier, RegistrationsAndTheirOrder) {
    TKODListNotifier n;
    TCalls calls;
    int owner2 = 0;
    n.AddListener(&calls, "first", &calls, &TCalls::OnEvent, "AfterChange");
    n.AddListener(&calls, "first", &calls, &TCalls::OnEvent, "AfterChange");   // the same: kept once
    n.AddListener(&calls, "second", &calls, &TCalls::OnEvent, "AfterChange");  // another name: twice
    n.AddListener(&calls, "first", &calls, &TCalls::OnOther, "AfterChange");   // other code
    n.AddListener(&owner2, "first", &calls, &TCalls::OnEvent, "AfterChange");  // other owner
    auto lambda = [&calls](void*) { calls.log.push_back("lambda"); };
    n.AddListener(&owner2, "l", lambda, "BeforeDelete");
    n.AddListener(&owner2, "l", lambda, "BeforeDelete");  // the same lambda: once
    n.AddListener(&owner2, "l", [&calls](void*) { calls.log.push_back("lambda 2"); }, "BeforeDelete");
    EXPECT_EQ(n.ListenerCount(), 6u);

    n.Notify(&calls, "AfterChange");
    EXPECT_EQ(calls.log, (std::vector<std::string>{"member with sender", "member with sender", "other",
                                                   "member with sender"}));
    calls.log.clear();
    n.Notify(nullptr, "BeforeDelete");
    EXPECT_EQ(calls.log, (std::vector<std::string>{"lambda", "lambda 2"}));
    calls.log.clear();
    n.Notify(nullptr, "AfterSolutionChange");  // declared, nobody listens
    EXPECT_TRUE(calls.log.empty());

    n.RemoveListeners(&owner2);
    EXPECT_EQ(n.ListenerCount(), 3u);
    n.RemoveListeners(nullptr);
    EXPECT_EQ(n.ListenerCount(), 0u);
}

TEST(Notifier, HandlersThatChangeTheListDuringAnAnnouncement) {
    TQVC_Notifier n;
    std::vector<std::string> log;
    int a = 0, b = 0, c = 0;
    n.AddListener(&a, "a", [&](void*) {
        log.push_back("a");
        n.RemoveListeners(&b);  // b drops out of this round
        n.AddListener(&c, "c", [&](void*) { log.push_back("c"); }, "ShowForm");  // waits for the next
    }, "ShowForm");
    n.AddListener(&b, "b", [&](void*) { log.push_back("b"); }, "ShowForm");
    n.Notify(nullptr, "ShowForm");
    EXPECT_EQ(log, std::vector<std::string>{"a"});
    log.clear();
    n.Notify(nullptr, "ShowForm");
    EXPECT_EQ(log, (std::vector<std::string>{"a", "c"}));
}

TEST(Notifier, AHandlerExceptionStopsTheRound) {
    TUFDForm_Notifier n;  // its parent's events and its own
    std::vector<std::string> log;
    n.AddListener(&n, "1", [&](void*) { log.push_back("1"); throw EKxError("handler failed"); }, "CloseForm");
    n.AddListener(&n, "2", [&](void*) { log.push_back("2"); }, "CloseForm");
    n.AddListener(&n, "3", [&](void*) { log.push_back("3"); }, "AfterPostForm");
    EXPECT_THROW(n.Notify(nullptr, "CloseForm"), EKxError);
    EXPECT_EQ(log, std::vector<std::string>{"1"});
    n.Notify(nullptr, "AfterPostForm");
    EXPECT_EQ(log, (std::vector<std::string>{"1", "3"}));
    EXPECT_EQ(n.ClassName(), "TUFDForm_Notifier");
}

}  // namespace
}  // namespace kx
