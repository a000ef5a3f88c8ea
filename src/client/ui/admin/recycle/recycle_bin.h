#pragma once
// TfrmRecycleBin: the window of one open database that lists the records
// deleted into the recycle bin (objects, object properties, object
// relations) and restores them, removes them for good or empties the bin.
// Pages load in chunks while the window is the active one.
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

#include "client/ui/admin/recycle/recycle_bin_rows.h"
#include "client/ui/framework/qvc_form.h"

class QAction;
class QLabel;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace kx {

class TEmptyTextTree;
class TfrmRecycleBin_Query;

class TfrmRecycleBin : public TQVC_Form {
    Q_OBJECT
    Q_PROPERTY(int ActivePageIndex READ ActivePageIndex WRITE SetActivePageIndex)
public:
    explicit TfrmRecycleBin(QWidget* parent = nullptr);
    ~TfrmRecycleBin() override;

    std::string ClassName() const override { return "TfrmRecycleBin"; }
    int GetSecHideIndex() const override { return 15; }
    int GetOpenSecurityLevel() const override { return 0; }
    int GetEditSecurityLevel() const override { return 0; }
    bool HandlesOwnRefresh() const override { return true; }
    std::string GetWindowHint() const override;
    void DoRefreshEvent(const TRefreshEvent& event, int eventId, int& status) override;
    void SetConnection(TConnectionRec* connection) override;
    void ProcessCommand(TPrcResponse& response) override;
    void ProcessStream(TPrcResponse& response) override;
    void GetDesktopProperties(StringList& paths, bool& isVisible) override;
    void AfterLanguageChange() override;

    int ActivePageIndex() const;
    void SetActivePageIndex(int index);

    // (Re)loads the current page from its first chunk.
    void RefreshList();
    void Restore();
    void Delete();
    void ClearAll();
    void UpdateActions();

    // The answers (also for tests).
    void ReadRecycleBin(const std::string& params, const std::string& stream);
    void ReadHandled(const std::string& stream, bool restored);

    QTreeWidget* List(int page) const;
    const TRecycleBinData& RecordOf(const QTreeWidgetItem* item) const;
    std::string StatusText() const;

    struct TPageLoad {
        bool Requested = false, Complete = false;
        int NextFrom = 0;
    };
    TPageLoad Pages[kRecycleBinPageCount];
    int LoadingCount = 0;
    // Deleted definitions (classes, properties, relations) of a 3.x answer:
    // they have no page and are only counted.
    int DefinitionCount = 0;
    QTimer TimerLoad;
    int TimerPage = 0;

    QTabWidget* pgMain = nullptr;
    TEmptyTextTree *vstObjectsList = nullptr, *vstOPropsList = nullptr, *vstORelsList = nullptr;
    QAction *acRefresh = nullptr, *acRestore = nullptr, *acDelete = nullptr, *acClearAll = nullptr;
    QLabel *lbStatus = nullptr, *lbCount = nullptr;

    // Test seams for the questions.
    std::function<int(uint8_t type, const std::string& text, const std::string& detail)> ShowMessage;
    std::function<int(TfrmRecycleBin_Query&)> ExecuteQuery;

protected:
    // The window is the application's active one (chunks load only then).
    virtual bool IsActiveForm() const;
    void changeEvent(QEvent* e) override;

private:
    void Build();
    TEmptyTextTree* MakeList(QWidget* parent, const char* name, int page, std::vector<int> roles);
    void LoadNextChunk();
    void PageChanged(int index);
    void SendPage(int page);
    void AddRow(const TRecycleBinData& data);
    void ClearLists();
    void SendKeys(const std::string& command);
    // Flags 1 everything, 2 caption, 4 record count, 8 status text.
    void ShowStatus(int flags, const std::string& text = {});
    void SetListsUpdating(bool updating);
    int Message(uint8_t type, const std::string& text, const std::string& detail = {});
    std::vector<QTreeWidgetItem*> SelectedRows() const;

    std::vector<int> roles_[kRecycleBinPageCount];
    std::string status_;
};

}  // namespace kx
