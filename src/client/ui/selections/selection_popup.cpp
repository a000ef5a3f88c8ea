/*
 * Runs the modal choice of one stored selection. SelectSelection works out the window's place,
 * runs the dialog and copies the chosen record out; the dialog itself only hosts a selections tree
 * and two buttons. The tree gets its connection when the window is first shown and loses it in the
 * destructor. The choice lives in Tree->Current, which is tested on OK and again after the dialog
 * closes.
 */
#include "client/ui/selections/selection_popup.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "client/ui/framework/popup_bounds.h"
#include "client/ui/pickers/selections_tree.h"
#include "common/language/language_manager.h"
#include "common/ui/dialogs/shell_dialogs.h"

namespace kx {
namespace {

constexpr QSize kDesignedSize(451, 328);
// Drags inside a selections tree come only from lists of this tag.
constexpr int kPopupTreeTag = 118;

}  // namespace

QRect SelectionPopupBounds(int left, int top, int right, int bottom, QSize ownSize, const QRect& workArea) {
    QRect asked;  // all zero: centred
    // A point such as (300, 200, 0, 0) gives a rectangle of zero size there. With a zero left or
    // top, as in (0, 200, 0, 0), neither branch applies and the popup is centred. Edges 100 and
    // 300 give a width of 200, since QRect counts its last pixel as inside, hence the - 1.
    if (left != 0 && top != 0 && right == 0 && bottom == 0) asked = QRect(left, top, 0, 0);
    else if (right - left > 0 && bottom - top > 0) asked = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
    return PlacePopupRect(asked, ownSize, workArea);
}

TfrmSelectionPopup::TfrmSelectionPopup(TConnectionRec* connection, QWidget* parent)
    : QDialog(parent, Qt::Tool), connection_(connection) {
    setObjectName("frmSelectionPopup");
    setWindowTitle(QString::fromStdString(LangConst("SEL_POPUPTITLE", "Vyberte výběr")));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* pMain = new QWidget(this);
    pMain->setObjectName("pMain");
    auto* main = new QVBoxLayout(pMain);
    main->setContentsMargins(0, 0, 0, 0);
    // The one callback passed does nothing, because the result is read from Tree->Current after
    // the dialog closes.
    Tree = new TfrmSelsTree(this, nullptr, nullptr, nullptr, nullptr,
                            [](TfrmSelsTree&, const TSelection*, const std::string*) {}, nullptr, pMain);
    Tree->vstSelections->setProperty("Tag", kPopupTreeTag);
    main->addWidget(Tree);
    layout->addWidget(pMain, 1);
    auto* pBottom = new QWidget(this);
    pBottom->setObjectName("pBottom");
    pBottom->setFixedHeight(29);
    auto* buttons = new QHBoxLayout(pBottom);
    buttons->setContentsMargins(4, 2, 4, 2);
    buttons->addStretch(1);
    sbOK = new QPushButton(QString::fromStdString(LangConst("SEL_OK", "OK")), pBottom);
    sbOK->setObjectName("sbOK");
    sbOK->setDefault(true);
    sbCancel = new QPushButton(QString::fromStdString(LangConst("SEL_CANCEL", "Storno")), pBottom);
    sbCancel->setObjectName("sbCancel");
    buttons->addWidget(sbOK);
    buttons->addWidget(sbCancel);
    layout->addWidget(pBottom);
    connect(sbOK, &QPushButton::clicked, this, [this] { sbOKClick(); });
    connect(sbCancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(kDesignedSize);
}

// The tree is a child widget and is destroyed only after this body, so it can still be called
// here.
TfrmSelectionPopup::~TfrmSelectionPopup() { Tree->SetConnection(nullptr); }

void TfrmSelectionPopup::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A repeated show with the same connection skips this and keeps the loaded list.
    if (Tree->Connection != connection_) Tree->SetConnection(connection_);  // loads the list
}

void TfrmSelectionPopup::sbOKClick() {
    // On a folder, or with no current node, the click does nothing and the window stays open.
    if (Tree->Current && Tree->IsSelectionNode(Tree->Current)) accept();
}

bool SelectSelection(TConnectionRec* connection, int left, int top, int right, int bottom, TSelection& selection) {
    if (!connection) return false;
    TfrmSelectionPopup popup(connection);
    QRect work;
    GetDesktopWorkArea(work);
    popup.setGeometry(SelectionPopupBounds(left, top, right, bottom, kDesignedSize, work));
    if (popup.exec() != QDialog::Accepted || !popup.Tree->Current || !popup.Tree->IsSelectionNode(popup.Tree->Current))
        return false;
    // Copied while popup still exists, as the tree goes with it on return.
    selection = popup.Tree->SelectionOf(popup.Tree->Current);
    return true;
}

}  // namespace kx
