#pragma once
// The page of every browser of the client: each navigation goes to the one
// navigation handler of the program (BrowserNavigate), which keeps the
// in-program links from loading. A form posted to an in-program link hands
// over its form data, which the engine does not give with the navigation.
#include <QWebEnginePage>

namespace kx {

class TAppLinkPage : public QWebEnginePage {
    Q_OBJECT
public:
    explicit TAppLinkPage(QObject* parent = nullptr);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
};

}  // namespace kx
