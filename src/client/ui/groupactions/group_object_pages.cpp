// The parameter pages of the actions on the objects themselves: rename,
// copy, move, change class, note and icon (delete has none).
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "client/core/records/record_keys.h"
#include "client/core/session/open_databases.h"
#include "client/ui/connections/client_data_module.h"
#include "client/ui/groupactions/group_actions.h"
#include "client/ui/groupactions/group_fields.h"
#include "client/ui/picture_icons.h"
#include "client/ui/pickers/cache_pickers.h"
#include "client/ui/pickers/class_popup.h"
#include "client/ui/pickers/object_popup.h"

namespace kx {

// Fills the pages that pgcBody already holds, each found by its action number. Widgets are made
// without a parent, and the page's layout takes them over. The signals connected here lead to
// UpdateObjectNext or to a picker; starting values come later, from PrepareAction.
void TfrmGroupActions::BuildObjectPages() {
    // Rename
    QWidget* page = pgcBody->widget(gaRename);
    auto* l = new QVBoxLayout(page);
    lblRenameTitle = new QLabel;
    lblRenameTitle->setObjectName("lblRenameTitle");
    lblRenameTitle->setWordWrap(true);
    txtRename = new QLineEdit;
    txtRename->setObjectName("txtRename");
    txtRename->setAccessibleName("txtRename");
    chkRenameAutoInc = NewGroupCheck("chkRenameAutoInc");
    speRenameCounter = new QSpinBox;
    speRenameCounter->setObjectName("speRenameCounter");
    speRenameCounter->setAccessibleName("speRenameCounter");
    speRenameCounter->setRange(0, 99999);
    l->addWidget(lblRenameTitle);
    l->addWidget(txtRename);
    l->addWidget(chkRenameAutoInc);
    l->addWidget(speRenameCounter);
    l->addStretch(1);
    connect(txtRename, &QLineEdit::textChanged, this, [this] { UpdateObjectNext(); });
    connect(chkRenameAutoInc, &QCheckBox::toggled, this, [this](bool on) {
        speRenameCounter->setEnabled(on);
        // Focus moves to the counter only when the box itself has focus, that is when the user
        // ticked it, and not when code sets it.
        if (on && chkRenameAutoInc->hasFocus()) speRenameCounter->setFocus();
        UpdateObjectNext();
    });

    // Copy
    page = pgcBody->widget(gaCopy);
    l = new QVBoxLayout(page);
    // The lambda reads CopyTarget and lblCopyWarning when it runs, not when it is made, so the
    // label may be created after the field.
    CopyTarget = NewGroupChooserField(page, "CopyTarget", [this] { OpenTargetPicker(CopyTarget, lblCopyWarning); });
    lblCopyWarning = NewGroupWarning("lblCopyWarning");
    speCopyCount = new QSpinBox;
    speCopyCount->setObjectName("speCopyCount");
    speCopyCount->setRange(1, 9999);
    chkCopyProps = NewGroupCheck("chkCopyProps");
    chkCopyRels = NewGroupCheck("chkCopyRels");
    chkCopyRelProps = NewGroupCheck("chkCopyRelProps");
    chkCopyChildrens = NewGroupCheck("chkCopyChildrens");
    l->addWidget(CopyTarget.Panel);
    l->addWidget(lblCopyWarning);
    l->addWidget(speCopyCount);
    for (QCheckBox* c : {chkCopyProps, chkCopyRels, chkCopyRelProps, chkCopyChildrens}) l->addWidget(c);
    l->addStretch(1);

    // Move
    page = pgcBody->widget(gaMove);
    l = new QVBoxLayout(page);
    MoveTarget = NewGroupChooserField(page, "MoveTarget", [this] { OpenTargetPicker(MoveTarget, lblMoveWarning); });
    lblMoveWarning = NewGroupWarning("lblMoveWarning");
    l->addWidget(MoveTarget.Panel);
    l->addWidget(lblMoveWarning);
    l->addStretch(1);

    // Change class
    page = pgcBody->widget(gaChangeClass);
    l = new QVBoxLayout(page);
    ClassField = NewGroupChooserField(page, "Class", [this] { OpenClassPicker(); });
    lblClassWarning = NewGroupWarning("lblClassWarning");
    l->addWidget(ClassField.Panel);
    l->addWidget(lblClassWarning);
    l->addStretch(1);

    // Note
    page = pgcBody->widget(gaObjectNote);
    l = new QVBoxLayout(page);
    mObjNote = new QPlainTextEdit;
    mObjNote->setObjectName("mObjNote");
    mObjNote->setAccessibleName("mObjNote");
    chObjNoteClear = NewGroupCheck("chObjNoteClear");
    l->addWidget(mObjNote, 1);
    l->addWidget(chObjNoteClear);
    connect(mObjNote, &QPlainTextEdit::textChanged, this, [this] { UpdateObjectNext(); });
    // Clear and text exclude each other: the memo is disabled while the tick is on but keeps its
    // text, which counts again once the tick is removed.
    connect(chObjNoteClear, &QCheckBox::toggled, this, [this](bool on) {
        mObjNote->setEnabled(!on);
        UpdateObjectNext();
    });

    // Icon
    page = pgcBody->widget(gaObjectIcon);
    l = new QVBoxLayout(page);
    btnSelectIcon = new QPushButton;
    btnSelectIcon->setObjectName("btnSelectIcon");
    imgObjIcon = new QLabel;
    imgObjIcon->setObjectName("imgObjIcon");
    imgObjIcon->setFixedSize(32, 32);
    l->addWidget(btnSelectIcon);
    l->addWidget(imgObjIcon);
    l->addStretch(1);
    connect(btnSelectIcon, &QPushButton::clicked, this, [this] { OpenIconPicker(); });
}

// Resets the shared choice (KeyA, TargetName, TargetImage) and the widgets of one action's page,
// so nothing chosen for an earlier action carries over. Property and relation actions are passed
// on to their own prepare methods, which find KeyA already empty.
void TfrmGroupActions::PrepareAction(uint8_t action) {
    KeyA = {};
    TargetName.clear();
    TargetImage = -1;
    switch (action) {
    case gaRename:
        txtRename->clear();
        chkRenameAutoInc->setChecked(false);
        speRenameCounter->setValue(0);
        // Disabled by hand because setChecked emits no toggled signal when the box was already
        // clear, as it is on first use.
        speRenameCounter->setEnabled(false);
        break;
    case gaCopy:
        ResetGroupField(CopyTarget);
        speCopyCount->setValue(1);
        for (QCheckBox* c : {chkCopyProps, chkCopyRels, chkCopyRelProps, chkCopyChildrens}) c->setChecked(true);
        lblCopyWarning->show();
        break;
    case gaMove:
        ResetGroupField(MoveTarget);
        lblMoveWarning->show();
        break;
    case gaChangeClass: {
        ResetGroupField(ClassField);
        lblClassWarning->show();
        // A set of one class opens on that class.
        const TRPL_KEY first = Objects.empty() ? TRPL_KEY{} : Objects.front()->ClassKey;
        // all_of is true for an empty set, so the test for an empty key below is what stops a
        // request without a class. Classes A, A, A preselect A; A, A, B leave the field unset.
        const bool same = std::all_of(Objects.begin(), Objects.end(),
                                      [&](const TObjectData* o) { return o->ClassKey == first; });
        if (same && !first.IsEmpty()) {
            KeyA = first;
            RequestClassDetail();
        }
        break;
    }
    case gaObjectNote:
        mObjNote->clear();
        chObjNoteClear->setChecked(false);
        break;
    case gaObjectIcon:
        IconId = 0;
        imgObjIcon->clear();
        break;
    case gaAddProperty:
    case gaChangeProperty:
    case gaDeleteProperty: PreparePropertyAction(action); break;
    case gaAddRelation:
    case gaChangeRelation:
    case gaDeleteRelation: PrepareRelationAction(action); break;
    default: break;
    }
    // This works on Action and not on the parameter. For property and relation actions it falls to
    // the default branch and leaves Next as their prepare methods set it.
    UpdateObjectNext();
}

// Next follows the page's required choice.
void TfrmGroupActions::UpdateObjectNext() {
    switch (Action) {
    // An empty name is accepted when the counter is on, since the counter alone can then make the
    // names.
    case gaRename: actNext->setEnabled(chkRenameAutoInc->isChecked() || !txtRename->text().isEmpty()); break;
    case gaObjectNote:
        actNext->setEnabled(chObjNoteClear->isChecked() || !mObjNote->toPlainText().isEmpty());
        break;
    case gaObjectIcon: actNext->setEnabled(IconId != 0); break;
    case gaCopy:
    case gaMove: actNext->setEnabled(!KeyA.IsEmpty()); break;
    case gaChangeClass: actNext->setEnabled(false); break;  // until a class is picked
    default: break;
    }
}

// Picks the new parent for both copy and move; the caller passes the page's own field and warning.
// The result goes to KeyA, TargetName and TargetImage, where SendAction finds the key.
void TfrmGroupActions::OpenTargetPicker(TGroupChooserField& field, QLabel* warning) {
    TObjectData data;
    // The picker starts from the current choice, so opening it again shows what was picked before.
    data.Key = KeyA;
    const QPoint at = GroupBottomRight(field.Button);
    // PickObject, when set, replaces the standard popup; PickClass and PickIcon do the same for
    // their pickers.
    const bool chosen = PickObject ? PickObject(at, data) : SelectObjectKeyAt(Connection, at, data, {}, {}, {});
    // A cancelled pick or an empty key returns before anything is written, so an earlier choice
    // stays valid.
    if (!chosen || data.Key.IsEmpty()) return;
    KeyA = data.Key;
    TargetName = data.Name;
    TargetImage = data.ImageIndex;
    field.Text->setText(QString::fromStdString(data.Name));
    if (OpenDatabase) field.Picture->setPixmap(PictureIcon(OpenDatabase->GetSmallImages(), data.ImageIndex).pixmap(16, 16));
    warning->hide();
    actNext->setEnabled(true);
}

// Picks the new class. Only the key is stored here; the name and picture come with the reply that
// ShowClassDetail handles.
void TfrmGroupActions::OpenClassPicker() {
    TClassData data;
    data.Key = KeyA;
    const QPoint at = GroupBottomRight(ClassField.Panel);
    const bool chosen = PickClass ? PickClass(at, data) : SelectClass(Connection, at, data, {});
    if (!chosen || data.Key.IsEmpty()) return;
    KeyA = data.Key;
    RequestClassDetail();
    lblClassWarning->hide();
    // Next is turned on here because UpdateObjectNext keeps it off for this action.
    actNext->setEnabled(true);
}

// Picks the icon under the button. Unlike the target and class pickers, a cancelled pick counts as
// no choice: the id becomes 0, the image is cleared and Next goes off.
void TfrmGroupActions::OpenIconPicker() {
    const QPoint corner = btnSelectIcon->mapToGlobal(QPoint(0, btnSelectIcon->height()));
    const QRect rect(corner, QSize(192, 225));
    int32_t chosen = 0;
    if (PickIcon) {
        if (!PickIcon(rect, chosen)) chosen = 0;
    } else if (OpenDatabase) {
        TIconData icon;
        // QRect::right() and bottom() give the last pixel inside the rectangle, so 1 is added to
        // get the edge beyond it. With left 100 and width 192, right() is 291 and the picker gets
        // 292.
        if (SelectIcon(OpenDatabase, TPickerRect{rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1},
                       nullptr, icon))
            chosen = static_cast<int32_t>(icon.Key.ID);
    }
    IconId = chosen;
    imgObjIcon->clear();
    if (chosen != 0 && OpenDatabase) {
        // Only the id part of the icon's key is kept in IconId, so the key for the lookup is
        // rebuilt with database part 0.
        const int index = OpenDatabase->Icons.GetImageIndex(RplConnKeyFromRec(TRPL_KEY{0, chosen}, *Connection));
        imgObjIcon->setPixmap(PictureIcon(OpenDatabase->GetLargeImages(), index).pixmap(32, 32));
    }
    actNext->setEnabled(chosen != 0);
}

}  // namespace kx
