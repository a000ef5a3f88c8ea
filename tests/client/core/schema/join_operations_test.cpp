// The class joins window's buffered operations without a server: the texts
// they send, how they read their answers, and how the buffer cuts batches
// after an operation that feeds others and skips what a failure would feed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/core/connections/connection_rec.h"
#include "client/core/net/prc_response.h"
#include "client/core/schema/join_operations.h"

namespace kx {
namespace {

std::string Dataset(const std::string& rows) { return "<?xml version=\"1.0\"?><DATASET>" + rows + "</DATASET>"; }

// A connection that records what its requesters send and answers nothing.
class JoinBuffer : public ::testing::Test {
protected:
    JoinBuffer() {
        rec.OnSendCommand = [this](TConnectionData*, const std::string& command, const std::string& params,
                                   const std::string&) {
            sent.push_back(command + " " + params);
            return refuse ? int(srRefused) : int(srQueued);
        };
    }
    // The operation's answer as the requester dispatch hands it: the
    // handler, then the requester goes idle (which fires its finish).
    static void AnswerStream(TBufOp& op, const std::string& rows) {
        TPrcResponse response;
        response.Stream = Dataset(rows);
        op.ProcessStream(response);
        op.SetState(rsIdle);
    }
    static void AnswerText(TBufOp& op, const std::string& event, const std::string& text) {
        TPrcResponse response;
        response.Event = event;
        response.Params = text;
        op.ProcessCommand(response);
        op.SetState(rsIdle);
    }
    void Save() {
        completed = false;
        buffer.OnBatch = [this](const std::vector<TBufOp*>&) { ++batches; };
        buffer.Save(&rec, nullptr, [this] { completed = true; });
    }

    TConnectionRec rec;
    std::vector<std::string> sent;
    bool refuse = false;
    TJoinBuffer buffer;
    bool completed = false;
    int batches = 0;
};

TEST_F(JoinBuffer, EveryOperationSendsItsStatement) {
    TOpShowCnt count;
    count.ClassKey = {101, 8};
    struct Case {
        std::unique_ptr<TBufOp> op;
        std::string text;
    };
    std::vector<Case> cases;
    cases.push_back({std::make_unique<TOpNewJoin>(TRPL_KEY{101, 5}, TRPL_KEY{102, 7}),
                     "sqlSelect select * from MAKE_JUNCTURE(101,5,102,7,null,null)"});
    cases.push_back({std::make_unique<TOpDelJoin>(TRPL_KEY{0, 40}), "sqlSelect select * from DELETE_JUNCTURE(0,40)"});
    cases.push_back({std::make_unique<TOpAddClass>(TRPL_KEY{0, 40}, TRPL_KEY{101, 8}),
                     "sqlSelect select * from SRV_JUNCTURE_CLASS(101,8,0,40, null)"});
    cases.push_back(
        {std::make_unique<TOpDelClass>(TRPL_KEY{0, 40}, TRPL_KEY{101, 8}), "sqlSelect select * from DELETE_JUNCTURE(101,8)"});
    cases.push_back({std::make_unique<TOpConnData>(TRPL_KEY{101, 8}, TRPL_KEY{0, 40}),
                     "sqlSelect select * from MAKE_JUNCTURE_DATA(0,40)"});
    cases.push_back({std::make_unique<TOpConnData>(TRPL_KEY{0, 40}, TRPL_KEY{}),
                     "sqlSelect select * from MAKE_JUNCTURE_DATA(0,40)"});
    cases.push_back({std::make_unique<TOpCopyClass>(TRPL_KEY{101, 5}, TRPL_KEY{102, 5}, TRPL_KEY{102, 0}),
                     "copyClass \"sKey=101,5\",\"dKey=102,5\",\"pKey=102,0\",genDKey=1,synchro=1,rights=1,children=0"});
    cases.push_back({std::make_unique<TOpCopyClass>(TRPL_KEY{101, 5}, TRPL_KEY{102, 5}, TRPL_KEY{101, 3}),
                     "copyClass \"sKey=101,5\",\"dKey=102,5\",\"pKey=102,3\",genDKey=1,synchro=1,rights=1,children=0"});
    cases.push_back({std::make_unique<TOpModifyDefParent>(TRPL_KEY{101, 8}, 1500, true),
                     "sqlExec update class_map set DEST_DEF_PARENT_ID=1500, FLAG_PARENT=1 where SOURCE_SOL_ID= 101 "
                     "and SOURCE_ID=8"});
    cases.push_back({std::make_unique<TOpModifyDefParent>(TRPL_KEY{102, -3}, 0, false),
                     "sqlExec update class_map set DEST_DEF_PARENT_ID=0, FLAG_PARENT=0 where SOURCE_SOL_ID= 102 "
                     "and SOURCE_ID=-3"});
    for (Case& c : cases) {
        sent.clear();
        c.op->SetConnection(&rec);
        c.op->Execute();
        ASSERT_EQ(sent.size(), 1u) << c.text;
        EXPECT_EQ(sent[0], c.text);
        EXPECT_FALSE(c.op->Done) << c.text;
    }
    sent.clear();
    count.SetConnection(&rec);
    count.Execute();
    EXPECT_EQ(sent.at(0), "sqlSelect select ot.SOL_ID, count(*) as CNT from object_tree ot join objects o on "
                          "o.OBJECT_ID=ot.OBJECT_ID where o.csol_id=101 and o.class_id=8 group by ot.SOL_ID");
}

TEST_F(JoinBuffer, OnlyTheExpectedAnswerIsASuccess) {
    struct Case {
        std::string what;
        std::function<std::unique_ptr<TBufOp>()> make;
        std::string event;  // empty: a stream of rows
        std::string answer;
        bool succeeded;
    };
    auto newJoin = [] { return std::make_unique<TOpNewJoin>(TRPL_KEY{101, 5}, TRPL_KEY{102, 7}); };
    auto copy = [] { return std::make_unique<TOpCopyClass>(TRPL_KEY{101, 5}, TRPL_KEY{102, 5}, TRPL_KEY{102, 0}); };
    auto parent = [] { return std::make_unique<TOpModifyDefParent>(TRPL_KEY{101, 8}, 5, true); };
    auto del = [] { return std::make_unique<TOpDelJoin>(TRPL_KEY{0, 40}); };
    const std::vector<Case> cases{
        {"new join with key", newJoin, "", "<R><NSHADOW_SOL>0</NSHADOW_SOL><NSHADOW_ID>41</NSHADOW_ID></R>", true},
        {"new join without rows", newJoin, "", "", false},
        {"new join with key 0", newJoin, "", "<R><NSHADOW_SOL>0</NSHADOW_SOL><NSHADOW_ID>x</NSHADOW_ID></R>", false},
        {"new join refused", newJoin, "commandFail", "Class 101/5 is joined already", false},
        {"copy with key", copy, "", "<R><SOL_ID>102</SOL_ID><CLASS_ID>9</CLASS_ID></R>", true},
        {"copy without rows", copy, "", "", false},
        {"copy failed", copy, "copyClassFailed", "err=denied", false},
        {"parent one row", parent, "rowsAffected", "1", true},
        {"parent no row", parent, "rowsAffected", "0", false},
        {"parent refused", parent, "commandFail", "no rights", false},
        {"parent other answer", parent, "commandWarning", "odd", false},
        {"delete join rows", del, "", "", true},
        {"delete join text", del, "rowsAffected", "1", false},
    };
    for (const Case& c : cases) {
        std::unique_ptr<TBufOp> op = c.make();
        op->SetConnection(&rec);
        op->Execute();
        if (c.event.empty())
            AnswerStream(*op, c.answer);
        else
            AnswerText(*op, c.event, c.answer);
        EXPECT_TRUE(op->Done) << c.what;
        EXPECT_EQ(op->Succeeded, c.succeeded) << c.what;
        EXPECT_EQ(op->ErrorText.empty(), c.succeeded) << c.what;
    }
    auto refused = parent();
    refused->SetConnection(&rec);
    AnswerText(*refused, "commandFail", "no rights");
    EXPECT_EQ(refused->ErrorText, "no rights");
}

TEST_F(JoinBuffer, ABatchEndsAfterAnOperationThatFeedsOthers) {
    auto* join = static_cast<TOpNewJoin*>(buffer.Append(std::make_unique<TOpNewJoin>(TRPL_KEY{101, 5}, TRPL_KEY{102, 7})));
    auto* add = static_cast<TOpAddClass*>(buffer.Append(std::make_unique<TOpAddClass>(TRPL_KEY{}, TRPL_KEY{101, 8}), join));
    auto* data = static_cast<TOpConnData*>(buffer.Append(std::make_unique<TOpConnData>(TRPL_KEY{}, TRPL_KEY{}), join));
    buffer.Append(std::make_unique<TOpDelJoin>(TRPL_KEY{0, 30}));
    Save();
    ASSERT_EQ(sent, std::vector<std::string>{"sqlSelect select * from MAKE_JUNCTURE(101,5,102,7,null,null)"});
    AnswerStream(*join, "<R><NSHADOW_SOL>0</NSHADOW_SOL><NSHADOW_ID>41</NSHADOW_ID><NSHADOW_NAME>Os</NSHADOW_NAME></R>");
    EXPECT_EQ(join->NewName, "Os");
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[1], "sqlSelect select * from SRV_JUNCTURE_CLASS(101,8,0,41, null)");
    EXPECT_EQ(sent[2], "sqlSelect select * from MAKE_JUNCTURE_DATA(0,41)");
    EXPECT_EQ(sent[3], "sqlSelect select * from DELETE_JUNCTURE(0,30)");
    EXPECT_FALSE(completed);
    for (const auto& op : buffer.Operations())
        if (!op->Done) AnswerStream(*op, "");
    EXPECT_TRUE(completed);
    EXPECT_EQ(batches, 2);
    std::string text, detail;
    EXPECT_TRUE(buffer.Summary(text, detail));
    EXPECT_EQ(text, "Operace byly provedeny.");
    EXPECT_EQ(add->JoinKey, (TRPL_KEY{0, 41}));
    EXPECT_EQ(data->NodeKey, (TRPL_KEY{0, 41}));
}

TEST_F(JoinBuffer, AFailedOperationsDependentsAreNotSent) {
    auto* join = buffer.Append(std::make_unique<TOpNewJoin>(TRPL_KEY{101, 5}, TRPL_KEY{102, 7}));
    buffer.Append(std::make_unique<TOpAddClass>(TRPL_KEY{}, TRPL_KEY{101, 8}), join);
    auto* parent = buffer.Append(std::make_unique<TOpModifyDefParent>(TRPL_KEY{102, 7}, 9, false));
    Save();
    ASSERT_EQ(sent.size(), 1u);
    AnswerText(*join, "commandFail", "Class is joined already");
    ASSERT_EQ(sent.size(), 2u) << "only the operation that does not wait for the join";
    EXPECT_EQ(sent[1].substr(0, 8), "sqlExec ");
    AnswerText(*parent, "commandFail", "no rights");
    EXPECT_TRUE(completed);
    std::string text, detail;
    EXPECT_FALSE(buffer.Summary(text, detail));
    EXPECT_EQ(text, "Některé operace selhaly.");
    EXPECT_EQ(detail,
              "TOpNewJoin: Class is joined already\n"
              "TOpAddClass: neodesláno, protože operace TOpNewJoin selhala\n"
              "TOpModifyDefParent: no rights");
}

TEST_F(JoinBuffer, ACopyUnderACopyGoesOutWithItsParentsNewKey) {
    auto* first = buffer.Append(std::make_unique<TOpCopyClass>(TRPL_KEY{101, 5}, TRPL_KEY{102, 5}, TRPL_KEY{102, 0}));
    buffer.Append(std::make_unique<TOpCopyClass>(TRPL_KEY{101, 8}, TRPL_KEY{102, 8}, TRPL_KEY{102, 5}), first);
    Save();
    ASSERT_EQ(sent.size(), 1u);
    AnswerStream(*first, "<R><SOL_ID>102</SOL_ID><CLASS_ID>77</CLASS_ID></R>");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1], "copyClass \"sKey=101,8\",\"dKey=102,8\",\"pKey=102,77\",genDKey=1,synchro=1,rights=1,children=0");
}

TEST_F(JoinBuffer, WithdrawingAnOperationTakesItOutOfItsOwnersDependents) {
    auto* join = buffer.Append(std::make_unique<TOpNewJoin>(TRPL_KEY{101, 5}, TRPL_KEY{102, 7}));
    auto* add = buffer.Append(std::make_unique<TOpAddClass>(TRPL_KEY{}, TRPL_KEY{101, 8}), join);
    buffer.Withdraw(add);
    EXPECT_TRUE(join->Dependents.empty());
    EXPECT_EQ(buffer.Count(), 1u);
}

TEST_F(JoinBuffer, AnEmptyBufferOrAnUnsentCommandCompletesAtOnce) {
    Save();
    EXPECT_TRUE(completed);
    refuse = true;
    buffer.Append(std::make_unique<TOpDelJoin>(TRPL_KEY{0, 30}));
    buffer.Append(std::make_unique<TOpDelJoin>(TRPL_KEY{0, 31}));
    Save();
    EXPECT_TRUE(completed);
    EXPECT_EQ(buffer.FailureLines().size(), 2u);
    EXPECT_FALSE(buffer.Running());
}

TEST_F(JoinBuffer, TheCountDisplaysTheRecordsPerSolution) {
    TOpShowCnt count;
    count.ClassKey = {101, 8};
    count.Name = "Faktura";
    count.SetConnection(&rec);
    count.Execute();
    EXPECT_EQ(ShowCountText(count), "pro typ objektu 101/8 Faktura nebyl nalezen žádný datový záznam.");
    count.Execute();
    AnswerStream(count, "<R><SOL_ID>101</SOL_ID><CNT>3</CNT></R><R><SOL_ID>102</SOL_ID><CNT>1</CNT></R>");
    EXPECT_EQ(ShowCountText(count), "pro typ objektu 101/8 Faktura:\nřešení 101 3 záznamů\nřešení 102 1 záznamů\n");
}

}  // namespace
}  // namespace kx
