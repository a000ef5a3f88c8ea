#pragma once
// TfrmAppVersions: the modal about-and-versions window. The client's own
// version; from the server of its connection (getWWWVersionInfo) the server's,
// database's and database server's versions, the installed solutions, the
// versions the update service offers with their notes and the updates the
// server downloaded; the component packs of the client.
#include <functional>
#include <string>

#include "client/core/updates/version_pages.h"
#include "client/core/updates/version_settings.h"
#include "client/ui/framework/qvc_form.h"

class QLabel;
class QPushButton;
class QTabWidget;
class QTextEdit;

namespace kx {

class TfrmAppVersions : public TQVC_Form {
    Q_OBJECT
public:
    explicit TfrmAppVersions(QWidget* parent = nullptr, TVersionSettings settings = {});
    ~TfrmAppVersions() override;

    std::string ClassName() const override { return "TfrmAppVersions"; }
    int GetOpenSecurityLevel() const override { return 0; }
    int GetEditSecurityLevel() const override { return 0; }
    void ApplySecurityLevel(int) override {}
    bool CanUseConnection(const TConnectionRec*, const TKartexOpenDatabase*) const override { return true; }
    void ProcessCommand(TPrcResponse& response) override;
    void ProcessStream(TPrcResponse& response) override;

    // Fills the client part, asks the server and shows the window modally.
    void ShowVersions();
    void FillClientInfo();
    void RequestServerInfo();
    void LoadVersionInfo(const std::string& stream);
    // The running client's version; a test sets its own.
    TClientVersion ClientVersion;
    // Where a refused answer goes (the main window's errors list).
    std::function<void(const std::string&)> OnErrorLine;

    QTabWidget* pgMain;
    QWidget *tsAbout, *tsSolutions, *tsUpdatesInfo, *tsComponents;
    QLabel *lbPage, *lbPageHint, *lbClientVersion, *lbServerVersion, *lbDatabaseVersion, *lbDBServerVersion,
        *lbDBServerVersionCap, *lbWWW, *lbWWW2, *lbCopyrightTXT, *lbNoConnection, *lbVersionsLastUpdate;
    QTextEdit *reSolutions, *reUpdateInfo, *reComponents;
    QPushButton *btnRefresh1, *sbCancel;

private:
    QWidget* BuildAboutPage();
    QWidget* BuildUpdatesPage();
    QTextEdit* RichPage(const char* name);
    void ClearServerInfo(bool hide);
    void FillComponents();
    void SetClientLabel(const TClientLabel& label);
    void OpenProductPage(bool download);

    TVersionSettings settings_;
};

// The window while it exists (the main window closes it on a restore from
// the tray), else null.
TfrmAppVersions* AppVersionsWindow();

// The main window's About actions: aboutPage, else the updates page.
void ShowAppVersions(QWidget* parent, TConnectionRec* connection, bool aboutPage,
                     const std::function<void(const std::string&)>& errorLine);

}  // namespace kx
