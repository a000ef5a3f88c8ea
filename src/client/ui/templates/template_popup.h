#pragma once
// The template picker: the template tree read-only in a modal window, for
// choosing one template of some kinds.
#include <QDialog>

#include <string>

#include "common/templates/template_header.h"

class QPushButton;
class QRect;

namespace kx {

struct TConnectionRec;
class TfrmTemplTree;

class TfrmTmplPopup : public QDialog {
    Q_OBJECT
public:
    TfrmTmplPopup(TConnectionRec* connection, TTemplateKinds kinds, const std::string& special,
                  const std::string& extraParams, bool anySpecial, const TTemplateStorage& storage,
                  QWidget* parent = nullptr);

    // Closes with OK only when a template is focused.
    void sbOKClick();
    // Once, after the first headers: selects the template of the storage given.
    void AfterRefresh();

    TConnectionRec* Connection;
    TTemplateStorage Storage;
    TTemplateHeader Header;
    QWidget *pMain, *pBottom;
    QPushButton *sbOK, *sbCancel;
    TfrmTemplTree* Tree;

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void PlaceButtons();
    bool shown_ = false;
};

// Shows the picker at rect (see PlacePopupRect); true when a template was
// picked, whose header and storage are then given back.
bool SelectTemplateFromPopup(TConnectionRec* connection, const QRect& rect, TTemplateKinds kinds,
                             const std::string& special, const std::string& extraParams, TTemplateStorage& storage,
                             TTemplateHeader& header, bool anySpecial);

}  // namespace kx
