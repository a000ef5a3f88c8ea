// The pages of the actions on relations: add (11), change (12, then 15) and
// delete (13), their target and type fields and the rules that enable Next.
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "client/core/records/record_keys.h"
#include "client/core/session/open_databases.h"
#include "client/ui/connections/client_data_module.h"
#include "client/ui/groupactions/chooser/list_box.h"
#include "client/ui/groupactions/group_actions.h"
#include "client/ui/groupactions/group_fields.h"
#include "client/ui/picture_icons.h"
#include "client/ui/pickers/object_popup.h"
#include "client/ui/pickers/rel_popup.h"
#include "common/language/language_manager.h"

namespace kx {
namespace {

constexpr int kGrPickerHeight = 255;

// A relation page: the target field and the type field, each under its
// label, then what follows.
void GrPage(QWidget* page, const TGroupChooserField& target, const TGroupChooserField& type,
            std::initializer_list<QWidget*> more) {
    // The layout is installed on the page, and adding a widget makes the page its parent, so Qt
    // deletes the labels and fields together with the page.
    auto* l = new QVBoxLayout(page);
    auto* targetLabel = new QLabel(QString::fromStdString(LangConst("GA_RELTARGET")));
    auto* typeLabel = new QLabel(QString::fromStdString(LangConst("GA_RELTYPE")));
    targetLabel->setBuddy(target.Text);
    typeLabel->setBuddy(type.Text);
    for (QWidget* w : {static_cast<QWidget*>(targetLabel), static_cast<QWidget*>(target.Panel),
                       static_cast<QWidget*>(typeLabel), static_cast<QWidget*>(type.Panel)})
        l->addWidget(w);
    for (QWidget* w : more) l->addWidget(w);
    // The stretch takes up the spare height and keeps the fields together at the top.
    l->addStretch(1);
}

}  // namespace

// Creates the fields once and ties each to its key and name. The action numbers serve as page
// indexes of pgcBody, so the order of the pages must follow them. The callbacks capture this and
// not the field, because the field member is assigned only after its callback has been made.
void TfrmGroupActions::BuildRelationPages() {
    QWidget* page = pgcBody->widget(gaAddRelation);
    AddRelTarget = NewGroupChooserField(page, "AddRelTarget", [this] {
        PickRelTarget(AddRelTarget, KeyA, NameA, ImageA, KeyA);
        UpdateAddRelNext();
    });
    AddRelType = NewGroupChooserField(page, "AddRelType", [this] {
        PickRelType(AddRelType, KeyB, NameB);
        UpdateAddRelNext();
    });
    lblAddRelWarning = NewGroupWarning("lblAddRelWarning");
    GrPage(page, AddRelTarget, AddRelType, {lblAddRelWarning});

    page = pgcBody->widget(gaChangeRelation);
    // These two callbacks leave Next alone: an empty old target or type is a valid choice here and
    // means any.
    EditRelOldTarget = NewGroupChooserField(page, "EditRelOldTarget", [this] {
        ChooseFromList(RelTargetChooser.get(), EditRelOldTarget, KeyA, NameA, &ImageA);
    });
    EditRelOldType = NewGroupChooserField(page, "EditRelOldType", [this] {
        ChooseFromList(RelTypeChooser.get(), EditRelOldType, KeyB, NameB, nullptr);
    });
    GrPage(page, EditRelOldTarget, EditRelOldType, {});

    page = pgcBody->widget(gpChangeRel2);
    EditRelNewTarget = NewGroupChooserField(page, "EditRelNewTarget", [this] {
        // The picker starts at the old target in KeyA, even when a new one was already picked into
        // KeyC.
        PickRelTarget(EditRelNewTarget, KeyC, NameC, ImageC, KeyA);
        UpdateChangeRelNext();
        // UpdateChangeRelNext sets only the action, so the warning has to be derived from it
        // afterwards.
        lblEditRelWarning->setVisible(!actNext->isEnabled());
    });
    EditRelNewType = NewGroupChooserField(page, "EditRelNewType", [this] {
        PickRelType(EditRelNewType, KeyD, NameD);
        UpdateChangeRelNext();
        lblEditRelWarning->setVisible(!actNext->isEnabled());
    });
    lblEditRelWarning = NewGroupWarning("lblEditRelWarning");
    GrPage(page, EditRelNewTarget, EditRelNewType, {lblEditRelWarning});

    page = pgcBody->widget(gaDeleteRelation);
    DelRelTarget = NewGroupChooserField(page, "DelRelTarget", [this] {
        ChooseFromList(RelTargetChooser.get(), DelRelTarget, KeyA, NameA, &ImageA);
        UpdateDelRelNext();
    });
    DelRelType = NewGroupChooserField(page, "DelRelType", [this] {
        ChooseFromList(RelTypeChooser.get(), DelRelType, KeyB, NameB, nullptr);
        UpdateDelRelNext();
    });
    lblDelRelWarning = NewGroupWarning("lblDelRelWarning");
    GrPage(page, DelRelTarget, DelRelType, {lblDelRelWarning});
}

void TfrmGroupActions::TranslateRelationPages() {
    for (QLabel* w : {lblAddRelWarning, lblEditRelWarning, lblDelRelWarning})
        w->setText(QString::fromStdString(LangConst("GA_RELWARNING")));
}

// Starts a relation action from a clean state, since all three share the same keys and names.
// Adding can begin at once. Changing and deleting need the server's list of existing relations, so
// they wait on the progress page until ReadRelationList shows their page.
void TfrmGroupActions::PrepareRelationAction(uint8_t action) {
    KeyA = KeyB = KeyC = KeyD = {};
    NameA.clear();
    NameB.clear();
    NameC.clear();
    NameD.clear();
    ImageA = ImageC = -1;
    if (action == gaAddRelation) {
        ResetGroupField(AddRelTarget);
        ResetGroupField(AddRelType);
        // With both keys just cleared, this turns Next off and shows the warning.
        UpdateAddRelNext();
        return;
    }
    const std::string any = LangConst("STR_ANY_TARGET"), original = LangConst("STR_ORIGINAL");
    for (TGroupChooserField* f : {&EditRelOldTarget, &EditRelOldType, &DelRelTarget, &DelRelType})
        SetGroupFieldText(*f, any, {});
    // An empty key in the new fields means that the old value stays, hence the other text than in
    // the fields above.
    for (TGroupChooserField* f : {&EditRelNewTarget, &EditRelNewType}) SetGroupFieldText(*f, original, {});
    UpdateDelRelNext();
    // The list is requested only until one has been read; after that the choosers already filled
    // are used again.
    if (RelationListRead) {
        ShowPage(action);
        return;
    }
    // Shown before the request goes out, so that the page chosen by the answer comes last.
    ShowPage(gpProgress);
    SendStream(WriteObjectKeys(Objects, DbVersion(), GetSolId()), "GetObjectsRelationList", {});
}

// Asks for a target through the PickObject hook if one is set, otherwise through the standard
// picker. A cancelled pick or an empty key leaves key, name, image and field as they were.
void TfrmGroupActions::PickRelTarget(TGroupChooserField& field, TRPL_KEY& key, std::string& name, int& image,
                                     const TRPL_KEY& initial) {
    TObjectData data;
    // The caller may pass the same member as initial and key, as the add page does with KeyA.
    // Copying it here, before key is written, keeps that harmless.
    data.Key = initial;
    const QPoint at = GroupBottomRight(field.Button);
    const bool chosen = PickObject ? PickObject(at, data) : SelectObjectKeyAt(Connection, at, data, {}, {}, {});
    if (!chosen || IsEmptyKey(data.Key)) return;
    key = data.Key;
    name = data.Name;
    image = data.ImageIndex;
    SetGroupFieldText(field, name,
                      OpenDatabase ? PictureIcon(OpenDatabase->GetSmallImages(), image).pixmap(16, 16) : QPixmap());
}

void TfrmGroupActions::PickRelType(TGroupChooserField& field, TRPL_KEY& key, std::string& name) {
    const QPoint corner = GroupBottomRight(field.Button);
    const int width = field.Panel->contentsRect().width();
    // The list hangs below the button with its right edge at the button's corner and is as wide as
    // the field. A corner at (500, 300) and a width of 200 give a left edge of 300 and a bottom at
    // 555.
    const QRect rect(corner.x() - width, corner.y(), width, kGrPickerHeight);
    TRelationData data;
    if (PickRelation) {
        if (!PickRelation(rect, data)) return;
    } else {
        // QRect's right and bottom name the last pixel inside, so 1 is added to get the outer
        // edges. The call's outcome is read from data alone: a key still empty afterwards counts
        // as cancelled.
        SelectRelation(Connection, TPickerRect{rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1}, &key,
                       true, data);
    }
    if (IsEmptyKey(data.Key)) return;
    key = data.Key;
    name = data.Name;
    SetGroupFieldText(field, name, frmDM().ilActions.Pixmap(kGroupTargetImage));
}

// Offers only what the relation list holds. Unlike the two pickers it also accepts a row with an
// empty key, which is how the user goes back to any target or type.
void TfrmGroupActions::ChooseFromList(TListBox* chooser, TGroupChooserField& field, TRPL_KEY& key, std::string& name,
                                      int* image) {
    // Without the server's relation list there is nothing to choose from.
    if (!chooser || !chooser->ShowAt(field.Panel, {}, {})) return;
    const TListBoxRow* row = chooser->Selected();
    if (!row) return;
    key = chooser->RowKey(*row);
    name = chooser->RowName(*row);
    QPixmap picture = frmDM().ilActions.Pixmap(kGroupTargetImage);
    // Type fields pass no image and keep the general picture. For targets, -44 selects action
    // picture 44, while -1 and above are looked up in the database's small images if a database is
    // open.
    if (image) {
        *image = row->Object.ImageIndex;
        if (*image < -1)
            picture = frmDM().ilActions.Pixmap(-*image);
        else if (OpenDatabase)
            picture = PictureIcon(OpenDatabase->GetSmallImages(), *image).pixmap(16, 16);
    }
    SetGroupFieldText(field, name, picture);
}

// A new link needs both a target and a type.
void TfrmGroupActions::UpdateAddRelNext() {
    const bool both = !IsEmptyKey(KeyA) && !IsEmptyKey(KeyB);
    lblAddRelWarning->setVisible(!both);
    actNext->setEnabled(both);
}

// Next needs at least one real change. An empty new key keeps the old value, and picking the old
// value again counts as the same: KeyC equal to KeyA with KeyD empty leaves Next off, while a KeyD
// that differs from KeyB turns it on.
void TfrmGroupActions::UpdateChangeRelNext() {
    const bool sameTarget = IsEmptyKey(KeyC) || SameKey(KeyC, KeyA);
    const bool sameType = IsEmptyKey(KeyD) || SameKey(KeyD, KeyB);
    actNext->setEnabled(!(sameTarget && sameType));
}

// Either a target or a type is enough to limit the deletion; with neither, Next stays off.
void TfrmGroupActions::UpdateDelRelNext() {
    const bool any = !IsEmptyKey(KeyA) || !IsEmptyKey(KeyB);
    lblDelRelWarning->setVisible(!any);
    // PrepareRelationAction calls this for the change action too, whose Next must not be touched
    // here.
    if (Action == gaDeleteRelation) actNext->setEnabled(any);
}

}  // namespace kx
