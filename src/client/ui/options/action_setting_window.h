#pragma once
// TfrmActionSetting: which items of a database's extended information stand
// as buttons on one navigation page, and in which order. The main window
// gives it the page's kinds and the connection; OK sends the order to the
// server as the session's button order.
#include <memory>
#include <string>

#include "client/ui/framework/qvc_form.h"
#include "client/ui/options/action_setting_trees.h"
#include "common/ui/model/lang_texts.h"

class QAction;
class QPushButton;

namespace kx {

class TfrmMain;

class TfrmActionSetting : public TQVC_Form {
    Q_OBJECT
public:
    explicit TfrmActionSetting(QWidget* owner = nullptr);
    ~TfrmActionSetting() override;

    std::string ClassName() const override { return "TfrmActionSetting"; }
    int GetOpenSecurityLevel() const override { return 0; }
    int GetEditSecurityLevel() const override { return 0; }
    void SetConnection(TConnectionRec* connection) override;
    // The window sends no commands: an answer here is a programming error.
    void ProcessCommand(TPrcResponse&) override;
    void ProcessStream(TPrcResponse&) override;
    void AfterLanguageChange() override;

    // Bit n: kind n of the extended information is offered.
    void SetKindMask(uint16_t mask);
    uint16_t KindMask() const { return mask_; }
    bool Modified() const { return trees_->Modified; }
    TActionSettingTrees& Trees() { return *trees_; }

    void acRefreshExecute();
    void acPostChangesExecute();
    void acOKExecute();
    void btnCancelClick();
    void UpdateActions();

    TVirtualStringTree *vstInputActions, *vstOutputActions;
    QAction *acRefresh, *acPostChanges, *acAdd, *acRem, *acRemAll, *acUp, *acDown, *acOK, *acShortCutsEdit,
        *acPluginMng;
    QPushButton *btnOK, *btnCancel, *btnHelp;

protected:
    void DoClose(TCloseAction& action) override;

private:
    void BuildLayout();
    QAction* MakeAction(const char* name, const TLangKey& caption, void (TfrmActionSetting::*run)());
    void acAddExecute();
    void acRemExecute();
    void acUpExecute() { MoveFocused(-1); }
    void acDownExecute() { MoveFocused(1); }
    void acRemAllExecute();
    void acShortCutsEditExecute();
    void acPluginMngExecute();
    void MoveFocused(int step);
    void HandOver(const std::string& request);
    int FocusedKind() const;
    QIcon ItemImage(const TKX_ExInfo& item) const;
    QVariant CellData(TVirtualStringTree* tree, PVirtualNode node, int role);
    void Listen(bool on);
    void ShortCutsChanged();
    void CloseSelf(int result);
    // Cancel keeps the window; Yes posts first.
    bool AskToClose();

    std::unique_ptr<TActionSettingTrees> trees_;
    uint16_t mask_ = kActionsMask;
    bool asked_ = false;
    bool listening_ = false;
};

// The main window opens the window by its class name.
void InstallActionSettingWindow(TfrmMain& main);

}  // namespace kx
