// The daemon's routing table against the protocol's list of command names:
// every name routes (whatever its letter case), the ten commands of the gate
// and one further hash pass before login, data-stream commands are read as
// such, and the commands known only by their hash route too.
#include <gtest/gtest.h>

#include <asio/io_context.hpp>

#include <string>
#include <vector>

#include "common/text/text_case.h"
#include "server/runtime/daemon/command_hash.h"
#include "server/runtime/routing/queued_routes.h"
#include "server/runtime/routing/server_commands.h"
#include "server/runtime/daemon/session_commands.h"
#include "server/runtime/daemon/tcp_daemon.h"

namespace kx {
namespace {

// Asks the daemon's routing table for names and hashes and compares the flags and handlers of the
// routes it returns. The fixture builds a daemon that is not started, constructs TServerCommands
// on it, adds the session commands and then binds routes to the filled table. Each of these
// members needs the ones before it, so their declaration order has to stay. The name lists sort
// commands into three groups, and both route tests walk the same lists. The last test covers the
// parameter rewriting of SetConfParams and needs no daemon.
class CommandRoutes : public ::testing::Test {
protected:
    asio::io_context io;
    TTcpDaemon daemon{io, TDaemonSettings{}, {}, "banner", "version"};
    TServerCommands commands{daemon};
    // The initializer runs after daemon and commands are constructed, because members are
    // initialised in declaration order. Moved above daemon, the lambda would use an object that
    // does not exist yet. The reference is const, so a test can look routes up but not add any.
    const TCommandRoutes& routes = [this]() -> const TCommandRoutes& {
        AddSessionCommands(daemon.Routes());
        return daemon.Routes();
    }();
};

// Commands a client may send before it has logged in. The size of this list is also the expected
// total in the hash test, so a new command of the gate has to be entered here or that test will
// not cover it.
const std::vector<std::string> kBeforeLogin = {"login", "checkVersions", "getDBList", "downloadUpdate",
                                               "getSessionID", "getGui", "setGui", "getCompressedStreams",
                                               "setCompressedStreams", "disconnect"};

// Commands that need a login and have a line handler but no stream handler. The names keep the
// mixed letter case of the protocol, for example GetClassDetail beside getClass; the lookup has to
// cope with that.
const std::vector<std::string> kLineCommands = {
    // answered by the daemon after login
    "logout", "getClients", "getClient", "getVersion", "getDateTime", "hasTemplatesInfo", "startTransaction",
    "commitTransaction", "rollbackTransaction", "sqlExec", "deleteSelection", "deleteTemplate", "cxQueryBreak",
    "schedForceCheck", "cxQueryExecute", "sqlSelect", "sqlSelectAsTXT", "deleteTheme", "isUserAdmin",
    "getSecurityGroups", "getAvailableUsers", "getSecurityForRecord", "getNewFormInfo", "getBOInfo",
    "storeCardTransfer", "storeCardDeliver", "storeCardSplit", "intervalTransfer", "intervalSplit",
    "getObjectKeyByPath", "GetClassDetail", "getDeletedObjectsBinary", "getDatabaseInfo", "getTypeLibCompInfo", "tsp",
    "getWWWVersionInfo", "WWWCheck", "WWWDownload",
    // queued to the pool
    "changeObjectClass", "changeObjectIndex", "copyClass", "deleteClass", "deleteIcon", "deleteObject",
    "deleteProperty", "deleteRelation", "duplicateObject", "duplicateSelection", "duplicateTemplate",
    "emptyRecycleBin", "getAllObjectForms", "getAllObjectPreviews", "getClass", "getClassChildren",
    "getClassFullName", "getClassPath", "getClassPreview", "getClassProperties", "getClassRelations",
    "getClassSelect", "getClassThemes", "getConf", "getDataBinaryCrc", "getDBInfo", "getExtendedInfo",
    "getFilterAvailableColumns", "getHistoryForObject", "getHomePage", "getHomePageTemplates", "getIcons",
    "getLockList", "getLockOpt", "getObject", "getObjectChildren", "getObjectForm", "getObjectFullName",
    "getObjectPath", "getObjectPreview", "getObjectProperties", "getObjectProperty", "getObjectPropertyHist",
    "getObjectRelations", "getObjectSysEdit", "getObjPropBinary", "getObjPropBinaryHist", "getProperties",
    "getPropertyDefForObject", "getPropertyDefForRelation", "getPropertyThemes", "getPropertyValues", "getRecVer",
    "getRecycleBin", "getRegList", "getRegListTypes", "getRelationDefForObject", "getRelationProperties",
    "getRelationProperty", "getRelationPropertyHist", "getRelations", "getRelationThemes", "getRelPropBinary",
    "getRelPropBinaryHist", "getReminders", "getSecurity", "getSelectionItem", "getSelectionList", "getServerLog",
    "getSolutionList", "getTemplate", "getTemplateHeaders", "getThemes", "getUndoList", "inlineObjectsSheet",
    "inlineReport", "inlineReportAsMHT", "linkObjectsRelation", "LockObject", "moveClass", "moveObject",
    "newObject", "removeClass", "removeObject", "removeProperty", "removeRelation", "search", "searchClass",
    "setConfValue", "setDBInfo", "setLockOpt", "synchroClassChildren", "synchroClassObjects", "synchroDefs",
    "undo", "unlinkObjectsRelation", "UnLockObject"};

// Commands that need a login and have a stream handler but no line handler. updateLocks is in
// neither this list nor the one above, because its route carries both handlers and is checked by
// itself.
const std::vector<std::string> kStreamCommands = {
    "AddObjectsProperty", "ChangeObjectsClass", "changeObjectsIndex", "ChangeObjectsProperty",
    "ChangeObjectsRelation", "deleteClasses", "deleteIcons", "deleteObjectHistory", "deleteObjects",
    "DeleteObjectsProperty", "DeleteObjectsRelation", "deleteProperties", "deleteRelations", "duplicateObjects",
    "executeDbsScript", "executeDbsScriptMsg", "getClassChildrenByThemes", "getIconsLargeKeys",
    "getObjectChildrenByThemes", "getObjectsDetails", "GetObjectsPropList", "GetObjectsRelationList",
    "getObjectsSheet", "getObjectSysEditByThemes", "getPropertiesByThemes", "getRelationsByThemes",
    "getTemplatesInfo", "inlineObjectsSheetEx", "inlineReportAsMHTEx", "inlineReportEx", "insertClasses",
    "insertIcons", "insertProperties", "insertRelations", "linkObjectsRelations", "moveClasses", "moveObjects",
    "postObjectForm2", "removeClasses", "removeObjects", "removeProperties", "removeRelations", "removeRecords",
    "restoreRecords", "RenameObjects", "setClientLogs", "setConfBin", "setConfSection", "sqlExecParams",
    "sqlSelectParams", "sqlScript", "tsGroupsRequest", "tsItemsRequest", "tsItemUpdate", "unlinkObjectsRelations",
    "updateClasses", "updateIcons", "updateObjDataBinary", "updateRelDataBinary", "updateObjects",
    "updateObjProperty", "updateProperties", "updateRelations", "updateRelProperty", "updateSecurity",
    "uploadSelection", "uploadTemplate", "uploadTypeLibScheme", "cxQuerySetParams", "sqlTxt", "addGroupsToUser",
    "addUser", "addUsersToGroup", "copySecurityRights", "deleteThemes", "deleteUsers", "insertSecurityGroup",
    "insertThemes", "removeGroupsFromUser", "removeSecurityGroups", "removeUsersFromGroup", "setExtraOptions",
    "setSecurityForRecords", "updateSecurityGroup", "updateThemes", "updateUser", "postObjectForm",
    "storeCardDepot", "getImportFromTypeLibScript", "importFromTypeLib", "publishShortcuts", "tspStream", "writeObjects",
    "uniViewRequest"};

// Each list is looked up in a different letter case: the first in upper case, the second in lower
// case and the third as spelled. Together they show that case does not matter without trying each
// name three ways.
TEST_F(CommandRoutes, EveryNameOfTheProtocolRoutesAsItsKindInAnyLetterCase) {
    for (const std::string& name : kBeforeLogin) {
        const TCommandRoute* route = routes.Find(AsciiUpperCase(name));
        // ASSERT rather than EXPECT, since the next lines dereference the route; a missing name
        // ends the test here and is printed.
        ASSERT_NE(route, nullptr) << name;
        EXPECT_TRUE(route->BeforeLogin) << name;
        EXPECT_TRUE(route->OnLine) << name;
    }
    for (const std::string& name : kLineCommands) {
        const TCommandRoute* route = routes.Find(AsciiLowerCase(name));
        ASSERT_NE(route, nullptr) << name;
        EXPECT_FALSE(route->BeforeLogin) << name;
        // An unset handler converts to false, so this demands exactly one of the two. A line
        // command that also had a stream handler could have a number in its parameters taken for
        // the size of data to follow.
        EXPECT_TRUE(route->OnLine && !route->OnStream) << name;
    }
    for (const std::string& name : kStreamCommands) {
        const TCommandRoute* route = routes.Find(name);
        ASSERT_NE(route, nullptr) << name;
        EXPECT_FALSE(route->BeforeLogin) << name;
        EXPECT_TRUE(route->OnStream && !route->OnLine) << name;
    }
    // a lock update is a data stream only when its parameter text is just the size
    const TCommandRoute* locks = routes.Find("UPDATELOCKS");
    ASSERT_NE(locks, nullptr);
    EXPECT_FALSE(locks->BeforeLogin);
    EXPECT_TRUE(locks->OnLine && locks->OnStream);
}

TEST_F(CommandRoutes, HashesWithoutANameRouteAndOnlyTheGateSetPassesBeforeLogin) {
    // Pins the hash function to known results. The hashes looked up below are literal numbers, so
    // a changed function would move the names to other keys while those numbers stayed. The second
    // value is negative, which shows that the result is signed.
    EXPECT_EQ(CommandNameHash("login"), 281741482);
    EXPECT_EQ(CommandNameHash("getSessionID"), -1965431885);
    struct Hash {
        int32_t value;
        bool beforeLogin;
        bool online;
    };
    // The first three hashes need a login and have a line handler. The fourth passes before login
    // but has neither handler, so its route can be found although there is nothing to call.
    for (const Hash& h : {Hash{715380389, false, true}, Hash{-1279013255, false, true}, Hash{1136672420, false, true},
                          Hash{-1833938291, true, false}}) {
        const TCommandRoute* route = routes.Find(h.value);
        ASSERT_NE(route, nullptr) << h.value;
        EXPECT_EQ(route->BeforeLogin, h.beforeLogin) << h.value;
        EXPECT_EQ(static_cast<bool>(route->OnLine), h.online) << h.value;
        EXPECT_FALSE(route->OnStream) << h.value;
    }
    // the gate's set is the ten names and the one hash
    size_t total = 0;
    // Each name adds 1 if its route passes before login and 0 otherwise, and a missing route also
    // counts 0. The ten gate names give 10 and the other two lists must give 0, so a single line
    // or stream command that slipped through would make it 11.
    for (const auto& list : {kBeforeLogin, kLineCommands, kStreamCommands})
        for (const auto& name : list) total += routes.Find(name) && routes.Find(name)->BeforeLogin;
    EXPECT_EQ(total, kBeforeLogin.size());
}

TEST(SetConfParams, EachFormReachesTheWorkerAsSetConf) {
    // The second argument becomes the dataset. Here location and name are dropped, and the empty
    // third argument adds no bin.
    EXPECT_EQ(SetConfParams("location=x,name=y,section=s", "1", ""), "section=s,dataset=1");
    // The comma inside the quotes does not split the pair: the whole of "name=a,b" goes, with no
    // stray b left behind. The bin given in the text is dropped as well.
    EXPECT_EQ(SetConfParams("bin=1,\"name=a,b\",section=s", "1", ""), "section=s,dataset=1");
    // A dataset already in the text is replaced, not repeated: dataset=7 gives way to the 0 passed
    // in. A third argument that is not empty is appended as bin.
    EXPECT_EQ(SetConfParams("section=s,name=n,dataset=7", "0", "1"), "section=s,name=n,dataset=0,bin=1");
    // A quoted pair that is kept also keeps its quotes, so the comma in it stays protected for
    // whoever splits the text next.
    EXPECT_EQ(SetConfParams("section=s,name=n,\"value=a,b\"", "0", "0"), "section=s,name=n,\"value=a,b\",dataset=0,bin=0");
}

}  // namespace
}  // namespace kx
