#pragma once
// The object form chooser: a modal dialog in which the user picks one of
// the user-designed forms that fit an object. Installed as the object
// requester's chooser by InstallObjectFormChooser.
#include <QDialog>

#include "client/core/forms/object_form_select.h"

class QLabel;
class QPushButton;
class QScrollArea;

namespace kx {

class TfrmUFDFormSel : public QDialog, public TObjectFormSelect {
public:
    explicit TfrmUFDFormSel(QWidget* parent = nullptr);
    // One radio button per form; the Default one (else the first) checked.
    void FillChoices(const TUserObjectForms& forms) override;
    // The index of the checked form, -1 when none.
    int ChosenIndex() const;
    void SetPageHint(const std::string& hint);
    void SetRefresh(TFormsReloadProc reload);

    QScrollArea* sbContainer;
    QWidget* choices;
    QLabel* lbNoForm;
    QLabel* lbPageHint;
    QPushButton* sbOK;
    QPushButton* sbCancel;
    QPushButton* sbRefresh;

private:
    TFormsReloadProc reload_;
};

// Shows the chooser modally: the chosen index, -1 when cancelled.
int ShowObjectFormChooser(TUserObjectForms& forms, const TFormsReloadProc& reload, const std::string& caption,
                          const std::string& pageHint);
void InstallObjectFormChooser();

// Opening an object is never taken over by a special window class here.
bool ObjectFormHook(const QPoint& point, const QMetaObject*& formClass);

}  // namespace kx
