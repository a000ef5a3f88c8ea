// The main window's status bar: 0 a message (the splash shows it too),
// 1 the connection activity, 2 the logged-in databases, 3 progress texts.
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QStatusBar>

#include "client/core/connections/connections_manager.h"
#include "client/core/records/display_texts.h"
#include "client/core/session/open_databases.h"
#include "client/ui/connections/about_box.h"
#include "client/ui/connections/connections_frame.h"
#include "client/ui/main/main_form.h"
#include "common/files/version_info.h"
#include "common/language/language_manager.h"

namespace kx {
namespace {

// The image index of a panel lives in a dynamic property of its label; SetStatusImage writes it
// and StatusImage reads it.
constexpr char kImageProperty[] = "imageIndex";
constexpr int kIdleImage = 5;

// Counts the server entries of the connections tree. UpdateLoggedInStatus uses the count to decide
// whether an alias needs its server in front.
int ListedServers(const TfrmConnections& frame) {
    int count = 0;
    for (QTreeWidgetItem* node : frame.AllNodes())
        if (const TConnectionRec* rec = frame.RecordOf(node); rec && rec->IsServerEntry) ++count;
    return count;
}

// "user, group (level), [server\]alias" of the one logged-in database.
std::string OneDatabaseText(const TConnectionRec& db, const TKartexOpenDatabase* session, bool withServer) {
    // Without a session the group and level stay empty while the punctuation remains. With a
    // session, user "anna", group "Sales", level "Full" and alias "Stock" give "anna, Sales
    // (Full), Stock", or "SRV\Stock" at the end when the server is asked for.
    const std::string group = session ? session->DbInfo.UserGroupName : std::string();
    const std::string level = session ? SecurityLevelName(session->DbInfo.SecurityLevel) : std::string();
    return std::string(db.LoginUser) + ", " + group + " (" + level + "), " +
           (withServer ? std::string(db.Server) + "\\" : std::string()) + std::string(db.Alias);
}

std::string OneDatabaseHint(const TConnectionRec& db, const TKartexOpenDatabase* session) {
    const TVersionInfo& program = ProgramVersionInfo();
    const std::string group = session ? session->DbInfo.UserGroupName : std::string();
    const std::string level = session ? SecurityLevelName(session->DbInfo.SecurityLevel) : std::string();
    // This is the modification time of the program file, not a date from its version information;
    // day and month are written without leading zeros.
    const std::string programDate =
        QFileInfo(QString::fromStdString(program.PathName())).lastModified().toString("d.M.yyyy").toStdString();
    std::string hint = "server: " + std::string(db.ServerProduct) + " " + std::string(db.ServerVersion) + ", " +
                       std::string(db.ServerPlatform) + "\r\n";
    hint += "klient: " + program.GetFileVersion() + ", " + programDate + "\r\n";
    hint += "uživatel " + std::string(db.LoginUser) + ",\r\n";
    hint += "skupina práv " + group + ", úroveň přístupu " + level + ",\r\n";
    hint += "databáze " + std::string(db.Server) + "\\" + std::string(db.Alias);
    if (!std::string(db.DatabaseName).empty()) hint += ", " + std::string(db.DatabaseName);
    return hint + "\r\n";
}

// Finds the splash by its type among the top-level windows, so no pointer to it has to be kept;
// null once it is gone.
TfrmAbout* SplashWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* about = qobject_cast<TfrmAbout*>(widget)) return about;
    return nullptr;
}

}  // namespace

void TfrmMain::UpdateStatusBar(int kind, const std::string& text) {
    // Calls that come before the four panels exist, or during destruction, are dropped. The
    // unchecked indexing below relies on this.
    if (Destroying() || statusPanels_.size() < 4) return;
    if ((kind == 0 || kind == 1) && Connections()) UpdateLoggedInStatus();
    // No reminder is bound to panel 3 until the reminders come.
    statusPanels_[3]->setText(QString::fromStdString(text));
    if (TfrmAbout* splash = SplashWindow()) splash->UpdateMessage(StatusText(0));
    // Progress texts go to the activity panel as well, and the bar is repainted only when that
    // text really changes.
    if (kind == 3 && StatusText(1) != text) {
        statusPanels_[1]->setText(QString::fromStdString(text));
        statusBar_->update();
    }
}

// Needs the connections window and all the panels; UpdateStatusBar checks both before calling. One
// logged-in database is described in full, while none or several give a count as text and the
// names as hint.
void TfrmMain::UpdateLoggedInStatus() {
    TfrmConnections& frame = *Connections();
    std::string names;
    const int count = frame.LoggedInDatabases(names);
    QLabel& panel = *statusPanels_[2];
    if (count == 1) {
        const TConnectionRec* db = frame.GetActiveConnection();
        const TKartexOpenDatabase* session = SessionOf(const_cast<TConnectionRec*>(db));
        // One database can be logged in while no connection is active; the plain name then stands
        // in for the details.
        panel.setText(QString::fromStdString(db ? OneDatabaseText(*db, session, ListedServers(frame) > 1) : names));
        panel.setToolTip(QString::fromStdString(db ? OneDatabaseHint(*db, session) : names));
    } else {
        panel.setText(QString::fromStdString(LangFormat("STR_CONNECTEDDBS", {count}, "Připojené databáze: %d")));
        panel.setToolTip(QString::fromStdString(names));
    }
    // The activity panel shows the idle image while anything is logged in. With nothing logged in
    // it gets -1, the same value StatusImage returns for a panel without an image.
    SetStatusImage(2, count > 0 ? 1 : 0);
    SetStatusImage(1, count > 0 ? kIdleImage : -1);
}

// Does not check the panel number, unlike the getters below; callers must make sure that the
// panels exist.
void TfrmMain::SetStatusImage(int panel, int image) {
    statusPanels_[panel]->setProperty(kImageProperty, image);
}

int TfrmMain::StatusImage(int panel) const {
    if (panel < 0 || panel >= static_cast<int>(statusPanels_.size())) return -1;
    const QVariant image = statusPanels_[panel]->property(kImageProperty);
    return image.isValid() ? image.toInt() : -1;
}

std::string TfrmMain::StatusHint(int panel) const {
    return panel >= 0 && panel < static_cast<int>(statusPanels_.size())
               ? statusPanels_[panel]->toolTip().toStdString()
               : std::string();
}

// An index out of range gives an empty text, so this may be asked before the panels are built.
std::string TfrmMain::StatusText(int panel) const {
    return panel >= 0 && panel < static_cast<int>(statusPanels_.size()) ? statusPanels_[panel]->text().toStdString()
                                                                          : std::string();
}

void TfrmMain::StatusActivityText(TConnectionRec* connection, const std::string& text) {
    // An unchanged text returns early, which spares repaints when the same activity is reported
    // repeatedly.
    if (Stopping() || statusPanels_.size() < 4 || text == StatusText(1)) return;
    statusPanels_[1]->setText(QString::fromStdString(text));
    statusBar_->update();
    // An empty text means that the activity is over, so the image goes back to idle too.
    if (text.empty() && StatusImage(1) != kIdleImage) StatusActivityImage(connection, 0);
}

void TfrmMain::StatusActivityImage(TConnectionRec*, int kind) {
    if (Stopping() || statusPanels_.size() < 4) return;
    // Only the low seven bits of the kind choose the image, counted from the idle one: kind 0
    // gives 5, and kind 0x82 gives 5 + 2 = 7.
    const int image = kIdleImage + (kind & 0x7F);
    if (StatusImage(1) == image) return;
    SetStatusImage(1, image);
    statusBar_->update();
}

}  // namespace kx
