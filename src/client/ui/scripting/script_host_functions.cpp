/*
 * Gives scripts their host functions and connects the script engine with the main window and the
 * plug-ins. The constructor puts four callbacks into the shared hooks, one for each stage of a
 * script: import for compiling, import for running, compile and execute. The compile stage
 * registers the host functions and declares two image variables, and the execute stage gives those
 * variables their values. At each stage the plug-ins get their turn after the host's own work. A
 * called function reads its arguments from the TScriptCall, writes var parameters back into the
 * same arguments and sets the result if it has one.
 */
#include "client/ui/scripting/script_host_functions.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QFile>
#include <QMenu>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <vector>

#include "client/core/connections/connection_rec.h"
#include "client/core/plugins/plugin_cache.h"
#include "client/core/plugins/script_cache.h"
#include "client/core/session/open_databases.h"
#include "client/ui/app_link_navigation.h"
#include "client/ui/connections/client_data_module.h"
#include "client/ui/connections/file_dialog.h"
#include "client/ui/main/main_form.h"
#include "client/ui/main/plughost/plugin_host_requests.h"
#include "client/ui/pickers/class_popup.h"
#include "client/ui/pickers/object_popup.h"
#include "client/ui/pickers/prop_popup.h"
#include "client/ui/framework/requester_link.h"
#include "client/ui/scripting/glue/script_host_glue.h"
#include "client/ui/scripting/bindings/script_bindings.h"
#include "client/ui/scripting/glue/script_table_files.h"
#include "client/ui/scripting/script_host_hooks.h"
#include "client/ui/scripting/script_picker_calls.h"
#include "client/ui/scripting/script_sender_helpers.h"
#include "client/ui/scripting/script_server_request.h"
#include "common/language/language_manager.h"
#include "common/script/script_binding.h"
#include "common/script_ui/script_strings.h"
#include "common/templates/schedules/plan_code.h"
#include "common/text/base64.h"
#include "common/text/text_case.h"
#include "common/ui/components/component_factory.h"

namespace kx {

namespace {

// The position in this table is what ties a signature to its C++ call: DeclareFunctions registers
// entry i with call i. A signature added, removed or moved here needs the same change in the calls
// there, or every later name runs the wrong code. The argument indexes used in the calls follow
// the parameter order written here.
constexpr const char* kHostDeclarations[] = {
    "function MimeDecodeString(const S: String): String;",
    "function MimeEncodeString(const S: String): String;",
    "function CommonExecute(Sender:TObject):Boolean;",
    "function SelectFile(var aFileName:string;const aFilter:string):Boolean;",
    "function SelectFiles(var aFileNames:TStringList;const aFilter:string):Boolean;",
    "function SelectFileToSave(var aFileName:string;const aFilter:string):Boolean;",
    "procedure WebBrowserNavigate(BrowserName:string;const url:string);",
    "procedure WebBrowserNavigate2(Sender:TObject;const url:string);",
    "function SelectAnObject(Sender:TObject;InitDB:Integer;InitID:Integer; const DialogTitle:string; var GuidDB:Integer; "
    "var GuidID:Integer; var ObjectName:string; var ClassesName:string):Boolean;",
    "function SelectAnObjectEx(Sender:TObject;InitDB:Integer;InitID:Integer; const DialogTitle:string; var GuidDB:Integer; "
    "var GuidID:Integer; var ObjectName:string; var ClassesName:string; DefaultPlace:string; FilterPlaces:string):Boolean;",
    "function SelectAnClass(Sender:TObject; InitDB,InitID:Integer; const DialogTitle:String; var GuidDB,GuidID:Integer; "
    "var ClassName:String):Boolean;",
    "function SelectAnProperty(Sender:TObject; InitDB,InitID:Integer; const DialogTitle:String; var GuidDB,GuidID:Integer; "
    "var PropertyName:String):Boolean;",
    "function SelectAnPropertyEx(Sender:TObject; InitDB,InitID:Integer; const DialogTitle:String; var "
    "GuidDB,GuidID:Integer; var PropertyName:String; ClassDB,ClassID:Integer):Boolean;",
    "function CurrentServer:TObject;",
    "procedure ServerParamsInfo(Server:TObject;var ServerName:string;var DBAlias:string;var UserName:string);",
    "function ServerRequest(var command:string;var params:string;var data:string):boolean;",
    "function ServerRequestEx(Server:TObject;var command:string;var params:string;var data:string):Boolean;",
    "function OMSCommand_Execute(Sender:TObject;Command:string;Params:string;ParamAliases:string;Extra:string;var "
    "ErrMess:string;ShowError:Boolean):integer;",
    "function ClientRequest(Sender:TObject;Command:string;Params:string;ParamAliases:string;Extra:string;var "
    "ErrMess:string;ShowError:Boolean):integer;",
    "function NewMDIForm(DFM:string;const VirtualClassName:string;ScriptEngine:TObject):TForm;",
    "function DB_SmallImages:TObject;",
    "function DB_LargeImages:TObject;",
    "function DB_ThemesImagesSmall:TObject;",
    "function DB_ThemesImagesLarge:TObject;",
    "procedure SetGridFooterCalcType(Sender:TObject;Col:Integer;CalcType:Integer);",
    "function DoSchedulePlan(var PlanCode,PlanDescription:string;const DlgTitle:string;LeftTop:TPoint;"
    "RefDateTime:TDateTime):Boolean;",
    "function GetNearestDate2(Period: String; var DateTime: TDateTime): Boolean;",
    "function ReadDbfTableIntoArray(const TableName:string;var pArray:TArrayOfArrayOfString;var ErrMess:string;"
    "CodePage:string):Boolean;",
    "function WriteDbfTableFromArray(const TableName:string;var pArray:TArrayOfArrayOfString;var ErrMess:string;"
    "CodePage:string):Boolean;",
    "function ReadTxtFileIntoArray(const FileName:string;var pArray:TArrayOfArrayOfString;var ErrMess:string;"
    "IsFixed:Boolean;pQuote:string;pSeparator:string;CodePage:string):Boolean;",
    "function ReadXlsFileIntoArray(const FileName:string;var pArray:TArrayOfArrayOfString;var ErrMess:string;"
    "SheetIndex:integer;CodePage:string):Boolean;",
};
constexpr int kHostDeclarationCount = static_cast<int>(std::size(kHostDeclarations));

using THostCall = std::function<void(TScriptCall&)>;

// Declarations with a Sender put it first, hence index 0 by default.
QObject* HostSenderOf(TScriptCall& c, size_t n = 0) { return ScriptHostAs<QObject>(c.Arg(n)); }

void SetHostResult(TScriptCall& c, bool value) { c.Result() = TScriptValue::Bool(value); }

// The data module's dialog set up for one call: filter and "all files", the
// given file or its folder, else the last folder used.
bool HostRunFileDialog(TFileDialog& dialog, std::string& fileName, const std::string& filter, bool save,
                       const std::string& lastFolder) {
    // The script's filter comes first and the entry for all files is added behind it: "Text|*.txt"
    // becomes "Text|*.txt|" plus the translated entry. An empty filter leaves that entry alone,
    // without a leading bar.
    const std::string all = LangConst("FF_ALL_FILES", "Všechny soubory (*.*)|*");
    dialog.Filter = filter.empty() ? all : filter + "|" + all;
    dialog.FilterIndex = 1;
    // The dialog belongs to the data module and serves many calls, so the folder and name of the
    // previous call are cleared. Otherwise they would show again when none of the cases below
    // applies.
    dialog.InitialDir.clear();
    dialog.FileName.clear();
    // The checks below use the error_code overloads, so a path that cannot be examined counts as
    // not found instead of throwing into the script.
    const std::filesystem::path path(fileName);
    std::error_code ec;
    if (!fileName.empty() && std::filesystem::is_regular_file(path, ec)) {
        dialog.FileName = fileName;
    } else if (!fileName.empty() && !path.parent_path().empty() && std::filesystem::is_directory(path.parent_path(), ec)) {
        // The file does not exist but its folder does. For "C:/data/new.txt" the dialog opens in
        // C:/data, and "new.txt" is proposed when saving but not when opening, where it could not
        // be chosen.
        dialog.InitialDir = path.parent_path().string();
        if (save) dialog.FileName = path.filename().string();
    } else if (!lastFolder.empty() && std::filesystem::is_directory(lastFolder, ec)) {
        dialog.InitialDir = lastFolder;
    }
    // On cancel fileName keeps its value, and the callers write back to the script just on true.
    if (!dialog.Execute(QApplication::activeWindow())) return false;
    fileName = dialog.FileName;
    return true;
}

// The window named by class (compared without case) and its component.
QObject* HostFindBrowser(TfrmMain& main, const std::string& name) {
    // "TfrmReport.Browser" means the component Browser in the first child window of class
    // TfrmReport; a name without a point is looked up among all descendants of the main window.
    // The class is compared without case, the component name with case. The search ends at the
    // first window of the class, even if the component is not found in it.
    const size_t point = name.find('.');
    if (point == std::string::npos) return main.findChild<QObject*>(QString::fromStdString(name));
    const std::string cls = name.substr(0, point), component = name.substr(point + 1);
    for (TQVC_Form* form : main.ChildForms())
        if (form && SameTextAscii(form->ClassName(), cls)) return form->findChild<QObject*>(QString::fromStdString(component));
    return nullptr;
}

// The cast gives null both for a null object and for one that cannot navigate, so a wrong browser
// name does nothing and raises no error.
void HostNavigate(QObject* browser, const std::string& url) {
    if (auto* navigate = dynamic_cast<IBrowserNavigate*>(browser)) navigate->NavigateTo(url);
}

}  // namespace

// ------------------------------------------------------------------ hooks

TSchedulePlanDialog& SchedulePlanDialog() {
    // One slot for the whole program, handed out by reference so that the dialog can be put in
    // from elsewhere. Until then it is empty, which ScriptDoSchedulePlan tests before calling it.
    static TSchedulePlanDialog dialog;
    return dialog;
}

// Code and description are edited as copies and go back to the script on success alone, so a
// cancelled dialog leaves its variables as they were. With no dialog set the result is False.
void ScriptDoSchedulePlan(TScriptCall& c) {
    std::string code = c.Arg(0).s, description = c.Arg(1).s;
    // The point arrives as a record whose items 0 and 1 are the X and Y coordinates; a value
    // without two items gives the point 0, 0.
    const TScriptValue& place = c.Arg(3);
    const QPoint leftTop = place.box && place.box->items.size() >= 2
                               ? QPoint(static_cast<int>(place.box->items[0].i), static_cast<int>(place.box->items[1].i))
                               : QPoint();
    const bool ok = SchedulePlanDialog() && SchedulePlanDialog()(code, description, c.Arg(2).s, leftTop, c.Arg(4).f);
    if (ok) {
        c.Arg(0) = TScriptValue::Str(code);
        c.Arg(1) = TScriptValue::Str(description);
    }
    SetHostResult(c, ok);
}

void ScriptGetNearestDate2(TScriptCall& c) {
    TDateTime date = c.Arg(1).f;
    bool ok = false;
    // An exception from the date calculation becomes the result False, so the script can test it
    // instead of being stopped.
    try {
        ok = GetNearestDate2(c.Arg(0).s, date);
    } catch (const std::exception&) {
        ok = false;
    }
    c.Arg(1) = TScriptValue::Float(date);
    SetHostResult(c, ok);
}

// The main window is the parent and so destroys this object with itself. The hooks are one shared
// set and their lambdas hold this, so a second instance would replace the callbacks of the first.
TScriptHostFunctions::TScriptHostFunctions(TfrmMain& main) : QObject(&main), main_(&main) {
    ScriptGlueMainForm() = &main;
    TScriptHostHooks& hooks = MainScriptHooks();
    hooks.CompImport = [this](TScriptEngine& e) { return pasScriptCompImport(e); };
    hooks.ExecImport = [this](TScriptEngine& e) { return pasScriptExecImport(e); };
    hooks.Compile = [this](TScriptEngine& e) { return pasScriptCompile(e); };
    hooks.Execute = [this](TScriptEngine& e) { return pasScriptExecute(e); };
}

// Resetting the whole set drops the lambdas that hold this; without it the next compile or run
// would call into a destroyed object.
TScriptHostFunctions::~TScriptHostFunctions() { MainScriptHooks() = {}; }

// The table is static, so the returned pointer stays valid for the whole run of the program.
const char* const* TScriptHostFunctions::Declarations(int& count) {
    count = kHostDeclarationCount;
    return kHostDeclarations;
}

namespace {
// Null both when there is no cache and when it has no plug-in for these passes. The four stage
// methods then return 0.
TPlugInCache* HostScriptPlugIns() {
    TPlugInCache* cache = PlugInCache();
    return cache && cache->GetPassPlugInCount() > 0 ? cache : nullptr;
}
}  // namespace

// The types the declarations below name.
int TScriptHostFunctions::pasScriptCompImport(TScriptEngine& engine) {
    if (TPlugInCache* plugIns = HostScriptPlugIns()) return plugIns->PassCompImport(engine.PlugInHandle());
    return 0;
}

int TScriptHostFunctions::pasScriptExecImport(TScriptEngine& engine) {
    if (TPlugInCache* plugIns = HostScriptPlugIns()) return plugIns->PassExecImport(engine.PlugInHandle());
    return 0;
}

// The host's functions and variables are declared before the plug-ins take part, so they are
// already in the engine when PassCompile runs. This happens at each compile, not once per engine.
int TScriptHostFunctions::pasScriptCompile(TScriptEngine& engine) {
    DeclareFunctions(engine);
    // Just the names and types are declared here; pasScriptExecute sets the values, under the same
    // two names.
    engine.AddVariable("AppImages: TComponent");
    engine.AddVariable("AppImagesGray: TComponent");
    if (TPlugInCache* plugIns = HostScriptPlugIns()) return plugIns->PassCompile(engine.PlugInHandle());
    return 0;
}

int TScriptHostFunctions::pasScriptExecute(TScriptEngine& engine) {
    // The values are set again at each run. Without a main window or its data module the variables
    // are null, so the script still starts and can test them.
    TfrmDM* dm = main_ ? main_->DataModule() : nullptr;
    engine.SetVariable("AppImages", dm ? engine.Objects().ValueOf(&dm->ilActions, {}, {}, false) : TScriptValue::NullValue());
    engine.SetVariable("AppImagesGray",
                       dm ? engine.Objects().ValueOf(&dm->ilActionsGr, {}, {}, false) : TScriptValue::NullValue());
    if (TPlugInCache* plugIns = HostScriptPlugIns()) return plugIns->PassExecute(engine.PlugInHandle());
    return 0;
}

// ------------------------------------------------------------------ connections

TConnectionRec* TScriptHostFunctions::CurrentServer() const {
    // A connection that is not logged in counts as no server, so the callers have a single null
    // case to handle.
    if (!main_) return nullptr;
    TConnectionRec* connection = main_->GetActiveConnection();
    return connection && connection->LoginState == lsLoggedIn ? connection : nullptr;
}

// Only a record the connections window still holds is used.
TConnectionRec* TScriptHostFunctions::ServerOf(const TScriptValue& value) const {
    // A script can keep a server value longer than the record lives. The pointer is therefore not
    // followed here but passed on as a plain address to look up, and callers work with the record
    // the lookup returns, or null.
    auto* rec = ScriptHostAs<TConnectionRec>(value);
    if (!rec || !main_) return nullptr;
    return ConnectionAtAddress(*main_, reinterpret_cast<uintptr_t>(rec));
}

bool TScriptHostFunctions::ServerRequestEx(TConnectionRec* server, std::string& command, std::string& params,
                                           std::string& data) {
    // The callback holds a guarded pointer of its own instead of this, because the main window,
    // and this object with it, may be destroyed while the request runs. It answers true once the
    // window is gone or closing.
    QPointer<TfrmMain> main = main_;
    return ScriptServerRequest(server, command, params, data, [main] { return !main || main->Closing(); });
}

// ------------------------------------------------------------------ windows

namespace {

// A registered class makes its own window. An unknown class, one without a Create function, or one
// whose Create returns null gets a plain top-level window instead, so the result is not null.
QWidget* HostCreateWindow(TfrmMain& main, const std::string& className) {
    const TFormClass* cls = main.FormClasses.Find(className);
    if (cls && cls->Create)
        if (QWidget* window = cls->Create(&main, {})) return window;
    auto* window = new QWidget(&main, Qt::Window);
    // The plain window destroys itself when the user closes it, so whoever keeps a pointer to it
    // must expect that; the script values below use QPointer.
    window->setAttribute(Qt::WA_DeleteOnClose);
    return window;
}

// The first lambda tells whether the object still exists, the second deletes it. Both go through
// the QPointer, so a window that was already closed reads as gone, and deleting it again does
// nothing. Setting the class type lets the script treat the value as cls.
TScriptValue HostWidgetValue(TScriptEngine& engine, TScriptObjectTable& objects, QObject* object, const char* cls) {
    QPointer<QObject> p(object);
    TScriptValue v = objects.ValueOf(object, [p] { return !p.isNull(); }, [p] { delete p.data(); }, false);
    if (v.box) v.box->classType = engine.FindType(cls);
    return v;
}

}  // namespace

void TScriptHostFunctions::NewMDIForm(TScriptEngine& engine, TScriptCall& c) {
    if (!main_) return void(c.Result() = TScriptValue::NullValue());
    std::string dfm = c.Arg(0).s;
    std::error_code ec;
    // A text that is not an existing file is taken as a name in the script cache's folder. The two
    // are joined as they are, so Folder() has to end with a separator.
    if (!dfm.empty() && !std::filesystem::is_regular_file(dfm, ec)) dfm = ScriptCache().Folder() + dfm;
    const std::string className = c.Arg(1).s.empty() ? std::string("TForm") : c.Arg(1).s;
    QWidget* window = HostCreateWindow(*main_, className);
    // When the file is in neither place or cannot be opened, the script gets an empty window and
    // no error; a file whose content cannot be loaded fails the script.
    if (!dfm.empty() && std::filesystem::is_regular_file(dfm, ec)) {
        QFile file(QString::fromStdString(dfm));
        if (file.open(QIODevice::ReadOnly)) {
            try {
                LoadComponentText(window, file.readAll().toStdString());
            } catch (const std::exception& e) {
                // The half-loaded window is removed before the error is reported, so it does not
                // stay behind under the main window.
                delete window;
                c.Run().Fail(e.what());
            }
        }
    }
    // The script that asked may name the window and its components in its next compile.
    if (auto* target = ScriptHostAs<TScriptEngine>(c.Arg(2))) {
        const std::string windowName = window->objectName().toStdString();
        QPointer<QWidget> w(window);
        // The getter looks at the window each time it is asked, so the variable turns to null once
        // the window is closed. The empty setter makes an assignment from the script do nothing. A
        // window named frmOrder is declared as FRMORDER.
        target->AddLiveVariable(AsciiUpperCase(windowName) + ": TForm",
                                [target, w] { return w ? HostWidgetValue(*target, target->Objects(), w, "TForm")
                                                       : TScriptValue::NullValue(); },
                                [](const TScriptValue&) {});
        // Direct children alone are declared, not components nested deeper. The window's name goes
        // in front so that equal component names in two windows stay apart: btnOk in frmOrder
        // becomes FRMORDER_BTNOK. A child without a name has nothing to build this from and is
        // skipped.
        for (QObject* child : window->findChildren<QObject*>(Qt::FindDirectChildrenOnly)) {
            if (child->objectName().isEmpty()) continue;
            QPointer<QObject> p(child);
            target->AddLiveVariable(AsciiUpperCase(windowName + "_" + child->objectName().toStdString()) + ": TComponent",
                                    [target, p] { return p ? HostWidgetValue(*target, target->Objects(), p, "TComponent")
                                                           : TScriptValue::NullValue(); },
                                    [](const TScriptValue&) {});
        }
    }
    // The result goes into the object table of the running call, while the live variables above
    // use the table of the engine passed by the script, which may be a different one.
    c.Result() = HostWidgetValue(engine, *c.Run().objects, window, "TForm");
}

// ------------------------------------------------------------------ functions

void TScriptHostFunctions::DeclareFunctions(TScriptEngine& engine) {
    TfrmMain* mainPtr = main_.data();
    // Without a main window nothing is registered. The calls below keep references to the window
    // and to this object, so an engine must not run them after either is gone.
    if (!mainPtr) return;
    TfrmMain& main = *mainPtr;
    // The script does not own the record, so the deleter is empty. The check looks the address up
    // again at each use, and the value becomes invalid as soon as the connection is removed.
    const auto serverValue = [this](TScriptCall& c, TConnectionRec* rec) {
        QPointer<TfrmMain> m = main_;
        c.Result() = rec ? c.Run().objects->ValueOf(rec, [m, rec] {
            return m && ConnectionAtAddress(*m, reinterpret_cast<uintptr_t>(rec)) != nullptr;
        }, {}, false)
                         : TScriptValue::NullValue();
    };
    // The argument first is the index of the command: 0 for ServerRequest, 1 for ServerRequestEx,
    // which has the server in front. The texts are copies, changed by the request and then written
    // back by the rule below.
    const auto request = [this](TScriptCall& c, TConnectionRec* server, size_t first) {
        std::string command = c.Arg(first).s, params = c.Arg(first + 1).s, data = c.Arg(first + 2).s;
        const bool ok = ServerRequestEx(server, command, params, data);
        // After a failure command and data keep the script's values, while params goes back if the
        // request left some text in it. An emptied params is written back on success alone.
        if (ok || !params.empty()) c.Arg(first + 1) = TScriptValue::Str(params);
        if (ok) {
            c.Arg(first) = TScriptValue::Str(command);
            c.Arg(first + 2) = TScriptValue::Str(data);
        }
        SetHostResult(c, ok);
    };
    // Makes the call for opening (false) or saving (true), each with its own dialog and last
    // folder. Without a data module the script gets False.
    const auto fileDialog = [&main](bool save) {
        return [&main, save](TScriptCall& c) {
            TfrmDM* dm = main.DataModule();
            if (!dm) return SetHostResult(c, false);
            std::string name = c.Arg(0).s;
            const bool ok = HostRunFileDialog(save ? dm->SSD : dm->OSD, name, c.Arg(1).s, save,
                                              save ? dm->SSD.LastFolder() : dm->OSD.LastFolder());
            if (ok) c.Arg(0) = TScriptValue::Str(name);
            SetHostResult(c, ok);
        };
    };
    // CurrentServer() is asked inside the returned lambda, at the time of the call. Asked out
    // here, it would fix the server that was active when the script was compiled.
    const auto selectObject = [this](bool ex) {
        return [this, ex](TScriptCall& c) { ScriptSelectAnObject(c, CurrentServer(), ex); };
    };
    const auto selectProperty = [this](bool ex) {
        return [this, ex](TScriptCall& c) { ScriptSelectAnProperty(c, CurrentServer(), ex); };
    };
    // Serves both OMSCommand_Execute and ClientRequest, whose parameter lists are the same. The
    // error text goes back whatever the result, and argument 6 is ShowError.
    const auto executeCommand = [&main](TScriptCall& c) {
        std::string errMess = c.Arg(5).s;
        const int result = main.ExecuteCommand(HostSenderOf(c), c.Arg(1).s, c.Arg(2).s, c.Arg(3).s, c.Arg(4).s, errMess,
                                               c.Arg(6).i != 0);
        c.Arg(5) = TScriptValue::Str(errMess);
        c.Result() = TScriptValue::Int(result);
    };
    // The current server's image lists: of its objects, or of its themes.
    const auto sessionImages = [this](bool large, bool themes) {
        // The session is looked up at each call, so the lists follow a change of the active
        // connection. With no ready session the result is null.
        return [this, large, themes](TScriptCall& c) {
            TKartexOpenDatabase* session = ReadySessionOf(CurrentServer());
            if (!session) return void(c.Result() = TScriptValue::NullValue());
            TPictureList& list = themes ? (large ? session->Themes.Images32 : session->Themes.Images16)
                                        : (large ? session->GetLargeImages() : session->GetSmallImages());
            c.Result() = c.Run().objects->ValueOf(&list, {}, {}, false);
        };
    };

    // These 27 calls stand in the order of the first 27 declarations: index 3, fileDialog(false),
    // is SelectFile, and index 19 is NewMDIForm. The compiler cannot notice a swap, as all of them
    // have the same type.
    const std::vector<THostCall> calls = {
        [](TScriptCall& c) { c.Result() = TScriptValue::Str(DecodeBase64(c.Arg(0).s)); },
        [](TScriptCall& c) { c.Result() = TScriptValue::Str(EncodeBase64(c.Arg(0).s)); },
        [](TScriptCall& c) { SetHostResult(c, ScriptCommonExecute(HostSenderOf(c))); },
        fileDialog(false),
        [&main](TScriptCall& c) {
            TfrmDM* dm = main.DataModule();
            auto* list = ScriptHostAs<TScriptStrings>(c.Arg(0));
            if (!dm || !list) return SetHostResult(c, false);
            // The first line of the list serves as the starting file; the other lines do not
            // matter for the dialog.
            const std::vector<std::string> lines = list->Lines();
            std::string first = lines.empty() ? std::string() : lines.front();
            // SelectFile uses this same dialog, so the flag is switched off again right after the
            // call; left on, SelectFile would offer a choice of several files too.
            dm->OSD.MultiSelect = true;
            const bool ok = HostRunFileDialog(dm->OSD, first, c.Arg(1).s, false, dm->OSD.LastFolder());
            dm->OSD.MultiSelect = false;
            // If the dialog gives no list of files, its single file name becomes the only line. On
            // cancel the script's list is unchanged.
            if (ok) list->SetLines(dm->OSD.Files.empty() ? std::vector<std::string>{first} : dm->OSD.Files);
            SetHostResult(c, ok);
        },
        fileDialog(true),
        [&main](TScriptCall& c) { HostNavigate(HostFindBrowser(main, c.Arg(0).s), c.Arg(1).s); },
        [](TScriptCall& c) { HostNavigate(HostSenderOf(c), c.Arg(1).s); },
        selectObject(false),
        selectObject(true),
        [this](TScriptCall& c) { ScriptSelectAnClass(c, CurrentServer()); },
        selectProperty(false),
        selectProperty(true),
        [this, serverValue](TScriptCall& c) { serverValue(c, CurrentServer()); },
        [this](TScriptCall& c) {
            TConnectionRec* rec = ServerOf(c.Arg(0));
            // For a server that no longer exists the three var parameters keep the values the
            // script passed in.
            if (!rec) return;
            c.Arg(1) = TScriptValue::Str(std::string(rec->Server));
            c.Arg(2) = TScriptValue::Str(std::string(rec->Alias));
            c.Arg(3) = TScriptValue::Str(std::string(rec->UserName));
        },
        [this, request](TScriptCall& c) { request(c, CurrentServer(), 0); },
        [this, request](TScriptCall& c) { request(c, ServerOf(c.Arg(0)), 1); },
        executeCommand,
        executeCommand,
        [this, &engine](TScriptCall& c) { NewMDIForm(engine, c); },
        sessionImages(false, false),
        sessionImages(true, false),
        sessionImages(false, true),
        sessionImages(true, true),
        [](TScriptCall& c) { SetGridFooterCalcType(HostSenderOf(c), c.Arg(1).i, c.Arg(2).i); },
        ScriptDoSchedulePlan,
        ScriptGetNearestDate2,
    };
    std::vector<THostCall> all = calls;
    // The last four declarations, the reading and writing of table files, get their calls from
    // here, in that same order: dbf read, dbf write, text, xls.
    for (TScriptHostFunction& table : ScriptTableFunctions()) all.push_back(std::move(table));
    // The loop runs over the declarations and the index into the calls is not checked, so there
    // must be at least as many calls as declarations: 27 from above and 4 from the table functions
    // make the 31 needed.
    for (int i = 0; i < kHostDeclarationCount; ++i) engine.AddFunction(kHostDeclarations[i], all[static_cast<size_t>(i)]);
}

}  // namespace kx
