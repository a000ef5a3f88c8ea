// The main window's Language, Windows and Help menus with their actions:
// help contents and context help, the maker's web pages, the about box and
// the exit.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include <filesystem>
#include <fstream>

#include "client/core/options/kartex_conf.h"
#include "client/core/updates/version_settings.h"
#include "client/ui/framework/desktop_manager.h"
#include "client/ui/main/main_form.h"
#include "client/ui/updates/app_versions_window.h"
#include "common/files/chm_archive.h"
#include "common/files/folders.h"
#include "common/files/ini_file.h"
#include "common/files/version_info.h"
#include "common/language/language_manager.h"
#include "common/ui/dialogs/shell_dialogs.h"
#include "common/ui/model/lang_texts.h"

namespace kx {
namespace {

constexpr int kShowNormal = 1;

namespace fs = std::filesystem;

// The product's page on the maker's site, or the maker's own page.
std::string MakerPage(bool product) {
    const TVersionSettings settings = ReadVersionSettings(TIniDocument::Load(GetProductIniFileName()));
    return product ? ProductPageAddress(settings, ProgramVersionInfo().GetProductName(), false) : settings.makerWWW;
}

// The help file's pages of one section ("KARTEX/CZ/") written out into the
// cache, again whenever the help file is newer; the folder, empty when the
// help file cannot be read.
fs::path ExtractedHelpSection(const std::string& helpFile, const std::string& section) {
    std::error_code ec;
    const fs::path target = fs::path(ClientFolders().CacheFolder) / "Help" / fs::path(helpFile).stem();
    const fs::path stamp = target / ".extracted";
    if (fs::exists(stamp, ec) && fs::last_write_time(stamp, ec) >= fs::last_write_time(helpFile, ec)) return target;
    fs::remove_all(target, ec);
    std::string error;
    if (!ExtractChmFolder(helpFile, "/" + section, target, error)) return {};
    std::ofstream(stamp).put('\n');
    return target;
}

// A topic of the help file becomes the address of its written-out page; an
// address, or a topic the help file does not hold, stays as it is.
std::string HelpFileTopic(const std::string& helpFile, const std::string& section, const std::string& topic) {
    std::error_code ec;
    if (topic.find(':') != std::string::npos || !fs::exists(helpFile, ec)) return topic;
    const size_t anchor = std::min(topic.find('#'), topic.size());
    const fs::path folder = ExtractedHelpSection(helpFile, section);
    const fs::path page = folder / fs::path(topic.substr(0, anchor)).relative_path();
    return !folder.empty() && fs::is_regular_file(page, ec) ? "file://" + page.string() + topic.substr(anchor) : topic;
}

QAction* NamedAction(QMenu& menu, const char* name, const TLangKey& caption) {
    QAction* action = menu.addAction(QString());
    action->setObjectName(name);
    BindLangText(action, caption);
    return action;
}

}  // namespace

void TfrmMain::CreateLanguageWindowsHelp() {
    ShellOpen = [this](const std::string& file) { return ShellExecuteMsg(this, "Open", file, {}, {}, kShowNormal); };
    QMenu* miDatabases = menuBar_->actions().isEmpty() ? nullptr : menuBar_->actions().front()->menu();
    if (miDatabases) {
        miDatabases->addSeparator();
        acExit = NamedAction(*miDatabases, "acExit", LangKey("AC_EXIT", "Konec"));
        connect(acExit, &QAction::triggered, this, [this] { close(); });
    }
    miLanguage = miView_->addMenu(QString());
    BindLangText(miLanguage, LangKey("MI_LANGUAGE", "Jazyk"), "title");
    miLanguage->setObjectName("miLanguage");
    FillLanguageMenu();

    miWindows = menuBar_->addMenu(QString());
    BindLangText(miWindows, LangKey("MI_WINDOWS", "Okna"), "title");
    miWindows->setObjectName("miWindows");
    acWindowCloseAll = NamedAction(*miWindows, "acWindowCloseAll", LangKey("AC_WINDOWCLOSEALL", "Zavřít všechna okna"));
    connect(acWindowCloseAll, &QAction::triggered, this, [this] { CloseAllWindows(true); });
    CreateWindowActions(miWindows);
    miWindowListSep = miWindows->addSeparator();
    miWindowListSep->setObjectName("miWindowListSep");
    connect(miWindows, &QMenu::aboutToShow, this, [this] { miWindowsClick(); });

    QMenu* miHelp = menuBar_->addMenu(QString());
    BindLangText(miHelp, LangKey("MI_HELP", "Nápověda"), "title");
    miHelp->setObjectName("miHelp");
    acHelpContents = NamedAction(*miHelp, "acHelpContents", LangKey("AC_HELPCONTENTS", "Obsah nápovědy"));
    connect(acHelpContents, &QAction::triggered, this, [this] { acHelpContentsExecute(); });
    acHelpContext = NamedAction(*miHelp, "acHelpContext", LangKey("AC_HELPCONTEXT", "Kontextová nápověda"));
    acHelpContext->setShortcut(QKeySequence::HelpContents);
    connect(acHelpContext, &QAction::triggered, this, [this] { acHelpContextExecute(); });
    miHelp->addSeparator();
    acProductWWW = NamedAction(*miHelp, "acProductWWW", LangKey("AC_PRODUCTWWW", "Stránky produktu"));
    connect(acProductWWW, &QAction::triggered, this, [this] { ShellOpen(MakerPage(true)); });
    acCompanyWWW = NamedAction(*miHelp, "acCompanyWWW", LangKey("AC_COMPANYWWW", "Stránky výrobce"));
    connect(acCompanyWWW, &QAction::triggered, this, [this] { ShellOpen(MakerPage(false)); });
    miHelp->addSeparator();
    acAboutInfo = NamedAction(*miHelp, "acAboutInfo", LangKey("AC_ABOUTINFO", "Aktualizace"));
    connect(acAboutInfo, &QAction::triggered, this, [this] { acAboutExecute(false); });
    acAbout = NamedAction(*miHelp, "acAbout", LangKey("AC_ABOUT", "O programu"));
    connect(acAbout, &QAction::triggered, this, [this] { acAboutExecute(true); });
    UpdateHelpFileName();
    // The caption the language files give the main window, until they are applied.
    setWindowTitle(kProductNamePlaceholder);
    ApplyProductName();
}

// The full manual, whatever the simplified help option says.
void TfrmMain::acHelpContentsExecute() { ShellOpen(HelpContentsFile()); }

// The active window's own help; the help window shows it once it exists,
// until then the crossroad does.
void TfrmMain::acHelpContextExecute() {
    if (auto* form = qobject_cast<TQVC_Form*>(QApplication::activeWindow()); form && form != this)
        form->ShowHelp({});
}

// The versions window comes later; until then the about box shows.
void TfrmMain::acAboutExecute(bool aboutPage) {
    ShowAppVersions(this, GetActiveConnection(), aboutPage, [this](const std::string& text) { AddServerError(text); });
}

void TfrmMain::ShowHelp(const std::string& topic) {
    if (closing_ || Destroying() || !desktopManager_ || topic.empty()) return;
    const std::string section = std::string(KartexConf().HelpUseSimplified ? "INPLACE" : LanguageManager().ProjectName()) +
                                "/" + LanguageManager().GetLangID() + "/";
    if (Hooks.ShowHelp) Hooks.ShowHelp(HelpFileTopic(helpFileName_, section, topic));
    if (Hooks.HelpWindowTopic) Hooks.HelpWindowTopic(topic, false);
}

void TfrmMain::ShowHelpWindow(const std::string& topic) {
    ShowHelp(topic);
    if (!closing_ && !Destroying() && !topic.empty() && Hooks.HelpWindowTopic) Hooks.HelpWindowTopic(topic, true);
}

}  // namespace kx
