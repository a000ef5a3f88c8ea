#pragma once
// The time sheet window against the real KxSrv4: a solution database seeded
// with groups, dated objects and time sheet templates, its session ready,
// and a window of that connection with its template list loaded.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "client/core/connections/connection_data.h"
#include "client/ui/solution_session.h"
#include "client/ui/templates/template_tree_frame.h"
#include "client/ui/timesheet/timesheet_window.h"
#include "common/files/folders.h"
#include "support/folder_roots.h"
#include "support/qt/qt_wait.h"

namespace kx::test {

// The rows of an object of the class with its values, property by property.
inline std::string ObjectWithValues(int id, int classId, const std::string& name, int state,
                                    const std::vector<std::pair<int, std::string>>& values) {
    const std::string key = std::to_string(id);
    std::string rows = "INSERT INTO OBJECTS (OBJECT_ID, CSOL_ID, CLASS_ID, NAME, STATE_FLAG) VALUES (" + key + ", 1, " +
                       std::to_string(classId) + ", '" + name + "', " + std::to_string(state) + ");\n";
    for (const auto& [property, value] : values)
        rows += "INSERT INTO OBJECT_PROPS (OBJECT_ID, PROPERTY_ID, DATA) VALUES (" + key + ", " +
                std::to_string(property) + ", '" + value + "');\n";
    return rows;
}

// The TEMPLATES row of a time sheet of that location.
inline std::string TimeSheetTemplateRow(int id, const std::string& location, const std::string& xml) {
    std::string quoted;
    for (char c : xml) quoted += c == '\'' ? std::string("''") : std::string(1, c);
    return "INSERT INTO TEMPLATES (SOL_ID, TEMPLATE_ID, NAME, EXTENSION, TEMPLATE) VALUES (1, " + std::to_string(id) +
           ", '" + location + "', 'tms', '" + quoted + "');\n";
}

class TimeSheetServerTest : public ::testing::Test, protected TSolutionSession {
protected:
    using TStreamSent = std::function<void(const std::string& command, const std::string& params, std::string_view)>;

    // The server on the seeded database, the session's rights read; sent
    // hears every stream the client sends.
    void StartSeeded(const std::string& seed, TStreamSent sent) {
        InitClientFolders();
        Start(seed);
        if (HasFatalFailure()) return;
        session->LoadDBInfo();
        ASSERT_TRUE(WaitUntil([&] { return session->GetSecurityLevel() >= 3; }));
        auto sendStream = rec.OnSendStream;
        rec.OnSendStream = [sent, sendStream](TConnectionData* c, std::string_view stream, const std::string& command,
                                              const std::string& params, const std::string& id, int compression) {
            sent(command, params, stream);
            return sendStream(c, stream, command, params, id, compression);
        };
    }
    // A window of the connection at that moment (0: the machine's clock),
    // its boxes kept; prepare sets it up further before it shows.
    void OpenWindow(TDateTime now, const std::function<void(TfrmTimeSheet&)>& prepare = {}) {
        window = std::make_unique<TfrmTimeSheet>();
        window->ShowMessage = [this](int kind, const std::string& text, const std::string& detail) {
            boxes.push_back(std::to_string(kind) + " " + text + (detail.empty() ? "" : "|" + detail));
        };
        if (now != 0) window->Clock = [now] { return now; };
        if (prepare) prepare(*window);
        window->show();
        window->ApplySecurityLevel(3);
        window->SetConnection(&rec);
        ASSERT_TRUE(WaitUntil([&] { return window->TemplateTree->HeadersLoaded; }));
    }
    // system.showTimeSheet with that parameter text, as the main window hands it over.
    void Command(const std::string& params) {
        auto request = std::make_unique<TOMS_Request>("showTimeSheet");
        request->SetParamsText(params);
        ASSERT_TRUE(window->AssignCommand(request, rec.Socket.get()));
    }
    bool Idle() const {
        return window->TemplateOpen() && !window->Loading() && !window->TimerWait->isActive() &&
               window->PendingCount == 0;
    }
    TTSPlanItem* Item(const std::string& title) const {
        for (int i = 0; i < window->plSource.Count(); ++i)
            if (window->plSource.Items(i)->Text() == title) return static_cast<TTSPlanItem*>(window->plSource.Items(i));
        return nullptr;
    }
    void TearDown() override { window.reset(); }

    TestFolderRoots roots;
    std::unique_ptr<TfrmTimeSheet> window;
    std::vector<std::string> boxes;
};

}  // namespace kx::test
