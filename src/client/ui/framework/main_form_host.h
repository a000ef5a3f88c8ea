#pragma once

#include <QRect>
// What every window hands on to the main window: command requests, help,
// closing, links of embedded browsers and the window list. The main window
// implements it and installs itself; until then (and on the main window
// itself) the base behaviour of the windows holds.
#include <QPoint>

#include <memory>
#include <string>

class QObject;

namespace kx {

class TOMS_Request;
class TQVC_Form;

// How the window list hears of a window.
enum class TWindowListChange { Add, Remove, Refresh };

class IMainFormHost {
public:
    virtual ~IMainFormHost() = default;

    // Runs and frees the request; gives the executor's result.
    virtual int ExecuteRequest(std::unique_ptr<TOMS_Request>& request) = 0;
    virtual void BringFormToTop(TQVC_Form* form) = 0;
    virtual void NavigateAppLink(const std::string& link, QObject* browser) = 0;
    virtual void ShowHelp(const std::string& topic) = 0;
    virtual void ShowHelpWindow(const std::string& topic) = 0;
    virtual void NotifyFormClosed(TQVC_Form* form) = 0;
    virtual void PopupSourceDatabases(QPoint point) = 0;
    virtual void UpdateWindowList(QObject* sender, int kind, int index) = 0;
    // The window list's hook: a window joins, leaves or changes its tab.
    virtual void WindowListChanged(TQVC_Form* form, TWindowListChange change) = 0;
    // The main window's active child window, or null.
    virtual TQVC_Form* ActiveChildForm() const = 0;
    // The main window itself.
    virtual TQVC_Form* MainForm() const = 0;
    // Where the main window's child windows go (screen coordinates); empty
    // where there is no such area.
    virtual QRect ChildArea() const { return {}; }
    // A window closes since it may not use the connection it was offered;
    // why tells the user the reason.
    virtual void WindowRefused(TQVC_Form*, const std::string&) {}
};

// The installed host, or null.
IMainFormHost* MainFormHost();
void SetMainFormHost(IMainFormHost* host);

}  // namespace kx
