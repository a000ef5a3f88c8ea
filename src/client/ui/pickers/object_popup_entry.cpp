// The object picker's entry points: as a dialog of the entry functions and
// of callers that keep their own picker, and the drop-down of the selector edit.
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolBar>

#include "client/core/connections/connection_rec.h"
#include "client/core/options/places.h"
#include "client/core/session/open_databases.h"
#include "client/ui/pickers/object_popup.h"
#include "client/ui/pickers/object_select_edit.h"
#include "client/ui/framework/qvc_form.h"

namespace kx {

namespace {

// The key the lists open on: the edit's choice, else its initial key, else the picker's own.
TRPL_KEY OpeningKey(TfrmObjectPopup2& picker, QWidget* edit, bool useChoice) {
    if (auto* select = qobject_cast<TSelectObjectEdit*>(edit)) {
        if (useChoice && select->ValueSet()) {
            const TBaseObjectData chosen = select->SelectedData();
            return TRPL_KEY{chosen.sol_id, chosen.object_id};
        }
        return TRPL_KEY{select->InitKey_DB(), select->InitKey_ID()};
    }
    return picker.InitKey;
}

// An edit's picker works on the connection of the window it stands on.
void AttachFromEdit(TfrmObjectPopup2& picker, QWidget* edit) {
    if (picker.Connection() || !edit) return;
    for (QObject* o = edit; o; o = o->parent())
        if (auto* form = qobject_cast<TQVC_Form*>(o)) {
            picker.SetConnection(form->GetConnection());
            return;
        }
}

}  // namespace

int TfrmObjectPopup2::ShowAsDialog(QWidget* edit, int left, int top, int width, int height) {
    SetDropDownKind(ddkDialog);
    tbSelObject->setVisible(true);
    btnShowPreview2->setVisible(false);
    btnPlacesDD->setVisible(false);
    closingSaved_ = false;
    AttachFromEdit(*this, edit);
    const TRPL_KEY key = OpeningKey(*this, edit, false);
    if (Connection()) PreparePlaces(IsEmptyKey(key) && !qobject_cast<TSelectObjectEdit*>(edit) ? nullptr : &key);
    SetUpMacroPage();
    if (SelectedPlaceKind() == pkSearch && !edSearch->text().isEmpty()) TimerSearch->start();
    QTimer::singleShot(0, this, [this] { LoadPage(false); });
    return TQVC_DDForm::ShowAsDialog(edit, left, top, width, height);
}

void TfrmObjectPopup2::DropDownNonBlocking(QWidget* edit, int left, int top, int width, int height,
                                           bool focusParent) {
    tbSelObject->setVisible(false);
    btnShowPreview2->setVisible(true);
    btnPlacesDD->setVisible(true);
    closingSaved_ = false;
    AttachFromEdit(*this, edit);
    const TRPL_KEY key = OpeningKey(*this, edit, true);
    if (auto* select = qobject_cast<TSelectObjectEdit*>(edit)) edSearch->setText(select->text());
    if (Connection()) PreparePlaces(&key);
    AllowMacro = false;
    SetUpMacroPage();
    if (SelectedPlaceKind() == pkSearch && !edSearch->text().isEmpty()) TimerSearch->start();
    QTimer::singleShot(0, this, [this] { LoadPage(false); });
    TQVC_DDForm::DropDownNonBlocking(edit, left, top, std::max(width, minimumWidth()),
                                     std::max(height, minimumHeight()), focusParent);
}

bool TfrmObjectPopup2::Execute(int solId, const std::string& title, const std::string& defaultPlace,
                               const std::string& filterPlaces, QPoint point, TObjectData& data, bool macroAllowed,
                               std::string& macroParam, std::string& macroCaption, TOnAllowNewObject onAllow,
                               TBeforeCreateNewObject beforeCreate, QWidget* owner, TObjectNotify afterCancel,
                               TObjectNotify afterPost) {
    SetDropDownKind(ddkDialog);
    SetSolId(solId);
    SetFilterPlaces(filterPlaces);
    DefaultPlace = defaultPlace;
    OnAllowNewObject = std::move(onAllow);
    BeforeCreateNewObject = std::move(beforeCreate);
    OwnerWindow = owner;
    AfterCancelObject = std::move(afterCancel);
    AfterPostObject = std::move(afterPost);
    if (!title.empty()) setWindowTitle(QString::fromStdString(title));
    InitKey = data.Key;
    AllowMacro = macroAllowed;
    MacroParam = macroParam;
    MacroCaption = macroCaption;
    if (ShowAsDialog(nullptr, point.x(), point.y(), 0, 0) != mrOk) return false;
    if (pagerPages->currentWidget() == pgMacro) {
        data = TObjectData{};
        macroParam = edMacroParam->text().toStdString();
        macroCaption = edMacroParamCaption->text().toStdString();
        return true;
    }
    macroParam.clear();
    macroCaption.clear();
    return TakeChosenObject(data);
}

// The object the dialog ended with: the new one, else the selected one.
bool TfrmObjectPopup2::TakeChosenObject(TObjectData& data) const {
    if (NewObjectCreated) {
        data = NewObjectData;
        return !IsEmptyKey(data.Key);
    }
    TObjectData picked;
    if (!GetSelectedData(picked)) {
        data = TObjectData{};
        return false;
    }
    data = picked;
    return true;
}

bool TfrmObjectPopup2::ExecuteKey(int solId, const std::string& title, const std::string& defaultPlace,
                                  const std::string& filterPlaces, QPoint point, TObjectData& data,
                                  TOnAllowNewObject onAllow, TBeforeCreateNewObject beforeCreate, QWidget* owner,
                                  TObjectNotify afterCancel, TObjectNotify afterPost) {
    std::string param, caption;
    return Execute(solId, title, defaultPlace, filterPlaces, point, data, false, param, caption, std::move(onAllow),
                   std::move(beforeCreate), owner, std::move(afterCancel), std::move(afterPost));
}

bool TfrmObjectPopup2::ExecuteData(int solId, const std::string& condition, const std::string& title,
                                   const std::string& defaultPlace, const std::string& filterPlaces, QPoint point,
                                   TObjectData& data, TOnAllowNewObject onAllow,
                                   TBeforeCreateNewObject beforeCreate, QWidget* owner, TObjectNotify afterCancel,
                                   TObjectNotify afterPost) {
    if (condition.empty())
        return ExecuteKey(solId, title, defaultPlace, filterPlaces, point, data, std::move(onAllow),
                          std::move(beforeCreate), owner, std::move(afterCancel), std::move(afterPost));
    SetDropDownKind(ddkDialog);
    SetSolId(solId);
    OnAllowNewObject = std::move(onAllow);
    BeforeCreateNewObject = std::move(beforeCreate);
    OwnerWindow = owner;
    AfterCancelObject = std::move(afterCancel);
    AfterPostObject = std::move(afterPost);
    // The condition is the caller's own SQL: it goes as it is inside the
    // filtered tree's statement, run as the session's user.
    DataCondition = condition;
    DefaultPlace = defaultPlace;
    if (!title.empty()) setWindowTitle(QString::fromStdString(title));
    InitKey = data.Key;
    AllowMacro = false;
    if (ShowAsDialog(nullptr, point.x(), point.y(), 0, 0) != mrOk) return false;
    return TakeChosenObject(data);
}

namespace {

// A picker of the call attached to the connection; false when it could not attach.
bool AttachPicker(TfrmObjectPopup2& picker, TConnectionRec* connection) {
    picker.SetConnection(connection);
    return picker.Connection() == connection && picker.Session() != nullptr;
}

int SessionSol(const TfrmObjectPopup2& picker) { return picker.Session() ? picker.Session()->SolIdValue() : 0; }

}  // namespace

bool SelectObjectKey(TConnectionRec* connection, QPoint point, TObjectData& data, const std::string& title,
                     const std::string& defaultPlace, const std::string& filterPlaces, TOnAllowNewObject onAllow,
                     TBeforeCreateNewObject beforeCreate, QWidget* owner, TObjectNotify afterCancel,
                     TObjectNotify afterPost) {
    if (!connection) return false;
    TfrmObjectPopup2 picker;
    if (!AttachPicker(picker, connection)) return false;
    TObjectData result = data;
    if (!picker.ExecuteKey(SessionSol(picker), title, defaultPlace, filterPlaces, point, result, std::move(onAllow),
                           std::move(beforeCreate), owner, std::move(afterCancel), std::move(afterPost)))
        return false;
    data = result;
    return true;
}

bool SelectObjectKeyAt(TConnectionRec* connection, QPoint point, TObjectData& data, const std::string& title,
                       const std::string& defaultPlace, const std::string& filterPlaces) {
    return SelectObjectKey(connection, point, data, title, defaultPlace, filterPlaces);
}

bool SelectObjectData(TConnectionRec* connection, QPoint point, TObjectData& data, const std::string& condition,
                      const std::string& title, const std::string& defaultPlace, const std::string& filterPlaces,
                      TOnAllowNewObject onAllow, TBeforeCreateNewObject beforeCreate, QWidget* owner,
                      TObjectNotify afterCancel, TObjectNotify afterPost) {
    if (!connection) return false;
    TfrmObjectPopup2 picker;
    if (!AttachPicker(picker, connection)) return false;
    TObjectData result = data;
    if (!picker.ExecuteData(SessionSol(picker), condition, title, defaultPlace, filterPlaces, point, result,
                            std::move(onAllow), std::move(beforeCreate), owner, std::move(afterCancel),
                            std::move(afterPost)))
        return false;
    data = result;
    return true;
}

bool SelectObjectDataAt(TConnectionRec* connection, QPoint point, TObjectData& data, const std::string& condition,
                        const std::string& title, const std::string& defaultPlace,
                        const std::string& filterPlaces) {
    return SelectObjectData(connection, point, data, condition, title, defaultPlace, filterPlaces);
}

}  // namespace kx
