#pragma once
// TSelectObjectEdit: the edit of user forms that links a record to an
// object. Its drop-down is the object picker; scripts drive it through its
// named properties, read the choice (SelectedData) and whether the empty
// value was chosen (Cleared).
#include <string>

#include "client/ui/pickers/object_popup.h"
#include "common/ui/controls/dd_edit.h"

namespace kx {

// The record the edit hands out, as scripts see it.
struct TBaseObjectData {
    int sol_id = 0, object_id = 0, parent_id = 0, csol_id = 0, class_id = 0, icon_id = 0;
    std::string DisplayName, ObjectName;
    int State_flag = 0, System_Flag = 0;
    TDateTime Last_Update = 0, Located = 0;
};
TBaseObjectData BaseObjectDataOf(const TObjectData& data);

class TSelectObjectEdit : public TKxCustomDropDownEdit {
    Q_OBJECT
    Q_PROPERTY(int InitKey_DB READ InitKey_DB WRITE SetInitKey_DB)
    Q_PROPERTY(int InitKey_ID READ InitKey_ID WRITE SetInitKey_ID)
    Q_PROPERTY(QString InitText READ InitTextQ WRITE SetInitTextQ)
    Q_PROPERTY(QString DlgTitle READ DlgTitle WRITE SetDlgTitle)
    Q_PROPERTY(QString DefaultPlace READ DefaultPlace WRITE SetDefaultPlace)
    Q_PROPERTY(QString FilterPlaces READ FilterPlaces WRITE SetFilterPlaces)
    Q_PROPERTY(QString DataCondition READ DataCondition WRITE SetDataCondition)
    Q_PROPERTY(bool Cleared READ GetCleared)
public:
    explicit TSelectObjectEdit(QWidget* parent = nullptr);
    ~TSelectObjectEdit() override;

    int InitKey_DB() const;
    int InitKey_ID() const;
    void SetInitKey_DB(int value);
    void SetInitKey_ID(int value);
    QString InitTextQ() const { return QString::fromStdString(InitText()); }
    void SetInitTextQ(const QString& text) { SetInitText(text.toStdString()); }
    QString DlgTitle() const;
    void SetDlgTitle(const QString& text);
    QString DefaultPlace() const;
    void SetDefaultPlace(const QString& text);
    QString FilterPlaces() const;
    void SetFilterPlaces(const QString& text);
    QString DataCondition() const;
    void SetDataCondition(const QString& text);
    void SetOnAllowNewObject(TOnAllowNewObject handler);
    // Also binds the new button: it runs the picker's new object while the
    // event is assigned.
    void SetBeforeCreateNewObject(TBeforeCreateNewObject handler);
    void SetAfterCancelObject(TObjectNotify handler);
    void SetAfterPostObject(TObjectNotify handler);
    TObjectNotify OnClearObject;

    void Clear() override;
    void GetObjectData(TBaseObjectData& data) const;
    TBaseObjectData SelectedData() const;
    bool GetCleared() const;
    // A value was chosen (the picker holds a record).
    bool ValueSet() const;
    TfrmObjectPopup2* Picker() const;

protected:
    void CreatePopup() override;
};

}  // namespace kx
