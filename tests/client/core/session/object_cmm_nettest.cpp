// The object requester against a scripted peer: opening, creating and
// duplicating objects through the session, the form cache and the server's
// form list, the selection dialog, and what the session shows when a
// request fails.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/core/session/object_cmm.h"
#include "client/core/forms/object_form_select.h"
#include "client/core/session/open_databases.h"
#include "common/language/language_manager.h"
#include "common/text/code_pages.h"
#include "client/core/logged_in_peer.h"

namespace kx {
namespace {

using test::WaitUntil;

std::string Lang() { return LanguageManager().GetLangID(); }

// The default class {1, 10} matches CLASS_ID 10 in ObjectRow4, so such a form is a candidate for
// object 1,7. Passing another class key gives a form that the lookup has to leave out.
TUserObjectForm CachedForm(std::string name, std::string location, TRPL_KEY classKey = {1, 10}) {
    TUserObjectForm f;
    f.Name = name;
    f.Location = location;
    f.UserName = "admin";
    f.ClassKey = classKey;
    f.LangId = Lang();
    f.ForUser = "JAN";
    return f;
}

// `extra` replaces the closing columns, R_SELECT included. An empty string therefore gives a row
// without R_SELECT, which the requester reports as ACCESS_DENIED, and a longer string can add
// STATE_FLAG.
std::string ObjectRow4(const std::string& extra = "<R_SELECT>1</R_SELECT>") {
    return "<DATASET><R><SOL_ID>1</SOL_ID><OBJECT_ID>7</OBJECT_ID><PARENT_ID>3</PARENT_ID><CSOL_ID>1</CSOL_ID>"
           "<CLASS_ID>10</CLASS_ID><NAME>Smlouva</NAME>" +
           extra + "</R></DATASET>";
}

// The forms stand in the reverse of their name order and a report lies between them, so a test can
// tell a sorted and filtered list from a merely copied one. A `lang` other than Lang() makes both
// forms unusable.
std::string FormsDocument(const std::string& lang) {
    return "<TEMPLATE_HEADERS><FORM name=\"Zkrácený\" langid=\"" + lang +
           "\" location=\"short.ifm\" user=\"admin\"/><REPORT name=\"Tisk\" location=\"r.rpt\"/>"
           "<FORM name=\"Úplný\" langid=\"" + lang + "\" location=\"full.ifm\" user=\"eva\"/></TEMPLATE_HEADERS>";
}

// One call of OnOpenObjectForm. formObjectKey is the session's FormObjectKey copied during the
// call, because the session may change it afterwards.
struct Opened {
    TRPL_KEY key, formObjectKey;
    std::string params, caption, user, location;
};

class ObjectRequestTest : public test::LoggedInPeerTest {
protected:
    explicit ObjectRequestTest(std::string dbVersion = "4.0.3.0") : LoggedInPeerTest(std::move(dbVersion)) {}

    // The base has to log in first, since the session is made from its `rec`. The form cache, the
    // open database list, the refresh manager and the choose procedure are global, so they are set
    // again for each test and reset in TearDown.
    void SetUp() override {
        LoggedInPeerTest::SetUp();
        UserObjectForms().clear();
        SetOpenDatabases(&list);
        SetMainRefreshManager(&bus);
        bus.AddListener(this, [this](const TRefreshEvent& e, int, int& status) {
            refreshes.push_back(e);
            status = 1;
        });
        session = list.GetSession(&rec);
        session->Solutions->ForceActiveSolution(1);
        id = session->RequesterId;
        // Mode 0 and editable are checked here for every form that opens, so the tests themselves
        // compare just the recorded values.
        session->OnOpenObjectForm = [this](TKartexOpenDatabase& s, const TRPL_KEY& key, const std::string& params,
                                           const std::string& caption, int mode, bool editable,
                                           const std::string& user, const std::string& location,
                                           const std::string&, QObject*&) {
            EXPECT_EQ(mode, 0);
            EXPECT_TRUE(editable);
            opened.push_back({key, s.FormObjectKey, params, caption, user, location});
            return 1;
        };
        session->OnErrorBox = [this](const std::string& text, const std::string& detail) {
            errors.push_back(text + "|" + detail);
        };
        // Stands in for the selection dialog: it records the names in the order offered, then the
        // note after a bar, and returns `choice` as an index into that same order. The default of
        // -1 means the user cancelled.
        SetChooseObjectFormProc([this](const TRPL_KEY&, const TRPL_KEY&, TUserObjectForms& forms,
                                       const TFormsReloadProc&, const std::string&, const std::string& note) {
            std::string shown;
            for (const auto& f : forms) shown += f.Name.str() + ";";
            dialogs.push_back(shown + "|" + note);
            return choice;
        });
    }

    // The globals refer to members of this fixture and the choose procedure captures `this`, so
    // they have to be released before the members are destroyed.
    void TearDown() override {
        SetChooseObjectFormProc({});
        SetMainRefreshManager(nullptr);
        SetOpenDatabases(nullptr);
        UserObjectForms().clear();
    }

    // The request's own id, taken from the line it sent.
    std::string RequestLine(std::string& requestId) {
        // A line "5 getObject x" gives the id "5" and returns "getObject x". When no line arrives,
        // requestId keeps its old value and the returned marker makes the caller's comparison
        // fail.
        const auto line = peer.NextLine();
        if (!line) return "<nothing>";
        requestId = line->substr(0, line->find(' '));
        return line->substr(line->find(' ') + 1);
    }
    // The header line carries the length of the document, which follows directly with no
    // terminator of its own. The length is in bytes, so a Czech letter in UTF-8 counts as two.
    void SendStream(const std::string& requestId, const std::string& name, const std::string& doc) {
        peer.Send(requestId + " stream " + std::to_string(doc.size()) + " " + name + "\r\n" + doc);
    }
    // The session drops ObjectRequest when a request ends, whether it succeeded, failed or was
    // cancelled. Waiting for that makes it valid to check that nothing more was opened or
    // reported.
    bool Finished() {
        return WaitUntil([&] { return !session->ObjectRequest; });
    }

    TKartexOpenDatabaseList list;
    TRefreshManager bus;
    std::vector<TRefreshEvent> refreshes;
    TKartexOpenDatabase* session = nullptr;
    std::string id;
    std::vector<Opened> opened;
    std::vector<std::string> errors, dialogs;
    int choice = -1;
};

// Two forms are cached but one belongs to class 1,11, so a single candidate remains and neither
// the server's list nor the dialog is needed.
TEST_F(ObjectRequestTest, AClassWithOneCachedFormOpensWithoutAskingForForms) {
    UserObjectForms() = {CachedForm("Jediný", "only.ifm"), CachedForm("Jiná třída", "other.ifm", {1, 11})};
    // Starting returns 0 when the request was sent, -2 while another one is running and -3 when a
    // needed key is empty.
    ASSERT_EQ(session->OpenObject("a=1", "", {1, 7}), 0);
    EXPECT_EQ(session->OpenObject("", "", {1, 8}), -2);  // one object request at a time
    std::string rid;
    EXPECT_EQ(RequestLine(rid), "getObject SOL_ID=1,\"key=1,7\"");
    // The request talks under an id of its own, not the session's RequesterId, so the scripted
    // answers must be addressed to the id read from its line.
    EXPECT_NE(rid, id);
    SendStream(rid, "object \"key=1,7\"", ObjectRow4());
    ASSERT_TRUE(WaitUntil([&] { return !opened.empty(); }));
    EXPECT_EQ(opened[0].key, (TRPL_KEY{1, 7}));
    EXPECT_EQ(opened[0].location, "only.ifm");
    EXPECT_EQ(opened[0].user, "admin");
    EXPECT_EQ(opened[0].params, "a=1");
    ASSERT_TRUE(Finished());
    EXPECT_EQ(peer.Pending(), 0u);  // no getAllObjectForms
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(dialogs.empty());
    EXPECT_EQ(session->OpenObject("", "", {1, 8}), 0);  // the next may start
}

TEST_F(ObjectRequestTest, WithoutCachedFormsTheServerListsThemAndTheUserChooses) {
    // Index 1 counts in the sorted list, where it is Zkrácený with short.ifm. In the document's
    // own order it would be Úplný with full.ifm, so the location checked below also proves which
    // list the index is applied to.
    choice = 1;
    ASSERT_EQ(session->RequestOpenObject("", "", {1, 7}), 0);
    std::string rid;
    RequestLine(rid);
    SendStream(rid, "object \"key=1,7\"", ObjectRow4());
    const std::string asked = RequestLine(rid);
    EXPECT_EQ(asked, "getAllObjectForms langid=" + Lang() + ",SOL_ID=1,OBJECT_ID=7,CSOL_ID=1,CLASS_ID=10");
    // The stream's name repeats the parameters of the question after the word objectForms, so they
    // are cut from the line the request sent.
    SendStream(rid, "objectForms " + asked.substr(asked.find(' ') + 1), FormsDocument(Lang()));
    ASSERT_TRUE(WaitUntil([&] { return !opened.empty(); }));
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0], "Úplný;Zkrácený;|");  // sorted by name, the report left out
    EXPECT_EQ(opened[0].location, "short.ifm");
    ASSERT_TRUE(Finished());
    TUserObjectForms cached;
    // The database is looked up as DEMO although the entries hold it in lower case, and the user
    // is given as "jan": the case of neither may matter.
    ASSERT_TRUE(GetCachedUserObjectForms(Lang(), {1, 10}, "jan", cached, "127.0.0.1_DEMO"));
    ASSERT_EQ(cached.size(), 2u);
    EXPECT_EQ(cached[0].Database, "127.0.0.1_demo");
    EXPECT_FALSE(cached[0].Default);
    EXPECT_TRUE(cached[1].Default);  // the choice is remembered
}

// Two forms of the class are cached, yet neither is at missing.ifm, so the list is fetched. When
// the fresh list lacks it too, the dialog is shown with a note instead of a second fetch, and
// cancelling it is not an error.
TEST_F(ObjectRequestTest, ARequestedFormMissingFromTheCacheIsAskedForOnceThenNoted) {
    UserObjectForms() = {CachedForm("A", "a.ifm"), CachedForm("B", "b.ifm")};
    ASSERT_EQ(session->OpenObject("", "missing.ifm", {1, 7}), 0);
    std::string rid;
    RequestLine(rid);
    SendStream(rid, "object", ObjectRow4());
    const std::string asked = RequestLine(rid);
    ASSERT_EQ(asked.rfind("getAllObjectForms ", 0), 0u) << asked;
    SendStream(rid, "objectForms " + asked.substr(asked.find(' ') + 1), FormsDocument(Lang()));
    ASSERT_TRUE(Finished());
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0], "Úplný;Zkrácený;|Požadovaný formulář 'missing.ifm' nebyl nalezen.");
    EXPECT_TRUE(opened.empty());  // cancelled
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(peer.Pending(), 0u);
}

TEST_F(ObjectRequestTest, ANewObjectIsAnnouncedAndACancelledChoiceReportsIt) {
    UserObjectForms() = {CachedForm("A", "a.ifm"), CachedForm("B", "b.ifm")};
    std::vector<std::string> cancelled;
    // The handler reads FormObjectKey as well, because the key must still name the new object
    // while the handler runs and be empty once the request has finished.
    session->OnNewObjectFormCancelled = [&](TKartexOpenDatabase& s, const TRPL_KEY& key, const std::string& name) {
        cancelled.push_back(std::to_string(key.ID) + "|" + name + "|" + std::to_string(s.FormObjectKey.ID));
    };
    // The name holds a comma and quotes, which are also the separators of the command line. The
    // whole item is therefore quoted and each inner quote doubled, so "x" travels as ""x"".
    ASSERT_EQ(session->RequestNewObject({1, 10}, {1, 3}, 2, "Nový, \"x\"", "", ""), 0);
    std::string rid;
    // The line travels in windows-1250.
    EXPECT_EQ(RequestLine(rid),
              Utf8ToCp1250("newObject \"parentKey=1,3\",\"classesKey=1,10\",levelIndex=2,\"name=Nový, \"\"x\"\"\""));
    // The server assigns the key and has the last word on the position: index 2 was asked for and
    // 4 comes back.
    peer.SendLine(rid + " newObject \"key=1,50\",\"parentKey=1,3\",levelIndex=4");
    ASSERT_TRUE(Finished());
    EXPECT_EQ(cancelled, std::vector<std::string>{"50|Nový, \"x\"|50"});
    EXPECT_TRUE(session->FormObjectKey.IsEmpty());
    // The object exists on the server even though no form was chosen, so the refresh is still
    // sent, once, with the new key first and its parent second.
    ASSERT_EQ(refreshes.size(), 1u);
    EXPECT_EQ(refreshes[0].Key.Kind, rdkObjectCreated);
    EXPECT_EQ(refreshes[0].SenderType, rstRequest);
    EXPECT_EQ(refreshes[0].Key.Connection, &rec);
    EXPECT_EQ(refreshes[0].Key.Keys, (TRPL_KEYS{{1, 50}, {1, 3}}));

    // With one form the new object opens in it, marked as the new one.
    UserObjectForms() = {CachedForm("A", "a.ifm")};
    std::vector<int64_t> created;
    ASSERT_EQ(session->RequestNewObject({1, 10}, {1, 3}, -1, "Druhý", "", "",
                                        [&](TObjectCMM&, int64_t objectId) { created.push_back(objectId); }),
              0);
    RequestLine(rid);
    peer.SendLine(rid + " newObject \"key=1,51\",\"parentKey=1,3\",levelIndex=5");
    ASSERT_TRUE(Finished());
    ASSERT_EQ(opened.size(), 1u);
    // FormObjectKey equal to the opened key is how the form handler can tell a new object from an
    // existing one.
    EXPECT_EQ(opened[0].formObjectKey, (TRPL_KEY{1, 51}));
    EXPECT_EQ(opened[0].caption, "Druhý");
    EXPECT_EQ(created, std::vector<int64_t>{51});
}

TEST_F(ObjectRequestTest, FailuresEndInTheSessionsErrorBox) {
    std::string rid;
    // A duplicate always goes to the end of its parent; the server's rule
    // violation has a text of its own.
    ASSERT_EQ(session->RequestDuplicateObject({1, 7}, {}), 0);
    // The empty parent key is sent as 0,0 and the position as -1.
    EXPECT_EQ(RequestLine(rid),
              "duplicateObject \"parentKey=0,0\",\"key=1,7\",levelIndex=-1,properties=1,relations=1,relprops=1,"
              "children=1,copies=1");
    // The rule violation is recognised by the exception name inside the server's text. It is
    // replaced by a message of its own, and the detail after the bar stays empty.
    peer.SendLine(rid + " commandFail Exception EXCEPT_CHILD_TYPE raised");
    ASSERT_TRUE(Finished());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Požadované umístění objektu není povoleno \\n(pravidlo dle typu objektu).|");

    // An empty formsDoc means the request must end before it asks for forms. An empty error means
    // that one box is expected but its text, which comes from the XML parser, is not compared.
    struct Case {
        std::string objectDoc;      // the answer to getObject
        std::string formsDoc;       // the answer to getAllObjectForms, when asked
        std::string formsLang;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"<DATASET/>", "", "", "Vytvoření nového objektu selhalo.|OBJECT_NOT_FOUND"},
        {ObjectRow4("<R_SELECT>1</R_SELECT><STATE_FLAG>1</STATE_FLAG>"), "", "",
         "Vytvoření nového objektu selhalo.|OBJECT_IS_DELETED"},
        {ObjectRow4(""), "", "", "Vytvoření nového objektu selhalo.|ACCESS_DENIED"},
        {"not xml", "", "", ""},
        {ObjectRow4(), "<TEMPLATE_HEADERS/>", "", "Editace objektu selhala,\\n neexistuje šablona formuláře.|"},
        // Forms of another language only: asked for once, not for ever.
        {ObjectRow4(), FormsDocument("XX"), "", "Editace objektu selhala,\\n neexistuje šablona formuláře.|"},
    };
    for (const Case& c : cases) {
        // Both are cleared for each case, because forms kept from an earlier one could satisfy the
        // lookup and the error count must be this case's own.
        errors.clear();
        UserObjectForms().clear();
        ASSERT_EQ(session->OpenObject("", "", {1, 7}), 0);
        RequestLine(rid);
        SendStream(rid, "object", c.objectDoc);
        if (!c.formsDoc.empty()) {
            const std::string asked = RequestLine(rid);
            SendStream(rid, "objectForms " + asked.substr(asked.find(' ') + 1), c.formsDoc);
        }
        ASSERT_TRUE(Finished()) << c.objectDoc;
        ASSERT_EQ(errors.size(), 1u) << c.objectDoc;
        if (!c.error.empty()) {
            EXPECT_EQ(errors[0], c.error);
        }
        // A request that asked for the forms a second time would leave a line here.
        EXPECT_EQ(peer.Pending(), 0u) << c.objectDoc;
    }

    // The server fails the form list.
    errors.clear();
    // The cache is not cleared here: the last case can have left only forms of language XX, which
    // do not fit, so the list is asked for again.
    ASSERT_EQ(session->OpenObject("", "", {1, 7}), 0);
    RequestLine(rid);
    SendStream(rid, "object", ObjectRow4());
    RequestLine(rid);
    peer.SendLine(rid + " commandFail no forms today");
    ASSERT_TRUE(Finished());
    EXPECT_EQ(errors, std::vector<std::string>{"Otevření editačního formuláře selhalo.|no forms today"});

    // An answer the request cannot use ends it without taking the session down.
    errors.clear();
    ASSERT_EQ(session->OpenObject("", "", {1, 7}), 0);
    RequestLine(rid);
    // The unknown command is addressed to the request's own id, so it reaches the request, ends it
    // and leaves its name in the console.
    peer.SendLine(rid + " somethingElse x=1");
    ASSERT_TRUE(Finished());
    EXPECT_NE(ui.AllConsole().find("somethingElse"), std::string::npos) << ui.AllConsole();
    EXPECT_TRUE(opened.empty());
}

TEST_F(ObjectRequestTest, StartingNeedsKeysAndAFormListCanBeRefreshed) {
    EXPECT_EQ(session->OpenObject("", "", {}), -3);
    EXPECT_EQ(session->RequestNewObject({1, 10}, {}, 0, "x", "", ""), -3);
    // A refused start must leave no request behind and send nothing, or the next start would get
    // -2.
    EXPECT_FALSE(session->ObjectRequest);
    EXPECT_EQ(peer.Pending(), 0u);

    UserObjectForms() = {CachedForm("Old", "old.ifm")};
    // Only the class is known here, so the question carries OBJECT_ID=0. The answer replaces the
    // cached forms of the class: Old is gone and two forms remain, and no object is opened.
    ASSERT_EQ(session->RequestObjectForms({1, 10}), 0);
    std::string rid;
    const std::string asked = RequestLine(rid);
    EXPECT_EQ(asked, "getAllObjectForms langid=" + Lang() + ",SOL_ID=1,OBJECT_ID=0,CSOL_ID=1,CLASS_ID=10");
    SendStream(rid, "objectForms " + asked.substr(asked.find(' ') + 1), FormsDocument(Lang()));
    ASSERT_TRUE(Finished());
    TUserObjectForms cached;
    GetCachedUserObjectForms(Lang(), {1, 10}, "JAN", cached, "127.0.0.1_demo");
    ASSERT_EQ(cached.size(), 2u);
    EXPECT_EQ(cached[1].Location, "short.ifm");
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(errors.empty());

    // A form window whose form is gone opens its object again with a fresh list.
    session->RequestOpenObjectReloadForms(true, {1, 7});
    // This entry point has no return code to give, so a request already running is reported by an
    // exception where OpenObject would return -2.
    EXPECT_THROW(session->RequestOpenObjectReloadForms(true, {1, 7}), EObjectRequestError);
    RequestLine(rid);
    SendStream(rid, "object", ObjectRow4());
    EXPECT_EQ(RequestLine(rid).rfind("getAllObjectForms ", 0), 0u);  // the cached forms are ignored once

    // A logout lets a waiting request go: its answer will not come.
    session->SetActive(false);
    // Checked without waiting, since the request has to be gone as soon as SetActive returns.
    EXPECT_FALSE(session->ObjectRequest);
    session->SetActive(true);
    // A result of 0 rather than -2 shows that the abandoned request no longer blocks a new one.
    EXPECT_EQ(session->OpenObject("", "", {1, 7}), 0);
}

// The dialog as the user drives it: asks for a fresh list, which the peer
// fails once and then gives, and chooses from what it was refilled with.
struct ReloadingDialog : TObjectFormSelect {
    // One entry for each refill, so the number of entries tells how many reloads have ended.
    std::vector<std::string> fills;
    void FillChoices(const TUserObjectForms& forms) override {
        std::string shown;
        for (const auto& f : forms) shown += f.Name.str() + ";";
        fills.push_back(shown);
    }
};

TEST_F(ObjectRequestTest, TheSelectionDialogReloadsItsListWhileItIsShown) {
    UserObjectForms() = {CachedForm("A", "a.ifm"), CachedForm("B", "b.ifm")};
    ReloadingDialog dialog;
    std::string rid;
    // This runs inside the request, in place of a modal dialog. The waits let the peer's answers
    // arrive meanwhile, and a wait that times out returns -1, so that no form opens and the checks
    // below fail.
    SetChooseObjectFormProc([&](const TRPL_KEY&, const TRPL_KEY&, TUserObjectForms& forms,
                                const TFormsReloadProc& reload, const std::string&, const std::string&) {
        reload(dialog);
        std::string asked = RequestLine(rid);
        peer.SendLine(rid + " commandFail busy");
        // A failed reload also refills the dialog, with the old list A;B;, so the user can still
        // choose from it.
        if (!WaitUntil([&] { return dialog.fills.size() == 1; })) return -1;
        reload(dialog);
        asked = RequestLine(rid);
        SendStream(rid, "objectForms " + asked.substr(asked.find(' ') + 1), FormsDocument(Lang()));
        if (!WaitUntil([&] { return dialog.fills.size() == 2; })) return -1;
        // `forms` is the caller's own list, which the reload has replaced. Index 0 must therefore
        // pick Úplný from the new list, not A from the old one.
        return forms.size() == 2 && forms[0].Name == "Úplný" ? 0 : -1;
    });
    ASSERT_EQ(session->OpenObject("", "", {1, 7}), 0);
    RequestLine(rid);
    SendStream(rid, "object", ObjectRow4());
    ASSERT_TRUE(Finished());
    EXPECT_EQ(dialog.fills, (std::vector<std::string>{"A;B;", "Úplný;Zkrácený;"}));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].location, "full.ifm");
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(peer.Pending(), 0u);
}

class ObjectRequest3Test : public ObjectRequestTest {
protected:
    ObjectRequest3Test() : ObjectRequestTest("3.5.0.0") {}
};

// The key is sent without SOL_ID, and the object and its class are read from pairs of _DB and _ID
// columns. The row has no R_SELECT, yet the object opens, unlike in the 4.x case.
TEST_F(ObjectRequest3Test, OlderDatabasesUseTheirKeyColumns) {
    ASSERT_EQ(session->OpenObject("", "", {2, 7}), 0);
    std::string rid;
    EXPECT_EQ(RequestLine(rid), "getObject \"key=2,7\"");
    SendStream(rid, "object",
               "<DATASET><R><RPL_GUID_DB>2</RPL_GUID_DB><RPL_GUID_ID>7</RPL_GUID_ID><CLASSES_DB>2</CLASSES_DB>"
               "<CLASSES_ID>10</CLASSES_ID></R></DATASET>");
    const std::string asked = RequestLine(rid);
    EXPECT_EQ(asked, "getAllObjectForms langid=" + Lang() + ",OBJECTS_DB=2,OBJECTS_ID=7,CLASSES_DB=2,CLASSES_ID=10");
    SendStream(rid, "objectForms " + asked.substr(asked.find(' ') + 1),
               "<TEMPLATE_HEADERS><FORM name=\"F\" langid=\"" + Lang() + "\" location=\"f.ifm\"/></TEMPLATE_HEADERS>");
    // `choice` is still -1, so the form could not have opened through the dialog: a single form in
    // the server's list is taken directly.
    ASSERT_TRUE(Finished());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].location, "f.ifm");
    // Without a parent a duplicate cannot start on these databases.
    EXPECT_EQ(session->RequestDuplicateObject({2, 7}, {}), -3);
}

}  // namespace
}  // namespace kx
