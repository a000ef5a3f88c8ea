/*
 * Declares a form that owns the settings, the action table and the transfer machine working on
 * both. Its slots turn button clicks into calls on the machine or changes to the table, and tick()
 * moves the machine on. Whoever creates the form waits for Closed, which is sent once the window
 * has accepted its closing.
 */
#pragma once
// The main window of Handcom32: the action list, the settings page and the
// 10 ms timer that drives the transfer.
#include <QWidget>

#include <memory>

#include "terminal/handcom32/comm_action.h"
#include "terminal/handcom32/handcom_command_line.h"
#include "terminal/handcom32/handcom_settings.h"
#include "terminal/handcom32/transfer_machine.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTimer;

namespace kx::handcom {

class TFormEdit;
class TFormKomunikace;

class TFormBase : public QWidget {
    Q_OBJECT
public:
    explicit TFormBase(const THandcomCommandLine& commandLine, QWidget* parent = nullptr);
    ~TFormBase() override;

    // The references give direct access to the form's own state. A change made through them does
    // not refresh the widgets; FillActionList() and UpdateControls() do that for the list and the
    // enabled states.
    TTransferMachine& Machine() { return *machine_; }
    THandcomSettings& Settings() { return settings_; }
    TActionTable& Actions() { return actions_; }
    TFormEdit* Editor() const { return edit_; }
    TFormKomunikace* ProgressWindow() const { return progress_; }
    QListWidget* ActionList() const { return list_; }
    QLineEdit* IdentityField() const { return identity_; }
    QLineEdit* FileField() const { return file_; }
    QPushButton* StartButton() const { return start_; }
    QComboBox* PortList() const { return port_; }
    QComboBox* SpeedList() const { return speed_; }
    QCheckBox* AutoStartBox() const { return autoStart_; }
    QLineEdit* WaitsField() const { return waits_; }

    void FillActionList();
    void UpdatePortControls();
    // Does the work of UpdatePortControls() and passes the auto-start state on to the editor as
    // well.
    void UpdateControls();
    // The buttons of the action page.
    void StartSelected();
    void EditSelected();
    void NewAction();
    void DeleteSelected();
    void SaveSettingsNow();

signals:
    // The window has closed: the program ends.
    void Closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QWidget* makeActionPage();
    QWidget* makeSettingsPage();
    QCheckBox* flagBox(const char* name, const QString& text, bool THandcomSettings::*flag, QWidget* parent);
    void showSettings();
    void selectEntry();
    // An index into actions_, not a list row; -1 when nothing is selected.
    int selectedIndex() const;
    void reloadActions(int32_t selectIdentity);
    void tick();
    void transferEnded();
    void rememberPositions();

    THandcomCommandLine commandLine_;
    std::string settingsFile_;
    std::string actionFile_;
    THandcomSettings settings_;
    TActionTable actions_;
    // Declared after settings_ and actions_, so it is destroyed before them; it holds references
    // to both.
    std::unique_ptr<TTransferMachine> machine_;
    // This and the widget pointers below belong to their Qt parents and are not deleted by hand.
    QTimer* timer_;
    int interval_ = 10;
    TFormEdit* edit_;
    TFormKomunikace* progress_;
    QTabWidget* pages_;
    QListWidget* list_;
    QLineEdit* identity_;
    QLineEdit* file_;
    QPushButton* start_;
    QComboBox* port_;
    QComboBox* speed_;
    QLabel* portLabel_;
    QLabel* speedLabel_;
    QCheckBox* infrared_;
    QLineEdit* dataFolder_;
    QLineEdit* systemFolder_;
    QCheckBox* autoStart_;
    QCheckBox* showProgress_;
    QCheckBox* showErrors_;
    QCheckBox* saveOnExit_;
    QCheckBox* hideWindows_;
    QLineEdit* waits_;
    bool closing_ = false;
};

}  // namespace kx::handcom
