#pragma once
// TfrmUpdates: the modal window that fetches the client updates a server
// offers after checkVersions, one downloadUpdate at a time, into the user's
// updates folder. Rows carry hidden marks the update step reads: the image
// (0 setup, 2 shortcut bundle), "checked" (to be downloaded) and the state
// (1 once the file was saved). A setup's detached signature "<file>.p7s"
// is fetched right after it, so the setup can be checked before it starts.
#include <functional>
#include <string>
#include <vector>

#include <QTimer>

#include "client/ui/framework/qvc_form.h"
#include "client/ui/main/client_update_install.h"

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace kx {

class TfrmUpdates : public TQVC_Form {
    Q_OBJECT
public:
    // Columns of lvList after the caption.
    enum TColumn : int { colCaption = 0, colStatus = 1, colFile = 2, colVersion = 3 };

    explicit TfrmUpdates(QWidget* parent = nullptr);
    ~TfrmUpdates() override;

    std::string ClassName() const override { return "TfrmUpdates"; }
    // Works before any login: the server lets downloadUpdate through.
    int GetOpenSecurityLevel() const override { return 0; }
    int GetEditSecurityLevel() const override { return 0; }
    bool CanUseConnection(const TConnectionRec*, const TKartexOpenDatabase*) const override { return true; }
    void ApplySecurityLevel(int) override {}
    void SetConnection(TConnectionRec* connection) override;
    void ProcessCommand(TPrcResponse& response) override;
    void ProcessStream(TPrcResponse& response) override;

    // Reads the update list; true (and OK disabled) when something is on offer.
    bool LoadUpdateList(const std::string& stream);
    bool FindFirstChecked(int& index) const;
    void ShowError(const std::string& text);

    int ItemImage(int index) const;
    bool ItemChecked(int index) const;
    bool ItemDownloaded(int index) const;
    std::string ItemText(int index, int column) const;
    int ItemCount() const;
    // The rows as the install and delete steps take them: marked only when
    // downloaded.
    std::vector<TClientUpdateItem> DownloadedItems() const;

    int CurrentIndex = -1;
    // <per-user local data>/Updates/Client/, with the trailing delimiter.
    std::string UpdatesDir;
    // The running client's version; a test sets its own.
    std::string RunningVersion;
    // Where ShowError's lines go (the main window's errors list).
    std::function<void(const std::string&)> OnErrorLine;
    // Where the technical reasons go (the connections console and the client log).
    std::function<void(const std::string&)> OnLogLine;
    // The certificate the setups are checked against; empty: the installed one.
    std::string PublisherCertificate;

    QLabel *lbPage, *lbPageHint;
    QTreeWidget* lvList;
    QPushButton *sbOK, *sbCancel;
    QTimer TimerWait, TimerDownload;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildForm();
    QTreeWidgetItem* Item(int index) const;
    void FitColumns();
    void TimerDownloadTimer();
    void TimerWaitTimer();
    void SaveDownload(const std::string& argument, const std::string& bytes);
    void SetStatus(const std::string& text);
    // The current setup and its signature are in: a setup that fails the check is refused.
    void CheckSignature();
    void Advance();

    // The setup of the current row was saved: its signature comes next.
    bool signatureNext_ = false;
    bool signatureSent_ = false;
    // What the hint line says once the downloads end: the setups refused.
    std::string refusedNote_;
};

}  // namespace kx
