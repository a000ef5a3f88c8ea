/*
 * Supplies the preview tests with report files, a shown frame, the Czech texts and a logged-in
 * connection whose outgoing commands are recorded. The language and the client folders are
 * process-wide state that the template helpers read, so they have to be set up before a template
 * is written. PreviewServer adds its rows to the base session, logs in, activates its solution and
 * only then wraps the connection's send handlers. From there each command is first noted in sent
 * and then passed on, and SentOf picks lines out of that record.
 */
#include "preview_fixture.h"

#include <QProcess>
#include <QVBoxLayout>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "client/ui/browser/html_saving.h"
#include "client/ui/browser/kx_web_browser.h"
#include "common/files/folders.h"
#include "common/streams/hk_streams.h"
#include "common/language/language_manager.h"
#include "support/protocol_exchange.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace kx::test {

namespace {
// The listed database and both logins use this same value; they have to agree or the login fails.
const char* const kPreviewPassword = "preview-pw";
}

std::string MakeContainer(const std::vector<std::pair<std::string, std::string>>& entries) {
    THKStreams streams;
    for (const auto& [name, data] : entries) streams.AddStream(name, data);
    return streams.SaveToString();
}

// The returned host owns the layout and the frame as its Qt children. The frame pointer is only
// borrowed and dangles once the host is destroyed.
std::unique_ptr<QWidget> NewFrameHost(TfrmPreviewFrame*& frame) {
    auto host = std::make_unique<QWidget>();
    new QVBoxLayout(host.get());
    frame = new TfrmPreviewFrame(host.get(), host.get());
    host->resize(640, 480);
    host->show();
    return host;
}

void UseCzechTexts() {
    const std::string langs = std::string(KX_SOURCE_DIR) + "/data/lang/";
    UseCompiledFiles = false;
    LanguageManager().Initialize("Kartex", langs, "*.xml", langs, "");
    LanguageManager().SetLanguage("czech.xml");
}

std::string PageText(TfrmPreviewFrame& frame) { return GetWebDocumentText(frame.wbPreview); }
std::string PageHtml(TfrmPreviewFrame& frame) { return GetWebDocumentHtml(frame.wbPreview); }

// Read in binary mode, so line ends such as CR LF reach the comparison unchanged. A file that
// cannot be opened gives an empty string.
std::string ReadTextFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// No shell is involved: the script sees arg as sys.argv[1] without any quoting. A start failure, a
// run of over 30 seconds and a non-zero exit code all give an empty string, just as a script that
// prints nothing does.
std::string RunPythonText(const std::string& script, const std::string& arg) {
    QProcess python;
    python.start("python3", {"-c", QString::fromStdString(script), QString::fromStdString(arg)});
    if (!python.waitForFinished(30000) || python.exitCode() != 0) return {};
    return python.readAllStandardOutput().toStdString();
}

// The name follows the current language, ending in _CZ.rpt for CZ, so a language change between
// writing and reading points to another file.
std::string LocalHomeTemplateFile() {
    return ClientFolders().InstallTemplatesFolder + "BrandelHome_" + LanguageManager().GetLangID() + ".rpt";
}

// The title goes into the page as it stands, so it must hold no markup and no "]]>", which would
// end the CDATA section early.
void WriteLocalHomeTemplate(const std::string& title) {
    std::filesystem::create_directories(ClientFolders().InstallTemplatesFolder);
    WriteFile(LocalHomeTemplateFile(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?><REPORT name=\"Domu\"><MAIN "
                                       "kind=\"html\"><![CDATA[<html><head><title>" + title +
                                       "</title></head><body>mistni</body></html>]]></MAIN></REPORT>");
}

std::vector<std::string> PreviewServer::SeedStatements() const {
    std::vector<std::string> s = SchemaDefsSession::SeedStatements();
    s.push_back("INSERT INTO SOLUTIONS (SOL_ID, NAME, INSTALL_HASH) VALUES (2, 'Two', 'h2')");
    // CSOL_ID 1 and CLASS_ID 1 are the class key {1, 1} that the tests give this object.
    s.push_back("INSERT INTO OBJECTS (OBJECT_ID, CSOL_ID, CLASS_ID, NAME) VALUES (1508, 1, 1, 'Karel')");
    return s;
}

void PreviewServer::PrepareDatabase() { ListServerDatabase(server, "preview", database, kPreviewPassword, "SYSDBA"); }

void PreviewServer::SetUp() {
    UseCzechTexts();
    InitClientFolders();
    SchemaDefsSession::SetUp();
    // A fatal failure in the base SetUp ends only that function, so it has to be checked here
    // before the server is used.
    if (HasFatalFailure()) return;
    SetOpenDatabases(&list);
    ASSERT_TRUE(LoginOnLoopback(manager, rec, server.Port(), "preview", kPreviewPassword)) << ui.AllConsole();
    list.GetSession(&rec);
    TKartexOpenDatabase* session = list.FindByConnection(&rec, true);
    ASSERT_NE(session, nullptr);
    session->Solutions->SetActiveSolution(activeSolution);
    // The handler in place is kept and called by the new one, so the server still gets everything.
    // Wrapping after the login keeps the login's own commands out of sent.
    const auto send = rec.OnSendCommand;
    rec.OnSendCommand = [this, send](TConnectionData* c, const std::string& command, const std::string& params,
                                     const std::string& id) {
        sent.push_back(command + " " + params);
        return send(c, command, params, id);
    };
    const auto stream = rec.OnSendStream;
    rec.OnSendStream = [this, stream](TConnectionData* c, std::string_view data, const std::string& command,
                                      const std::string& params, const std::string& id, int kind) {
        // Only the command and its parameters are noted, not the stream's data.
        sent.push_back(command + " " + params);
        return stream(c, data, command, params, id, kind);
    };
}

// The other connection's handlers are not wrapped, so what it sends does not appear in sent.
bool PreviewServer::LoginAnother(TConnectionRec& other) {
    if (!LoginOnLoopback(manager, other, server.Port(), "preview", kPreviewPassword)) return false;
    TKartexOpenDatabase* session = list.GetSession(&other);
    if (session) session->Solutions->SetActiveSolution(activeSolution);
    return session != nullptr;
}

// The global pointer refers to the list member, which is destroyed after this, so it must not stay
// set.
void PreviewServer::TearDown() { SetOpenDatabases(nullptr); }

void PreviewServer::UploadReport(const std::string& location, const std::string& special, const std::string& html) {
    const std::string report = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><REPORT name=\"" + location +
                               "\" special=\"" + special + "\"><MAIN kind=\"html\"><![CDATA[" + html +
                               "]]></MAIN></REPORT>";
    const std::string at = "location=" + location + ",SOL_ID=" + std::to_string(activeSolution);
    // The numbers start at 101 and differ for each upload, and the reply has to repeat the same
    // one. The upload goes through AskWithData and not through rec, so it leaves no line in sent.
    // A failed ASSERT ends this helper only, not the calling test.
    const std::string id = std::to_string(++uploads);
    ASSERT_EQ(AskWithData(id, "uploadTemplate", report, at), id + " templateUploaded " + at);
}

std::vector<std::string> PreviewServer::SentOf(const std::string& name) const {
    std::vector<std::string> lines;
    for (const std::string& line : sent)
        if (line.substr(0, line.find(' ')) == name) lines.push_back(line);
    return lines;
}

}  // namespace kx::test
