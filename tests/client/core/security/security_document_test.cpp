// The security document: what the update writers send (byte for byte against
// the files in security_golden, whose lines end CR LF when sent) and what
// the readers make of a reply.
#include <gtest/gtest.h>

#include <functional>

#include "client/core/security/security_document.h"
#include "client/core/security/security_rights_rules.h"
#include "common/xml/xml_document.h"
#include "support/fb_test_db.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

namespace fs = std::filesystem;

// Existing CR characters are dropped and one is put before each LF, so a golden file gives the
// same bytes whichever line ends it was checked out with: "a\r\nb\n" and "a\nb\n" both become
// "a\r\nb\r\n".
std::string SecurityGoldenDocument(const std::string& name) {
    const std::string lines =
        test::ReadFile(fs::path(KX_SOURCE_DIR) / "tests/client/core/security/security_golden" / name);
    std::string crlf;
    for (char c : lines) {
        if (c == '\n') crlf += '\r';
        if (c != '\r') crlf += c;
    }
    return crlf;
}

std::unique_ptr<TScUser> SecOwner(std::string name, int isGroup, uint8_t state = 0) {
    auto u = std::make_unique<TScUser>();
    u->UserName = std::move(name);
    u->IsGroup = isGroup;
    u->State = state;
    return u;
}

// The item goes in directly, past the toggle rules, so a test can set up states that toggling
// would remove, such as a new item that already equals the defaults. An item under the same key is
// replaced.
void PutSecRights(TSecRightsTable& table, TSecurityTableType kind, int solId, int id, const std::string& owner,
               uint8_t state, TSecRights rights) {
    auto item = NewRightsItem(kind);
    item->SolId = solId, item->Id = id, item->UserName = owner, item->State = state, item->Rights = rights;
    table[RightsKeyOf(kind, solId, id, owner)] = std::move(item);
}

// Two groups and one new user, with entries of every kind and a mix of new,
// stored and back-to-default rights.
struct TSecuritySample {
    TScUserList users, groups;
    // One table for each kind, indexed by the numeric value of TSecurityTableType, so the array
    // size has to follow the enum.
    std::array<TSecRightsTable, 6> rights;
    std::vector<TScSolution> solutions{TScSolution{20, "Sol", "S"}};
    std::vector<TScClass> classes{TScClass{17, 5, 0, 0, 0, "Class"}};
    std::vector<TScProperty> props{TScProperty{42, 0, "Prop"}};
    std::vector<TScRelation> rels{TScRelation{7, "Rel"}};
    std::vector<TScTemplate> templates{TScTemplate{17, 3, "Tpl", "", "rpt"}};
    std::vector<TScObject> objects{TScObject{17, 99, 17, 5, 1, 0, 0, "Obj"}};

    TSecuritySample() {
        // The three owners cover states 0, 1 and 2: ADMINS unchanged, EDITORS stored and NEWU new.
        groups.push_back(SecOwner("ADMINS", 1));
        groups.push_back(SecOwner("EDITORS", 1, 1));
        groups.back()->FullName = "Editors";
        users.push_back(SecOwner("NEWU", 0, 2));
        users.back()->GroupName = "EDITORS", users.back()->FullName = "New User", users.back()->Role = "POWER";
        users.back()->Password = "tajne";
        using K = TSecurityTableType;
        // Only the first letter is given; the rest of the array is zero-initialised, and a
        // solution is written with that one letter.
        PutSecRights(table(K::Solution), K::Solution, 20, 0, "EDITORS", 2, {1});
        // A stored item whose rights equal the class defaults: the writer has to turn it into a
        // deletion, state 3.
        PutSecRights(table(K::Class), K::Class, 17, 5, "EDITORS", 1, {1, 1, 1, 1});
        // The same rights on a new item: nothing is stored that could be deleted, so the writer
        // leaves it out and sets its state to 0.
        PutSecRights(table(K::Class), K::Class, 17, 5, "ADMINS", 2, {1, 1, 1, 1});
        PutSecRights(table(K::Class), K::Class, 17, 5, "NEWU", 2, {1, 1, 0, 0});
        PutSecRights(table(K::Prop), K::Prop, 0, 42, "EDITORS", 2, {1, 0});
        // Both relation letters are at their defaults on a new item, so no RELATION element for id
        // 7 may appear.
        PutSecRights(table(K::Rel), K::Rel, 0, 7, "EDITORS", 2, {1, 1});
        PutSecRights(table(K::Template), K::Template, 17, 3, "EDITORS", 1, {0});
        PutSecRights(table(K::Object), K::Object, 0, 99, "EDITORS", 2, {1, 0, 0, 0});
        PutSecRights(table(K::Object), K::Object, 0, 99, "ADMINS", 0, {0, 0, 0, 0});
    }
    // The tables are returned by reference because the writers change item states in place.
    TSecRightsTable& table(TSecurityTableType k) { return rights[static_cast<int>(k)]; }

    // The sections are appended to one string between head and tail, and their order is part of
    // the golden text. Writing also normalises the items, so a second call on the same sample
    // starts from changed states.
    std::string ManagerDocument() {
        using K = TSecurityTableType;
        std::string out = SecurityDocumentHead();
        WriteSecurityUsers(out, users, groups);
        WriteSolutionRights(out, users, groups, table(K::Solution), solutions);
        WriteClassRights(out, 17, users, table(K::Class), classes, groups);
        WritePropertyRights(out, users, groups, table(K::Prop), props);
        WriteRelationRights(out, users, groups, table(K::Rel), rels);
        WriteTemplateRights(out, 17, users, table(K::Template), templates, groups);
        WriteObjectRights(out, users, groups, table(K::Object), objects);
        return out + SecurityDocumentTail();
    }
    // Only the class rights of solution 17 are written, without a users section, although the
    // owners are still passed in to go through.
    std::string FrameClassDocument() {
        std::string out = SecurityDocumentHead();
        WriteClassRights(out, 17, users, table(TSecurityTableType::Class), classes, groups);
        return out + SecurityDocumentTail();
    }
};

TEST(SecurityDocumentWriters, WriteTheGoldenDocuments) {
    struct TCase {
        const char* golden;
        std::function<std::string(TSecuritySample&)> write;
    };
    const TCase cases[] = {
        {"manager_all_sections.xml", [](TSecuritySample& s) { return s.ManagerDocument(); }},
        {"frame_class_section.xml", [](TSecuritySample& s) { return s.FrameClassDocument(); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.golden);
        // Each case needs a sample of its own, since a writer leaves states such as 0 and 3 behind
        // in the items it normalised.
        TSecuritySample sample;
        EXPECT_EQ(c.write(sample), SecurityGoldenDocument(c.golden));
    }
}

// The result is checked twice: in the text that is sent and in the states left in the table.
TEST(SecurityDocumentWriters, NormaliseNewAndStoredItemsBackAtTheDefaults) {
    TSecuritySample sample;
    const std::string doc = sample.FrameClassDocument();
    // The 1111 belongs in the pattern: NEWU has a new item for the same class with 1100, and that
    // one must not count as a match.
    EXPECT_EQ(doc.find("<CLASS sol=\"17\" id=\"5\" state=\"2\">1111"), std::string::npos);
    // A deletion carries no letters, just an empty element with state 3.
    EXPECT_NE(doc.find("<CLASS sol=\"17\" id=\"5\" state=\"3\" />\r\n"), std::string::npos);
    const auto& cls = sample.table(TSecurityTableType::Class);
    EXPECT_EQ(cls.at(ClassRightsKey(17, 5, "ADMINS"))->State, 0);
    EXPECT_EQ(cls.at(ClassRightsKey(17, 5, "EDITORS"))->State, 3);
    // A fresh sample is used because the class items of the first one have already been
    // normalised.
    const std::string manager = TSecuritySample().ManagerDocument();
    EXPECT_NE(manager.find("<SOLUTION sol=\"20\" state=\"2\">1</SOLUTION>\r\n"), std::string::npos);
    EXPECT_EQ(manager.find("RELATION id=\"7\""), std::string::npos);
}

TEST(SecurityDocumentWriters, EscapedNamesAreWellFormedAndReadBackEqual) {
    TScUserList users, groups;
    // The user names go into attributes, where a quote, < and & must be escaped.
    groups.push_back(SecOwner("A\"<&B", 1, 2));
    // A CDATA section ends at the first "]]>", so a text containing it cannot be written in one
    // piece. The note puts more brackets before the mark and another > after it, which catches a
    // split that loses or doubles a character.
    groups.back()->FullName = "full ]]> name", groups.back()->Note = "note ]]]]>> end";
    users.push_back(SecOwner("U&<\"X", 0, 1));
    users.back()->GroupName = "A\"<&B", users.back()->FullName = "x]]>y";
    TSecRightsTable classes;
    // All zeros differ from the class defaults, so the item is written and the awkward owner name
    // also appears in the rights section.
    PutSecRights(classes, TSecurityTableType::Class, 17, 5, "A\"<&B", 2, {0, 0, 0, 0});
    std::string doc = SecurityDocumentHead();
    WriteSecurityUsers(doc, users, groups);
    WriteClassRights(doc, 17, users, classes, {TScClass{17, 5, 0, 0, 0, "C"}}, groups);
    doc += SecurityDocumentTail();

    test::TempDir dir;
    test::WriteFile(dir / "update.xml", doc);
    // xmllint is a second parser, independent of XmlDocument, so a writer and a reader that share
    // the same mistake do not agree unnoticed. The tool has to be installed where the tests run.
    const test::ProcessResult lint = test::RunProcess({"xmllint", "--noout", (dir / "update.xml").string()});
    EXPECT_EQ(lint.exitCode, 0) << lint.output;

    const XmlDocument read = XmlDocument::LoadMemory(doc);
    TScUserList readUsers, readGroups;
    ReadSecurityUsers(read, readUsers, readGroups);
    ASSERT_EQ(readGroups.size(), 1u);
    ASSERT_EQ(readUsers.size(), 1u);
    EXPECT_EQ(readGroups[0]->UserName, "A\"<&B");
    EXPECT_EQ(readGroups[0]->FullName, "full ]]> name");
    EXPECT_EQ(readGroups[0]->Note, "note ]]]]>> end");
    EXPECT_EQ(readUsers[0]->UserName, "U&<\"X");
    EXPECT_EQ(readUsers[0]->GroupName, "A\"<&B");
    EXPECT_EQ(readUsers[0]->FullName, "x]]>y");
    // The owner's name in the rights section is written apart from the users section, so its
    // escaping is checked separately.
    const XmlNode owner = read.root().child("SECURITY_CLASSES").child("USER");
    ASSERT_TRUE(owner);
    EXPECT_EQ(owner.attr("name"), "A\"<&B");
}

// The text starts right after the opening delimiter because an XML declaration must be the very
// first thing in a document. The reply mixes in cases the readers must cope with: lower-case
// names, an unknown group, a user without a name, a class with id 0 and two entries for one key.
constexpr const char* kSecurityReply = R"(<?xml version="1.0" encoding="windows-1250"?>
<SECURITY>
<PARAM name="other">x</PARAM>
<PARAM name="sol_id">17</PARAM>
<USERS>
<USER name="admins" flag_group="1" system_flag="1"><NAME><![CDATA[Admins]]></NAME></USER>
<USER name="jan" group="LOST" flag_group="0"><NAME><![CDATA[Jan]]></NAME><ROLE>POWER</ROLE><EXISTS>1</EXISTS></USER>
<USER flag_group="0"/>
</USERS>
<CLASSES sol_id="17">
<CLASS sol="17" id="5"><NAME><![CDATA[Five]]></NAME></CLASS>
<CLASS sol="17" id="0"><NAME><![CDATA[None]]></NAME></CLASS>
</CLASSES>
<SECURITY_CLASSES sol_id="17" rights="SUIM">
<USER name="ADMINS"><CLASS sol="17" id="5">1000</CLASS><CLASS sol="17" id="5" state="1">0110</CLASS></USER>
</SECURITY_CLASSES>
<SOLUTIONS><SOLUTION sol="20"><NAME><![CDATA[Twenty]]></NAME></SOLUTION></SOLUTIONS>
<SECURITY_SOLUTIONS rights="A"><USER name="ADMINS"><SOLUTION sol="20">1</SOLUTION></USER></SECURITY_SOLUTIONS>
</SECURITY>
)";

TEST(SecurityDocumentReaders, LoadParamUsersEntriesAndMergedRights) {
    const XmlDocument doc = XmlDocument::LoadMemory(kSecurityReply);
    // The parameter is found by its name attribute, not by position, as another PARAM comes first.
    // A missing one reads as an empty string.
    EXPECT_EQ(ReadSecurityParam(doc, "sol_id"), "17");
    EXPECT_EQ(ReadSecurityParam(doc, "missing"), "");
    TScUserList users, groups;
    ReadSecurityUsers(doc, users, groups);
    ASSERT_EQ(groups.size(), 1u);
    // Three USER elements give one group and one user: the flag decides the list, and the element
    // without a name is skipped.
    ASSERT_EQ(users.size(), 1u);
    // The reply says "admins"; the name is raised to upper case, so it agrees with the ADMINS that
    // owns the rights further down.
    EXPECT_EQ(groups[0]->UserName, "ADMINS");
    // The group name is kept even though no such group was read.
    EXPECT_EQ(users[0]->GroupName, "LOST");
    EXPECT_EQ(users[0]->Role, "POWER");

    TSecRightsTable classRights;
    std::vector<TScClass> classes;
    ReadClassRights(doc, classRights, classes);
    // The entry with id 0 is not a real class and is left out, so only Five remains.
    ASSERT_EQ(classes.size(), 1u);
    EXPECT_EQ(classes[0].Name, "Five");
    ASSERT_EQ(classRights.size(), 1u);
    const TSecRightsItem& item = *classRights.at(ClassRightsKey(17, 5, "ADMINS"));
    EXPECT_EQ(item.State, 1);
    // Both entries have the same key and the later one replaces the earlier: 1000 followed by 0110
    // gives 0110. Combining the letters would have given 1110. The state likewise comes from the
    // second entry.
    EXPECT_EQ(item.Rights, (TSecRights{0, 1, 1, 0}));
    EXPECT_EQ(item.UserName, "ADMINS");

    TSecRightsTable solRights;
    std::vector<TScSolution> solutions;
    ReadSolutionRights(doc, solRights, solutions);
    ASSERT_EQ(solutions.size(), 1u);
    EXPECT_EQ(solRights.at(SolutionRightsKey(20, "ADMINS"))->Rights[0], 1);

    TSecRightsTable none;
    std::vector<TScObject> objects;
    // A reply without object sections is valid and leaves both containers empty.
    ReadObjectRights(doc, none, objects);
    EXPECT_TRUE(none.empty());
    EXPECT_TRUE(objects.empty());
}

TEST(SecurityDocumentParams, RightsAndRequestTexts) {
    using K = TSecurityTableType;
    using S = TSecReloadRequest::Scope;
    EXPECT_EQ(RightsParams(17, K::Class, TRPL_KEY{17, 5}), "SOL_ID=17,\"scope=key\",\"class=17,5\"");
    // The object key keeps 0 in the solution place, as object rights are keyed by the object id
    // alone.
    EXPECT_EQ(RightsParams(17, K::Object, TRPL_KEY{0, 99}), "SOL_ID=17,\"scope=key\",\"object=0,99\"");
    struct TCase {
        int solId;
        TSecReloadRequest request;
        const char* text;
    };
    // Without a solution only the solutions can be asked for, whatever page is open. With one, an
    // empty request names five kinds, a page request names its own, and a row request gives a key.
    // The solution row is the odd one: its id moves to the second place, so 20 and 0 become
    // "0,20".
    const TCase cases[] = {
        {0, {}, "\"kind=solutions\""},
        {0, {S::Page, K::Class}, "\"kind=solutions\""},
        {17, {}, "SOL_ID=17,\"kind=classes,props,rels,templates,solutions\""},
        {17, {S::Page, K::Class}, "SOL_ID=17,\"kind=classes\""},
        {17, {S::Page, K::Prop}, "SOL_ID=17,\"kind=props\""},
        {17, {S::Page, K::Template}, "SOL_ID=17,\"kind=templates\""},
        {17, {S::Row, K::Prop, 0, 42}, "SOL_ID=17,\"scope=key\",\"prop=0,42\""},
        {17, {S::Row, K::Class, 17, 5}, "SOL_ID=17,\"scope=key\",\"class=17,5\""},
        {17, {S::Row, K::Solution, 20, 0}, "SOL_ID=17,\"scope=key\",\"solution=0,20\""},
    };
    for (const TCase& c : cases) EXPECT_EQ(RequestParams(c.solId, c.request), c.text);
}

}  // namespace
}  // namespace kx
