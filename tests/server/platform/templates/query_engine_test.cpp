// The query engine's states and events before any statement runs: loading,
// the parameter request, cancelling and values it ignores.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/xml/xml_document.h"
#include "server/platform/templates/query_engine.h"

namespace kx {
namespace {

// CITY takes its value from $NAME, so it stays open until something supplies NAME or CITY itself.
// SECRET is hidden and brings its own value.
constexpr const char* kWithParam =
    "<QUERY name=\"q\"><PARAMETER name=\"CITY\" kind=\"string\" value=\"$NAME\"/>"
    "<PARAMETER name=\"SECRET\" kind=\"integer\" value=\"5\" hidden=\"1\"/>"
    "<SQL>select 1 from RDB$DATABASE where :CITY = :CITY</SQL></QUERY>";

// Binds a run to a list of the events it raises, in order. The handlers capture this, so a
// Recorder has to stay where it was built and must not be copied or moved.
struct Recorder {
    TQueryRun run;
    std::vector<std::string> events;
    std::string request;

    explicit Recorder(const std::string& templateText) {
        // The template text is set before any test calls Execute, which is where it gets parsed.
        run.TemplateStream = templateText;
        TQueryEngine& e = run.Engine;
        e.OnDone = [this](TQueryEngine&, THKStreams&) { events.push_back("done"); };
        e.OnNeedParams = [this](TQueryEngine&, const std::string& r) {
            events.push_back("params");
            request = r;
        };
        e.OnError = [this](TQueryEngine&, const std::string& text) { events.push_back("error " + text); };
        e.OnCancelled = [this](TQueryEngine&) { events.push_back("cancelled"); };
    }
};

TEST(QueryEngine, WhatIsNoQueryTemplateFailsWithItsReason) {
    struct Case {
        std::string text, error;
    };
    // The last case ends in a colon and a blank because a document that does not parse adds the
    // parser's reason. The comparison is therefore by prefix.
    for (const Case& c : {Case{"<REPORT/>", "This is not a query template"},
                          Case{"", "This is not a query template"},
                          Case{"<QUERY><SQL>", "This is not a query template: "}}) {
        Recorder r(c.text);
        EXPECT_FALSE(r.run.Engine.Execute()) << c.text;
        EXPECT_TRUE(r.run.Engine.ErrorText().starts_with(c.error)) << r.run.Engine.ErrorText();
        // A failed load leaves the engine idle, and its reason goes out once, both as ErrorText
        // and as an event.
        EXPECT_EQ(r.run.Engine.State(), qesIdle);
        ASSERT_EQ(r.events.size(), 1u);
        EXPECT_EQ(r.events[0], "error " + r.run.Engine.ErrorText());
    }
}

TEST(QueryEngine, MissingValuesAreAskedForWithTheTemplatesParameters) {
    Recorder r(kWithParam);
    r.run.Engine.Storage.Location = "By city";
    r.run.Engine.Storage.User = "BOB";
    r.run.Engine.Storage.Attr = 2;
    // True here means that the run is under way, not that it has finished: the engine now waits
    // for values.
    ASSERT_TRUE(r.run.Engine.Execute());
    EXPECT_EQ(r.run.Engine.State(), qesWaitingForParams);
    EXPECT_EQ(r.events, std::vector<std::string>{"params"});
    const XmlDocument doc = XmlDocument::LoadMemory(r.request);
    EXPECT_EQ(doc.root().name(), "QUERY_PARAMS");
    EXPECT_EQ(doc.root().attr("location"), "By city");
    EXPECT_EQ(doc.root().attr("user"), "BOB");
    EXPECT_EQ(doc.root().attr("attr"), "2");
    EXPECT_EQ(doc.root().attr("QE_ID"), r.run.Engine.Id());
    // The hidden parameter is part of the request too, so whoever shows the form has to look at
    // the hidden mark.
    EXPECT_EQ(doc.root().children("PARAMETER").size(), 2u);

    // a cancelled run ignores the values and raises nothing
    r.run.Engine.Cancel();
    // Cancelling a waiting run changes the state without raising an event, unlike the cancel of an
    // idle engine in the next test.
    EXPECT_EQ(r.run.Engine.State(), qesCancelled);
    EXPECT_FALSE(r.run.Engine.SetParams("<QUERY_PARAMS><PARAMETER name=\"CITY\" value=\"x\"/></QUERY_PARAMS>"));
    EXPECT_EQ(r.events, std::vector<std::string>{"params"});
}

TEST(QueryEngine, GivenValuesNeedNoAskingAndAnIdleCancelReportsAtOnce) {
    Recorder given(kWithParam);
    // A value given by the parameter's own name replaces the open $NAME, so the engine goes past
    // asking and stops at the missing database. That error is the proof that no request was made.
    given.run.Engine.Params = "CITY=Brno";
    // no database bound: the run itself fails, after nothing was asked
    EXPECT_FALSE(given.run.Engine.Execute());
    EXPECT_EQ(given.events, std::vector<std::string>{"error The query engine has no database."});

    Recorder macro(kWithParam);
    macro.run.Engine.AdditionalParams = {"NAME=Praha"};
    // With this set the engine must not stop to ask. Execute returns false with a single event, so
    // the run ended at once and is not waiting.
    macro.run.Engine.AskNoParams = true;
    EXPECT_FALSE(macro.run.Engine.Execute());
    EXPECT_EQ(macro.events.size(), 1u) << "taken as given, not asked for";

    Recorder idle(kWithParam);
    idle.run.Engine.Cancel();
    // Nothing is running that could notice the cancel later, so the event comes from within the
    // call.
    EXPECT_EQ(idle.events, std::vector<std::string>{"cancelled"});
    // Values are accepted just while the engine waits for them; at other times the call returns
    // false.
    EXPECT_FALSE(idle.run.Engine.SetParams("<QUERY_PARAMS/>")) << "not waiting";
}

}  // namespace
}  // namespace kx
