/*
 * Hosts plug-in content in a child window and tells the plug-in cache about its connection and its
 * end. OfferToPlugIns uses the ExecutedBy text, so that has to be set first.
 */
#include "client/ui/plugins/plugin_host_window.h"

#include "client/core/plugins/plugin_cache.h"

namespace kx {

TfrmPlugInMDI::TfrmPlugInMDI(QWidget* parent, TPlugInCache* cache) : TQVC_Form(parent), cache_(cache) {
    setObjectName("frmPlugInMDI");
    setAttribute(Qt::WA_DeleteOnClose);  // closing frees the window
}

// Withdraws the connection first, then the form, and the form only if it was offered.
TfrmPlugInMDI::~TfrmPlugInMDI() {
    TPlugInCache* cache = Cache();
    if (!cache) return;
    if (Connection) cache->SetupConnections(this, true);
    if (offered_) cache->DeInitForm(this);
}

TPlugInCache* TfrmPlugInMDI::Cache() const { return cache_ ? cache_ : PlugInCache(); }

void TfrmPlugInMDI::GetDesktopProperties(StringList& paths, bool& isVisible) {
    isVisible = saveAsVisible_;
    paths.push_back("ExecutedBy");
}

void TfrmPlugInMDI::SetConnection(TConnectionRec* connection) {
    if (connection == Connection) return;
    TPlugInCache* cache = Cache();
    // The withdrawal runs while the old connection is still set; the new one is announced after
    // the base class has taken it.
    if (Connection && cache) cache->SetupConnections(this, true);
    TQVC_Form::SetConnection(connection);
    if (Connection && cache) cache->SetupConnections(this, false);
}

void TfrmPlugInMDI::OfferToPlugIns() {
    TPlugInCache* cache = Cache();
    if (!cache) return;
    // Set before the call, so the destructor calls DeInitForm even if InitForm throws.
    offered_ = true;
    cache->InitForm(this, "ExecutedBy=" + executedBy_.toStdString());
}

}  // namespace kx
