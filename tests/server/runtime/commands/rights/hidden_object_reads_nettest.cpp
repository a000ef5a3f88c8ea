// What hangs on an object the user may not read stays hidden, whichever
// command asks for it, through the real KxSrv4 on a 4.x database: a clerk
// made by the administrator's updateSecurity in a group whose class Vault is
// denied (0000), JOE without a role with one object denied by an object row,
// and the administrator who sees both. The values, links, history, record
// information and version of each object, and its lock: a user locks and
// unlocks only what he may change.
#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "common/text/base64.h"
#include "server/db/ib_database.h"
#include "support/direct_db.h"
#include "support/firebird_accounts_lock.h"
#include "support/line_client.h"
#include "support/protocol_exchange.h"
#include "support/schema_db.h"
#include "support/server_process.h"

namespace kx::test {
namespace hidden_object_reads {

// One object with what hangs on it: its ids and the texts only it holds.
struct TTarget {
    // Ids are kept as text because they go straight into requests and SQL. The row ids address the
    // value, the link's value and the history entry of each, which have commands of their own.
    std::string id, key, child, valueRow, historyRow, linkValueRow, linkHistoryRow;
    // Every text is built from the target's stem, so finding one in an answer tells which of the
    // two objects it came from.
    std::string name, value, card, bytes, linkValue, linkBytes, form;
    // What an answer holds only when it shows the object at all.
    std::string maker = "SYSDBA", relation = "Colleague", crc = "\"crc=", stamp = ",lump=", preview = " mfStream ",
                copy = " newObject ";
};

// The fixture makes two equally furnished objects, vault and secret, each hidden from one user and
// open to the other. One and the same request can thus be checked for refusal and for success.
// Seed rows go in by SQL before the server starts; objects, templates and rights are then made
// over the administrator's connection, and the two restricted users log in last.
class HiddenObjectReads : public ::testing::Test {
protected:
    void SetUp() override {
        database = CreateSchemaDatabase(server.Root());
        DirectOn(database, [](TPlatform& p) {
            for (const char* sql :
                 {"INSERT INTO SOLUTIONS (SOL_ID, NAME, INSTALL_HASH) VALUES (1, 'One', 'h1')",
                  "INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME, FIXED_NAME) VALUES (1, 1, 'Person', 2)",
                  "INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME, FIXED_NAME) VALUES (1, 3, 'Vault', 2)",
                  "INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND) VALUES (-1, 'Phone', 0)",
                  "INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND, SPECIAL_KIND) VALUES (-2, 'Card', 0, 1)",
                  "INSERT INTO CLASS_PROPS (CSOL_ID, CLASS_ID, PROPERTY_ID) VALUES (1, 1, -1)",
                  "INSERT INTO CLASS_PROPS (CSOL_ID, CLASS_ID, PROPERTY_ID) VALUES (1, 3, -1)",
                  "INSERT INTO RELATIONS (RELATION_ID, NAME, BIDIRECTIONAL) VALUES (-1, 'Colleague', 1)"})
                ExecCount(p, sql);
        });
        ListServerDatabase(server, "main", database, kListedPassword);
        // The alias is listed under the clerk's name before his account exists. That holds because
        // nobody connects through it until updateSecurity has created the account.
        ListServerDatabase(server, "clerk", database, kListedPassword, clerkName);
        ListServerDatabase(server, "joe", database, kListedPassword, "JOE");
        ASSERT_TRUE(server.Start()) << server.Error();
        LogIn(admin, "main", "sysdba");
        // The preview every object of the language has.
        const std::string preview = "<?xml version=\"1.0\"?><REPORT name=\"OBJPREVIEW_CZ\" special=\"\">"
                                    "<MAIN kind=\"html\"><![CDATA[x]]></MAIN></REPORT>";
        // getObjectPreview needs this template to have something to answer with. The exact reply
        // is asserted, since a failed upload would make a later empty answer look like a refusal.
        ASSERT_EQ(AskWithData(admin, "3 uploadTemplate", "location=OBJPREVIEW_CZ,SOL_ID=1", preview),
                  "3 templateUploaded location=OBJPREVIEW_CZ,SOL_ID=1");
        // A form of each class that shows the object's name and its parent's.
        for (const std::string classKey : {"1_1", "1_3"}) {
            // For "1_3" this gives the form name Card1_3 and the special name OBJFORM_CZ_1_3.
            // MakeTarget builds the same Card1_3 from the class key "1,3", so the two must change
            // together.
            const std::string form = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><FORM name=\"Card" + classKey +
                                     "\" special=\"OBJFORM_CZ_" + classKey + "\" langid=\"CZ\"><MAIN kind=\"dfm\" "
                                     "encoded=\"0\"><![CDATA[object Form1]]></MAIN><MAPPING><EDNAME "
                                     "source=\"OBJECT.NAME\"/><EDPNAME source=\"PARENT.NAME\"/></MAPPING></FORM>";
            const std::string params = "location=Card" + classKey + ",SOL_ID=1";
            ASSERT_EQ(AskWithData(admin, "4 uploadTemplate", params, form), "4 templateUploaded " + params);
        }
        // The two targets are hidden by different means: vault through the rights on its class 3,
        // secret through a row on the object itself. Secret's class 1 stays open, so its denial
        // cannot come from the class.
        vault = MakeTarget("1,3", "Vault");
        secret = MakeTarget("1,1", "Secret");
        // The other end of both links has no restriction for anyone, so a hidden link must be
        // hidden on account of the target it starts from.
        plain = NewObject("1,1", "Plain");
        for (TTarget* t : {&vault, &secret}) {
            Sql("INSERT INTO OBJECT_RELS (OBJECT_ID_FROM, OBJECT_ID_TO, RELATION_ID, BIDIRECTIONAL) VALUES (" + t->id +
                ", " + plain + ", -1, 1)");
            // The start object is enough to find the link, because each target is the start of
            // just this one.
            const std::string link = Value("select OREL_ID from OBJECT_RELS where OBJECT_ID_FROM=" + t->id);
            Sql("INSERT INTO OBJ_REL_PROPS (OREL_ID, PROPERTY_ID, DATA, DATA_BINARY) VALUES (" + link + ", -1, '" +
                t->linkValue + "', '" + t->linkBytes + "')");
            t->linkValueRow = Value("select ORPROP_ID from OBJ_REL_PROPS where OREL_ID=" + link);
            // Changing the row leaves the earlier value in the history table, whose newest entry
            // is read next. The new text only adds Now, so VaultLink is found both in the history
            // and in the present VaultLinkNow, and one expected text serves both reads.
            Sql("UPDATE OBJ_REL_PROPS SET DATA='" + t->linkValue + "Now', DATA_BINARY='" + t->linkBytes +
                "Now' where ORPROP_ID=" + t->linkValueRow);
            t->linkHistoryRow = Value("select max(DHID) from OBJ_REL_PROPS_HIST where ORPROP_ID=" + t->linkValueRow);
        }
        // The administrator makes the clerk and his group, takes every right on
        // Vault from the group and every right on Secret from JOE, as the
        // security manager sends it.
        const std::string update =
            "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\r\n<SECURITY>\r\n<USERS>\r\n"
            "<USER name=\"CLERKS\" state=\"2\" flag_group=\"1\" UI=\"0\">\r\n<NAME><![CDATA[Clerks]]></NAME>"
            "<NOTE><![CDATA[]]></NOTE></USER>\r\n"
            "<USER name=\"" + clerkName + "\" state=\"2\" group=\"CLERKS\" flag_group=\"0\" object=\"0\" UI=\"0\">\r\n"
            "<NAME><![CDATA[Clerk]]></NAME><ROLE><![CDATA[PUBLIC]]></ROLE><PSW>" + EncodeBase64("Pw12345") +
            "</PSW></USER>\r\n</USERS>\r\n"
            "<SECURITY_CLASSES sol_id=\"1\" rights=\"SUIM\">\r\n<USER name=\"CLERKS\">\r\n"
            "<CLASS sol=\"1\" id=\"3\" state=\"2\">0000</CLASS>\r\n</USER>\r\n</SECURITY_CLASSES>\r\n"
            "<SECURITY_OBJECTS rights=\"SUIM\">\r\n<USER name=\"JOE\">\r\n<OBJECT id=\"" + secret.id +
            "\" state=\"2\">0000</OBJECT>\r\n</USER>\r\n</SECURITY_OBJECTS>\r\n</SECURITY>\r\n";
        const std::string made = AskWithData(admin, "2 updateSecurity", "SOL_ID=1,scope=none", update);
        // The answer is a stream, so its payload is read off as well; otherwise it would stand
        // before the administrator's next reply.
        ASSERT_TRUE(made.starts_with("2 stream ")) << made;
        FramePayload(admin, made);
        // Set before the logins, so that TearDown deletes the account even when one of them fails.
        accountMade = true;
        LogIn(clerk, "clerk", clerkName);
        LogIn(joe, "joe", "joe");
    }
    // GoogleTest calls this also after a fatal failure in SetUp, hence the flag. The account has
    // to be deleted expressly, because Firebird by default keeps accounts in a security database
    // shared by the server's databases, not in the test's own.
    void TearDown() override {
        if (!accountMade) return;
        TPlatform p;
        std::string error, version, type;
        if (p.Login("x", database, "SYSDBA", "masterkey", "", "WIN1250", error, version, type))
            p.GetDatabase()->DeleteUser(clerkName, "", "", "", "");
    }

    // The password is the same for every user, so the one sent in the updateSecurity document has
    // to agree with kListedPassword.
    void LogIn(TLineClient& client, const std::string& alias, const std::string& user) {
        ASSERT_TRUE(client.Connect(server.Port()));
        ASSERT_TRUE(client.ReadLine());
        const std::string reply =
            Ask(client, "login database=" + alias + ",username=" + user + ",password=" + kListedPassword + ",GUI=1");
        ASSERT_EQ(reply.substr(0, 6), "logged") << reply;
    }
    void Sql(const std::string& sql) { DirectSql(database, sql); }
    std::string Value(const std::string& sql) { return DirectValue(database, sql); }

    std::string NewObject(const std::string& classKey, const std::string& name, const std::string& parent = {}) {
        const std::string created =
            Ask(admin, "1 newObject \"classesKey=" + classKey + "\",name=" + name +
                           (parent.empty() ? "" : ",\"parentKey=1," + parent + "\"") + ",SOL_ID=1");
        std::smatch m;
        if (!std::regex_match(created, m, std::regex("1 newObject \"key=1,(\\d+)\",.*"))) ADD_FAILURE() << created;
        return m.size() > 1 ? m[1].str() : "0";
    }
    // An object of the class with a value, a store card value and a binary value.
    TTarget MakeTarget(const std::string& classKey, const std::string& stem) {
        // The stem Vault gives VaultItem, VaultValue, VaultCard and so on. No text made from one
        // stem occurs in those of the other.
        TTarget t;
        t.name = stem + "Item", t.value = stem + "Value", t.card = stem + "Card", t.bytes = stem + "Bytes";
        t.linkValue = stem + "Link", t.linkBytes = stem + "LinkBytes";
        t.form = "Card" + classKey.substr(0, 1) + "_" + classKey.substr(2);
        t.id = NewObject(classKey, t.name);
        // The leading space belongs to the text searched for: " 1,7" is not found inside "11,7".
        t.key = " 1," + t.id;
        // The child is of the open class 1 whatever the class of its parent, so the clerk may read
        // a child of vault, and its form can be tested for the parent's name.
        t.child = NewObject("1,1", stem + "Child", t.id);
        Sql("INSERT INTO OBJECT_PROPS (OBJECT_ID, PROPERTY_ID, DATA, DATA_BINARY) VALUES (" + t.id + ", -1, '" +
            t.value + "', '" + t.bytes + "')");
        // The card value sits under property -2, the one SetUp inserts with SPECIAL_KIND 1, and
        // getBOInfo is expected to answer with it.
        Sql("INSERT INTO OBJECT_PROPS (OBJECT_ID, PROPERTY_ID, DATA) VALUES (" + t.id + ", -2, '" + t.card + "')");
        // The row is found by its text, so this must come before the update below, which changes
        // that text.
        t.valueRow = Value("select OPROP_ID from OBJECT_PROPS where DATA='" + t.value + "'");
        // The value before a change is its history.
        Sql("UPDATE OBJECT_PROPS SET DATA='" + t.value + "Now', DATA_BINARY='" + t.bytes + "Now' where OPROP_ID=" +
            t.valueRow);
        t.historyRow = Value("select max(DHID) from OBJECT_PROPS_HISTORY where OPROP_ID=" + t.valueRow);
        return t;
    }

    // Declared first, so it is constructed before the server and destroyed after it. TearDown runs
    // before any member is destroyed, so the account is deleted while this object still exists.
    TFirebirdAccountsLock accounts;
    TServerProcess server;
    TLineClient admin, clerk, joe;
    std::string database, plain;
    TTarget vault, secret;
    // The process id keeps the names apart when several test processes run at once against the
    // same Firebird accounts.
    const std::string clerkName = "KXHIDDEN" + std::to_string(getpid());
    bool accountMade = false;
};

// A read and the text of the object that its answer holds when it shows him.
struct TRead {
    const char* command;
    // A function and not a string, because the table is built before any object exists; the ids
    // are filled in when a target is passed.
    std::function<std::string(const TTarget&)> params;
    // A pointer to a member lets one row serve both targets: t->*r.shown picks the text from
    // whichever target is being asked about.
    std::string TTarget::*shown;
    // Left empty for commands without a data stream. The test takes an empty function as the sign
    // to send a plain request line.
    std::function<std::string(const TTarget&)> data = {};  // a data stream's content
};

// The quotes keep the comma inside the key from being read as the end of the parameter.
std::string Key(const std::string& id) { return "\"key=1," + id + "\""; }
std::string Object(const TTarget& t) { return Key(t.id) + ",SOL_ID=1"; }
std::string Keys(const TTarget& t) {
    return "<DATASET><R><SOL_ID type=\"integer\">1</SOL_ID><OBJECT_ID type=\"integer\">" + t.id +
           "</OBJECT_ID></R></DATASET>";
}

// The shown text is what a successful answer must hold. Where an answer carries no text of the
// object, as with a checksum or a version stamp, a marker common to both targets is used, and its
// absence is what proves the refusal. A new read command gets its test by adding a row here.
const TRead kReads[] = {
    {"getObject", Object, &TTarget::name},
    {"getObjectFullName", Object, &TTarget::name},
    {"getObjectPath", Object, &TTarget::name},
    {"getObjectProperties", Object, &TTarget::value},
    {"getObjectProperties", [](const TTarget& t) { return Object(t) + ",mode=simple"; }, &TTarget::value},
    {"getObjectRelations", Object, &TTarget::relation},
    {"getObjectSysEdit", [](const TTarget& t) { return Object(t) + ",properties"; }, &TTarget::value},
    {"getObjectSysEdit", [](const TTarget& t) { return Object(t) + ",relations"; }, &TTarget::relation},
    {"getObjectSysEdit", [](const TTarget& t) { return Object(t) + ",times"; }, &TTarget::maker},
    {"getObjectProperty", [](const TTarget& t) { return Key(t.valueRow); }, &TTarget::value},
    {"getObjPropBinary", [](const TTarget& t) { return Key(t.valueRow); }, &TTarget::bytes},
    {"getObjectPropertyHist", [](const TTarget& t) { return Key(t.historyRow); }, &TTarget::value},
    {"getObjPropBinaryHist", [](const TTarget& t) { return Key(t.historyRow); }, &TTarget::bytes},
    {"getDataBinaryCrc", [](const TTarget& t) { return Key(t.valueRow); }, &TTarget::crc},
    {"getDataBinaryCrc", [](const TTarget& t) { return Key(t.historyRow) + ",history"; }, &TTarget::crc},
    {"getRelationProperty", [](const TTarget& t) { return Key(t.linkValueRow); }, &TTarget::linkValue},
    {"getRelationPropertyHist", [](const TTarget& t) { return Key(t.linkHistoryRow); }, &TTarget::linkValue},
    {"getRelPropBinary", [](const TTarget& t) { return Key(t.linkValueRow); }, &TTarget::linkBytes},
    {"getRelPropBinaryHist", [](const TTarget& t) { return Key(t.linkHistoryRow); }, &TTarget::linkBytes},
    {"getDataBinaryCrc", [](const TTarget& t) { return Key(t.linkValueRow) + ",relation"; }, &TTarget::crc},
    {"getRecVer", [](const TTarget& t) { return "oid=" + t.id; }, &TTarget::stamp},
    {"getObjectForm", [](const TTarget& t) { return "langid=CZ,SOL_ID=1,OBJECT_ID=" + t.id; }, &TTarget::name},
    // The form of a child the user may read shows its parent's name.
    {"getObjectForm", [](const TTarget& t) { return "langid=CZ,SOL_ID=1,OBJECT_ID=" + t.child; }, &TTarget::name},
    // A copy with the values would show them too.
    {"duplicateObject", [](const TTarget& t) { return "\"Key=1," + t.id + "\",properties=1,SOL_ID=1"; }, &TTarget::copy},
    {"getObjectPreview", [](const TTarget& t) { return "langid=CZ,SOL_ID=1,OBJECT_ID=" + t.id; }, &TTarget::preview},
    {"getHistoryForObject", Object, &TTarget::name},
    {"getUndoList", [](const TTarget& t) { return "type=object," + Key(t.id); }, &TTarget::value},
    {"getAllObjectForms", [](const TTarget& t) { return "langid=CZ,SOL_ID=1,OBJECT_ID=" + t.id; }, &TTarget::form},
    {"getObjectsDetails", [](const TTarget&) { return std::string("SOL_ID=1"); }, &TTarget::name, Keys},
    {"GetObjectsRelationList", [](const TTarget&) { return std::string(); }, &TTarget::relation, Keys},
    {"getObjectKeyByPath", [](const TTarget& t) { return "path=" + t.name + ",SOL_ID=1"; }, &TTarget::key},
    {"getComplexDataFile", [](const TTarget& t) { return "table=objects," + Key(t.id); }, &TTarget::value},
    {"getBOInfo", [](const TTarget& t) { return "\"srcKey=1," + t.id + "\""; }, &TTarget::card},
};

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The bytes a stream frame or a report container's frame carries.
std::string Payload(TLineClient& client, const std::string& header) {
    // There are two kinds of frame. A header such as "12 mfStream 345" is followed by 345 bytes,
    // read here directly; any other header, a refusal among them, gives an empty payload, and so
    // does a failed read.
    if (Has(header, " stream ")) return FramePayload(client, header);
    std::smatch m;
    if (!std::regex_match(header, m, std::regex("\\d+ mfStream (\\d+)"))) return {};
    return client.ReadBytes(std::stoul(m[1])).value_or("");
}

TEST_F(HiddenObjectReads, NoCommandAnswersWhatHangsOnAnObjectTheUserMayNotRead) {
    struct TUser {
        const char* name;
        TLineClient* client;
        // The target this user must not see. It is null for the administrator, so no target equals
        // it and every read is expected to succeed.
        const TTarget* hidden;
    };
    // The counter is raised before use, so requests are numbered from 11 upwards and no number is
    // used twice in the run.
    int n = 10;
    for (const TUser& u : {TUser{"clerk", &clerk, &vault}, TUser{"JOE", &joe, &secret}, TUser{"SYSDBA", &admin, nullptr}})
        for (const TRead& r : kReads)
            for (const TTarget* t : {&vault, &secret}) {
                const std::string id = std::to_string(++n);
                const std::string header =
                    r.data ? AskWithData(*u.client, id + " " + r.command, r.params(*t), r.data(*t))
                           : Ask(*u.client, id + " " + r.command + " " + r.params(*t));
                // The header is searched together with the payload, because some commands answer
                // in the line itself and others in the bytes after it.
                const std::string answer = header + "|" + Payload(*u.client, header);
                // For the clerk, vault equals the hidden target and its text must be missing,
                // while secret differs and must be shown. The second half matters as much: a
                // command that failed for everyone would otherwise pass.
                EXPECT_EQ(Has(answer, t->*r.shown), t != u.hidden)
                    << u.name << " " << r.command << " " << r.params(*t) << " of " << t->name << "\n" << answer;
            }
}

TEST_F(HiddenObjectReads, AUserLocksAndUnlocksOnlyWhatHeMayChange) {
    struct TUser {
        const char* name;
        TLineClient* client;
        const TTarget* hidden;
    };
    for (const TUser& u : {TUser{"clerk", &clerk, &vault}, TUser{"JOE", &joe, &secret}}) {
        SCOPED_TRACE(u.name);
        const std::string refused = Ask(*u.client, "1 LockObject oid=" + u.hidden->id);
        EXPECT_EQ(refused, "1 LockObjectFailed oid=" + u.hidden->id + ",\"msg=Access denied\"");
        // An unlocked row holds null, which coalesce turns into "-". This shows that the refused
        // request wrote no lock, beyond what the reply says.
        EXPECT_EQ(Value("select coalesce(LOCKED_UN, '-') from OBJECTS where OBJECT_ID=" + u.hidden->id), "-");
        // The administrator still takes it.
        const std::string taken = Ask(admin, "2 LockObject oid=" + u.hidden->id);
        EXPECT_TRUE(taken.starts_with("2 LockedObject oid=" + u.hidden->id + ",")) << taken;
        EXPECT_FALSE(Has(taken, "locked=1")) << taken;
        // Released again, so the lock planted below is put on a free object.
        EXPECT_TRUE(Ask(admin, "3 UnLockObject oid=" + u.hidden->id).starts_with("3 UnLockedObject "));
        // A lock of his own left from before his right was taken stays.
        const std::string user = u.client == &clerk ? clerkName : "JOE";
        // The planted lock carries the user's own name and session 123, the same number the
        // request sends. The refusal can then come only from the missing right, not from a lock
        // that belongs to someone else.
        Sql("update OBJECTS set LOCKED_UN='" + user + "', LOCKED_SID=123, LOCKED_TMS=current_timestamp where "
            "OBJECT_ID=" + u.hidden->id);
        EXPECT_EQ(Ask(*u.client, "4 UnLockObject oid=" + u.hidden->id + ",sid=123"),
                  "4 UnLockObjectFailed oid=" + u.hidden->id + ",sid=123,\"msg=Access denied\"");
        // The name must still be there: a refused unlock may not clear the lock.
        EXPECT_EQ(Value("select LOCKED_UN from OBJECTS where OBJECT_ID=" + u.hidden->id), user);
        // Cleared by SQL because the user cannot do it. The check at the end of this round expects
        // a free row, and JOE's round locks vault, which is the object hidden in the clerk's
        // round.
        Sql("update OBJECTS set LOCKED_UN=null, LOCKED_SID=null, LOCKED_TMS=null where OBJECT_ID=" + u.hidden->id);
        // What he may change he locks and unlocks as before.
        const std::string open = u.hidden == &vault ? secret.id : vault.id;
        // The object open to this user is the one hidden from the other, which shows that the
        // refusal depends on the user and not on the object. Unlocking it also leaves it free for
        // the other round.
        EXPECT_TRUE(Ask(*u.client, "5 LockObject oid=" + open).starts_with("5 LockedObject "));
        EXPECT_TRUE(Ask(*u.client, "6 UnLockObject oid=" + open).starts_with("6 UnLockedObject "));
        // Nor does the lock update write one.
        EXPECT_EQ(Ask(*u.client, "7 updateLocks oid=" + u.hidden->id), "7 commandFail NOT_SUPPORTED");
        // The row is read once more, because a command refused as unsupported must not have set a
        // lock either.
        EXPECT_EQ(Value("select coalesce(LOCKED_UN, '-') from OBJECTS where OBJECT_ID=" + u.hidden->id), "-");
    }
}

}  // namespace hidden_object_reads
}  // namespace kx::test
