#pragma once
// The main window's update step: the update list that answered
// checkVersions waits for the main window's timer, then the updates window
// offers it. OK installs what was downloaded (signed setups start, the
// bundles join the shortcut bar and give the next sml_lu), Cancel deletes
// it; unless the client setup started, the connection goes on as after a
// handshake without updates.
#include <functional>
#include <string>

#include <QPointer>

#include "client/core/connections/connection_data.h"

class QWidget;

namespace kx {

class TConnectionsManager;
struct TConnectionRec;
class TfrmUpdates;

struct TClientUpdateStepHooks {
    std::function<void(const std::string&)> ErrorLine;    // the errors list
    std::function<void(const std::string&)> ConsoleLine;  // the connections console
    // Merges the shortcut files of the folder into the bar (and deletes them).
    std::function<void(const std::string& folder)> ImportShortCuts;
    // The client setup started: the main window ends.
    std::function<void()> CloseMain;
    // Starts a verified setup; empty: StartUpdateProgram.
    std::function<bool(const std::string& file, const std::string& params)> Start;
    std::string PublisherCertificate;  // empty: the one installed with the program
    // Called with the window before it is shown (tests set its version).
    std::function<void(TfrmUpdates&)> Prepare;
};

class TClientUpdateStep {
public:
    // Keeps the first list that comes (a later one is dropped while one
    // waits); false when it was dropped.
    bool Keep(TConnectionRec& connection, const std::string& stream);
    bool Pending() const { return !socket_.isNull(); }
    // Offers the kept list; hands the connection back to the manager unless
    // the client setup started.
    void Run(QWidget* parent, TConnectionsManager& manager);

    TClientUpdateStepHooks Hooks;

private:
    bool Install(const TfrmUpdates& window, TConnectionsManager& manager);

    QPointer<TConnectionData> socket_;
    TConnectionRec* connection_ = nullptr;
    std::string stream_;
};

}  // namespace kx
