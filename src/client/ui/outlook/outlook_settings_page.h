#pragma once
// The settings page of the synchronisation wizard: a two-column tree of the
// setting's kinds (contacts, tasks, appointments, received and sent mail)
// with their class mappings, one row per mapped item field, the deletion
// options and the mail folders that take part. Changes act on the setting at
// once; the wizard stores it when the page is left with Next.
#include <QWidget>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/core/outlook/outlook_nodes.h"
#include "client/core/outlook/outlook_setting.h"
#include "client/ui/connections/image_list.h"
#include "common/ui/virtual_tree/virtual_tree.h"

class QAction;
class QMenu;
class QToolButton;

namespace kx {

struct TClassData;
struct TPropertyData;

// What a row of the settings tree holds.
enum TSettingsRowType : int { srGroup, srClassList, srFolders, srFolder, srBoolean, srClass, srProperty };

struct TSettingsRow {
    TSettingsRowType Type = srGroup;
    int SettingKind = 0;  // 0 contacts .. 4 sent mail
    int Index = 0;        // a property row's row number under its class
    std::unique_ptr<TSettingGroup> Group;
    std::unique_ptr<TSettingTypes> Types;
    std::unique_ptr<TSettingOutlookFolders> Folders;
    std::unique_ptr<TSettingOutlookFolder> Folder;
    std::unique_ptr<TSettingBoolean> Boolean;  // none until the tree is filled
    TClassDB* Class = nullptr;                 // the setting's
    TPropertyDB* Property = nullptr;           // the class's
};

class TOutlookSettingsPage : public QWidget {
    Q_OBJECT
public:
    // What the page needs of its wizard.
    struct THost {
        std::function<TOutlSyncSetting&()> Setting;
        std::function<const TOutlSyncRange&()> Range;
        std::function<void(const std::string& command, const std::string& params)> SendSelect;
        std::function<void()> PostNextDetail;  // continuation step 14
        std::function<int(const std::string& text, const std::string& caption, int flags)> MessageBox;
        std::function<void()> Default;
        std::function<void()> Clean;
        // The icon of an icon id in the open database's icons; null when unknown.
        std::function<QIcon(int iconId)> ClassIcon;
    };
    // The pickers (tests answer them): true when the user confirmed.
    struct TPickers {
        std::function<bool(QPoint at, TClassData& data)> Class;
        std::function<bool(QPoint at, TPropertyData& data)> Property;
    };

    TOutlookSettingsPage(QWidget* parent, THost host);
    ~TOutlookSettingsPage() override;

    // The skeleton with the mail folder trees ("EntryID=caption" lines).
    void BuildRows(const std::vector<std::string>& inboxFolders, const std::vector<std::string>& sentFolders);
    void FillSettingTree();
    void ClearSettingRows();
    void StoreFolderSelection();
    void UpdateItemActions(PVirtualNode node);
    void ApplyGroupFilter(QAction* item);
    void RequestNextDetail();
    void ReceiveDetail(const std::string& stream);
    void PickMappingClass(PVirtualNode node);
    void PickMappingProperty(PVirtualNode node);
    // Fails for a row without object.
    int SettingKindOf(PVirtualNode node) const;

    void acAddItemExecute();
    void acRemItemExecute();
    void acClearItemExecute();
    void acIsCompanyExecute();

    TSettingsRow* Row(PVirtualNode node) const;
    PVirtualNode GroupRow(int kind) const { return groups_[kind]; }
    PVirtualNode ClassListRow(int kind) const { return classLists_[kind]; }
    PVirtualNode FoldersRow(int kind) const { return folders_[kind]; }
    PVirtualNode BooleanRow(int kind) const { return booleans_[kind]; }
    size_t DetailQueueSize() const { return detailQueue_.size(); }
    // The property kinds' images, then the class icons copied in as needed.
    const TImageList& ilSetting() const { return images_; }
    // The image a cell shows; null for none.
    QIcon CellImage(PVirtualNode node, int column) const;

    TPickers Pickers;
    TVirtualStringTree* vstSettings = nullptr;
    QToolButton *btnDefault = nullptr, *btnClean = nullptr, *btnItemActions = nullptr, *btnShowing = nullptr;
    QAction *acDefault = nullptr, *acClean = nullptr, *acAddItem = nullptr, *acRemItem = nullptr,
            *acClearItem = nullptr, *acIsCompany = nullptr, *acCompanySeparator = nullptr;
    QMenu *pumOtlSyncMap = nullptr, *apmShowing = nullptr;
    QAction *miContacts = nullptr, *miTasks = nullptr, *miAppointments = nullptr, *miInbox = nullptr,
            *miSentMail = nullptr, *miShowAll = nullptr, *miShowSelected = nullptr;

private:
    struct TDetailEntry {
        TClassDB* Class = nullptr;
        TPropertyDB* Property = nullptr;
    };
    void BuildTools();
    void SetupTree();
    PVirtualNode AddRow(PVirtualNode parent, std::unique_ptr<TSettingsRow> row);
    void DeleteRow(PVirtualNode node);
    PVirtualNode AddClassRow(int kind, TClassDB* cls, bool companyRule);
    void ApplyCompanyRule(PVirtualNode classRow);
    void InitRow(PVirtualNode node);
    void QueueDetail(PVirtualNode node);
    // A class with an icon id and no image yet gets its icon copied in.
    void ClassImage(TClassDB& cls);
    void RefreshTexts();
    void ForgetDetails(const TClassDB* cls);
    void SetExpandedGuarded(PVirtualNode node, bool expanded);
    void FocusChanging(PVirtualNode from, PVirtualNode to);
    void FocusChanged(PVirtualNode node);
    std::string CellText(PVirtualNode node, int column) const;
    void CreateEditor(PVirtualNode node, int column, std::shared_ptr<IVTEditLink>& link);
    bool Editable(PVirtualNode node, int column) const;
    QPoint PickerPoint(PVirtualNode node) const;
    TClassDB* AddClass(int kind);
    int RemoveClass(int kind, const TClassDB* cls);
    std::vector<TClassDB*> Classes(int kind) const;

    THost host_;
    std::map<PVirtualNode, std::unique_ptr<TSettingsRow>> rows_;
    PVirtualNode groups_[5] = {};
    PVirtualNode classLists_[5] = {};
    PVirtualNode folders_[2] = {};
    PVirtualNode booleans_[2] = {};
    std::deque<TDetailEntry> detailQueue_;
    bool expansionGuard_ = false;
    TImageList images_;
};

}  // namespace kx
