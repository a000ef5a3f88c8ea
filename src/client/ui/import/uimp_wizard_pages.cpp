// The pages of the universal import wizard: controls and their wiring.
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "client/ui/import/uimp_preview_model.h"
#include "common/ui/model/component_model.h"
#include "client/ui/import/uimp_wizard.h"
#include "common/ui/virtual_tree/virtual_tree.h"
#include "common/language/language_manager.h"
#include "common/text/code_page_list.h"

namespace kx {

namespace uimp_pages {


// Builds the wizard's window once and wires its controls to the wizard's own handlers. CreatePages
// sets up the frame, calls one Create method per source or mapping page, builds the simpler pages
// inline and then adds them all to the stack pcUImp. The Qt parent given to a control owns it,
// while the wizard keeps plain pointers in its members. On the option pages starting values are
// set before signals are connected, so building them does not count as a user's change. ApplyTexts
// fills the captions left empty here, so it has to run after CreatePages.
template <typename T>
T* Named(T* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

// The first entry added to an empty combo box becomes its current one, so index 0 is already
// selected on return if there are entries. The callers connect currentIndexChanged afterwards and
// so do not see that change.
QComboBox* CodePageCombo(QWidget* parent, const char* name) {
    auto* combo = Named(new QComboBox(parent), name);
    for (const std::string& entry : FillCodePageNames()) combo->addItem(QString::fromStdString(entry));
    return combo;
}

QSpinBox* NumberEdit(QWidget* parent, const char* name, int minimum, int maximum, int value) {
    auto* edit = Named(new QSpinBox(parent), name);
    // The range has to come before the value, because QSpinBox clamps a value to the range in
    // force, and that is 0 to 99 on a new box. A starting value of 500 would end as 99 if the two
    // calls were swapped.
    edit->setRange(minimum, maximum);
    edit->setValue(value);
    return edit;
}

}  // namespace uimp_pages

// Builds the window from the top down: title labels, page stack, button row, and last the preview
// grid, which stays outside the layout. pcUImp must exist before the Create methods run, since
// they use it as the parent of their pages.
void TfrmUImpWiz::CreatePages() {
    using namespace uimp_pages;
    auto* layout = new QVBoxLayout(this);
    lbPage = Named(new QLabel(this), "lbPage");
    lbPageHint = Named(new QLabel(this), "lbPageHint");
    // A QLabel guesses by default whether its text is rich text. Plain text is forced so that a
    // caption with angle brackets is shown as written.
    lbPage->setTextFormat(Qt::PlainText);
    lbPageHint->setTextFormat(Qt::PlainText);
    layout->addWidget(lbPage);
    layout->addWidget(lbPageHint);
    pcUImp = Named(new QStackedWidget(this), "pcUImp");
    layout->addWidget(pcUImp, 1);
    tsSource = CreateSourcePage();
    tsRC_TXT = CreateTextPage();
    tsRC_XLS = CreateSheetPage();
    tsRC_DBF = CreateDbfPage();
    tsRC_XML = CreateXmlPage();
    tsMapping = CreateMappingPage();

    tsReady = Named(new QWidget(pcUImp), "tsReady");
    meReady = Named(new QPlainTextEdit(tsReady), "meReady");
    meReady->setReadOnly(true);
    (new QVBoxLayout(tsReady))->addWidget(meReady);

    tsProgress = Named(new QWidget(pcUImp), "tsProgress");
    auto* progress = new QVBoxLayout(tsProgress);
    lbStatus = Named(new QLabel(tsProgress), "lbStatus");
    lbStatus2 = Named(new QLabel(tsProgress), "lbStatus2");
    // The status lines get the same treatment, so that run messages are not read as markup.
    lbStatus->setTextFormat(Qt::PlainText);
    lbStatus2->setTextFormat(Qt::PlainText);
    pbProgress = Named(new QProgressBar(tsProgress), "pbProgress");
    progress->addWidget(lbStatus);
    progress->addWidget(lbStatus2);
    progress->addWidget(pbProgress);
    progress->addStretch();

    tsCommit = Named(new QWidget(pcUImp), "tsCommit");
    auto* commit = new QVBoxLayout(tsCommit);
    reReport = Named(new QPlainTextEdit(tsCommit), "reReport");
    reReport->setReadOnly(true);
    // Both radio buttons have tsCommit as their parent, which makes them exclude each other, so
    // Finish needs to read just rbCommit. Neither is checked here; RunReported makes the first
    // choice.
    rbCommit = Named(new QRadioButton(tsCommit), "rbCommit");
    rbRollback = Named(new QRadioButton(tsCommit), "rbRollback");
    commit->addWidget(reReport);
    commit->addWidget(rbCommit);
    commit->addWidget(rbRollback);

    // The first page added to an empty stack becomes the current one, so the wizard opens on
    // tsSource. The pages for the source kinds stand side by side in the stack, whichever of them
    // a given import uses.
    for (QWidget* page : {tsSource, tsRC_TXT, tsRC_XLS, tsRC_DBF, tsRC_XML, tsMapping, tsReady, tsProgress, tsCommit})
        pcUImp->addWidget(page);

    auto* buttons = new QHBoxLayout;
    sbBack = Named(new QPushButton(this), "sbBack");
    sbNext = Named(new QPushButton(this), "sbNext");
    sbCancel = Named(new QPushButton(this), "sbCancel");
    btnHelp = Named(new QPushButton(ToQString(LangConst("DIMP_HELP")), this), "btnHelp");
    // A hidden widget takes no room in the layout, so the row looks as if it began with the
    // stretch, which pushes the other three buttons to the right.
    btnHelp->hide();
    buttons->addWidget(btnHelp);
    buttons->addStretch();
    for (QPushButton* button : {sbBack, sbNext, sbCancel}) buttons->addWidget(button);
    layout->addLayout(buttons);
    connect(sbBack, &QPushButton::clicked, this, [this] { sbBackClick(); });
    connect(sbNext, &QPushButton::clicked, this, [this] { sbNextClick(); });
    // Cancel ends the window with mrAbort, a result apart from the mrOk and mrCancel that
    // RunClosed gives after a run.
    connect(sbCancel, &QPushButton::clicked, this, [this] { End(mrAbort); });

    // The preview grid belongs to the options pages, which take it when shown.
    vstTable = Named(new QTableView(this), "vstTable");
    vstTable->hide();
    // The view does not own its model. preview_ keeps it and has to be filled before this method
    // runs, or the grid starts without a model.
    vstTable->setModel(preview_.get());
    vstTable->verticalHeader()->hide();
    vstTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QHeaderView* header = vstTable->horizontalHeader();
    header->setSectionsClickable(true);
    connect(header, &QHeaderView::sectionClicked, this, [this](int column) { vstTableHeaderClick(column); });
    // sectionResized also carries the old and the new size. Qt drops trailing arguments that the
    // lambda does not take, so just the column reaches the handler.
    connect(header, &QHeaderView::sectionResized, this, [this](int column) { vstTableColumnResize(column); });
    // In a scroll area, which a header view is, mouse events arrive at the viewport. A filter on
    // the header itself would miss them.
    header->viewport()->installEventFilter(this);
}

// Builds the first page, where the user picks a stored scheme and names the source. The scheme
// file work behind the three buttons is in sbDeleteSchemeClick, sbImportSchemeClick and
// sbExportSchemeClick.
QWidget* TfrmUImpWiz::CreateSourcePage() {
    using namespace uimp_pages;
    auto* page = Named(new QWidget(pcUImp), "tsSource");
    auto* layout = new QVBoxLayout(page);
    cbScheme = Named(new QListWidget(page), "cbScheme");
    layout->addWidget(cbScheme, 1);
    auto* row = new QHBoxLayout;
    edSource = Named(new QLineEdit(page), "edSource");
    sbBrowse = Named(new QPushButton("...", page), "sbBrowse");
    row->addWidget(edSource, 1);
    row->addWidget(sbBrowse);
    layout->addLayout(row);
    connect(edSource, &QLineEdit::textChanged, this, [this] {
        // sbNext is shared by all the pages, so the source field may govern it just while its own
        // page is showing. Without this test, a source text set from code would change the button
        // under another page.
        if (pcUImp->currentWidget() == tsSource) sbNext->setEnabled(!edSource->text().isEmpty());
    });
    connect(sbBrowse, &QPushButton::clicked, this, [this] { sbBrowseClick(); });
    auto* schemeButtons = new QHBoxLayout;
    sbDeleteScheme = Named(new QPushButton(ToQString(LangConst("UIMP_DELSCHEME")), page), "sbDeleteScheme");
    sbImportScheme = Named(new QPushButton(ToQString(LangConst("UIMP_IMPSCHEME")), page), "sbImportScheme");
    sbExportScheme = Named(new QPushButton(ToQString(LangConst("UIMP_EXPSCHEME")), page), "sbExportScheme");
    for (QPushButton* button : {sbDeleteScheme, sbImportScheme, sbExportScheme}) schemeButtons->addWidget(button);
    schemeButtons->addStretch();
    // The list is at index 0 and the source row at index 1, so inserting at 1 moves the source row
    // to 2. The page then reads list, scheme buttons, source row.
    layout->insertLayout(1, schemeButtons);
    connect(sbDeleteScheme, &QPushButton::clicked, this, [this] { sbDeleteSchemeClick(); });
    connect(sbImportScheme, &QPushButton::clicked, this, [this] { sbImportSchemeClick(); });
    connect(sbExportScheme, &QPushButton::clicked, this, [this] { sbExportSchemeClick(); });
    connect(cbScheme, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (item) LoadScheme(item->text().toStdString(), true);
    });
    // The first click of a double click has already raised itemClicked, so the scheme is loaded by
    // the time the wizard moves on.
    connect(cbScheme, &QListWidget::itemDoubleClicked, this, [this] { sbNextClick(); });
    return page;
}

// Builds the options for text sources. The controls split into those for separated columns and
// those for fixed widths, and cbTxtFixed switches between the two.
QWidget* TfrmUImpWiz::CreateTextPage() {
    using namespace uimp_pages;
    auto* page = Named(new QWidget(pcUImp), "tsRC_TXT");
    auto* form = new QFormLayout;
    edTxtSep = Named(new QLineEdit(";", page), "edTxtSep");
    // The limit is at most one character; the field can still be emptied, and so can the quote
    // field below.
    edTxtSep->setMaxLength(1);
    edTxtQuote = Named(new QLineEdit("\"", page), "edTxtQuote");
    edTxtQuote->setMaxLength(1);
    cbTxtFixed = Named(new QCheckBox(page), "cbTxtFixed");
    edTxtFixedCols = Named(new QLineEdit(page), "edTxtFixedCols");
    cbTxtCP = CodePageCombo(page, "cbTxtCP");
    // The upper bound 1 << 30 is 1073741824, which still fits an int. The first record starts at
    // 1, while the header row may be 0 and starts there.
    edTxtFirst = NumberEdit(page, "edTxtFirst", 1, 1 << 30, 1);
    edTxtHRow = NumberEdit(page, "edTxtHRow", 0, 1 << 30, 0);
    // ApplyTexts does not touch these row labels, so they keep the language that was in force when
    // the page was built.
    form->addRow(ToQString(LangConst("UIMP_TXT_SEPARATOR", "Oddělovač")), edTxtSep);
    form->addRow(ToQString(LangConst("UIMP_TXT_QUOTE", "Uvozovky")), edTxtQuote);
    form->addRow(ToQString(LangConst("UIMP_TXT_FIXED", "Pevná šířka sloupců")), cbTxtFixed);
    form->addRow(ToQString(LangConst("UIMP_TXT_FIXEDCOLS", "Šířky sloupců")), edTxtFixedCols);
    form->addRow(ToQString(LangConst("UIMP_CODEPAGE", "Kódová stránka")), cbTxtCP);
    form->addRow(ToQString(LangConst("UIMP_FIRSTREC", "První záznam")), edTxtFirst);
    form->addRow(ToQString(LangConst("UIMP_HEADERROW", "Řádek s názvy sloupců")), edTxtHRow);
    sbAddCol = Named(new QPushButton(ToQString(LangConst("UIMP_ADDCOL")), page), "sbAddCol");
    sbDelCol = Named(new QPushButton(ToQString(LangConst("UIMP_DELCOL")), page), "sbDelCol");
    auto* fixedButtons = new QHBoxLayout;
    fixedButtons->addWidget(sbAddCol);
    fixedButtons->addWidget(sbDelCol);
    fixedButtons->addStretch();
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(form);
    layout->addLayout(fixedButtons);
    connect(sbAddCol, &QPushButton::clicked, this, [this] { sbAddColClick(); });
    connect(sbDelCol, &QPushButton::clicked, this, [this] { sbDelColClick(); });
    // setRowVisible hides the label together with its field, which hiding the field alone would
    // not do. The lambda needs the form for that, and the form lives as long as the page that owns
    // it.
    connect(cbTxtFixed, &QCheckBox::toggled, this, [this, form] {
        for (QWidget* edit : {static_cast<QWidget*>(edTxtSep), static_cast<QWidget*>(edTxtQuote)})
            form->setRowVisible(edit, !cbTxtFixed->isChecked());
        cbTxtFixedClick();
    });
    // The column buttons start hidden because cbTxtFixed starts unchecked, and toggled does not
    // fire for a state that has not changed.
    sbAddCol->hide();
    sbDelCol->hide();
    for (QLineEdit* edit : {edTxtSep, edTxtQuote, edTxtFixedCols})
        connect(edit, &QLineEdit::textChanged, this, [this] { OptionChanged(); });
    // This is a second handler on the same signal. Qt calls handlers in the order of their
    // connection, so the rows are switched and cbTxtFixedClick has run before OptionChanged is
    // called.
    connect(cbTxtFixed, &QCheckBox::toggled, this, [this] { OptionChanged(); });
    for (QSpinBox* edit : {edTxtFirst, edTxtHRow})
        connect(edit, &QSpinBox::valueChanged, this, [this] { OptionChanged(); });
    // Another code page reads the file again.
    connect(cbTxtCP, &QComboBox::currentIndexChanged, this, [this] {
        // Both tests keep the file from being read again for a change the user did not make here:
        // one while controls are being filled under loading_, the other while a different page is
        // showing.
        if (!loading_ && pcUImp->currentWidget() == tsRC_TXT) RowColDefinition();
    });
    return page;
}

// Builds the options for spreadsheet sources. Sheet and first record count from 1, whereas the
// header row may be 0, as on the text page.
QWidget* TfrmUImpWiz::CreateSheetPage() {
    using namespace uimp_pages;
    auto* page = Named(new QWidget(pcUImp), "tsRC_XLS");
    auto* form = new QFormLayout;
    edXlsSheet = NumberEdit(page, "edXlsSheet", 1, 10000, 1);
    edXlsFirst = NumberEdit(page, "edXlsFirst", 1, 1 << 30, 1);
    edXlsHRow = NumberEdit(page, "edXlsHRow", 0, 1 << 30, 0);
    form->addRow(ToQString(LangConst("UIMP_XLS_SHEET", "List")), edXlsSheet);
    form->addRow(ToQString(LangConst("UIMP_FIRSTREC", "První záznam")), edXlsFirst);
    form->addRow(ToQString(LangConst("UIMP_HEADERROW", "Řádek s názvy sloupců")), edXlsHRow);
    (new QVBoxLayout(page))->addLayout(form);
    for (QSpinBox* edit : {edXlsSheet, edXlsFirst, edXlsHRow})
        connect(edit, &QSpinBox::valueChanged, this, [this] { OptionChanged(); });
    return page;
}

// Builds the page for DBF sources, whose one option is the code page.
QWidget* TfrmUImpWiz::CreateDbfPage() {
    using namespace uimp_pages;
    auto* page = Named(new QWidget(pcUImp), "tsRC_DBF");
    auto* form = new QFormLayout;
    cbDbfCP = CodePageCombo(page, "cbDbfCP");
    form->addRow(ToQString(LangConst("UIMP_CODEPAGE", "Kódová stránka")), cbDbfCP);
    (new QVBoxLayout(page))->addLayout(form);
    connect(cbDbfCP, &QComboBox::currentIndexChanged, this, [this] {
        // The guard works as on the text page, but against this page, since both code page combos
        // may be set from code while neither page is visible.
        if (!loading_ && pcUImp->currentWidget() == tsRC_DBF) RowColDefinition();
    });
    return page;
}

// Builds the options for XML sources: the path to the records, where the values are found, and how
// they are cleaned or decoded.
QWidget* TfrmUImpWiz::CreateXmlPage() {
    using namespace uimp_pages;
    auto* page = Named(new QWidget(pcUImp), "tsRC_XML");
    auto* form = new QFormLayout;
    cbXmlPath = Named(new QComboBox(page), "cbXmlPath");
    // An editable combo lets the user type a path that is not in the list. currentTextChanged,
    // connected below, covers both typing and picking, while an index signal would miss typed
    // text.
    cbXmlPath->setEditable(true);
    cbXmlValIsAttr = Named(new QRadioButton(ToQString(LangConst("UIMP_XML_ATTRS", "Hodnoty v atributech záznamu")), page), "cbXmlValIsAttr");
    cbXmlValIsChildAttr =
        Named(new QRadioButton(ToQString(LangConst("UIMP_XML_CHILDREN", "Hodnoty v podřízených elementech")), page), "cbXmlValIsChildAttr");
    // The two radio buttons share a parent and so exclude each other. One is checked from the
    // start, so that a mode is chosen even if the user touches neither.
    cbXmlValIsChildAttr->setChecked(true);
    edXmlAttr = Named(new QLineEdit(page), "edXmlAttr");
    cbXmlTrim = Named(new QCheckBox(ToQString(LangConst("UIMP_XML_TRIM", "Oříznout mezery")), page), "cbXmlTrim");
    cbXmlTrim->setChecked(true);
    cbXmlCDataMime = Named(new QCheckBox(ToQString(LangConst("UIMP_XML_BASE64", "CDATA v kódování Base64")), page), "cbXmlCDataMime");
    form->addRow(ToQString(LangConst("UIMP_XML_PATH", "Cesta k záznamům")), cbXmlPath);
    form->addRow(cbXmlValIsAttr);
    form->addRow(cbXmlValIsChildAttr);
    form->addRow(ToQString(LangConst("UIMP_XML_ATTR", "Atribut s hodnotou")), edXmlAttr);
    form->addRow(cbXmlTrim);
    form->addRow(cbXmlCDataMime);
    (new QVBoxLayout(page))->addLayout(form);
    connect(cbXmlPath, &QComboBox::currentTextChanged, this, [this] { OptionChanged(); });
    connect(edXmlAttr, &QLineEdit::textChanged, this, [this] { OptionChanged(); });
    // The element type is spelled out because radio buttons and check boxes have different pointer
    // types, from which a braced list cannot deduce a common one. A switch between the two radio
    // buttons raises toggled on both, so OptionChanged then runs twice.
    for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{cbXmlValIsAttr, cbXmlValIsChildAttr, cbXmlTrim,
                                                                           cbXmlCDataMime})
        connect(button, &QAbstractButton::toggled, this, [this] { OptionChanged(); });
    return page;
}

// Builds the mapping page with two tabs, a mapping grid and a script. The tab that is open when
// the import starts decides which of them the run uses, as PerformImport shows.
QWidget* TfrmUImpWiz::CreateMappingPage() {
    using namespace uimp_pages;
    auto* page = Named(new QWidget(pcUImp), "tsMapping");
    auto* layout = new QVBoxLayout(page);
    auto* row = new QHBoxLayout;
    cbSaveScheme = Named(new QCheckBox(ToQString(LangConst("UIMP_SAVESCHEME", "Uložit schéma jako")), page), "cbSaveScheme");
    edSaveScheme = Named(new QLineEdit(page), "edSaveScheme");
    cbRowKind = Named(new QComboBox(page), "cbRowKind");
    row->addWidget(cbSaveScheme);
    row->addWidget(edSaveScheme, 1);
    row->addWidget(cbRowKind);
    layout->addLayout(row);
    pcMapping = Named(new QTabWidget(page), "pcMapping");
    tsRecMap = Named(new QWidget(pcMapping), "tsRecMap");
    tsRecDBS = Named(new QWidget(pcMapping), "tsRecDBS");
    vstMapping = Named(new TVirtualStringTree(tsRecMap), "vstMapping");
    vstMapping->setRootIsDecorated(false);
    sbAddConst = Named(new QPushButton(tsRecMap), "sbAddConst");
    sbDelItem = Named(new QPushButton(tsRecMap), "sbDelItem");
    auto* mapLayout = new QVBoxLayout(tsRecMap);
    auto* mapButtons = new QHBoxLayout;
    mapButtons->addWidget(sbAddConst);
    mapButtons->addWidget(sbDelItem);
    mapButtons->addStretch(1);
    mapLayout->addLayout(mapButtons);
    mapLayout->addWidget(vstMapping);
    SetupMappingGrid();
    // This needs tsRecDBS as the editor's parent and sets search_, which UpdateScriptActions uses
    // without a null test. It therefore has to come before the connection to currentChanged at the
    // end of this method.
    CreateScriptEditor();
    pcMapping->addTab(tsRecMap, ToQString(LangConst("UIMP_PAGE_RECMAP", "Mapování")));
    pcMapping->addTab(tsRecDBS, ToQString(LangConst("UIMP_PAGE_RECDBS", "Skript")));
    layout->addWidget(pcMapping, 1);
    // The scheme has no name yet, so saving cannot be ticked. The handler below enables the box
    // once there is a name, and a name of spaces alone counts as empty.
    cbSaveScheme->setEnabled(false);
    connect(edSaveScheme, &QLineEdit::textChanged, this,
            [this] { cbSaveScheme->setEnabled(!edSaveScheme->text().trimmed().isEmpty()); });
    connect(cbRowKind, &QComboBox::currentIndexChanged, this, [this] { RefreshMapping(); });
    connect(pcMapping, &QTabWidget::currentChanged, this, [this] { UpdateScriptActions(); });
    return page;
}

// Sets the captions that CreatePages and CreateMappingPage left empty. It uses their controls
// without null tests, so the pages must be built first.
void TfrmUImpWiz::ApplyTexts() {
    using namespace uimp_pages;
    setWindowTitle(ToQString(LangConst("UIMP_CAPTION", "Univerzální import")));
    sbBack->setText(ToQString(LangConst("UIMP_BACK", "< Zpět")));
    sbNext->setText(ToQString(LangConst("UIMP_NEXT", "Další >")));
    sbCancel->setText(ToQString(LangConst("UIMP_CANCEL", "Storno")));
    rbCommit->setText(ToQString(LangConst("UIMP_COMMIT", "Potvrdit import")));
    rbRollback->setText(ToQString(LangConst("UIMP_ROLLBACK", "Vrátit import")));
    const QString kinds[] = {ToQString(LangConst("UIMP_ROW_KIND_0", "Objekty")), ToQString(LangConst("UIMP_ROW_KIND_1", "Vazby")),
                             ToQString(LangConst("UIMP_ROW_KIND_2", "Třídy"))};
    // Clearing and refilling the combo changes its index and so fires the signal wired to
    // RefreshMapping; loading_ marks these changes as the program's own. The earlier value is put
    // back instead of false, so that a call made during loading does not end that state early.
    const bool wasLoading = loading_;
    loading_ = true;
    cbRowKind->clear();
    for (const QString& kind : kinds) cbRowKind->addItem(kind);
    // The row kind goes back to the first entry on each call, so a choice made before it is not
    // kept.
    cbRowKind->setCurrentIndex(0);
    loading_ = wasLoading;
    const std::string captions[] = {LangConst("UIMP_MAP_COLUMN"), LangConst("UIMP_MAP_OPTION"), LangConst("UIMP_MAP_ADDOPT"),
                                    LangConst("UIMP_MAP_IDENT"),  LangConst("UIMP_MAP_UPDOPT"), LangConst("UIMP_MAP_RELSIDE")};
    // The bound 6 matches both the caption array above and the columns 0 to 5. A new column needs
    // a caption there and a higher bound here.
    for (int c = 0; c < 6; ++c) vstMapping->SetColumnCaption(c, captions[c]);
    sbAddConst->setText(ToQString(LangConst("UIMP_ADDCONST")));
    sbDelItem->setText(ToQString(LangConst("UIMP_DELITEM")));
}

}  // namespace kx
