#pragma once
// TfrmIcons4: the icon library of one open database, as the session's icon
// cache holds it: adding icons made from picture files, replacing their
// pictures, renaming, deleting, exporting to icon, bitmap and GIF files, and
// a filter to the icons that the window's solution uses.
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

#include "client/core/records/record_keys.h"
#include "client/core/session/open_databases.h"
#include "client/ui/framework/qvc_form.h"

class QAction;
class QImage;
class QLabel;
class QToolButton;
class QTreeWidgetItem;

namespace kx {

class TEmptyTextTree;
class TKartexOpenDatabase;

class TfrmIcons4 : public TQVC_Form {
    Q_OBJECT
    Q_PROPERTY(int ListStyle READ ListStyle WRITE SetListStyle)
    Q_PROPERTY(bool FilterBySOL READ FilterBySOL WRITE SetFilterBySOL)
public:
    explicit TfrmIcons4(QWidget* parent = nullptr);
    ~TfrmIcons4() override;

    std::string ClassName() const override { return "TfrmIcons4"; }
    int GetSecHideIndex() const override { return 13; }
    int GetOpenSecurityLevel() const override { return 1; }
    int GetEditSecurityLevel() const override { return 2; }
    void ApplySecurityLevel(int level) override;
    std::string GetHelpTopic(const std::string& topic) const override;
    std::string GetWindowHint() const override;
    void SetConnection(TConnectionRec* connection) override;
    void ProcessStream(TPrcResponse& response) override;
    void GetDesktopProperties(StringList& paths, bool& isVisible) override;
    void AfterLanguageChange() override;

    int ListStyle() const;
    void SetListStyle(int style);
    bool FilterBySOL() const;
    void SetFilterBySOL(bool on);

    // Rebuilds the list from the session's cache; focus also starts the
    // timer that focuses the icon to show.
    void LoadIcons(bool focus = false);
    void UpdateActions();

    // The actions' work, after their dialogs.
    void AddFiles(const std::vector<std::string>& files);
    void ReplaceFromFile(const std::string& file, bool smallOnly);
    void Rename(const std::string& answer);
    void DeleteSelected();
    // One icon by the file's extension: ".ico" both pictures, ".bmp" and
    // ".gif" the large one; other extensions write nothing.
    void ExportIcon(int cacheIndex, const std::string& fileName);
    // Every selected icon as "<name>.ico" into the folder, asking before a
    // file is replaced.
    void ExportIcons(const std::string& folder);

    // The cache index of a row; the rows in list order.
    int CacheIndexOf(const QTreeWidgetItem* item) const;
    std::vector<QTreeWidgetItem*> SelectedRows() const;
    // The solution filter's query.
    std::string FilterQuery() const;

    int LoadPhase = 0;
    TRPL_CONN_KEY RememberedKey;
    // A blank first, then the ids the filter query gave; empty: no filter.
    std::vector<std::string> FilterIds;
    QTimer TimerRefreshLarge, TimerWait;

    TEmptyTextTree* vstIcons = nullptr;
    QToolButton *tbLarge = nullptr, *tbSmall = nullptr, *tbFilterBySOL = nullptr;
    QAction *acNew = nullptr, *acEdit = nullptr, *acEditSmall = nullptr, *acChangeName = nullptr,
            *acDelete = nullptr, *acExport = nullptr, *acRefresh = nullptr;
    QLabel *lbStatus = nullptr, *lbCount = nullptr;

    // Test seams for the questions.
    std::function<int(uint8_t type, const std::string& text, const std::string& detail)> ShowMessage;
    std::function<int(const std::string& caption, const std::string& text)> AskReplace;

private:
    void Build();
    TKartexOpenDatabase* Session() const;
    bool Busy() const;
    void New();
    void Edit(bool smallOnly);
    void ChangeName();
    void Export();
    void Refresh();
    void RefreshLarge();
    void FocusRemembered();
    void ApplyFilter();
    void SendFilter();
    void ShowFilterButton();
    void ShowCount();
    QImage Picture(int cacheIndex, int size) const;
    int Message(uint8_t type, const std::string& text, const std::string& detail = {});
    void SendUpdates(int mode, const std::vector<TIconUpdate>& updates);

    static std::string lastExportFolder_;
};

// Reloads every icon window of the session (after the session has read an
// icon-library answer).
void ReloadIconWindows(TKartexOpenDatabase& session);

}  // namespace kx
