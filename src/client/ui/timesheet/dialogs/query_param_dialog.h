#pragma once
// TfrmQryPrmDlg: the modal dialog in which the designer of a time sheet
// defines one parameter: identifier and caption, kind, default value,
// display formats and an optional list of values to choose from.
#include <QDialog>
#include <QPoint>

#include "common/templates/reports/query_param.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace kx {

class TfrmQryPrmDlg : public QDialog {
    Q_OBJECT
public:
    explicit TfrmQryPrmDlg(QWidget* parent = nullptr);

    void Fill(const TQueryParam& param);
    // The dialog's state into param (OK); the fields it does not show stay.
    void WriteBack(TQueryParam& param) const;
    // Top right corner at point, kept on the screen.
    void PlaceAt(QPoint point);

    void cbKindChange();
    void cbEnumsChange();
    void cbEnumStyleChange();
    void edIDChange();
    void edIDExit();
    void acAddValueExecute();
    void acEditValueExecute();
    void acEditLabelExecute();
    void acDelValueExecute();
    void acDelValueUpdate();

    QTabWidget* pcMain;
    QWidget *tsGeneral, *tsAdvanced;
    QLabel *lbPage, *lbPageHint, *lbFormat, *lbDTFormat, *lbDTHelper, *lbEnumStyle, *lbValues, *lbEnumSetHeight;
    QLineEdit *edID, *edName, *edDescr, *edValue, *edValueAlias, *edFormat, *edDTFormat, *edEnumSetHeight;
    QComboBox *cbKind, *cbDTHelper, *cbEnums, *cbEnumStyle;
    QCheckBox* cbHidden;
    QTreeWidget* lvValues;
    QPushButton *sbOK, *sbCancel;
    QAction *acAddValue, *acEditValue, *acEditLabel, *acDelValue;

private:
    void CreateGeneralPage();
    void CreateAdvancedPage();
    void CreateValueActions();
    void ApplyTexts();
    QTreeWidgetItem* AddValueRow(const TQueryParamEnum& value);
    // Enter and Esc end an in-place edit of a value instead of the dialog.
    void SetValueEditing(bool editing);
};

// Shows the dialog for param with its top right corner at point; true and
// param changed on OK, false and param unchanged on Cancel.
bool EditQueryParam(TQueryParam& param, QPoint point);

}  // namespace kx
