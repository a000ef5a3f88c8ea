// The main window's answers to the desktop manager: which window a stored
// name creates, where it goes, which connection it gets, the special
// sections of a desktop, and the databases a loaded desktop logs into.
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>

#include <regex>

#include "client/core/connections/connection_data.h"
#include "client/core/options/kartex_conf.h"
#include "client/core/session/open_databases.h"
#include "client/core/records/record_keys.h"
#include "client/ui/connections/about_box.h"
#include "client/ui/connections/conns_window.h"
#include "client/ui/connections/errors_list_form.h"
#include "common/ui/dialogs/message_dialog.h"
#include <QComboBox>
#include <QMenu>

#include "client/ui/framework/desktop_manager.h"
#include "client/ui/homepage/hp_editor.h"
#include "client/ui/main/main_form.h"
#include "client/ui/objects/objects_window.h"
#include "client/ui/reminders/object_reminder.h"
#include "client/ui/scripting/auto_exec_scripts.h"
#include "client/core/plugins/script_cache.h"
#include "common/files/file_utils.h"
#include "common/files/ini_file.h"
#include "common/language/language_manager.h"
#include "common/logging/errors.h"
#include "common/text/format_text.h"
#include "common/text/str_utils.h"

namespace kx {

namespace {

inline constexpr const char* kLoginDatabases = "Special.LoginDatabases";

// The hidden-window key of a class: the editors count as their lists.
std::string SecHideKey(const std::string& className) {
    if (className == "TfrmProperty") return "Sec.Hide.TfrmProperties";
    if (className == "TfrmRelation") return "Sec.Hide.TfrmRelations";
    if (className == "TfrmClass") return "Sec.Hide.TfrmClasses";
    return "Sec.Hide." + className;
}

std::string ClassNameOf(const QWidget* form) {
    if (const auto* base = qobject_cast<const TQVC_Form*>(form)) return base->ClassName();
    return form->metaObject()->className();
}

// The template location of the home page a connection shows: its active
// home page window first, else the first one. The home page window keeps
// it as its property "TemplateLocation".
std::string HomePageLocationOf(const std::vector<TQVC_Form*>& forms, TConnectionRec* connection) {
    std::string first;
    for (TQVC_Form* form : forms) {
        if (form->ClassName() != "TfrmHomePage" || form->GetConnection() != connection) continue;
        const std::string location = form->property("TemplateLocation").toString().toStdString();
        if (form->isActiveWindow()) return location;
        if (first.empty()) first = location;
    }
    return first;
}

}  // namespace

// ------------------------------------------------------------------ creating

void TfrmMain::DskBeforeLoadForm(const std::string& className, QWidget*& form) {
    form = nullptr;
    if (!SecurityBypass && Connections()) {
        TConnectionRec* current = Connections()->CurrentConnection;
        TKartexOpenDatabase* session = current && current->LoginState == lsLoggedIn ? SessionOf(current) : nullptr;
        const std::string key = SecHideKey(className);
        if (session && session->IsSecHidden(key)) {
            // A whole desktop skips the window silently; asked for alone, the user learns why.
            if (desktopManager_->LoadingOneForm()) {
                const int index = IndexOfSecHideItem(session->SecHideItems, key);
                Warning(LangFormat("SEC_HIDE_DENIED", {session->SecHideItems[index].Caption},
                                   "Okno \"%s\" je pro vás skryto."));
            }
            return;
        }
    }
    try {
        form = CreateForm(className);
    } catch (const std::exception& e) {
        form = nullptr;
        ExceptionBox("Vyjímka při alokaci formuláře " + className, e.what());
    }
}

QWidget* TfrmMain::CreateForm(const std::string& className) {
    if (className == "TfrmMain") return this;
    if (className == "TfrmConns") {
        if (!frmConns_) {
            frmConns_ = new TfrmConns(this);
            frmConns_->setWindowFlag(Qt::Window);
        }
        return frmConns_;
    }
    if (className == "TfrmErrorsList") {
        if (!errorsList_) {
            errorsList_ = new TfrmErrorsList(this);
            errorsList_->setWindowFlag(Qt::Window);
        }
        return errorsList_;
    }
    std::string name = className, detail;
    if (className.starts_with("TfrmPlugInMDI")) {
        name = "TfrmPlugInMDI";
        detail = className.substr(name.size());
    } else if (className.starts_with("_VIEW_")) {
        // "_VIEW_TREE.A.B.C": kind up to the first dot, identifiers split at the last.
        const size_t dot = className.find('.');
        if (dot == std::string::npos || className.substr(0, dot) != "_VIEW_TREE") return nullptr;
        const std::string rest = className.substr(dot + 1);
        const size_t last = rest.rfind('.');
        name = "TfrmView_Tree";
        detail = last == std::string::npos ? rest + "|" : rest.substr(0, last) + "|" + rest.substr(last + 1);
    }
    const TFormClass* entry = FormClasses.Find(name);
    if (entry && entry->Kind == TFormClassKind::Nothing) return nullptr;
    if (!entry || !entry->Create) throw EKxError("UNKNOWN form class " + className);
    if (entry->Kind == TFormClassKind::SingleWindow) {
        QPointer<QWidget>& single = singleWindows_[name];
        if (!single) single = entry->Create(this, detail);
        return single;
    }
    QWidget* form = entry->Create(this, detail);
    if (!form) return nullptr;
    if (form->parent() != this) form->setParent(this, Qt::Window);
    if (name == "TfrmPlugInMDI") form->setProperty("ExecutedBy", QString::fromStdString(detail));
    if (name == "TfrmView_Tree") form->setProperty("desktopSection", QString::fromStdString(className));
    return form;
}

// ------------------------------------------------------------------ after loading

void TfrmMain::DskAfterLoadForm(QWidget* form) {
    if (form == frmConns_) {
        if (!property("connsBound").toBool()) {
            setProperty("connsBound", true);
            BindConnections();
        }
        TfrmConnections& frame = frmConns_->Frame();
        frame.DefaultPort = "4050";
        frame.RefreshConnections();
        return;
    }
    if (ClassNameOf(form) == "TfrmSearch4") DockSearchWindow(form);
    auto* base = qobject_cast<TQVC_Form*>(form);
    if (!base || base == this) return;
    if (!SecurityBypass && Connections()) {
        TConnectionRec* current = Connections()->CurrentConnection;
        if (auto* editor = qobject_cast<TfrmHPEditor*>(form)) editor->InitialLocation = HomePageLocationOf(ChildForms(), current);
        base->SetConnection(IsConnectedRec(current) ? current : nullptr);
        if (ClassNameOf(form) == "TfrmView_Tree" && base->GetConnection()) RefreshWindowShortCutMenus(form);
    }
    if (auto* objects = qobject_cast<TfrmObjects4*>(form)) FillObjectsWindowSlots(*objects);
}

void TfrmMain::FillObjectsWindowSlots(TfrmObjects4& objects) {
    objects.OnNewWindow = [this](const TRPL_KEY& key, TConnectionRec* connection) {
        return ShowObjectsFromObject(connection, key);
    };
    objects.OnOpenDocument = [this](TConnectionRec* connection, const TRPL_KEY& key, const std::string& caption,
                                    const TObjPropData* propData, bool readOnly, bool isHistory, bool isRelation) {
        const TObjPropData none;
        TryOpenDocumentWindow(connection, key, caption, propData ? *propData : none, readOnly, isHistory, isRelation);
    };
    objects.OnShowReport = [this, window = &objects](const std::string& file) {
        ShowDataReport(file, window->GetConnection());
    };
    objects.OnReminder = [this](TConnectionRec* connection, const TObjectData& record, QDate date,
                                const std::string& text) { NewObjectReminder(connection, record, date, text, this); };
    objects.OnSaveDesktop = [this](TfrmObjects4* form) {
        if (desktopManager_) desktopManager_->SaveDesktop(form, true);
    };
    objects.AfterDesktopLoad();
    objects.AfterDesktopLoadNop();
}

void TfrmMain::BindConnections() {
    TfrmConnections& frame = frmConns_->Frame();
    TConnectionsManager& manager = frame.Manager();
    manager.OnLoggedIn = [this](TConnectionRec& rec) { DoDatabaseOpened(rec); };
    manager.OnVersionsChecked = [this](TConnectionRec& rec, const std::string& stream) { VersionsChecked(rec, stream); };
    manager.OnServerError = [this](TConnectionRec& rec, const std::string& text, int severity,
                                   const std::string& event, const std::string& command) {
        ServerMessage(rec, text, severity, event, command);
    };
    manager.OnBeforeDisconnect = [this](TConnectionRec& rec, bool& allow) { DoBeforeCloseConnection(rec, allow); };
    manager.OnConnectionChange = [this](TConnectionRec& rec) { DoCloseConnection(rec); };
    manager.OnStatusText = [this](TConnectionRec& rec, const std::string& text) { StatusActivityText(&rec, text); };
    manager.OnTransfer = [this](TConnectionRec& rec, int kind) { StatusActivityImage(&rec, kind); };
    frame.OnAssignNilConnection = [this](TfrmConnections&) { AssignNilConnectionToWindows(nullptr); };
    frame.OnCurrentDatabaseChange = [this](TConnectionRec& rec) { CurrentDatabaseChanged(rec); };
    // The database kind is the active session's; a change goes to it as setDbInfo.
    frame.GetDBTypeText = [this](TConnectionRec& rec) {
        const TKartexOpenDatabase* session = openDatabases_->FindByConnection(&rec, true);
        return session ? session->GetDBTypeText() : std::string();
    };
    frame.SendSetDbInfo = [this](TConnectionRec& rec, const std::string& params) {
        if (TKartexOpenDatabase* session = openDatabases_->FindByConnection(&rec, true))
            session->SendCommand("setDbInfo", params);
    };
    frame.OnLoadError = [this](const std::string& source, const std::string& detail) {
        AddStartMessage(mtWarning, source, detail);
    };
}

// A window without a stored place: lists take the whole area, the search
// window the right edge, help, bookmarks and errors the bottom, editors the
// centre at their smallest size. The area is the main window's client area,
// so that no child window covers the main menu.
void TfrmMain::DskDefaultLoadForm(QWidget* form) {
    if (form == this) {
        TDesktopManager::PlaceMainWindow(this);
        return;
    }
    const QRect area = RealClientArea();
    // A window that is not shown has no frame yet; a guess would only err.
    const bool framed = form->isVisible();
    const int frameW = framed ? form->frameGeometry().width() - form->width() : 0;
    const int frameH = framed ? form->frameGeometry().height() - form->height() : 0;
    const int w = std::max(230, frameW + area.width() / 4);
    const int h = std::max(220, frameH + area.height() / 2);
    const std::string name = ClassNameOf(form);
    QRect place = area;
    if (form == frmConns_.data()) {
        place = QRect(area.left(), area.top(), std::max(w, 320), std::max(400, area.height()));
    } else if (name == "TfrmSearch4") {
        const int width = std::max(form->minimumWidth(), 1) + frameW;
        place = QRect(area.right() + 1 - width, area.top(), width, area.height());
    } else if (form == errorsList_.data() || name == "TfrmHelpWin" || name == "TfrmBookmarks") {
        place = QRect(area.left(), area.bottom() + 1 - h / 2, area.width(), h / 2);
    } else if (name == "TfrmProperty" || name == "TfrmRelation" || name == "TfrmClass" || name == "TfrmLibrary") {
        const QSize size = form->minimumSize().expandedTo(QSize(1, 1));
        place = QRect(area.center() - QPoint(size.width() / 2, size.height() / 2), size);
    } else if (name == "TfrmUFDForm") {
        return;
    }
    // The place holds the frame: a title bar above it would cover the main
    // menu, a border past it the screen's edge or the status bar.
    ApplyWindowPlacement(form, place.left(), place.top(), place.right() + 1 - frameW, place.bottom() + 1 - frameH,
                         dsNormal);
    form->move(place.topLeft());
    if (!laidOut_) placedEarly_.emplace_back(form);
    FitFrameWhenFramed(form, place, 40);
}

// The window manager frames a newly mapped window a moment later; until it
// has, a move places the client, and the title bar would rise above the area.
void TfrmMain::FitFrameWhenFramed(QWidget* form, QRect place, int triesLeft) {
    if (!form->isVisible() || form->frameGeometry() != form->geometry() || triesLeft <= 0) return;
    QTimer::singleShot(25, this, [this, window = QPointer<QWidget>(form), place, triesLeft] {
        if (!window || !window->isVisible() || window->windowState() != Qt::WindowNoState) return;
        if (window->frameGeometry() == window->geometry()) {
            FitFrameWhenFramed(window, place, triesLeft - 1);
            return;
        }
        const QSize frame = window->frameGeometry().size() - window->geometry().size();
        window->resize((place.size() - frame).expandedTo(window->minimumSize()));
        window->move(place.topLeft());
    });
}

void TfrmMain::PlaceEarlyWindows() {
    laidOut_ = true;
    const auto early = std::move(placedEarly_);
    placedEarly_.clear();
    for (const QPointer<QWidget>& form : early)
        if (form && form->isVisible() && form->windowState() == Qt::WindowNoState) DskDefaultLoadForm(form);
}

void TfrmMain::DskGetFormSaveSection(QWidget* form, std::string& section) {
    const std::string name = ClassNameOf(form);
    if (name == "TfrmPlugInMDI") {
        section = name + form->property("ExecutedBy").toString().toStdString();
        return;
    }
    if (name == "TfrmHomePage") {
        const auto* base = qobject_cast<const TQVC_Form*>(form);
        section = name + "." + ConnectionFileName(base ? base->GetConnection() : nullptr);
        return;
    }
    // A view names its kind and identifiers ("_VIEW_TREE.A.B.C").
    const QVariant own = form->property("desktopSection");
    if (own.isValid()) {
        section = own.toString().toStdString();
        return;
    }
    static const std::regex numbered("^(.*)_[0-9]+$");
    std::smatch match;
    if (std::regex_match(section, match, numbered)) section = match[1];
}

// ------------------------------------------------------------------ special sections

void TfrmMain::DskSaveSpecial(TIniDocument& ini, QWidget* onlyForm) {
    if (onlyForm) return;
    const TKartexConf& conf = KartexConf();
    ini.WriteBool("Special.frmConns", "SemiCloseFlag", frmConns_ && frmConns_->isVisible());
    SaveShortcutSettings(&ini);
    ini.WriteInteger("Special.MDITabs", "TabWidth", conf.MDITabWidth);
    ini.WriteInteger("Special.MDITabs", "TabPos", conf.MDITabPos);
    ini.WriteInteger("Special.MDITabs", "TabStyle", conf.MDITabStyle);
    ini.WriteBool("Special.MDITabs", "ShowMDITabs", conf.ShowMDITabs);
    ini.WriteBool("Special.MDITabs", "ShowMDITabs4", conf.ShowMDITabs4);
    SaveThemeFilters(ini, nullptr);
    ini.EraseSection(kLoginDatabases);
    for (size_t i = 0; i < LoginDatabases.size(); ++i) {
        const std::string& line = LoginDatabases[i];
        const size_t eq = line.find('=');
        ini.WriteString(kLoginDatabases, std::to_string(i), eq == std::string::npos ? line : line.substr(eq + 1));
    }
    ini.WriteBool("Special.HomePage", "ShowHomePageToolBar", conf.ShowHomePageToolBar);
    ini.WriteBool("Special.HomePage", "HomePageMax", conf.HomePageMax);
    ini.WriteBool("Special.Misc", "ObjectsAddToolBar", conf.ObjectsAddToolBar);
    ini.WriteInteger("Special.Misc", "ObjAddToolBarStyle", conf.ObjAddToolBarStyle);
    ini.WriteBool("Special.Misc", "ShortcutsIntegration", conf.ShortcutsIntegration);
    if (Hooks.CrossRoadDesktop) Hooks.CrossRoadDesktop(ini, false);
}

void TfrmMain::SaveThemeFilters(TIniDocument& ini, TKartexOpenDatabase* only) {
    for (size_t i = 0; i < openDatabases_->Count(); ++i) {
        TKartexOpenDatabase* session = openDatabases_->Session(i);
        if ((only && session != only) || !session->Connection) continue;
        const std::string section =
            "Special.Themes_Filter." + session->Connection->Server.str() + "_" + session->Connection->Alias.str();
        ini.EraseSection(section);
        for (const TThemeData& theme : session->Themes.Themes())
            ini.WriteBool(section, KeyToStr(theme.Key, ','), theme.Selected);
    }
}

void TfrmMain::LoadThemeFilters(TKartexOpenDatabase* only, const TIniDocument& ini) {
    for (size_t i = 0; i < openDatabases_->Count(); ++i) {
        TKartexOpenDatabase* session = openDatabases_->Session(i);
        if ((only && session != only) || !session->Connection) continue;
        const std::string section =
            "Special.Themes_Filter." + session->Connection->Server.str() + "_" + session->Connection->Alias.str();
        for (const TThemeData& theme : session->Themes.Themes())
            if (TThemeData* entry = session->Themes.FindTheme(theme.Key))
                entry->Selected = ini.ReadBool(section, KeyToStr(theme.Key, ','), true);
    }
}

void TfrmMain::DskBeforeCloseForm(QWidget* form, bool& allow) {
    const std::string name = ClassNameOf(form);
    if (form == this || form == frmConns_ || form == errorsList_ || qobject_cast<TfrmAbout*>(form) ||
        name == "TfrmUFDFormD" || name == "TfrmHomePage")
        allow = false;
}

void TfrmMain::DskBeforeLoadDesktop(bool& allow) {
    allow = true;
    for (TQVC_Form* form : ChildForms())
        if (form->IsBusy()) allow = false;
}

void TfrmMain::DskAfterLoadDesktop() {
    ApplyDesktopShortcuts();
    LoadDesktopSettings();
    for (size_t i = 0; i < openDatabases_->Count(); ++i) {
        SessionThemesLoad(*openDatabases_->Session(i), true, false);
        SessionThemesLoad(*openDatabases_->Session(i), false, false);
    }
    ConnectDesktopDatabases();
    RunAutoExecScripts(ScriptCache(), [this](const std::string& error) {
        ExceptionBox(LangConst("MT_ERROR", "Chyba") + " - " + LangConst("PG_LOADINGSCRIPTS", "Načítání skriptů..."), error);
    });
}

// ------------------------------------------------------------------ logging a desktop in

void TfrmMain::ConnectDesktopDatabases() {
    TimerDskAfterLoad.stop();
    UpdateStatusBar(2, {});
    TfrmConnections* frame = Connections();
    if (!frame || desktopManager_->FileName().empty() || frame->Manager().LoginBusy) return;
    TConnectionsManager& manager = frame->Manager();
    manager.LoginBusy = true;
    struct TClear {
        TConnectionsManager& m;
        ~TClear() { m.LoginBusy = false; }
    } clear{manager};
    if (Stopping()) return;

    const TIniDocument ini = TIniDocument::Load(desktopManager_->FileName());
    LoginDatabases.clear();
    for (const auto& [name, value] : ini.ReadSectionValues(kLoginDatabases)) LoginDatabases.push_back(name + "=" + value);
    bool connect = ini.SectionExists(kLoginDatabases);
    KartexConf().OneConnection = true;

    TConnectionRec* target = nullptr;
    for (const std::string& line : LoginDatabases) {
        std::string server, port, alias;
        SplitConnectionPath(line.substr(line.find('=') + 1), server, port, alias);
        if (port.empty()) port = "4050";
        if ((target = frame->FindDatabase(server, port, alias))) break;
    }
    if (!target && !openDatabases_->LastAlias.empty())
        target = frame->FindDatabase(openDatabases_->LastServer, openDatabases_->LastPort, openDatabases_->LastAlias);
    if (target) connect = target->LoginState == lsNotLoggedIn;
    if (!connect || !target) return;

    // Everything else closes first; a peer that never lets go is waited for
    // only as long as a login may take.
    for (TConnectionRec* other : OtherConnections(target)) {
        manager.DisconnectServer(other);
        const bool closed = WaitFor(
            [&] {
                return !manager.LoginBusy || (!ConnectionBusy(other->Socket.get()) &&
                                              other->LoginState != lsLoggedIn && other->LoginState != lsLoggingOut);
            },
            LoginWaitMs);
        if (!manager.LoginBusy || Stopping()) return;
        if (!closed) {
            Warning("Databáze " + other->Alias.str() + " je aktivní, nelze ji odpojit.");
            return;
        }
    }
    if (target->LoginState == lsLoggedIn || IsConnectedRec(target)) return;
    if (frame->ConnectDatabase(*target) == 1) return;
    frame->ResetLoginPause();
    ResetUpdatePause();
    const bool answered = WaitFor(
        [&] {
            return !manager.LoginBusy || (!ConnectionBusy(target->Socket.get()) &&
                                          (target->LoginState == lsLoggedIn || target->LoginState == lsLoginFailed));
        },
        LoginWaitMs, [&] { return static_cast<int>(frame->GetLoginPause() + GetUpdatePause()); });
    if (!answered) {
        if (!Stopping()) Warning("Databáze " + target->Alias.str() + " neodpověděla na požadavek připojení.");
        return;
    }
    if (target->LoginState == lsLoggedIn) frame->FocusDatabase(target);
    TConnectionRec* current = frame->CurrentConnection;
    if (!current || !(current->IsCommon || current->DbVersion.a == 4)) TimerDskAfterLoad.start();
}

// ------------------------------------------------------------------ rights and desktops

bool TfrmMain::CheckSecHide(TConnectionRec* connection, int index, bool showMessage) {
    TKartexOpenDatabase* session = SessionOf(connection, false);
    if (!session || index <= 0 || index >= static_cast<int>(session->SecHideItems.size())) return false;
    const TSecHideItem& item = session->SecHideItems[index];
    const bool hidden = session->IsSecHidden(item.Name);
    if (hidden && showMessage)
        Warning(LangFormat("SEC_HIDE_DENIED", {item.Caption}, "Okno \"%s\" je pro vás skryto."));
    return hidden;
}

void TfrmMain::FillSecHideTable(TKartexOpenDatabase& session) {
    struct TEntry {
        int Index;
        const char* Name;
        const char* Caption;
    };
    static const TEntry entries[] = {
        {6, "Sec.Hide.FilterSave", "FD_HIDSEC_SAVING"},     {7, "Sec.Hide.TfrmTimeSheet", "TfrmTimeSheet.Self.Hint"},
        {8, "Sec.Hide.TimeSheetDesign", "TfrmTimeSheet.Self.Hint"}, {10, "Sec.Hide.TfrmClasses", "TfrmClasses.Self.Hint"},
        {11, "Sec.Hide.TfrmRelations", "TfrmRelations.Self.Hint"}, {12, "Sec.Hide.TfrmProperties", "TfrmProperties.Self.Hint"},
        {13, "Sec.Hide.TfrmIcons", "TfrmIcons.Self.Hint"},  {15, "Sec.Hide.TfrmRecycleBin", "TfrmRecycleBin.Self.Hint"},
        {16, "Sec.Hide.TfrmReportsUI", "TfrmReportsUI.Self.Hint"}, {17, "Sec.Hide.TfrmSchedTasks", "TfrmSchedTasks.Self.Hint"},
        {18, "Sec.Hide.TfrmSecurityMng", "TfrmSecurityMng.Self.Hint"}, {19, "Sec.Hide.TfrmImpWiz", "TfrmImpWiz.Self.Caption"},
        {20, "Sec.Hide.TfrmOutlookSync", "TfrmOutlookSync.Self.Hint"}, {21, "Sec.Hide.TfrmSrvConsole", "TfrmSrvConsole.Self.Hint"},
    };
    for (const TEntry& e : entries) {
        TSecHideItem& item = session.SecHideItems[e.Index];
        item.Name = e.Name;
        const std::string caption = e.Caption;
        item.Caption = caption.find('.') != std::string::npos ? LangProperty(caption, std::string(e.Name).substr(9))
                                                               : LangConst(caption, caption);
        if (e.Index == 8) item.Caption += " - " + LangConst("STR_TSDESIGNER", "Návrhář");
    }
    FillSecHide(session.SecHideItems, session.DbInfo);
}

void TfrmMain::SaveDesktopAs(const std::string& typedName) {
    if (TrimWhiteSpace(typedName).empty()) return;
    QApplication::processEvents();
    if (Stopping()) return;
    const std::string name = RemoveInvalidFileNameChars(typedName);
    if (name.empty()) return;
    const std::string old = desktopManager_->DesktopName();
    const std::string folder = desktopManager_->Directory();
    if (name != old && !old.empty() && desktopManager_->DesktopExists(old)) {
        CopyFileAs(folder + old + kDesktopExt, folder + name + kDesktopExt, false);
        QThread::msleep(100);
    }
    desktopManager_->SaveDesktopAs(name, false);
    desktopManager_->UpdateDesktopList();
}

}  // namespace kx
