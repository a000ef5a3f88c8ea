#pragma once
// The page sources of the crossroad. The database information pages come
// from the server (pages that it renders from the database's home-page
// templates); help and crossroad pages need no state of their own beyond
// the help topic shown last.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/core/session/base_data_cmm.h"
#include "client/ui/crossroad/crossroad_topic.h"

namespace kx {

class TCrossRoadPages {
public:
    virtual ~TCrossRoadPages() = default;
};

class THelpPages : public TCrossRoadPages {
public:
    StringList Topics;
    std::string LastTopicName;  // set each time a help topic is shown
};

class TDatabaseInfoPages : public TKODDataCMM {
public:
    std::string ClassName() const override { return "TDatabaseInfoPages"; }

    // "getHomePage" for the location; nothing without a connection.
    void RequestPage(const std::string& location);
    // "getHomePageTemplates": the list of info pages of the solution.
    void RequestPageList();
    // Stores the user's default info page ("setConfValue"); schema 4 only.
    void SetDefaultInfoPage(const std::string& location);
    void Clear();
    // The page last delivered by the server, or nullptr.
    TCrossRoadTopic* GetCurrentPage() const;

    void ProcessStream(TPrcResponse& response) override;
    // "homePage none": the database has no page for the user.
    void ProcessCommand(TPrcResponse& response) override;

    // Told when the server has no home page for the user; the program's own
    // home page takes its place.
    std::function<void()> OnNoHomePage;

    std::vector<std::unique_ptr<TCrossRoadTopic>> Pages;
    bool Loaded = false;
    int CurrentIndex = -1;

private:
    int IndexOfPage(const std::string& name) const;
    void TakePage(TPrcResponse& response, const std::string& paramsText);
    void ReadPageList(const std::string& xml);
};

// The info page's DisplayText: its content unpacked into the user's reports
// folder (the main file), or an "about:" page that says the folder cannot be made.
void PrepareInfoPageText(TCrossRoadTopic& page);

}  // namespace kx
