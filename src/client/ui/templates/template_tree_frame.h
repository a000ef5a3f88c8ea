#pragma once
// TfrmTemplTree: the frame in which template windows list the server's
// templates of some kinds under their category folders, and run, open, add,
// duplicate, delete, secure, save to and load from files. It asks only for
// headers; a whole template is fetched on demand and stored with
// uploadTemplate. The host reacts to its events.
#include <QStringList>

#include <functional>
#include <string>
#include <vector>

#include "client/ui/framework/qvc_frame.h"
#include "client/ui/shortcuts/shortcut_from_control.h"
#include "client/ui/templates/template_tree_nodes.h"

class QAction;
class QMimeData;
class QStatusBar;
class QTimer;

namespace kx {

class TEmptyTextVTree;
class TImageList;

struct TTemplTreeSettings {
    std::string Special;
    std::string ExtraParams;
    bool ShowKindIcons = false;
    const TImageList* Images = nullptr;
    QStatusBar* StatusBar = nullptr;
    bool AnySecurity = false;
    bool AnySpecial = false;
    TTemplateKinds Kinds = 0;
};

class TfrmTemplTree : public TQVC_Frame, public TShortCutRecordSource {
    Q_OBJECT
public:
    // The frame fills parentPanel.
    TfrmTemplTree(QWidget* owner, const TTemplTreeSettings& settings, QWidget* parentPanel);
    ~TfrmTemplTree() override;

    std::string ClassName() const override { return "TfrmTemplTree"; }
    // Another connection clears the tree; the headers are asked anew.
    void SetConnection(TConnectionRec* connection) override;
    void ProcessCommand(TPrcResponse& r) override;
    void ProcessStream(TPrcResponse& r) override;
    // Dragged onto the shortcut bar, the focused template becomes a shortcut.
    std::optional<TShortCutRecord> ShortCutRecordOf(const QWidget& control) const override;

    void LanguageChanged();
    void OptionsChanged();
    void RefreshTemplates();
    // The focused template, else the selected one; nullptr for a folder.
    const TTemplateItem* GetFocusedItem() const;
    PVirtualNode FindTemplateNode(const std::string& location, const std::string& user) const;
    void SelectTemplate(const std::string& location);
    void DownloadTemplate();
    // Stores the template; false for a system template or a stream that is
    // no template (the headers are then asked anew).
    bool UploadTemplate(TTemplateStorage storage, const std::string& stream,
                        std::function<void(TfrmTemplTree&, const TTemplateStorage&, const std::string&, bool)> handler);
    // Uploads the files one after another; an empty list: the open dialog's choice.
    void UploadFiles(const QStringList& files);

    // Whether the actions apply now (the idle update calls it).
    void UpdateActions();
    // Runs the template when it may run, else opens it.
    void DoubleClicked();
    bool HasSocket() const;
    bool Busy() const;
    void SetStatusText(const std::string& text);
    std::string StatusText() const;
    // The open dialog's filter of the kinds; only reports widen to queries and graphs.
    std::string LoadFileFilter() const;

    TTemplTreeSettings Settings;
    TEmptyTextVTree* vstTemplates;
    TTemplateTreeNodes Nodes;
    TTemplateStorage RememberedStorage;
    PVirtualNode LastFocusedNode = nullptr;
    bool SaveToFilePending = false;
    std::string SaveFileName;
    QStringList PendingFiles;
    int UploadsExpected = 0;  // the open dialog's count of uploads still to come
    bool RefreshAfterUpload = true;
    bool HeadersLoaded = false;

    std::function<void(TfrmTemplTree&, const TTemplateStorage&)> OnExecute;
    std::function<void(TfrmTemplTree&, const TTemplateStorage&, const std::string&)> OnTemplateDownloaded;
    std::function<void(TfrmTemplTree&, const TTemplateStorage&)> OnFocusTemplate;
    std::function<void(TfrmTemplTree&, TTemplateStorage&, TTemplateHeader&)> OnAddTemplate;
    std::function<void(TfrmTemplTree&)> OnTemplateDeleted;
    std::function<void(TfrmTemplTree&, const TTemplateStorage&, const std::string&, bool)> OnTemplateUploaded;
    std::function<void(TfrmTemplTree&)> OnUploadFinished;
    std::function<void(TfrmTemplTree&)> OnHeadersLoaded;
    // Replaces running or opening on a double-click (a picker picks).
    std::function<void(TfrmTemplTree&)> OnDblClick;
    // Dialogs, replaceable where no one can answer them.
    std::function<bool()> ConfirmDelete;
    std::function<std::string(const std::string& proposed, const std::string& filter)> ChooseSaveFile;
    std::function<QStringList(const std::string& filter)> ChooseOpenFiles;
    std::function<void(const std::string& text)> ShowWarning;
    // An upload failure without an OnTemplateUploaded handler; the main
    // window's errors list when unset.
    std::function<void(const std::string& text)> OnUploadFailure;

    QAction *acRefreshTemplates, *acEditTemplate, *acAddTemplate, *acDelTemplate, *acDuplicate, *acSaveToFile,
        *acLoadFromFile, *acSecurity, *acExecute;
    QTimer* KeyTimer;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateActions();
    void TranslateActions();
    PVirtualNode FocusedTemplateNode() const;
    void FocusNode(PVirtualNode node);
    void NodeFocused(PVirtualNode node);
    void DeleteFocused();
    void DuplicateFocused();
    void SaveFocusedToFile();
    void LoadFromFiles();
    void AddNewTemplate();
    void SecureFocused();
    void ExecuteFocused();
    void LoadHeaders(const std::string& xml);
    void TemplateReceived(const std::string& stream);
    void UploadNextFile();
    void UploadFile(const std::string& fileName);
    void NextFileOrFinish();
    void Uploaded(const std::string& params);
    void UploadFailed(const std::string& params);
    void AddTemplateNode(const TTemplateHeader& header, const TTemplateStorage& storage);
    PVirtualNode StorageNode(const TTemplateStorage& storage) const;
    std::string HeadersParams() const;
    bool DropFiles(const QMimeData* data);
    void OfferTemplateDrag();
    void IncrementalSearch(const QString& typed);

    QString searchText_;
    bool refusingFocus_ = false;
};

}  // namespace kx
