#pragma once
// TfrmSearch4: the object search window of one open database. The user
// types a text, chooses how it must match and where to look, and gets the
// matching objects, which he can open, locate, bookmark, restore from the
// recycle bin, print or export. The search runs through its own requester,
// 100 rows a page (only the first page is asked for).
#include <QPointer>
#include <QDate>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "client/core/records/client_records.h"
#include "client/core/session/search4_cmm.h"
#include "client/ui/framework/qvc_form.h"
#include "client/ui/templates/report_template_print.h"
#include "common/ui/virtual_tree/virtual_tree.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTimer;
class QToolButton;
class QWidget;

namespace kx {

class TfrmSearch4;

// A row of the result list.
struct TSearchRow {
    TObjectData Data;
    std::string DisplayName;  // class name, a blank and name, trimmed
    std::string DetailText;
};

// The detail text of a result row: the matched properties (with props) and
// relations (with rels), line by line, without a final line break.
std::string SearchDetailText(const TSearchObjData& row, bool props, bool rels);

// Report and export of the list go through one hook until the report
// exporters exist; without one those actions stay disabled.
enum class TSearchOutput { DataToReport, Export };
using TSearchOutputHook = std::function<void(TfrmSearch4& window, TSearchOutput what)>;
void SetSearchOutputHook(TSearchOutputHook hook);
// The preview pane of the search window: the object key to show (empty: clear).
using TSearchPreviewHook = std::function<void(TfrmSearch4& window, const TRPL_KEY& key)>;
void SetSearchPreviewHook(TSearchPreviewHook hook);

inline constexpr int kSearchWindowPageSize = 100;
inline constexpr size_t kMaxSavedSearchRows = 1000;

class TfrmSearch4 : public TQVC_Form {
    Q_OBJECT
    Q_PROPERTY(bool DetailVisible READ DetailVisible WRITE SetDetailVisible)
    Q_PROPERTY(bool AdvancedVisible READ AdvancedVisible WRITE SetAdvancedVisible)
    Q_PROPERTY(int Match READ Match WRITE SetMatch)
    Q_PROPERTY(int mClass_SOL READ mClass_SOL WRITE SetmClass_SOL)
    Q_PROPERTY(int mClass_ID READ mClass_ID WRITE SetmClass_ID)
    Q_PROPERTY(QString mClass_Name READ mClass_Name WRITE SetmClass_Name)
    Q_PROPERTY(int mClass_ICON READ mClass_ICON WRITE SetmClass_ICON)
    Q_PROPERTY(int mPROP_ID READ mPROP_ID WRITE SetmPROP_ID)
    Q_PROPERTY(QString mProp_Name READ mProp_Name WRITE SetmProp_Name)
    Q_PROPERTY(int mProp_ICON READ mProp_ICON WRITE SetmProp_ICON)
    Q_PROPERTY(int mRel_ID READ mRel_ID WRITE SetmRel_ID)
    Q_PROPERTY(QString mRel_Name READ mRel_Name WRITE SetmRel_Name)
public:
    explicit TfrmSearch4(QWidget* parent = nullptr);
    ~TfrmSearch4() override;
    std::string ClassName() const override { return "TfrmSearch4"; }
    int GetOpenSecurityLevel() const override { return 0; }
    int GetEditSecurityLevel() const override { return 0; }
    std::string GetHelpTopic(const std::string& topic) const override;
    void GetDesktopProperties(StringList& paths, bool& isVisible) override;
    void AfterLanguageChange() override;
    void AfterOptionsChange() override;
    void SetConnection(TConnectionRec* connection) override;
    void ProcessCommand(TPrcResponse& response) override;
    void ProcessStream(TPrcResponse& response) override;

    // The restrictions as the desktop keeps them; a name is also the caption of its button.
    int mClass_SOL() const { return static_cast<int>(ClassKey.Key.DbID); }
    void SetmClass_SOL(int v) { ClassKey.Key.DbID = v; }
    int mClass_ID() const { return static_cast<int>(ClassKey.Key.ID); }
    void SetmClass_ID(int v) { ClassKey.Key.ID = v; }
    QString mClass_Name() const { return QString::fromStdString(ClassKey.Name); }
    void SetmClass_Name(const QString& v);
    int mClass_ICON() const { return ClassKey.Icon; }
    void SetmClass_ICON(int v) { ClassKey.Icon = v; }
    int mPROP_ID() const { return static_cast<int>(PropertyKey.Key.ID); }
    void SetmPROP_ID(int v) { PropertyKey.Key.ID = v; }
    QString mProp_Name() const { return QString::fromStdString(PropertyKey.Name); }
    void SetmProp_Name(const QString& v);
    int mProp_ICON() const { return PropertyKey.Icon; }
    void SetmProp_ICON(int v) { PropertyKey.Icon = v; }
    int mRel_ID() const { return static_cast<int>(RelationKey.Key.ID); }
    void SetmRel_ID(int v) { RelationKey.Key.ID = v; }
    QString mRel_Name() const { return QString::fromStdString(RelationKey.Name); }
    void SetmRel_Name(const QString& v);

    bool DetailVisible() const { return detailVisible_; }
    void SetDetailVisible(bool value);
    bool AdvancedVisible() const;
    void SetAdvancedVisible(bool value);
    int Match() const;
    void SetMatch(int value);
    // Shows or hides the advanced options after the advanced button.
    void acAdvancedExecute();
    // Checks exactly the boxes of a comma list ("name", "label", "note",
    // "props", "rels", "recycle", "detail", "guid").
    void CheckOptions(const std::string& list);

    // Runs the search of the text box's trimmed text.
    void RunSearch();
    void ShowResult();
    void Restore();
    // Picks a report template for every row of the list and hands
    // "showReport" to the main window.
    void PrintList();
    void UpdateActions();
    void SaveSettings(bool withResult);
    void RestoreSettings();
    std::string SettingsSection() const;
    std::string ResultFileName() const;
    TSearchRow* RowData(PVirtualNode node);
    PVirtualNode AddRow(const TSearchRow& row);

    std::function<void(TfrmSearch4&)> OnAfterClose;
    std::function<void(TConnectionRec*, const TObjectData&)> OnAddBookmark, OnRemoveBookmark;
    std::function<void(TConnectionRec*, const TObjectData&, QDate, const std::string&)> OnReminder;
    std::function<void(const std::string& fileName, TConnectionRec*)> OnDataReport;
    // The report template of a print, chosen in the picker at rect.
    TSelectReportTemplate SelectTemplate = SelectListReportTemplate;

    TSearch4CMM Search{kSearchWindowPageSize};
    TMatchKey ClassKey, PropertyKey, RelationKey;
    bool Loaded = false;
    // Why the last search failed (the server's text), shown on the status line.
    std::string StatusText;

    QComboBox* cbText;
    QComboBox* cbMatch;
    QWidget* pOptions;
    QCheckBox *cbName, *cbLabel, *cbNote, *cbRelations, *cbProperties, *cbRecycleBin, *cbDetailed, *cbGUID,
        *cbCaseSensitive, *cbClassID, *cbPropertyID, *cbRelationID;
    QPushButton *btClassID, *btPropertyID, *btRelationID;
    QToolButton* tbAdvanced;
    QAction *acSearch, *acRefresh, *acAdvanced, *acGoto, *acEdit, *acReminder, *acSecurity, *acRestore,
        *acSetBookmark, *acRemoveBookmark, *acDataToReport, *acPrint, *acExport, *acOutlookSync;
    TVirtualStringTree* vstList = nullptr;
    QPointer<QWidget> listViewport_;
    QWidget* pPreview;
    QLabel* lbStatus;
    QTimer* TimerDetail;

protected:
    void DoClose(TCloseAction& action) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void CreateActions();
    void OptionChanged();
    std::vector<PVirtualNode> SelectedRows() const;
    void ShowStatus(const std::string& text);
    void PickClass();
    void PickProperty();
    void PickRelation();
    void FitNameColumn();
    std::map<PVirtualNode, TSearchRow> rows_;
    bool detailVisible_ = true;
    bool restoring_ = false;
};

}  // namespace kx
