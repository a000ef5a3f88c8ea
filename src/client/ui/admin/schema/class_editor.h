#pragma once
// TfrmClass: the window in which an administrator creates or edits one
// class: its general fields, the properties and relations its objects carry
// (with per-class defaults and checks), its themes (3.x) and the classes
// allowed under its objects (4.x). Everything it shows comes from replies;
// one save sends the whole class as one document and closes the window once
// the server has answered.
#include <QPoint>
#include <QString>

#include <string>

#include "client/core/records/client_records.h"
#include "client/core/schema/class_save_document.h"
#include "client/ui/admin/schema/schema_list_drag.h"
#include "client/ui/admin/schema/schema_editor_form.h"
#include "client/ui/framework/qvc_form.h"
#include "common/ui/model/component_model.h"

namespace kx {

struct TConnectionRec;

class TfrmClass : public TSchemaEditorForm {
    Q_OBJECT
public:
    explicit TfrmClass(QWidget* parent = nullptr);
    void SetConnection(TConnectionRec* connection) override;
    void ProcessCommand(TPrcResponse& response) override;
    void ProcessStream(TPrcResponse& response) override;
    void AfterLanguageChange() override;
    void GetDesktopProperties(StringList& paths, bool& isVisible) override;

    // Fills the window from a class record, or clears it for a new class.
    void LoadClass(const TClassData* data);
    // Asks the server for the class of the key (the window waits disabled).
    void RequestClass(const TRPL_KEY& key);
    // A new class under parent: its icon and naming rule are taken over.
    void StartUnder(const TClassData& parent);
    void ShowIcon();
    // A chosen or dropped icon: taken when it is one and another than the class's.
    bool ApplyIcon(const TRPL_KEY& key);
    void LoadThemes();

    bool HoldsUnsavedChanges() const override;
    bool SaveQuestionNamesWindow() const override { return true; }
    void UpdateActions() override;
    void Post() override;

    // The list operations of the pages (also the handlers of the actions).
    void AddProperty(const TPropertyData& picked);
    void AddRelation(const TRelationData& picked);
    void AddValidChild(const TClassData& picked);
    void RemoveSelectedProperties();
    void RemoveSelectedRelations();
    void RemoveSelectedChildren();
    void SetAnyValidChildren(bool any);
    void ChooseTreeDisplay(bool single);
    void EditDefaultValues();
    // Drops of another schema list's rows (their tag says what they are).
    void DropProperties(const std::vector<TPropertyData>& rows);
    void DropRelations(const std::vector<TRelationData>& rows);
    // The large icon takes drops of icons and opens the icon picker on a click.
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The rows selected in the property or relation list, as records.
    std::vector<TPropertyData> SelectedProperties() const;
    std::vector<TRelationData> SelectedRelations() const;
    // The row of the list item, -1 for none.
    int PropRowOf(const QTreeWidgetItem* item) const;
    int RelRowOf(const QTreeWidgetItem* item) const;
    QTreeWidgetItem* PropItemOfKey(const TRPL_KEY& key) const;
    QTreeWidgetItem* RelItemOfKey(const TRPL_KEY& key) const;

    TClassEditState State;

    QWidget* tsGeneral;
    QWidget* tsProperties;
    QWidget* tsStoreCard;
    QWidget* tsRelations;
    QWidget* tsThemes;
    QWidget* tsClassChildren;
    QLabel* lbDefObjName;
    QLineEdit* edDefObjName;
    QCheckBox* cbFixedName;
    QCheckBox* cbNoName;
    QCheckBox* cbFlagSecured;
    QGroupBox* gbTreeDisplay;
    QRadioButton* rbTreeGeneral;
    QRadioButton* rbTreeSingle;
    QLineEdit* edPath;
    QLabel* imIconLarge;
    QToolButton* sbChangeIcon;

    TSchemaRowsTree* vstProperties;
    QWidget* pPropDetail;
    QLabel* lbDataInfo;
    QLabel* lbDefData;
    QLineEdit* edDefData;
    QLabel* lbDefDataTo;
    QLineEdit* edDefDataTo;
    QLabel* lbDefExtension;
    QLineEdit* edDefExtension;
    QComboBox* cbDefExtBarcode;
    QWidget* pFlagEmpty;
    QCheckBox* cbFlagEmpty;
    QWidget* pExprInfo;
    QLabel* lbDataInfo2;
    QTabWidget* pgExpr;
    QPlainTextEdit* mDataExpr;
    QLineEdit* edDataExprMsg;
    QPlainTextEdit* mDataToExpr;
    QLineEdit* edDataToExprMsg;
    QPlainTextEdit* mExtensionExpr;
    QLineEdit* edExtensionExprMsg;
    QToolButton* sbDataExpr;
    QToolButton* sbDataToExpr;
    QToolButton* sbExtensionExpr;

    TSchemaRowsTree* vstRelations;
    QWidget* pRelDetail;
    QGroupBox* gbRelArrayKind;
    QRadioButton* rbRelArrayDefault;
    QRadioButton* rbRelArrayArray;
    QRadioButton* rbRelArraySingle;
    QRadioButton* rbRelSingleNull;
    QWidget* pRelFlagEmpty;
    QCheckBox* cbRelFlagEmpty;

    TSchemaRowsTree* vstThemes;
    TSchemaRowsTree* vstValidChildren;
    QToolButton* cbAnyValidChildren;
    QToolButton* tbAddClass;

    QAction* acAddRel;
    QAction* acDelRel;
    QAction* acChangeIcon;
    QAction* acAddClass;
    QAction* acDelClass;

private:
    void CreateGeneralPage();
    void CreatePropertiesPage();
    void CreatePropertyDetail(QWidget* parent);
    void CreateRelationsPage();
    void CreateThemesPage();
    void CreateChildrenPage();
    void CreateActions();
    void ConnectGeneral();
    void ConnectDetails();

    void ShowNewerFeatures(bool shown);
    void RequestLists(const TRPL_KEY& key, uint8_t mark);
    void ReadProperties(const std::string& stream);
    void ReadRelations(const std::string& stream);
    void ReadThemes(const std::string& stream);
    void ReadValidChildren(const std::string& stream);
    void AfterReplyArrived() override { ShowEmptyTexts(); }
    void SaveLanded() override;
    std::string ReadableFailure(const std::string& text) const override;

    void FillProperties();
    void FillRelations();
    void FillChildren();
    void FillThemes();
    void ShowEmptyTexts();
    void PropertyFocusChanged();
    void RelationFocusChanged();
    void PropsDetailChange(QObject* sender);
    void ExprChange(QObject* sender);
    void RelsDetailChange(QObject* sender);
    void OpenExpressionEditor(QPlainTextEdit* memo);
    void ThemeChecked(QTreeWidgetItem* item);
    void ChangeIcon();
    void PickProperty();
    void PickRelation();
    void PickValidChild();

    TPropertyData* FocusedProperty(int* row = nullptr);
    TRelationData* FocusedRelation(int* row = nullptr);

    QButtonGroup* relArrayGroup_;
    bool propGuard_ = false;
    bool relGuard_ = false;
    bool filling_ = false;
    bool postAfterUpdate_ = false;
};

// Opens a class editor: on the given class record, else on the class of the
// key (loaded from the server), else a new class under parent (or at the
// root). The window closes at once without a connection.
TfrmClass* ShowClassEditor(const TClassData* parentData, const TClassData* classData, uint8_t mode,
                           TConnectionRec* connection, const TRPL_KEY* key, const std::string& replyRequester);
// The open class editor of that connection and key, or null.
TfrmClass* FindClassEditor(TConnectionRec* connection, const TRPL_KEY& key);

}  // namespace kx
