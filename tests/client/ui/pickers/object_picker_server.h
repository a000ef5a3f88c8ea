/*
 * Seeds solution 17 on top of the inherited statements and wraps the connection's OnSendCommand in
 * a handler that can delay one command. A command equal to holdBack is stored in held as a
 * closure, and the rest pass straight to the earlier handler. A test therefore sets holdBack
 * before the action that sends the command, checks the waiting state and then calls Release.
 * DispatchFailureText goes the other way and feeds a made-up failure into the socket for a given
 * requester.
 */
#pragma once
// The pickers' server fixture on solution 17, whose objects stand three
// levels deep: Top > Middle > Leaf, Alone at the top and Gone (in the
// recycle bin) at the top; a further property "Home phone". Commands of
// a chosen name can be held back and sent later.
#include <functional>
#include <tuple>

#include "client/ui/pickers/class_picker_server.h"
#include "client/ui/pickers/picker_hooks.h"
#include "client/ui/pickers/picker_places.h"

namespace kx::test {

class ObjectPickerServer : public ClassPickerServer {
protected:
    std::vector<std::string> SeedStatements() const override {
        std::vector<std::string> s = ClassPickerServer::SeedStatements();
        s.push_back("INSERT INTO SOLUTIONS (SOL_ID, NAME, INSTALL_HASH) VALUES (17, 'Seventeen', 'h17')");
        s.push_back("INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME, FIXED_NAME) VALUES (17, 1, 'Folder', 2)");
        s.push_back("INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND) VALUES (-3, 'Home phone', 0)");
        const std::vector<std::tuple<int, int, const char*, int>> objects = {{-20, 0, "Top", 0},
                                                                            {-21, -20, "Middle", 0},
                                                                            {-22, -21, "Leaf", 0},
                                                                            {-23, 0, "Alone", 0},
                                                                            {-24, 0, "Gone", 1}};
        // Each tuple gives two rows under one id: Middle becomes object -21 and the tree row (17,
        // -21, -20). Parent 0 means the root. Gone gets a tree row too, so its STATE_FLAG of 1 is
        // all that tells it from a live root.
        for (const auto& [id, parent, name, state] : objects) {
            s.push_back("INSERT INTO OBJECTS (OBJECT_ID, CSOL_ID, CLASS_ID, NAME, STATE_FLAG) VALUES (" +
                        std::to_string(id) + ", 17, 1, '" + name + "', " + std::to_string(state) + ")");
            s.push_back("INSERT INTO OBJECT_TREE (SOL_ID, OBJECT_ID, PARENT_ID) VALUES (17, " + std::to_string(id) +
                        ", " + std::to_string(parent) + ")");
        }
        return s;
    }
    void SetUp() override {
        ClassPickerServer::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so the check is
        // repeated before the session is used.
        if (HasFatalFailure()) return;
        list.FindByConnection(&rec, true)->Solutions->SetActiveSolution(17);
        // The places as the main window fills them.
        SetFillPlacesHook(FillPickerPlaces);
        const auto send = rec.OnSendCommand;
        rec.OnSendCommand = [this, send](TConnectionData* c, const std::string& command, const std::string& params,
                                         const std::string& id) {
            if (command == holdBack) {
                // Recorded here because a held command does not reach the wrapped handler until
                // Release.
                sent.push_back(command + " " + params);
                held.push_back([send, c, command, params, id] { send(c, command, params, id); });
                return 0;
            }
            return send(c, command, params, id);
        };
    }
    void TearDown() override {
        SetFillPlacesHook({});
        ClassPickerServer::TearDown();
    }
    bool Idle() {
        return WaitUntil([&] { return !ConnectionBusy(rec.Socket.get()); });
    }
    // The lines sent whose command begins so.
    std::vector<std::string> Sent(const std::string& prefix) const {
        std::vector<std::string> lines;
        for (const std::string& line : sent)
            if (line.rfind(prefix, 0) == 0) lines.push_back(line);
        return lines;
    }
    void Release() {
        // The queue is moved out and holdBack cleared first, so commands sent in reaction to a
        // replayed one go out at once and cannot change the vector being walked.
        auto pending = std::move(held);
        holdBack.clear();
        for (auto& go : pending) go();
    }
    // The requester id decides who receives the failure: the picker and its search use different
    // ones.
    void DispatchFailureText(const std::string& requesterId, const std::string& text) {
        TPrcResponse failure;
        failure.Event = "commandFail";
        failure.Params = text;
        failure.RequesterId = requesterId;
        rec.Socket->DispatchCommandResponse(failure, requesterId);
    }

    std::string holdBack;
    std::vector<std::function<void()>> held;
};

}  // namespace kx::test
