#pragma once
// A main window host that only records the help pages asked for, installed
// while it lives; the window tests' stand-in where only the help call matters.
#include <memory>
#include <string>
#include <vector>

#include "client/ui/framework/main_form_host.h"

namespace kx::test {

struct HelpHost : IMainFormHost {
    HelpHost() { SetMainFormHost(this); }
    ~HelpHost() override { SetMainFormHost(nullptr); }
    int ExecuteRequest(std::unique_ptr<TOMS_Request>&) override { return 0; }
    void BringFormToTop(TQVC_Form*) override {}
    void NavigateAppLink(const std::string&, QObject*) override {}
    void ShowHelp(const std::string& topic) override { topics.push_back(topic); }
    void ShowHelpWindow(const std::string&) override {}
    void NotifyFormClosed(TQVC_Form*) override {}
    void PopupSourceDatabases(QPoint) override {}
    void UpdateWindowList(QObject*, int, int) override {}
    void WindowListChanged(TQVC_Form*, TWindowListChange) override {}
    TQVC_Form* ActiveChildForm() const override { return nullptr; }
    TQVC_Form* MainForm() const override { return nullptr; }
    std::vector<std::string> topics;
};

}  // namespace kx::test
