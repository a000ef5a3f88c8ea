// The search page of the data box window: a form laid out by box type, the
// search in the data box directory and its result list.
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include "common/language/language_manager.h"
#include "common/text/code_pages.h"
#include "common/ui/dialogs/message_dialog.h"
#include "plugins/mailvault/ui/mailvault_search.h"
#include "plugins/mailvault/ui/mailvault_window.h"

namespace mailvault {
namespace {

QLineEdit* NewSearchEdit(QWidget* parent, const char* name, const char* caption, QFormLayout* form,
                         QWidget*& row) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    const QString text = QString::fromStdString(MvText(name, caption));
    edit->setAccessibleName(text);
    form->addRow(text + ":", edit);
    row = edit;
    return edit;
}

std::string Text(const QLineEdit* edit) { return edit->text().trimmed().toStdString(); }

}  // namespace

QWidget* TfrmMailvault::BuildSearchPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    grpSearch = new QGroupBox(QString::fromStdString(kx::LangConst("grpSearch", "Hledaná schránka")), page);
    grpSearch->setObjectName("grpSearch");
    auto* form = new QFormLayout(grpSearch);
    cmbDbType = new QComboBox(grpSearch);
    cmbDbType->setObjectName("cmbDbType");
    cmbDbType->setAccessibleName(QString::fromStdString(kx::LangConst("STR_SEARCH_DBTYPE", "Typ schránky")));
    for (const char* item : {"Fyzická osoba", "Podnikající fyzická osoba", "Právnická osoba", "Orgán veřejné moci"})
        cmbDbType->addItem(QString::fromUtf8(item));
    form->addRow(cmbDbType->accessibleName() + ":", cmbDbType);
    QWidget* unused = nullptr;
    edtDbID = NewSearchEdit(grpSearch, "edtDbID", "ID datové schránky", form, unused);
    edtIC = NewSearchEdit(grpSearch, "edtIC", "IČ", form, unused);
    edtFirmName = NewSearchEdit(grpSearch, "edtFirmName", "Název firmy", form, unused);
    edtFirstName = NewSearchEdit(grpSearch, "edtFirstName", "Jméno", form, unused);
    edtLastName = NewSearchEdit(grpSearch, "edtLastName", "Příjmení", form, unused);
    dtpDateOfBirth = new kx::TDateTimePickerEx(grpSearch);
    dtpDateOfBirth->setObjectName("dtpDateOfBirth");
    dtpDateOfBirth->SetFormatString("dd.MM.yyyy");
    dtpDateOfBirth->SetDateTime(0);
    dtpDateOfBirth->setAccessibleName(QString::fromStdString(kx::LangConst("dtpDateOfBirth", "Datum narození")));
    form->addRow(dtpDateOfBirth->accessibleName() + ":", dtpDateOfBirth);
    edtCity = NewSearchEdit(grpSearch, "edtCity", "Obec", form, unused);
    edtStreet = NewSearchEdit(grpSearch, "edtStreet", "Ulice", form, unused);
    edtNumberInMunicipality = NewSearchEdit(grpSearch, "edtNumberInMunicipality", "Číslo popisné", form, unused);
    edtNumberInStreet = NewSearchEdit(grpSearch, "edtNumberInStreet", "Číslo orientační", form, unused);
    searchForm_ = form;
    sbSearch = new QPushButton(QString::fromStdString(kx::LangConst("STR_BT_SEARCH", "Hledat")), grpSearch);
    sbSearch->setObjectName("sbSearch");
    form->addRow(QString(), sbSearch);
    layout->addWidget(grpSearch);
    lbSearchHint = new QLabel(page);
    lbSearchHint->setObjectName("lbSearchHint");
    lbSearchHint->setWordWrap(true);
    layout->addWidget(lbSearchHint);
    vstSearch = new QTreeView(page);
    vstSearch->setObjectName("vstSearch");
    vstSearch->setAccessibleName(QString::fromStdString(kx::LangConst("vstSearch", "Nalezené schránky")));
    vstSearch->setRootIsDecorated(false);
    auto* model = new QStandardItemModel(0, 3, vstSearch);
    model->setHorizontalHeaderLabels({QString::fromStdString(kx::LangConst("STR_COL_NAME", "Název")),
                                      QString::fromStdString(kx::LangConst("STR_COL_ADDRESS", "Adresa")),
                                      QString::fromStdString(kx::LangConst("STR_COL_DBID", "ID schránky"))});
    vstSearch->setModel(model);
    layout->addWidget(vstSearch, 1);
    connect(cmbDbType, &QComboBox::currentIndexChanged, this, &TfrmMailvault::DbTypeClick);
    connect(sbSearch, &QPushButton::clicked, this, &TfrmMailvault::SearchClick);
    // pumClear over the date picker: acClearDate only.
    pumClear = new QMenu(this);
    pumClear->setObjectName("pumClear");
    QAction* clearDate = pumClear->addAction(QString::fromStdString(kx::LangConst("acClearDate", "Vymazat datum")));
    clearDate->setObjectName("acClearDate");
    connect(clearDate, &QAction::triggered, this, &TfrmMailvault::acClearDate);
    dtpDateOfBirth->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(dtpDateOfBirth, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pumClear->popup(dtpDateOfBirth->mapToGlobal(at)); });
    DbTypeClick();
    return page;
}

void TfrmMailvault::EnterSearch(QWidget* control) {
    sbNext->setDefault(false);
    sbNext->setAutoDefault(false);
    sbSearch->setAutoDefault(true);
    sbSearch->setDefault(true);
    lbSearchHint->setText(control->toolTip().isEmpty() ? control->accessibleName() : control->toolTip());
}

void TfrmMailvault::ExitSearch() {
    sbSearch->setDefault(false);
    sbSearch->setAutoDefault(false);
    sbNext->setAutoDefault(true);
    sbNext->setDefault(true);
    lbSearchHint->clear();
}

void TfrmMailvault::acClearDate() {
    if (dtpDateOfBirth->isEnabled()) dtpDateOfBirth->SetDateTime(0);
}

bool TfrmMailvault::eventFilter(QObject* watched, QEvent* event) {
    // The form watches all its controls; the search fields are those of the group.
    auto* control = qobject_cast<QWidget*>(watched);
    if (control && (control == sbSearch || !grpSearch->isAncestorOf(control))) control = nullptr;
    if (control && event->type() == QEvent::FocusIn) EnterSearch(control);
    if (control && event->type() == QEvent::FocusOut) ExitSearch();
    // The form's Enter searches; the window's default button is then not pressed.
    if (control && event->type() == QEvent::KeyPress && Page() == tsSearch) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            SearchClick();
            return true;
        }
    }
    return kx::TKxFormBase::eventFilter(watched, event);
}

void TfrmMailvault::keyPressEvent(QKeyEvent* e) {
    // Enter elsewhere presses the default button Next.
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (enter && pnButtons->isVisible() && sbNext->isVisible() && sbNext->isEnabled()) {
        sbNext->click();
        return;
    }
    kx::TKxFormBase::keyPressEvent(e);
}

void TfrmMailvault::DbTypeClick() {
    const int item = cmbDbType->currentIndex();
    const bool person = item == 0 || item == 1;
    const auto show = [this](QWidget* field, bool shown) { searchForm_->setRowVisible(field, shown); };
    show(edtIC, item != 0);
    show(edtFirmName, !person);
    for (QWidget* field : {static_cast<QWidget*>(edtFirstName), static_cast<QWidget*>(edtLastName),
                           static_cast<QWidget*>(edtCity), static_cast<QWidget*>(edtStreet),
                           static_cast<QWidget*>(edtNumberInMunicipality), static_cast<QWidget*>(edtNumberInStreet)})
        show(field, person);
    show(dtpDateOfBirth, item == 0);
}

TSearchForm TfrmMailvault::SearchFormValues() const {
    TSearchForm f;
    f.DbTypeItem = cmbDbType->currentIndex();
    f.DbID = Text(edtDbID);
    // Fields the type hides are not sent.
    const bool person = f.DbTypeItem == 0 || f.DbTypeItem == 1;
    if (f.DbTypeItem != 0) f.IC = Text(edtIC);
    if (!person) f.FirmName = Text(edtFirmName);
    if (person) {
        f.FirstName = Text(edtFirstName);
        f.LastName = Text(edtLastName);
        f.City = Text(edtCity);
        f.Street = Text(edtStreet);
        f.NumberInMunicipality = Text(edtNumberInMunicipality);
        f.NumberInStreet = Text(edtNumberInStreet);
    }
    if (f.DbTypeItem == 0) f.BirthDate = dtpDateOfBirth->DateTime();
    return f;
}

void TfrmMailvault::ClearSearchPage() {
    cmbDbType->setCurrentIndex(0);
    DbTypeClick();
    for (QLineEdit* e : grpSearch->findChildren<QLineEdit*>()) e->clear();
    dtpDateOfBirth->SetDateTime(0);
    SearchResults.clear();
    static_cast<QStandardItemModel*>(vstSearch->model())->removeRows(0, vstSearch->model()->rowCount());
}

void TfrmMailvault::SearchClick() {
    auto* model = static_cast<QStandardItemModel*>(vstSearch->model());
    model->removeRows(0, model->rowCount());
    std::vector<TVXContact> found;
    try {
        if (FindOwners(SearchQuery(SearchFormValues()), found) < 0) return;
    } catch (const EVXCancelled&) {
        return;  // broken off by the user: nothing found
    } catch (const std::exception& e) {
        ReportCallFailure(e, false);
        return;
    }
    SearchResults = std::move(found);
    for (const TVXContact& result : SearchResults) {
        QList<QStandardItem*> row;
        for (const std::string& text : SearchResultTexts(result)) row.append(ReadOnlyCell(text));
        model->appendRow(row);
    }
}

void TfrmMailvault::ShowServiceError(const std::string& statusMessage) {
    kx::MsgBox(kx::LangFormat("INFORM_MESSAGE", {statusMessage}, "Datová schránka hlásí: %s"),
               kx::LangConst("MT_INFORMATION", "Informace"), kx::MB_OK | kx::MB_ICONINFORMATION);
}

}  // namespace mailvault
