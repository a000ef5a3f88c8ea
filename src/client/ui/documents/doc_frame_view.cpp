#include "client/ui/documents/doc_frame.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

#include "client/ui/documents/doc_kind_frame.h"
#include "client/core/connections/connection_rec.h"
#include "common/files/file_formats.h"
#include "common/files/file_utils.h"
#include "common/language/language_manager.h"

namespace kx {

namespace fs = std::filesystem;

void TfrmDocFrame::BuildUi() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* body = new QHBoxLayout;
    outer->addLayout(body, 1);

    ToolBar = new QToolBar(this);
    ToolBar->setObjectName("ToolBar");
    ToolBar->setOrientation(Qt::Vertical);
    body->addWidget(ToolBar);
    auto action = [this](const char* name, const QKeySequence& key = {}) {
        auto* a = new QAction(QString::fromLatin1(name), this);
        a->setObjectName(name);
        if (!key.isEmpty()) a->setShortcut(key);
        return a;
    };
    acPost = action("acPost", QKeySequence(Qt::CTRL | Qt::Key_S));
    acClear = action("acClear");
    acNewWindow = action("acNewWindow");
    acOpenWith = action("acOpenWith");
    acOpen = action("acOpen", QKeySequence(Qt::CTRL | Qt::Key_O));
    acSaveCopy = action("acSaveCopy");
    acPrintPreview = action("acPrintPreview");
    acPrint = action("acPrint", QKeySequence(Qt::CTRL | Qt::Key_P));
    acPrintDirect = action("acPrintDirect");
    acCut = action("acCut");
    acCopy = action("acCopy");
    acPaste = action("acPaste");
    pumOpenWith = new QMenu(this);
    pumOpenWith->setObjectName("pumOpenWith");
    acOpenWith->setMenu(pumOpenWith);
    ToolBar->addActions({acPost, acClear});
    ToolBar->addSeparator();
    ToolBar->addActions({acNewWindow, acOpenWith});
    ToolBar->addSeparator();
    ToolBar->addActions({acOpen, acSaveCopy, acPrintPreview, acPrintDirect});
    ToolBar->addSeparator();
    ToolBar->addActions({acCut, acCopy, acPaste});
    addAction(acPrint);

    connect(acPost, &QAction::triggered, this, [this] { Post(); });
    connect(acClear, &QAction::triggered, this, [this] { Clear(); });
    connect(acNewWindow, &QAction::triggered, this, [this] { NewWindow(); });
    connect(acOpenWith, &QAction::triggered, this, [this] { ShellOpen({}); });
    connect(acOpen, &QAction::triggered, this, [this] { OpenFile(); });
    connect(acSaveCopy, &QAction::triggered, this, [this] { SaveCopy(); });
    connect(acPrintPreview, &QAction::triggered, this, [this] {
        if (KindFrame) KindFrame->PrintPreview(DataText());
    });
    connect(acPrint, &QAction::triggered, this, [this] {
        if (KindFrame) KindFrame->Print(DataText(), false);
    });
    connect(acPrintDirect, &QAction::triggered, this, [this] {
        if (KindFrame) KindFrame->Print(DataText(), true);
    });
    connect(acCut, &QAction::triggered, this, [this] {
        if (KindFrame) KindFrame->CutToClipboard();
    });
    connect(acCopy, &QAction::triggered, this, [this] {
        if (KindFrame) KindFrame->CopyToClipboard();
    });
    connect(acPaste, &QAction::triggered, this, [this] { Paste(); });

    auto* area = new QVBoxLayout;
    body->addLayout(area, 1);
    pMain = new QWidget(this);
    pMain->setObjectName("pMain");
    pMain->setAutoFillBackground(true);
    QPalette palette = pMain->palette();
    palette.setColor(QPalette::Window, QColor(0xEF, 0xE9, 0xE0));  // 14739951 as BGR
    pMain->setPalette(palette);
    auto* mainLayout = new QVBoxLayout(pMain);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    lbUnknown = new QLabel(pMain);
    lbUnknown->setObjectName("lbUnknown");
    lbUnknown->setAlignment(Qt::AlignCenter);
    lbUnknown->setWordWrap(true);
    mainLayout->addWidget(lbUnknown);
    area->addWidget(pMain, 1);

    pProgress = new QWidget(this);
    pProgress->setObjectName("pProgress");
    auto* progressLayout = new QVBoxLayout(pProgress);
    lbProgress = new QLabel(pProgress);
    pbProgress = new QProgressBar(pProgress);
    pbProgress->setRange(0, 100);
    progressLayout->addWidget(lbProgress);
    progressLayout->addWidget(pbProgress);
    area->addWidget(pProgress);
    pProgress->hide();

    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName("StatusBar");
    StatusBar->setSizeGripEnabled(false);
    edData = new QLineEdit(StatusBar);
    edData->setObjectName("edData");
    edData->setFixedWidth(125);
    StatusBar->addWidget(edData);
    for (int i = 1; i < 6; ++i) {
        Panels[i] = new QLabel(StatusBar);
        StatusBar->addWidget(Panels[i]);
    }
    Panels[5]->setMinimumWidth(187);
    outer->addWidget(StatusBar);
    connect(edData, &QLineEdit::textEdited, this, [this] { UpdateActions(); });
    ApplyActionTexts();
}

void TfrmDocFrame::ApplyActionTexts() {
    const struct {
        QAction* action;
        const char *caption, *hint;
    } texts[] = {
        {acPost, "Uložit", "Uložit dokument do databáze"},
        {acClear, "Vymazat", "Vymazat dokument"},
        {acNewWindow, "Nové okno", "Otevřít dokument v samostatném okně"},
        {acOpenWith, "Otevřít v", "Otevřít dokument jiným programem"},
        {acOpen, "Otevřít...", "Načíst dokument ze souboru"},
        {acSaveCopy, "Uložit kopii...", "Uložit kopii dokumentu do souboru"},
        {acPrintPreview, "Náhled", "Náhled před tiskem"},
        {acPrint, "Tisk...", "Vytisknout dokument"},
        {acPrintDirect, "Tisknout", "Vytisknout dokument bez dotazu"},
        {acCut, "Vyjmout", "Vyjmout do schránky"},
        {acCopy, "Kopírovat", "Kopírovat do schránky"},
        {acPaste, "Vložit", "Vložit ze schránky"},
    };
    for (const auto& t : texts) {
        const std::string base = "TfrmDocFrame." + t.action->objectName().toStdString();
        t.action->setText(QString::fromStdString(LangProperty(base + ".Caption", t.caption)));
        t.action->setToolTip(QString::fromStdString(LangProperty(base + ".Hint", t.hint)));
    }
}

void TfrmDocFrame::LanguageChanged() {
    ApplyActionTexts();
    NewDataName = LangConst("STR_NEWDATANAME");
    if (Callbacks.OnCaptionChanged) Callbacks.OnCaptionChanged(*this);
    if (KindFrame) KindFrame->LanguageChanged();
    UpdateStatusBar();
    OpenWithHint = acOpenWith->toolTip().toStdString();
    RebuildOpenWith();
    if (InOwnWindow_) MergeContextMenu();
}

std::string TfrmDocFrame::FormCaption() const {
    const std::string suffix = ConnectionCaptionSuffix(Connection);
    return ObjectFullName.empty() ? Value.Name + suffix : ObjectFullName + " - " + Value.Name + suffix;
}

std::string TfrmDocFrame::HelpTopic() const {
    return "../../Common/" + LanguageManager().GetLangID() + "/DocFrame.htm";
}

void TfrmDocFrame::UpdateStatusBar() {
    for (int i = 1; i < 6; ++i) {
        Panels[i]->clear();
        Panels[i]->setToolTip({});
    }
    if (Stamp.Size <= 0) {
        Panels[1]->setText(QString::fromStdString(LangConst("STR_EMPTY")));
    } else {
        Panels[1]->setText(QString::fromStdString(Value.Extension));
        if (const int format = FindFileFormat(Value.Extension))
            Panels[1]->setToolTip(QString::fromStdString(LangConst("FF_FILEKIND") + " " +
                                                         std::string(FileFormatInfo(format).Description) + "\r\n" +
                                                         LangConst("FF_FILESIZE") + " " +
                                                         FileSizeToStr(static_cast<double>(Stamp.Size))));
    }
    Panels[5]->setText(QString::fromStdString(ReadOnly_   ? LangConst("STR_READONLY")
                                              : Modified_ ? LangConst("STR_MODIFIED")
                                                          : std::string()));
    if (KindFrame) KindFrame->UpdateStatus();
    for (int i = 1; i < 5; ++i)
        Panels[i]->setMinimumWidth(std::max(48, Panels[i]->fontMetrics().horizontalAdvance(Panels[i]->text()) + 12));
}

bool TfrmDocFrame::AskKindFrame(TKindAbilities& can) {
    const QPointer<TfrmDocFrame> self(this);
    TDocKindFrame* const kind = KindFrame;
    using TQuestion = bool (TDocKindFrame::*)() const;
    const std::pair<TQuestion, bool*> questions[] = {
        {&TDocKindFrame::CanPrintPreview, &can.PrintPreview}, {&TDocKindFrame::CanPrint, &can.Print},
        {&TDocKindFrame::CanCut, &can.Cut},                   {&TDocKindFrame::CanCopy, &can.Copy},
        {&TDocKindFrame::CanPaste, &can.Paste}};
    // Stops at the first answer after which the frame or its document went.
    for (const auto& [question, answer] : questions) {
        if (!kind || !self || KindFrame != kind) break;
        *answer = (kind->*question)();
    }
    return !self.isNull();
}

bool TfrmDocFrame::UpdateActions() {
    TKindAbilities can;
    if (!AskKindFrame(can)) return false;
    const bool hasFile = Stamp.Size > 0;
    const bool keyed = !Value.Key.IsEmpty();
    acPost->setEnabled(!ReadOnly_ && (Modified_ || edData->isModified()) && keyed);
    acClear->setEnabled(!ReadOnly_ && hasFile && keyed);
    acNewWindow->setEnabled(static_cast<bool>(Callbacks.OnNewWindow));
    acOpenWith->setEnabled(hasFile);
    acOpen->setEnabled(!ReadOnly_);
    acPrintPreview->setEnabled(can.PrintPreview);
    acPrint->setEnabled(can.Print);
    acPrintDirect->setEnabled(can.Print);
    acCut->setEnabled(can.Cut);
    acCopy->setEnabled(can.Copy);
    acPaste->setEnabled(!ReadOnly_ && can.Paste);
    const QString extra = "\n" + QString::fromStdString(LangConst("DFRAME_DISABLEDHINT"));
    for (QAction* a : {acPrintPreview, acPrint, acPrintDirect, acCut, acCopy, acPaste}) {
        QString hint = a->toolTip();
        if (hint.endsWith(extra)) hint.chop(extra.size());
        if (!a->isEnabled() && hasFile) hint += extra;
        a->setToolTip(hint);
    }
    return true;
}

void TfrmDocFrame::ShowProgress(const std::string& text, int position) {
    lbProgress->setText(QString::fromStdString(text));
    pbProgress->setValue(position);
    pProgress->show();
    ToolBar->setEnabled(false);
    pMain->setEnabled(false);
}

void TfrmDocFrame::HideProgress() {
    pProgress->hide();
    ToolBar->setEnabled(true);
    pMain->setEnabled(true);
}
}  // namespace kx
