// The functions user form scripts call, in the order the compiler learns
// them. Those without a behaviour here take theirs from the function map of
// the window's dialogs, frames, records and pickers.
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QLineEdit>
#include <QObject>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QUrl>

#include <algorithm>

#include <cctype>
#include <string>
#include <vector>

#include "client/core/connections/connection_rec.h"
#include "client/core/records/record_readers.h"
#include "client/core/session/object_cmm.h"
#include "client/core/session/open_databases.h"
#include "client/ui/scripting/bindings/script_bindings.h"
#include "client/ui/scripting/glue/form_word_documents.h"
#include "client/ui/scripting/glue/script_table_files.h"
#include "client/ui/userforms/functions/ufd_function_map.h"
#include "client/ui/userforms/ufd_controls.h"
#include "common/language/language_manager.h"
#include "client/ui/userforms/ufd_form.h"
#include "client/ui/userforms/ufd_script_host.h"
#include "common/script/script_binding.h"
#include "common/script_ui/script_widgets.h"
#include "common/text/param_list.h"
#include "common/text/text_case.h"
#include "common/text/time_utils.h"

namespace kx {

namespace {

// One row of the table in DeclareFunctions: the declaration the engine compiles, the part it is
// declared in and the code behind it. With an empty Call the routine's name is looked up in the
// function map, and if that has no entry either, the routine is declared with a body that fails
// when called.
struct TUfdScriptFunction {
    int Part;  // where the variables stand between them
    const char* Declaration;
    TScriptHostFunction Call;  // empty: the function map's
};

// Arguments count from zero, and the default fits the many declarations whose first parameter is
// Sender. The result can be null, so a caller that needs a control has to test it, as onSender
// does.
QObject* UfdSenderOf(TScriptCall& c, size_t n = 0) { return ScriptHostAs<QObject>(c.Arg(n)); }

// The name a declaration gives its routine.
std::string UfdRoutineName(const std::string& declaration) {
    // The name starts after the first word: "procedure log(const LogMessage:string);" skips
    // "procedure" and gives "log". A text without any space is read from its beginning.
    size_t start = declaration.find(' ');
    start = start == std::string::npos ? 0 : start + 1;
    while (start < declaration.size() && declaration[start] == ' ') ++start;
    // The name ends at the first character that is no letter, digit or underscore, so "(", ":",
    // ";" and a blank all stop it: "function CurrentServer:TObject;" gives "CurrentServer". The
    // cast is needed because isalnum is undefined for negative char values.
    size_t end = start;
    while (end < declaration.size() && (std::isalnum(static_cast<unsigned char>(declaration[end])) || declaration[end] == '_'))
        ++end;
    return declaration.substr(start, end - start);
}

// ServerRequest and ServerRequestEx: the var parameters from the argument first.
void UfdServerRequest(TfrmUFDForm& form, TScriptCall& c, TConnectionRec* server, size_t first) {
    // The request works on copies, so the script's variables change only by the assignments below.
    // For ServerRequest first is 0; for ServerRequestEx it is 1, because the server stands before
    // the three texts.
    std::string command = c.Arg(first).s, params = c.Arg(first + 1).s, data = c.Arg(first + 2).s;
    // A null server skips the request: ok is false, params is unchanged, and the script gets False
    // with its three variables untouched.
    const bool ok = server && form.DoServerRequest(server, command, params, data, true);
    // Changed params go back to the script even when the request failed, so it can read what came
    // back in them; command and data are handed over only on success.
    if (ok || params != c.Arg(first + 1).s) c.Arg(first + 1) = TScriptValue::Str(params);
    if (ok) {
        c.Arg(first) = TScriptValue::Str(command);
        c.Arg(first + 2) = TScriptValue::Str(data);
    }
    c.Result() = TScriptValue::Bool(ok);
}

// getRecVersion with SendCommand: the server's current version of the record.
void UfdAskRecVersion(TfrmUFDForm& f, TScriptCall& c) {
    // For record 42 the request is "getRecVer" with "oid=42". The same two strings are then read
    // again as the answer.
    std::string command = "getRecVer", params = "oid=" + std::to_string(c.Arg(1).i), data;
    TConnectionRec* server = f.GetConnection();
    // A request that went through is not enough: the command must have been replaced by "RecVer",
    // otherwise the params are not taken as a version.
    const bool answered = server && f.DoServerRequest(server, command, params, data, false) && command == "RecVer";
    const StringList values = SplitCommaQuoted(answered ? params : std::string());
    const int64_t id = ColumnNumber(ParamValue(values, "oid"));
    // Both var parameters are overwritten whatever the answer was. An id of 0 means no version:
    // the script then sees Object_ID 0, LUMP 0.0 and the result False, so it must keep its own
    // copy of the id if it needs it afterwards.
    c.Arg(1) = TScriptValue::Int(id);
    c.Arg(2) = TScriptValue::Float(id != 0 ? DotStrToFloat(ParamValue(values, "lump")) : 0.0);
    c.Result() = TScriptValue::Bool(id != 0);
}

// The returned function holds its own copy of the name, since it runs long after this call has
// ended. The failure comes when a script calls the routine, not when the routine is declared, so a
// script that merely contains such a call still finds the name.
TScriptHostFunction UfdNotAvailable(const std::string& name) {
    return [name](TScriptCall& c) { c.Run().Fail(LangFormat("ERR_SCRIPT_FUNCNOTAVAIL", {name}, "Funkce skriptu %s není k dispozici.")); };
}

// The key of a record of the session's default database.
TRPL_KEY UfdDefaultDatabaseKey(const TfrmUFDForm& form, int64_t id) {
    // The form's solution id supplies the database part; when it is 0, the database of the form's
    // own object is used. With solution 7 and id 42 the key is {7, 42}.
    return {form.GetSolId() != 0 ? form.GetSolId() : form.ObjectKey.DbID, id};
}

}  // namespace

// The switch is a static inside the function, so one value serves all hosts in the process. It is
// returned by reference: assigning false through it keeps attached documents from being opened on
// the desktop.
bool& TUfdScriptHost::OpenWordDocuments() {
    static bool open = true;
    return open;
}

// The result of openUrl is not passed on, so a document that no application opens still counts as
// attached. With the switch off the call does nothing.
void TUfdScriptHost::OpenWordDocument(const std::string& file) {
    if (OpenWordDocuments()) QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(file)));
}

// A control of the window by name in any case, and its value as text.
TWordControlLookup TUfdScriptHost::WordControlLookup() {
    // The lookup answers with a code: 0 when no control has the name, 1 when value was filled, 2
    // when the control exists but has no value that can be read here. For 0 and 2 value stays as
    // the caller set it. The function keeps a pointer to this host and must not outlive it.
    return [this](const std::string& name, std::string& value) {
        // findChildren goes through nested children as well, so controls inside panels and tabs
        // are found. The first control with a matching name decides the answer; later ones of the
        // same name are not looked at.
        for (QObject* o : form_.findChildren<QObject*>()) {
            if (!SameTextAscii(o->objectName().toStdString(), name)) continue;
            if (qobject_cast<QLineEdit*>(o) || qobject_cast<QPlainTextEdit*>(o) || qobject_cast<QTextEdit*>(o) ||
                qobject_cast<QComboBox*>(o)) {
                value = ControlText(o);
                return 1;
            }
            // The text of a spin box includes its prefix and suffix, so a box showing "5 kg" gives
            // "5 kg" and not "5".
            if (auto* spin = qobject_cast<QAbstractSpinBox*>(o)) {
                value = spin->text().toStdString();
                return 1;
            }
            // A check box has no text value of its own to offer, so its state is given as "1" or
            // "0" and not its caption.
            if (auto* check = qobject_cast<QCheckBox*>(o)) {
                value = check->isChecked() ? "1" : "0";
                return 1;
            }
            // The name matched a control of another kind, such as a label or a button; the search
            // ends here instead of going on to 0.
            return 2;
        }
        return 0;
    };
}

// Declares the routines of one part with the engine, so that the caller can place its variables
// between the parts. Part 0 has to come first because it resets the lists that the later parts
// extend. The functions handed over refer to the form, some also to this host or the engine, so
// they may be called only while those exist.
void TUfdScriptHost::DeclareFunctions(TEngine& e, int part) {
    TfrmUFDForm& f = form_;
    // A new round of declarations begins with part 0. Without the reset, a second round would
    // append the same names to both lists again.
    if (part == 0) {
        unavailable_.clear();
        declared_.clear();
    }
    // OMSCommand_Execute and ClientRequest: the opener's handler, -1 without one.
    const TScriptHostFunction clientRequest = [&f](TScriptCall& c) {
        // The message goes in with the script's text and is written back after the call in either
        // case; without a handler the script gets its own text back together with -1.
        std::string err = c.Arg(5).s;
        const int result = f.ClientRequestHandler ? f.ClientRequestHandler(UfdSenderOf(c), c.Arg(1).s, c.Arg(2).s,
                                                                          c.Arg(3).s, c.Arg(4).s, err, c.Arg(6).i != 0)
                                                  : -1;
        c.Arg(5) = TScriptValue::Str(err);
        c.Result() = TScriptValue::Int(result);
    };
    // With a sender: the window's own operation on that control.
    const auto onSender = [&f](void (TfrmUFDForm::*op)(QObject*)) {
        // op is a parameter of the outer function and has to be captured by value, as it is gone
        // when the script calls. A sender that is no object makes the call do nothing, so the
        // form's operations are not reached with a null control.
        return [&f, op](TScriptCall& c) {
            if (QObject* sender = UfdSenderOf(c)) (f.*op)(sender);
        };
    };
    // These operations concern the whole form, so the Sender that the script has to pass by
    // declaration is not looked at.
    const auto onForm = [&f](void (TfrmUFDForm::*op)()) { return [&f, op](TScriptCall&) { (f.*op)(); }; };
    // The rows below pick from this list by position: 0 reads a dbf table, 1 writes one, 2 reads a
    // text file and 3 reads an xls file. A change of its order would bind the declarations to the
    // wrong functions without any error here.
    const std::vector<TScriptHostFunction> tables = ScriptTableFunctions();
    // The whole table is built on each call, whatever the part, and the loop at the end picks the
    // rows. Within a part the rows are declared in the order they stand here, so a new row belongs
    // where the compiler should learn it.
    const std::vector<TUfdScriptFunction> functions = {
        {0, "function pass_priority_test : String;", [](TScriptCall& c) { c.Result() = TScriptValue::Str("RUNTIME"); }},
        {1, "procedure ShowHelpContext(Topic:string);", {}},
        {1, "function MsgDlg(BaseMsgType:Byte;const Text,Detail:String):integer;", {}},
        {1, "function MessageBox(const Text, Caption: PChar; Flags: Longint): Integer;", {}},
        {1, "function MimeDecodeString(const S: String): String;", {}},
        {1, "function MimeEncodeString(const S: String): String;", {}},
        {1, "function CommonExecute(Sender:TObject):Boolean;", {}},
        {1, "procedure PostChanges(Sender:TObject);", onForm(&TfrmUFDForm::PostChanges)},
        {1, "procedure CheckModified(Sender:TObject);", onSender(&TfrmUFDForm::CheckModified)},
        {1, "procedure ExtraCheckModified(Sender:TObject);", onSender(&TfrmUFDForm::ExtraCheckModified)},
        {1, "procedure SetUnModified(Sender:TObject);", onSender(&TfrmUFDForm::SetUnModified)},
        {1, "procedure PostChangesDontClose(Sender:TObject);", onForm(&TfrmUFDForm::PostChangesDontClose)},
        {1, "procedure PostChangesAndResetFields(Sender:TObject);", onForm(&TfrmUFDForm::PostChangesAndResetFields)},
        {1, "procedure ResetFields(Sender:TObject);", onForm(&TfrmUFDForm::ResetFields)},
        {1, "function SelectFile(var aFileName:string;const aFilter:string):Boolean;", {}},
        {1, "function SelectFiles(var aFileNames:TStringList;const aFilter:string):Boolean;", {}},
        {1, "function SelectFileToSave(var aFileName:string;const aFilter:string):Boolean;", {}},
        {1, "procedure WebBrowserNavigate(const BrowserName:string;const url:string);", {}},
        {1, "procedure WebBrowserNavigate2(Sender:TObject;const url:string);", {}},
        {1, "procedure UpdateSpecialFrame(const FrameName:string;const FileName:string);", {}},
        {1, "function GetEditFrameDocumentName(const FrameName: string): string;", {}},
        {1, "procedure SetEditFrameDocumentName(const FrameName, NewName: string);", {}},
        {1, "function RegListCount(aVST : TVirtualStringTree):Integer;", {}},
        {1, "function RegListValue(aVST : TVirtualStringTree; aIDX : Integer; var aValue: TRegListValue) : Boolean;", {}},
        {1, "function RegListCheckedCount(aVST: TVirtualStringTree): Integer;", {}},
        {1, "function RegListValueChecked(aVST: TVirtualStringTree; aIDX: Integer; var aValue: TRegListValue): Boolean;",
         {}},
        {1, "function RegListCursorValue(aVST: TVirtualStringTree; var aValue: TRegListValue): Boolean;", {}},
        {1, "procedure ClearSpecialFrame(const FrameName:string);", {}},
        {1,
         "procedure AssignTargetToComponentEx(Comp:TComponent;const TargetName:string;TargetDB,TargetID,IconsDB,"
         "IconsID:integer);",
         {}},
        {1, "function GetFormXSLData(const XPath:string):string;", {}},
        {1, "function GetUploadTemplateParams(const FileName:string;var Data, Params:string):boolean;", {}},
        {1,
         "function OMSCommand_Execute(Sender:TObject;Command:string;Params,ParamAliases,Extra:string;var "
         "ErrMess:string;ShowError:Boolean):Integer;",
         clientRequest},
        {1,
         "function ClientRequest(Sender:TObject;Command:string;Params,ParamAliases,Extra:string;var "
         "ErrMess:string;ShowError:Boolean):Integer;",
         clientRequest},
        {1, "function CurrentServer:TObject;",
         [&f](TScriptCall& c) {
             // A form without a connection gives the script the null value, which the script can
             // test for, instead of an object around a null pointer.
             TConnectionRec* rec = f.GetConnection();
             c.Result() = rec ? c.Run().objects->ValueOf(rec, {}, {}, false) : TScriptValue::NullValue();
         }},
        {1, "procedure ServerParamsInfo(Server:TObject;var ServerName:string;var DBAlias:string;var UserName:string);",
         [&f](TScriptCall& c) {
             // Only the form's own connection is known here.
             TConnectionRec* rec = ScriptHostAs<TConnectionRec>(c.Arg(0));
             // Any server other than the form's own yields three empty strings and no error. All
             // three variables are written in both cases, so no old text remains in them.
             const bool known = rec && rec == f.GetConnection();
             c.Arg(1) = TScriptValue::Str(known ? std::string(rec->Server) : std::string());
             c.Arg(2) = TScriptValue::Str(known ? std::string(rec->Alias) : std::string());
             c.Arg(3) = TScriptValue::Str(known ? std::string(rec->UserName) : std::string());
         }},
        {1, "function ServerRequest(var command:string;var params:string;var data:string):boolean;",
         [&f](TScriptCall& c) { UfdServerRequest(f, c, f.GetConnection(), 0); }},
        {1, "function ServerRequestEx(Server:TObject;var command:string;var params:string;var data:string):Boolean;",
         [&f](TScriptCall& c) {
             // A server that is not the form's own is turned into null, which UfdServerRequest
             // answers with False and without sending anything. The 1 skips the Server argument.
             TConnectionRec* rec = ScriptHostAs<TConnectionRec>(c.Arg(0));
             UfdServerRequest(f, c, rec == f.GetConnection() ? rec : nullptr, 1);
         }},
        {1, "function sqlExec(const aSQL: string; var rowsAffected: Integer; var errMsg: string): Boolean;",
         [&f](TScriptCall& c) {
             // The count starts at -1, so a statement that sets no count can be told from one that
             // affected 0 rows.
             int rows = -1;
             std::string err;
             const bool ok = f.ScriptSqlExec(c.Arg(0).s, rows, err);
             // Count and message are written before the result and regardless of it, so after
             // False the script can still read errMsg.
             c.Arg(1) = TScriptValue::Int(rows);
             c.Arg(2) = TScriptValue::Str(err);
             c.Result() = TScriptValue::Bool(ok);
         }},
        {1, "function sqlSelect(const aSQL: string; var Data: String; var errMsg: string): Boolean;",
         [&f](TScriptCall& c) {
             // Data and message start empty, so what the script's variables held before is not
             // mixed with the answer, even when the query fails.
             std::string data, err;
             const bool ok = f.ScriptSqlSelect(c.Arg(0).s, data, err);
             c.Arg(1) = TScriptValue::Str(data);
             c.Arg(2) = TScriptValue::Str(err);
             c.Result() = TScriptValue::Bool(ok);
         }},
        {1, "procedure FireRefreshEvent(aDb, aID : Integer; aOperation:String);", {}},
        {1,
         "function AttachDoc( aApplicationType: string; aTemplateFN, aWorkFN: string; bOverWrite: Boolean; "
         "sReplaceMacros: string; OnDocClose, OnDocUpdate: TNotifyEvent; var aDoc: Variant; var ErrMsg: string): "
         "Integer; ",
         [this](TScriptCall& c) {
             // aDoc is cleared first, so after a failed attach the script does not go on holding
             // the name of an earlier document.
             c.Arg(7) = TScriptValue::NullValue();
             const int result = AttachWordDocument(c.Arg(0).s, c.Arg(1).s, c.Arg(2).s, c.Arg(3).i != 0, c.Arg(4).s,
                                                   WordControlLookup());
             // On success, code 0, the work file's name serves as the document's handle: it is
             // remembered in wordDocuments_, given to the script in aDoc and opened. Any other
             // code leaves the list unchanged and aDoc null.
             if (result == 0) {
                 wordDocuments_.push_back(c.Arg(2).s);
                 c.Arg(7) = TScriptValue::Str(c.Arg(2).s);
                 OpenWordDocument(c.Arg(2).s);
             }
             c.Result() = TScriptValue::Int(result);
         }},
        {1, "procedure ReleaseDoc(var aDoc: Variant; bCloseDoc: Boolean);",
         [this](TScriptCall& c) {
             // The form forgets the document; the file stays as it was saved.
             std::erase(wordDocuments_, c.Arg(0).s);
             // The erase above removes each entry equal to the name, so one release is enough for
             // a file attached twice. With aDoc null, a later ReplaceMacros on the same variable
             // returns 3.
             c.Arg(0) = TScriptValue::NullValue();
         }},
        {1, "function ReplaceMacros(var aDoc: Variant; sReplaceMacros: string): Integer;",
         [this](TScriptCall& c) {
             // A variant that holds no string, such as one cleared by ReleaseDoc, is treated as an
             // empty name instead of being read as text.
             const std::string doc = c.Arg(0).kind == TScriptValueKind::String ? c.Arg(0).s : std::string();
             // Only a name that AttachDoc recorded is accepted, compared character by character,
             // so another spelling of the same path does not match. This keeps a script from
             // changing files it has not attached.
             const bool known = std::find(wordDocuments_.begin(), wordDocuments_.end(), doc) != wordDocuments_.end();
             // An unknown document gives 3 before any file is touched; otherwise the code of the
             // replacement is passed on. Macros are filled from the form's controls as they are at
             // this moment, not as they were when the document was attached.
             c.Result() = TScriptValue::Int(known ? ReplaceMacrosInDocument(doc, c.Arg(1).s, WordControlLookup()) : 3);
         }},
        {2, "procedure ScriptSendRemoteCommand(command:string;params:string;ReceiveComp:TComponent);",
         [&f](TScriptCall& c) { f.ScriptSendRemote(c.Arg(0).s, c.Arg(1).s, nullptr, UfdSenderOf(c, 2)); }},
        {2, "procedure ScriptSendRemoteData(command:string;params:string;data:string;ReceiveComp:TComponent);",
         [&f](TScriptCall& c) {
             // The data goes by pointer, so that an empty text differs from the nullptr of
             // ScriptSendRemoteCommand, which has no data at all. The copy lives only until this
             // function returns. ReceiveComp is argument 3 here, 2 there.
             const std::string data = c.Arg(2).s;
             f.ScriptSendRemote(c.Arg(0).s, c.Arg(1).s, &data, UfdSenderOf(c, 3));
         }},
        {2, "function GetEditFrameFileName(const FrameName:string):string;", {}},
        {2, "function IsEditFrameModified(const FrameName:string):boolean;", {}},
        {2, "procedure EditFrame_Load(const FrameName:string;KeyDB:Integer;KeyID:integer;Destination:Integer);", {}},
        {2, "procedure EditFrame_Save(const FrameName:string);", {}},
        {2, "procedure EditFrame_EmptyMapping(const FrameName:string);", {}},
        {2, "procedure log(const LogMessage:string);", {}},
        {2, "function Modified:Boolean;", [&f](TScriptCall& c) { c.Result() = TScriptValue::Bool(f.Modified()); }},
        {2,
         "function SelectAnObject(Sender:TObject;InitDB:Integer;InitID:Integer; const DialogTitle:string; var "
         "GuidDB:Integer; var GuidID:Integer; var ObjectName:string; var ClassesName:string):Boolean;",
         {}},
        {2,
         "function SelectAnObjectEx(Sender:TObject;InitDB:Integer;InitID:Integer; const DialogTitle:string; var "
         "GuidDB:Integer; var GuidID:Integer; var ObjectName:string; var ClassesName:string; DefaultPlace:string; "
         "FilterPlaces:string):Boolean;",
         {}},
        {2,
         "function SelectAnObjectEx2(Sender:TObject;InitDB:Integer;InitID:Integer; const DialogTitle:string; var "
         "GuidDB:Integer; var GuidID:Integer; var ObjectName:string; var ClassesName:string; DefaultPlace:string; "
         "FilterPlaces:string; OnAllowNewObject : TOnAllowNewObject; BeforeCreateNewObject : TBeforeCreateNewObject; "
         "AfterCancelObject,AfterPostObject : TNotifyEvent):Boolean;",
         {}},
        {2,
         "function SelectObjectEx(Sender: TObject; InitDB: Integer; InitID: Integer; const DialogTitle: string; var "
         "GuidDB: Integer; var GuidID: Integer; var ObjectName: string; var IconID: Integer; var ClassDB, ClassID: "
         "Integer; var ClassesName: string; const DataCondition: string; const DefaultPlace: string; const "
         "FilterPlaces: string ): Boolean;",
         {}},
        {2,
         "function SelectObjectEx2(Sender: TObject; InitDB: Integer; InitID: Integer; const DialogTitle: string; var "
         "GuidDB: Integer; var GuidID: Integer; var ObjectName: string; var IconID: Integer; var ClassDB, ClassID: "
         "Integer; var ClassesName: string; const DataCondition: string; const DefaultPlace: string; const "
         "FilterPlaces: string; OnAllowNewObject: TOnAllowNewObject; BeforeCreateNewObject: TBeforeCreateNewObject; "
         "AfterCancelObject, AfterPostObject: TNotifyEvent ): Boolean;",
         {}},
        {2,
         "function SelectAnClass(Sender:TObject;InitDB:Integer;InitID:Integer; const DialogTitle:string; var "
         "GuidDB:Integer; var GuidID:Integer; var ClassesName:string):Boolean;",
         {}},
        {2,
         "function SelectAnProperty(Sender:TObject;InitDB:Integer;InitID:Integer; const DialogTitle:string; var "
         "GuidDB:Integer; var GuidID:Integer; var PropertyName:string):Boolean;",
         {}},
        {2,
         "function SelectAnPropertyEx(Sender:TObject;InitDB,InitID:Integer; const DialogTitle:string; var "
         "GuidDB,GuidID:Integer; var PropertyName:string; ClassGuidDB,ClassGuidID:Integer):Boolean;",
         {}},
        {2,
         "function SelectAnRelation(Sender: TObject; const DialogTitle: string; var relation_id: Integer; var "
         "RelationName: string): Boolean;",
         {}},
        {2, "procedure AssignIconByKey(Image:TImage;IconsDB:Integer;IconsID:Integer);", {}},
        {2, "function ImageIndexByIconsKey(IconsDB:Integer;IconsID:Integer):integer;", {}},
        {2, "procedure SetGridCellModified(Sender:TObject;Col,Row:Integer;ModKind:Integer);",
         [&f](TScriptCall& c) {
             // Column and row are handed on with the script's own numbering; no offset is applied
             // here.
             f.SetGridCellModified(UfdSenderOf(c), static_cast<int>(c.Arg(1).i), static_cast<int>(c.Arg(2).i),
                                   static_cast<int>(c.Arg(3).i));
         }},
        {2, "function GetGridRowModified(Sender:TObject;Row:Integer;var ModKind:Integer):boolean;",
         [&f](TScriptCall& c) {
             // ModKind is purely an output: the script's earlier value is not read, and it becomes
             // 0 if the form sets nothing.
             int kind = 0;
             const bool marked = f.GetGridRowModified(UfdSenderOf(c), static_cast<int>(c.Arg(1).i), kind);
             c.Arg(2) = TScriptValue::Int(kind);
             c.Result() = TScriptValue::Bool(marked);
         }},
        {2, "procedure SetGridFooterCalcType(Sender:TObject;Col:Integer;CalcType:Integer);",
         [](TScriptCall& c) { SetGridFooterCalcType(UfdSenderOf(c), c.Arg(1).i, c.Arg(2).i); }},
        {2,
         "function DoSchedulePlan(var PlanCode,PlanDescription:string;const DlgTitle:string;LeftTop:TPoint;"
         "RefDateTime:TDateTime):Boolean;",
         {}},
        {2, "function GetNearestDate2(Period: String; var DateTime: TDateTime): Boolean;", {}},
        {2, "function CheckHolidays(aDate: TDateTime): Boolean;", {}},
        {2,
         "function ReadDbfTableIntoArray(const TableName:string;var pArray:TArrayOfArrayOfString;var "
         "ErrMess:string;CodePage:string):Boolean;",
         tables[0]},
        {2,
         "function WriteDbfTableFromArray(const TableName:string;var pArray:TArrayOfArrayOfString;var "
         "ErrMess:string;CodePage:string):Boolean;",
         tables[1]},
        {2,
         "function ReadTxtFileIntoArray(const FileName:string;var pArray:TArrayOfArrayOfString;var "
         "ErrMess:string;IsFixed:Boolean;pQuote:string;pSeparator:string;CodePage:string):Boolean;",
         tables[2]},
        {2,
         "function ReadXlsFileIntoArray(const FileName:string;var pArray:TArrayOfArrayOfString;var "
         "ErrMess:string;SheetIndex:integer;CodePage:string):Boolean;",
         tables[3]},
        {3, "function getRecVersion(const SendCommand: Boolean; var Object_ID: Integer; var LUMP: Double): Boolean;",
         [&f](TScriptCall& c) {
             // The server is asked only when SendCommand is set and there is an id to ask for.
             // With Object_ID 0 the call falls through to the version the form itself holds, even
             // if SendCommand is True.
             if (c.Arg(0).i != 0 && c.Arg(1).i != 0) return UfdAskRecVersion(f, c);
             int64_t id = c.Arg(1).i;
             double lump = 0;
             const bool found = f.getRecVersion(id, lump);
             // When the form has no version, the script's variables keep their values. That
             // differs from the server's path above, which sets them to 0.
             if (found) {
                 c.Arg(1) = TScriptValue::Int(id);
                 c.Arg(2) = TScriptValue::Float(lump);
             }
             c.Result() = TScriptValue::Bool(found);
         }},
        {3, "procedure setRecVersion(const Object_ID: Integer; const LUMP: double);",
         [&f](TScriptCall& c) { f.setRecVersion(c.Arg(0).i, c.Arg(1).kind == TScriptValueKind::Float ? c.Arg(1).f
                                                                                                  : double(c.Arg(1).i)); }},
        {3, "procedure ResetRecVersion;", [&f](TScriptCall&) { f.RequestRecVersion(); }},
        {3,
         "function NewObject(cdb,cid : Integer; Location, ExtraParams: string; pid : Integer; ObjName: string; "
         "OnFinish: TClientFinishEvent): Integer;",
         [this, &e, &f](TScriptCall& c) {
             TKartexOpenDatabase* session = f.Session();
             // Without a session nothing is requested and the script gets -3, the same code
             // EditObject gives in that case.
             if (!session) return void(c.Result() = TScriptValue::Int(-3));
             // The routine is copied out of the call, because it is needed when the object has
             // been created, possibly after this call and its arguments are gone.
             const TScriptValue finish = c.Arg(6);
             // A pid of 0 means no parent and gives an empty key; any other id is taken as a
             // record of the default database.
             const TRPL_KEY parent = c.Arg(4).i != 0 ? UfdDefaultDatabaseKey(f, c.Arg(4).i) : TRPL_KEY{};
             std::function<void(TObjectCMM&, int64_t)> created;
             // If the script passes no routine for OnFinish, created stays empty and the session
             // gets no callback.
             if (finish.kind == TScriptValueKind::Routine) {
                 // The user may close the form before the object exists. QPointer turns null when
                 // the form is destroyed, which a plain reference could not show.
                 QPointer<TfrmUFDForm> alive(&f);
                 created = [this, &e, alive, finish](TObjectCMM&, int64_t id) {
                     // This test has to stay in front of everything else: the form owns this host,
                     // so FormValue must not be reached once the form is gone.
                     if (!alive) return;
                     // The script's routine receives the form as its sender and the id of the new
                     // object, in this order.
                     TScriptValues args{FormValue(e), TScriptValue::Int(id)};
                     CallEvent(e, finish, args);
                 };
             }
             // cdb and cid form the class key as given, while the parent was completed with the
             // default database above. The result is the session's own code, passed on unchanged.
             c.Result() = TScriptValue::Int(session->RequestNewObject({c.Arg(0).i, c.Arg(1).i}, parent, 0, c.Arg(5).s,
                                                                      c.Arg(2).s, c.Arg(3).s, std::move(created)));
         }},
        {3, "function EditObject(oid:integer; const Location,ExtraParams: string): Integer;",
         [&f](TScriptCall& c) {
             TKartexOpenDatabase* session = f.Session();
             // The script names the object by its id alone; the database part of the key comes
             // from the form, as for the parent in NewObject.
             c.Result() = TScriptValue::Int(
                 session ? session->OpenObject(c.Arg(2).s, c.Arg(1).s, UfdDefaultDatabaseKey(f, c.Arg(0).i)) : -3);
         }},
    };
    // The map is filled anew for each part and has to be complete before the loop, since a name
    // missing from it makes the routine unavailable.
    TUfdFunctionMap map;
    AddUfdDialogFunctions(f, map);
    AddUfdFrameFunctions(f, map);
    AddUfdRecordFunctions(f, map);
    AddUfdPickerFunctions(f, map);
    for (const TUfdScriptFunction& fn : functions) {
        if (fn.Part != part) continue;
        const std::string name = UfdRoutineName(fn.Declaration);
        // Each routine of the part is recorded, including those that turn out to be unavailable,
        // so declared_ shows what the compiler knows and unavailable_ the names among them that
        // fail when called.
        declared_.push_back(name);
        const auto mapped = map.find(name);
        // Code given in the row takes precedence over the function map. CurrentServer uses its own
        // lambda even if the map has an entry of that name, while MsgDlg, with {} in its row,
        // depends on the map.
        TScriptHostFunction call = fn.Call ? fn.Call : mapped != map.end() ? mapped->second : TScriptHostFunction();
        // The routine is still declared, because leaving it out would make each script that
        // mentions it fail to compile, even where the call is not reached.
        if (!call) {
            unavailable_.push_back(name);
            call = UfdNotAvailable(name);
        }
        // The full declaration is registered, not just the name, since the engine needs the
        // parameter types. The positions used in c.Arg follow that declaration, so changing a
        // parameter list means changing the code behind it too.
        e.Engine.AddFunction(fn.Declaration, std::move(call));
    }
}

}  // namespace kx
