#pragma once
// What the preview tests share: a report container made of named entries,
// a shown preview frame, the title of its page, and a logged-in connection
// to the real KxSrv4 on a 4.x database (solution 2 active, object 1508 of
// class Person) that records every command and stream the windows send.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/core/client_test_helpers.h"
#include "client/core/connections/connection_rec.h"
#include "client/core/session/open_databases.h"
#include "client/ui/preview/preview_frame.h"
#include "support/folder_roots.h"
#include "support/schema_defs_session.h"

namespace kx::test {

std::string MakeContainer(const std::vector<std::pair<std::string, std::string>>& entries);
// The Czech texts of the build (language identifier CZ).
void UseCzechTexts();
// A frame of its own, shown offscreen.
std::unique_ptr<QWidget> NewFrameHost(TfrmPreviewFrame*& frame);
// The visible text of the frame's page; empty when it gives none.
std::string PageText(TfrmPreviewFrame& frame);
std::string PageHtml(TfrmPreviewFrame& frame);
std::string ReadTextFile(const std::string& file);
// python3 with the script and one argument: its standard output, empty
// when it failed.
std::string RunPythonText(const std::string& script, const std::string& arg);

// The local home page template of the test's installation, whose page has
// the given title.
std::string LocalHomeTemplateFile();
void WriteLocalHomeTemplate(const std::string& title);

class PreviewServer : public SchemaDefsSession {
protected:
    PreviewServer() : manager(&ui) {}
    std::vector<std::string> SeedStatements() const override;
    void PrepareDatabase() override;
    void SetUp() override;
    void TearDown() override;
    // Stores a report template whose main part is html.
    void UploadReport(const std::string& location, const std::string& special, const std::string& html);
    // Logs another connection in to the same server database, with a session of its own.
    bool LoginAnother(TConnectionRec& other);
    // The lines sent whose command is name.
    std::vector<std::string> SentOf(const std::string& name) const;

    TestFolderRoots roots;
    RecordingUi ui;
    TConnectionsManager manager;
    TConnectionRec rec;
    TKartexOpenDatabaseList list;
    std::vector<std::string> sent;
    int uploads = 100;
    // The session's active solution.
    int activeSolution = 2;
};

}  // namespace kx::test
