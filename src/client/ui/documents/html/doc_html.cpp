/*
 * Runs an HTML editor inside a web engine view: actions send editing commands to the page, and a
 * short timer later reads the page's state back into buttons, combos and menus. Loading or
 * clearing a page ends in one common step that turns editing on and starts that timer. Questions
 * to the page wait for their answer and run events meanwhile, so the frame may be destroyed or
 * another load may start inside an ordinary call; a guarded pointer and a generation counter
 * detect the two cases. Unsaved changes are known from an explicit flag and from the editor's undo
 * state compared with that at the last save.
 */
#include "client/ui/documents/html/doc_html.h"

#include <QAction>
#include <QAbstractItemView>
#include <QActionGroup>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QCursor>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFontDialog>
#include <QInputDialog>
#include <QLocale>
#include <QMenu>
#include <QPrintDialog>
#include <QPointer>
#include <QWebEngineSettings>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "client/ui/browser/html_commands.h"
#include "client/ui/browser/html_elements.h"
#include "client/ui/browser/html_loading.h"
#include "client/ui/browser/html_saving.h"
#include "client/ui/browser/kx_web_browser.h"
#include "client/ui/browser/page_scripts.h"
#include "client/ui/browser/web_archive.h"
#include "common/ui/components/component_registry.h"
#include "client/ui/documents/doc_kind_frames.h"
#include "client/ui/documents/doc_view_settings.h"
#include "client/ui/documents/html/doc_html_icons.h"
#include "client/ui/documents/html/doc_html_rules.h"
#include "client/ui/documents/html/html_table.h"
#include "client/ui/preview/web_page_actions.h"
#include "common/files/file_formats.h"
#include "common/language/language_manager.h"
#include "common/ui/dialogs/message_dialog.h"

namespace kx {

namespace {

// An action: its name, Czech caption and hint, shortcut, the editor command
// it runs (none: a handler of its own) and whether it shows a check. An
// inert action has no effect, so it stays disabled.
struct TActionDef {
    // The code tests the first character of keys and command, so an absent one must be an empty
    // string and not null.
    const char *name, *caption, *hint, *keys, *command;
    bool checkable;
    // Stays disabled because UpdateActions enables rows that have a command, or actions it names
    // itself. An inert row must therefore keep its command empty, or the first refresh would
    // enable it.
    bool inert = false;
};

// The name is the key to everything else: the object name that Action() looks up, the icon, and
// the language entry, such as "TfrmDocHtml.acBold.Caption". The texts here are the defaults passed
// with that entry. Tool bars, menus and handlers use the same names, so renaming a row means
// changing them as well.
const TActionDef kActions[] = {
    {"acBold", "Tučně", "Tučné písmo", "Ctrl+B", "Bold", true},
    {"acItalic", "Kurzíva", "Kurzíva", "Ctrl+I", "Italic", true},
    {"acUnderline", "Podtržení", "Podtržené písmo", "Ctrl+U", "Underline", true},
    {"acJustifyLeft", "Zarovnat vlevo", "Zarovnat odstavec vlevo", "Ctrl+L", "JustifyLeft", true},
    {"acJustifyCenter", "Na střed", "Zarovnat odstavec na střed", "Ctrl+E", "JustifyCenter", true},
    {"acJustifyRight", "Zarovnat vpravo", "Zarovnat odstavec vpravo", "Ctrl+R", "JustifyRight", true},
    {"acJustifyBlock", "Do bloku", "Zarovnat odstavec do bloku", "Ctrl+J", "JustifyFull", true},
    {"acIndent", "Zvětšit odsazení", "Zvětšit odsazení odstavce", "Ctrl+]", "Indent", false},
    {"acOutdent", "Zmenšit odsazení", "Zmenšit odsazení odstavce", "Ctrl+[", "Outdent", false},
    {"acOrderedList", "Číslování", "Číslovaný seznam", "Shift+Ctrl+O", "InsertOrderedList", true},
    {"acUnorderedList", "Odrážky", "Seznam s odrážkami", "Shift+Ctrl+L", "InsertUnorderedList", true},
    {"acSuperScript", "Horní index", "Horní index", "Alt+Up", "Superscript", true},
    {"acSubscript", "Dolní index", "Dolní index", "Alt+Down", "Subscript", true},
    {"acInsertSeparator", "Vodorovná čára", "Vložit vodorovnou čáru", "Shift+Ctrl+H", "InsertHorizontalRule", false},
    {"acCut", "Vyjmout", "Vyjmout do schránky", "Ctrl+X", "Cut", false},
    {"acCopy", "Kopírovat", "Kopírovat do schránky", "Ctrl+C", "Copy", false},
    {"acPaste", "Vložit", "Vložit ze schránky", "", "Paste", false},
    {"acUndo", "Zpět", "Vrátit poslední změnu", "Ctrl+Z", "Undo", false},
    {"acRedo", "Znovu", "Znovu provést vrácenou změnu", "Ctrl+Y", "Redo", false},
    {"acFont", "Písmo...", "Písmo textu", "Shift+Ctrl+F", "", false},
    {"acFontGrow", "Zvětšit písmo", "Zvětšit písmo", "Shift+Ctrl+]", "", false},
    {"acFontUngrow", "Zmenšit písmo", "Zmenšit písmo", "Shift+Ctrl+[", "", false},
    {"acFontColor", "Barva písma...", "Barva písma", "", "", false},
    {"acBackColor", "Zvýraznění...", "Barva zvýraznění textu", "", "", false},
    {"acBackGround", "Barva pozadí stránky...", "Barva pozadí stránky", "", "", false},
    {"acCreateLink", "Odkaz...", "Označit text jako odkaz", "Ctrl+K", "", false},
    {"acCreateBookmark", "Záložka...", "Vložit záložku", "", "", false},
    {"acInsertImage", "Obrázek...", "Vložit obrázek ze souboru", "", "", false},
    {"acInsertDateTime", "Datum a čas", "Vložit datum a čas", "Shift+Ctrl+D", "", false},
    {"acInsertDate", "Datum", "Vložit datum", "", "", false},
    {"acInsertTime", "Čas", "Vložit čas", "", "", false},
    {"acInsertTable", "Tabulka...", "Vložit tabulku", "Ctrl+T", "", false},
    {"acFind", "Najít...", "Najít text", "Ctrl+F", "", false},
    {"acShowSpecial", "Zobrazit značky", "Zobrazit značky prvků stránky", "", "", true},
    {"acLoadFromFile", "Načíst ze souboru...", "Načíst stránku ze souboru", "", "", false},
    {"acClear", "Vymazat", "Vymazat stránku", "", "", false},
    {"acViewSource", "Zdrojový text", "Zobrazit zdrojový text stránky", "", "", false},
    {"acFindNext", "Najít další", "Najít další výskyt textu", "F3", "", false, true},
    {"acInsertSymbol", "Symbol...", "Vložit symbol", "Shift+Ctrl+S", "", false, true},
    {"acInsertRow", "Vložit řádek", "Vložit řádek tabulky", "", "", false, true},
    {"acDeleteRow", "Odstranit řádek", "Odstranit řádek tabulky", "", "", false, true},
    {"acInsertCol", "Vložit sloupec", "Vložit sloupec tabulky", "", "", false, true},
    {"acDeleteCol", "Odstranit sloupec", "Odstranit sloupec tabulky", "", "", false, true},
    {"acCellAlignTop", "Zarovnat nahoru", "Zarovnat obsah buněk nahoru", "", "", false, true},
    {"acCellAlignCenter", "Zarovnat na střed", "Zarovnat obsah buněk na střed", "", "", false, true},
    {"acCellAlignBottom", "Zarovnat dolů", "Zarovnat obsah buněk dolů", "", "", false, true},
    {"acCellsJustify", "Vyrovnat buňky", "Vyrovnat šířku buněk", "", "", false, true},
    {"acCellsMerge", "Sloučit buňky", "Sloučit vybrané buňky", "", "", false, true},
    {"acCellsSplit", "Rozdělit buňky", "Rozdělit buňku", "", "", false, true},
    {"acBorderAll", "Všechna ohraničení", "Ohraničit všechny buňky", "", "", false, true},
    {"acBorderLeft", "Levé ohraničení", "Ohraničit vlevo", "", "", false, true},
    {"acBorderRight", "Pravé ohraničení", "Ohraničit vpravo", "", "", false, true},
    {"acBorderTop", "Horní ohraničení", "Ohraničit nahoře", "", "", false, true},
    {"acBorderBottom", "Dolní ohraničení", "Ohraničit dole", "", "", false, true},
    {"acBorderNone", "Bez ohraničení", "Odstranit ohraničení", "", "", false, true},
    {"acShowSpecialBorders", "Zobrazit skrytá ohraničení", "Zobrazit ohraničení nulové šířky", "", "", true, true},
    {"acSaveToFile", "Uložit do souboru...", "Uložit stránku do souboru", "", "", false, true},
    {"acSetOriginal", "Původní stav", "Vrátit původní stav stránky", "", "", false, true},
};

// The drop-down menus of the tool bars: their button, menu and items.
struct TDropDownDef {
    // The button name must begin with "t", because BuildToolBars tells buttons from actions by
    // that letter.
    const char *button, *menu;
    // An empty string stands for a separator. The first item becomes the button's default action,
    // so the list must not be empty or begin with a separator.
    std::vector<const char*> items;
};

// Built once, on the first call, and kept for the life of the program, so the references taken
// while building a frame stay valid.
const std::vector<TDropDownDef>& DropDowns() {
    static const std::vector<TDropDownDef> defs = {
        {"tbInsert", "pumInsert",
         {"acInsertDateTime", "acInsertDate", "acInsertTime", "acInsertSeparator", "acInsertSymbol"}},
        {"tbBorder", "pumBorder",
         {"acBorderAll", "acBorderLeft", "acBorderRight", "acBorderTop", "acBorderBottom", "acBorderNone"}},
        {"tbInsertRow", "pumTableIns",
         {"acInsertRow", "acDeleteRow", "acInsertCol", "acDeleteCol", "", "acCellAlignTop", "acCellAlignCenter",
          "acCellAlignBottom", "acCellsJustify", "acCellsMerge", "acCellsSplit"}},
        {"tbClear", "pumTemplates", {"acClear", "acSetOriginal"}},
    };
    return defs;
}

// Commands whose value the action's check shows (the others only enable).
bool ShowsState(const TActionDef& def) { return def.checkable && *def.command; }

// Commands that do not change the page.
bool ChangesPage(std::string_view name) {
    // BuildActions asks this for rows that have an editor command, where acCopy is the one
    // answered with false. Undo and redo count as changes too.
    return name != "acCopy" && name != "acFind" && name != "acShowSpecial" && name != "acViewSource";
}

// The special tags' glyphs: tags, opening and closing picture, width.
struct TGlyphRow {
    // The tags of a row share its pictures and width.
    std::vector<const char*> tags;
    // A null closing picture means that no entry is made for the end tag.
    const char *opening, *closing;
    int width;
};

const std::vector<TGlyphRow>& GlyphRows() {
    static const std::vector<TGlyphRow> rows = {
        {{"br", "wbr"}, "EG_BR", nullptr, 19},
        {{"p"}, "EG_PBGN", "EG_PEND", 19},
        {{"span"}, "EG_SPANBGN", "EG_SPANEND", 33},
        {{"a"}, "EG_ANCHOR", "EG_ANCHOREND", 19},
        {{"comment"}, "EG_COMMENT", nullptr, 19},
        {{"style"}, "EG_STYLE", nullptr, 19},
        {{"div"}, "EG_DIVBGN", "EG_DIVEND", 25},
        {{"form"}, "EG_FORMBGN", "EG_FORMEND", 33},
        {{"table"}, "EG_TABLE", nullptr, 19},
        {{"script"}, "EG_SCRIPT", nullptr, 19},
        {{"h1"}, "EG_H1BGN", "EG_H1END", 23},
        {{"h2"}, "EG_H2BGN", "EG_H2END", 23},
        {{"h3"}, "EG_H3BGN", "EG_H3END", 23},
        {{"h4"}, "EG_H4BGN", "EG_H4END", 23},
        {{"h5"}, "EG_H5BGN", "EG_H5END", 23},
        {{"h6"}, "EG_H6BGN", "EG_H6END", 23},
        {{"blockQuote", "Quote"}, "EG_BQUOTEBGN", "EG_BQUOTEEND", 19},
        {{"img"}, "EG_IMAGE", nullptr, 19},
        {{"link"}, "EG_LINK", nullptr, 19},
        {{"ol"}, "EG_OLISTBGN", "EG_OLISTEND", 19},
        {{"ul"}, "EG_ULISTBGN", "EG_ULISTEND", 19},
        {{"ruby"}, "EG_RUBYBGN", "EG_RUBYEND", 19},
        {{"code", "pre", "samp", "xmp"}, "EG_CODEBGN", "EG_CODEEND", 23},
        {{"textArea"}, "EG_TEXTAREA", nullptr, 19},
        {{"xml"}, "EG_XMLBGN", "EG_XMLEND", 30},
        {{"hr"}, "EG_HR", nullptr, 19},
        {{"area", "bgSound", "dir", "dl", "dt", "embed", "fieldset", "frame", "iframe", "li", "legend", "marquee",
          "menu", "noBR", "noFrames", "noScript", "object", "rt", "var"},
         "EG_UNKNOWNBGN",
         "EG_UNKNOWNEND",
         23},
    };
    return rows;
}

// Joins the entries of the whole table into the one string that AddGlyphs takes. A tag yields one
// entry, or two when its row has a closing picture: "br" and "wbr" give two together, while
// "code", "pre", "samp" and "xmp" give eight.
std::string GlyphEntries() {
    std::string entries;
    for (const TGlyphRow& row : GlyphRows())
        for (const char* tag : row.tags) {
            entries += BuildGlyphEntry(tag, 0, row.opening, row.width, 15);
            if (row.closing) entries += BuildGlyphEntry(tag, 1, row.closing, row.width, 15);
        }
    return entries;
}

// Takes what follows the last dot: "Report.MHT" gives "mht", and a name without a dot gives an
// empty string.
std::string LowerExtension(const std::string& fileName) {
    return QFileInfo(QString::fromStdString(fileName)).suffix().toLower().toStdString();
}

}  // namespace

// The order of building matters. Actions come first, because the tool bars and menus find them by
// name; the bars come before BuildMenus, which fills the paragraph button and offers the bars for
// hiding; LanguageChanged comes last, because it writes titles into those menus. The handlers read
// wbHtml and TimerSelection when they run, so they may be connected before the two exist.
TfrmDocHtml::TfrmDocHtml(QWidget* parent) : QFrame(parent) {
    setObjectName("frmDocHtml");
    InstallBrowserHooks();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    BuildActions();
    BuildToolBars();
    layout->addWidget(tbText);
    layout->addWidget(tbCommon);
    layout->addWidget(tbMisc);
    wbHtml = new TKxWebBrowser(this);
    wbHtml->setObjectName("wbHtml");
    // A document's own scripts never run while it is edited; the editor's
    // commands run in a world of their own.
    wbHtml->page()->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    layout->addWidget(wbHtml, 1);
    BuildMenus();
    TimerSelection = new QTimer(this);
    TimerSelection->setInterval(150);
    // Starting a running timer begins its 150 ms again, so a burst of keystrokes ends in a single
    // refresh after the last one.
    TimerSelection->setSingleShot(true);
    connect(TimerSelection, &QTimer::timeout, this, [this] {
        if (Destroying) return;
        // Each question to the page runs events: the window may close meanwhile.
        const QPointer<TfrmDocHtml> self(this);
        const bool loaded = DocumentLoaded();
        if (!self) return;
        // The page is not ready for questions yet, so the timer tries again after another 150 ms.
        if (!loaded || wbHtml->ReadyState() < 3) {
            TimerSelection->start();
            return;
        }
        // Done once for a page: PrepareEditing lowers the flag, and the first completed refresh
        // raises it.
        if (!FirstRefreshDone) {
            SetBodyBorder(wbHtml, false);
            if (!self) return;
        }
        // False means that the frame was destroyed during the refresh, so no member may be touched
        // after it.
        if (!UpdateActions()) return;
        if (!FirstRefreshDone) {
            FirstRefreshDone = true;
            // The windows differ only when the frame is a top-level window of its own that has a
            // parent. A frame embedded in its parent shares the parent's window and leaves the
            // focus where it is.
            if (parentWidget() && parentWidget()->window() != window()) FocusWebDocument(wbHtml);
        }
    });
    LanguageChanged();
    SetSelfModified(false);
    // The empty editable page comes once the frame stands.
    QTimer::singleShot(0, this, [this] {
        // Clearing and loading both raise Generation. A file loaded before the event loop gets
        // here has made it at least 1, and the blank page must not replace that file.
        if (Generation == 0) ClearDocument();
    });
}

// The timer and the browser are child objects that outlive this body, since the base classes
// delete them afterwards. The flag and the disconnection keep a late tick from working on a
// half-destroyed frame.
TfrmDocHtml::~TfrmDocHtml() {
    Destroying = true;
    TimerSelection->stop();
    TimerSelection->disconnect();
}

// Searches the frame's children by object name and gives null for a name that is not in kActions.
// Callers use the result unchecked, so a mistyped name shows up as a null pointer there.
QAction* TfrmDocHtml::Action(const char* name) const { return findChild<QAction*>(QString::fromLatin1(name)); }

// Makes one action for each table row and connects it in up to three steps: the editor command if
// the row has one, the delayed refresh, and below the loop the handlers of actions without a
// command.
void TfrmDocHtml::BuildActions() {
    for (const TActionDef& def : kActions) {
        auto* action = new QAction(this);
        action->setObjectName(def.name);
        if (*def.keys) action->setShortcut(QKeySequence(QString::fromLatin1(def.keys)));
        // Shortcuts work while the focus is in this frame or its children, so keys such as Ctrl+B
        // stay free for other parts of the window.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        action->setCheckable(def.checkable);
        action->setIcon(HtmlActionIcon(def.name));
        action->setEnabled(!def.inert);
        // Qt needs the action on a widget for its shortcut to work, even if no tool bar or menu
        // shows it.
        addAction(action);
        const std::string name = def.name;
        if (*def.command) {
            // The pointer leads into the static table, so the handler may keep it without copying
            // the text.
            const char* command = def.command;
            connect(action, &QAction::triggered, this, [this, command, name] {
                RunCommand(command);
                if (ChangesPage(name)) Modified();
            });
        }
        // Qt runs slots in the order of connection: after the editor command above, but before the
        // handlers connected below the loop. A handler that opens a dialog may therefore see the
        // refresh run while the dialog is open; ChooseFont starts the timer again for that reason.
        connect(action, &QAction::triggered, this, [this] { TimerSelection->start(); });
    }
    connect(Action("acFont"), &QAction::triggered, this, [this] { ChooseFont(); });
    connect(Action("acFontGrow"), &QAction::triggered, this, [this] { StepFontSize(1); });
    connect(Action("acFontUngrow"), &QAction::triggered, this, [this] { StepFontSize(-1); });
    connect(Action("acFontColor"), &QAction::triggered, this, [this] { ChooseColor("ForeColor"); });
    connect(Action("acBackColor"), &QAction::triggered, this, [this] { ChooseColor("BackColor"); });
    connect(Action("acBackGround"), &QAction::triggered, this, [this] { ChooseBackground(); });
    connect(Action("acCreateLink"), &QAction::triggered, this, [this] {
        // The page counts as changed only if CreateLink reports success.
        if (CreateLink(wbHtml)) Modified();
    });
    connect(Action("acCreateBookmark"), &QAction::triggered, this, [this] { CreateBookmark(); });
    connect(Action("acInsertImage"), &QAction::triggered, this, [this] { InsertImageFile(); });
    connect(Action("acInsertDateTime"), &QAction::triggered, this, [this] { InsertNow(0); });
    connect(Action("acInsertDate"), &QAction::triggered, this, [this] { InsertNow(1); });
    connect(Action("acInsertTime"), &QAction::triggered, this, [this] { InsertNow(2); });
    connect(Action("acInsertTable"), &QAction::triggered, this, [this] { InsertTable(); });
    connect(Action("acFind"), &QAction::triggered, this, [this] { ShowFindDialog(wbHtml); });
    // Uses toggled rather than triggered, so the glyphs follow the check however it is changed,
    // and the new state arrives as the argument.
    connect(Action("acShowSpecial"), &QAction::toggled, this, [this](bool on) { ShowSpecial(on); });
    connect(Action("acLoadFromFile"), &QAction::triggered, this, [this] { LoadFromChosenFile(); });
    connect(Action("acClear"), &QAction::triggered, this, [this] {
        // ClearDocument does not mark the page as changed, because it also makes the first blank
        // page of a new frame. The user's own clearing is a change, so it is marked here, after
        // the undo marks were reset.
        ClearDocument();
        Modified();
    });
    connect(Action("acViewSource"), &QAction::triggered, this, [this] { ViewWebDocumentSource(wbHtml); });
}

// Makes the menus and buttons that BuildToolBars then places by name. The actions must exist
// already.
void TfrmDocHtml::BuildDropDowns() {
    // Hiding the action itself removes it from the drop-down and from the context menu, which both
    // hold it.
    Action("acInsertSymbol")->setVisible(false);
    for (const TDropDownDef& def : DropDowns()) {
        auto* menu = new QMenu(this);
        menu->setObjectName(def.menu);
        for (const char* item : def.items) {
            if (*item) menu->addAction(Action(item));
            else menu->addSeparator();
        }
        auto* button = new QToolButton(this);
        button->setObjectName(def.button);
        button->setPopupMode(QToolButton::MenuButtonPopup);
        button->setMenu(menu);
        // The button takes its icon, text and enabled state from this action; the arrow beside it
        // opens the menu.
        button->setDefaultAction(Action(def.items.front()));
    }
    tbInsert = findChild<QToolButton*>("tbInsert");
    // The insertion last made is the button's next one.
    for (QAction* item : tbInsert->menu()->actions())
        connect(item, &QAction::triggered, tbInsert, [this, item] { tbInsert->setDefaultAction(item); });
}

// The drop-down buttons are made first, because the bars pick them up by object name.
void TfrmDocHtml::BuildToolBars() {
    BuildDropDowns();
    // Builds a bar from names: an empty one is a separator, one beginning with "t" is a button
    // from BuildDropDowns, and the others are actions. Action names begin with "ac", so the first
    // letter is enough to tell them apart.
    auto bar = [this](const char* name, std::initializer_list<const char*> actions) {
        auto* tools = new QToolBar(this);
        tools->setObjectName(name);
        tools->setToolButtonStyle(Qt::ToolButtonIconOnly);
        tools->setIconSize(QSize(16, 16));
        for (const char* a : actions) {
            if (!*a) tools->addSeparator();
            else if (a[0] == 't') tools->addWidget(findChild<QToolButton*>(QString::fromLatin1(a)));
            else tools->addAction(Action(a));
        }
        return tools;
    };
    tbText = bar("tbText", {"acBold", "acItalic", "acUnderline", "", "acOrderedList", "acUnorderedList", "acOutdent",
                            "acIndent", "", "acFontColor", "acBackColor"});
    FontCombo = new QFontComboBox(tbText);
    FontCombo->setObjectName("FontCombo");
    cbFontSize = new QComboBox(tbText);
    cbFontSize->setObjectName("cbFontSize");
    // The position in this list carries the meaning: the item at index 0 is HTML size 1, index 2
    // is size 3. FontSizeChange and UpdateActions convert by this offset of one.
    for (int points : kHtmlFontPoints) cbFontSize->addItem(QString::number(points));
    QAction* first = tbText->actions().first();
    // Both combos go in before the same first action, so they end up in the order of these calls:
    // font, size, then acBold.
    tbText->insertWidget(first, FontCombo);
    tbText->insertWidget(first, cbFontSize);
    // This signal also comes when the program sets the font, which is why UpdateActions blocks it
    // and FontComboChange checks Refreshing. The size combo's activated signal comes from the user
    // alone.
    connect(FontCombo, &QFontComboBox::currentFontChanged, this, [this] { FontComboChange(); });
    connect(cbFontSize, &QComboBox::activated, this, [this] { FontSizeChange(); });
    // The paragraph styles drop down from the text bar.
    tbParaStyle = new QToolButton(tbText);
    tbParaStyle->setObjectName("tbParaStyle");
    tbParaStyle->setPopupMode(QToolButton::InstantPopup);
    // The index counts the two combos just inserted: FontCombo 0, cbFontSize 1, acBold 2, acItalic
    // 3, acUnderline 4. The button therefore goes in front of acUnderline, and a change to the
    // list above moves it.
    tbText->insertWidget(tbText->actions().at(4), tbParaStyle);
    tbCommon = bar("tbCommon", {"acJustifyLeft", "acJustifyCenter", "acJustifyRight", "acJustifyBlock", "", "acFind",
                                "acFindNext", "", "acUndo", "acRedo", "", "tbBorder", "acBackGround", "acShowSpecial"});
    tbMisc = bar("tbMisc", {"acFontGrow", "acFontUngrow", "acSuperScript", "acSubscript", "", "acCreateLink",
                            "acCreateBookmark", "acInsertImage", "tbInsert", "acInsertTable", "tbInsertRow", "",
                            "tbClear", "acLoadFromFile", "acSaveToFile", "", "acCut", "acCopy", "acPaste"});
}

// Titles stay empty here, because LanguageChanged writes them now and on each change of language.
// It finds the submenus by the object names set below.
void TfrmDocHtml::BuildMenus() {
    pumParaStyle = new QMenu(this);
    pumParaStyle->setObjectName("pumParaStyle");
    tbParaStyle->setMenu(pumParaStyle);
    // Each tool bar can be hidden from the bars' own menu.
    pumCustomize = new QMenu(this);
    pumCustomize->setObjectName("pumCustomize");
    // LanguageChanged gives the items their captions by position, so this order and the order of
    // its bars table must agree.
    for (QToolBar* tools : {tbCommon, tbMisc, tbText}) {
        QAction* item = pumCustomize->addAction(QString());
        item->setCheckable(true);
        item->setChecked(true);
        // The tool bar is the receiver, so the check mark shows and hides exactly its own bar.
        connect(item, &QAction::toggled, tools, &QWidget::setVisible);
        tools->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(tools, &QWidget::customContextMenuRequested, this, [this] { pumCustomize->popup(QCursor::pos()); });
    }
    pumContext = new QMenu(this);
    pumContext->setObjectName("pumContext");
    pumContext->addActions({Action("acFind"), Action("acFindNext"), Action("acUndo"), Action("acRedo")});
    pumContext->addSeparator();
    QMenu* font = pumContext->addMenu(QString());
    font->setObjectName("miFont");
    for (const char* a : {"acBold", "acItalic", "acUnderline", "acBackColor", "acFontColor", "acSuperScript",
                          "acSubscript", "acFont"})
        font->addAction(Action(a));
    QMenu* paragraph = pumContext->addMenu(QString());
    paragraph->setObjectName("miParagraph");
    for (const char* a : {"acJustifyLeft", "acJustifyCenter", "acJustifyRight", "acJustifyBlock", "acOrderedList",
                          "acUnorderedList", "acOutdent", "acIndent"})
        paragraph->addAction(Action(a));
    // The same menu object also hangs on the tool bar button, so FillParaStyles fills both places
    // at once.
    paragraph->addMenu(pumParaStyle);
    paragraph->addAction(Action("acBackGround"));
    pumContext->addActions({Action("acCreateLink"), Action("acCreateBookmark"), Action("acInsertImage")});
    QMenu* insert = pumContext->addMenu(QString());
    insert->setObjectName("miInsert");
    for (const char* a : {"acInsertDate", "acInsertTime", "acInsertDateTime", "acInsertSymbol", "acInsertSeparator"})
        insert->addAction(Action(a));
    pumContext->addSeparator();
    pumContext->addActions({Action("acShowSpecial"), Action("acViewSource")});
}

// Needs the finished menus and actions, so the constructor calls it after BuildMenus. Actions are
// retitled in place, and tool bars and menus that show them follow without being rebuilt.
void TfrmDocHtml::LanguageChanged() {
    for (const TActionDef& def : kActions) {
        const std::string base = std::string("TfrmDocHtml.") + def.name;
        QAction* action = Action(def.name);
        action->setText(QString::fromStdString(LangProperty(base + ".Caption", def.caption)));
        action->setToolTip(QString::fromStdString(LangProperty(base + ".Hint", def.hint)));
    }
    const auto title = [](const char* key, const char* def) {
        return QString::fromStdString(LangProperty(std::string("TfrmDocHtml.") + key + ".Caption", def));
    };
    if (auto* m = pumContext->findChild<QMenu*>("miFont")) m->setTitle(title("miFont", "Písmo"));
    if (auto* m = pumContext->findChild<QMenu*>("miParagraph")) m->setTitle(title("miParagraph", "Odstavec"));
    if (auto* m = pumContext->findChild<QMenu*>("miInsert")) m->setTitle(title("miInsert", "Vložit"));
    pumParaStyle->setTitle(title("miParaStyle", "Styl odstavce"));
    tbParaStyle->setText(pumParaStyle->title());
    const char* const bars[][2] = {{"miShowCommon", "Základní"}, {"miShowMisc", "Vkládání"}, {"miShowText", "Písmo"}};
    // Position i belongs to the bar at position i in BuildMenus: common, misc, text.
    for (int i = 0; i < 3; ++i) pumCustomize->actions()[i]->setText(title(bars[i][0], bars[i][1]));
    UpdateStatus();
}

bool TfrmDocHtml::DocumentLoaded() const { return HasHtmlDocument(wbHtml); }

// Kept here rather than asked from the page: keystrokes are judged inside
// the event filter, where a page script would run a nested event loop.
bool TfrmDocHtml::ReadOnly() const { return !DesignOn; }

// Without a loaded document nothing happens. DesignOn changes only after the page accepted the
// switch, so ReadOnly() keeps telling the state the page is really in.
void TfrmDocHtml::SetReadOnly(bool value) {
    if (DocumentLoaded() && SetDesignMode(wbHtml, !value)) DesignOn = !value;
}

// The common last step of clearing and loading. It sets the editor options again for the new page
// and then leaves the rest to the timer, because the page may not be ready for questions at once.
void TfrmDocHtml::PrepareEditing() {
    DesignOn = SetDesignMode(wbHtml, true);
    // UpdateActions asks for the block formats only when this menu is empty, so emptying it makes
    // the next refresh fetch them for the new page.
    pumParaStyle->clear();
    ShowSpecial(Action("acShowSpecial")->isChecked());
    SetKeepSelection(wbHtml, true);
    SetAbsolutePositioning(wbHtml, true);
    FirstRefreshDone = false;
    TimerSelection->start();
}

// Both marks fall together, so the undo state of the previous page does not make the new one look
// changed.
void TfrmDocHtml::ForgetUndo() { UndoEnabled = UndoAtSave = false; }

// The editor's own undo stack; the engine's undo action tells only the focus.
bool TfrmDocHtml::CanUndo() { return PageScriptBool(wbHtml, QStringLiteral("document.queryCommandEnabled('undo')")); }

// UndoEnabled must be current when this is called with false, because it becomes the state that
// later refreshes are compared with. SaveToFile therefore asks the page first.
void TfrmDocHtml::SetSelfModified(bool value) {
    // Saved, the page is unchanged although the editor could still undo.
    if (!value) UndoAtSave = UndoEnabled;
    TDocKindFrame::SetSelfModified(value);
}

// Replaces the page with an empty editable one. After each wait the number taken at the start is
// compared with Generation; if they differ, a newer load or clear owns the page, and this call
// leaves without touching it.
void TfrmDocHtml::ClearDocument() {
    // The waits below run events: a load that starts meanwhile wins.
    const int mine = ++Generation;
    ForgetUndo();
    // A page in the view only has its editing switched off; without one, a blank page is opened so
    // that there is a document to fill.
    if (DocumentLoaded()) SetDesignMode(wbHtml, false);
    else NavigateToBlank(wbHtml);
    DesignOn = false;
    if (mine != Generation) return;
    LoadBlankHtmlPage(wbHtml);
    if (mine != Generation) return;
    PrepareEditing();
}

// Returns true when the page stands and is ready for editing. Like ClearDocument it takes a new
// Generation, so of two overlapping loads the later one decides the state of the frame.
bool TfrmDocHtml::LoadFromFile(const std::string& fileName) {
    const int mine = ++Generation;
    ForgetUndo();
    if (DocumentLoaded()) SetDesignMode(wbHtml, false);
    DesignOn = false;
    bool loaded = false;
    if (LowerExtension(fileName) == "mht") {
        // The engine reads the archive from a private copy, gone once the page
        // stands, so nothing is left beside the value.
        QTemporaryDir dir;
        // The directory and the copy vanish when this block ends, which is after NavigateAndWait
        // has returned. If the directory could not be made or the copy failed, the chain stops
        // before navigating and loaded stays false.
        const QString copy = dir.filePath(QStringLiteral("page.mht"));
        loaded = dir.isValid() && QFile::copy(QString::fromStdString(fileName), copy) &&
                 NavigateAndWait(wbHtml, QUrl::fromLocalFile(copy).toString().toStdString());
    } else {
        loaded = NavigateAndWait(wbHtml, QUrl::fromLocalFile(QString::fromStdString(fileName)).toString().toStdString());
    }
    // A newer load or clear began during the wait. The members now belong to it, so this call
    // reports failure and changes nothing more.
    if (mine != Generation) return false;
    loaded = loaded && DocumentLoaded();
    // After a failed load the editor options are not set again, but editing is switched back on,
    // so that the frame does not stay read-only.
    if (loaded) PrepareEditing();
    else DesignOn = SetDesignMode(wbHtml, true);
    FirstRefreshDone = false;
    return loaded;
}

// Decides the format, writes a temporary file, renames it to the final name and then takes the
// present undo state as the saved one. False does not always mean a failed write: it is also the
// answer when the host is told of another extension, or when the frame was closed after the file
// had been put in place.
bool TfrmDocHtml::SaveToFile(const std::string& fileName) {
    try {
        const std::string ext = LowerExtension(fileName);
        const bool hasParts = HasStyleSheetsOrImages(wbHtml);
        const std::string target = HtmlSaveTarget(ext, hasParts, AutoConvert);
        // The page needs another format than the name says. The host is told the extension and
        // nothing is written in this call. Without a listener the save goes on under the new
        // extension.
        if (target != ext && OnExtensionChanged) {
            OnExtensionChanged(target);
            return false;
        }
        const QFileInfo info(QString::fromStdString(fileName));
        // Only the last extension is exchanged: "page.v2.htm" keeps "page.v2", and its temporary
        // file is ".page.v2.saving.htm".
        const QString finalName = info.dir().filePath(info.completeBaseName() + "." + QString::fromStdString(target));
        // Written beside it first, so a failed save keeps the old file.
        const QString temp = info.dir().filePath("." + info.completeBaseName() + ".saving." +
                                                 QString::fromStdString(target == "htm" ? "htm" : "mht"));
        // A file left under this name by an earlier save must not be mistaken for the result of
        // this one.
        QFile::remove(temp);
        // A page with style sheets or images is saved as an archive that holds them; a plain page
        // is saved by itself.
        const bool written = hasParts ? SaveWebDocumentAsMht(wbHtml, temp.toStdString())
                                      : SaveWebDocument(wbHtml, temp.toStdString());
        if (!written) {
            QFile::remove(temp);
            return false;
        }
        // Both names are in the same folder, so the rename does not have to cross to another
        // volume. If it fails, the temporary file is removed and the save counts as failed.
        if (std::rename(temp.toLocal8Bit().constData(), finalName.toLocal8Bit().constData()) != 0) {
            QFile::remove(temp);
            return false;
        }
        // The undo as it stands now, not as the last refresh found it: what
        // was typed since then is saved too.
        const QPointer<TfrmDocHtml> self(this);
        const bool canUndo = CanUndo();
        if (!self) return false;
        // Must come before SetSelfModified(false), which copies this value into UndoAtSave. With
        // the old value, text typed since the last refresh would show as a new change at the next
        // one.
        UndoEnabled = canUndo;
        SetSelfModified(false);
        return true;
    } catch (...) {
        return false;
    }
}

std::string TfrmDocHtml::OpenDialogFilter() const {
    return LangConst("FF_ALL_SUPPORTED", "Všechny podporované") + "|" + GetFileFormatsFilter(fk::Html, true, 0, false) +
           "|" + GetFileFormatsFilter(fk::Html, false, 0, false) + "|" +
           LangConst("FF_ALL_FILES", "Všechny soubory (*.*)|*");
}

// The engine prints the page bare, as the frame's "Clear" print template
// asks: no header and no footer.
void TfrmDocHtml::PrintPreview(const std::string&) {
    try {
        WebPagePrintPreview(wbHtml);
    } catch (const std::exception& e) {
        MsgBox(LangConst("MT_COMMONERROR", "Nastala chyba."), LangConst("MT_ERROR", "Chyba"), MB_ICONERROR, e.what());
    }
}

// Without direct, the printing is left to WebPagePrint. With direct, the page goes to a
// default-constructed QPrinter, with the title as the name of the print job. A false result and an
// exception show the same message, the exception with its text added.
void TfrmDocHtml::Print(const std::string& title, bool direct) {
    try {
        if (!direct) {
            WebPagePrint(wbHtml);
            return;
        }
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(QString::fromStdString(title));
        if (!WebPagePrintTo(wbHtml, printer))
            MsgBox(LangConst("MT_COMMONERROR", "Nastala chyba."), LangConst("MT_ERROR", "Chyba"), MB_ICONERROR, {});
    } catch (const std::exception& e) {
        MsgBox(LangConst("MT_COMMONERROR", "Nastala chyba."), LangConst("MT_ERROR", "Chyba"), MB_ICONERROR, e.what());
    }
}

bool TfrmDocHtml::CanCut() const { return IsCommandEnabled(wbHtml, "Cut"); }
void TfrmDocHtml::CutToClipboard() {
    RunCommand("Cut");
    Modified();
}
bool TfrmDocHtml::CanCopy() const { return IsCommandEnabled(wbHtml, "Copy"); }
void TfrmDocHtml::CopyToClipboard() { RunCommand("Copy"); }
// The read-only test comes first and needs no answer from the page, so a page that is only shown
// is not asked at all.
bool TfrmDocHtml::CanPaste() const { return !ReadOnly() && IsCommandEnabled(wbHtml, "Paste"); }

// The file name and the extension are not used. If the command throws, the page is not marked as
// changed, and the user sees the message.
bool TfrmDocHtml::PasteFromClipboard(const std::string&, std::string&) {
    try {
        RunCommand("Paste");
        Modified();
    } catch (const std::exception& e) {
        MsgBox(LangConst("MT_COMMONERROR", "Nastala chyba."), LangConst("MT_ERROR", "Chyba"), MB_ICONERROR, e.what());
    }
    // The page keeps what was pasted; the host saves it with the page.
    return false;
}

void TfrmDocHtml::UpdateStatus() {
    // The constructor gets here through LanguageChanged, before a host can have set the callback.
    if (!StatusText) return;
    for (int panel : {2, 3, 4}) StatusText(panel, {});
}

// The size is an HTML font size from 1 to kHtmlFontSizeCount and not a number of points; one
// outside that range is ignored, as is an empty font name. The character set has no use here.
void TfrmDocHtml::SetViewOptions(const std::string& fontName, int fontSize, int) {
    if (!fontName.empty() && IsCommandEnabled(wbHtml, "FontName")) ExecCommand(wbHtml, "FontName", fontName);
    if (fontSize >= 1 && fontSize <= kHtmlFontSizeCount && IsCommandEnabled(wbHtml, "FontSize"))
        ExecCommand(wbHtml, "FontSize", fontSize);
}

void TfrmDocHtml::Modified() { SetSelfModified(true); }

void TfrmDocHtml::RunCommand(const char* command) { ExecCommand(wbHtml, command); }

// Brings the buttons, combos and menus in line with the selection in the page. False has one
// meaning: the frame was destroyed during a question, and the caller must not touch it. True also
// comes back when nothing was done, because the frame is closing or the page is not ready.
bool TfrmDocHtml::UpdateActions() {
    if (Destroying) return true;
    // Each question to the page, the first one too, waits for its answer and
    // runs events meanwhile: the window may close under it, so the frame is
    // checked after every one.
    const QPointer<TfrmDocHtml> self(this);
    const bool loaded = DocumentLoaded();
    if (!self) return false;
    if (!loaded || wbHtml->ReadyState() < 3) return true;
    TKxWebBrowser* web = wbHtml;
    bool ok = true;
    // Once the frame is gone, ok stays false and further calls return without asking the page.
    // Callers can therefore ask several questions and test ok once, before they touch a member.
    const auto enabled = [&](const char* command) {
        const bool on = ok && IsCommandEnabled(web, command);
        ok = ok && !self.isNull();
        return on;
    };
    const auto state = [&](const char* command) {
        const bool on = ok && GetCommandState(web, command);
        ok = ok && !self.isNull();
        return on;
    };
    // Tells FontComboChange that a change of the font comes from this refresh and must not be sent
    // back to the page.
    Refreshing = true;
    // While the font list is open the user is choosing from it, so neither combo is changed under
    // the pointer.
    if (!FontCombo->view()->isVisible()) {
        const std::string font = GetCommandText(web, "FontName");
        const int size = self ? GetCommandNumber(web, "FontSize") : 0;
        if (!self) return false;
        if (!font.empty()) {
            // Without the blockers, setting the combos would raise their change signals during the
            // refresh.
            const QSignalBlocker blockFont(FontCombo), blockSize(cbFontSize);
            FontCombo->setCurrentFont(QFont(QString::fromStdString(font)));
            // Size 3 selects index 2. Size 0 gives index -1, which leaves the combo without a
            // selection.
            cbFontSize->setCurrentIndex(size - 1);
        }
    }
    const bool sizes = enabled("FontSize");
    if (!ok) return false;
    // These three have no editor command in the table, so they follow the one they use, FontSize.
    for (const char* a : {"acFontGrow", "acFontUngrow", "acFont"}) Action(a)->setEnabled(sizes);
    for (const TActionDef& def : kActions) {
        // Rows without a command have handlers of their own; those that need a state get it by
        // name below.
        if (!*def.command) continue;
        const bool on = enabled(def.command);
        const bool checked = ShowsState(def) && state(def.command);
        // Both answers are collected before the action is looked up, because the lookup already
        // needs a living frame.
        if (!ok) return false;
        Action(def.name)->setEnabled(on);
        if (ShowsState(def)) Action(def.name)->setChecked(checked);
    }
    // Actions with a handler of their own, paired with the editor command that decides whether
    // they make sense now.
    const std::pair<const char*, const char*> enabledBy[] = {{"acFontColor", "ForeColor"},
                                                             {"acBackColor", "BackColor"},
                                                             {"acCreateLink", "CreateLink"},
                                                             {"acInsertImage", "InsertImage"}};
    for (const auto& [name, command] : enabledBy) {
        const bool on = enabled(command);
        if (!ok) return false;
        Action(name)->setEnabled(on);
    }
    const bool bookmark = CanCreateBookmark(web);
    if (!self) return false;
    Action("acCreateBookmark")->setEnabled(bookmark);
    const bool styles = enabled("FormatBlock");
    if (!ok) return false;
    pumParaStyle->setEnabled(styles);
    tbParaStyle->setEnabled(styles);
    // The formats are fetched once for a page: the menu stays filled until PrepareEditing clears
    // it. Fetching asks the page too, hence the check after it.
    if (styles && pumParaStyle->isEmpty()) {
        FillParaStyles();
        if (!self) return false;
    }
    for (const char* a : {"acBackGround", "acFind", "acLoadFromFile", "acClear"}) Action(a)->setEnabled(true);
    const bool text = IsTextSelection(web);
    if (!self) return false;
    for (const char* a : {"acInsertDateTime", "acInsertDate", "acInsertTime", "acInsertTable"})
        Action(a)->setEnabled(text);
    // The last insertion used may be disabled now. The first enabled item of the menu then takes
    // its place, so that the button stays usable.
    if (!tbInsert->defaultAction()->isEnabled())
        for (QAction* item : tbInsert->menu()->actions())
            if (item->isEnabled()) {
                tbInsert->setDefaultAction(item);
                break;
            }
    // A change the frame did not see (a drop inside the page) shows in the
    // editor's undo stack.
    const bool canUndo = CanUndo();
    if (!self) return false;
    // Read before UndoEnabled is stored, because the new value alone can turn the answer of
    // SelfModified(). The host is told only when the page passes from unchanged to changed, not at
    // each refresh.
    const bool wasModified = SelfModified();
    UndoEnabled = canUndo;
    if (!wasModified && SelfModified() && OnSelfModified) OnSelfModified();
    // The early returns above skip this line, since they are taken only when the frame no longer
    // exists.
    Refreshing = false;
    return true;
}

// Asks the page for its block formats and makes a checkable item for each. The question runs
// events, so the menu is touched only if the frame is still there.
void TfrmDocHtml::FillParaStyles() {
    const QPointer<TfrmDocHtml> self(this);
    std::vector<std::string> formats;
    GetBlockFormats(wbHtml, formats);
    if (!self) return;
    pumParaStyle->clear();
    // An exclusive group, so checking one style unchecks the one before.
    auto* group = new QActionGroup(pumParaStyle);
    for (const std::string& format : formats) {
        QAction* item = pumParaStyle->addAction(QString::fromStdString(format));
        item->setCheckable(true);
        group->addAction(item);
        // The format is captured by value, because the list it comes from ends with this method.
        connect(item, &QAction::triggered, this, [this, format] {
            ExecCommand(wbHtml, "FormatBlock", format);
            Modified();
            TimerSelection->start();
        });
    }
}

// Does nothing while UpdateActions shows the page's font, or when the page cannot take a font now.
void TfrmDocHtml::FontComboChange() {
    if (Refreshing || !IsCommandEnabled(wbHtml, "FontName")) return;
    ExecCommand(wbHtml, "FontName", FontCombo->currentFont().family().toStdString());
    Modified();
}

void TfrmDocHtml::FontSizeChange() {
    // Index -1 is the empty selection that a refresh leaves when the page reports size 0.
    if (cbFontSize->currentIndex() < 0 || !IsCommandEnabled(wbHtml, "FontSize")) return;
    ExecCommand(wbHtml, "FontSize", cbFontSize->currentIndex() + 1);
    Modified();
}

// Moves one HTML size up or down and stops at the ends: at size 1 a step of -1 gives 0, which is
// refused, and the page is not marked as changed.
void TfrmDocHtml::StepFontSize(int step) {
    const int size = GetCommandNumber(wbHtml, "FontSize") + step;
    if (size < 1 || size > kHtmlFontSizeCount) return;
    ExecCommand(wbHtml, "FontSize", size);
    Modified();
}

void TfrmDocHtml::ApplyFontPoints(int points) {
    ExecCommand(wbHtml, "FontSize", HtmlFontSizeForPoints(points));
    Modified();
}

// Opens the font dialog with the font at the selection and sends only what the user changed, so
// that properties left alone are not written over the whole selection.
void TfrmDocHtml::ChooseFont() {
    QFont font(QString::fromStdString(GetCommandText(wbHtml, "FontName")));
    font.setPointSize(PointsForHtmlFontSize(GetCommandNumber(wbHtml, "FontSize")));
    font.setBold(GetCommandState(wbHtml, "Bold"));
    font.setItalic(GetCommandState(wbHtml, "Italic"));
    font.setUnderline(GetCommandState(wbHtml, "Underline"));
    font.setStrikeOut(GetCommandState(wbHtml, "StrikeThrough"));
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, font, this);
    if (ok) {
        if (chosen.family() != font.family()) ExecCommand(wbHtml, "FontName", chosen.family().toStdString());
        // Both sides are in points here, since the dialog began with the points of the current
        // HTML size. The number is turned back into an HTML size only when it differs.
        if (chosen.pointSize() != font.pointSize()) ExecCommand(wbHtml, "FontSize", HtmlFontSizeForPoints(chosen.pointSize()));
        // These commands toggle. Sending Bold for text that is bold already would remove it, so a
        // command goes out only when the wish differs from the present state.
        if (chosen.bold() != font.bold()) RunCommand("Bold");
        if (chosen.italic() != font.italic()) RunCommand("Italic");
        if (chosen.underline() != font.underline()) RunCommand("Underline");
        if (chosen.strikeOut() != font.strikeOut()) RunCommand("StrikeThrough");
        Modified();
    }
    // The dialog ran its own event loop, in which the earlier refresh may already have passed, so
    // another one is asked for, also after a cancel.
    TimerSelection->start();
}

namespace {

// Red is in the lowest byte: 255 is pure red and 0xFF0000 pure blue.
QColor FromColorNumber(int bgr) { return QColor(bgr & 0xff, (bgr >> 8) & 0xff, (bgr >> 16) & 0xff); }
// The reverse of FromColorNumber: red 255, green 128, blue 0 gives 255 + 128 * 256 = 33023.
// Transparency is dropped.
int ToColorNumber(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

}  // namespace

// The command both reads the present colour for the dialog and sets the chosen one. A cancelled
// dialog returns an invalid colour, and the page stays as it is.
void TfrmDocHtml::ChooseColor(const char* command) {
    const QColor color = QColorDialog::getColor(FromColorNumber(GetCommandNumber(wbHtml, command)), this);
    if (!color.isValid()) return;
    ExecCommand(wbHtml, command, ToColorNumber(color));
    Modified();
}

void TfrmDocHtml::ChooseBackground() {
    const QColor color = QColorDialog::getColor(FromColorNumber(GetBackgroundColor(wbHtml)), this);
    if (!color.isValid()) return;
    SetBackgroundColor(wbHtml, ToColorNumber(color));
    Modified();
}

// The action's caption and hint serve as the dialog's title and label, so they are in the current
// language. The current bookmark name is offered for editing.
void TfrmDocHtml::CreateBookmark() {
    QAction* action = Action("acCreateBookmark");
    bool ok = false;
    const QString name = QInputDialog::getText(this, action->text(), action->toolTip(), QLineEdit::Normal,
                                               QString::fromStdString(GetBookmarkName(wbHtml)), &ok);
    if (!ok) return;
    ExecCommand(wbHtml, "CreateBookmark", name.toStdString());
    Modified();
}

void TfrmDocHtml::InsertImageFile() {
    const std::string filter = LangConst("FF_ALL_SUPPORTED", "Všechny podporované") + " (" +
                               GetFileFormatsFilter(fk::Picture, true, 0, true) + ")";
    const QString file =
        QFileDialog::getOpenFileName(this, Action("acInsertImage")->text(), {}, QString::fromStdString(filter));
    if (file.isEmpty()) return;
    // Override cursors form a stack in Qt, so this call needs its restore after the insertion.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    InsertImage(wbHtml, file.toStdString());
    QApplication::restoreOverrideCursor();
    Modified();
}

// A table at the selection is opened for its properties; otherwise a new one is inserted and
// opened the same way. If that gives no table, nothing is marked as changed. The mark is set
// before the dialog, because the insertion already changed the page.
void TfrmDocHtml::InsertTable() {
    THtmlElementRef table = GetSelectedTable(wbHtml);
    if (!table) table = InsertTableAtSelection(wbHtml);
    if (!table) return;
    Modified();
    ShowTableDialog(table, QCursor::pos(), this);
}

// 0 inserts date and time, 1 the date, other values the time. The date is in the short and the
// time in the long format of the default locale.
void TfrmDocHtml::InsertNow(int what) {
    const QLocale locale;
    const QDateTime now = QDateTime::currentDateTime();
    const QString date = locale.toString(now.date(), QLocale::ShortFormat);
    const QString time = locale.toString(now.time(), QLocale::LongFormat);
    const QString text = what == 0 ? date + " " + time : what == 1 ? date : time;
    // The text goes in as HTML, so characters with a meaning in markup are escaped first.
    PasteHtml(wbHtml, text.toHtmlEscaped().toStdString());
    Modified();
}

void TfrmDocHtml::ShowSpecial(bool on) {
    if (on) {
        ExecEditorCommand(wbHtml, kEditorShowMiscTags, false);
        // The table is emptied before the entries are added, because PrepareEditing calls this
        // again for a new page while the check stays on.
        ClearGlyphTable(wbHtml);
        AddGlyphs(wbHtml, GlyphEntries());
        SetShowZeroBorders(wbHtml, false);
    } else {
        SetShowZeroBorders(wbHtml, false);
        ClearGlyphTable(wbHtml);
        ExecEditorCommand(wbHtml, kEditorShowMiscTags, false);
    }
}

// The host loads stored values with the same LoadFromFile, which does not mark a change. A file
// picked by the user replaces the content of the document, so it is marked here, after the load
// has reset the undo marks.
void TfrmDocHtml::LoadFromChosenFile() {
    const QString file = QFileDialog::getOpenFileName(this, Action("acLoadFromFile")->text(), {},
                                                      QString::fromStdString(OpenDialogFilter()));
    if (file.isEmpty()) return;
    LoadFromFile(file.toStdString());
    Modified();
}

void TfrmDocHtml::BrowserMouseEvent(QEvent::Type type, Qt::MouseButton button, QWebEngineView* browser) {
    // Events of other browser views are passed over; here the right button matters.
    if (browser != wbHtml || button != Qt::RightButton) return;
    if (type != QEvent::MouseButtonRelease && type != QEvent::ContextMenu) return;
    // The refresh is done at once, so that the menu opens with current states, and the pending one
    // is not needed. The menu is not opened if the frame was destroyed meanwhile.
    TimerSelection->stop();
    if (UpdateActions()) pumContext->popup(QCursor::pos());
}

// Works from members alone and asks the page nothing, as it runs while a key is being delivered.
// The first key that edits marks the page at once; later ones only restart the timer, which reads
// the state after the typing pauses.
void TfrmDocHtml::BrowserKeyEvent(int key, Qt::KeyboardModifiers modifiers, bool press, bool,
                                  QWebEngineView* browser) {
    if (browser != wbHtml || !press) return;
    if (!SelfModified() && !ReadOnly() && KeyChangesPage(key, modifiers)) Modified();
    TimerSelection->start();
}

// Registers two ways to make the frame. The document host gets one object in two roles, as the
// widget and as the document frame, with the conversion setting and the font options applied. A
// stored form gets a bare frame without a parent and without those settings.
void RegisterHtmlDocFrame() {
    SetHtmlDocFrameMaker([](QWidget* parent) -> TDocKindFrameParts {
        auto* frame = new TfrmDocHtml(parent);
        const TDocViewSettings& s = DocViewSettings();
        frame->AutoConvert = s.AutoConvertToMHT;
        frame->SetViewOptions(s.DocRtfFont, s.DocRtfFontSize, s.DocRtfFontCharset);
        return {frame, frame};
    });
    // A stored form's HTML frame is the editor too.
    RegisterFormComponentClass("TfrmDocHtml", [] { return static_cast<QObject*>(new TfrmDocHtml); });
}

}  // namespace kx
