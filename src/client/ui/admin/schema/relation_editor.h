#pragma once
// TfrmRelation: the window in which an administrator creates or edits one
// relation definition: name, note, direction, array mode, required flag, the
// properties every link of the relation carries (each with its default
// value) and, on 3.x databases, its themes. Which classes it connects is the
// class editors' business.
#include <string>

#include "client/core/records/client_records.h"
#include "client/core/schema/relation_document.h"
#include "client/ui/admin/schema/schema_list_drag.h"
#include "client/ui/admin/schema/schema_editor_form.h"
#include "client/ui/framework/qvc_form.h"

namespace kx {

struct TConnectionRec;

class TfrmRelation : public TSchemaEditorForm {
    Q_OBJECT
public:
    explicit TfrmRelation(QWidget* parent = nullptr);
    void SetConnection(TConnectionRec* connection) override;
    void ProcessStream(TPrcResponse& response) override;
    void AfterLanguageChange() override;

    // Fills the window from a relation record, or blank for a new one.
    void LoadRelation(const TRelationData* data);
    void RequestRelation(const TRPL_KEY& key);
    void LoadThemes();

    bool HoldsUnsavedChanges() const override;
    void UpdateActions() override;
    void Post() override;
    void AddProperty(const TPropertyData& picked);
    void DropProperties(const std::vector<TPropertyData>& rows);
    void RemoveSelectedProperties();
    void EditDefaultValue();
    std::vector<TPropertyData> SelectedProperties() const;
    QTreeWidgetItem* ItemOfKey(const TRPL_KEY& key) const;

    TRelationEditState State;
    bool NameModified = false, NoteModified = false;
    bool BidiTouched = false, EmptyTouched = false, ArrayTouched = false, StateTouched = false;

    QWidget* tsGeneral;
    QWidget* tsProperties;
    QWidget* tsThemes;
    QCheckBox* cbBidirectional;
    QCheckBox* cbFlagEmpty;
    TSchemaRowsTree* vstProperties;
    TSchemaRowsTree* vstThemes;

private:
    void CreateGeneralPage();
    void CreateListPages();
    void ConnectControls();
    void FillProperties();
    void FillThemes();
    void PickProperty();
    void AfterFailedAnswer() override { FillProperties(); }
};

// Opens a relation editor: on the record, else on the relation of the key
// (loaded from the server), else a blank new relation. An open editor of the
// same connection and key is brought to the front instead.
TfrmRelation* ShowRelationEditor(const TRelationData* relation, uint8_t mode, TConnectionRec* connection,
                                 const std::string& replyRequester, const TRPL_KEY* key);
TfrmRelation* FindRelationEditor(TConnectionRec* connection, const TRPL_KEY& key);

}  // namespace kx
