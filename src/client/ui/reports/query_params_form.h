#pragma once
// TfrmKxdQryPrm: the parameters of a report's query, built from the server's
// parameter document: memos, date and time pickers, combo boxes, radio
// groups, check lists and picker edits by type and enumeration style. OK
// validates numbers first; the last values are remembered per template and
// database.
#include <functional>

#include "client/ui/reports/params_form_base.h"
#include "common/templates/reports/query_param.h"
#include "common/templates/template_header.h"

class QListWidget;

namespace kx {

class TfrmKxdQryPrm : public TParamsFormBase {
    Q_OBJECT
public:
    TfrmKxdQryPrm(TConnectionRec* connection, TQueryParamList& list, const TTemplateStorage& storage,
                  const StringList& values, const std::string& desktopFile = {}, QWidget* parent = nullptr);

    // Validates and takes the values back (pickers split); false keeps the
    // form open after showing why.
    bool TakeValues();
    void accept() override;

    // The input of each parameter (nullptr where none); the picker edits
    // hold their key text in the property "key".
    std::vector<QWidget*> Inputs;
    // A picker's choice: key text "db,id" (in: the current one) and shown
    // name; false when cancelled. The connection's pickers when unset.
    std::function<bool(const TQueryParam&, std::string& key, std::string& text)> OnPick;
    // Validation and other errors; MsgBox when unset.
    std::function<void(const std::string& text, const std::string& detail)> ShowError;

private:
    QWidget* CreateInput(TQueryParam& param);
    QWidget* CreateEnumInput(TQueryParam& param);
    QWidget* CreatePickerInput(TQueryParam& param);
    void TakeValue(TQueryParam& param, QWidget* input);
    std::string InvalidNumber(const TQueryParam& param, QWidget* input) const;

    TQueryParamList& list_;
    TConnectionRec* connection_;
};

// Style 4: checking one item unchecks the others.
void KeepSingleCheck(QListWidget* list, int checkedRow);

bool ShowQueryParamsForm(TConnectionRec* connection, TQueryParamList& list, const TTemplateStorage& storage,
                         const StringList& values);

}  // namespace kx
