/*
 * Checks how pooled work is classified by strings alone: which command names count as reading,
 * which error text means that a write was refused, and which SQL names a monitoring table. The
 * list of reading commands is compared with the table of worker commands, while a fixed set of
 * names covers the commands that must stay off it. No server or database is started, as the tested
 * functions are called directly.
 */
#include "server/runtime/pool/read_only_commands.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "server/runtime/pool/worker_commands.h"

namespace kx {
namespace {

// A misspelt name would never match a queued command and its reads would
// silently keep a read-write transaction.
TEST(ReadOnlyCommands, EveryListedNameIsAWorkerCommandOnce) {
    std::set<std::string_view> seen;
    for (std::string_view name : ReadOnlyCommands()) {
        EXPECT_NE(DefaultWorkerCommands().Find(name), nullptr) << name;
        // The second member of the pair insert returns is false for a name already in the set,
        // which is how a repeated entry shows up; the lookups on either side would pass it.
        EXPECT_TRUE(seen.insert(name).second) << name << " listed twice";
        EXPECT_TRUE(IsReadOnlyCommand(name)) << name;
    }
}

TEST(ReadOnlyCommands, WritesAndStoredSqlRunsAreNotListed) {
    for (const char* name :
         {"sqlExec", "sqlExecParams", "sqlTxt", "queryExecute", "querySetParams", "uniViewRequest", "newObject",
          "updateObjProperty", "deleteObjects", "duplicateObject", "insertClasses", "copyClass", "setConf",
          "updateSecurity", "uploadTemplate", "DuplicateSelection", "LockObject", "setLockOpt", "emptyRecycleBin",
          "Undo", "removeRecords", "changeObjectClass", "WWWCheck", "tsItemUpdate", "executeDbsScript",
          "executeDbsScriptMsg", "postObjectForm2", "InlineReport", "InlineReportAsMHT", "getObjectPreview",
          "getClassPreview", "getHomePage", "getObjectForm", "getObjectsSheet", "inlineObjectsSheet",
          "setClientLogs"})
        EXPECT_FALSE(IsReadOnlyCommand(name)) << name;
    // Names are exact, as the daemon queues them.
    EXPECT_FALSE(IsReadOnlyCommand("getobject"));
    EXPECT_FALSE(IsReadOnlyCommand(""));
}

TEST(ReadOnlyCommands, RefusalOfAWriteIsRecognised) {
    EXPECT_TRUE(IsReadOnlyRefusal("attempted update during read-only transaction"));
    // This text also speaks of a transaction, so a match on that word alone would fail here.
    EXPECT_FALSE(IsReadOnlyRefusal("lock conflict on no wait transaction"));
}

TEST(ReadOnlyCommands, StatementsOfTheMonitoringTablesAreRecognisedInAnyCase) {
    struct Case {
        const char* sql;
        bool monitoring;
    };
    // The false cases come close to the prefix: MONTH starts with the same three letters but has
    // no dollar sign, and "mo$" lacks the n.
    for (const Case& c : {Case{"select count(*) from mon$attachments", true},
                          Case{"SELECT MON$USER FROM MON$ATTACHMENTS", true},
                          Case{"select * from \"MON$STATEMENTS\" s", true},
                          Case{"select a.x from T a join Mon$Transactions t on t.id = a.id", true},
                          Case{"<P><![CDATA[select * from MON$IO_STATS]]></P>", true},
                          Case{"select 1 from rdb$database", false}, Case{"select MONTH from T", false},
                          Case{"$1 mo$", false}, Case{"", false}})
        EXPECT_EQ(ReadsMonitoringTables(c.sql), c.monitoring) << c.sql;
}

}  // namespace
}  // namespace kx
