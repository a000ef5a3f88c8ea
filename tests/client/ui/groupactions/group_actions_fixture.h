#pragma once
// The wizard offscreen on a connection that records what it sends, over a
// set of objects of two classes; and a driver for the modal choosers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include <functional>
#include <memory>

#include "client/core/connections/connection_rec.h"
#include "client/core/net/prc_response.h"
#include "client/core/session/open_databases.h"
#include "client/ui/admin/classes/source_language.h"
#include "client/ui/groupactions/chooser/list_box.h"
#include "client/ui/groupactions/group_actions.h"
#include "common/files/folders.h"
#include "support/folder_roots.h"

namespace kx::test {

class GroupActionsFixture : public ::testing::Test {
public:
    void SetUp() override {
        InitClientFolders();
        test::UseSourceLanguage("czech.xml");
        rec.DbVersion.a = 4;
        // A logged-in session of level 1 on solution 1, as the wizard needs.
        SetOpenDatabases(&list);
        session = list.GetSession(&rec);
        session->Active = true;
        session->DbInfo.SecurityLevel = 1;
        session->Solutions->ForceActiveSolution(1);
        rec.OnSendCommand = [this](TConnectionData*, const std::string& c, const std::string& p, const std::string&) {
            sent.push_back(c + " " + p);
            return 0;
        };
        rec.OnSendStream = [this](TConnectionData*, std::string_view s, const std::string& c, const std::string& p,
                                  const std::string&, int) {
            sent.push_back(c + " " + p);
            streams.emplace_back(s);
            return 0;
        };
    }
    void MakeObjects(int count, int stateOfFirst = 0) {
        objects.resize(count);
        set.clear();
        for (int i = 0; i < count; ++i) {
            objects[i].Key = {1, 100 + i};
            objects[i].Name = "Obj " + std::to_string(i);
            objects[i].ClassKey = {1, i % 2 ? 3 : 2};
            objects[i].StateFlag = i == 0 ? stateOfFirst : 0;
            set.push_back(&objects[i]);
        }
    }
    std::unique_ptr<TfrmGroupActions> Open(uint8_t action, int count = 3) {
        if (objects.empty()) MakeObjects(count);
        auto w = std::make_unique<TfrmGroupActions>();
        w->MessageBox = [this](uint8_t kind, const std::string& text, const std::string& detail) {
            boxes.push_back(std::to_string(kind) + ":" + text + "|" + detail);
            return 1;
        };
        w->SetConnection(&rec);
        w->SetSolId(1);
        w->show();
        w->Setup(set, action);
        return w;
    }
    static void Reply(TfrmGroupActions& w, const std::string& name, const std::string& text) {
        TPrcResponse r;
        r.Event = name;
        r.Params = text;
        w.ProcessCommand(r);
    }
    static void Data(TfrmGroupActions& w, const std::string& name, const std::string& stream) {
        TPrcResponse r;
        r.StreamName = name;
        r.Stream = stream;
        w.ProcessStream(r);
    }

    void TearDown() override { SetOpenDatabases(nullptr); }

    test::TestFolderRoots roots;
    TConnectionRec rec;
    TKartexOpenDatabaseList list;
    TKartexOpenDatabase* session = nullptr;
    std::vector<TObjectData> objects;
    TGroupObjects set;
    std::vector<std::string> sent, streams, boxes;
};

// Runs action on the chooser as soon as one is shown modally and ready
// says it may (retrying on the event loop, up to some seconds).
inline void OnChooser(std::function<void(TListBox&)> action, std::function<bool(TListBox&)> ready = {}) {
    auto* timer = new QTimer;
    auto tries = std::make_shared<int>(0);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, action, ready] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<TListBox*>(w);
                box && box->isVisible() && box->IsModal() && (!ready || ready(*box))) {
                timer->stop();
                timer->deleteLater();
                action(*box);
                return;
            }
        if (++*tries > 4000) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "no chooser was shown";
        }
    });
    timer->start();
}

// What the user enters in a value grid's cell.
inline void EnterValue(TVirtualStringTree* grid, int column, const std::string& text) {
    grid->CancelEditNode();
    grid->SetText(grid->GetFirst(), column, text);
}

// The chooser's row whose name is name, null without one.
inline PVirtualNode ChooserRow(TListBox& box, const std::string& name) {
    for (PVirtualNode n = box.vstList->GetFirst(); n; n = box.vstList->GetNextSibling(n))
        if (box.RowName(*box.Row(n)) == name) return n;
    return nullptr;
}

// The first row whose name ends with tail, null without one.
inline PVirtualNode ChooserRowEndingWith(TListBox& box, const std::string& tail) {
    for (PVirtualNode n = box.vstList->GetFirst(); n; n = box.vstList->GetNextSibling(n)) {
        const std::string& name = box.RowName(*box.Row(n));
        if (name.size() >= tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0) return n;
    }
    return nullptr;
}

// Chooses the row whose name ends with that text in the next chooser shown,
// once its rows are there.
inline void ChooseOnChooser(const std::string& name) {
    OnChooser(
        [name](TListBox& box) {
            box.vstList->SetFocusedNode(ChooserRowEndingWith(box, name));
            box.Choose();
        },
        [name](TListBox& box) { return !box.Busy && ChooserRowEndingWith(box, name) != nullptr; });
}

}  // namespace kx::test
