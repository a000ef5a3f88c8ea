// The main window's language switch and the spreading of a changed language
// or changed options to every window.
#include <QAction>
#include <QApplication>
#include <QMenu>

#include "client/core/options/kartex_conf.h"
#include "client/core/plugins/plugin_cache.h"
#include "client/core/records/display_texts.h"
#include "client/core/session/open_databases.h"
#include "client/ui/main/main_form.h"
#include "client/ui/options/options_apply.h"
#include "common/files/folders.h"
#include "common/files/ini_file.h"
#include "common/files/version_info.h"
#include "common/language/language_manager.h"
#include "common/ui/controls/colour_drawing.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/ui/model/lang_texts.h"
#include "common/ui/model/translate_form.h"

namespace kx {
namespace {

// The client windows other than the main window, shown or not.
std::vector<TQVC_Form*> OtherClientWindows(const TfrmMain& main) {
    // The list is complete before the caller acts on it, so a window created while the others are
    // being told is not visited. QApplication::allWidgets also yields hidden windows and forms
    // nested in other widgets. A form already being destroyed is left out.
    std::vector<TQVC_Form*> forms;
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* form = qobject_cast<TQVC_Form*>(widget); form && form != &main && !form->Destroying())
            forms.push_back(form);
    return forms;
}

// Leaves just the given item checked, or none when it is null. setChecked does not emit triggered,
// so this cannot start another language switch.
void CheckLanguageItems(QMenu& menu, const QAction* checked) {
    for (QAction* item : menu.actions()) item->setChecked(item == checked);
}

}  // namespace

// Rebuilds the menu from empty, so a repeated call does not double the entries. The tooltip of an
// item carries the language's file name, and miLanguageClick reads it back to know what to load:
// changing the tooltip changes the file that is loaded.
void TfrmMain::FillLanguageMenu() {
    miLanguage->clear();
    TLanguageManager& manager = LanguageManager();
    for (int i = 0; i < manager.GetLanguageCount(); ++i) {
        const TLangHeader& language = manager.GetLanguage(i);
        QAction* item = miLanguage->addAction(QString::fromStdString(language.Name));
        item->setToolTip(QString::fromStdString(language.FileName));
        item->setCheckable(true);
        item->setChecked(language.LangID == manager.GetLangID());
        connect(item, &QAction::triggered, this, [this, item] { miLanguageClick(item); });
    }
}

// Qt has toggled the clicked item before this runs, so the old and the new language may both be
// checked here. The former one is remembered so that a failed switch can give the check mark back
// to it.
void TfrmMain::miLanguageClick(QAction* item) {
    QAction* before = nullptr;
    for (QAction* other : miLanguage->actions())
        if (other != item && other->isChecked()) before = other;
    UpdateStatusBar(2, LangConst("PG_LOADINGLANG", "Načítání jazyka..."));
    // A language not found falls back to another one with an error text: no switch.
    const bool switched =
        LanguageManager().SetLanguage(item->toolTip().toStdString()) && LanguageManager().LastError().empty();
    UpdateStatusBar(2, {});
    if (!switched) {
        CheckLanguageItems(*miLanguage, before);
        MessageBox(LangConst("MT_COMMONERROR", "Chyba"), LangConst("MT_ERROR", "Chyba"), MB_ICONERROR,
                   LanguageManager().LastError());
        return;
    }
    // A click on the language already in use has just unchecked it; this sets its mark again as
    // well.
    CheckLanguageItems(*miLanguage, item);
    // Written after the failure return above, so a choice that could not be loaded never reaches
    // Product.ini.
    IniWriteString(GetProductIniFileName(), "Misc", "Language", LanguageManager().GetLangFileName());
    AfterLanguageChange();
}

// Spreads the language that the language manager already holds; it loads none itself. The main
// window comes first, then the ids in the open database list, the other client windows and the
// hooks, and the plug-in cache is told last.
void TfrmMain::AfterLanguageChange() {
    UpdateStatusBar(2, LangConst("PG_LOADINGLANG", "Načítání jazyka..."));
    // Dates and names first, so that the windows show them anew in their texts.
    ApplyLanguageFormats(KartexConf(), LanguageManager().GetLangID());
    TQVC_Form::AfterLanguageChange();
    // Menus, actions, pages and buttons of every window that show language constants.
    for (QWidget* window : QApplication::topLevelWidgets()) RetranslateLangTexts(window);
    RetranslateLangTexts(this);
    ApplyInterfaceStyle(InterfaceStyle);
    UpdateNaviSizeCaption();
    ShowCurrentSolution();
    RetranslateActionPanels();
    RefreshDisplayTexts();
    ApplyProductName();
    UpdateHelpFileName();
    // Panel 3 gets its own text back. The call matters for its kind 0, which makes UpdateStatusBar
    // rebuild the text and hint of the logged-in databases in the new language.
    UpdateStatusBar(0, StatusText(3));
    if (acCRDBHome) {
        // The tooltip is the source of the caption, and the toolbar and menu copies then follow
        // the action. Either copy may be null.
        acCRDBHome->setText(acCRDBHome->toolTip());
        for (QAction* copy : {tbCRDBHome, miCRDBHome})
            if (copy) {
                copy->setText(acCRDBHome->text());
                copy->setToolTip(acCRDBHome->toolTip());
            }
    }
    if (openDatabases_) {
        openDatabases_->LangId = LanguageManager().GetLangID();
        openDatabases_->ProductId = LanguageManager().ProjectName();
    }
    for (TQVC_Form* form : OtherClientWindows(*this)) form->AfterLanguageChange();
    if (Hooks.CloseReminderWindows) Hooks.CloseReminderWindows(nullptr);
    if (Hooks.LanguageChanged) Hooks.LanguageChanged();
    UpdateStatusBar(2, {});
    if (TPlugInCache* cache = PlugInCache()) cache->LanguageChanged(LanguageManager().GetLangID());
}

// The language files give the main window the placeholder as its caption:
// the product name of the program's version information takes its place.
void TfrmMain::ApplyProductName() {
    // Works only while the title is exactly the placeholder. Once the title is replaced, further
    // calls return at once until a retranslation puts the placeholder back. With product "Abc" and
    // file version "1.2" the title becomes "Abc 1.2".
    const QString placeholder = kProductNamePlaceholder;
    if (windowTitle() != placeholder) return;
    const TVersionInfo& version = ProgramVersionInfo();
    const QString product = QString::fromStdString(version.GetProductName());
    for (QAction* action : findChildren<QAction*>())
        if (action->text().contains(placeholder)) action->setText(action->text().replace(placeholder, product));
    setWindowTitle(product + " " + QString::fromStdString(version.GetFileVersion()));
    QGuiApplication::setApplicationDisplayName(product);
}

// The result is kept in helpFileName_, so this has to run again when the language or
// HelpUseSimplified changes. For language id "xx" and project "Abc" the file is
// Help/inplace_xx.chm when simplified, otherwise Help/Abc_xx.chm.
void TfrmMain::UpdateHelpFileName() {
    const std::string folder = GetUserDataFolder(TSpecialFolder::CommonAppData) + "Help/";
    const std::string id = LanguageManager().GetLangID();
    helpFileName_ = KartexConf().HelpUseSimplified ? folder + "inplace_" + id + ".chm"
                                                   : folder + LanguageManager().ProjectName() + "_" + id + ".chm";
}

// Built anew at each call and independent of HelpUseSimplified, so it names the project's help
// file even while helpFileName_ points to the simplified one.
std::string TfrmMain::HelpContentsFile() const {
    return GetUserDataFolder(TSpecialFolder::CommonAppData) + "Help/" + LanguageManager().ProjectName() + "_" +
           LanguageManager().GetLangID() + ".chm";
}

void TfrmMain::AfterOptionsChange() {
    const QColor colour = ToQColor(KartexConf().WColor_Main);
    // Comparing first spares the user the minimising and restoring below when other options
    // changed but the colour did not.
    if (palette().color(backgroundRole()) != colour) {
        QPalette changed = palette();
        changed.setColor(backgroundRole(), colour);
        setPalette(changed);
        setAutoFillBackground(true);
        // Minimised and back, so that the whole work area repaints.
        const Qt::WindowStates state = windowState();
        setWindowState(state | Qt::WindowMinimized);
        setWindowState(state);
    }
    // Outside the colour check, because the child windows must hear of changes to the other
    // options too.
    for (TQVC_Form* form : ChildForms()) form->AfterOptionsChange();
    UpdateHelpFileName();
}

}  // namespace kx
