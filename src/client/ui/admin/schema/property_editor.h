#pragma once
// TfrmProperty: the window in which an administrator creates or edits one
// property definition: name, kind, special kind, extension, array mode and
// flags, the check expressions of its values and its allowed values. One
// save sends the property document; a save under the window's own id waits
// for the server's answer before the window closes.
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "client/core/records/client_records.h"
#include "client/core/schema/property_document.h"
#include "client/ui/admin/schema/schema_list_drag.h"
#include "client/ui/admin/schema/schema_editor_form.h"
#include "client/ui/framework/qvc_form.h"

namespace kx {

struct TConnectionRec;
class TRegList;
class TRegListValue;

class TfrmProperty : public TSchemaEditorForm {
    Q_OBJECT
public:
    explicit TfrmProperty(QWidget* parent = nullptr);
    void SetConnection(TConnectionRec* connection) override;
    void ProcessStream(TPrcResponse& response) override;
    void AfterLanguageChange() override;

    void LoadProperty(const TPropertyData* data);
    void RequestProperty(const TRPL_KEY& key);
    void ChooseKind(int kind);
    void ApplySpecialLayout();

    bool HoldsUnsavedChanges() const override;
    void UpdateActions() override;
    void Post() override;

    // The values page.
    void AddValue();
    void DeleteSelectedValues();
    void MoveSelectedValues(bool up);
    void SortAll(int tag);
    std::vector<size_t> SelectedValueRows() const;
    void FillValues();

    // The code-list page: the types, the values of the chosen type.
    void ReadRegListTypes(const std::string& stream);
    void ReadRegList(const std::string& params, const std::string& stream);
    void RegListTypeChosen();
    void FillRegList();
    TRegList* CurrentRegList() const;
    void AddCodeListValue();
    void EditCodeListValue();
    void DeleteCodeListValues();
    bool RegListShown() const;

    // The value flags of the property, kept in the session's table.
    void FillFlagValues();
    void AddFlagValue();
    void DeleteFlagValue();
    void PickFlagColor(QTreeWidgetItem* item);

    // The themes page (3.x databases): the session's themes, checked where
    // the property has them.
    void ShowThemesPage();
    void CheckThemes(bool invert);

    TPropertyEditState State;
    // Change marks of the controls; the kind of a new property counts as changed.
    bool NameModified = false, ExtensionModified = false, NoteModified = false, ExprModified = false;
    bool KindTouched = false, SpecialTouched = false, ArrayTouched = false, EmptyTouched = false,
         FullTextTouched = false, FixedTouched = false, StateTouched = false;

    QWidget* pgGeneral;
    QWidget* pgConstraints;
    QWidget* pgValues;
    QLabel* imIconLarge;
    QTreeWidget* vstKind;
    QLabel* lbExtension;
    QLineEdit* edExtension;
    QComboBox* cbDefExtBarcode;
    QGroupBox* gbSpecialKind;
    QRadioButton* rbSpecialNone;
    QRadioButton* rbStoreCard;
    QRadioButton* rbInterval;
    QRadioButton* rbLabeledList;
    QRadioButton* rbRegList;
    QCheckBox* cbFlagEmpty;
    QCheckBox* cbFullText;
    QGroupBox* gbDataExpr;
    QLineEdit* edDataExprMsg;
    QPlainTextEdit* mDataExpr;
    QToolButton* sbDataExpr;
    QGroupBox* gbDataToExpr;
    QLineEdit* edDataToExprMsg;
    QPlainTextEdit* mDataToExpr;
    QToolButton* sbDataToExpr;
    QGroupBox* gbExtensionExpr;
    QLineEdit* edExtensionExprMsg;
    QPlainTextEdit* mExtensionExpr;
    QToolButton* sbExtensionExpr;
    QCheckBox* cbFixedValues;
    QWidget* pValues;
    TSchemaRowsTree* vstValues;
    QPlainTextEdit* mValueBinary;
    QComboBox* cbRegListType;
    QTreeWidget* vstRegList;
    QWidget* pgFlags;
    QTreeWidget* vstFlagValues;
    QWidget* pgThemes;
    QTreeWidget* vstThemes;
    QAction* acAddValue;
    QAction* acEditValue;
    QAction* acDelValue;
    QAction* acSortItemUp;
    QAction* acSortItemDown;
    QAction* acSortAll;
    QAction* acFlagAdd;
    QAction* acFlagDel;
    QAction* acFlagColor;

    bool FlagsChanged = false;
    // The theme checks of a 3.x property; they are shown but not saved.
    std::vector<TThemeCheckRow> Themes;

private:
    void CreateGeneralPage();
    void CreateConstraintsPage();
    void CreateValuesPage();
    void CreateFlagsPage();
    void CreateThemesPage();
    void ConnectControls();
    void ConnectValues();
    void ConnectRegList();
    void ConnectFlags();
    void ConnectThemes();
    void ReadThemes(const std::string& stream);
    void FlagEdited(QTreeWidgetItem* item, int column);
    void FocusFlagRow(int entry);
    // Code lists edited here and not saved are read again on their next use.
    void ForgetUnsavedRegLists();
    void DoClose(TCloseAction& action) override;
    // The save's answer came (or went to the list): the window closes.
    void SaveLanded() override;
    void AfterFailedAnswer() override { FillValues(); }
    void ReadValues(const std::string& stream);
    void ValueEdited(QTreeWidgetItem* item, int column);
    // The document part of the focused value, shown and typed into.
    void ShowValueBinary();
    void ValueBinaryTyped();
    void OpenExpressionEditor(QPlainTextEdit* memo);

    QButtonGroup* specialGroup_;
    bool fillingValues_ = false;
    bool fillingFlags_ = false;
    bool fillingRegTypes_ = false;
    std::set<int32_t> editedRegLists_;
    std::optional<int32_t> postedRegList_;
    bool postedReload_ = false;
};

TfrmProperty* ShowPropertyEditor(const TPropertyData* property, uint8_t mode, TConnectionRec* connection,
                                 const std::string& replyRequester, const TRPL_KEY* key);
TfrmProperty* FindPropertyEditor(TConnectionRec* connection, const TRPL_KEY& key);
// The open property editors of the session that show the code list of that
// type fill their trees again from the cache, or ask for the list again.
void RefillRegListEditors(TKartexOpenDatabase& session, int32_t type);

}  // namespace kx
