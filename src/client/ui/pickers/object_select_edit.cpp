/*
 * Gives scripts a drop-down edit whose settings and chosen record live in the picker window, not
 * in the edit. CreatePopup installs the picker, and the accessors below reach it through Picker()
 * on each call, converting between QString and std::string where needed. The choice comes back as
 * a flat TBaseObjectData copied from the picker's Selection, so later picks don't change a record
 * already handed out.
 */
#include "client/ui/pickers/object_select_edit.h"

namespace kx {

// Splits the two-part keys into plain ints: a Key with DbID 3 and ID 120 becomes sol_id 3 and
// object_id 120. Of the parent and icon keys just the ID half is carried over.
TBaseObjectData BaseObjectDataOf(const TObjectData& data) {
    TBaseObjectData out;
    out.sol_id = static_cast<int>(data.Key.DbID);
    out.object_id = static_cast<int>(data.Key.ID);
    out.parent_id = static_cast<int>(data.ParentKey.ID);
    out.csol_id = static_cast<int>(data.ClassKey.DbID);
    out.class_id = static_cast<int>(data.ClassKey.ID);
    out.icon_id = static_cast<int>(data.IconKey.ID);
    out.DisplayName = data.Name;
    out.ObjectName = data.OName;
    out.State_flag = data.StateFlag;
    out.System_Flag = data.SystemFlag;
    out.Last_Update = data.LastUpdate;
    out.Located = data.Located;
    return out;
}

TSelectObjectEdit::TSelectObjectEdit(QWidget* parent) : TKxCustomDropDownEdit(parent) {
    setObjectName("SelectObjectEdit");
    Init();
}

TSelectObjectEdit::~TSelectObjectEdit() = default;

void TSelectObjectEdit::CreatePopup() {
    auto* picker = new TfrmObjectPopup2(this);
    picker->OnCloseUp = [](QObject*) {};
    SetPopup(picker);
}

// The unchecked cast relies on CreatePopup installing a TfrmObjectPopup2; a popup of another type
// there would break every accessor.
TfrmObjectPopup2* TSelectObjectEdit::Picker() const { return static_cast<TfrmObjectPopup2*>(Popup()); }

int TSelectObjectEdit::InitKey_DB() const { return static_cast<int>(Picker()->EditKey.DbID); }
int TSelectObjectEdit::InitKey_ID() const { return static_cast<int>(Picker()->EditKey.ID); }
// Changes one half of the key and leaves the other as it was, so moving to another record can take
// both setters.
void TSelectObjectEdit::SetInitKey_DB(int value) { Picker()->EditKey.DbID = value; }
void TSelectObjectEdit::SetInitKey_ID(int value) { Picker()->EditKey.ID = value; }
QString TSelectObjectEdit::DlgTitle() const { return Picker()->windowTitle(); }
void TSelectObjectEdit::SetDlgTitle(const QString& text) { Picker()->setWindowTitle(text); }
QString TSelectObjectEdit::DefaultPlace() const { return QString::fromStdString(Picker()->DefaultPlace); }
void TSelectObjectEdit::SetDefaultPlace(const QString& text) { Picker()->DefaultPlace = text.toStdString(); }
QString TSelectObjectEdit::FilterPlaces() const { return QString::fromStdString(Picker()->GetFilterPlaces()); }
void TSelectObjectEdit::SetFilterPlaces(const QString& text) { Picker()->SetFilterPlaces(text.toStdString()); }
QString TSelectObjectEdit::DataCondition() const { return QString::fromStdString(Picker()->DataCondition); }
void TSelectObjectEdit::SetDataCondition(const QString& text) { Picker()->DataCondition = text.toStdString(); }
void TSelectObjectEdit::SetOnAllowNewObject(TOnAllowNewObject handler) { Picker()->OnAllowNewObject = std::move(handler); }
void TSelectObjectEdit::SetAfterCancelObject(TObjectNotify handler) { Picker()->AfterCancelObject = std::move(handler); }
void TSelectObjectEdit::SetAfterPostObject(TObjectNotify handler) { Picker()->AfterPostObject = std::move(handler); }

void TSelectObjectEdit::SetBeforeCreateNewObject(TBeforeCreateNewObject handler) {
    // Tested before the move, because a moved-from std::function has an unspecified state.
    const bool assigned = static_cast<bool>(handler);
    Picker()->BeforeCreateNewObject = std::move(handler);
    if (assigned)
        SetOnNewClick([this](QObject*) { Picker()->NewObject(); });
    else
        SetOnNewClick({});
}

// The event runs after the base class has cleared, so a handler sees the edit in its cleared
// state.
void TSelectObjectEdit::Clear() {
    TKxCustomDropDownEdit::Clear();
    if (OnClearObject) OnClearObject(this);
}

void TSelectObjectEdit::GetObjectData(TBaseObjectData& data) const { data = BaseObjectDataOf(Picker()->Selection); }

TBaseObjectData TSelectObjectEdit::SelectedData() const { return BaseObjectDataOf(Picker()->Selection); }

bool TSelectObjectEdit::GetCleared() const { return Picker()->Cleared; }

// Judged by the key alone: a Selection with a name but an empty key counts as no value.
bool TSelectObjectEdit::ValueSet() const { return !IsEmptyKey(Picker()->Selection.Key); }

}  // namespace kx
