#pragma once
// TfrmUFDForm: the window that shows one object in a user form. It asks the
// server for the object's filled form (through the form cache), reads the
// form definition into its own controls, binds the object's data to them,
// marks what the user changes, and posts the changes back. One window per
// object key, form location and template user; the main window opens it.
#include <QPointer>
#include <QRect>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/core/forms/data_mapping.h"
#include "client/core/forms/user_form_cache.h"
#include "client/ui/documents/doc_frame.h"
#include "client/ui/framework/qvc_form.h"
#include "client/ui/userforms/functions/ufd_bound_rows.h"
#include "client/ui/userforms/ufd_calculated.h"
#include "common/expr/expr_evaluator.h"
#include "common/records/rpl_key.h"
#include "common/templates/forms/form_records.h"
#include "common/text/param_list.h"

class QMenu;
class QMimeData;
class QPrinter;

namespace kx {

struct TDBHeaderData;

class TFileDialog;
class TRegListTreeItem;
class TUfdScriptHost;
struct TObjPropData;

// Steps of the one-shot TimerWait.
enum TUfdWaitTag : int {
    uwNone = 0, uwNotFound = 1, uwLoadFailed = 2, uwLoaded = 3, uwPost = 4, uwPostFailed = 5, uwSavingLoop = 6
};

struct TAfterLoadAction {
    QPointer<QObject> Control;
    std::string Text;
    bool Done = false;
};

class TfrmUFDForm : public TQVC_Form {
    Q_OBJECT
public:
    explicit TfrmUFDForm(QWidget* parent = nullptr);
    ~TfrmUFDForm() override;

    std::string ClassName() const override { return "TfrmUFDForm"; }
    int GetOpenSecurityLevel() const override { return 0; }
    int GetEditSecurityLevel() const override { return 0; }
    bool CanUseConnection(const TConnectionRec*, const TKartexOpenDatabase*) const override { return true; }
    void GetDesktopProperties(StringList& paths, bool& isVisible) override;
    std::string GetHelpTopic(const std::string& topic) const override;
    void AfterLanguageChange() override {}
    void AfterOptionsChange() override {}

    // --- Opening and loading ---
    void InitHook() {}
    void OpenForm(TConnectionRec* connection, const TRPL_KEY& key, const std::string& params,
                  const std::string& caption, bool editable, const std::string& userName,
                  const std::string& location, const std::string& langId);
    void LoadFormFromStream(const std::string& text, std::string_view stream);
    void SetConnection(TConnectionRec* connection) override;
    // Refused (1) without a connection.
    int SendCommand(const std::string& command, const std::string& params, const std::string& requesterId = {}) override;
    int SendStream(std::string_view stream, const std::string& command, const std::string& params,
                   const std::string& requesterId = {}, int kind = 0) override;
    void ProcessCommand(TPrcResponse& response) override;
    void ProcessStream(TPrcResponse& response) override;
    // "UFD [caption]" (".place" when given) and the text, to the error list.
    void ReportError(const std::string& place, const std::string& text);
    // The caption rule of a definition's caption and the caller's.
    static std::string JoinedCaption(const std::string& definition, const std::string& base);
    // Work of the after-load queue, one entry per call; true when one was worked.
    bool ProcessAfterLoadAction(bool final);
    // Every name=value line of ExtraParameters naming a control goes into it.
    void ApplyUserFormParams();
    // The form's control of that name (any case); none for the window's own menus.
    QObject* FindControl(const std::string& name) const;
    // The changed state the close question and scripts ask.
    bool Modified();
    int SchemaVersion() const;
    TKartexOpenDatabase* Session() const;
    // The save action of a document or rights frame that holds unsaved
    // changes (the frames keep it current); nullptr for anything else.
    static QAction* FrameWithChanges(QObject* control);

    // --- Binding ---
    void AssignDataToDFMComponent(QObject* control, const TUserFormMapping& mapping, bool reset);
    // The plain text put into a control (form parameters).
    void SetControlValueFromText(QObject* control, const std::string& text, bool reset);
    // Display text of a value element; fromRecord: the value record is read.
    std::string UserFormValueText(const XmlNode& value, const TUserFormMapping& mapping, bool fromRecord,
                                  const TObjPropData* record, int valuePart);
    void FillRegListTree(QObject* tree, const TRegList& list, const std::vector<int64_t>& selected);
    TRegListTreeItem* CodeListTreeOf(QObject* tree);
    // A node of a code-list tree was checked or unchecked by the user.
    void RegListNodeChecked(QObject* tree, void* node);

    // --- Change tracking ---
    void ExtraCheckModified(QObject* sender);
    void CheckModified(QObject* sender);
    void MarkChanged(QObject* sender, bool force);
    void SetUnModified(QObject* sender);
    void ResetAllModified();
    void AttachChangeHandlers(QObject* control);
    void DetachControlHandlers(bool all);
    void ApplyAccessFlag(QObject* control, const TUserFormMapping& mapping);
    void SetGridCellModified(QObject* grid, int col, int row, int modKind);
    bool GetGridRowModified(QObject* grid, int row, int& modKind) const;
    void ResetGridModified(QObject* grid);
    bool IsCalculatedControl(const QObject* control) const { return IndexOfCalculatedControl(control) >= 0; }
    int IndexOfCalculatedControl(const QObject* control) const;
    bool SetupCalcComp2(bool isPascal, const std::string& scriptName, TCalculatedComponent& entry,
                        const std::string& depends);
    void SetupCalculatedControls();
    void SortCalculatedControls();
    void RecalcComponents(QObject* control);
    // Recomputes one calculated control and those that depend on it.
    void RecalcComponent(TCalculatedComponent& entry);
    // A SIMPLE item's value: 2 number expression, 3 general expression, 4 text.
    std::string EvaluateSimpleScript(int kind, const std::string& text);
    std::string EvaluateHintExpression(const std::string& text);
    void RunCalculatedScript(TCalculatedComponent& entry, const std::string& text);

    // --- Requests of form scripts ---
    // The synchronous request; false without a connection, when it drops or
    // when the form closes while waiting (Command, Params, Data then stay).
    // rawStreams: a bare stream answer comes as its bytes instead of a stored file.
    bool DoServerRequest(TConnectionRec* server, std::string& command, std::string& params, std::string& data,
                         bool logging, bool rawStreams = false);
    // A bare stream answer into the user's Reports folder: a web archive as
    // "Tmp<n>.mht", else the container's entries by their plain file names;
    // the main file's path, empty when nothing was stored.
    std::string StoreServerRequestData(const std::string& stream, bool isReport);
    bool ScriptSqlExec(const std::string& sql, int& rowsAffected, std::string& errMsg);
    bool ScriptSqlSelect(const std::string& sql, std::string& data, std::string& errMsg);
    // The asynchronous commands: the receiver's script gets the answer.
    void ScriptSendRemote(const std::string& command, const std::string& params, const std::string* data,
                          QObject* receiver);
    // An answer that is not the form's own goes to the newest receiver.
    void DispatchScriptReply(const std::string& command, const std::string& params, bool isData, bool flag,
                             const std::string& stream);
    // The opener's client-request handler (the main window's command executor).
    std::function<int(QObject* sender, const std::string& command, const std::string& params,
                      const std::string& aliases, const std::string& extra, std::string& errMess, bool showError)>
        ClientRequestHandler;
    std::vector<QPointer<QObject>> ScriptReceivers;
    int WaitingRequests = 0;
    bool ClosedWhileWaiting = false;

    // --- Posting ---
    // These and CloseWindow and ResetFields are the handlers a stored
    // control's OnClick names.
    Q_INVOKABLE void PostChanges();
    Q_INVOKABLE void PostChangesDontClose();
    Q_INVOKABLE void PostChangesAndResetFields();
    Q_INVOKABLE void CloseWindow() { close(); }
    // False when collecting stopped on an error (reported; nothing to send).
    bool CollectFormChanges();
    void TakeTypedDates();
    bool CheckFormValues();
    void PostFormChanges();
    // The post document PostFormChanges sends; false when nothing is to post.
    bool BuildPostDocument(TUserFormTemplate& post);
    void ApplyPostResult(std::string_view stream);
    bool getRecVersion(int64_t& objectId, double& lump) const;
    void setRecVersion(int64_t objectId, double lump);
    bool RequestRecVersion();
    void SavingLoop();
    // The post failure box of the hint text.
    void ShowPostFailure();
    // The column text of a database validation failure: "(NAME)" etc.
    static std::string ValidationColumnText(const std::string& failure);
    Q_INVOKABLE void ResetFields();
    // Empties one control by its class (enabled, writable controls only);
    // false when the control keeps what it shows.
    bool EmptyComponentValue(QObject* control);
    // The item of pumDateTimeEdit: the control is the one the menu was opened for.
    Q_INVOKABLE void miEmptyValueClick(QObject* sender);
    // A date picker's context menu is pumDateTimeEdit (attached once).
    void AttachDateTimePopup(QObject* picker);

    // --- Scripts ---
    // The window's script engines, made on first use.
    TUfdScriptHost& Scripts();
    // Handlers that a control's event in the form definition may name: run
    // the control's OnClick entry of the template as a method of a stored
    // script or as a script text in pasScript; the third does nothing.
    Q_INVOKABLE void ScriptFunction(QObject* sender);
    Q_INVOKABLE void DirectScript(QObject* sender);
    Q_INVOKABLE void PlugInFunction(QObject* sender);

    void SavingLoopStep(QObject* frame);

    // --- Link targets, file references, icons ---
    // The control's mapping entry; false when it has no valid one.
    bool ValidMappingOf(const QObject* control, TUserFormMapping& mapping) const;
    // Every entry of the same binding as mapping (mapping's own included).
    std::vector<TUserFormMapping> BindingOf(const TUserFormMapping& mapping) const;
    // Every way of choosing a link target ends here; the form's own record,
    // an invalid mapping and the target already linked change nothing.
    void AssignTargetToComponent(QObject* control, const std::string& targetName, bool clearTarget,
                                 const TRPL_KEY& iconKey, const TRPL_KEY& targetKey);
    Q_INVOKABLE void SelectALinkedObject(QObject* sender);
    Q_INVOKABLE void AssignTargetFromSelection(QObject* sender);
    // A drag of exactly one object from an object tree or list (tags 106, 107).
    static bool TargetDragOver(const QMimeData* data);
    void TargetDragDrop(QObject* sender, const QMimeData* data);
    // The items of pumRels: the control is the one the menu was opened for.
    Q_INVOKABLE void miEmptyRelClick(QObject* sender);
    Q_INVOKABLE void miGotoRelClick(QObject* sender);
    Q_INVOKABLE void SelectAnIcon(QObject* sender);
    Q_INVOKABLE void SelectAFileReference(QObject* sender);
    // Documents go to the desktop's opener; programs and scripts are refused.
    Q_INVOKABLE void ShellExecAFileReference(QObject* sender);
    Q_INVOKABLE void RefreshFileReferences(QObject* sender);
    // Fails (EKxError) without an open database.
    void AssignIconByKey(QObject* image, const TRPL_KEY& key);
    int ImageIndexByIconsKey(TRPL_KEY key) const;
    // The open database's icons for bound rows; none without a database.
    std::optional<TUfdRowIcons> RowIcons() const;
    // The shared open or save dialog of the form functions, shown; tests answer it.
    virtual bool ExecuteFileDialog(TFileDialog& dialog);
    // Asks the main window to show an object (miGotoRel).
    std::function<void(TConnectionRec*, const TRPL_KEY&)> OnShowObject;

    // --- Refresh events ---
    // The script's handler hears them; one it keeps busy comes again a
    // bounded number of times and is then dropped.
    void DoRefreshEvent(const TRefreshEvent& event, int eventId, int& status) override;
    std::function<void(const void* sender, int senderType, int64_t db, int64_t id, bool& handled)> OnRefreshEvent;
    std::map<int, int> RefreshDeliveries;  // by event id: busy answers so far

    // --- Boxes (tests answer them) ---
    virtual int AskUser(const std::string& text, const std::string& caption, int flags, const std::string& detail);
    virtual void ShowMessage(uint8_t kind, const std::string& text, const std::string& detail);
    // The file the post document goes to ("" when the user cancels).
    virtual std::string ChoosePostFile(const std::string& suggested);
    // The print dialog; false when cancelled.
    virtual bool ChoosePrinter(QPrinter& printer);

    // --- Keys and printing ---
    // Shift or Ctrl+F12: SaveFormToFile; Ctrl+P: PrintForm. A handled key becomes 0.
    void FormKeyDown(int& key, Qt::KeyboardModifiers shift);
    // Collects and writes the post document to a chosen file; nothing is sent.
    void SaveFormToFile();
    void PrintForm();
    // A picture of the window on the printer's page, from its top-left corner.
    bool PrintFormImage(QPrinter& printer);
    // Where the picture of a form goes on a page: scaled to the page's width
    // when the page is portrait, else to its height.
    static QRect FormImageTarget(QSize page, QSize form);

    // --- State ---
    TRPL_KEY ObjectKey;
    StringList ExtraParameters;
    std::string TemplateLocation, TemplateLangID, TemplateUserName, BaseCaption;
    bool Editable = false, IsNew = false;
    double CreateTime = 0;
    bool PauseExpressions = false, DoNotChangeModifiedColors = false, DoNotAskToSave = false;
    bool Loading = false, CloseRequested = false, PlacementPending = false, ScriptedCalculation = false;
    // A form a command asked for by its location says when the server has none there
    // (a stale shortcut would otherwise do nothing at all).
    bool SayWhenNotFound = false;
    std::string FormFileBase, FormFilesFolder, PostToFileName;
    std::unique_ptr<TCachedUserFormTemplate> Template;
    std::unique_ptr<TMappingList> Mappings;
    std::vector<TCalculatedComponent> CalculatedControls;
    bool HasParsers = false;
    // The evaluators of the calculated controls (made when the form has one).
    std::unique_ptr<TExprEvaluator> NumberParser, GeneralParser;
    int RecalcDepth = 0;
    int RecalcCount = 0;  // recomputations since the form was made
    std::vector<std::unique_ptr<TRegListTreeItem>> CodeListTrees;
    std::vector<TAfterLoadAction> AfterLoadActions;
    std::vector<QPointer<QObject>> DocumentFramesToSave;
    bool OwnPost = false, KeepOpenAfterPost = false, JustPosted = false, RecVerPending = false,
         DocumentsSaved = false, PlugInsNotified = false;
    // The plug-in text of the last load (one line per item).
    std::string PlugInText;
    // The hint text of a failure (server text or exception message).
    std::string HintText;
    // The lines reported to the error list and written to the connections console.
    StringList ErrorLines, LogLines;
    // A line to the connections console: the window's title, its template location and the text.
    void Log(const std::string& text);
    // The request text of the last "getObjectForm".
    std::string RequestText;

    QTimer TimerWait, TimerProgress, TimerProcessAfterLoadActions, TimerRecVer;
    int TimerWaitTag = uwNone;
    QMenu* pumFileEdit = nullptr;
    QMenu* pumDateTimeEdit = nullptr;
    QMenu* pumRels = nullptr;

    // --- Published events ---
    std::function<void(bool& valid, TCheckMsgs& msgs)> OnCheckValues;
    std::function<void(QObject* sender, bool& canPost)> OnFormPostChanges;
    std::function<void(QObject* sender, bool& canClose)> OnFormCloseQuery;
    std::function<void(QObject* sender)> AfterPostChanges, BeforePostChanges;
    // Ctrl+P confirmed in the print dialog; without it the window prints itself.
    std::function<void(QObject* sender)> OnPrint;

    // --- Host callbacks ---
    std::function<void(TConnectionRec*, const std::string& text, int severity)> OnHostError;
    std::function<void(TfrmUFDForm&, const TRPL_KEY&)> OnHostPosted, OnHostCancelled;
    std::function<void(const std::string& line)> OnErrorLine;
    // Navigates a web browser control: (control, link text). Set where the
    // browser library is linked.
    static std::function<void(QObject* browser, const std::string& text)>& BrowserNavigator();

protected:
    std::unique_ptr<TQVC_Notifier> CreateNotifier() override;
    void DoClose(TCloseAction& action) override;
    bool event(QEvent* e) override;

private:
    void FormCreate();
    void TimerWaitTimer();
    void RunWait(int tag);
    void EndRequestProgress();
    bool FormCloseQuery();
    void FormClose();
    void LoadSteps(std::string_view stream);
    void LoadDefinition();
    void PlaceWindow();
    QRect AvailableArea() const;
    void ApplyWindowColour();
    void BindAll();
    void ReportFailedStatements();
    void CaptionFromData();
    void BuildPlugInText();
    void AfterLoadFinished();
    void QueueAfterLoad(QObject* control, const std::string& text);
    void PostAfterLoadMessage(bool final);
    void NotifyPlugIns(bool init);
    std::string ValueFlagText() const;
    void HostError(const std::string& text);
    // Binding by entry kind.
    void BindSqlEntry(QObject* control, const TUserFormMapping& m, const XmlNode& value, bool reset);
    void BindSpecificEntry(QObject* control, const TUserFormMapping& m, XmlNode value, bool reset);
    void BindWithoutValue(QObject* control, const TUserFormMapping& m, bool reset);
    void BindRelationTargetList(QObject* control, const TUserFormMapping& m, const std::string& display);
    void BindFileControl(QObject* control, const TUserFormMapping& m, const XmlNode& value, const std::string& tail);
    void BindRelationTarget(QObject* edit, const XmlNode& first);
    void InitializeDocumentFrame(TfrmDocFrame& frame, const TfrmDocFrame::TBinding& binding);
    void ApplyValueFlagColour(QObject* control, const TObjPropData& record);
    // Collecting by control.
    void CollectEntry(const TUserFormMapping& m, QObject* control);
    void CollectRegList(const TUserFormMapping& m, QObject* control);
    void CollectRows(const TUserFormMapping& m, QObject* control);
    void CollectSingleValue(const TUserFormMapping& m, QObject* control);
    void WriteControlToElement(QObject* control, XmlNode element, const std::string& text);
    void SendPostDocument(TUserFormTemplate& post);
    // The handlers attached, to take them off again.
    std::vector<QMetaObject::Connection> handlers_;
    std::unique_ptr<TQVC_Notifier> notifierOwned_;
    bool destroying_ = false;
    // Last: the engines go first, before what their scripts may reach.
    std::unique_ptr<TUfdScriptHost> scripts_;
    friend class TUfdScriptHost;
};

// Every document frame among the form's components checks its working file.
void CheckFormDocumentsChanged(TfrmUFDForm& form);
// After-load images whose icon has arrived show it.
void RefreshUserFormIcons(TfrmUFDForm& form);
// The library's entry of the icon at a small image index; null when none.
const TDBHeaderData* UfdIconEntry(const TKartexOpenDatabase& session, int imageIndex);
// That icon has its own large picture in the library (not the small one
// standing in).
bool UfdLargeIconLoaded(const TKartexOpenDatabase& session, int imageIndex);

}  // namespace kx
