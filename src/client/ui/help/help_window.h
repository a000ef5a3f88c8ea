#pragma once
// TfrmHelpWin: pages of the compiled help file in a read-only browser, with
// back, forward, home and print. The main window keeps one and hands it the
// help topics; a topic is a page of the help area of the current language.
#include <QTimer>

#include <functional>
#include <string>

#include "client/ui/framework/qvc_form.h"

class QAction;
class QLabel;
class QMenu;
class QStatusBar;

namespace kx {

class TKxWebBrowser;
class TfrmMain;

class TfrmHelpWin : public TQVC_Form {
    Q_OBJECT
public:
    static constexpr const char* kStartPage = "KxHome.htm";

    explicit TfrmHelpWin(QWidget* owner = nullptr);
    ~TfrmHelpWin() override;

    std::string ClassName() const override { return "TfrmHelpWin"; }
    int GetOpenSecurityLevel() const override { return 0; }
    int GetEditSecurityLevel() const override { return 0; }
    std::string GetWindowHint() const override;
    // The window's own help requests do nothing.
    void ShowHelp(const std::string&) override {}
    void ShowHelpWindow(const std::string&) override {}
    void AfterLanguageChange() override;

    // Under EN every topic is the start page. The page opens once the
    // browser is ready.
    void ShowTopic(const std::string& topic);
    void acHomeExecute() { ShowTopic(kStartPage); }
    void acPrintExecute();

    const std::string& CurrentTopic() const { return topic_; }
    const std::string& ShownLanguage() const { return shownLang_; }
    // The address the current topic opens: "ms-its:" help file "::/" area
    // "/" language "/" topic.
    std::string TopicUrl() const;

    // The help file (the main window's); set by whoever makes the window.
    std::function<std::string()> HelpFile;

    TKxWebBrowser* WebBrowser;
    QStatusBar* StatusBar;
    QLabel *stText, *stAddress, *stThird;
    QAction *acBackward, *acForward, *acHome, *acPrint;
    QMenu* miMain;
    QTimer TimerShow;

private:
    void TimerShowTimer();
    void PageLoaded(bool ok);
    void ShowAddress(const QString& url);
    void UpdateActions();

    std::string topic_;
    std::string shownLang_;
};

// The one help window of the program (null when none is open).
TfrmHelpWin* HelpWindowInstance();
// The main window opens the help window by its class name.
void InstallHelpWindow(TfrmMain& main);

}  // namespace kx
