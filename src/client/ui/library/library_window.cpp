/*
 * Builds the pages of a wizard in a stacked widget and keeps its title, buttons and option marks
 * in step with the current page. The constructor makes the pages, then the buttons, and only then
 * sets the starting choice and page, since Choose and ShowPage write to widgets made by the
 * earlier steps. The current page and choice are not stored: Page and Choice read them back from
 * the widgets. ShowPage switches pages and ends in UpdateButtons, which decides what the buttons
 * allow there.
 */
#include "client/ui/library/library_window.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "client/core/connections/connection_rec.h"
#include "client/core/options/kartex_conf.h"
#include "client/ui/library/page_title.h"
#include "common/language/language_manager.h"

namespace kx {

namespace {

// The window constructed last. It is null before the first one and after that one is destroyed, so
// callers of LibraryWindow have to check.
TfrmLibrary* g_library = nullptr;

// fromStdString reads the bytes as UTF-8, which the accented Czech defaults need.
QString LibWinText(const std::string& text) { return QString::fromStdString(text); }

// One option of the crossroad page; name is a string literal that becomes the radio button's
// object name, while the translated texts are held as copies.
struct TLibChoiceText {
    TLibChoice choice;
    const char* name;
    std::string caption, hint;
};

// Built anew on each call, so LangConst is asked again every time. The row order is the order of
// the radio buttons; Choose finds its hint by the choice value, so rows can be moved without
// breaking it.
std::vector<TLibChoiceText> ChoiceTexts() {
    return {
        {TLibChoice::Themes, "rbThemes", LangConst("TLIB_RB_THEMES", "Témata"),
         LangConst("TLIB_RB_THEMES_HINT", "Výběr témat a typů objektů, vazeb a vlastností, které do nich patří.")},
        {TLibChoice::Classes, "rbClasses", LangConst("TLIB_RB_CLASSES", "Typy objektů"),
         LangConst("TLIB_RB_CLASSES_HINT", "Výběr typů objektů s jejich vlastnostmi, vazbami a šablonami.")},
        {TLibChoice::Relations, "rbRelations", LangConst("TLIB_RB_RELATIONS", "Vazby"),
         LangConst("TLIB_RB_RELATIONS_HINT", "Výběr vazeb s jejich vlastnostmi.")},
        {TLibChoice::Properties, "rbProperties", LangConst("TLIB_RB_PROPERTIES", "Vlastnosti"),
         LangConst("TLIB_RB_PROPERTIES_HINT", "Výběr vlastností.")},
        {TLibChoice::Icons, "rbIcons", LangConst("TLIB_RB_ICONS", "Ikony"), LangConst("TLIB_RB_ICONS_HINT", "Výběr ikon.")},
        {TLibChoice::Templates, "rbTemplates", LangConst("TLIB_RB_TEMPLATES", "Šablony"),
         LangConst("TLIB_RB_TEMPLATES_HINT", "Výběr sestav, filtrů, formulářů a dalších šablon.")},
        {TLibChoice::AddOns, "rbAddOns", LangConst("TLIB_RB_ADDONS", "Doplňky"),
         LangConst("TLIB_RB_ADDONS_HINT", "Výběr pomocných programů a souborů zástupců.")},
        {TLibChoice::EventMapping, "rbEventMapping", LangConst("TLIB_RB_EVENTS", "Mapování událostí"),
         LangConst("TLIB_RB_EVENTS_HINT", "Mapování událostí.")},
        {TLibChoice::Data, "rbData", LangConst("TLIB_RB_DATA", "Data"), LangConst("TLIB_RB_DATA_HINT", "Výběr datových objektů.")},
        {TLibChoice::Schemes, "rbSchemes", LangConst("TLIB_RB_SCHEMES", "Schémata"),
         LangConst("TLIB_RB_SCHEMES_HINT", "Výběr připravených schémat knihovny.")},
    };
}

struct TLibPageText {
    TLibPage page;
    const char* name;
    std::string caption, hint;
};

// BuildPages makes one page per row, and ShowPage searches the same table for the title and hint.
// A new TLibPage value therefore needs a row here before it can be shown.
std::vector<TLibPageText> PageTexts() {
    return {
        {TLibPage::Welcome, "tsWelcome", LangConst("TLIB_PG_WELCOME", "Knihovna řešení"),
         LangConst("TLIB_PG_WELCOME_HINT", "Průvodce importem součástí knihovny řešení do databáze.")},
        {TLibPage::Crossroad, "tsCrossroad", LangConst("TLIB_PG_CROSSROAD", "Co chcete importovat"),
         LangConst("TLIB_PG_CROSSROAD_HINT", "Vyberte, čím výběr začne.")},
        {TLibPage::Schemes, "tsSchemes", LangConst("TLIB_PG_SCHEMES", "Schémata"), LangConst("TLIB_PG_SCHEMES_HINT", "Vyberte schémata.")},
        {TLibPage::Themes, "tsThemes", LangConst("TLIB_PG_THEMES", "Témata"), LangConst("TLIB_PG_THEMES_HINT", "Vyberte témata.")},
        {TLibPage::Classes, "tsClasses", LangConst("TLIB_PG_CLASSES", "Typy objektů"),
         LangConst("TLIB_PG_CLASSES_HINT", "Vyberte typy objektů (Shift: i s podřízenými).")},
        {TLibPage::Relations, "tsRelations", LangConst("TLIB_PG_RELATIONS", "Vazby"), LangConst("TLIB_PG_RELATIONS_HINT", "Vyberte vazby.")},
        {TLibPage::Properties, "tsProperties", LangConst("TLIB_PG_PROPERTIES", "Vlastnosti"),
         LangConst("TLIB_PG_PROPERTIES_HINT", "Vyberte vlastnosti.")},
        {TLibPage::Icons, "tsIcons", LangConst("TLIB_PG_ICONS", "Ikony"), LangConst("TLIB_PG_ICONS_HINT", "Vyberte ikony.")},
        {TLibPage::Templates, "tsTemplates", LangConst("TLIB_PG_TEMPLATES", "Šablony"), LangConst("TLIB_PG_TEMPLATES_HINT", "Vyberte šablony.")},
        {TLibPage::AddOns, "tsAddOns", LangConst("TLIB_PG_ADDONS", "Doplňky"), LangConst("TLIB_PG_ADDONS_HINT", "Vyberte doplňky.")},
        {TLibPage::EventMapping, "tsEventMapping", LangConst("TLIB_PG_EVENTS", "Mapování událostí"),
         LangConst("TLIB_PG_EVENTS_HINT", "Mapování událostí.")},
        {TLibPage::Data, "tsData", LangConst("TLIB_PG_DATA", "Data"), LangConst("TLIB_PG_DATA_HINT", "Vyberte datové objekty.")},
        {TLibPage::Ready, "tsReady", LangConst("TLIB_PG_READY", "Připraveno k importu"),
         LangConst("TLIB_PG_READY_HINT", "Souhrn výběru; Další spustí import.")},
        {TLibPage::Finish, "tsFinish", LangConst("TLIB_PG_FINISH", "Dokončení"), LangConst("TLIB_PG_FINISH_HINT", "Výsledek.")},
        {TLibPage::Progress, "tsProgress", LangConst("TLIB_PG_PROGRESS", "Probíhá zpracování"),
         LangConst("TLIB_PG_PROGRESS_HINT", "Čekejte prosím.")},
    };
}

}  // namespace

TfrmLibrary* LibraryWindow() { return g_library; }

TfrmLibrary::TfrmLibrary(QWidget* parent) : TQVC_Form(parent) {
    setObjectName("frmLibrary");
    g_library = this;
    MakePageTitle(this, lbPage, lbPageHint);
    pcMain = new QStackedWidget(this);
    pcMain->setObjectName("pcMain");
    BuildPages();
    BuildButtons();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbPage);
    layout->addWidget(lbPageHint);
    layout->addWidget(pcMain, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {sbSelectAll, sbSaveScript, sbSaveScheme, sbSaveSchToFile}) buttons->addWidget(b);
    buttons->addStretch(1);
    for (QPushButton* b : {sbBack, sbNext, sbCancel}) buttons->addWidget(b);
    layout->addLayout(buttons);
    cbOnlyMainThemes->setChecked(KartexConf().LibOnlyMainThemes);
    // clicked fires for the user's action but not for setChecked, so loading the stored value
    // above does not write it back to the configuration.
    connect(cbOnlyMainThemes, &QCheckBox::clicked, this, [](bool on) { KartexConf().LibOnlyMainThemes = on; });
    auto* admin = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F12), this);
    connect(admin, &QShortcut::activated, this, [this] { SetAdminMode(); });
    // One shot, half a second after the timer is started. Connection is read when the timer fires,
    // so the callback gets the connection of that moment, not the one at the start.
    timerWait_.setSingleShot(true);
    timerWait_.setInterval(500);
    connect(&timerWait_, &QTimer::timeout, this, [this] {
        if (OnImportDone) OnImportDone(Connection);
    });
    // Needs the radio buttons and mCrossInfo from BuildPages.
    Choose(TLibChoice::Schemes);
    // Called from the constructor, this runs the version of this class. It shows the Welcome page
    // and so gives the title and the buttons their first state.
    AfterLanguageChange();
    resize(640, 480);
}

TfrmLibrary::~TfrmLibrary() {
    // Another window may have been constructed since and taken the pointer over; then it must
    // stay. With A created before B, destroying A leaves g_library at B.
    if (g_library == this) g_library = nullptr;
}

// Works in two passes. The loop creates a widget for each row of PageTexts, with lists where the
// page has views and empty otherwise; the code after it looks the plain pages up in Pages and
// fills them, so it cannot move before the loop.
void TfrmLibrary::BuildPages() {
    for (const TLibPageText& t : PageTexts()) {
        QWidget* page = nullptr;
        switch (t.page) {
            case TLibPage::Schemes: page = ListPage(t.page, {TLibView::Schemes}); break;
            case TLibPage::Themes: page = ListPage(t.page, {TLibView::Themes}); break;
            case TLibPage::Classes:
                page = ListPage(t.page, {TLibView::Classes, TLibView::ClassProps, TLibView::ClassRels, TLibView::ClassThemes});
                break;
            case TLibPage::Relations:
                page = ListPage(t.page, {TLibView::Relations, TLibView::RelationProps, TLibView::RelationThemes});
                break;
            case TLibPage::Properties: page = ListPage(t.page, {TLibView::Properties, TLibView::PropertyThemes}); break;
            case TLibPage::Icons: page = ListPage(t.page, {TLibView::Icons}); break;
            case TLibPage::Templates: page = ListPage(t.page, {TLibView::Templates}); break;
            case TLibPage::AddOns: page = ListPage(t.page, {TLibView::AddOns}); break;
            case TLibPage::Data: page = ListPage(t.page, {TLibView::Data}); break;
            default: page = new QWidget(pcMain); break;
        }
        page->setObjectName(t.name);
        page->setAccessibleName(LibWinText(t.caption));
        // Pages is what ties a TLibPage to its widget; the position inside pcMain is never used to
        // find a page.
        Pages[t.page] = page;
        pcMain->addWidget(page);
    }
    auto* welcome = new QVBoxLayout(Pages[TLibPage::Welcome]);
    welcome->addWidget(new QLabel(LibWinText(LangConst("TLIB_WELCOME_TEXT",
                                                    "Průvodce naimportuje vybrané součásti knihovny řešení do databáze:")),
                                  Pages[TLibPage::Welcome]));
    // Stays empty until SetConnection writes to it, and SetConnection takes the empty text as the
    // sign that it has not run yet.
    lbDatabase = new QLabel(Pages[TLibPage::Welcome]);
    lbDatabase->setObjectName("lbDatabase");
    welcome->addWidget(lbDatabase);
    welcome->addStretch(1);
    auto* cross = new QVBoxLayout(Pages[TLibPage::Crossroad]);
    for (const TLibChoiceText& c : ChoiceTexts()) {
        auto* rb = new QRadioButton(LibWinText(c.caption), Pages[TLibPage::Crossroad]);
        rb->setObjectName(c.name);
        Choices[c.choice] = rb;
        cross->addWidget(rb);
        // The choice is captured by value because c belongs to a temporary vector that is gone
        // after the loop. Switching options fires toggled twice, once for the button going off,
        // and only the one going on is handled.
        connect(rb, &QRadioButton::toggled, this, [this, choice = c.choice](bool on) {
            if (on) Choose(choice);
        });
    }
    mCrossInfo = new QPlainTextEdit(Pages[TLibPage::Crossroad]);
    mCrossInfo->setObjectName("mCrossInfo");
    mCrossInfo->setReadOnly(true);
    cross->addWidget(mCrossInfo);
    mReady = new QPlainTextEdit(Pages[TLibPage::Ready]);
    mReady->setObjectName("mReady");
    mReady->setReadOnly(true);
    mReady->setAccessibleName(LibWinText(LangConst("TLIB_PG_READY", "Připraveno k importu")));
    (new QVBoxLayout(Pages[TLibPage::Ready]))->addWidget(mReady);
    reReport = new QTextEdit(Pages[TLibPage::Finish]);
    reReport->setObjectName("reReport");
    reReport->setReadOnly(true);
    reReport->setAccessibleName(LibWinText(LangConst("TLIB_PG_FINISH", "Dokončení")));
    (new QVBoxLayout(Pages[TLibPage::Finish]))->addWidget(reReport);
    auto* progress = new QVBoxLayout(Pages[TLibPage::Progress]);
    lbProgress = new QLabel(Pages[TLibPage::Progress]);
    lbProgress->setObjectName("lbProgress");
    pbProgress = new QProgressBar(Pages[TLibPage::Progress]);
    pbProgress->setObjectName("pbProgress");
    progress->addWidget(lbProgress);
    progress->addWidget(pbProgress);
    progress->addStretch(1);
}

// Makes one tree, registers it in Lists and routes its item changes to ItemChanged. A second call
// for the same view would replace the entry in Lists.
QTreeWidget* TfrmLibrary::MakeList(TLibView view, QWidget* parent) {
    // Indexed by the numeric value of TLibView, so the names must keep the order of that enum:
    // value 2 gives vstClasses. A view added to the enum needs its name at the same position.
    static const char* const names[] = {"vstSchemes",  "vstThemes",        "vstClasses",        "vstClassProps",
                                        "vstClassRels", "vstClassThemes",  "vstRelations",      "vstRelationProps",
                                        "vstRelationThemes", "vstProperties", "vstPropertyThemes", "vstIcons",
                                        "vstTemplates", "vstAddOns",       "vstData"};
    auto* list = new QTreeWidget(parent);
    list->setObjectName(names[static_cast<int>(view)]);
    list->setAccessibleName(list->objectName());
    list->setHeaderHidden(true);
    // Lets code that holds only the widget find out which view it shows.
    list->setProperty("libView", static_cast<int>(view));
    Lists[view] = list;
    // itemChanged also fires when code sets an item's text, data or check state, so filling a list
    // reaches ItemChanged just as a user's click does.
    connect(list, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) { ItemChanged(item); });
    return list;
}

// The first view becomes the main list and the others become tabs below it, so views must not be
// empty. Classes passes four views and gets one list with three tabs; Icons passes one and gets no
// tab widget.
QWidget* TfrmLibrary::ListPage(TLibPage page, std::initializer_list<TLibView> views) {
    auto* widget = new QWidget(pcMain);
    auto* layout = new QVBoxLayout(widget);
    auto it = views.begin();
    QTreeWidget* main = MakeList(*it, widget);
    layout->addWidget(main, 1);
    // The constructor uses cbOnlyMainThemes without a null check, so the Themes page has to be
    // built through here.
    if (page == TLibPage::Themes) {
        cbOnlyMainThemes = new QCheckBox(LibWinText(LangConst("TLIB_ONLYMAINTHEMES", "Jen vybraná témata")), widget);
        cbOnlyMainThemes->setObjectName("cbOnlyMainThemes");
        layout->addWidget(cbOnlyMainThemes);
    }
    if (views.size() > 1) {
        auto* tabs = new QTabWidget(widget);
        // at throws for a view without a caption, so each view used as a tab needs an entry; main
        // views need none.
        static const std::map<TLibView, const char*> captions = {
            {TLibView::ClassProps, "Vlastnosti"}, {TLibView::ClassRels, "Vazby"}, {TLibView::ClassThemes, "Témata"},
            {TLibView::RelationProps, "Vlastnosti"}, {TLibView::RelationThemes, "Témata"},
            {TLibView::PropertyThemes, "Témata"}};
        for (++it; it != views.end(); ++it) tabs->addTab(MakeList(*it, tabs), QString::fromUtf8(captions.at(*it)));
        layout->addWidget(tabs, 1);
        // The view is copied into the lambda because the initializer list does not outlive this
        // call. The item's user data holds the number passed to ShowLinksOf; -1 stands for no
        // current item, as when the list is cleared.
        connect(main, &QTreeWidget::currentItemChanged, this, [this, view = *views.begin()](QTreeWidgetItem* item) {
            ShowLinksOf(view, item ? item->data(0, Qt::UserRole).toInt() : -1);
        });
    }
    return widget;
}

void TfrmLibrary::BuildButtons() {
    const auto button = [this](const char* name, const std::string& caption) {
        auto* b = new QPushButton(LibWinText(caption), this);
        b->setObjectName(name);
        // Keeps a button from becoming the default just by getting the focus; UpdateButtons hands
        // out the default itself.
        b->setAutoDefault(false);
        return b;
    };
    sbBack = button("sbBack", LangConst("TLIB_BACK", "< Zpět"));
    sbNext = button("sbNext", LangConst("TLIB_NEXT", "Další >"));
    sbCancel = button("sbCancel", LangConst("TLIB_CANCEL", "Zavřít"));
    sbSelectAll = button("sbSelectAll", LangConst("TLIB_SELECTALL", "Vybrat vše"));
    sbSaveScript = button("sbSaveScript", LangConst("TLIB_SAVESCRIPT", "Uložit skript importu"));
    sbSaveScheme = button("sbSaveScheme", LangConst("TLIB_SAVESCHEME", "Uložit schéma na server"));
    sbSaveSchToFile = button("sbSaveSchToFile", LangConst("TLIB_SAVESCHTOFILE", "Uložit schéma do souboru"));
    connect(sbNext, &QPushButton::clicked, this, [this] { Next(); });
    connect(sbBack, &QPushButton::clicked, this, [this] { Back(); });
    connect(sbCancel, &QPushButton::clicked, this, [this] { close(); });
    connect(sbSelectAll, &QPushButton::clicked, this, [this] { SelectAll(); });
    connect(sbSaveScript, &QPushButton::clicked, this, [this] { RunImport(true); });
    // Both scheme buttons share SaveScheme: false saves to the server, true to a file.
    connect(sbSaveScheme, &QPushButton::clicked, this, [this] { SaveScheme(false); });
    connect(sbSaveSchToFile, &QPushButton::clicked, this, [this] { SaveScheme(true); });
}

// Shows the database on the Welcome page and in the window title, and lets the user go on only
// when there is one.
void TfrmLibrary::SetConnection(TConnectionRec* connection) {
    // A repeated call with the same connection is skipped, but not the first one: the label is
    // still empty then, so even a null connection gets its "select a database" text.
    if (connection == Connection && lbDatabase && !lbDatabase->text().isEmpty()) return;
    TQVC_Form::SetConnection(connection);
    // Both parts are needed; a connection without OpenDatabase is shown like no connection at all.
    const bool open = Connection && OpenDatabase;
    const std::string hint = LangConst("TLIB_PG_WELCOME", "Knihovna řešení");
    lbDatabase->setText(LibWinText(open ? ConnectionDisplayName(Connection) : LangConst("STR_SELECT_DB", "Vyberte databázi")));
    setWindowTitle(LibWinText(open ? hint + ConnectionCaptionSuffix(Connection) : hint));
    sbNext->setEnabled(open);
}

// Goes back to the Welcome page from wherever the user was, which also rewrites the title and hint
// in the new language.
void TfrmLibrary::AfterLanguageChange() {
    TQVC_Form::AfterLanguageChange();
    ShowPage(TLibPage::Welcome);
}

// Finds the page by comparing widgets, so it follows pcMain without a variable to keep in step.
// Welcome is the answer when no entry matches.
TLibPage TfrmLibrary::Page() const {
    for (const auto& [page, widget] : Pages)
        if (widget == pcMain->currentWidget()) return page;
    return TLibPage::Welcome;
}

void TfrmLibrary::ShowPage(TLibPage page) {
    pcMain->setCurrentWidget(Pages[page]);
    for (const TLibPageText& t : PageTexts())
        if (t.page == page) {
            lbPage->setText(LibWinText(t.caption));
            lbPageHint->setText(LibWinText(t.hint));
        }
    // Has to come after setCurrentWidget, because UpdateButtons asks Page which page is current.
    UpdateButtons();
}

// Derives the button states from the current page, the connection and adminMode_ alone, so it can
// be called again at any time after one of them changes.
void TfrmLibrary::UpdateButtons() {
    const TLibPage page = Page();
    sbBack->setVisible(page != TLibPage::Welcome);
    sbNext->setVisible(page != TLibPage::Finish);
    // Next stays visible but off on the Progress page. On Welcome it needs the same open database
    // that SetConnection tests; on the other pages it is on.
    if (page == TLibPage::Progress) sbNext->setEnabled(false);
    else sbNext->setEnabled(page != TLibPage::Welcome || (Connection && OpenDatabase));
    sbCancel->setDefault(page == TLibPage::Finish);
    // A range test on the enum: the pages with something to select must lie between Themes and
    // Data in the declaration of TLibPage, and a page inserted between them gets the Select all
    // button too.
    const bool selectable = page >= TLibPage::Themes && page <= TLibPage::Data;
    sbSelectAll->setVisible(selectable);
    // The three save buttons need both the Ready page and admin mode.
    for (QPushButton* b : {sbSaveScript, sbSaveScheme, sbSaveSchToFile}) b->setVisible(page == TLibPage::Ready && adminMode_);
}

// Falls back to Schemes, the option the constructor starts with, when no button is checked.
TLibChoice TfrmLibrary::Choice() const {
    for (const auto& [choice, rb] : Choices)
        if (rb->isChecked()) return choice;
    return TLibChoice::Schemes;
}

void TfrmLibrary::Choose(TLibChoice choice) {
    // setChecked fires toggled, whose handler calls Choose again with the same choice. By then the
    // button is checked, so the inner call does not recurse further; the outer one then repeats
    // the same settings. Without the test for isChecked the intent would be less clear, but the
    // signal still fires only on a change.
    if (!Choices[choice]->isChecked()) Choices[choice]->setChecked(true);
    for (const TLibChoiceText& c : ChoiceTexts())
        if (c.choice == choice) mCrossInfo->setPlainText(LibWinText(c.hint));
    // The chosen option and the pages it leads through are marked.
    std::vector<TLibChoice> marked = {choice};
    using C = TLibChoice;
    // An option not listed here, such as Icons, Data or Schemes, marks only itself.
    switch (choice) {
        case C::Themes: marked = {C::Themes, C::Classes, C::Relations, C::Properties, C::Icons, C::Templates, C::AddOns, C::EventMapping, C::Data}; break;
        case C::Classes: marked = {C::Classes, C::Relations, C::Properties, C::Icons, C::Templates, C::AddOns, C::EventMapping, C::Data}; break;
        // Shared by two options: for Properties the value appears twice in the list, which does no
        // harm since the list is only searched.
        case C::Relations: case C::Properties: marked = {choice, C::Data, C::Properties, C::Templates, C::AddOns, C::EventMapping}; break;
        case C::Templates: marked = {C::Templates, C::Data, C::AddOns, C::EventMapping}; break;
        case C::AddOns: marked = {C::AddOns, C::Data, C::EventMapping}; break;
        case C::EventMapping: marked = {C::EventMapping, C::Data}; break;
        default: break;
    }
    // Goes over all the buttons, not just the marked ones, because the bold font and colour of the
    // previous choice must be taken off. After Themes, choosing AddOns leaves only AddOns, Data
    // and EventMapping marked.
    for (const auto& [c, rb] : Choices) {
        const bool on = std::find(marked.begin(), marked.end(), c) != marked.end();
        QFont font = rb->font();
        font.setBold(on);
        rb->setFont(font);
        rb->setStyleSheet(on ? QStringLiteral("color: #0a246a") : QString());
    }
}

}  // namespace kx
