/*
 * Edits an RTF document in a rich text editor below two tool bars, keeping buttons, menus and
 * status text in step with the caret. A user's choice goes from an action to its handler, which
 * changes the text at the caret or selection; caret moves go the other way, through
 * UpdateToolState, which sets the buttons from the text. Two flags guard these paths: Loading
 * keeps a load from marking the document changed, and Updating keeps the font box from writing
 * back what it is merely shown. The last search is shared by all frames of this kind.
 */
#include "client/ui/documents/rtf/doc_rtf.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFontDialog>
#include <QInputDialog>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QToolBar>
#include <QVBoxLayout>

#include "client/ui/documents/rtf/lexorra_link.h"
#include "client/ui/documents/rtf/rtf_edit_rules.h"
#include "client/ui/scripting/find_replace_dialogs.h"
#include "common/files/atomic_file.h"
#include "common/files/file_formats.h"
#include "common/language/language_manager.h"
#include "common/ui/dialogs/confirm_replace_dialog.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/ui/richtext/rich_text_edit.h"
#include "common/ui/richtext/rich_text_format.h"

namespace kx {

namespace {

// The RTF frames' own search texts, apart from the text frames' ones.
struct TRtfSearchState {
    // ShowSearchDialog fills these only after the user accepts the dialog; acFindNext reads them
    // later without a dialog.
    std::string SearchText, ReplaceText;
    std::vector<std::string> SearchHistory, ReplaceHistory;
    bool Backwards = false, CaseSensitive = false, WholeWords = false, FromCaret = false;
};

// One state, made on first use and kept until the program ends, so a text searched in one frame
// can be searched on in another.
TRtfSearchState& RtfSearch() {
    static TRtfSearchState state;
    return state;
}

// The caption and hint are the defaults handed to LangProperty, under keys such as
// TfrmDocRtf.acBold.Caption and TfrmDocRtf.acBold.Hint.
struct TActionText {
    const char *name, *caption, *hint;
};

// Each name must equal the object name given in BuildToolBars, because LanguageChanged finds the
// action by it. A name that matches no action is skipped there, and an action missing here stays
// without caption.
const TActionText kActionTexts[] = {
    {"acJustifyLeft", "Zarovnat vlevo", "Zarovnat odstavec vlevo"},
    {"acJustifyCenter", "Na střed", "Zarovnat odstavec na střed"},
    {"acJustifyRight", "Zarovnat vpravo", "Zarovnat odstavec vpravo"},
    {"acJustifyFull", "Do bloku", "Zarovnat odstavec do bloku"},
    {"acFind", "Najít...", "Najít text"},
    {"acFindNext", "Najít další", "Najít další výskyt textu"},
    {"acReplace", "Nahradit...", "Nahradit text"},
    {"acUndo", "Zpět", "Vrátit poslední změnu"},
    {"acRedo", "Znovu", "Znovu provést vrácenou změnu"},
    {"acSuperscript", "Horní index", "Horní index"},
    {"acSubscript", "Dolní index", "Dolní index"},
    {"acBackground", "Barva pozadí dokumentu...", "Barva pozadí dokumentu"},
    {"acLink", "Odkaz", "Označit text jako odkaz"},
    {"acInsertImage", "Obrázek...", "Vložit obrázek ze souboru"},
    {"acLexorraLink", "LEXORRA Link - zobrazení předpisu", "Zobrazit předpis označený vybraným textem"},
    {"acBold", "Tučně", "Tučné písmo"},
    {"acItalic", "Kurzíva", "Kurzíva"},
    {"acUnderline", "Podtržení", "Podtržené písmo"},
    {"acOrderedList", "Číslování", "Číslovaný seznam"},
    {"acUnorderedList", "Odrážky", "Seznam s odrážkami"},
    {"acOutdent", "Zmenšit odsazení", "Zmenšit odsazení odstavce"},
    {"acIndent", "Zvětšit odsazení", "Zvětšit odsazení odstavce"},
    {"acForeColor", "Barva písma...", "Barva písma"},
    {"acBackColor", "Zvýraznění...", "Barva zvýraznění textu"},
    {"acFont", "Písmo...", "Písmo textu"},
    {"acWordWrap", "Zalamovat řádky", "Zalamovat řádky na šířku okna"},
    {"acNumberingStart", "Počáteční číslo...", "Číslo nebo písmeno, kterým seznam začíná"},
    {"acInsertObject", "Objekt...", "Vložit objekt"},
    {"acPasteSpecial", "Vložit jinak...", "Vložit obsah schránky v jiném formátu"},
};

// The position is the underline kind: 0 is none, 1 the single line that the plain button sets. The
// list must have kUnderlineKindCount entries in that order, as LanguageChanged reads it by index.
const char* const kUnderlineCaptions[] = {"Žádné", "Jednoduché", "Jen slova", "Dvojité", "Tečkované", "Čárkované",
                                          "Čárka tečka", "Čárka tečka tečka", "Vlnovka", "Silné", "Vlasové"};
// The position is the numbering kind used throughout: 0 none, 1 bullets, 2 digits, then letters
// and Roman numerals. It must keep pace with kNumberingCount.
const char* const kNumberingCaptions[] = {"Žádné", "Odrážky", "1, 2, 3", "a, b, c", "A, B, C", "i, ii, iii",
                                          "I, II, III"};

// Only suggestions: the size box is editable and takes other sizes too.
const int kFontSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

constexpr double kNumberingTab = 4;

// Keeps the positions alone; a tab's alignment and leader do not matter to the indent rules.
std::vector<double> TabStops(const QTextBlockFormat& format) {
    std::vector<double> tabs;
    for (const QTextOption::Tab& tab : format.tabPositions()) tabs.push_back(tab.position);
    return tabs;
}

}  // namespace

TfrmDocRtf::TfrmDocRtf(QWidget* parent) : QFrame(parent) {
    setObjectName("frmDocRtf");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    reDocument = new TRichTextEdit(this);
    reDocument->setObjectName("reDocument");
    reDocument->setFrameShape(QFrame::NoFrame);
    reDocument->setTabChangesFocus(false);
    reDocument->setLineWrapMode(QTextEdit::WidgetWidth);
    // Mouse events of a scroll area arrive at its viewport, so the filter that catches link clicks
    // has to sit there, not on the editor.
    reDocument->viewport()->installEventFilter(this);
    reDocument->viewport()->setMouseTracking(true);
    // The order of these steps matters. The tool bars put themselves into the layout, so they come
    // before the editor to stand above it. The menus and handlers use the actions made here,
    // LanguageChanged gives the still empty menu items their texts, and ClearDocument ends in
    // UpdateToolState, which needs the boxes and menus.
    BuildToolBars();
    layout->addWidget(reDocument, 1);
    BuildMenus();
    ConnectActions();
    LanguageChanged();
    ClearDocument();
    SetSelfModified(false);
    // Connected after the first ClearDocument, and silent while Loading is set, so only later
    // edits mark the document changed. Once it is marked, further edits do not repeat the call.
    connect(reDocument, &QTextEdit::textChanged, this, [this] {
        if (!Loading && !SelfModified()) SetSelfModified(true);
    });
    connect(reDocument, &QTextEdit::cursorPositionChanged, this, [this] {
        UpdateCaretPanel();
        UpdateToolState();
    });
    // Remembers whether this frame's load succeeded, so that the destructor releases the add-in
    // only if it holds it.
    AddInHeld = LoadLexorraAddIn();
    // Without the add-in the action stays in sight, disabled.
    acLexorraLink->setVisible(true);
    UpdateToolState();
}

TfrmDocRtf::~TfrmDocRtf() {
    if (AddInHeld) ReleaseLexorraAddIn();
}

// The shortcut works only while the focus is in this frame or a child, so several open frames can
// each have their own Ctrl+F. For that the action must be added to the frame itself, not just to a
// tool bar.
QAction* TfrmDocRtf::Action(const char* name, const char* keys, bool checkable) {
    auto* action = new QAction(this);
    action->setObjectName(name);
    if (*keys) action->setShortcut(QKeySequence(QString::fromLatin1(keys)));
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    action->setCheckable(checkable);
    addAction(action);
    return action;
}

void TfrmDocRtf::BuildToolBars() {
    acJustifyLeft = Action("acJustifyLeft", "", true);
    acJustifyCenter = Action("acJustifyCenter", "", true);
    acJustifyRight = Action("acJustifyRight", "", true);
    acJustifyFull = Action("acJustifyFull", "", true);
    // An action group is exclusive by default: checking one alignment unchecks the others, which
    // is why UpdateToolState checks just the one that applies.
    AlignGroup = new QActionGroup(this);
    for (QAction* a : {acJustifyLeft, acJustifyCenter, acJustifyRight, acJustifyFull}) AlignGroup->addAction(a);
    acFind = Action("acFind", "Ctrl+F");
    acFindNext = Action("acFindNext", "F3");
    acReplace = Action("acReplace", "Ctrl+H");
    acUndo = Action("acUndo", "Ctrl+Z");
    acRedo = Action("acRedo", "Shift+Ctrl+Z");
    acSuperscript = Action("acSuperscript", "", true);
    acSubscript = Action("acSubscript", "", true);
    acBackground = Action("acBackground");
    acLink = Action("acLink", "", true);
    acInsertImage = Action("acInsertImage");
    acLexorraLink = Action("acLexorraLink", "Ctrl+L");
    acBold = Action("acBold", "Ctrl+B", true);
    acItalic = Action("acItalic", "Ctrl+I", true);
    acUnderline = Action("acUnderline", "Ctrl+U", true);
    acOrderedList = Action("acOrderedList", "", true);
    acUnorderedList = Action("acUnorderedList", "", true);
    acOutdent = Action("acOutdent", "Shift+Ctrl+U");
    acIndent = Action("acIndent", "Shift+Ctrl+I");
    acForeColor = Action("acForeColor");
    acBackColor = Action("acBackColor");
    acFont = Action("acFont");
    acWordWrap = Action("acWordWrap", "", true);
    // Matches the WidgetWidth wrapping the constructor has already set on the editor.
    acWordWrap->setChecked(true);
    acNumberingStart = Action("acNumberingStart");
    // Objects of other programs are not embedded here.
    acInsertObject = Action("acInsertObject");
    acPasteSpecial = Action("acPasteSpecial", "Shift+Ctrl+V");
    acInsertObject->setVisible(false);
    acPasteSpecial->setVisible(false);

    auto* tools = new QToolBar(this);
    tools->setObjectName("ToolBarTools");
    tools->addActions({acJustifyLeft, acJustifyCenter, acJustifyRight, acJustifyFull});
    tools->addSeparator();
    tools->addActions({acFind, acFindNext, acReplace});
    tools->addSeparator();
    tools->addActions({acUndo, acRedo});
    tools->addSeparator();
    tools->addActions({acSuperscript, acSubscript});
    tools->addSeparator();
    tools->addAction(acBackground);
    tools->addSeparator();
    tools->addActions({acLink, acInsertImage, acLexorraLink});
    layout()->addWidget(tools);

    auto* fonts = new QToolBar(this);
    fonts->setObjectName("ToolBar1");
    FontCombo = new QFontComboBox(fonts);
    FontCombo->setObjectName("FontCombo");
    FontSizeCombo = new QComboBox(fonts);
    FontSizeCombo->setObjectName("FontSizeCombo");
    FontSizeCombo->setEditable(true);
    for (int size : kFontSizes) FontSizeCombo->addItem(QString::number(size));
    fonts->addWidget(FontCombo);
    fonts->addWidget(FontSizeCombo);
    fonts->addSeparator();
    fonts->addActions({acBold, acItalic, acUnderline});
    fonts->addSeparator();
    fonts->addActions({acOrderedList, acUnorderedList, acOutdent, acIndent});
    fonts->addSeparator();
    fonts->addActions({acForeColor, acBackColor});
    layout()->addWidget(fonts);
}

void TfrmDocRtf::BuildMenus() {
    pumUnderline = new QMenu(this);
    pumUnderline->setObjectName("pumUnderline");
    // The items are exclusive and stand in kind order, so actions()[i] is kind i. LanguageChanged,
    // SetUnderline and UpdateToolState index the menu this way.
    UnderlineGroup = new QActionGroup(this);
    for (int i = 0; i < kUnderlineKindCount; ++i) {
        QAction* item = pumUnderline->addAction(QString());
        item->setCheckable(true);
        item->setData(i);
        UnderlineGroup->addAction(item);
        // The triggered signal comes from a user's choice and not from setChecked, so
        // UpdateToolState can move the check mark without changing the text.
        connect(item, &QAction::triggered, this, [this, i] { SetUnderline(i); });
    }
    acUnderline->setMenu(pumUnderline);
    pumNumbering = new QMenu(this);
    pumNumbering->setObjectName("pumNumbering");
    NumberingGroup = new QActionGroup(this);
    for (int i = 0; i < kNumberingCount; ++i) {
        QAction* item = pumNumbering->addAction(QString());
        item->setCheckable(true);
        item->setData(i);
        NumberingGroup->addAction(item);
        connect(item, &QAction::triggered, this, [this, i] { SetNumbering(i); });
    }
    // The separator and the start item come after the numbering kinds. Put in front, they would
    // shift every index into this menu.
    pumNumbering->addSeparator();
    pumNumbering->addAction(acNumberingStart);
    acOrderedList->setMenu(pumNumbering);

    pumContext = new QMenu(this);
    pumContext->setObjectName("pumContext");
    pumContext->addActions({acFind, acFindNext, acReplace});
    pumContext->addSeparator();
    pumContext->addActions({acUndo, acRedo});
    pumContext->addSeparator();
    QMenu* font = pumContext->addMenu(QString::fromStdString(LangProperty("TfrmDocRtf.miFont.Caption", "Písmo")));
    font->addActions({acBold, acItalic});
    font->addMenu(pumUnderline);
    font->addSeparator();
    font->addActions({acForeColor, acBackColor});
    font->addSeparator();
    font->addActions({acSuperscript, acSubscript});
    font->addSeparator();
    font->addAction(acFont);
    QMenu* paragraph =
        pumContext->addMenu(QString::fromStdString(LangProperty("TfrmDocRtf.miParagraph.Caption", "Odstavec")));
    paragraph->addActions({acJustifyLeft, acJustifyCenter, acJustifyRight, acJustifyFull});
    paragraph->addSeparator();
    paragraph->addMenu(pumNumbering);
    paragraph->addAction(acUnorderedList);
    paragraph->addSeparator();
    paragraph->addActions({acOutdent, acIndent});
    paragraph->addSeparator();
    paragraph->addAction(acBackground);
    pumContext->addSeparator();
    pumContext->addAction(acLink);
    QMenu* insert = pumContext->addMenu(QString::fromStdString(LangProperty("TfrmDocRtf.miInsert.Caption", "Vložit")));
    insert->addActions({acPasteSpecial, acInsertImage, acInsertObject});
    pumContext->addSeparator();
    pumContext->addActions({acWordWrap, acLexorraLink});
    // Turns off the editor's built-in context menu in favour of pumContext.
    reDocument->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(reDocument, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pumContext->popup(reDocument->mapToGlobal(at)); });
}

void TfrmDocRtf::ConnectActions() {
    // By the time triggered arrives, a checkable action has already flipped. The handlers below
    // therefore read isChecked as the state the user wants, not the one before the click.
    const auto on = [this](QAction* action, auto handler) { connect(action, &QAction::triggered, this, handler); };
    on(acJustifyLeft, [this] { SetAlignment(Qt::AlignLeft); });
    on(acJustifyCenter, [this] { SetAlignment(Qt::AlignHCenter); });
    on(acJustifyRight, [this] { SetAlignment(Qt::AlignRight); });
    on(acJustifyFull, [this] { SetAlignment(Qt::AlignJustify); });
    on(acFind, [this] { ShowSearchDialog(false); });
    on(acReplace, [this] { ShowSearchDialog(true); });
    // Repeats the last search from the caret, whatever the dialog's own choice of starting point
    // was, and never replaces. Without an earlier search it does nothing.
    on(acFindNext, [this] {
        const TRtfSearchState& s = RtfSearch();
        if (!s.SearchText.empty())
            SearchRun(QString::fromStdString(s.SearchText), {}, false, s.Backwards, s.CaseSensitive, s.WholeWords, true);
    });
    on(acUndo, [this] { reDocument->undo(); });
    on(acRedo, [this] { reDocument->redo(); });
    // The format holds only the weight, so merging it leaves font, size and colour of the text as
    // they are. The other handlers follow the same pattern.
    on(acBold, [this] {
        QTextCharFormat f;
        f.setFontWeight(acBold->isChecked() ? QFont::Bold : QFont::Normal);
        MergeFormat(f);
    });
    on(acItalic, [this] {
        QTextCharFormat f;
        f.setFontItalic(acItalic->isChecked());
        MergeFormat(f);
    });
    on(acUnderline, [this] { SetUnderline(acUnderline->isChecked() ? 1 : 0); });
    // Superscript and subscript are two values of one property, so turning one on must take the
    // check mark off the other. setChecked does not run the other's handler.
    on(acSuperscript, [this] {
        acSubscript->setChecked(false);
        QTextCharFormat f;
        f.setVerticalAlignment(acSuperscript->isChecked() ? QTextCharFormat::AlignSuperScript
                                                          : QTextCharFormat::AlignNormal);
        MergeFormat(f);
    });
    on(acSubscript, [this] {
        acSuperscript->setChecked(false);
        QTextCharFormat f;
        f.setVerticalAlignment(acSubscript->isChecked() ? QTextCharFormat::AlignSubScript
                                                        : QTextCharFormat::AlignNormal);
        MergeFormat(f);
    });
    // The selected text becomes the link's own target.
    on(acLink, [this] {
        QTextCharFormat f;
        f.setAnchor(acLink->isChecked());
        if (acLink->isChecked()) f.setAnchorHref(reDocument->textCursor().selectedText());
        MergeFormat(f);
    });
    // An invalid colour means the user cancelled the dialog.
    on(acForeColor, [this] {
        const QColor c = QColorDialog::getColor(reDocument->textColor(), this);
        if (!c.isValid()) return;
        QTextCharFormat f;
        f.setForeground(c);
        MergeFormat(f);
    });
    on(acBackColor, [this] {
        const QColor c = QColorDialog::getColor(reDocument->textBackgroundColor(), this);
        if (!c.isValid()) return;
        QTextCharFormat f;
        f.setBackground(c);
        MergeFormat(f);
    });
    // The colour goes into the editor's palette and not into a text format, so it bypasses
    // MergeFormat and needs its own check for read-only.
    on(acBackground, [this] {
        if (!Editable()) return;
        const QColor c = QColorDialog::getColor(reDocument->palette().color(QPalette::Base), this);
        if (!c.isValid()) return;
        QPalette p = reDocument->palette();
        p.setColor(QPalette::Base, c);
        reDocument->setPalette(p);
    });
    on(acFont, [this] {
        bool ok = false;
        const QFont font = QFontDialog::getFont(&ok, reDocument->currentFont(), this);
        if (!ok) return;
        QTextCharFormat f;
        f.setFont(font);
        MergeFormat(f);
    });
    on(acIndent, [this] { Indent(); });
    on(acOutdent, [this] { Outdent(); });
    // The two buttons stand for kinds 1 and 2, and for 0 when switched off. The remaining kinds
    // are reached through the menu.
    on(acUnorderedList, [this] { SetNumbering(acUnorderedList->isChecked() ? 1 : 0); });
    on(acOrderedList, [this] { SetNumbering(acOrderedList->isChecked() ? 2 : 0); });
    on(acNumberingStart, [this] {
        // AskNumberingStart checks the list and turns the answer into a number; this callback only
        // shows the input dialog. Its false on cancel leaves the list alone.
        AskNumberingStart([this](const std::string& shown, std::string& answer) {
            bool ok = false;
            const QString text = QInputDialog::getText(this, acNumberingStart->text(), acNumberingStart->toolTip(),
                                                       QLineEdit::Normal, QString::fromStdString(shown), &ok);
            answer = text.toStdString();
            return ok;
        });
    });
    on(acWordWrap, [this] {
        reDocument->setLineWrapMode(acWordWrap->isChecked() ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
    });
    on(acInsertImage, [this] { InsertImage(); });
    on(acLexorraLink, [this] { ShowRegulation(); });
    // UpdateToolState sets this box on each caret move, which also raises currentFontChanged.
    // Without the Updating check, merely moving through the text would write fonts into it.
    connect(FontCombo, &QFontComboBox::currentFontChanged, this, [this](const QFont& font) {
        if (Updating) return;
        QTextCharFormat f;
        f.setFontFamilies({font.family()});
        MergeFormat(f);
    });
    // textActivated comes only from the user's choice, so this box needs no such check.
    connect(FontSizeCombo, &QComboBox::textActivated, this, [this](const QString& text) { ApplyFontSizeText(text); });
}

void TfrmDocRtf::LanguageChanged() {
    for (const TActionText& t : kActionTexts) {
        QAction* action = findChild<QAction*>(t.name);
        if (!action) continue;
        const std::string base = std::string("TfrmDocRtf.") + t.name;
        action->setText(QString::fromStdString(LangProperty(base + ".Caption", t.caption)));
        action->setToolTip(QString::fromStdString(LangProperty(base + ".Hint", t.hint)));
    }
    for (int i = 0; i < kUnderlineKindCount; ++i)
        pumUnderline->actions()[i]->setText(QString::fromStdString(
            LangProperty("TfrmDocRtf.miUnderline" + std::to_string(i) + ".Caption", kUnderlineCaptions[i])));
    for (int i = 0; i < kNumberingCount; ++i)
        pumNumbering->actions()[i]->setText(QString::fromStdString(
            LangProperty("TfrmDocRtf.miNumb" + std::to_string(i) + ".Caption", kNumberingCaptions[i])));
    // These titles repeat the actions' captions, so they are set after the table loop has renewed
    // them.
    pumUnderline->setTitle(acUnderline->text());
    pumNumbering->setTitle(acOrderedList->text());
    UpdateStatus();
}

// The editor's own flag is the single copy of this state; SetReadOnly and Editable use the same
// one.
bool TfrmDocRtf::ReadOnly() const { return reDocument->isReadOnly(); }

void TfrmDocRtf::SetReadOnly(bool value) { reDocument->setReadOnly(value); }

bool TfrmDocRtf::Editable() const { return !reDocument->isReadOnly(); }

// Clearing the editor raises textChanged, so Loading is set around it to keep the document
// unmarked.
void TfrmDocRtf::ClearDocument() {
    Loading = true;
    reDocument->clear();
    Loading = false;
    UpdateToolState();
}

// A file that does not exist gives an empty document and true. A file that exists but cannot be
// opened also leaves the document empty, but gives false.
bool TfrmDocRtf::LoadFromFile(const std::string& fileName) {
    const QString name = QString::fromStdString(fileName);
    if (!QFileInfo::exists(name)) {
        ClearDocument();
        return true;
    }
    QFile file(name);
    bool ok = file.open(QIODevice::ReadOnly);
    // Set before the old text goes, so neither the clearing nor the filling counts as an edit.
    Loading = true;
    if (ok) {
        const QByteArray bytes = file.readAll();
        reDocument->clear();
        LoadRichTextInto(*reDocument, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
        // Filling the editor may leave undo steps behind; if they stayed, the user could undo the
        // load itself.
        reDocument->document()->clearUndoRedoStacks();
        reDocument->document()->setModified(false);
    }
    Loading = false;
    if (!ok) ClearDocument();
    UpdateToolState();
    return ok;
}

// A failed write gives false and leaves both change marks as they were, so the document still
// counts as unsaved. They are reset only after the write has gone through.
bool TfrmDocRtf::SaveToFile(const std::string& fileName) {
    try {
        WriteFileAtomic(fileName, RichTextBytes(*reDocument));
    } catch (const std::exception&) {
        return false;
    }
    reDocument->document()->setModified(false);
    SetSelfModified(false);
    return true;
}

std::string TfrmDocRtf::OpenDialogFilter() const {
    return GetFileFormatsFilter(fk::Rtf, false, 0, true) + "|" + LangConst("FF_ALL_FILES", "Všechny soubory (*.*)|*");
}

bool TfrmDocRtf::CanPrint() const { return !reDocument->document()->isEmpty(); }

// With direct set, the print dialog is skipped and the job goes to the default printer. Cancelling
// the dialog prints nothing.
void TfrmDocRtf::Print(const std::string& title, bool direct) {
    try {
        QPrinter printer;
        printer.setDocName(QString::fromStdString(title));
        if (!direct) {
            QPrintDialog dialog(&printer, this);
            if (dialog.exec() != QDialog::Accepted) return;
        }
        reDocument->document()->print(&printer);
    } catch (const std::exception& e) {
        ShowError(e);
    }
}

void TfrmDocRtf::ShowError(const std::exception& e) {
    MsgBox(LangConst("MT_COMMONERROR", "Chyba"), LangConst("MT_ERROR", "Chyba"), MB_ICONERROR, e.what());
}

bool TfrmDocRtf::CanCut() const { return Editable() && reDocument->textCursor().hasSelection(); }
void TfrmDocRtf::CutToClipboard() { reDocument->cut(); }
bool TfrmDocRtf::CanCopy() const { return reDocument->textCursor().hasSelection(); }
void TfrmDocRtf::CopyToClipboard() { reDocument->copy(); }

bool TfrmDocRtf::CanPaste() const { return Editable() && reDocument->canPaste(); }

// Ignores both arguments and gives false in every case. An exception from the paste is shown to
// the user here and goes no further.
bool TfrmDocRtf::PasteFromClipboard(const std::string&, std::string&) {
    try {
        reDocument->paste();
    } catch (const std::exception& e) {
        ShowError(e);
    }
    return false;
}

void TfrmDocRtf::UpdateStatus() {
    if (!StatusText) return;
    StatusText(3, {});
    StatusText(4, {});
    UpdateCaretPanel();
}

// Both numbers count from 1, so the caret at the start of a document reads "1 : 1". The first one
// counts paragraphs, and a long paragraph wrapped over several screen lines counts once.
void TfrmDocRtf::UpdateCaretPanel() {
    if (!StatusText) return;
    const QTextCursor c = reDocument->textCursor();
    StatusText(2, QString("%1 : %2").arg(c.blockNumber() + 1).arg(c.positionInBlock() + 1).toStdString());
}

// An empty name, a size of 0 or less and a charset of 1 each leave the present value. Name and
// size go both to the RTF defaults and to the document's default font, so the two stay in
// agreement.
void TfrmDocRtf::SetViewOptions(const std::string& fontName, int fontSize, int charset) {
    TRtfDefaults defaults = reDocument->RtfDefaults();
    QFont font = reDocument->document()->defaultFont();
    if (!fontName.empty()) {
        defaults.fontName = fontName;
        font.setFamily(QString::fromStdString(fontName));
    }
    if (fontSize > 0) {
        defaults.fontSize = fontSize;
        font.setPointSize(fontSize);
    }
    if (charset != 1) defaults.charset = charset;
    reDocument->SetRtfDefaults(defaults);
    reDocument->document()->setDefaultFont(font);
}

// Changes only the properties set in the format, on the selected text or, without a selection, for
// what is typed next. The read-only check here covers the callers that have none of their own.
void TfrmDocRtf::MergeFormat(const QTextCharFormat& format) {
    if (!Editable()) return;
    QTextCursor cursor = reDocument->textCursor();
    cursor.mergeCharFormat(format);
    reDocument->mergeCurrentCharFormat(format);
}

// The kind is also an index into the menu, so it must lie from 0 to kUnderlineKindCount - 1.
void TfrmDocRtf::SetUnderline(int kind) {
    if (!Editable()) return;
    QTextCharFormat f = reDocument->currentCharFormat();
    SetUnderlineKind(f, static_cast<TUnderlineKind>(kind));
    // Only the three underline properties are carried over. Merging the whole caret format would
    // spread its font, size and colour over the entire selection.
    QTextCharFormat only;
    only.setProperty(richtext::kUnderlineKindProperty, f.property(richtext::kUnderlineKindProperty));
    only.setUnderlineStyle(f.underlineStyle());
    only.setFontUnderline(f.fontUnderline());
    MergeFormat(only);
    // The button and the menu can both lead here, so both marks are set, whichever was used.
    acUnderline->setChecked(kind > 0);
    pumUnderline->actions()[kind]->setChecked(true);
}

// The text may be typed freely, not just picked from the list; FontSizeOf makes the number of it.
void TfrmDocRtf::ApplyFontSizeText(const QString& text) {
    QTextCharFormat f;
    f.setFontPointSize(FontSizeOf(text.toStdString()));
    MergeFormat(f);
}

void TfrmDocRtf::SetAlignment(Qt::Alignment alignment) {
    if (!Editable()) return;
    reDocument->setAlignment(alignment);
    UpdateToolState();
}

// Qt keeps indents in pixels at the document's resolution: one pixel a point.
void TfrmDocRtf::Indent() {
    // IndentParagraph works out the new margins from the present ones, the tab stops and whether
    // the paragraph is right-aligned. The rest of the caret paragraph's format goes back as it was
    // read.
    if (!Editable()) return;
    QTextCursor cursor = reDocument->textCursor();
    QTextBlockFormat f = cursor.blockFormat();
    const TParagraphIndent moved = IndentParagraph({f.leftMargin(), f.rightMargin()},
                                                   f.alignment() & Qt::AlignRight, TabStops(f));
    f.setLeftMargin(moved.Left);
    f.setRightMargin(moved.Right);
    cursor.setBlockFormat(f);
}

void TfrmDocRtf::Outdent() {
    // The counterpart of Indent: it gives the same inputs to OutdentParagraph.
    if (!Editable()) return;
    QTextCursor cursor = reDocument->textCursor();
    QTextBlockFormat f = cursor.blockFormat();
    const TParagraphIndent moved = OutdentParagraph({f.leftMargin(), f.rightMargin()},
                                                    f.alignment() & Qt::AlignRight, TabStops(f));
    f.setLeftMargin(moved.Left);
    f.setRightMargin(moved.Right);
    cursor.setBlockFormat(f);
}

void TfrmDocRtf::SetNumbering(int numbering) {
    if (!Editable()) return;
    QTextCursor cursor = reDocument->textCursor();
    // Makes everything up to endEditBlock one undo step, so a single undo brings back the earlier
    // list.
    cursor.beginEditBlock();
    if (numbering <= 0) {
        if (QTextList* list = cursor.currentList()) {
            // The format is read before the paragraph leaves the list, because remove adds the
            // list's indent to the paragraph. Writing this copy back undoes that. The copy still
            // names the list, however, so its object index must be set to -1, or the paragraph
            // would join the list again.
            QTextBlockFormat f = cursor.blockFormat();
            list->remove(cursor.block());
            f.setIndent(0);
            f.setObjectIndex(-1);
            cursor.setBlockFormat(f);
        }
    } else {
        QTextListFormat f;
        // Starts from the existing list's format, so a change of kind keeps its indent and other
        // properties.
        if (QTextList* list = cursor.currentList()) f = list->format();
        f.setStyle(static_cast<QTextListFormat::Style>(ListStyleOf(static_cast<TNumbering>(numbering))));
        // Choosing digits sets the start back to 1; the other kinds leave the start property as
        // the list had it.
        if (numbering == 2) f.setProperty(richtext::kListStartProperty, 1);
        // An indent of 0 is raised to 1, and a deeper one is kept.
        f.setIndent(std::max(1, f.indent()));
        f.setNumberSuffix(".");
        // Inside a list the new format applies to all of its items, not just the caret's. A new
        // list is made only where there is none.
        if (QTextList* list = cursor.currentList()) list->setFormat(f);
        else cursor.createList(f);
        (void)kNumberingTab;
    }
    cursor.endEditBlock();
    acUnorderedList->setChecked(numbering == 1);
    acOrderedList->setChecked(numbering > 1);
    // Values of 0 and below all mean no list, so the index is clamped: -1 checks item 0.
    pumNumbering->actions()[std::clamp(numbering, 0, kNumberingCount - 1)]->setChecked(true);
}

// Does something only when the caret is in a list that counts, that is kind 2 or above, and the
// document is editable. The callback gets the present start as text and fills in the answer; false
// or an empty answer changes nothing.
void TfrmDocRtf::AskNumberingStart(const std::function<bool(const std::string&, std::string&)>& ask) {
    QTextList* list = reDocument->textCursor().currentList();
    if (!list || !Editable()) return;
    const int numbering = static_cast<int>(NumberingOf(list->format().style()));
    if (numbering <= 1) return;
    std::string answer;
    if (!ask(NumberingStartText(numbering, ListStartOf(list->format())), answer) || answer.empty()) return;
    QTextListFormat f = list->format();
    f.setProperty(richtext::kListStartProperty, NumberingStartOf(numbering, answer));
    list->setFormat(f);
}

// Sets every button, box and menu mark from the text at the caret. It runs on each caret move and
// after loads, clears and alignment changes. The check marks can be set freely since their
// handlers listen to triggered; the font box is held back by Updating.
void TfrmDocRtf::UpdateToolState() {
    Updating = true;
    const QTextCharFormat c = reDocument->currentCharFormat();
    const QTextCursor cursor = reDocument->textCursor();
    // Text that names no family of its own shows the family of its resolved font.
    FontCombo->setCurrentFont(QFont(c.fontFamilies().toStringList().value(0, c.font().family())));
    // Text without a point size of its own falls back to its font's. The value is cut to a whole
    // number, so 10.5 shows as 10.
    const int size = static_cast<int>(c.fontPointSize() > 0 ? c.fontPointSize() : c.font().pointSize());
    FontSizeCombo->setCurrentText(QString::number(size));
    // Weights above bold count as bold too.
    acBold->setChecked(c.fontWeight() >= QFont::Bold);
    acItalic->setChecked(c.fontItalic());
    acLink->setChecked(c.isAnchor());
    const int underline = static_cast<int>(UnderlineKindOf(c));
    acUnderline->setChecked(underline > 0);
    pumUnderline->actions()[underline]->setChecked(true);
    // Right, centre and full are tested in turn, and anything else counts as left. The action
    // group unchecks the other three.
    const Qt::Alignment a = cursor.blockFormat().alignment();
    (a & Qt::AlignRight     ? acJustifyRight
     : a & Qt::AlignHCenter ? acJustifyCenter
     : a & Qt::AlignJustify ? acJustifyFull
                            : acJustifyLeft)
        ->setChecked(true);
    // No list counts as kind 0, the menu's first item. Kind 1 lights the bullet button, 2 and
    // above the numbering button.
    const int numbering = cursor.currentList() ? static_cast<int>(NumberingOf(cursor.currentList()->format().style())) : 0;
    acUnorderedList->setChecked(numbering == 1);
    acOrderedList->setChecked(numbering > 1);
    pumNumbering->actions()[numbering]->setChecked(true);
    acSuperscript->setChecked(c.verticalAlignment() == QTextCharFormat::AlignSuperScript);
    acSubscript->setChecked(c.verticalAlignment() == QTextCharFormat::AlignSubScript);
    acUndo->setEnabled(Editable() && reDocument->document()->isUndoAvailable());
    acRedo->setEnabled(Editable() && reDocument->document()->isRedoAvailable());
    // Asked anew on every call, so the action follows the other program's state as the caret
    // moves.
    acLexorraLink->setEnabled(IsLexorraLinkRunning());
    Updating = false;
}

void TfrmDocRtf::ShowSearchDialog(bool replace) {
    TRtfSearchState& s = RtfSearch();
    std::unique_ptr<TTextSearchDialog> dialog;
    // A second pointer to the same dialog, owned by dialog and null for a plain search. It must
    // not be used after dialog.reset.
    TTextReplaceDialog* replaceDialog = nullptr;
    if (replace) dialog.reset(replaceDialog = new TTextReplaceDialog(window()));
    else dialog = std::make_unique<TTextSearchDialog>(window());
    dialog->cbSearchSelectedOnly->hide();
    dialog->SetSearchBackwards(s.Backwards);
    dialog->SetSearchCaseSensitive(s.CaseSensitive);
    dialog->SetSearchWholeWords(s.WholeWords);
    dialog->SetSearchFromCursor(s.FromCaret);
    dialog->SetSearchTextHistory(s.SearchHistory);
    const QString selected = reDocument->textCursor().selectedText();
    // Selected text takes precedence over the last search text.
    dialog->SetSearchText(selected.isEmpty() ? s.SearchText : selected.toStdString());
    if (replaceDialog) {
        replaceDialog->SetReplaceTextHistory(s.ReplaceHistory);
        replaceDialog->SetReplaceText(s.ReplaceText);
    }
    // Cancelling leaves the shared search state untouched.
    if (dialog->exec() != QDialog::Accepted) return;
    s.Backwards = dialog->SearchBackwards();
    s.CaseSensitive = dialog->SearchCaseSensitive();
    s.WholeWords = dialog->SearchWholeWords();
    s.FromCaret = dialog->SearchFromCursor();
    s.SearchText = dialog->SearchText();
    s.SearchHistory = dialog->SearchTextHistory();
    if (replaceDialog) {
        s.ReplaceText = replaceDialog->ReplaceText();
        s.ReplaceHistory = replaceDialog->ReplaceTextHistory();
    }
    // The search dialog is gone before the search runs, as replacing may open a confirmation over
    // the same window.
    dialog.reset();
    if (s.SearchText.empty()) return;
    SearchRun(QString::fromStdString(s.SearchText), QString::fromStdString(s.ReplaceText), replace, s.Backwards,
              s.CaseSensitive, s.WholeWords, s.FromCaret);
}

// One pass: forwards every search starts after the replaced text, backwards
// before the match, so a replacement is never searched again.
void TfrmDocRtf::SearchRun(const QString& search, const QString& replacement, bool replace, bool backwards,
                           bool caseSensitive, bool wholeWords, bool fromCaret) {
    QTextDocument* doc = reDocument->document();
    QTextDocument::FindFlags flags;
    if (backwards) flags |= QTextDocument::FindBackward;
    if (caseSensitive) flags |= QTextDocument::FindCaseSensitively;
    if (wholeWords) flags |= QTextDocument::FindWholeWords;
    QTextCursor at = reDocument->textCursor();
    // Starts from the document's edge, or from the edge of the selection that lies in the search
    // direction. With a match selected from 10 to 14, a forward search goes on from 14 and a
    // backward one from 10, so the same match is not found again.
    if (!fromCaret) at.movePosition(backwards ? QTextCursor::End : QTextCursor::Start);
    else at.setPosition(backwards ? at.selectionStart() : at.selectionEnd());
    if (!replace) {
        const QTextCursor found = doc->find(search, at, flags);
        if (!found.isNull()) reDocument->setTextCursor(found);
        return;
    }
    bool all = false;
    std::unique_ptr<TConfirmReplaceDialog> confirm;
    // This cursor only holds the edit block open. Edit blocks belong to the whole document, so the
    // replacements made through other cursors fall into it and are undone in one step.
    QTextCursor edit(doc);
    edit.beginEditBlock();
    for (QTextCursor found = doc->find(search, at, flags); !found.isNull(); found = doc->find(search, at, flags)) {
        // Selects the match in the editor, so the user sees which one the question is about.
        reDocument->setTextCursor(found);
        int answer = crYes;
        if (!all) {
            // When ConfirmReplace is set, it answers instead of the dialog. The dialog itself is
            // made at the first question and used again for later ones.
            if (ConfirmReplace) {
                answer = ConfirmReplace(found.selectedText());
            } else {
                if (!confirm) confirm = std::make_unique<TConfirmReplaceDialog>(window());
                confirm->SetText(QString::fromStdString(LangConst("STR_CONFIRMREPLACE", "Potvrzení náhrady")),
                                 QString::fromStdString(LangFormat("STR_CONFIRMREPLACETEXT", {search.toStdString()},
                                                                   "Nahradit tento výskyt \"%s\"?")));
                answer = confirm->Execute();
            }
        }
        // Leaves through endEditBlock like the normal end, and the replacements made so far stay.
        if (answer == crCancel) break;
        // The present match is replaced as well; from the next one on there is no question.
        if (answer == crYesToAll) all = true;
        if (answer == crNo) {
            at = found;
            at.setPosition(backwards ? found.selectionStart() : found.selectionEnd());
            continue;
        }
        // Noted first, because insertText moves the cursor to the end of the new text and drops
        // its selection.
        const int start = found.selectionStart();
        found.insertText(replacement);
        at = QTextCursor(doc);
        // Replacing "a" at 5 by "aa", the next forward search starts at 7. Starting at 5 it would
        // find its own replacement without end.
        at.setPosition(backwards ? start : start + static_cast<int>(replacement.size()));
    }
    edit.endEditBlock();
}

// The address must first pass MayOpenDocumentLink, then the user must agree, and only then is it
// started. AskOpenLink and StartLink, when set, take the place of the question and of xdg-open.
// The address is one argument, with no shell in between.
bool TfrmDocRtf::OpenLink(const QString& url) {
    if (!MayOpenDocumentLink(url.toStdString())) return false;
    const bool agreed = AskOpenLink ? AskOpenLink(url)
                                    : MsgDlg(mtQuestion, LangFormat("STR_OPENLINK", {url.toStdString()},
                                                                    "Otevřít odkaz %s?")) == IDYES;
    if (!agreed) return false;
    return StartLink ? StartLink(url) : QProcess::startDetached("xdg-open", {url});
}

void TfrmDocRtf::ShowRegulation() {
    if (!LexorraAddInAvailable()) return;
    ShowLexorraLink(reDocument->textCursor().selectedText().toStdU16String());
}

// A cancelled dialog or a file that does not decode as a picture inserts nothing. The decoded
// picture itself goes into the document, not a reference to the file.
void TfrmDocRtf::InsertImage() {
    if (!Editable()) return;
    const std::string filter = LangConst("FF_ALL_SUPPORTED", "Všechny podporované soubory") + " (" +
                               GetFileFormatsFilter(fk::Picture, true, 0, true) + ")";
    const QString file = QFileDialog::getOpenFileName(this, acInsertImage->text(), {}, QString::fromStdString(filter));
    if (file.isEmpty()) return;
    const QImage image(file);
    if (image.isNull()) return;
    reDocument->textCursor().insertImage(image);
}

// A click on a link (a marked one, or an address in the text) opens it.
bool TfrmDocRtf::eventFilter(QObject* watched, QEvent* event) {
    if (watched == reDocument->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // A release that ends a drag selection must not open a link, so it counts only while
        // nothing is selected.
        if (mouse->button() == Qt::LeftButton && !reDocument->textCursor().hasSelection()) {
            QString url = reDocument->anchorAt(mouse->position().toPoint());
            if (url.isEmpty()) {
                // Without a marked link, the paragraph's text is searched for an address under the
                // mouse. An address runs until white space, an angle bracket or a quote.
                const QTextCursor at = reDocument->cursorForPosition(mouse->position().toPoint());
                static const QRegularExpression address(R"((https?://|mailto:)[^\s<>"]+)");
                const QString text = at.block().text();
                for (auto it = address.globalMatch(text); it.hasNext();) {
                    const QRegularExpressionMatch m = it.next();
                    // The end is exclusive: an address of 8 characters starting at 4 covers
                    // positions 4 to 11.
                    if (at.positionInBlock() >= m.capturedStart() && at.positionInBlock() < m.capturedEnd())
                        url = m.captured();
                }
            }
            if (!url.isEmpty()) OpenLink(url);
        }
    }
    // The event goes on to the editor even when a link was opened, so its own mouse handling stays
    // complete.
    return QFrame::eventFilter(watched, event);
}

}  // namespace kx
