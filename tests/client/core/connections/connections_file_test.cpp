/*
 * Runs the reading, writing and export of the connections XML against real files in temporary
 * folders. The writer tests fill records with FillServer and FillDatabase, let TConnectionsFile
 * save them, and then look at the file through xmllint and its mode bits, so an error shared by
 * writer and loader can't cancel itself out. The loader tests go the other way, from XML text to
 * records. XPath and WellFormed both start xmllint through RunXmllint, so that program must be
 * installed. The last tests cover password removal, the list of databases offered for registration
 * and the stamp of the last update check.
 */
#include "client/core/connections/connections_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "common/files/folders.h"
#include "common/files/password_form.h"
#include "common/xml/xml_utils.h"
#include "support/folder_roots.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

// What xmllint prints for the command; the exit status goes to status.
std::string RunXmllint(const std::string& args, int& status) {
    std::string out;
    // Error output is joined to the normal output, so a failed query returns xmllint's message and
    // the comparison that uses it shows the reason.
    FILE* pipe = popen(("xmllint " + args + " 2>&1").c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    // pclose gives the wait status, not the plain exit code. Zero still means a normal exit with
    // code 0, which is what WellFormed tests for.
    status = pclose(pipe);
    return out;
}

// Expression and path stand in single quotes for the shell, so neither may contain one; double
// quotes, as in //EXTRA[@keep="1"], are fine. Trailing newlines are removed so that results
// compare directly with plain text.
std::string XPath(const std::string& file, const std::string& expr) {
    int status = 0;
    std::string out = RunXmllint("--xpath '" + expr + "' '" + file + "'", status);
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

bool WellFormed(const std::string& file) {
    // RunXmllint leaves status alone when the pipe can't be opened. Starting from -1 makes that
    // case count as not well formed.
    int status = -1;
    RunXmllint("--noout '" + file + "'", status);
    return status == 0;
}

unsigned Mode(const std::string& file) {
    // The zeroed struct makes a failed stat come out as mode 0, which differs from the 0600 the
    // tests expect.
    struct stat st {};
    ::stat(file.c_str(), &st);
    return st.st_mode & 0777;
}

void FillServer(TConnectionRec& rec, std::string server, std::string port) {
    rec.Server = server;
    rec.Port = port;
    rec.Encoding = "windows-1250";
    rec.ProxyPort = "3123";
    // Differs from the loader's default of 4, so reading 5 back proves that the value was stored.
    rec.SocksLevel = "5";
}

void FillDatabase(TConnectionRec& rec, std::string server, std::string port, std::string alias, std::string name) {
    // server and port are moved away here and must not be used below this line.
    FillServer(rec, std::move(server), std::move(port));
    rec.Alias = alias;
    rec.DatabaseName = name;
    rec.UserName = "SYSDBA";
    // The record holds the password scrambled. Tests compare the file with a second ScrambleText
    // call, which relies on equal input giving equal output.
    rec.Password = ScrambleText("tajne");
    rec.Role = "DBADMIN";
    rec.Platform = 2;
    rec.Charset = "WIN1250";
    rec.IsPublic = true;
    rec.CheckTasks = true;
}

TEST(ConnectionsFileTest, WithoutFileTheLocalServerIsOfferedAndNothingIsWritten) {
    test::TempDir dir;
    const TConnectionsFile file((dir / "Bin/Connections.xml").string());
    const auto servers = file.Load();
    ASSERT_EQ(servers.size(), 1u);
    EXPECT_EQ(servers[0].Server->Server.str(), "localhost");
    EXPECT_EQ(servers[0].Server->Port.str(), "4050");
    EXPECT_TRUE(servers[0].Databases.empty());
    // Checked after Load, since reading must not create the file for the server it offers.
    EXPECT_FALSE(std::filesystem::exists(file.FileName()));
}

TEST(ConnectionsFileTest, PathIsThePerUserBinFolder) {
    test::TestFolderRoots roots;
    EXPECT_EQ(std::filesystem::path(ConnectionsFileName()), roots.user() / "Bin/Connections.xml");
}

// One XML text with the number of servers it must give. check runs only after that number has
// matched, so it may index the servers it expects; it is null where there is nothing to look at.
struct LoadCase {
    const char* name;
    const char* content;
    size_t servers;
    std::function<void(const std::vector<TLoadedServer>&)> check;
};

TEST(ConnectionsFileTest, LoadsAttributesWithTheirDefaults) {
    const LoadCase cases[] = {
        {"use_proxy true is not 1", R"(<CONNECTIONS><CONNECTION server="a" port="1" use_proxy="true"/></CONNECTIONS>)",
         1, [](const auto& s) { EXPECT_FALSE(s[0].Server->UseProxy); }},
        {"use_proxy 1", R"(<CONNECTIONS><CONNECTION server="a" port="1" use_proxy="1"/></CONNECTIONS>)", 1,
         [](const auto& s) { EXPECT_TRUE(s[0].Server->UseProxy); }},
        {"iscommon true counts",
         R"(<CONNECTIONS><CONNECTION server="a"><DATABASE alias="D" iscommon="true"/></CONNECTION></CONNECTIONS>)", 1,
         [](const auto& s) {
             // Guards the index on the next line. A failed ASSERT leaves only this lambda, and the
             // loop goes on with the next case.
             ASSERT_EQ(s[0].Databases.size(), 1u);
             const TConnectionRec& db = *s[0].Databases[0];
             // The word "true" switches iscommon on, while for use_proxy only "1" does: the two
             // flags are read by different rules.
             EXPECT_TRUE(db.IsCommon);
             // This and the next two lines are defaults for absent attributes: public and task
             // checking on, login at start off.
             EXPECT_TRUE(db.IsPublic);
             EXPECT_TRUE(db.CheckTasks);
             EXPECT_FALSE(db.LoginOnStart);
             EXPECT_EQ(db.Charset.str(), "");
             // The database record takes its server name from the enclosing CONNECTION element.
             EXPECT_EQ(db.Server.str(), "a");
             // A missing server port stays empty; it is not replaced by 4050. The proxy port in
             // the next case does get a default.
             EXPECT_EQ(s[0].Server->Port.str(), "");
         }},
        {"proxy without port",
         R"(<CONNECTIONS><CONNECTION server="a" port="1"><PROXY server="p"/></CONNECTION></CONNECTIONS>)", 1,
         [](const auto& s) {
             EXPECT_EQ(s[0].Server->ProxyPort.str(), "3123");
             EXPECT_EQ(s[0].Server->SocksLevel.str(), "4");
             EXPECT_EQ(s[0].Server->ProxyServer.str(), "p");
         }},
        {"options and descriptions",
         R"(<CONNECTIONS><CONNECTION server="a" port="1"><DESCRIPTION>x</DESCRIPTION><OPTIONS CompressedStreams="1" encoding="utf-8"/><DESCRIPTION>y</DESCRIPTION><DATABASE alias="D" platform="Firebird" name="/d.fdb"><DESCRIPTION>z</DESCRIPTION></DATABASE></CONNECTION></CONNECTIONS>)",
         1,
         [](const auto& s) {
             // The later of two DESCRIPTION elements wins. The one inside DATABASE goes to that
             // record's DbDescription and doesn't disturb the server's.
             EXPECT_EQ(s[0].Server->Description.str(), "y");
             EXPECT_EQ(s[0].Server->Options & kOptionCompressedStreams, kOptionCompressedStreams);
             EXPECT_EQ(s[0].Server->Encoding.str(), "utf-8");
             // The file names the platform in words and the record keeps its number: "Firebird"
             // becomes 2.
             EXPECT_EQ(s[0].Databases[0]->Platform, 2);
             EXPECT_EQ(s[0].Databases[0]->DbDescription.str(), "z");
             EXPECT_EQ(s[0].Databases[0]->DatabaseName.str(), "/d.fdb");
         }},
        {"another root", R"(<SERVERS><CONNECTION server="a" port="1"/></SERVERS>)", 0, nullptr},
        {"long text is cut", R"(<CONNECTIONS><CONNECTION server="a" port="12345678901234"/></CONNECTIONS>)", 1,
         [](const auto& s) { EXPECT_EQ(s[0].Server->Port.str(), "1234567890"); }},
    };
    for (const LoadCase& c : cases) {
        // Names the failing case in the output, as all cases share the same assertions.
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        test::WriteFile(dir / "Connections.xml", c.content);
        const auto servers = TConnectionsFile((dir / "Connections.xml").string()).Load();
        ASSERT_EQ(servers.size(), c.servers);
        if (c.check) c.check(servers);
    }
}

TEST(ConnectionsFileTest, MalformedFileIsReportedWithItsPath) {
    test::TempDir dir;
    const std::string path = (dir / "Connections.xml").string();
    test::WriteFile(path, "<CONNECTIONS><CONNECTION>");
    try {
        TConnectionsFile(path).Load();
        FAIL() << "no error";
    } catch (const EConnectionsFileError& e) {
        // rfind with position 0 can match only at the start, so this is a prefix test. The rest of
        // the message is left open.
        EXPECT_EQ(std::string(e.what()).rfind("Chyba v \"" + path + "\"\r\n", 0), 0u) << e.what();
    }
}

// One file is carried through all the steps, and each step builds on what the one before left:
// after the rename the server has to be addressed as srv2, and the counts include earlier
// additions.
TEST(ConnectionsFileTest, WritersChangeOnlyTheirElements) {
    test::TempDir dir;
    const std::string path = (dir / "Bin/Connections.xml").string();
    const TConnectionsFile file(path);

    TConnectionRec server;
    FillServer(server, "srv", "4050");
    // Neither the file nor its Bin folder exists yet; the first save creates both.
    file.SaveServer(server);
    EXPECT_TRUE(WellFormed(path));
    EXPECT_EQ(Mode(path), 0600u);
    EXPECT_EQ(XPath(path, "count(/CONNECTIONS/CONNECTION)"), "1");

    TConnectionRec demo;
    FillDatabase(demo, "srv", "4050", "DEMO", "DEMO");
    file.SaveDatabase(demo);
    // The attribute itself is queried, because string() would give the same empty text for an
    // empty and for a missing attribute. The name is stored empty here since it equals the alias.
    EXPECT_EQ(XPath(path, "/CONNECTIONS/CONNECTION/DATABASE/@name"), " name=\"\"");
    EXPECT_EQ(XPath(path, "string(/CONNECTIONS/CONNECTION/DATABASE/@password)"), ScrambleText("tajne"));
    EXPECT_EQ(XPath(path, "string(/CONNECTIONS/CONNECTION/DATABASE/@platform)"), "Firebird");

    // An alias rename rewrites the element found by the old alias.
    demo.Alias = "DEMO2";
    // The second argument is the alias still in the file. The record already carries the new one,
    // which would match no element.
    file.SaveDatabase(demo, std::string("DEMO"));
    EXPECT_EQ(XPath(path, "count(//DATABASE)"), "1");
    EXPECT_EQ(XPath(path, "string(//DATABASE/@alias)"), "DEMO2");
    // DEMO no longer equals the alias DEMO2, so the name is now written out.
    EXPECT_EQ(XPath(path, "string(//DATABASE/@name)"), "DEMO");

    // Elements the writers do not know stay.
    {
        XmlDocument doc = LoadXMLDocumentFromFile(path);
        doc.root().child("CONNECTION").appendChild("EXTRA").setAttr("keep", "1");
        SaveXMLDocumentToFile(doc, path, true);
    }
    // A server rename keeps its databases.
    server.Server = "srv2";
    // The old port comes before the old server. Both are strings, so swapped arguments would
    // compile and then look for the wrong element.
    file.SaveServer(server, std::string("4050"), std::string("srv"));
    EXPECT_EQ(XPath(path, "count(/CONNECTIONS/CONNECTION)"), "1");
    EXPECT_EQ(XPath(path, "string(/CONNECTIONS/CONNECTION/@server)"), "srv2");
    // The rename has to edit the element in place; writing a fresh one would lose this database
    // and the EXTRA element.
    EXPECT_EQ(XPath(path, "count(/CONNECTIONS/CONNECTION/DATABASE)"), "1");
    EXPECT_EQ(XPath(path, "count(//EXTRA[@keep=\"1\"])"), "1");

    // A database whose stored name was written empty is found for deletion.
    TConnectionRec listed;
    FillDatabase(listed, "srv2", "4050", "NEW", "NEW");
    file.SaveDatabase(listed);
    EXPECT_EQ(XPath(path, "count(//DATABASE)"), "2");
    // The record says NEW while the file has an empty name for it, so the search can't rely on
    // comparing the names as they stand.
    file.DeleteDatabase(listed);
    EXPECT_EQ(XPath(path, "count(//DATABASE)"), "1");

    // Everything reads back as written.
    const auto servers = file.Load();
    ASSERT_EQ(servers.size(), 1u);
    ASSERT_EQ(servers[0].Databases.size(), 1u);
    EXPECT_EQ(servers[0].Server->SocksLevel.str(), "5");
    EXPECT_EQ(servers[0].Databases[0]->Alias.str(), "DEMO2");
    EXPECT_EQ(servers[0].Databases[0]->Role.str(), "DBADMIN");
    EXPECT_EQ(UnscrambleText(servers[0].Databases[0]->Password.str()), "tajne");

    server.Server = "srv2";
    file.DeleteServer(server);
    // The remaining database goes with its server, while the root element stays, so the file is
    // still a valid document.
    EXPECT_EQ(XPath(path, "count(/CONNECTIONS/CONNECTION)"), "0");
    EXPECT_TRUE(WellFormed(path));
    EXPECT_EQ(Mode(path), 0600u);
}

// Databases added one write after another (as when they are registered from
// a server's list) each get a line of their own, indented as the rest.
TEST(ConnectionsFileTest, AddedElementsAreIndentedAsTheRest) {
    test::TempDir dir;
    const std::string path = (dir / "Bin/Connections.xml").string();
    const TConnectionsFile file(path);
    // The first pass creates the file with its server element. The second has to find that element
    // by server and port, as the expected lines hold a single CONNECTION.
    for (const char* alias : {"A", "B"}) {
        TConnectionRec db;
        FillDatabase(db, "srv", "4050", alias, alias);
        file.SaveDatabase(db);
    }
    // Each line up to the end of its tag's name.
    std::vector<std::string> starts;
    const std::string text = test::ReadFile(path);
    // min covers a last line without a newline. With a newline at the end, at reaches the text's
    // size and no empty line is added.
    for (size_t at = 0, end; at < text.size(); at = end + 1) {
        end = std::min(text.find('\n', at), text.size());
        const std::string line = text.substr(at, end - at);
        // The search starts two characters past the bracket so that the slash of a closing tag
        // doesn't end the name: in "    </DATABASE>" it starts at 6 and stops at 14, which leaves
        // "    </DATABASE".
        starts.push_back(line.substr(0, line.find_first_of(" =/>", line.find('<') + 2)));
    }
    // Saving a database also writes its server's DESCRIPTION, OPTIONS and PROXY. DATABASE has a
    // closing line because it contains a DESCRIPTION.
    EXPECT_EQ(starts, (std::vector<std::string>{"<?xml", "<CONNECTIONS", "  <CONNECTION", "    <DESCRIPTION",
                                                "    <OPTIONS", "    <PROXY", "    <DATABASE", "      <DESCRIPTION",
                                                "    </DATABASE", "    <DATABASE", "      <DESCRIPTION", "    </DATABASE",
                                                "  </CONNECTION", "</CONNECTIONS"}))
        << text;
}

TEST(ConnectionsFileTest, AnOpenFileIsMadeOwnerOnlyOnWrite) {
    test::TempDir dir;
    const std::string path = (dir / "Connections.xml").string();
    test::WriteFile(path, R"(<?xml version="1.0" encoding="windows-1250"?><CONNECTIONS/>)");
    ::chmod(path.c_str(), 0644);
    // The mode was set to 0644 explicitly, so the start doesn't depend on the umask of the test
    // run.
    TConnectionRec server;
    FillServer(server, "srv", "4050");
    TConnectionsFile(path).SaveServer(server);
    EXPECT_EQ(Mode(path), 0600u);
    // An existing file keeps the encoding it declares when it is rewritten.
    EXPECT_NE(test::ReadFile(path).find("encoding=\"windows-1250\""), std::string::npos);
}

TEST(ConnectionsFileTest, ExportOfADatabaseHoldsItsServerAndNoCredentials) {
    test::TempDir dir;
    const std::string path = (dir / "out.xml").string();
    TConnectionRec server;
    FillServer(server, "localhost", "4050");
    server.ProxyPassword = ScrambleText("px");
    TConnectionRec direct;
    FillDatabase(direct, "localhost", "4050", "MS", "Provider=SQLOLEDB;User ID=sa;Password=tajne;Data Source=x");
    TConnectionRec other;
    FillDatabase(other, "localhost", "4050", "OTHER", "OTHER");

    // Only direct is handed over, so OTHER must not appear. The given computer name takes the
    // place of localhost, which would mean a different machine wherever the export is opened.
    WriteConnectionsDocument(BuildConnectionsExport(server, {&direct}, "Pc-server"), path);
    EXPECT_TRUE(WellFormed(path));
    EXPECT_EQ(Mode(path), 0600u);
    EXPECT_EQ(XPath(path, "string(/CONNECTIONS/CONNECTION/@server)"), "Pc-server");
    EXPECT_EQ(XPath(path, "count(//DATABASE)"), "1");
    EXPECT_EQ(XPath(path, "string(//DATABASE/@alias)"), "MS");
    // Just the Password item is taken out; the other items keep their order and separators.
    EXPECT_EQ(XPath(path, "string(//DATABASE/@name)"), "Provider=SQLOLEDB;User ID=sa;Data Source=x");
    // The attributes must be absent altogether, so they are counted: reading their text would not
    // tell absent from empty.
    for (const char* attr : {"user_name", "password", "role", "platform"})
        EXPECT_EQ(XPath(path, std::string("count(//DATABASE/@") + attr + ")"), "0") << attr;
    EXPECT_EQ(XPath(path, "string(//PROXY/@password)"), ScrambleText("px"));

    EXPECT_EQ(ExportFileName(server, false, "Pc-server"), "Pc-server.xml");
    // The slash and the colon are dropped from the alias to form the file name.
    other.Alias = "a/b:c";
    EXPECT_EQ(ExportFileName(other, true, "Pc-server"), "abc.xml");
}

TEST(ConnectionsFileTest, PasswordItemIsRemovedFromConnectionStrings) {
    // Key and spaces are matched loosely, so "; password = x" goes together with its separator,
    // but the whole key must match: PasswordHint stays. A plain path passes through unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"Password=x", ""},
        {"a=1;Password=x;b=2", "a=1;b=2"},
        {"a=1; password = x", "a=1"},
        {"/data/demo.fdb", "/data/demo.fdb"},
        {"a=1;PasswordHint=x", "a=1;PasswordHint=x"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(RemovePasswordItem(in), out) << in;
}

TEST(ConnectionsFileTest, ListOffersOnlyUnregisteredDatabases) {
    const XmlDocument doc = LoadXMLDocumentFromText(
        R"(<CONNECTIONS><CONNECTION server="s"><DATABASE name="/a.fdb" alias="A" charset="UTF8" iscommon="1"><DESCRIPTION>da</DESCRIPTION></DATABASE><DATABASE name="" alias="B"/><DATABASE name="/c.fdb" alias=""/></CONNECTION></CONNECTIONS>)");
    // The document has no port attribute, so the port passed in is used.
    const TConnectionList list = ReadConnectionList(doc, "4050");
    ASSERT_TRUE(list.Valid);
    EXPECT_EQ(list.Server, "s");
    EXPECT_EQ(list.Port, "4050");
    ASSERT_EQ(list.Databases.size(), 3u);
    EXPECT_EQ(list.Databases[0].Description, "da");
    // The key is an alias or a database name, depending on the flag given to NewListedDatabases,
    // so the first entry is known under both.
    const auto registered = [](const std::string& key) { return key == "A" || key == "/a.fdb"; };
    // A is registered and the third entry has no alias to go by, which leaves B.
    const auto byAlias = NewListedDatabases(list, true, registered);
    ASSERT_EQ(byAlias.size(), 1u);
    EXPECT_EQ(byAlias[0].Alias, "B");
    // By name it is the other way round: /a.fdb is registered and B has an empty name, which
    // leaves /c.fdb.
    const auto byName = NewListedDatabases(list, false, registered);
    ASSERT_EQ(byName.size(), 1u);
    EXPECT_EQ(byName[0].Name, "/c.fdb");
    EXPECT_FALSE(ReadConnectionList(LoadXMLDocumentFromText("<CONNECTIONS/>"), "4050").Valid);
    // Text that can't be parsed gives an invalid list here and no exception, unlike loading a
    // malformed connections file.
    EXPECT_FALSE(ReadConnectionList(LoadXMLDocumentFromText("not xml"), "4050").Valid);
}

TEST(ConnectionsFileTest, LastUpdateCheckComesFromUpdatesIni) {
    test::TestFolderRoots roots;
    EXPECT_FALSE(ReadLastUpdateCheck().has_value());
    test::WriteFile(roots.common() / "Updates/Client/updates.ini", "[Shortcuts]\nlast_check=2026-12-01 10:00:00\n");
    EXPECT_EQ(ReadLastUpdateCheck().value_or("none"), "2026-12-01 10:00:00");
    // the user's own updates count too: the later stamp wins
    const auto user = GetUserDataFolder(TSpecialFolder::LocalAppData) + "Updates/Client/updates.ini";
    // The first stamp is older than the common one and must lose, the second is newer and must
    // win.
    for (const char* stamp : {"2026-11-01 08:00:00", "2026-12-24 18:00:00"}) {
        test::WriteFile(user, std::string("[Shortcuts]\nlast_check=") + stamp + "\n");
        // Stamps run from year to second with fixed widths, so text order is time order. Naming
        // std::string as the type makes max compare the texts, not pointers.
        EXPECT_EQ(ReadLastUpdateCheck().value_or("none"), std::max<std::string>(stamp, "2026-12-01 10:00:00"));
    }
}

}  // namespace
}  // namespace kx
