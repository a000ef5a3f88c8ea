/*
 * Gives the server tests of the filters window a running session, a window connected to it and the
 * steps they share. SetUp fills the database and connects the window, Store uploads a filter
 * document through the templates frame, and Apply runs a command that shows it in the sheet, which
 * RowNamed and Names then read. The steps that talk to the server wait for its answer, so a test
 * can check the result as soon as they return. A filter has to be stored before a command can name
 * its location.
 */
#pragma once
// The filters window against the real KxSrv4 on loopback over a 4.x schema
// database with solution 1: three persons and a firm, the filter templates
// the test stores through the window's own templates frame, and what the
// window writes to the console and would show as messages, recorded.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/core/plugins/plugin_host_callbacks.h"
#include "client/ui/filters/filter_designer.h"
#include "client/ui/filters/filters_window.h"
#include "client/ui/solution_session.h"
#include "client/ui/templates/template_tree_frame.h"
#include "common/files/folders.h"
#include "filters_lang.h"
#include "support/folder_roots.h"

namespace kx::test {

// The arguments go into the XML as they are, so they must already be escaped. The tail lands
// behind the first CONDITION and inside FILTER, where a further element can follow.
inline std::string NameFilter(const std::string& name, const std::string& op, const std::string& value,
                              const std::string& tail = {}) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><FILTER name=\"" + name +
           "\" for=\"GENERAL\"><CONDITION><OBJECT_NAME><OPERATOR key=\"" + op + "\"/><INPUT stored-as=\"0\">" + value +
           "</INPUT></OBJECT_NAME></CONDITION>" + tail + "</FILTER>";
}

// The sheet's first row that shows the name.
inline PVirtualNode RowNamed(TfrmFilters4& w, const std::string& name) {
    // Compares the whole text of column 0, so "Novák" does not find "Nováková" or "Novák a syn".
    // Without a match the result is null, which the caller has to check.
    for (PVirtualNode n = w.vstSheet->GetFirst(); n; n = w.vstSheet->GetNext(n))
        if (w.SheetText(n, 0) == name) return n;
    return nullptr;
}

class FiltersServer : public ::testing::Test, protected TSolutionSession {
protected:
    void SetUp() override {
        InitClientFolders();
        LoadCzechTexts();
        // Objects 10 to 12 are of class 2 and 13 is of class 3, all at the top of the tree. Three
        // of the four names start with "Novák", so a STARTING filter can give several rows and
        // still leave one out.
        Start("INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME, FIXED_NAME) VALUES (1, 2, 'Osoba', 2);\n"
              "INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME, FIXED_NAME) VALUES (1, 3, 'Firma', 2);\n"
              "INSERT INTO OBJECTS (OBJECT_ID, CSOL_ID, CLASS_ID, NAME) VALUES (10, 1, 2, 'Nováková');\n"
              "INSERT INTO OBJECTS (OBJECT_ID, CSOL_ID, CLASS_ID, NAME) VALUES (11, 1, 2, 'Novák');\n"
              "INSERT INTO OBJECTS (OBJECT_ID, CSOL_ID, CLASS_ID, NAME) VALUES (12, 1, 2, 'Dvořák');\n"
              "INSERT INTO OBJECTS (OBJECT_ID, CSOL_ID, CLASS_ID, NAME) VALUES (13, 1, 3, 'Novák a syn');\n"
              "INSERT INTO OBJECT_TREE (SOL_ID, OBJECT_ID, PARENT_ID, ORDER_ID) VALUES (1, 10, 0, 1);\n"
              "INSERT INTO OBJECT_TREE (SOL_ID, OBJECT_ID, PARENT_ID, ORDER_ID) VALUES (1, 11, 0, 2);\n"
              "INSERT INTO OBJECT_TREE (SOL_ID, OBJECT_ID, PARENT_ID, ORDER_ID) VALUES (1, 12, 0, 3);\n"
              "INSERT INTO OBJECT_TREE (SOL_ID, OBJECT_ID, PARENT_ID, ORDER_ID) VALUES (1, 13, 0, 4);\n"
              "INSERT INTO RELATIONS (RELATION_ID, NAME, BIDIRECTIONAL) VALUES (-1, 'Kolega', 1);\n"
              "INSERT INTO RELATIONS (RELATION_ID, NAME, BIDIRECTIONAL) VALUES (-2, 'Vlastník', 0);\n");
        // A fatal assertion inside Start only returns from Start, so SetUp has to stop here by
        // itself.
        if (HasFatalFailure()) return;
        SetConnectionsManager(&manager);
        window = std::make_unique<TfrmFilters4>();
        Record(*window);
        // Connected only after Record has set the hooks, so what the window reports while
        // connecting is captured too.
        window->SetConnection(&rec);
    }
    void TearDown() override {
        // The window goes first, while the connections manager it was created under is still set.
        window.reset();
        SetConnectionsManager(nullptr);
    }
    void Record(TfrmFilters4& w) {
        w.Console = [this](const std::string& name, const std::string& text) { console.push_back(name + " " + text); };
        w.ShowMessage = [this](int kind, const std::string& text, const std::string& detail) {
            // The three parts are joined by bars, and an empty detail leaves a closing bar, as in
            // "3|text|".
            messages.push_back(std::to_string(kind) + "|" + text + "|" + detail);
        };
        // Points the window's desktop file into the test's own user folder.
        w.DesktopFile = [this] { return (roots.user() / "desktop.dsk").string(); };
    }
    // Stores a filter through the window's templates frame and lists it anew.
    void Store(const std::string& location, const std::string& doc) {
        TTemplateStorage storage;
        storage.Location = location;
        storage.Key.DbID = 1;
        int answers = 0;
        bool ok = false;
        ASSERT_TRUE(window->Templates->UploadTemplate(storage, doc,
                                                      [&](TfrmTemplTree&, const TTemplateStorage&, const std::string&,
                                                          bool success) {
                                                          ++answers;
                                                          ok = success;
                                                      }));
        // Three waits follow each other: for the upload's answer, for the frame to become idle and
        // for the new list of headers. The server's log is added to the failure text.
        ASSERT_TRUE(WaitUntil([&] { return answers == 1; })) << server.ReadLog();
        ASSERT_TRUE(ok);
        ASSERT_TRUE(WaitUntil([&] { return !window->Templates->Busy(); }));
        // Cleared before the refresh, or the wait below could end at once on the mark of an
        // earlier listing.
        window->Templates->HeadersLoaded = false;
        window->Templates->RefreshTemplates();
        ASSERT_TRUE(WaitUntil([&] { return window->Templates->HeadersLoaded; })) << server.ReadLog();
    }
    std::unique_ptr<TOMS_Request> Command(const std::string& params) {
        auto request = std::make_unique<TOMS_Request>("system.showFilter");
        request->SetParamsText(params);
        return request;
    }
    // Runs the command in the window and waits for its sheet.
    void Apply(TfrmFilters4& w, const std::string& params) {
        w.CommandRequest = Command(params);
        // Cleared for the same reason: a sheet loaded by an earlier command must not satisfy the
        // wait.
        w.SheetLoaded = false;
        w.ApplyCommand();
        ASSERT_TRUE(WaitUntil([&] { return w.SheetLoaded; })) << ui.AllConsole() << server.ReadLog();
    }
    std::vector<std::string> Names(TfrmFilters4& w) {
        std::vector<std::string> names;
        for (PVirtualNode n = w.vstSheet->GetFirst(); n; n = w.vstSheet->GetNext(n)) names.push_back(w.SheetText(n, 0));
        return names;
    }
    // A sent line of the command whose parameters end as given.
    bool SentWith(const std::string& command, const std::string& end) const {
        // Searches the session's own console, not the window's lines recorded here. The spaces
        // around the command keep it from matching within a longer name, and an empty end accepts
        // any parameters.
        for (const std::string& line : ui.console)
            if (line.find(" " + command + " ") != std::string::npos && line.size() >= end.size() &&
                line.compare(line.size() - end.size(), end.size(), end) == 0)
                return true;
        return false;
    }
    bool Console(const std::string& part) const {
        for (const std::string& line : console)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    // As a member it exists before SetUp calls InitClientFolders, and it is destroyed after the
    // window, which is declared below it.
    TestFolderRoots roots;
    std::unique_ptr<TfrmFilters4> window;
    std::vector<std::string> console, messages;
};

}  // namespace kx::test
