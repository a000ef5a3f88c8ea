#pragma once
// SelectSelection: a small modal window in which the user picks one of the
// selections stored for a database, shown in the selections tree.
#include <QDialog>
#include <QRect>

#include "common/records/rpl_key.h"

class QPushButton;
class QWidget;

namespace kx {

struct TConnectionRec;
struct TSelection;
class TfrmSelsTree;

// Where the popup of ownSize goes for the caller's rectangle, given as its
// left, top, right and bottom edges: a top-left point with both coordinates
// set keeps the own size there, an empty rectangle centres it, any other
// rectangle is taken; then it is kept inside the work area.
QRect SelectionPopupBounds(int left, int top, int right, int bottom, QSize ownSize, const QRect& workArea);

class TfrmSelectionPopup : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSelectionPopup(TConnectionRec* connection, QWidget* parent = nullptr);
    ~TfrmSelectionPopup() override;
    // OK only while a selection is open in the tree.
    void sbOKClick();

    TfrmSelsTree* Tree = nullptr;
    QPushButton *sbOK = nullptr, *sbCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TConnectionRec* connection_;
};

// True when the user closed the popup with OK on a selection; selection then
// holds its record, else it is left as it was. Nothing shows without a connection.
bool SelectSelection(TConnectionRec* connection, int left, int top, int right, int bottom, TSelection& selection);

}  // namespace kx
