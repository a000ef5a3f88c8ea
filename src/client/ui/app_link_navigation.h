#pragma once
// The navigation of an embedded browser as the main window's navigation
// handler sees it. Every browser page of the client hands its navigations to
// one handler (the main window's, set while it exists); the handler cancels
// in-program links and lets any other address load.
#include <QPointer>

#include <functional>
#include <string>
#include <vector>

namespace kx {

struct TNavigationRecord {
    // The nearest window (TQVC_Form) or frame (TQVC_Frame) that owns the browser.
    QPointer<QObject> Owner;
    // An owner was found: a link whose owner has gone since is dropped.
    bool HasOwner = false;
    QPointer<QObject> Browser;
    std::string URL;
    int Flags = 0;
    std::string TargetFrameName;
    // The form data of a post, empty for other navigations.
    std::string PostData;
    std::string Headers;
    // The files the user chose in the page's file dialogs: the only ones a
    // post may carry.
    std::vector<std::string> ChosenFiles;
    // The address of the page that holds the link.
    std::string PageURL;
};

// A browser the link handling can show a page in: an address, or "about:"
// followed by the HTML text of the page.
class IBrowserNavigate {
public:
    virtual ~IBrowserNavigate() = default;
    virtual void NavigateTo(const std::string& address) = 0;
};

// The tag (property "tag") of the crossroad's browsers.
inline constexpr int kCrossRoadBrowserTag = -32;

using TBrowserNavigateHandler = std::function<void(TNavigationRecord& record, bool& cancel)>;

// The handler every browser page calls; an empty one clears it.
void SetBrowserNavigateHandler(TBrowserNavigateHandler handler);
// Runs the handler; without one an in-program link is cancelled and any
// other address loads.
void BrowserNavigate(TNavigationRecord& record, bool& cancel);

// The browser's owner chain up to the first window or frame of the client.
QObject* NavigationOwner(QObject* browser);

// The page was shown by the client itself: a file of the program's own
// folders (reports, templates, help, caches) or content the client set
// (about:, data:). Pages reached over the network or elsewhere are not.
bool IsClientOwnPage(const std::string& pageUrl);

}  // namespace kx
