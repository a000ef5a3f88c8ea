// The wizard's page flow, its requests and the server's answers.
#include <QApplication>
#include <QFileDialog>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QLabel>
#include <QTextEdit>

#include <filesystem>
#include <fstream>

#include "client/core/library/library_documents.h"
#include "client/core/net/prc_response.h"
#include "client/core/options/kartex_conf.h"
#include "client/core/session/open_databases.h"
#include "client/ui/library/input_name_note.h"
#include "client/ui/library/library_window.h"
#include "common/language/language_manager.h"
#include "common/text/text_case.h"
#include "common/ui/dialogs/message_dialog.h"

namespace kx {

namespace {

using P = TLibPage;
using C = TLibChoice;

QString LibFlowText(const std::string& text) { return QString::fromStdString(text); }

// Turns a key of ReadySummary into its label. A key that matches none of the tests gets the data
// objects' label, so a further key needs its own test above the last return.
std::string ReadyLineText(const std::string& key) {
    if (key == "TLIB_READY_THEMES") return LangConst("TLIB_READY_THEMES", "Témata:");
    if (key == "TLIB_READY_CLASSES") return LangConst("TLIB_READY_CLASSES", "Typy objektů:");
    if (key == "TLIB_READY_RELATIONS") return LangConst("TLIB_READY_RELATIONS", "Vazby:");
    if (key == "TLIB_READY_PROPERTIES") return LangConst("TLIB_READY_PROPERTIES", "Vlastnosti:");
    if (key == "TLIB_READY_ICONS") return LangConst("TLIB_READY_ICONS", "Ikony:");
    if (key == "TLIB_READY_TEMPLATES") return LangConst("TLIB_READY_TEMPLATES", "Šablony:");
    if (key == "TLIB_READY_ADDONS") return LangConst("TLIB_READY_ADDONS", "Doplňky:");
    return LangConst("TLIB_READY_DATA", "Datové objekty:");
}

// The characters a file name cannot hold, removed.
std::string LibFileName(const std::string& name) {
    // "a/b:c" becomes "abc". Semicolon and comma go too, the bytes of accented UTF-8 letters stay,
    // and a name made up of the listed characters comes out empty.
    std::string out;
    for (char c : name)
        if (std::string_view("\\/:*?\"<>|;,").find(c) == std::string_view::npos) out += c;
    return out;
}

// The error_code overload reports a failed lookup as false and does not throw. An empty result
// makes the path built by the callers a bare file name.
std::string SaveFolder() {
    std::error_code ec;
    const std::string& dir = KartexConf().DefaultSaveDir;
    return !dir.empty() && std::filesystem::is_directory(dir, ec) ? dir : std::string();
}

}  // namespace

// The crossroad's choice decides which pages follow. With Relations chosen the path is Relations,
// Properties, Templates, AddOns, Data, Ready, without the icons. Back derives its way from the
// same choice, so a changed step here needs the matching change there.
void TfrmLibrary::Next() {
    const C choice = Choice();
    switch (Page()) {
        case P::Welcome:
            // The crossroad is not shown from here: it waits for the description to arrive in
            // LoadCompInfo. A null OpenDatabase ends on the finish page, like a level other than
            // 3.
            if (OpenDatabase && OpenDatabase->GetSecurityLevel() == 3) RequestCompInfo();
            else Finish(LangConst("STR_TLB_NOADMIN", "Knihovnu řešení může používat jen správce databáze."));
            break;
        case P::Crossroad: {
            static const std::map<C, P> pages = {
                {C::Schemes, P::Schemes},     {C::Themes, P::Themes},     {C::Classes, P::Classes},
                {C::Relations, P::Relations}, {C::Properties, P::Properties}, {C::Icons, P::Icons},
                {C::Templates, P::Templates}, {C::AddOns, P::AddOns},     {C::EventMapping, P::EventMapping},
                {C::Data, P::Data}};
            // at throws for a choice that is not in the map, so a new TLibChoice value needs an
            // entry.
            ShowPage(pages.at(choice));
            break;
        }
        case P::Schemes: ApplySchemes(); break;
        case P::Themes: ShowPage(P::Classes); break;
        case P::Classes: ShowPage(P::Relations); break;
        case P::Relations: ShowPage(P::Properties); break;
        case P::Properties:
            ShowPage(choice == C::Themes || choice == C::Classes || choice == C::Schemes ? P::Icons : P::Templates);
            break;
        case P::Icons: choice == C::Icons ? ActivateReadyPage() : ShowPage(P::Templates); break;
        case P::Templates: ShowPage(P::AddOns); break;
        case P::AddOns: case P::EventMapping: ShowPage(P::Data); break;
        case P::Data: ActivateReadyPage(); break;
        case P::Ready: RunImport(false); break;
        case P::Finish: close(); break;
        case P::Progress: break;
    }
}

void TfrmLibrary::Back() {
    const C c = Choice();
    // The page on which the chosen path began returns to the crossroad. From Properties that
    // happens with Properties chosen, while with Classes chosen it goes to Relations.
    const auto chosenOr = [&](C chosen, P otherwise) { ShowPage(c == chosen ? P::Crossroad : otherwise); };
    switch (Page()) {
        case P::Welcome: close(); break;
        case P::Crossroad: ShowPage(P::Welcome); break;
        case P::Schemes: case P::Themes: ShowPage(P::Crossroad); break;
        case P::Classes: chosenOr(C::Classes, P::Themes); break;
        case P::Relations: chosenOr(C::Relations, P::Classes); break;
        case P::Properties: chosenOr(C::Properties, P::Relations); break;
        case P::Icons: chosenOr(C::Icons, P::Properties); break;
        // Paths begun at Relations or Properties skipped the icons in Next, so they skip them on
        // the way back.
        case P::Templates:
            if (c == C::Templates) ShowPage(P::Crossroad);
            else ShowPage(c == C::Relations || c == C::Properties ? P::Properties : P::Icons);
            break;
        case P::AddOns: chosenOr(C::AddOns, P::Templates); break;
        case P::EventMapping: chosenOr(C::EventMapping, P::AddOns); break;
        case P::Data: chosenOr(C::Data, P::AddOns); break;
        case P::Ready: case P::Finish:
            // Without administrator mode the schemes page led directly to the summary, so Back
            // returns there; with it the path ran through Data.
            if (c == C::Schemes) ShowPage(adminMode_ ? P::Data : P::Schemes);
            else ShowPage(c == C::Icons ? P::Icons : P::Data);
            break;
        case P::Progress: break;
    }
}

void TfrmLibrary::Progress(const std::string& text, int position) {
    lbProgress->setText(LibFlowText(text));
    pbProgress->setValue(position);
    ShowPage(P::Progress);
}

// Success, refusal, an empty selection and server errors end here alike. setPlainText keeps markup
// in a server message from being interpreted.
void TfrmLibrary::Finish(const std::string& report) {
    pbProgress->setValue(100);
    reReport->setPlainText(LibFlowText(report));
    ShowPage(P::Finish);
}

// Starts an exchange that ends later: ProcessStream passes the description to LoadCompInfo, or
// ProcessCommand reports the failure.
void TfrmLibrary::RequestCompInfo() {
    Progress(LangConst("PG_TLB_GETCOMPINFO", "Načítání popisu knihovny"), 25);
    Library = {};
    // The emptied model must reach the lists at once. Old items would keep indices into vectors
    // that no longer have those entries, and SyncChecks would read past their end.
    FillLists();
    ImportedAddOns.clear();
    SendCommand("getTypeLibCompInfo", CompInfoParams(LanguageManager().GetLangID(), Choice() == C::Data));
}

// The model has to be replaced before the lists are filled, as their items store indices into it.
// Choosing Schemes last gives each load the same starting choice.
void TfrmLibrary::LoadCompInfo(const std::string& stream) {
    pbProgress->setValue(30);
    Library = ReadLibraryDescription(stream);
    FillLists();
    pbProgress->setValue(100);
    ShowPage(P::Crossroad);
    Choose(C::Schemes);
}

void TfrmLibrary::ApplySchemes() {
    Checks().ApplySchemes();
    SyncChecks();
    if (adminMode_) ShowPage(P::Themes);
    else ActivateReadyPage();
}

// A selection without summary lines goes to the finish page instead of Ready, where Next would
// start an import. With the default texts, TLIB_READY_THEMES with count 3 gives the line "Témata:
// 3".
void TfrmLibrary::ActivateReadyPage() {
    const auto lines = Checks().ReadySummary();
    SyncChecks();
    if (lines.empty()) return Finish(LangConst("TLIB_FINISH_NOSELECTION", "Nebylo nic vybráno."));
    std::string text = LangConst("TLIB_READY_INFO", "Budou naimportovány tyto součásti knihovny:") + "\r\n";
    for (const auto& [key, count] : lines) text += "\r\n" + ReadyLineText(key) + " " + std::to_string(count);
    mReady->setPlainText(LibFlowText(text));
    ShowPage(P::Ready);
}

// For a script the name is asked before anything else changes, so cancelling or leaving it empty
// keeps the current page and the last ImportedAddOns.
void TfrmLibrary::RunImport(bool script) {
    TNameNote named;
    if (script) {
        for (const auto& s : Library.Schemes)
            if (s.Checked) {
                // The first checked scheme supplies the proposed name and note. The assignment
                // also clears LangID, which is why the language is set after the loop.
                named = {s.Data.Name, s.Data.Note, {}};
                break;
            }
        named.LangID = LanguageManager().GetLangID();
        if (!InputNameNote(sbSaveScript->toolTip().toStdString(), {}, LangConst("STR_TH_NAME", "Název") + ":", true,
                           sbSaveScript->text().toStdString(), named, LangConst("STR_TH_DESCR", "Popis") + ":", this) ||
            named.Name.empty())
            return;
    }
    Progress(LangConst("PG_TLB_IMPORT", "Import součástí knihovny"), 10);
    const std::string selection = WriteSelectionDocument(Library, &ImportedAddOns);
    pbProgress->setValue(20);
    const std::string langId = LanguageManager().GetLangID();
    // A 4.x database imports into the window's solution.
    std::string solution;
    AddSolIdParam(0, solution);
    if (script) {
        // The answer comes in a later ProcessStream call, which reads this property for the
        // proposed file name. The request itself carries the name as typed.
        setProperty("scriptName", LibFlowText(LibFileName(named.Name)));
        SendStream(selection, "getImportFromTypeLibScript", ImportScriptParams(langId, named.Name, named.Note) + solution);
    } else {
        SendStream(selection, "importFromTypeLib", ImportParams(langId) + solution);
    }
}

void TfrmLibrary::SaveScheme(bool toFile) {
    TNameNote named{{}, {}, LanguageManager().GetLangID()};
    if (!InputNameNote(sbSaveScheme->toolTip().toStdString(), {}, LangConst("STR_TH_NAME", "Název") + ":", true,
                       sbSaveScheme->text().toStdString(), named, LangConst("STR_TH_DESCR", "Popis") + ":", this) ||
        named.Name.empty())
        return;
    // An upload leaves both buttons off on return, and ProcessCommand enables them when the server
    // reports the upload's success or failure. Saving to a file enables them below, also after a
    // cancelled dialog.
    sbSaveScheme->setEnabled(false);
    sbSaveSchToFile->setEnabled(false);
    const std::string scheme = WriteSchemeDocument(Library, named.Name, named.Note, named.LangID);
    if (!toFile) {
        SendStream(scheme, "uploadTypeLibScheme", SchemeUploadParams(named.Name, named.LangID));
        return;
    }
    const QString file = QFileDialog::getSaveFileName(
        this, QStringLiteral("Save scheme to file"),
        LibFlowText((std::filesystem::path(SaveFolder()) / (LibFileName(named.Name) + ".tls")).string()),
        QStringLiteral("Type library scheme files (*.tls);;All files (*)"));
    if (!file.isEmpty()) std::ofstream(file.toStdString(), std::ios::binary) << scheme;
    sbSaveScheme->setEnabled(true);
    sbSaveSchToFile->setEnabled(true);
}

void TfrmLibrary::ProcessStream(TPrcResponse& response) {
    // For the description the first word counts: "TypeLibCompInfo x" matches. Without a space find
    // gives npos, and substr then returns the whole name.
    const std::string name = AsciiLowerCase(response.StreamName);
    if (name.substr(0, name.find(' ')) == "typelibcompinfo") return LoadCompInfo(response.Stream);
    if (name != "importfromtypelibscript") return;
    const QString file = QFileDialog::getSaveFileName(
        this, sbSaveScript->text(),
        LibFlowText((std::filesystem::path(SaveFolder()) / (property("scriptName").toString().toStdString() + ".dbs")).string()),
        QString::fromStdString(GetTemplateFileFilter(TemplateKindBit(tkDBSetup), false)).replace('|', QStringLiteral(";;")));
    if (!file.isEmpty()) std::ofstream(file.toStdString(), std::ios::binary) << response.Stream;
    // Leaves the progress page for Ready whether or not a file was chosen, so the same selection
    // can still be imported.
    ShowPage(P::Ready);
}

void TfrmLibrary::ProcessCommand(TPrcResponse& response) {
    const std::string event = AsciiLowerCase(response.Event);
    if (event == "importfromtypelibdone") {
        std::string report = LangConst("TLIB_IMPORT_DONE", "Import byl dokončen.");
        if (!response.Params.empty())
            report += "\r\n\r\n" + LangConst("TLIB_IMPORT_WARNING", "Upozornění:") + "\r\n" + response.Params;
        Finish(report);
        timerWait_.start();
    } else if (event == "importfromtypelibfailed") {
        Finish(LangConst("TLIB_IMPORT_ERROR", "Import se nezdařil:") + "\r\n" + response.Params);
    } else if (event == "typelibschemeuploaded" || event == "typelibschemeuploadfailed") {
        sbSaveScheme->setEnabled(true);
        sbSaveSchToFile->setEnabled(true);
        if (event == "typelibschemeuploadfailed")
            MsgBox(LangConst("MT_COMMONERROR", "Chyba"), LangConst("MT_ERROR", "Chyba"), MB_OK | MB_ICONERROR,
                   response.Params);
    } else if (event == "commandfail" || event == "typelibcompinfofailed") {
        Finish(response.Params);
    }
}

}  // namespace kx
