#pragma once
// The wizard on a connection to the real KxSrv4 over the seeded objects
// database, its message boxes recorded.
#include <gtest/gtest.h>

#include "client/ui/admin/classes/source_language.h"
#include "client/ui/groupactions/group_actions.h"
#include "client/ui/objects/objects_server.h"

#include <QCheckBox>
#include <QPushButton>

namespace kx::test {

// The seeded objects Alfa (10), Beta (11) and Gama (13) of Employee.
class GroupActionsServerFixture : public test::ObjectsServer {
public:
    void SetUp() override {
        test::ObjectsServer::SetUp();
        if (HasFatalFailure()) return;
        test::UseSourceLanguage("czech.xml");
        session->DbInfo.SecurityLevel = 1;
        MakeObjects({{10, "Alfa"}, {11, "Beta"}, {13, "Gama"}});
    }
    void MakeObjects(const std::vector<std::pair<int, const char*>>& rows) {
        objects.assign(rows.size(), {});
        set.clear();
        for (size_t i = 0; i < rows.size(); ++i) {
            objects[i].Key = {1, rows[i].first};
            objects[i].Name = rows[i].second;
            objects[i].ClassKey = {1, 2};
            set.push_back(&objects[i]);
        }
    }
    std::unique_ptr<TfrmGroupActions> Open(uint8_t action) {
        auto w = std::make_unique<TfrmGroupActions>();
        w->MessageBox = [this](uint8_t kind, const std::string& text, const std::string& detail) {
            boxes.push_back(std::to_string(kind) + ":" + text + "|" + detail);
            return 1;
        };
        w->SetConnection(&rec);
        w->show();
        w->Setup(set, action);
        return w;
    }
    // Next to the confirmation, the box ticked where it asks, Proceed, and
    // the answer awaited.
    bool Proceed(TfrmGroupActions& w) {
        w.btnNext->click();
        if (w.CurrentPage() != gpConfirm) return false;
        if (w.chkDeleteConfirm->isVisible()) w.chkDeleteConfirm->setChecked(true);
        w.btnNext->click();
        return Finished(w);
    }
    bool Finished(TfrmGroupActions& w) { return WaitUntil([&] { return w.CurrentPage() == gpFinished; }); }
    std::vector<std::string> Names() {
        return IsqlValues("SELECT NAME FROM OBJECTS WHERE OBJECT_ID IN (10, 11, 13) ORDER BY OBJECT_ID");
    }

    std::vector<TObjectData> objects;
    TGroupObjects set;
};

}  // namespace kx::test
