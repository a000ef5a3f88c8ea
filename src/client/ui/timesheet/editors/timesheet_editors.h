#pragma once
// TTimeSheetEditors: the time sheet window's template designers (the panel
// pDesigners: header, style and data-definition trees, the SQL editor and
// the form page, Save and Discard) and its parameter page (vstParams with
// its tool bar), working on the open template's state: header, storage,
// parameters, style values and definitions.
//
// How the window uses it:
//  - place the widget itself as pDesigners and ParametersPage() on the
//    navigator's parameter page; SetTemplateTree() with the window's frame;
//  - LoadTemplate() after a download (then restore the parameter values in
//    Params and call ParamsChanged(); style overrides by SetStyleValue()),
//    NewTemplate() for the tree's add action, CloseTemplate() when closing;
//  - ModifiedChanged tells the window to update its status; the window's
//    acSave runs SaveTemplate(), acDiscard DiscardTemplate();
//  - ParameterEdited: a parameter value was changed by the user (the window
//    refreshes or clears its data); DefinitionsChanged: rebuild the new-item
//    menus; RangeModeChanged: the style's range mode.
#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "common/templates/reports/query_param.h"
#include "common/templates/schedules/timesheet_template.h"
#include "common/templates/template_header.h"
#include "common/ui/virtual_tree/virtual_tree.h"

class QAction;
class QCheckBox;
class QMimeData;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QToolBar;
class QToolButton;
class QsciScintilla;

namespace kx {

struct TConnectionRec;
class TfrmTemplTree;

// Node data of vstDataDef: the definition kind (0..13) and its text.
struct TTSDataItem {
    uint8_t Kind = 0;
    std::string Texts[kTimeSheetDefinitionKinds];
    std::string& Text() { return Texts[Kind]; }
};
// Style properties: rows of vstStyle by kind.
enum TTSStyleKind : uint8_t { tsspView = 0, tsspInitDate = 1, tsspHint = 2, tsspRangeMode = 3 };
inline constexpr int kTimeSheetStyleProps = 4;

// The kind names from the root's child down to the node, joined by "\".
std::string DefinitionNodePath(PVirtualNode node);

class TTimeSheetEditors : public QWidget {
    Q_OBJECT
public:
    explicit TTimeSheetEditors(QWidget* parent = nullptr);
    ~TTimeSheetEditors() override;

    // The parameter page (vstParams, tlbParameters); this widget owns it
    // until the window places it.
    QWidget* ParametersPage() const { return pParams_; }
    // The frame that lists, downloads and stores the window's templates.
    void SetTemplateTree(TfrmTemplTree* tree) { tree_ = tree; }
    // The connection whose pickers fill special parameters.
    void SetConnection(TConnectionRec* connection) { connection_ = connection; }

    // Fills everything from a downloaded template (header, storage,
    // parameters, style, definitions); not modified afterwards.
    void LoadTemplate(const TTimeSheetTemplate& tmpl, const TTemplateStorage& storage);
    // A new template from the tree's add action: five header rows, the
    // default style, the two definition roots, no parameters.
    void NewTemplate(const TTemplateHeader& header, const TTemplateStorage& storage);
    // No template: everything emptied, the style reset.
    void CloseTemplate();
    bool TemplateOpen() const { return open_; }

    bool Modified() const { return modified_; }
    void SetModified(bool value);

    // The open template's state. Changing Params directly: ParamsChanged().
    TTemplateHeader Header;
    TTemplateStorage Storage;
    TQueryParamList Params;
    void ParamsChanged();

    std::string StyleValue(int kind) const;
    void SetStyleValue(int kind, const std::string& value);
    bool RangeMode() const { return StyleValue(tsspRangeMode) == "1"; }
    // The default style of a new template (view "week", "$TODAY", ...).
    void ResetStyle();

    // Ends edits in progress, gives a never-stored template its location,
    // builds the document and uploads it through the template tree
    // (TemplateUploaded completes it). Shows MT_COMMONERROR on failure and
    // stays modified. BeforeSave runs first (the window's
    // SaveParameterValues).
    void SaveTemplate();
    // Steps 3 and 4 of saving: the editors' state into a template.
    void BuildTemplate(TTimeSheetTemplate& tmpl);
    // The location a never-stored template gets: the name without accents,
    // then " 2", " 3", ... while taken.
    static std::string FreeLocation(const std::string& name, const std::function<bool(const std::string&)>& taken);
    void TemplateUploaded(const TTemplateStorage& storage, const std::string& error, bool success);
    // acDiscard: reloads the stored template, or starts a new one.
    void DiscardTemplate();
    void EndEdits();
    // A drop onto the header tree (viewport point): true when taken.
    bool HeaderDrop(const QMimeData* data, QPoint at, bool drop);

    std::function<void()> BeforeSave;
    // The window's deferred message (kind, text, detail).
    std::function<void(int, const std::string&, const std::string&)> PostMessageText;
    // The session's security level and the flag that lets lower levels
    // design; ShowDesigners is refused without either.
    std::function<bool()> MayDesign;

    // Panels: the designers shown (refused unless MayDesign).
    bool ShowDesigners() const { return showDesigners_; }
    void SetShowDesigners(bool on);

    // Trees and controls (named as the window's components).
    QTabWidget* pcDesigners;
    TVirtualStringTree *vstHeader, *vstStyle, *vstDataDef, *vstParams;
    QsciScintilla* seSQL;
    QStackedWidget* nbDataDef;
    QWidget *tsHeader, *tsStyle, *tsDataDef, *pDataItem, *pFormPrms;
    QLabel *lbDataItem, *imgDataItem, *lbFormTemplate;
    QCheckBox* cbAllowForm;
    QLineEdit *edFormTemplate, *edFormParams;
    QToolButton* sbFormTemplate;
    QToolBar *ToolBar3, *tlbParameters;
    QPushButton *sbSave, *sbDiscard;
    QAction *acSave, *acDiscard, *acAddParam, *acEditParam, *acDelParam, *acAddGroupSql, *acAddItemSql,
        *acDelDataDef, *acEditDataDef, *acAddGroupIns, *acAddItemIns;
    PVirtualNode GroupsRoot = nullptr, ItemsRoot = nullptr;

    static TTSDataItem* DataItemOf(PVirtualNode node);
    // A definition node of that kind (children of group and item statements
    // created with it).
    PVirtualNode AddDefinition(PVirtualNode parent, int kind, const std::string& text);
    // The text of a statement node's child of that kind.
    static std::string ChildText(PVirtualNode node, int kind);

    void acAddParamExecute();
    void acEditParamExecute();
    void acDelParamExecute();
    void acAddGroupSqlExecute();
    void acAddItemSqlExecute();
    // An empty insert definition (kind 4 under GROUPS, 12 under ITEMS).
    void acAddGroupInsExecute();
    void acAddItemInsExecute();
    void sbFormTemplateClick();
    void acDelDataDefExecute();
    // The focused statement in the SQL text editor (kinds 1 to 4, 7 to 12).
    void acEditDataDefExecute();
    // Updates of the actions' enabled states.
    void UpdateActions();
    // The language's texts of every caption.
    void AfterLanguageChange();

    // The parameter dialog, replaceable in tests: EditQueryParam by default.
    std::function<bool(TQueryParam&, QPoint)> EditParam;
    // The SQL text editor, replaceable in tests: EditSqlText by default.
    std::function<bool(std::string&, const std::string&)> EditSql;
    // Picks a special parameter's value (key "db,id" in and out, alias out);
    // the connection's pickers by default.
    std::function<bool(const TQueryParam&, QPoint, std::string&, std::string&)> PickParam;

signals:
    void ModifiedChanged(bool modified);
    void ParameterEdited();
    void DefinitionsChanged();
    void RangeModeChanged(bool on);
    void DesignersShown(bool on);
    // acDiscard downloads the stored template again (the data are stale).
    void TemplateReloading();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateActions();
    void CreateHeaderPage();
    void CreateStylePage();
    void CreateDataDefPage();
    void CreateParamsPage();
    using TCellEditor = std::function<void(PVirtualNode, std::shared_ptr<IVTEditLink>&)>;
    using TCellText = std::function<void(PVirtualNode, const std::string&)>;
    // Two columns, caption and value; a focused value is edited in place
    // while page shows, through editor, and an edit's text goes to newText.
    void SetupPropertyTree(TVirtualStringTree* tree, QWidget* page, bool boldFirstRow, const TCellEditor& editor,
                           const TCellText& newText);
    void HeaderCreateEditor(PVirtualNode node, std::shared_ptr<IVTEditLink>& link);
    void FillHeader();
    void HeaderNewText(PVirtualNode node, const std::string& text);
    void StyleCreateEditor(PVirtualNode node, std::shared_ptr<IVTEditLink>& link);
    void StyleNewText(PVirtualNode node, const std::string& text);
    void CreateDefinitionRoots();
    void DataDefFocusChanged(PVirtualNode node);
    void ShowDataDefPage(const char* page);
    void FormChanged();
    void FillParams();
    void ParamsCreateEditor(PVirtualNode node, std::shared_ptr<IVTEditLink>& link);
    void ParamsNewText(PVirtualNode node, const std::string& text);
    void PickParamValue(PVirtualNode node, std::string& text);
    void ParameterChanged();
    void AddStatement(PVirtualNode root, int kind);
    void BuildDefinitions(TTimeSheetTemplate& tmpl, PVirtualNode root);
    void LoadDefinitions(const TTimeSheetTemplate& tmpl);
    QPoint CellCorner(TVirtualStringTree* tree, PVirtualNode node) const;

    void DeleteDefinition(PVirtualNode node);
    void StartEditOnFocus(TVirtualStringTree* tree, QWidget* page);

    QPointer<QWidget> pParams_;
    std::string style_[kTimeSheetStyleProps];
    std::map<PVirtualNode, std::unique_ptr<TTSDataItem>> dataItems_;
    TfrmTemplTree* tree_ = nullptr;
    TConnectionRec* connection_ = nullptr;
    bool open_ = false;
    bool modified_ = false;
    bool showDesigners_ = false;
    bool loadingNode_ = false;
};

}  // namespace kx
