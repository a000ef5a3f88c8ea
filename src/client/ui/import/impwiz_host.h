#pragma once
// What the main window hands the import chooser for one connection: the
// script sender, the two built-in imports of the database's generation, and
// the routing of the session's script answers to the running chooser.
#include <functional>

#include "client/ui/import/impwiz.h"

namespace kx {

struct TConnectionRec;
class TKartexOpenDatabase;

struct TImportChooserCallbacks {
    TImportDataEvent ImportData;
    TUniversalImportEvent UniversalImport;
    TDocumentsImportEvent DocumentsImport;
};

// The callbacks for the connection found by activeConnection at each call
// (none or not logged in: nothing sent, 1 and MT_NOACTIVECONNECTION).
TImportChooserCallbacks ImportChooserCallbacks(std::function<TConnectionRec*()> activeConnection);

// While it lives, the session's script-done and script-failed answers go to
// the running chooser (ImportWizard); the handlers before it come back after.
class TImportChooserRouting {
public:
    explicit TImportChooserRouting(TKartexOpenDatabase* session);
    ~TImportChooserRouting();
    TImportChooserRouting(const TImportChooserRouting&) = delete;
    TImportChooserRouting& operator=(const TImportChooserRouting&) = delete;

private:
    TKartexOpenDatabase* session_;
    std::function<void(TKartexOpenDatabase&, const std::string&)> done_, failed_;
};

}  // namespace kx
