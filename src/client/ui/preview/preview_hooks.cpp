// The preview frame as the preview pane of the windows that cannot link
// the engine themselves: the objects window, the object picker and the
// search window, and as the component class of user forms. The picker's and the search window's in-program links go
// to the main window's link handler.
#include <QLayout>

#include "client/ui/app_link_navigation.h"
#include "client/ui/pickers/object_popup.h"
#include "client/ui/preview/preview_frame.h"
#include "client/ui/search/search_window.h"
#include "common/ui/components/component_registry.h"

namespace kx {
namespace {

void ToMainLinkHandler(QObject* browser, const std::string& url, bool& cancel) {
    TNavigationRecord record;
    record.Browser = browser;
    record.Owner = NavigationOwner(browser);
    record.HasOwner = !record.Owner.isNull();
    record.URL = url;
    BrowserNavigate(record, cancel);
}

TfrmPreviewFrame* FrameOn(QWidget* panel) {
    if (!panel) return nullptr;
    if (auto* frame = panel->findChild<TfrmPreviewFrame*>(QString(), Qt::FindDirectChildrenOnly)) return frame;
    auto* frame = new TfrmPreviewFrame(panel->window(), panel);
    frame->SetEmbedded(true);
    frame->OnNavigateLink = ToMainLinkHandler;
    return frame;
}

void ShowOn(TfrmPreviewFrame* frame, TConnectionRec* connection, int solId, const TObjectData* object) {
    if (!frame) return;
    frame->SetPaneConnection(connection, solId);
    const TPreviewTarget target{1, object, nullptr};
    frame->ShowObjectPreview(object ? &target : nullptr);
}

}  // namespace

void RegisterPreviewFrame() {
    // User forms hold the frame as a component and drive it by script.
    RegisterFormComponentClass("TfrmPreviewFrame",
                               [] { return static_cast<QObject*>(new TfrmPreviewFrame(nullptr, nullptr)); });
    SetPreviewPaneMaker([](QWidget* parent, bool embedded) -> IPreviewPane* {
        auto* frame = new TfrmPreviewFrame(parent ? parent->window() : nullptr, parent);
        frame->SetEmbedded(embedded);
        return frame;
    });
    SetObjectPreviewHook([](TfrmObjectPopup2& picker, const TObjectData* object) {
        ShowOn(FrameOn(picker.pPreview), picker.Connection(), picker.GetSolId(), object);
    });
    SetSearchPreviewHook([](TfrmSearch4& window, const TRPL_KEY& key) {
        TObjectData data;
        data.Key = key;
        ShowOn(FrameOn(window.pPreview), window.Connection, window.SolId, key.IsEmpty() ? nullptr : &data);
    });
}

}  // namespace kx
