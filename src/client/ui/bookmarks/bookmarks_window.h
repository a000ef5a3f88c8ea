#pragma once
// TfrmBookmarks: the bookmarked objects of one open database, with the
// user's notes, split into categories shown as tabs below the list. The
// bookmarks themselves belong to the session's bookmark list; the window
// shows them, edits them through it and announces every change on the
// refresh bus (kinds 9 added, 10 removed, 11 changed).
#include <QDate>
#include <QIcon>
#include <QRect>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "client/ui/framework/qvc_form.h"
#include "client/ui/templates/report_template_print.h"
#include "common/records/object_records.h"
#include "common/templates/template_header.h"

class QAction;
class QMenu;
class QTabBar;
class QToolButton;

namespace kx {

class TBookmarkList;
class TBookmarksTree;
class TRecordsMimeData;
struct TVirtualNode;

inline constexpr int kRefreshBookmarkAdded = 9;
inline constexpr int kRefreshBookmarkRemoved = 10;
inline constexpr int kRefreshBookmarkChanged = 11;

class TfrmBookmarks : public TQVC_Form {
    Q_OBJECT
    Q_PROPERTY(int ListStyle READ GetListStyle WRITE SetListStyle)
public:
    explicit TfrmBookmarks(QWidget* parent = nullptr);
    ~TfrmBookmarks() override;
    std::string ClassName() const override { return "TfrmBookmarks"; }

    int GetOpenSecurityLevel() const override { return 0; }
    int GetEditSecurityLevel() const override { return 0; }
    bool HandlesOwnRefresh() const override { return true; }
    void GetDesktopProperties(StringList& paths, bool& isVisible) override;
    void DoRefreshEvent(const TRefreshEvent& event, int eventId, int& status) override;
    void SetConnection(TConnectionRec* connection) override;
    void AfterLanguageChange() override;
    void AfterOptionsChange() override;

    void LoadList();
    void ShowCathegory(int tabIndex);
    // Moves the selected bookmarks to the category.
    void CathegoryClick(int cathegoryId);
    void AddCathegory(const std::string& name);
    void RenameCathegory(const std::string& name);
    // Asks first when the category holds bookmarks; false when not deleted.
    bool DeleteCathegory();
    void SetNote(const std::string& note);
    void RemoveSelected();
    // Whether a drop from source is accepted: never the list itself; object
    // lists (Tag 106 or 107); one selected row must have a key.
    bool AcceptsDrop(const QObject* source, int selectedCount, bool singleHasKey) const;
    // A drag of the client's records over the list: from object lists, not
    // from the list itself.
    bool AcceptsRecords(const TRecordsMimeData& records) const;
    // The dropped rows of source's connection become bookmarks of the
    // current category.
    void DropObjects(TConnectionRec* source, const std::vector<TObjectData>& rows);
    // What a drag from the list carries: the selected bookmarks as object
    // list records (Tag 107); the caller owns it.
    TRecordsMimeData* DragRecords() const;

    // The shown rows as a list report in the reports folder, handed to the
    // report callback; its file, empty when nothing was written.
    std::string DataToReport();
    // Picks a report template for the shown rows and hands "showReport" to
    // the main window.
    void PrintVisible();
    // The list (only its selected rows when more than one is selected) as
    // XML, CSV or DBF by the file's extension; errors are shown.
    void ExportToFile(const std::filesystem::path& file);
    void NewReminder();
    void OutlookSync();
    // What opening the list's popup menu does before it shows.
    void ListPopup();
    // The window's title text, without the connection.
    std::string TitleText() const;
    // The report's title: the window's and the current category's caption.
    std::string ReportTitle() const;

    // A header click on column: the sort column turns its direction,
    // another column becomes the sort column.
    void SortBy(int column);
    int GetListStyle() const { return listStyle_; }
    void SetListStyle(int style);
    int CurrentCathegoryId() const;
    TBookmarkList* Bookmarks() const;
    // The record of a list node.
    const TObjectData* NodeRecord(const TVirtualNode* node) const;
    int VisibleCount() const;

    // Callbacks of the main window.
    std::function<void(TConnectionRec*, const TObjectData&)> OnShowObject;
    std::function<void(TfrmBookmarks*)> OnBookmarkViews;
    std::function<void(const std::string& file, TConnectionRec*)> OnShowReport;
    std::function<void(TConnectionRec*, const TObjectData&, QDate, const std::string& text)> OnReminder;
    // The question before deleting a category with bookmarks (yes: true).
    std::function<bool(const std::string& text)> AskDelete;
    // The report template of a print, chosen in the picker at rect.
    TSelectReportTemplate SelectTemplate;
    // The export's save dialog: false when cancelled, else the file.
    std::function<bool(std::string& file)> AskExportFile;

    TBookmarksTree* vstList;
    QTabBar* tsCathegory;
    QMenu *pumList, *miBookCat, *miShow, *miPrint, *pumCat, *pumPrint;
    QAction *acEdit, *acGoto, *acReminder, *acBNote, *acRemove, *acDataToReport, *acPrint, *acExport, *acAddCat,
        *acEditCat, *acDelCat, *acOutlookSync, *N7;
    QAction *tbList, *tbReport, *miList, *miReport;
    QToolButton *tbPrint, *tbCathegory;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TBookmarkNode {
        TObjectData Record;
        int32_t Cathegory = 0;
    };
    static bool AcceptsTag(int tag, int selectedCount, bool singleHasKey);
    void CreateParts();
    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    void ConnectOutputActions();
    void UpdateActions();
    void RebuildTabs();
    void FillCathegoryMenu();
    void SelectCathegory(int32_t id);
    void UpdateCaption();
    void UpdateEmptyText();
    void Broadcast(int kind, const TRPL_KEY& key);
    void SortList();
    void WriteNoteTexts(bool forReport);
    QVariant CellData(TVirtualNode* node, int column, int role) const;
    TVirtualNode* AddNode(const TObjectData& record, int32_t cathegory);
    TBookmarkNode* NodeOf(const TVirtualNode* node) const;
    TObjectData FocusedRecord() const;
    std::vector<TVirtualNode*> VisibleNodes() const;
    bool Idle() const;

    int listStyle_ = 0;
    bool tabGuard_ = false;
    QWidget* printOrigin_ = nullptr;
    std::vector<TBookmarkNode> records_;  // by node data
    std::vector<QIcon> icons_;            // the session's small icons
};

}  // namespace kx
