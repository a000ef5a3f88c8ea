#pragma once
// The edit through which a window links a record to another one: typing
// drops a list of matching records down under the edit and filters it,
// Enter takes the highlighted one. Up to four small buttons inside the right
// end open the list as a dialog, fill in the record automatically, create a
// new record of the typed name or remove the link. The list is a drop-down
// form that a descendant creates in CreatePopup.
#include <QLineEdit>

#include <functional>
#include <string>

#include "common/ui/controls/dd_edit_buttons.h"
#include "common/ui/controls/dd_form.h"

namespace kx {

class TKxCustomDropDownEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TKxCustomDropDownEdit(QWidget* parent);
    ~TKxCustomDropDownEdit() override;

    const std::string& InitText() const { return initText_; }
    void SetInitText(const std::string& text);
    int ButtonWidth() const;
    void SetButtonWidth(int value);
    void SetDropDownButtonHint(const std::string& hint);
    void SetNewButtonHint(const std::string& hint);
    void SetAutoSelectButtonHint(const std::string& hint);
    void SetClearButtonHint(const std::string& hint);
    const std::string& DropDownButtonHint() const { return dropDownButtonHint_; }
    const std::string& NewButtonHint() const { return newButtonHint_; }
    const std::string& AutoSelectButtonHint() const { return autoSelectButtonHint_; }
    const std::string& ClearButtonHint() const { return clearButtonHint_; }

    using TNotifyEvent = std::function<void(QObject* sender)>;
    virtual void SetOnNewClick(TNotifyEvent handler);
    virtual void SetOnAutoSelectClick(TNotifyEvent handler);
    virtual void SetClearVisible(bool value);
    bool ClearVisible() const { return clearVisible_; }
    bool Flat() const { return flat_; }
    void SetFlat(bool value);
    bool Etched() const { return etched_; }
    void SetEtched(bool value);
    bool AutoSelect = false;
    bool Ctl3D = true;
    bool BorderSingle = true;
    TNotifyEvent OnChange;

    virtual void BeginChange();
    virtual void EndChange();
    bool Locked() const { return changeLock_ > 0; }
    // Empties the text; unless locked the list reports an empty acceptance.
    virtual void Clear();
    // The shared key handling of keys, text changes and button clicks; a
    // handled key becomes 0.
    void HandleKey(QObject* sender, int& key, Qt::KeyboardModifiers shift);

    // Moves the edit to another parent; the edit must stay on the form its
    // drop-down belongs to (else "Assertion failure" naming that form's class).
    void SetParent(QWidget* parent);

    TQVC_DDForm* Popup() const { return popup_; }
    TKxEditButton* DropDownButton() const { return dropDownButton_; }
    TKxEditButton* NewButton() const { return newButton_; }
    TKxEditButton* AutoFillButton() const { return autoFillButton_; }
    TKxEditButton* ClearButton() const { return clearButton_; }

protected:
    // The descendant creates its drop-down form with this edit as owner and
    // stores it with SetPopup. Its constructor calls Init, which calls
    // CreatePopup and fails with "Assertion failure" when none was stored.
    virtual void CreatePopup() = 0;
    void SetPopup(TQVC_DDForm* popup) { popup_ = popup; }
    void Init();

    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool event(QEvent* e) override;

private:
    void Change();
    void ArrangeButtons();
    void ApplyHint(TKxEditButton* button, std::string& field, const std::string& value);
    // Runs a button's handler: an abort is silent, other errors are shown.
    void RunHandler(const TNotifyEvent& handler);
    void EditFocus(bool toParent);
    QPoint DropPoint() const;
    bool IsOpen() const;
    bool IsClosed() const;
    TKxEditButton* MakeButton(TEditGlyph glyph, bool visible, std::function<void()> action);

    std::string initText_;
    TNotifyEvent onNewClick_;
    TNotifyEvent onAutoSelectClick_;
    bool clearVisible_ = true;
    bool layoutRunning_ = false;
    int changeLock_ = 0;
    TKxEditButton* dropDownButton_ = nullptr;
    TKxEditButton* newButton_ = nullptr;
    TKxEditButton* autoFillButton_ = nullptr;
    TKxEditButton* clearButton_ = nullptr;
    bool flat_ = false;
    bool etched_ = false;
    std::string dropDownButtonHint_;
    std::string newButtonHint_;
    std::string autoSelectButtonHint_;
    std::string clearButtonHint_;
    TQVC_DDForm* popup_ = nullptr;
};

}  // namespace kx
