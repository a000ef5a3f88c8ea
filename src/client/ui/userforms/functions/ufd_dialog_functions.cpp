// The script functions of a user form that work without the server and the
// pickers: boxes, help, Base64, running a component, the file dialogs, web
// browsers, the template's XML, template files to upload, the script log
// and the schedule plans.
#include <QObject>

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "client/core/plugins/plugin_host_callbacks.h"
#include "client/ui/connections/file_dialog.h"
#include "client/ui/scripting/script_host_functions.h"
#include "client/ui/scripting/script_sender_helpers.h"
#include "client/ui/templates/template_file_upload.h"
#include "client/ui/userforms/functions/ufd_file_dialogs.h"
#include "client/ui/userforms/functions/ufd_function_map.h"
#include "client/ui/userforms/ufd_controls.h"
#include "client/ui/userforms/ufd_form.h"
#include "common/script/script_objects.h"
#include "common/script_ui/script_strings.h"
#include "common/templates/schedules/plan_calendar.h"
#include "common/text/base64.h"
#include "common/ui/dialogs/message_dialog.h"

namespace kx {

QObject* UfdSenderArg(TScriptCall& c, size_t n) { return ScriptHostAs<QObject>(c.Arg(n)); }

void SetUfdResult(TScriptCall& c, bool value) { c.Result() = TScriptValue::Bool(value); }

// SelectFile, SelectFileToSave, SelectFiles and SelectAFileReference all run their dialog through
// this method.
bool TfrmUFDForm::ExecuteFileDialog(TFileDialog& dialog) { return dialog.Execute(this); }

namespace {

void UfdNavigate(QObject* control, const std::string& url) {
    // Does nothing for a missing control, one of another class, or while no navigator is set.
    if (control && ControlClass(control) == "TWEBBROWSER" && TfrmUFDForm::BrowserNavigator())
        TfrmUFDForm::BrowserNavigator()(control, url);
}

// SelectFile and SelectFileToSave: the chosen name into the variable.
TScriptHostFunction UfdFileDialog(TfrmUFDForm& f, bool save) {
    // The returned function keeps a reference to the form, so the form must outlive the map that
    // holds it.
    return [&f, save](TScriptCall& c) {
        TFileDialog& dialog = save ? UfdSaveDialog() : UfdOpenDialog();
        // Argument 0 is both input and output: its old value tells the dialog where to start, and
        // argument 1 is the filter.
        ResetUfdFileDialog(dialog, c.Arg(1).s, c.Arg(0).s, save);
        const bool ok = f.ExecuteFileDialog(dialog);
        // A cancelled dialog leaves the script's variable as it was.
        if (ok) c.Arg(0) = TScriptValue::Str(dialog.FileName);
        SetUfdResult(c, ok);
    };
}

// Several files for this call only; the list gets exactly the chosen ones.
void UfdSelectFiles(TfrmUFDForm& f, TScriptCall& c) {
    auto* list = ScriptHostAs<TScriptStrings>(c.Arg(0));
    if (!list) return SetUfdResult(c, false);
    const std::vector<std::string> lines = list->Lines();
    TFileDialog& dialog = UfdOpenDialog();
    // Only the first line of the list decides where the dialog starts.
    ResetUfdFileDialog(dialog, c.Arg(1).s, lines.empty() ? std::string() : lines.front(), false);
    const bool multi = dialog.MultiSelect;
    // The open dialog is shared and ResetUfdFileDialog does not touch MultiSelect, so the old
    // value is put back after the call; otherwise the next SelectFile would offer several files
    // too.
    dialog.MultiSelect = true;
    const bool ok = f.ExecuteFileDialog(dialog);
    dialog.MultiSelect = multi;
    // When Files is empty the single FileName is taken. On cancel the list keeps its lines.
    if (ok) list->SetLines(dialog.Files.empty() ? std::vector<std::string>{dialog.FileName} : dialog.Files);
    SetUfdResult(c, ok);
}

std::string UfdFormXslData(TfrmUFDForm& f, const std::string& xpath) {
    // A form without a template gives empty text, which the script cannot tell from a path that
    // matches nothing.
    if (!f.Template || !f.Template->HasRoot()) return {};
    try {
        const XmlNode node = f.Template->Document().selectOne(xpath);
        return node ? node.text() : std::string();
    } catch (const std::exception&) {
        return {};  // a path the XPath reader refuses matches nothing
    }
}

void UfdUploadTemplateParams(TScriptCall& c) {
    try {
        // On success argument 1 gets the bytes and argument 2 the parameters. If reading throws,
        // argument 2 carries the message instead and argument 1 stays unchanged.
        const TTemplateUpload upload = ReadTemplateUpload(c.Arg(0).s);
        c.Arg(1) = TScriptValue::Str(upload.Bytes);
        c.Arg(2) = TScriptValue::Str(upload.Params);
        SetUfdResult(c, true);
    } catch (const std::exception& e) {
        std::string message = e.what();
        // Each line break becomes one space, so the script gets these lines joined. The search
        // resumes at the replaced spot and ends, as the space adds no new break.
        for (size_t at = message.find("\r\n"); at != std::string::npos; at = message.find("\r\n", at))
            message.replace(at, 2, " ");
        c.Arg(2) = TScriptValue::Str(message);
        SetUfdResult(c, false);
    }
}

}  // namespace

// Fills the map by function name; an entry already there under the same name is replaced. Several
// handlers hold a reference to the form.
void AddUfdDialogFunctions(TfrmUFDForm& f, TUfdFunctionMap& map) {
    map["ShowHelpContext"] = [&f](TScriptCall& c) { f.ShowHelp(c.Arg(0).s); };
    map["MsgDlg"] = [](TScriptCall& c) {
        // Kinds past the last one show as information.
        const int64_t kind = c.Arg(0).i;
        // Kinds 0 to 4 pass unchanged, while -1 or 7 becomes 3. The range is tested on the 64-bit
        // value because the cast alone would turn 256 into 0.
        c.Result() = TScriptValue::Int(MsgDlg(kind < 0 || kind >= 5 ? 3 : static_cast<uint8_t>(kind), c.Arg(1).s, c.Arg(2).s));
    };
    map["MessageBox"] = [&f](TScriptCall& c) {
        c.Result() = TScriptValue::Int(f.AskUser(c.Arg(0).s, c.Arg(1).s, static_cast<int>(c.Arg(2).i), {}));
    };
    map["MimeDecodeString"] = [](TScriptCall& c) { c.Result() = TScriptValue::Str(DecodeBase64(c.Arg(0).s)); };
    map["MimeEncodeString"] = [](TScriptCall& c) { c.Result() = TScriptValue::Str(EncodeBase64(c.Arg(0).s)); };
    map["CommonExecute"] = [](TScriptCall& c) { SetUfdResult(c, ScriptCommonExecute(UfdSenderArg(c))); };
    map["SelectFile"] = UfdFileDialog(f, false);
    map["SelectFileToSave"] = UfdFileDialog(f, true);
    map["SelectFiles"] = [&f](TScriptCall& c) { UfdSelectFiles(f, c); };
    // Here the script names the control and the form looks it up; WebBrowserNavigate2 is given the
    // control itself.
    map["WebBrowserNavigate"] = [&f](TScriptCall& c) { UfdNavigate(f.FindControl(c.Arg(0).s), c.Arg(1).s); };
    map["WebBrowserNavigate2"] = [](TScriptCall& c) { UfdNavigate(UfdSenderArg(c), c.Arg(1).s); };
    map["GetFormXSLData"] = [&f](TScriptCall& c) { c.Result() = TScriptValue::Str(UfdFormXslData(f, c.Arg(0).s)); };
    map["GetUploadTemplateParams"] = UfdUploadTemplateParams;
    map["log"] = [&f](TScriptCall& c) { LogIFMActivity("IFM", f.RequesterId + " " + f.TemplateLocation, c.Arg(0).s); };
    map["DoSchedulePlan"] = ScriptDoSchedulePlan;
    map["GetNearestDate2"] = ScriptGetNearestDate2;
    map["CheckHolidays"] = [](TScriptCall& c) {
        const TScriptValue& date = c.Arg(0);
        // A date may arrive as a whole number, whose value sits in another member: 45000 is passed
        // on as 45000.0.
        SetUfdResult(c, CheckHolidays(date.kind == TScriptValueKind::Float ? date.f : static_cast<double>(date.i)));
    };
}

}  // namespace kx
