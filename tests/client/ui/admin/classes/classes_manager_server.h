#pragma once
// The classes manager on the real server: the schema editors' database with
// a juncture class Spoj of solution 0, a class Cizí of solution 20 joined
// to it and Další of solution 20 not joined, a system solution 5, a preview template of Person whose header
// names a file outside any folder, and the window open on the connection
// with the root's children loaded.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/core/session/class_detail_cmm.h"
#include "client/ui/admin/classes/classes_manager.h"
#include "client/ui/admin/schema/schema_editor_server.h"
#include "common/ui/dialogs/message_dialog.h"

namespace kx::test {

class ClassesManagerServer : public SchemaEditorServer {
protected:
    std::vector<std::string> SeedStatements() const override {
        std::vector<std::string> s = SchemaEditorServer::SeedStatements();
        s.push_back("INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME) VALUES (0, 50, 'Spoj')");
        s.push_back("INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME) VALUES (20, 60, 'Cizí')");
        s.push_back("INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME) VALUES (20, 61, 'Další')");
        s.push_back("INSERT INTO CLASS_MAP (SOURCE_SOL_ID, SOURCE_ID, DEST_SOL_ID, DEST_ID) VALUES (20, 60, 0, 50)");
        s.push_back("INSERT INTO SOLUTIONS (SOL_ID, NAME, INSTALL_HASH) VALUES (5, 'Systémové', 'h5')");
        s.push_back("INSERT INTO TEMPLATES (SOL_ID, TEMPLATE_ID, NAME, EXTENSION, SPECIAL, CAPTION, TEMPLATE) VALUES "
                    "(1, 901, 'nahled', 'qry', 'OBJPREVIEW_CZ_1_1', 'Náhled', "
                    "'<REPORT name=\"..\\x\" location=\"nahled\"><BODY/></REPORT>')");
        return s;
    }
    void SetUp() override {
        SchemaEditorServer::SetUp();
        if (HasFatalFailure()) return;
        TKartexOpenDatabase* session = list.FindByConnection(&rec, true);
        session->LoadSolutionList();
        ASSERT_TRUE(WaitUntil([&] { return session->Solutions->FilledFromServer(); }));
        const auto sendStream = rec.OnSendStream;
        rec.OnSendStream = [this, sendStream](TConnectionData* c, std::string_view stream, const std::string& command,
                                              const std::string& params, const std::string& id, int compression) {
            streams.push_back({command, std::string(stream)});
            return sendStream(c, stream, command, params, id, compression);
        };
        window = std::make_unique<TfrmKxcClasses>();
        window->ShowMessage = [this](uint8_t, const std::string& text, const std::string& detail) {
            messages.push_back(text + (detail.empty() ? "" : " | " + detail));
            return answer;
        };
        window->SetConnection(&rec);
        // A busy connection defers the root's load to a timer: not loading yet is not loaded.
        ASSERT_TRUE(WaitUntil([&] { return root() && !window->Loading(root()) && !root()->Children.empty(); }))
            << ui.AllConsole();
    }
    void TearDown() override {
        window.reset();
        SchemaEditorServer::TearDown();
    }
    PVirtualNode root() const { return window->vstTree->GetFirst(); }
    std::vector<std::string> ChildNames(PVirtualNode node) const {
        std::vector<std::string> names;
        for (PVirtualNode n = window->vstTree->GetFirstChild(node); n; n = window->vstTree->GetNextSibling(n))
            names.push_back(window->vstTree->Text(n, -1));
        return names;
    }
    // The node of a class, its parent's children loaded first.
    PVirtualNode Node(const TRPL_KEY& key) {
        if (PVirtualNode n = window->FindNode(key)) return n;
        PVirtualNode person = window->FindNode({1, 1});
        if (!person || !person->Children.empty()) return nullptr;
        // The tree loads nothing while the connection is busy.
        EXPECT_TRUE(WaitUntil([&] { return !ConnectionBusy(rec.Socket.get()); }));
        window->LoadChildren(person);
        EXPECT_TRUE(WaitUntil([&] { return !window->Loading(person); }));
        return window->FindNode(key);
    }
    // Reloads the tree once the connection is free (the tree loads nothing while it is busy).
    void ReloadTree() {
        ASSERT_TRUE(WaitUntil([&] { return !ConnectionBusy(rec.Socket.get()); }));
        window->Reload();
        ASSERT_TRUE(WaitUntil([&] { return !window->Loading(root()); }));
        ASSERT_NE(window->vstTree->GetFirstChild(root()), nullptr);
    }
    // Focuses the class and waits until its detail has loaded.
    void ShowClass(const TRPL_KEY& key) {
        PVirtualNode node = Node(key);
        ASSERT_NE(node, nullptr);
        window->vstTree->SetFocusedNode(node);
        window->DetailTimerFired();
        ASSERT_TRUE(WaitUntil([&] { return !window->DetailLoading(); })) << ui.AllConsole();
        ASSERT_FALSE(window->Detail().Failed) << ui.AllConsole();
    }
    // Selects exactly the nodes, the first focused.
    void Select(const std::vector<PVirtualNode>& nodes) {
        window->vstTree->clearSelection();
        window->vstTree->SetFocusedNode(nodes.front());
        for (PVirtualNode n : nodes) window->vstTree->SetSelected(n, true);
    }
    // Waits until the window's statements are answered and the detail has reloaded.
    void WaitReloaded(size_t sentBefore) {
        ASSERT_TRUE(WaitUntil([&] { return sent.size() > sentBefore && !window->DetailLoading() && SqlIdle(); }))
            << ui.AllConsole() << Messages();
    }
    std::string Messages() const {
        std::string all;
        for (const std::string& m : messages) all += m + "\n";
        return all;
    }
    bool SqlIdle() const { return window->StatementsPending() == 0; }
    // The sent statements that begin with the text.
    size_t SentCount(const std::string& start) const {
        size_t n = 0;
        for (const std::string& line : sent) n += line.rfind(start, 0) == 0 ? 1 : 0;
        return n;
    }
    std::unique_ptr<TfrmKxcClasses> window;
    std::vector<std::pair<std::string, std::string>> streams;  // command, document
    std::vector<std::string> messages;
    int answer = IDYES;
};

}  // namespace kx::test
