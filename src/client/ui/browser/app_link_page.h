#pragma once
// The page of every browser of the client: each navigation goes to the one
// navigation handler of the program (BrowserNavigate), which keeps the
// in-program links from loading. A form posted to an in-program link hands
// over its form data, which the engine does not give with the navigation,
// and the files the user chose in the page, the only ones the post may carry.
#include <QWebEnginePage>

#include <string>
#include <vector>

namespace kx {

class TAppLinkPage : public QWebEnginePage {
    Q_OBJECT
public:
    explicit TAppLinkPage(QObject* parent = nullptr);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    // Remembers the files the user chose in the page's file dialogs.
    QStringList chooseFiles(FileSelectionMode mode, const QStringList& oldFiles,
                            const QStringList& acceptedMimeTypes) override;

private:
    std::vector<std::string> chosenFiles_;
};

}  // namespace kx
