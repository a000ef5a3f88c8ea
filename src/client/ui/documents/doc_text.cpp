#include "client/ui/documents/doc_text.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QFontDialog>
#include <QMenu>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QToolBar>
#include <QVBoxLayout>

#include <Qsci/qscilexer.h>
#include <Qsci/qsciprinter.h>
#include <Qsci/qsciscintilla.h>

#include "client/ui/documents/doc_text_highlighters.h"
#include "client/ui/scripting/editor_search_actions.h"
#include "common/files/atomic_file.h"
#include "common/files/file_formats.h"
#include "common/language/language_manager.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/ui/named_action.h"

namespace kx {

namespace {

QString Text(const char* component, const char* property, const char* czech) {
    return QString::fromStdString(LangProperty(std::string("TfrmDocText.") + component + "." + property, czech));
}

QAction* FrameAction(QWidget* owner, const char* name, const char* keys) {
    return AddNamedAction(owner, name, {}, QKeySequence(QString::fromLatin1(keys)), Qt::WidgetWithChildrenShortcut);
}

}  // namespace

TfrmDocText::TfrmDocText(QWidget* parent) : QFrame(parent) {
    setObjectName("frmDocText");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    seDocument = new QsciScintilla(this);
    seDocument->setObjectName("seDocument");
    seDocument->setUtf8(true);
    seDocument->setFrameShape(QFrame::NoFrame);
    for (int margin = 0; margin < 5; ++margin) seDocument->setMarginWidth(margin, 0);
    seDocument->setAutoIndent(true);
    seDocument->setIndentationsUseTabs(false);
    seDocument->setTabIndents(true);
    seDocument->setBackspaceUnindents(true);
    seDocument->setEolMode(QsciScintilla::EolWindows);
    seDocument->setWrapMode(QsciScintilla::WrapNone);
    layout->addWidget(seDocument, 1);
    auto* tools = new QToolBar(this);
    tools->setObjectName("ToolBarTools");
    BuildActions(tools);
    layout->addWidget(tools);
    BuildHighlighterMenu();
    SetViewOptions("Courier New", 8, 1);
    connect(seDocument, &QsciScintilla::textChanged, this, [this] {
        if (!Loading && !SelfModified()) SetSelfModified(true);
        UpdateActions();
    });
    connect(seDocument, &QsciScintilla::cursorPositionChanged, this, [this](int, int) { UpdateCaretPanel(); });
    connect(seDocument, &QsciScintilla::selectionChanged, this, [this] { UpdateActions(); });
    LanguageChanged();
    ClearDocument();
    SetSelfModified(false);
}

void TfrmDocText::BuildActions(QToolBar* tools) {
    Search = new TEditorSearchActions(this, [this] { return seDocument; });
    Search->acReplace->setShortcut(QKeySequence(QStringLiteral("Ctrl+H")));
    acUndo = FrameAction(this, "acUndo", "Ctrl+Z");
    acRedo = FrameAction(this, "acRedo", "Shift+Ctrl+Z");
    acFont = FrameAction(this, "acFont", "");
    connect(acUndo, &QAction::triggered, this, [this] { seDocument->undo(); });
    connect(acRedo, &QAction::triggered, this, [this] { seDocument->redo(); });
    connect(acFont, &QAction::triggered, this, [this] {
        QFontDialog dialog(seDocument->font(), this);
        // Apply shows the font at once; OK keeps it for printing too.
        connect(&dialog, &QFontDialog::currentFontChanged, this, [this](const QFont& font) {
            seDocument->setFont(font);
            ApplyFont();
        });
        const QFont before = seDocument->font();
        seDocument->setFont(dialog.exec() == QDialog::Accepted ? dialog.selectedFont() : before);
        ApplyFont();
    });
    tools->addActions({Search->acFind, Search->acFindNext, Search->acReplace});
    tools->addSeparator();
    tools->addActions({acUndo, acRedo});
    tools->addSeparator();
    tools->addAction(acFont);
    pumContext = new QMenu(this);
    pumContext->setObjectName("pumContext");
    pumContext->addActions({Search->acFind, Search->acFindNext, Search->acReplace});
    pumContext->addSeparator();
    pumContext->addActions({acUndo, acRedo});
    pumContext->addSeparator();
    pumContext->addAction(acFont);
    miHighlighter = pumContext->addMenu(QString());
    miHighlighter->setObjectName("miHighlighter");
    seDocument->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(seDocument, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        UpdateActions();
        pumContext->popup(seDocument->mapToGlobal(at));
    });
}

// The menu lists plain text first, then the highlighters from the last of
// the frame's components to the first.
void TfrmDocText::BuildHighlighterMenu() {
    miHighlighter->clear();
    HighlighterGroup = new QActionGroup(this);
    const auto add = [this](const QString& caption, int choice) {
        QAction* item = miHighlighter->addAction(caption);
        item->setCheckable(true);
        item->setData(choice);
        HighlighterGroup->addAction(item);
        connect(item, &QAction::triggered, this, [this, choice] { ChooseHighlighter(choice); });
    };
    add(QString::fromUtf8(FileFormatInfo(FindFileFormat("txt")).Description.data(),
                        static_cast<qsizetype>(FileFormatInfo(FindFileFormat("txt")).Description.size())),
        0);
    for (int i = TextHighlighterCount() - 1; i >= 0; --i) add(QString::fromLatin1(TextHighlighterAt(i).Language), i + 1);
}

void TfrmDocText::CheckMenuItem(int choice) {
    for (QAction* item : HighlighterGroup->actions())
        if (item->data().toInt() == choice) item->setChecked(true);
}

int TfrmDocText::CheckedHighlighter() const {
    QAction* checked = HighlighterGroup->checkedAction();
    return checked ? checked->data().toInt() : 0;
}

void TfrmDocText::SetHighlighter(int index) {
    Current = index;
    QsciLexer* lexer = nullptr;
    if (index >= 0) {
        auto found = Lexers.find(index);
        if (found == Lexers.end()) {
            const TTextHighlighter& h = TextHighlighterAt(index);
            found = Lexers.emplace(index, h.Create ? h.Create(this) : nullptr).first;
        }
        lexer = found->second;
    }
    seDocument->setLexer(lexer);
    ApplyFont();
}

void TfrmDocText::ChooseHighlighter(int choice) {
    CheckMenuItem(choice);
    std::string ext = "txt";
    if (choice < 1) {
        SetHighlighter(-1);
    } else {
        SetHighlighter(choice - 1);
        ext = HighlighterExtension(TextHighlighterAt(choice - 1));
    }
    if (OnExtensionChanged) OnExtensionChanged(ext);
}

void TfrmDocText::LanguageChanged() {
    Search->ApplyLanguage();
    acUndo->setText(Text("acUndo", "Caption", "Zpět"));
    acUndo->setToolTip(Text("acUndo", "Hint", "Vrátit poslední změnu"));
    acRedo->setText(Text("acRedo", "Caption", "Znovu"));
    acRedo->setToolTip(Text("acRedo", "Hint", "Znovu provést vrácenou změnu"));
    acFont->setText(Text("acFont", "Caption", "Písmo..."));
    acFont->setToolTip(Text("acFont", "Hint", "Písmo textu"));
    miHighlighter->setTitle(Text("miHighlighter", "Caption", "Zvýraznění syntaxe"));
    UpdateStatus();
}

bool TfrmDocText::ReadOnly() const { return seDocument->isReadOnly(); }

void TfrmDocText::SetReadOnly(bool value) {
    seDocument->setReadOnly(value);
    UpdateActions();
}

void TfrmDocText::ClearDocument() {
    Loading = true;
    seDocument->clear();
    seDocument->SendScintilla(QsciScintilla::SCI_EMPTYUNDOBUFFER);
    seDocument->markerDeleteAll();
    seDocument->setModified(false);
    Loading = false;
    Encoding_ = TStoredTextEncoding::Cp1250;
    SetHighlighter(-1);
    CheckMenuItem(0);
    UpdateActions();
    if (OnExtensionChanged) OnExtensionChanged("txt");
}

bool TfrmDocText::LoadFromFile(const std::string& fileName) {
    const QString name = QString::fromStdString(fileName);
    if (!QFileInfo::exists(name)) {
        ClearDocument();
        return true;
    }
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        ClearDocument();
        return false;
    }
    const QByteArray bytes = file.readAll();
    TStoredText text = DecodeStoredText(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    Loading = true;
    seDocument->setText(QString::fromUtf8(text.Utf8.data(), static_cast<qsizetype>(text.Utf8.size())));
    seDocument->SendScintilla(QsciScintilla::SCI_EMPTYUNDOBUFFER);
    seDocument->setModified(false);
    Loading = false;
    Encoding_ = text.Encoding;
    const QString ext = QFileInfo(name).suffix().toLower();
    const int found = ext == "txt" ? -1 : FindHighlighterForExtension(ext.toStdString());
    if (found >= 0) SetHighlighter(found);
    CheckMenuItem(found + 1);
    UpdateActions();
    UpdateCaretPanel();
    return true;
}

bool TfrmDocText::SaveToFile(const std::string& fileName) {
    try {
        TStoredTextEncoding encoding = Encoding_;
        const QByteArray utf8 = seDocument->text().toUtf8();
        const std::string bytes =
            EncodeStoredText(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())), encoding);
        WriteFileAtomic(fileName, bytes);
        Encoding_ = encoding;
    } catch (const std::exception&) {
        return false;
    }
    seDocument->setModified(false);
    SetSelfModified(false);
    return true;
}

std::string TfrmDocText::OpenDialogFilter() const {
    return LangConst("FF_ALL_SUPPORTED", "Všechny podporované soubory") + "|" +
           GetFileFormatsFilter(fk::Text, true, 0, false) + "|" + GetFileFormatsFilter(fk::Text, false, 0, false) +
           "|" + LangConst("FF_ALL_FILES", "Všechny soubory (*.*)|*");
}

bool TfrmDocText::HasText() const { return seDocument->length() > 0; }

void TfrmDocText::PreparePrinter(QPrinter& printer, const std::string& title) const {
    printer.setDocName(QString::fromStdString(title));
    printer.setPageMargins(QMarginsF(25, 25, 15, 25), QPageLayout::Millimeter);
}

void TfrmDocText::PrintPreview(const std::string& title) {
    try {
        QsciPrinter printer;
        PreparePrinter(printer, title);
        QPrintPreviewDialog dialog(&printer, this);
        dialog.setObjectName("SynEditPrintPreviewDlg");
        if (QWidget* main = window()) dialog.setGeometry(main->geometry());
        connect(&dialog, &QPrintPreviewDialog::paintRequested, this,
                [this, &printer](QPrinter*) { printer.printRange(seDocument); });
        dialog.exec();
    } catch (const std::exception& e) {
        ShowError(e);
    }
}

void TfrmDocText::Print(const std::string& title, bool direct) {
    try {
        QsciPrinter printer;
        PreparePrinter(printer, title);
        if (!direct) {
            QPrintDialog dialog(&printer, this);
            dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
            dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
            if (dialog.exec() != QDialog::Accepted) return;
        }
        printer.printRange(seDocument);
    } catch (const std::exception& e) {
        ShowError(e);
    }
}

void TfrmDocText::ShowError(const std::exception& e) {
    MsgBox(LangConst("MT_COMMONERROR", "Chyba"), LangConst("MT_ERROR", "Chyba"), MB_ICONERROR, e.what());
}

bool TfrmDocText::CanCut() const { return seDocument->hasSelectedText() && !seDocument->isReadOnly(); }

void TfrmDocText::CutToClipboard() { seDocument->cut(); }

bool TfrmDocText::CanCopy() const { return seDocument->hasSelectedText(); }

void TfrmDocText::CopyToClipboard() { seDocument->copy(); }

bool TfrmDocText::CanPaste() const {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    return !seDocument->isReadOnly() && data && data->hasText();
}

bool TfrmDocText::PasteFromClipboard(const std::string&, std::string&) {
    try {
        seDocument->paste();
    } catch (const std::exception& e) {
        ShowError(e);
    }
    return false;
}

void TfrmDocText::UpdateStatus() {
    if (!StatusText) return;
    StatusText(3, {});
    StatusText(4, {});
    UpdateCaretPanel();
}

void TfrmDocText::UpdateCaretPanel() {
    if (!StatusText) return;
    int line = 0, index = 0;
    seDocument->getCursorPosition(&line, &index);
    StatusText(2, QString("%1 : %2").arg(line + 1).arg(index + 1).toStdString());
}

void TfrmDocText::UpdateActions() {
    Search->Update();
    acUndo->setEnabled(!seDocument->isReadOnly() && seDocument->isUndoAvailable());
    acRedo->setEnabled(!seDocument->isReadOnly() && seDocument->isRedoAvailable());
    Search->acReplace->setEnabled(!seDocument->isReadOnly() && seDocument->lines() > 0);
}

void TfrmDocText::SetViewOptions(const std::string& fontName, int fontSize, int charset) {
    (void)charset;  // Qt's fonts carry no character set
    QFont font = seDocument->font();
    if (!fontName.empty()) font.setFamily(QString::fromStdString(fontName));
    if (fontSize > 0) font.setPointSize(fontSize);
    seDocument->setFont(font);
    ApplyFont();
}

void TfrmDocText::ApplyFont() {
    const QFont font = seDocument->font();
    if (QsciLexer* lexer = seDocument->lexer()) {
        lexer->setDefaultFont(font);
        lexer->setFont(font, -1);
    }
}

}  // namespace kx
