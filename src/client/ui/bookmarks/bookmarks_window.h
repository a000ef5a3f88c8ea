#pragma once
// TfrmBookmarks: the bookmarked objects of one open database, with the
// user's notes, split into categories shown as tabs below the list. The
// bookmarks themselves belong to the session's bookmark list; the window
// shows them, edits them through it and announces every change on the
// refresh bus (kinds 9 added, 10 removed, 11 changed).
#include <functional>
#include <string>
#include <vector>

#include "client/ui/qvc_form.h"
#include "common/records/object_records.h"

class QAction;
class QMenu;
class QTabBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace kx {

class TBookmarkList;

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
    // The dropped rows of source's connection become bookmarks of the
    // current category.
    void DropObjects(TConnectionRec* source, const std::vector<TObjectData>& rows);

    int GetListStyle() const { return listStyle_; }
    void SetListStyle(int style);
    int CurrentCathegoryId() const;
    TBookmarkList* Bookmarks() const;

    // Callbacks of the main window.
    std::function<void(TConnectionRec*, const TObjectData&)> OnShowObject;
    std::function<void(TfrmBookmarks*)> OnBookmarkViews;
    // The question before deleting a category with bookmarks (yes: true).
    std::function<bool(const std::string& text)> AskDelete;

    QTreeWidget* vstList;
    QTabBar* tsCathegory;
    QMenu* pumList;
    QMenu* miBookCat;
    QAction *acEdit, *acGoto, *acBNote, *acRemove, *acAddCat, *acEditCat, *acDelCat, *acOutlookSync, *N7;

private:
    void CreateParts();
    void CreateActions();
    void UpdateActions();
    void RebuildTabs();
    void FillCathegoryMenu();
    void SelectCathegory(int32_t id);
    void UpdateCaption();
    void Broadcast(int kind, const TRPL_KEY& key);
    QTreeWidgetItem* AddNode(const TObjectData& record, int32_t cathegory);
    TObjectData NodeRecord(const QTreeWidgetItem* item) const;
    TObjectData FocusedRecord() const;

    int listStyle_ = 0;
    bool tabGuard_ = false;
    std::vector<TObjectData> records_;  // by node index
};

}  // namespace kx
