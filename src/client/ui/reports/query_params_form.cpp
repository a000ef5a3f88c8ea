/*
 * Turns a list of query parameters into a dialog of input controls and, on OK, writes the entries
 * back into that list. The constructor resolves macros, overlays remembered texts and creates the
 * controls; Inputs runs parallel to list_ by index, with a null entry where a parameter has no
 * control. TakeValues checks numbers first, then fills a copy of the list and an ini document, and
 * stores both only if no value failed. Picker parameters are split last, because that renames and
 * appends entries and so ends the index match with Inputs. The caller's list is held by reference
 * and must outlive the form.
 */
#include "client/ui/reports/query_params_form.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "client/core/options/kartex_conf.h"
#include "client/ui/reports/query_param_pickers.h"
#include "client/ui/reports/report_params_answer.h"
#include "common/files/ini_file.h"
#include "common/language/language_manager.h"
#include "common/text/str_utils.h"
#include "common/ui/controls/date_time_picker_ex.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/ui/model/component_model.h"

namespace kx {

namespace {

constexpr int kQueryParamMaxLength = 4000;

bool IsNumberType(const TQueryParam& param) { return param.Type == qptInteger || param.Type == qptFloat; }

// Pickers are excluded because they remember a key and a shown name under two entries of their
// own, and check lists because their state is a set of marks rather than one text.
bool TakesRememberedText(const TQueryParam& param) {
    return !IsPickerParam(param) && param.EnumStyle != qesSet && param.EnumStyle != qesSetOne;
}

// The parameter's own format wins over the configured ones. The system's short date format stands
// in only for an empty configured date format; a date and time joins both parts with a space, so
// "d.M.yyyy" and "H:mm" give "d.M.yyyy H:mm".
std::string PickerFormat(const TQueryParam& param) {
    if (!param.DtFormat.empty()) return param.DtFormat;
    const TKartexConf& conf = KartexConf();
    const std::string date = conf.DateFormat.empty() ? SystemShortDateFormat() : conf.DateFormat;
    if (param.Type == qptDate) return date;
    if (param.Type == qptTime) return conf.TimeFormat;
    return date + " " + conf.TimeFormat;
}

// The memo separates lines with a bare "\n" while parameter values use "\r\n"; CreateInput does
// the opposite replacement when it fills the memo.
std::string MemoText(const QPlainTextEdit* memo) {
    return memo->toPlainText().replace('\n', "\r\n").toStdString();
}

}  // namespace

// Does not check checkedRow itself, so the caller must have done that; -1 would clear the whole
// list. Signals are blocked because each setCheckState would otherwise emit itemChanged and
// re-enter the handler that calls this.
void KeepSingleCheck(QListWidget* list, int checkedRow) {
    const QSignalBlocker block(list);
    for (int i = 0; i < list->count(); ++i)
        if (i != checkedRow) list->item(i)->setCheckState(Qt::Unchecked);
}

TfrmKxdQryPrm::TfrmKxdQryPrm(TConnectionRec* connection, TQueryParamList& list, const TTemplateStorage& storage,
                             const StringList& values, const std::string& desktopFile, QWidget* parent)
    : TParamsFormBase(QueryParamsSection(storage.Location, connection), desktopFile, parent),
      list_(list),
      connection_(connection) {
    setObjectName("frmKxdQryPrm");
    setWindowTitle(ToQString(LangConst("QRY_PARAMS_CAPTION", "Parametry dotazu")));
    lbPage->setText(windowTitle());
    RestorePlacement();
    // Must run before the loop, so that controls show resolved defaults and a remembered text can
    // still replace them. Like the remembered texts, the results go straight into the caller's
    // list and stay there after a cancel.
    ResolveQueryParamMacros(list_, values);
    const TIniDocument ini = LoadIni();
    for (TQueryParam& param : list_) {
        // The null entry keeps Inputs aligned with list_. The items of such a parameter come from
        // the caller's selection, not from this dialog.
        if (param.Special == "MULTI") {
            Inputs.push_back(nullptr);
            continue;
        }
        if (TakesRememberedText(param)) {
            std::string remembered = ini.ReadString(Section, param.Name, "");
            if (param.Type == qptText) remembered = DecodeParamLines(remembered);
            // An empty text cannot be told from a missing entry, so the default stays; a value the
            // user cleared therefore comes back as the default next time.
            if (!remembered.empty()) {
                try {
                    SetQueryParamText(param, remembered);
                } catch (const std::exception&) {
                    // A remembered text that no longer fits is ignored.
                }
            }
        }
        QWidget* input = CreateInput(param);
        Inputs.push_back(input);
        // A type or enumeration style without a control yields null; TakeValues then skips the
        // parameter and its value passes through unchanged.
        if (input) {
            input->setObjectName(ToQString(param.Name));
            // A blank alias falls back to the name as the label. Hidden parameters have an input
            // too, so their values are still taken and remembered on OK.
            AddRow(param.Description, TrimWhiteSpace(param.Alias).empty() ? param.Name : param.Alias, input,
                   !param.Hidden);
        }
    }
    Arrange();
    // isVisibleTo is needed because the dialog is not shown yet and isVisible would be false for
    // every input. Picker rows are passed over: their container is a plain QWidget, which has no
    // focus policy by default.
    for (QWidget* input : Inputs)
        if (input && input->isVisibleTo(this) && input->focusPolicy() != Qt::NoFocus) {
            input->setFocus();
            break;
        }
}

// The picker test comes before the switch because Special decides there, whatever Type says.
QWidget* TfrmKxdQryPrm::CreateInput(TQueryParam& param) {
    if (IsPickerParam(param)) return CreatePickerInput(param);
    switch (param.Type) {
    case qptText:
    case qptSql: {
        auto* memo = new QPlainTextEdit;
        memo->setLineWrapMode(QPlainTextEdit::NoWrap);
        memo->setTabChangesFocus(true);
        memo->setPlainText(ToQString(param.Value).replace("\r\n", "\n"));
        memo->setFixedHeight(85);
        return memo;
    }
    case qptDate:
    case qptTime:
    case qptDateTime: {
        auto* picker = new TDateTimePickerEx;
        picker->TimeKind = param.Type == qptTime;
        picker->SetFormatString(PickerFormat(param));
        const TDateTime value = QueryParamAsFloat(param);
        // Zero counts as unset only when Value is empty, and the picker then starts at the current
        // time. A non-empty Value that converts to 0, such as midnight for a time, is shown as it
        // is.
        picker->SetDateTime(value != 0 || !param.Value.empty() ? value : Now());
        if (param.DtHelper == 1) picker->setCalendarPopup(false);
        picker->setProperty("fixedWidth", param.Type == qptTime ? 64 : 121);
        picker->setFixedHeight(21);
        return picker;
    }
    case qptString:
    case qptInteger:
    case qptFloat:
        if (!param.EnumItems.empty()) return CreateEnumInput(param);
        {
            auto* combo = new QComboBox;
            combo->setEditable(true);
            combo->setEditText(ToQString(QueryParamDisplayText(param)));
            combo->setFixedHeight(21);
            return combo;
        }
    default:
        return nullptr;
    }
}

QWidget* TfrmKxdQryPrm::CreateEnumInput(TQueryParam& param) {
    int selected = -1;
    // If several items are marked, the first one wins; -1 means that none is.
    for (size_t i = 0; i < param.EnumItems.size(); ++i)
        if (param.EnumItems[i].Selected && selected < 0) selected = int(i);
    switch (param.EnumStyle) {
    case qesSimple:
    case qesFixed: {
        auto* combo = new QComboBox;
        combo->setEditable(param.EnumStyle == qesSimple);
        for (const TQueryParamEnum& item : param.EnumItems) combo->addItem(ToQString(item.Text));
        // An editable combo can show a value outside its items, so the parameter's own text is
        // used when nothing is marked. It is set after the items are added, since filling an empty
        // combo makes its first row current. A fixed combo cannot show foreign text and falls back
        // to row 0.
        if (param.EnumStyle == qesSimple && selected < 0)
            combo->setEditText(ToQString(QueryParamDisplayText(param)));
        else
            combo->setCurrentIndex(std::max(selected, 0));
        combo->setFixedHeight(21);
        return combo;
    }
    case qesRadio: {
        auto* group = new QGroupBox(ToQString(" " + param.Alias + " "));
        auto* layout = new QVBoxLayout(group);
        auto* buttons = new QButtonGroup(group);
        for (size_t i = 0; i < param.EnumItems.size(); ++i) {
            auto* radio = new QRadioButton(ToQString(param.EnumItems[i].Text), group);
            // The button id is the item's index, which lets the preselection below look the button
            // up by index.
            buttons->addButton(radio, int(i));
            layout->addWidget(radio);
        }
        // With no marked item the first button is checked, so the exclusive group starts with a
        // choice and TakeValue finds a value.
        if (auto* first = buttons->button(std::max(selected, 0))) first->setChecked(true);
        // Room for each row plus the frame: three items at a font height of 16 give 3 * (16 + 16)
        // + 16 = 112 pixels.
        group->setFixedHeight(int(param.EnumItems.size()) * (group->fontMetrics().height() + 16) + 16);
        return group;
    }
    case qesSet:
    case qesSetOne: {
        auto* list = new QListWidget;
        for (const TQueryParamEnum& item : param.EnumItems) {
            auto* row = new QListWidgetItem(ToQString(item.Text), list);
            row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
            row->setCheckState(item.Selected ? Qt::Checked : Qt::Unchecked);
        }
        // Several marks may arrive from the definition, so they are reduced to the first before
        // the handler is connected. No mark at all is allowed, both at the start and after the
        // user unchecks the current item.
        if (param.EnumStyle == qesSetOne) {
            int first = -1;
            for (int i = 0; i < list->count(); ++i)
                if (list->item(i)->checkState() == Qt::Checked && first < 0) first = i;
            if (first >= 0) KeepSingleCheck(list, first);
            // itemChanged also fires for an uncheck, which must not clear anything; only a new
            // check removes the others.
            connect(list, &QListWidget::itemChanged, list, [list](QListWidgetItem* item) {
                if (item->checkState() == Qt::Checked) KeepSingleCheck(list, list->row(item));
            });
        } else {
            list->setContextMenuPolicy(Qt::ActionsContextMenu);
            auto* all = new QAction(ToQString(LangConst("QRY_SELECTALL", "Vybrat vše")), list);
            auto* invert = new QAction(ToQString(LangConst("QRY_INVERTSEL", "Obrátit výběr")), list);
            connect(all, &QAction::triggered, list, [list] {
                for (int i = 0; i < list->count(); ++i) list->item(i)->setCheckState(Qt::Checked);
            });
            connect(invert, &QAction::triggered, list, [list] {
                for (int i = 0; i < list->count(); ++i)
                    list->item(i)->setCheckState(list->item(i)->checkState() == Qt::Checked ? Qt::Unchecked
                                                                                           : Qt::Checked);
            });
            list->addActions({all, invert});
        }
        // sizeHintForRow gives -1 for a missing row, hence the font height as fallback. With a row
        // height of 18 and three items the list becomes 3 * (18 + 2) + 4 = 64 pixels high, unless
        // EnumSetHeight sets a positive height.
        const int rowHeight = list->sizeHintForRow(0) > 0 ? list->sizeHintForRow(0) : list->fontMetrics().height();
        list->setFixedHeight(param.EnumSetHeight > 0 ? param.EnumSetHeight
                                                     : int(param.EnumItems.size()) * (rowHeight + 2) + 4);
        return list;
    }
    default:
        return nullptr;
    }
}

// The key lives in the container's "key" property and the read-only edit shows just the name;
// TakeValue later reads the property, not the edit.
QWidget* TfrmKxdQryPrm::CreatePickerInput(TQueryParam& param) {
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* edit = new QLineEdit(box);
    edit->setObjectName("edit");
    edit->setReadOnly(true);
    edit->setMaxLength(kQueryParamMaxLength);
    const std::string key = Remembered(param.Name);
    box->setProperty("key", ToQString(key.empty() ? param.Value : key));
    edit->setText(ToQString(Remembered(param.Name + "_Text")));
    auto* button = new QToolButton(box);
    button->setText("...");
    button->setFixedSize(22, 21);
    layout->addWidget(edit, 1);
    layout->addWidget(button);
    // Alt+Down in the edit opens the picker as the button does.
    auto* open = new QAction(edit);
    open->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Down));
    // The shortcut fires only while this edit has focus. A window-wide context would make Alt+Down
    // ambiguous as soon as the form holds two pickers.
    open->setShortcutContext(Qt::WidgetShortcut);
    edit->addAction(open);
    connect(open, &QAction::triggered, button, &QToolButton::click);
    box->setFixedHeight(21);
    // Works only if param is an element of list_ itself, not a copy. The click handler captures
    // the index because a reference could dangle once TakeValues moves a new list into list_.
    const size_t index = size_t(&param - list_.data());
    connect(button, &QToolButton::clicked, this, [this, box, edit, button, index] {
        // The current key goes in as the starting choice. On cancel the property and the edit both
        // stay as they were, so key and name change together.
        std::string chosenKey = box->property("key").toString().toStdString(), chosenText;
        const bool chosen = OnPick ? OnPick(list_[index], chosenKey, chosenText)
                                   : PickQueryParamValue(connection_, button->mapToGlobal(button->rect().bottomRight()),
                                                         list_[index], chosenKey, chosenText);
        if (!chosen) return;
        box->setProperty("key", ToQString(chosenKey));
        edit->setText(ToQString(chosenText));
    });
    return box;
}

// Returns the label to show in the error message, or an empty string when there is nothing to
// object to. Inputs other than combos, non-numeric types and parameters with a Special pass
// unchecked.
std::string TfrmKxdQryPrm::InvalidNumber(const TQueryParam& param, QWidget* input) const {
    auto* combo = qobject_cast<QComboBox*>(input);
    if (!combo || !IsNumberType(param) || !param.Special.empty()) return {};
    // A text that matches an item is not parsed as a number, because TakeValue then stores the
    // item's Value instead of the text.
    if (combo->isEditable() && combo->findText(combo->currentText()) < 0 &&
        !IsValidQueryParamText(param, combo->currentText().toStdString()))
        return param.Alias.empty() ? param.Name : param.Alias;
    return {};
}

// Dispatches on the control's class rather than on Type. A picker's container matches none of the
// casts, which is why its branch comes last.
void TfrmKxdQryPrm::TakeValue(TQueryParam& param, QWidget* input) {
    if (auto* memo = qobject_cast<QPlainTextEdit*>(input)) {
        if (param.Type == qptText) param.Value = MemoText(memo);
    } else if (auto* picker = qobject_cast<TDateTimePickerEx*>(input)) {
        SetQueryParamDateTime(param, picker->DateTime());
    } else if (auto* combo = qobject_cast<QComboBox*>(input)) {
        const int item = combo->findText(combo->currentText());
        // A match stores the item's Value, not its caption: text "Yes" with value "1" yields "1".
        // The size check matters because an editable combo can gain rows the user typed, beyond
        // EnumItems; those are handled as free text.
        if (item >= 0 && item < int(param.EnumItems.size())) {
            for (size_t i = 0; i < param.EnumItems.size(); ++i) param.EnumItems[i].Selected = int(i) == item;
            param.Value = param.EnumItems[size_t(item)].Value;
        } else {
            SetQueryParamText(param, combo->currentText().toStdString());
        }
    } else if (auto* group = qobject_cast<QGroupBox*>(input)) {
        // Relies on findChildren returning the buttons in creation order, which is the order of
        // EnumItems.
        const auto radios = group->findChildren<QRadioButton*>();
        for (int i = 0; i < radios.size() && i < int(param.EnumItems.size()); ++i) {
            param.EnumItems[size_t(i)].Selected = radios[i]->isChecked();
            if (radios[i]->isChecked()) param.Value = param.EnumItems[size_t(i)].Value;
        }
    } else if (auto* list = qobject_cast<QListWidget*>(input)) {
        // A check list changes only the Selected flags; Value is left alone.
        for (int i = 0; i < list->count() && i < int(param.EnumItems.size()); ++i)
            param.EnumItems[size_t(i)].Selected = list->item(i)->checkState() == Qt::Checked;
    } else if (IsPickerParam(param)) {
        param.Value = input->property("key").toString().toStdString();
    }
}

bool TfrmKxdQryPrm::TakeValues() {
    // All bad parameters are collected before reporting, so the user sees them in one message, one
    // label per line.
    std::string invalid;
    for (size_t i = 0; i < list_.size(); ++i) {
        const std::string alias = Inputs[i] ? InvalidNumber(list_[i], Inputs[i]) : std::string();
        if (!alias.empty()) invalid += (invalid.empty() ? "" : "\r\n") + alias;
    }
    const auto error = [this](const std::string& text, const std::string& detail, int icon) {
        if (ShowError) return ShowError(text, detail);
        MsgBox(text, LangConst("MT_ERROR", "Chyba"), MB_OK | icon, detail);
    };
    if (!invalid.empty()) {
        error(LangConst("MT_QUERYPARAMFILL", "Chybně vyplněné parametry:") + "\r\n" + invalid, {}, MB_ICONWARNING);
        return false;
    }
    // Work goes into a copy and an unsaved ini document, so a value that throws halfway leaves
    // both list_ and the remembered values untouched.
    TQueryParamList taken = list_;
    TIniDocument ini = LoadIni();
    try {
        for (size_t i = 0; i < taken.size(); ++i) {
            if (!Inputs[i]) continue;
            TQueryParam& param = taken[i];
            TakeValue(param, Inputs[i]);
            if (IsPickerParam(param)) {
                Remember(ini, param.Name, param.Value);
                Remember(ini, param.Name + "_Text",
                         Inputs[i]->findChild<QLineEdit*>("edit")->text().toStdString());
            } else if (TakesRememberedText(param)) {
                // The display text is remembered rather than Value, since the constructor feeds it
                // back through SetQueryParamText. Multi-line text is encoded here and decoded
                // there.
                const std::string shown = QueryParamDisplayText(param);
                Remember(ini, param.Name, param.Type == qptText ? EncodeParamLines(shown) : shown);
            }
        }
    } catch (const std::exception& e) {
        error(LangConst("MT_COMMONERROR", "Chyba"), e.what(), MB_ICONERROR);
        return false;
    }
    SavePlacement(ini);
    SaveIni(ini);
    // Has to follow the loop: the remembered entries use the original names, and the loop needs
    // the index match with Inputs.
    SplitPickerParams(taken);
    list_ = std::move(taken);
    return true;
}

// The dialog closes only if the values were taken; otherwise it stays open with the user's
// entries.
void TfrmKxdQryPrm::accept() {
    if (TakeValues()) QDialog::accept();
}

// An exception while the form is built or run is reported as an error in the template definition
// and then returns false, which the caller cannot tell from a cancel.
bool ShowQueryParamsForm(TConnectionRec* connection, TQueryParamList& list, const TTemplateStorage& storage,
                         const StringList& values) {
    try {
        TfrmKxdQryPrm form(connection, list, storage, values);
        return form.exec() == QDialog::Accepted;
    } catch (const std::exception& e) {
        MsgBox(LangConst("MT_TEMPLATEDEFERROR", "Chyba v definici šablony."), LangConst("MT_ERROR", "Chyba"),
               MB_OK | MB_ICONERROR, e.what());
        return false;
    }
}

}  // namespace kx
