/*
 * Edits one TQueryParam in a two-page dialog and writes the result back only when the user
 * confirms. The constructor builds the pages with blank texts, ApplyTexts then fills in the
 * translated ones, Fill loads the parameter and WriteBack stores the widgets' state. In between,
 * the change handlers show and hide controls to suit the chosen kind and enumeration style. That
 * visibility is more than display: WriteBack reads it to decide which values are kept and which
 * are reset. EditQueryParam runs the whole sequence and is the entry point for callers.
 */
#include "client/ui/timesheet/dialogs/query_param_dialog.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "client/ui/connections/input_line_dialog.h"
#include "client/ui/lang_text.h"
#include "client/ui/timesheet/dialogs/query_param_kinds.h"
#include "client/ui/timesheet/editors/named_widget.h"
#include "common/text/time_utils.h"

namespace kx {

namespace {

// The label gets no text here; ApplyTexts finds it later by labelName, so the two spellings must
// agree. It is returned for the callers that have to hide it together with its field.
QLabel* AddRow(QFormLayout* form, QWidget* page, const char* labelName, QWidget* field) {
    auto* label = NamedWidget<QLabel>(page, labelName, true);
    label->setBuddy(field);
    form->addRow(label, field);
    return label;
}

// Replaces the texts but keeps the selection, which clear() would drop to -1. The new list needs
// the same order and length as the old one, because the index is all that is carried over.
// Handlers already connected to the combo run while this happens.
void SetItems(QComboBox* combo, const QStringList& items) {
    const int index = combo->currentIndex();
    combo->clear();
    combo->addItems(items);
    combo->setCurrentIndex(index);
}

}  // namespace

TfrmQryPrmDlg::TfrmQryPrmDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("frmQryPrmDlg");
    resize(446, 396);
    auto* layout = new QVBoxLayout(this);
    auto* header = NamedWidget<QWidget>(this, "pHeader");
    auto* headerLayout = new QVBoxLayout(header);
    lbPage = NamedWidget<QLabel>(header, "lbPage", true);
    QFont bold = lbPage->font();
    bold.setBold(true);
    lbPage->setFont(bold);
    lbPageHint = NamedWidget<QLabel>(header, "lbPageHint", true);
    lbPageHint->setWordWrap(true);
    headerLayout->addWidget(lbPage);
    headerLayout->addWidget(lbPageHint);
    layout->addWidget(header);
    pcMain = NamedWidget<QTabWidget>(this, "pcMain", true);
    layout->addWidget(pcMain, 1);
    // The order counts: ApplyTexts addresses the general page as tab 0 and the advanced page as
    // tab 1, and the value actions are attached to lvValues, which the advanced page creates.
    CreateGeneralPage();
    CreateAdvancedPage();
    CreateValueActions();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // The buttons are known by their texts.
    sbOK = NamedWidget<QPushButton>(this, "sbOK");
    sbCancel = NamedWidget<QPushButton>(this, "sbCancel");
    sbOK->setDefault(true);
    buttons->addWidget(sbOK);
    buttons->addWidget(sbCancel);
    layout->addLayout(buttons);
    connect(sbOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(sbCancel, &QPushButton::clicked, this, &QDialog::reject);
    ApplyTexts();
    // No textChanged has fired yet, so this call sets the first state: an empty identifier leaves
    // OK disabled.
    edIDChange();
}

void TfrmQryPrmDlg::CreateGeneralPage() {
    tsGeneral = NamedWidget<QWidget>(pcMain, "tsGeneral", true);
    pcMain->addTab(tsGeneral, {});
    auto* form = new QFormLayout(tsGeneral);
    edID = NamedWidget<QLineEdit>(tsGeneral, "edID", true);
    edName = NamedWidget<QLineEdit>(tsGeneral, "edName", true);
    edDescr = NamedWidget<QLineEdit>(tsGeneral, "edDescr", true);
    cbKind = NamedWidget<QComboBox>(tsGeneral, "cbKind", true);
    edValue = NamedWidget<QLineEdit>(tsGeneral, "edValue", true);
    edValueAlias = NamedWidget<QLineEdit>(tsGeneral, "edValueAlias", true);
    edFormat = NamedWidget<QLineEdit>(tsGeneral, "edFormat", true);
    edDTFormat = NamedWidget<QLineEdit>(tsGeneral, "edDTFormat", true);
    cbDTHelper = NamedWidget<QComboBox>(tsGeneral, "cbDTHelper", true);
    cbHidden = NamedWidget<QCheckBox>(tsGeneral, "cbHidden", true);
    AddRow(form, tsGeneral, "lbID", edID);
    AddRow(form, tsGeneral, "lbName", edName);
    AddRow(form, tsGeneral, "lbDescr", edDescr);
    AddRow(form, tsGeneral, "lbKind", cbKind);
    AddRow(form, tsGeneral, "lbValue", edValue);
    AddRow(form, tsGeneral, "lbValueAlias", edValueAlias);
    lbFormat = AddRow(form, tsGeneral, "lbFormat", edFormat);
    lbDTFormat = AddRow(form, tsGeneral, "lbDTFormat", edDTFormat);
    lbDTHelper = AddRow(form, tsGeneral, "lbDTHelper", cbDTHelper);
    form->addRow(cbHidden);
    // Blank entries make index 0 current, which SetItems later restores. They are added before the
    // connect below because cbKindChange works on tsAdvanced, and that page does not exist yet.
    cbKind->addItems(QStringList(kQueryParamKindEntries, QString()));
    cbDTHelper->addItems({QString(), QString()});
    connect(cbKind, &QComboBox::currentIndexChanged, this, [this] { cbKindChange(); });
    connect(edID, &QLineEdit::textChanged, this, [this] { edIDChange(); });
    connect(edID, &QLineEdit::editingFinished, this, [this] { edIDExit(); });
}

void TfrmQryPrmDlg::CreateAdvancedPage() {
    tsAdvanced = NamedWidget<QWidget>(pcMain, "tsAdvanced", true);
    pcMain->addTab(tsAdvanced, {});
    auto* form = new QFormLayout(tsAdvanced);
    cbEnums = NamedWidget<QComboBox>(tsAdvanced, "cbEnums", true);
    cbEnumStyle = NamedWidget<QComboBox>(tsAdvanced, "cbEnumStyle", true);
    edEnumSetHeight = NamedWidget<QLineEdit>(tsAdvanced, "edEnumSetHeight", true);
    lvValues = NamedWidget<QTreeWidget>(tsAdvanced, "lvValues", true);
    lvValues->setColumnCount(2);
    lvValues->setRootIsDecorated(false);
    // The list never opens an editor by itself; editing starts from the actions, which lets
    // SetValueEditing run first.
    lvValues->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvValues->setContextMenuPolicy(Qt::CustomContextMenu);
    AddRow(form, tsAdvanced, "lbEnums", cbEnums);
    lbEnumStyle = AddRow(form, tsAdvanced, "lbEnumStyle", cbEnumStyle);
    lbEnumSetHeight = AddRow(form, tsAdvanced, "lbEnumSetHeight", edEnumSetHeight);
    lbValues = NamedWidget<QLabel>(tsAdvanced, "lbValues", true);
    form->addRow(lbValues);
    form->addRow(lvValues);
    cbEnums->addItems({QString(), QString()});
    // One blank entry for each of the five styles; the entry's index is the value stored in
    // EnumStyle.
    cbEnumStyle->addItems(QStringList(5, QString()));
    connect(cbEnums, &QComboBox::currentIndexChanged, this, [this] { cbEnumsChange(); });
    connect(cbEnumStyle, &QComboBox::currentIndexChanged, this, [this] { cbEnumStyleChange(); });
    connect(lvValues, &QTreeWidget::itemDoubleClicked, this, [this] {
        acDelValueUpdate();
        if (acEditLabel->isEnabled()) acEditLabelExecute();
    });
    connect(lvValues, &QTreeWidget::currentItemChanged, this, [this] { acDelValueUpdate(); });
    // The delegate emits closeEditor whether the edit was committed or cancelled, so OK gets its
    // default role back in both cases. Without this, Enter would no longer confirm the dialog
    // after the first in-place edit.
    connect(lvValues->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this] { SetValueEditing(false); });
}

void TfrmQryPrmDlg::CreateValueActions() {
    const auto action = [this](const char* name, QKeySequence key, void (TfrmQryPrmDlg::*slot)()) {
        auto* a = new QAction(lvValues);
        a->setObjectName(name);
        a->setShortcut(key);
        // The shortcuts fire only while the list itself has the focus. Insert, F2 and the others
        // therefore keep their usual meaning in the line edits and in an open cell editor.
        a->setShortcutContext(Qt::WidgetShortcut);
        lvValues->addAction(a);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    acAddValue = action("acAddValue", QKeySequence(Qt::Key_Insert), &TfrmQryPrmDlg::acAddValueExecute);
    acEditValue = action("acEditValue", QKeySequence(Qt::Key_F2), &TfrmQryPrmDlg::acEditValueExecute);
    acEditLabel = action("acEditLabel", QKeySequence(Qt::CTRL | Qt::Key_Return), &TfrmQryPrmDlg::acEditLabelExecute);
    acDelValue = action("acDelValue", QKeySequence(Qt::CTRL | Qt::Key_Delete), &TfrmQryPrmDlg::acDelValueExecute);
    // The position arrives in viewport coordinates, hence the mapping through viewport(). The menu
    // lives on the stack for the length of exec(); the actions belong to lvValues and survive it.
    connect(lvValues, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
        acDelValueUpdate();
        QMenu pumValues(this);
        pumValues.setObjectName("pumValues");
        pumValues.addActions({acAddValue, acEditValue, acEditLabel, acDelValue});
        pumValues.exec(lvValues->viewport()->mapToGlobal(at));
    });
    acDelValueUpdate();
}

void TfrmQryPrmDlg::ApplyTexts() {
    setWindowTitle(LangText("QPD_CAPTION", "Parametr"));
    lbPage->setText(LangText("QPD_PAGE", "Parametr časového plánu"));
    lbPageHint->setText(LangText("QPD_PAGEHINT", "Zadejte identifikátor, popisek a druh parametru."));
    pcMain->setTabText(0, LangText("QPD_GENERAL", "Obecné"));
    pcMain->setTabText(1, LangText("QPD_ADVANCED", "Výčet hodnot"));
    const std::pair<const char*, QString> labels[] = {
        {"lbID", LangText("QPD_ID", "Identifikátor:")},
        {"lbName", LangText("QPD_NAME", "Popisek:")},
        {"lbDescr", LangText("QPD_DESCR", "Popis:")},
        {"lbKind", LangText("QPD_KIND", "Druh:")},
        {"lbValue", LangText("QPD_VALUE", "Výchozí hodnota:")},
        {"lbValueAlias", LangText("QPD_VALUEALIAS", "Zobrazená hodnota:")},
        {"lbFormat", LangText("QPD_FORMAT", "Formát čísla:")},
        {"lbDTFormat", LangText("QPD_DTFORMAT", "Formát data a času:")},
        {"lbDTHelper", LangText("QPD_DTHELPER", "Výběr data:")},
        {"lbEnums", LangText("QPD_ENUMS", "Výčet:")},
        {"lbEnumStyle", LangText("QPD_ENUMSTYLE", "Styl výčtu:")},
        {"lbEnumSetHeight", LangText("QPD_ENUMSETHEIGHT", "Výška seznamu:")},
        {"lbValues", LangText("QPD_VALUES", "Hodnoty:")}};
    // Labels are matched by object name, and a name that finds no label is skipped.
    for (const auto& [name, text] : labels)
        if (auto* label = findChild<QLabel*>(name)) label->setText(text);
    cbHidden->setText(LangText("QPD_HIDDEN", "Skrytý"));
    // The position of each text is its meaning: it must match the entry of the same index in the
    // kind table, for example 8 for a plain integer. The rules for formats and enumerations test
    // these indexes too.
    SetItems(cbKind, {LangText("QPD_KIND_OBJECT", "Objekt"), LangText("QPD_KIND_CLASS", "Třída"),
                      LangText("QPD_KIND_PROPERTY", "Vlastnost"), LangText("QPD_KIND_RELATION", "Vazba"),
                      LangText("QPD_KIND_ICON", "Ikona"), LangText("QPD_KIND_THEME", "Téma"),
                      LangText("QPD_KIND_STRING", "Řetězec"), LangText("QPD_KIND_TEXT", "Text"),
                      LangText("QPD_KIND_INTEGER", "Celé číslo"), LangText("QPD_KIND_FLOAT", "Desetinné číslo"),
                      LangText("QPD_KIND_DATETIME", "Datum a čas"), LangText("QPD_KIND_DATE", "Datum"),
                      LangText("QPD_KIND_TIME", "Čas")});
    SetItems(cbDTHelper, {LangText("QPD_DTHELPER_0", "Kalendář"), LangText("QPD_DTHELPER_1", "Šipky")});
    SetItems(cbEnums, {LangText("QPD_ENUMS_0", "Bez výčtu"), LangText("QPD_ENUMS_1", "Výčet hodnot")});
    SetItems(cbEnumStyle, {LangText("QPD_ENUMSTYLE_0", "Jednoduchý"), LangText("QPD_ENUMSTYLE_1", "Pevný"),
                           LangText("QPD_ENUMSTYLE_2", "Přepínače"), LangText("QPD_ENUMSTYLE_3", "Množina"),
                           LangText("QPD_ENUMSTYLE_4", "Množina s jednou volbou")});
    lvValues->setHeaderLabels({LangText("QPD_COL_VALUE", "Hodnota"), LangText("QPD_COL_LABEL", "Popisek")});
    acAddValue->setText(LangText("QPD_ADDVALUE", "Přidat hodnotu"));
    acEditValue->setText(LangText("QPD_EDITVALUE", "Upravit hodnotu"));
    acEditLabel->setText(LangText("QPD_EDITLABEL", "Upravit popisek"));
    acDelValue->setText(LangText("QPD_DELVALUE", "Odstranit hodnotu"));
    sbOK->setText(LangText("STR_OK", "OK"));
    sbCancel->setText(LangText("STR_CANCEL", "Storno"));
}

// ------------------------------------------------------------------ filling

void TfrmQryPrmDlg::Fill(const TQueryParam& param) {
    // Setting the text runs edIDChange through textChanged, so OK already reflects the loaded
    // identifier.
    edID->setText(QString::fromStdString(param.Name));
    edName->setText(QString::fromStdString(param.Alias));
    edDescr->setText(QString::fromStdString(param.Description));
    edValue->setText(QString::fromStdString(param.Value));
    edValueAlias->setText(QString::fromStdString(param.ValueAlias));
    edFormat->setText(QString::fromStdString(param.Formatted));
    edDTFormat->setText(QString::fromStdString(param.DtFormat));
    // A helper outside the list shows as no selection, and WriteBack turns that into 0. With two
    // entries, a stored 5 gives -1 here and comes back as 0.
    cbDTHelper->setCurrentIndex(param.DtHelper >= 0 && param.DtHelper < cbDTHelper->count() ? param.DtHelper : -1);
    cbHidden->setChecked(param.Hidden);
    edEnumSetHeight->setText(QString::number(param.EnumSetHeight));
    lvValues->clear();
    for (const TQueryParamEnum& value : param.EnumItems) AddValueRow(value);
    // The parameter has no flag of its own for this choice; it is derived from whether there are
    // values. The rows must therefore be added first.
    cbEnums->setCurrentIndex(lvValues->topLevelItemCount() > 0 ? 1 : 0);
    cbEnumStyle->setCurrentIndex(param.EnumStyle < cbEnumStyle->count() ? param.EnumStyle : 0);
    // For a type without an entry this is -1, which leaves the combo empty and makes WriteBack
    // keep the type and special as they were.
    cbKind->setCurrentIndex(QueryParamKindIndex(param));
    // Both rules are called directly because setCurrentIndex emits nothing when the index stays
    // the same, for instance when kind 0 is loaded into a fresh dialog.
    cbKindChange();
    cbEnumsChange();
}

QTreeWidgetItem* TfrmQryPrmDlg::AddValueRow(const TQueryParamEnum& value) {
    // Passing lvValues as the parent appends the row, so the order of calls is the order of the
    // values. The check mark of column 0 carries Selected.
    auto* item = new QTreeWidgetItem(lvValues, {QString::fromStdString(value.Value), QString::fromStdString(value.Text)});
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsEditable);
    item->setCheckState(0, value.Selected ? Qt::Checked : Qt::Unchecked);
    return item;
}

void TfrmQryPrmDlg::WriteBack(TQueryParam& param) const {
    // An index of -1 changes nothing here.
    ApplyQueryParamKindIndex(param, cbKind->currentIndex());
    param.Name = edID->text().toStdString();
    param.Alias = edName->text().toStdString();
    param.Description = edDescr->text().toStdString();
    param.Hidden = cbHidden->isChecked();
    param.Value = edValue->text().toStdString();
    param.ValueAlias = edValueAlias->text().toStdString();
    // isHidden() reports the control's own hidden state as set by cbKindChange. isVisible() would
    // not do, because the dialog is already closed when this runs and it would be false for every
    // control. A format that does not apply to the kind is stored empty.
    param.Formatted = !edFormat->isHidden() ? edFormat->text().toStdString() : std::string();
    param.DtFormat = !edDTFormat->isHidden() ? edDTFormat->text().toStdString() : std::string();
    param.DtHelper = std::max(cbDTHelper->currentIndex(), 0);
    // Cleared before the test below, so the early return leaves a parameter without values instead
    // of its former ones.
    param.EnumItems.clear();
    const bool advanced = pcMain->isTabVisible(pcMain->indexOf(tsAdvanced));
    // The tab is hidden for kinds that cannot have enumerations. Rows entered before switching to
    // such a kind are dropped here, and height and style go back to their defaults.
    if (!advanced || lvValues->topLevelItemCount() == 0) {
        param.EnumSetHeight = 0;
        param.EnumStyle = qesSimple;
        return;
    }
    // The height counts only for the two set styles, for which cbEnumStyleChange shows the field;
    // for others it is 0.
    param.EnumSetHeight = !edEnumSetHeight->isHidden() ? StrToIntDefEx(edEnumSetHeight->text().toStdString(), 0) : 0;
    param.EnumStyle = uint8_t(std::max(cbEnumStyle->currentIndex(), 0));
    for (int row = 0; row < lvValues->topLevelItemCount(); ++row) {
        const QTreeWidgetItem* item = lvValues->topLevelItem(row);
        TQueryParamEnum value;
        value.Value = item->text(0).toStdString();
        value.Text = item->text(1).toStdString();
        value.Selected = item->checkState(0) == Qt::Checked;
        param.EnumItems.push_back(std::move(value));
    }
}

void TfrmQryPrmDlg::PlaceAt(QPoint point) {
    const QRect screen = (QApplication::screenAt(point) ? QApplication::screenAt(point) : QApplication::primaryScreen())->geometry();
    const QSize size = frameGeometry().size().expandedTo(this->size());
    // x is the right edge of the dialog, y its top. On a 1920 by 1080 screen at the origin, with a
    // size of 446 by 396 and the point (2000, 900), x becomes 1920 and y 1080 - 396 = 684, so the
    // dialog goes to (1474, 684). A point at x 300 is raised to 446, which puts the left edge at
    // 0.
    const int x = std::max(std::min(point.x(), screen.right() + 1), size.width());
    const int y = std::max(std::min(point.y(), screen.bottom() + 1 - size.height()), 0);
    move(x - size.width(), y);
}

// ------------------------------------------------------------------ rules

void TfrmQryPrmDlg::cbKindChange() {
    // Index -1 counts as a kind with enumerations but without formats, so a parameter whose type
    // has no entry still shows the second page.
    const int index = cbKind->currentIndex();
    pcMain->setTabVisible(pcMain->indexOf(tsAdvanced), KindHasEnumerations(index));
    for (QWidget* w : {static_cast<QWidget*>(lbFormat), static_cast<QWidget*>(edFormat),
                       static_cast<QWidget*>(lbDTFormat), static_cast<QWidget*>(edDTFormat),
                       static_cast<QWidget*>(lbDTHelper), static_cast<QWidget*>(cbDTHelper)})
        w->setVisible(KindHasFormats(index));
}

void TfrmQryPrmDlg::cbEnumsChange() {
    const bool enumeration = cbEnums->currentIndex() > 0;
    for (QWidget* w : {static_cast<QWidget*>(lbEnumStyle), static_cast<QWidget*>(cbEnumStyle),
                       static_cast<QWidget*>(lbValues), static_cast<QWidget*>(lvValues)})
        w->setVisible(enumeration);
    // The height field depends on this combo as well as on the style, so the style rule has to run
    // again.
    cbEnumStyleChange();
}

void TfrmQryPrmDlg::cbEnumStyleChange() {
    const int style = cbEnumStyle->currentIndex();
    const bool set = cbEnums->currentIndex() > 0 && (style == qesSet || style == qesSetOne);
    lbEnumSetHeight->setVisible(set);
    edEnumSetHeight->setVisible(set);
}

// WriteBack stores the identifier unchecked, so the state of this button is what keeps an unusable
// one out of the parameter.
void TfrmQryPrmDlg::edIDChange() { sbOK->setEnabled(IsQueryParamIdentifier(edID->text().toStdString())); }

void TfrmQryPrmDlg::edIDExit() {
    // Only an empty caption is filled, so one typed by the user survives later changes of the
    // identifier.
    if (edName->text().isEmpty()) edName->setText(edID->text());
}

// ------------------------------------------------------------------ values

void TfrmQryPrmDlg::SetValueEditing(bool editing) {
    // Both properties go together, since QDialog can make an auto-default button the default
    // again. While they are off, Enter in the cell editor does not press OK.
    sbOK->setDefault(!editing);
    sbOK->setAutoDefault(!editing);
}

void TfrmQryPrmDlg::acAddValueExecute() {
    // The row is added empty and unchecked, then made current so that the other actions apply to
    // it. It stays in the list even if the edit is cancelled.
    QTreeWidgetItem* item = AddValueRow({});
    lvValues->setCurrentItem(item);
    SetValueEditing(true);
    lvValues->editItem(item, 0);
}

void TfrmQryPrmDlg::acEditValueExecute() {
    if (QTreeWidgetItem* item = lvValues->currentItem()) {
        SetValueEditing(true);
        lvValues->editItem(item, 0);
    }
}

void TfrmQryPrmDlg::acEditLabelExecute() {
    QTreeWidgetItem* item = lvValues->currentItem();
    if (!item) return;
    // The dialog works on a copy, and the row is changed only when it reports success. The heading
    // of the label column serves as its caption.
    std::string label = item->text(1).toStdString();
    const std::string caption = lvValues->headerItem()->text(1).toStdString();
    if (InputLineDialog(caption, caption, label, caption, this)) item->setText(1, QString::fromStdString(label));
}

// Deleting a QTreeWidgetItem also takes it out of its tree, and with no current row this deletes
// null, which does nothing.
void TfrmQryPrmDlg::acDelValueExecute() { delete lvValues->currentItem(); }

// Adding is left out because it needs no current row.
void TfrmQryPrmDlg::acDelValueUpdate() {
    const bool selected = lvValues->currentItem() != nullptr;
    acEditValue->setEnabled(selected);
    acEditLabel->setEnabled(selected);
    acDelValue->setEnabled(selected);
}

bool EditQueryParam(TQueryParam& param, QPoint point) {
    TfrmQryPrmDlg dialog(QApplication::activeWindow());
    // Fill comes first because it decides which controls are hidden, which affects the size that
    // adjustSize computes; PlaceAt then needs that size to align the right edge.
    dialog.Fill(param);
    dialog.adjustSize();
    dialog.PlaceAt(point);
    if (dialog.exec() != QDialog::Accepted) return false;
    dialog.WriteBack(param);
    return true;
}

}  // namespace kx
