#pragma once
// Saved desktops: named sets of open windows with their places, states and
// chosen properties, kept as INI files ("<name>.dsk") in the user's desktop
// folder. The manager writes and reads these files, opens the windows a
// desktop lists, closes those it does not, restores single windows and keeps
// an associated combo box and menu in step with the desktops of the folder.
#include <QComboBox>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QRect>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/files/ini_file.h"
#include "common/text/param_list.h"

class QWidget;

namespace kx {

class TConnectionData;
class TOMS_Request;

// Window states as stored: 0 normal, 1 minimized, 2 maximized.
enum TDesktopState : int { dsNormal = 0, dsMinimized = 1, dsMaximized = 2 };

inline constexpr const char* kDesktopPrefix = "Kartex4.";
inline constexpr const char* kLastDesktop = "_Last_";
inline constexpr const char* kDesktopExt = ".dsk";
inline constexpr const char* kVisibleForms = "Kartex4.VisibleForms";

class TDesktopManager : public QObject {
public:
    using TCloseFormEvent = std::function<void(TDesktopManager&, QWidget* form, bool& canClose)>;
    using TCreateFormEvent =
        std::function<void(TDesktopManager&, const std::string& formClassName, QWidget*& form, int formIncrement)>;
    using TFormEvent = std::function<void(TDesktopManager&, QWidget* form)>;
    using TFormSectionEvent = std::function<void(TDesktopManager&, QWidget* form, std::string& formSection)>;
    using TSaveSpecialEvent = std::function<void(TDesktopManager&, TIniDocument& ini, QWidget* onlyForm)>;
    using TBeforeDesktopEvent = std::function<void(TDesktopManager&, bool& canContinue)>;
    using TDesktopEvent = std::function<void(TDesktopManager&)>;
    // Creates a window with the given owner (for command windows).
    using TFormFactory = std::function<QWidget*(QWidget* owner)>;

    explicit TDesktopManager(QObject* owner = nullptr);
    ~TDesktopManager() override;

    bool Active() const { return active_; }
    void SetActive(bool active) { active_ = active; }
    bool LoadingOneForm() const { return loadingOneForm_; }
    const std::string& FileName() const { return fileName_; }
    void SetFileName(const std::string& fileName) { fileName_ = fileName; }
    const std::string& Directory() const { return directory_; }
    // Adds a trailing '/', creates the folder and refreshes the desktop list.
    void SetDirectory(const std::string& directory);
    const std::string& DesktopName() const { return desktopName_; }
    // Loads the named desktop, or the first other one when it does not exist.
    void SetDesktopName(const std::string& name);
    QComboBox* AssociatedComboBox() const { return comboBox_; }
    void SetAssociatedComboBox(QComboBox* comboBox);
    QMenu* AssociatedMenu() const { return menu_; }
    void SetAssociatedMenu(QMenu* menu);
    const std::string& HomePageTemplate() const { return homePageTemplate_; }
    void SetHomePageTemplate(const std::string& file);
    bool FirstShow() const { return firstShow_; }
    // The program's main window: restored even on the first load and never
    // counted as "another maximized window".
    QWidget* MainWindow() const { return mainWindow_; }
    void SetMainWindow(QWidget* window) { mainWindow_ = window; }

    TCloseFormEvent BeforeCloseForm;
    TCreateFormEvent BeforeLoadForm;
    TFormEvent OnDefaultLoadForm;
    TFormEvent AfterLoadForm;
    TFormSectionEvent OnGetFormSection;
    TSaveSpecialEvent OnSaveSpecial;
    TBeforeDesktopEvent BeforeLoadDesktop;
    TDesktopEvent AfterLoadDesktop;

    // Writes the current desktop file (only onlyForm's section when given).
    // The file is replaced whole or not at all; failures are logged.
    void SaveDesktop(QWidget* onlyForm = nullptr, bool noVisibleFlags = false);
    void SaveDesktopAs(const std::string& name, bool restoreAfter);
    void SaveFormPlacement(QWidget* form, const std::string& section);
    // Raises EKxError "TDesktopManager.SaveProperty: <class> [<path>]".
    void SaveProperty(TIniDocument& ini, QWidget* form, const std::string& formSection, const std::string& suffix,
                      const std::string& path);

    // Empty section: the whole desktop (returns null); else one more window of
    // that section, which is returned.
    QWidget* Load(const std::string& formSection = {});
    QWidget* LoadCommandForm(const TFormFactory& createForm, TConnectionData* connection,
                             std::unique_ptr<TOMS_Request>& request);
    void LoadFormProperties(QWidget* form, const std::string& section, const TIniDocument* ini = nullptr);
    bool LoadFormPlacementRect(QWidget* form, const std::string& section, int& state, QRect& rect);
    bool LoadFormPlacement(QWidget* form, const std::string& section, int state, bool useGivenState,
                           bool onlyCheck);

    bool DesktopExists(const std::string& name) const;
    void UpdateDesktopList();
    static void PlaceMainWindow(QWidget* mainForm);
    QWidget* FindDesktopForm(const std::string& formSection, int n);
    // The class name, unless OnGetFormSection names another; empty: not stored.
    std::string FormSection(QWidget* form);

    // The windows the manager works on, as the screen lists them (the most
    // recently created first).
    static std::vector<QWidget*> ScreenForms();

private:
    struct TNumberedForm {
        QWidget* form;
        std::string section;  // FormSection + "." + N
        std::string formSection;
    };
    class TBusy;

    std::vector<TNumberedForm> NumberedForms();
    std::string FileOrLast() const;
    std::string FileForLoading() const;
    std::string DesktopFile(const std::string& name) const;
    std::vector<std::string> DesktopNames() const;
    void SaveForm(TIniDocument& ini, QWidget* onlyForm, const TNumberedForm& entry, bool noVisibleFlags);
    bool AnotherMaximized() const;
    void CloseUnlisted(std::vector<std::pair<std::string, std::string>>& work);
    QWidget* LoadEntry(const TIniDocument& ini, const std::string& name, int value, bool otherMaximized);
    void RestoreForm(const TIniDocument& ini, QWidget* form, const std::string& section, bool forceMaximized);
    void DefaultPlacement(QWidget* form, bool maximize);
    void SelectInList(const std::string& name);
    void ComboChanged();

    bool active_ = true;
    bool loadingOneForm_ = false;
    bool firstLoad_ = true;
    bool firstShow_ = false;
    bool choosing_ = false;
    std::string fileName_;
    std::string directory_;
    std::string desktopName_;
    std::string homePageTemplate_;
    QPointer<QComboBox> comboBox_;
    QPointer<QMenu> menu_;
    QPointer<QWidget> mainWindow_;
    QMetaObject::Connection comboConnection_;
};

// Sets the normal rectangle, then shows the window normal, minimized or
// maximized for states 0, 1 and 2 and hides it for any other.
void ApplyWindowPlacement(QWidget* form, int left, int top, int right, int bottom, int state);
// The window's normal rectangle centred in the work area of its screen.
QRect CenteredWorkAreaRect(QWidget* form);
void CenterFormOnWorkArea(QWidget* form);
int StoredWindowState(const QWidget* form);
// Whether a scroll area shows its bars: a bar counts when it has a page and
// its range goes beyond the page or starts below 0.
void HasScrollBars(const QWidget* area, bool& horizontal, bool& vertical);

}  // namespace kx
