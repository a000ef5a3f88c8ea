// Saving through the client: every document's report and the summary are
// rendered by the client's requests 9, 10 and 11 and transformed with the
// style sheet beside the data file; the script goes out only when all of
// that worked, and no error text ever becomes a document.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/text/base64.h"
#include "common/xml/xml_utils.h"
#include "plugins/stockpad/model/stockpad_save_data.h"
#include "plugins/stockpad_movements/kxstockpad/stockpad_script_input.h"
#include "plugins/stockpad_movements/stockpad_report_client.h"
#include "plugins/support/host_entries.h"
#include "support/temp_dir.h"

namespace kx::stockpad {
namespace {

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string,
// which ReadScriptInput then refuses as no JSON.
std::string ReadText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Runs SaveData without a server: the host's entry table leads to a TReportClient that plays the
// client's part, and the outgoing command is caught by a callback instead of being sent.
class StockpadMovementsSave : public ::testing::Test {
protected:
    void SetUp() override {
        client.folder = temp.path();
        // Entry is installed as a plain function and cannot carry this object, so the client has
        // to be reachable through Current before the entry is set.
        test::TReportClient::Current() = &client;
        // Clears the whole table first, so that APP_MainRequest is the one entry the code under
        // test can find.
        HostEntries() = {};
        HostEntries().APP_MainRequest = &test::TReportClient::Entry;
        ServerCommander().ResetConnection();
        input = test::ReadScriptInput(ReadText(std::string(KX_STOCKPAD_TEST_DIR) + "/data/income_save.json"));
        TTemplateStorage storage;
        storage.Location = "Stockpad\\prijem.rpt";
        // The manager's list owns the report; the raw pointer kept here lets a test spoil it and
        // is renewed together with the manager on every SetUp.
        report = input.Manager->Reports.Add(std::make_unique<TReport>(TTemplateHeader{}, storage));
        report->TemplateText = "<TEMPLATE/>";
        report->Kind = "xsl";
        input.Manager->Report = report;
    }
    void TearDown() override {
        // The entry goes before Current is cleared, so it is never installed without a client
        // behind it.
        HostEntries() = {};
        ServerCommander().ResetConnection();
        test::TReportClient::Current() = nullptr;
    }
    // SaveData; the command it sent, if any.
    std::vector<TTCPCommand> Save() {
        // Collecting into a list lets a test tell no command from one and from several.
        std::vector<TTCPCommand> sent;
        SaveData(*input.Manager, [&sent](TTCPCommand& command) { sent.push_back(command); });
        return sent;
    }

    kx::test::TempDir temp;
    test::TReportClient client;
    test::TScriptInput input;
    TReport* report = nullptr;
};

TEST_F(StockpadMovementsSave, RendersEveryDocumentAndSendsTheWritesWithTheirHtml) {
    const std::vector<TTCPCommand> sent = Save();
    // Both documents go out in a single command, so the server can take or refuse the save as a
    // whole.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].Name, "writeObjects");
    EXPECT_EQ(sent[0].Params, "");
    EXPECT_EQ(client.reportTemplate, "<TEMPLATE/>");
    ASSERT_EQ(client.runs.size(), 3u) << "two documents and the summary";
    EXPECT_NE(client.runs[0].find("TCP_Connection=41\r\nlocation=Stockpad\\prijem.rpt"), std::string::npos);
    const XmlDocument script = LoadXMLDocumentFromStream(sent[0].Stream);
    // The encoded DATA_BINARY elements are the report files; there is one for each document and
    // none for the summary, although the summary is rendered as well.
    const std::vector<XmlNode> attached = script.select("//SET_VALUE/DATA_BINARY[@encoded='1']");
    ASSERT_EQ(attached.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        const TMoveable& document = *input.Manager->GetMoveable(i);
        EXPECT_NE(document.DocumentHtml.find("<html>"), std::string::npos) << document.DocumentHtml;
        // Decoding must give back exactly the HTML kept in the document, so what is stored is what
        // was rendered.
        EXPECT_EQ(DecodeBase64(attached[i].text()), document.DocumentHtml);
        // The files are numbered from 1 in the order of the documents, while GetMoveable counts
        // from 0.
        EXPECT_EQ(document.DocumentHtmlFile, (temp.path() / ("report" + std::to_string(i + 1) + ".html")).string());
    }
    // The first document takes the number after the loaded counter: 7 gives P0008/2, and the
    // second gets P0009/2.
    EXPECT_NE(input.Manager->GetMoveable(0)->DocumentHtml.find("P0008/2"), std::string::npos);
    // The summary holds both documents under one INCOMING.
    EXPECT_NE(input.Manager->SummaryHtml.find("P0009/2"), std::string::npos);
    EXPECT_NE(input.Manager->SummaryHtml.find("P0008/2"), std::string::npos);
}

TEST_F(StockpadMovementsSave, WhatCannotBeRenderedFailsTheSaveBeforeAnythingIsSent) {
    // Each case spoils one thing the rendering needs: the report itself, the client's answer, the
    // content of the style sheet or the kind of the template.
    struct Case {
        const char* what;
        std::function<void()> spoil;
    } cases[] = {
        {"no report", [this] { input.Manager->Report = nullptr; }},
        {"the client makes no report", [this] { client.render = false; }},
        {"the style sheet is no XSLT", [this] { client.sheetName = "income_save.json"; }},
        {"no style sheet of the kind", [this] { report->Kind = "css"; }},
    };
    int run = 0;
    for (const Case& c : cases) {
        // Called by hand to get a new manager and report for the case. The spoiling has to come
        // after it, or SetUp would put the report right again.
        SetUp();
        // A folder of its own keeps files written for one case from being found by the next.
        client.folder = temp.path() / std::to_string(++run);
        std::filesystem::create_directories(client.folder);
        c.spoil();
        std::vector<TTCPCommand> sent;
        EXPECT_THROW(sent = Save(), std::runtime_error) << c.what;
        EXPECT_TRUE(sent.empty()) << c.what;
        // Checked for every document, because one may have been rendered before another failed; a
        // failed save must leave none of them filled.
        for (const TMoveable* document : input.Manager->Moveables)
            EXPECT_EQ(document->DocumentHtml, "") << c.what << ": no error text as a document";
        EXPECT_EQ(input.Manager->MoveableCount(), 2) << "the documents stay";
    }
}

}  // namespace
}  // namespace kx::stockpad
