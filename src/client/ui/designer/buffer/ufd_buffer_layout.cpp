// The design buffer frame's panes and actions.
#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <Qsci/qsciscintilla.h>

#include "client/core/forms/code_gen_entries.h"
#include "client/ui/designer/buffer/ufd_buffer.h"
#include "client/ui/designer/ufd_palette_bar.h"
#include "common/language/language_manager.h"
#include "common/ui/designer/form_designer.h"
#include "common/ui/designer/property_inspector.h"

namespace kx {

namespace {

// Sets the object name and hands the same pointer back with its own type, so a widget can be made,
// named and assigned to a typed member in one expression without a cast.
template <class T>
T* UfdNamed(T* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

// Appends a page, so the tabs stand in the order of the calls. The page must keep a QVBoxLayout:
// callers add to it through page->layout(), and UfdSearchPanel and SetCodeListTools cast that
// layout to QVBoxLayout and use the result without a null check.
QWidget* UfdPage(QTabWidget* pager, const char* name, const char* caption) {
    auto* page = UfdNamed(new QWidget, name);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    pager->addTab(page, QString::fromUtf8(caption));
    return page;
}

// A search edit with its button above a tree.
QLineEdit* UfdSearchPanel(QWidget* page, const char* edit, const char* button, const std::function<void()>& run) {
    // The row and its two widgets start without a parent; addLayout below gives them to the page.
    // It also appends, so the panel must be made before the tree is added if it is to stand above
    // it.
    auto* row = new QHBoxLayout;
    auto* line = UfdNamed(new QLineEdit, edit);
    line->setAccessibleName(QString::fromUtf8(edit));
    auto* go = UfdNamed(new QToolButton, button);
    go->setText(QStringLiteral("🔍"));
    go->setAccessibleName(QString::fromUtf8(button));
    row->addWidget(line);
    row->addWidget(go);
    qobject_cast<QVBoxLayout*>(page->layout())->addLayout(row);
    // Enter in the edit and a click on the button run the same search. The page is the context
    // object, so both connections end with it.
    QObject::connect(line, &QLineEdit::returnPressed, page, run);
    QObject::connect(go, &QToolButton::clicked, page, run);
    return line;
}

// Each row holds an action's object name and its caption. The row number is the language index: it
// is passed to LanguageChosen and is the position in LanguageItems, so a click on PascalScript in
// row 4 calls LanguageChosen(4). Moving a row changes what its index means, and the loop in
// CreateLayout has to run over the same number of rows.
const char* const UfdkLanguageItems[9][2] = {
    {"miSimpleScript", "SimpleScript"},     {"miSimpleNum", "výraz číslo"}, {"miSimpleTXT", "výraz text"},
    {"miTXT", "search-replace TXT"},       {"miPascalScript", "PascalScript"}, {"miVBScript", "VBScript"},
    {"miJavaScript", "JavaScript"},         {"miSQL", "SQL"},                {"miXML", "XML"}};

}  // namespace

// Builds the frame from the outside in: toolbar, splitter, the left pager with design surface and
// code, the right pager with header, components and codes. The toolbars take acSaveForm,
// acSaveCode and acCancel as they are now, so the actions have to be made before this runs.
// Widgets created without a parent get one when they are added to a layout, pager, toolbar or
// splitter.
void TfrmBuffer::CreateLayout() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* tools = UfdNamed(new QToolBar, "tbMain");
    layout->addWidget(tools);
    tools->addAction(acSaveForm);
    auto* split = UfdNamed(new QSplitter(Qt::Horizontal), "splMain");
    // Stretch 1 gives the splitter the height the toolbar leaves over.
    layout->addWidget(split, 1);

    Pager2 = UfdNamed(new QTabWidget, "Pager2");
    aopDesigner = UfdPage(Pager2, "aopDesigner", "Designer");
    tlbPalette = new TDesignPaletteBar(aopDesigner);
    aopDesigner->layout()->addWidget(tlbPalette);
    scbForm = UfdNamed(new QScrollArea, "scbForm");
    // The widget shown in the area keeps its own size and is scrolled; with true it would be
    // stretched to the viewport, which would change the size of a form being designed.
    scbForm->setWidgetResizable(false);
    scbForm->setAccessibleName(QStringLiteral("scbForm"));
    aopDesigner->layout()->addWidget(scbForm);
    aopCode = UfdPage(Pager2, "aopCode", "Code");
    auto* codeTools = UfdNamed(new QToolBar, "atbCode");
    codeTools->addAction(acSaveCode);
    codeTools->addAction(acCancel);
    btnLanguage = UfdNamed(new QToolButton, "btnLanguage");
    btnLanguage->setPopupMode(QToolButton::InstantPopup);
    auto* languages = UfdNamed(new QMenu(btnLanguage), "apmLanguage");
    for (int i = 0; i < 9; ++i) {
        QAction* item = languages->addAction(QString::fromUtf8(UfdkLanguageItems[i][1]));
        item->setObjectName(UfdkLanguageItems[i][0]);
        item->setCheckable(true);
        // The index is captured by value because i goes on changing while the items are made.
        // Being checkable, an item has already flipped its tick when triggered arrives.
        connect(item, &QAction::triggered, this, [this, i] { LanguageChosen(i); });
        LanguageItems.push_back(item);
    }
    btnLanguage->setMenu(languages);
    codeTools->addWidget(btnLanguage);
    aopCode->layout()->addWidget(codeTools);
    seEditor = UfdNamed(new QsciScintilla, "seEditor");
    seEditor->setAccessibleName(QStringLiteral("seEditor"));
    // The bar grows from left to right, so whatever is added here stands after the save, cancel
    // and language buttons.
    CreateCodeTools(codeTools);
    aopCode->layout()->addWidget(CreateCodeArea());
    StatusBar = UfdNamed(new QStatusBar, "StatusBar");
    stModified = UfdNamed(new QLabel, "stModified");
    StatusBar->addWidget(stModified);
    stCaret = UfdNamed(new QLabel, "stCaret");
    StatusBar->addWidget(stCaret);
    aopCode->layout()->addWidget(StatusBar);
    split->addWidget(Pager2);

    PagerMain = UfdNamed(new QTabWidget, "PagerMain");
    aopHeader = UfdPage(PagerMain, "aopHeader", "Header");
    vstHeader = UfdNamed(new TVirtualStringTree, "vstHeader");
    aopHeader->layout()->addWidget(vstHeader);
    aopComponents = UfdPage(PagerMain, "aopComponents", "Components");
    // The lambda reaches the edit through this and reads the member only when a search runs. At
    // this point edSearchComponents is not assigned yet, so capturing the pointer itself would
    // keep a stale value.
    edSearchComponents = UfdSearchPanel(aopComponents, "edSearchComponents", "bSearchComponents",
                                     [this] { SearchComponents(edSearchComponents->text().toStdString()); });
    auto* compSplit = UfdNamed(new QSplitter(Qt::Vertical), "splComponents");
    vstComponents = UfdNamed(new TVirtualStringTree, "vstComponents");
    compSplit->addWidget(vstComponents);
    PagerVCL = UfdNamed(new QTabWidget, "PagerVCL");
    aopMapping = UfdPage(PagerVCL, "aopMapping", "Mapping");
    aopProperties = UfdPage(PagerVCL, "aopProperties", "Properties");
    elInspector = UfdNamed(new TPropertyInspector, "elInspector");
    aopProperties->layout()->addWidget(elInspector);
    aopEvents = UfdPage(PagerVCL, "aopEvents", "Events");
    compSplit->addWidget(PagerVCL);
    aopComponents->layout()->addWidget(compSplit);
    aopCodes = UfdPage(PagerMain, "aopCodes", "Codes");
    edSearchComponents2 = UfdSearchPanel(aopCodes, "edSearchComponents2", "bSearchComponents2",
                                      [this] { SearchCodes(edSearchComponents2->text().toStdString()); });
    vstCodes = UfdNamed(new TVirtualStringTree, "vstCodes");
    aopCodes->layout()->addWidget(vstCodes);
    // Called after the search row and the tree are in place, yet the bar ends up on top, since
    // SetCodeListTools inserts at position 0.
    SetCodeListTools(CreateCodeListBar());
    split->addWidget(PagerMain);
    // The grids beside the surface need room for their value column.
    PagerMain->setMinimumWidth(300);
    // The indexes follow the order of the addWidget calls: 0 is Pager2, 1 is PagerMain. The
    // factors weigh the widths the panes start with, so they favour the left pane without fixing
    // an exact 3 to 1 split.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    // Forgetting the text makes the next component search start at the first node again, and lets
    // the next code search accept the focused node itself. It is connected after the pages are
    // added, so building them does not trigger it.
    connect(Pager2, &QTabWidget::currentChanged, this, [this](int) { FLastSearchText.clear(); });
}

// An action of the frame: its caption kept for the translation, its keys
// the frame's while the focus is within it.
QAction* TfrmBuffer::MakeAction(const char* name, const char* text, const QKeySequence& keys) {
    // The frame has to be the direct parent: TranslateActions and IsShortCutFor look for actions
    // among its direct children only.
    auto* a = new QAction(QString::fromUtf8(text), this);
    a->setObjectName(name);
    a->setProperty("kxCaption", QString::fromUtf8(text));
    a->setShortcut(keys);
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // A shortcut limited to a widget and its children works only for widgets the action has been
    // added to; being a child of the frame is not enough.
    addAction(a);
    return a;
}

void TfrmBuffer::CreateActions() {
    const auto action = [this](const char* name, const char* text, QKeySequence keys = {}) {
        return MakeAction(name, text, keys);
    };
    acSaveForm = action("acSaveForm", "Uložit formulář", QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(acSaveForm, &QAction::triggered, this, [this] { SaveForm(); });
    acCut = action("acCut", "Vyjmout", QKeySequence(Qt::CTRL | Qt::Key_X));
    connect(acCut, &QAction::triggered, this, [this] { CutSelection(); });
    acCopy = action("acCopy", "Kopírovat", QKeySequence(Qt::CTRL | Qt::Key_C));
    connect(acCopy, &QAction::triggered, this, [this] { CopySelection(); });
    acPaste = action("acPaste", "Vložit", QKeySequence(Qt::CTRL | Qt::Key_V));
    connect(acPaste, &QAction::triggered, this, [this] { PasteClipboard(); });
    acDelete = action("acDelete", "Smazat");
    // The designer is looked up through this when the action fires, so it need not exist yet while
    // the actions are being made.
    connect(acDelete, &QAction::triggered, this, [this] { elDesigner->DeleteSelection(); });
    acSelectAll = action("acSelectAll", "Vybrat vše", QKeySequence(Qt::CTRL | Qt::Key_A));
    connect(acSelectAll, &QAction::triggered, this, [this] { elDesigner->SelectAll(); });
    acBringToFront = action("acBringToFront", "Do popředí");
    connect(acBringToFront, &QAction::triggered, this, [this] { elDesigner->BringToFront(); });
    acSendToBack = action("acSendToBack", "Do pozadí");
    connect(acSendToBack, &QAction::triggered, this, [this] { elDesigner->SendToBack(); });
    acAlignToGrid = action("acAlignToGrid", "Zarovnat do mřížky");
    connect(acAlignToGrid, &QAction::triggered, this, [this] { elDesigner->AlignToGrid(); });
    acSetTabOrder = action("acSetTabOrder", "Pořadí tabulátoru");
    connect(acSetTabOrder, &QAction::triggered, this, [this] { elDesigner->SetTabOrderFromSelection(); });
    acShowGrid = action("acShowGrid", "Zobrazit mřížku");
    acShowGrid->setCheckable(true);
    // Ticked before toggled is connected, so the starting tick does not call the designer. From
    // then on toggled reports a click as well as a change made by code.
    acShowGrid->setChecked(true);
    connect(acShowGrid, &QAction::toggled, this, [this](bool on) { elDesigner->SetShowGrid(on); });
    acSnapToGrid = action("acSnapToGrid", "Přichytit k mřížce");
    acSnapToGrid->setCheckable(true);
    acSnapToGrid->setChecked(true);
    connect(acSnapToGrid, &QAction::toggled, this, [this](bool on) { elDesigner->SetSnapToGrid(on); });
    acGridSize = action("acGridSize", "Velikost mřížky");
    acNewTabSheet = action("acNewTabSheet", "Nová záložka");
    connect(acNewTabSheet, &QAction::triggered, this, [this] { NewTabSheet(); });
    // The order matters for the last groups: CreateSurfaceActions connects acGridSize, made above,
    // and makes acExpression, which CreateDesignMenu then puts into the menu together with the
    // edit and grid actions.
    CreateCodeActions();
    CreateCodeListActions();
    CreateSurfaceActions();
    CreateDesignMenu();
    CreateCollectionActions();
}

// The actions' captions in the user's language.
void TfrmBuffer::TranslateActions() {
    // The stored kxCaption is the fallback, not the current text, so the translation can be
    // repeated after a change of language without building on an earlier one. Items owned by a
    // menu, such as the languages, are not direct children and keep their captions.
    for (QAction* a : findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly))
        a->setText(QString::fromStdString(LangComponentProperty("TfrmBuffer", a->objectName().toStdString(), "Caption",
                                                                a->property("kxCaption").toString().toStdString())));
}

// The layout takes the page over as a child of aopMapping. A second call would add another page
// below the first, not replace it.
void TfrmBuffer::SetMappingPage(QWidget* page) { aopMapping->layout()->addWidget(page); }

void TfrmBuffer::SetEventsPage(QWidget* page) { aopEvents->layout()->addWidget(page); }

void TfrmBuffer::SetCodeListTools(QWidget* tools) {
    // The cast is needed because QLayout can only append, while insertWidget places the bar above
    // the search row.
    qobject_cast<QVBoxLayout*>(aopCodes->layout())->insertWidget(0, tools);
}

}  // namespace kx
