#include "client/ui/import/impwiz.h"

#include <QApplication>
#include <QBoxLayout>
#include <QFrame>
#include <QLinearGradient>
#include <QPixmap>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>

#include <filesystem>
#include <functional>

#include "client/core/import/import_plugins.h"
#include "common/files/folders.h"
#include "common/language/language_manager.h"
#include "common/logging/class_name.h"
#include "common/text/param_list.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"
#include "common/ui/controls/colour_drawing.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/ui/model/component_model.h"

namespace kx {

TfrmImpWiz* ImportWizard = nullptr;

namespace impwiz {

constexpr int kRoleDescription = Qt::UserRole + 1;
constexpr int kRolePath = Qt::UserRole + 2;
constexpr int kRoleKind = Qt::UserRole + 3;
constexpr int kAutoDelay = 500;
constexpr int kProgressDelay = 100;
constexpr int kReadyScrollLines = 13;

std::string FileNameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

QPlainTextEdit* ReadOnlyMemo(QWidget* parent, const char* name) {
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(name);
    memo->setReadOnly(true);
    return memo;
}

// Texts from plug-ins and the server come with CR LF line ends.
void SetPlainText(QPlainTextEdit* memo, const std::string& text) {
    memo->setPlainText(ToQString(ReplaceAll(text, "\r\n", "\n")));
}

// By page: welcome, module list, ready, finish, progress.
std::string PageCaption(int page) {
    switch (page) {
    case 0: return LangConst("IMPWIZ_PAGE_WELCOME");
    case 1: return LangConst("IMPWIZ_PAGE_PLUGINS");
    case 2: return LangConst("IMPWIZ_PAGE_READY");
    case 3: return LangConst("IMPWIZ_PAGE_FINISH");
    default: return LangConst("IMPWIZ_PAGE_PROGRESS");
    }
}

std::string PageHint(int page) {
    switch (page) {
    case 0: return LangConst("IMPWIZ_HINT_WELCOME");
    case 1: return LangConst("IMPWIZ_HINT_PLUGINS");
    case 2: return LangConst("IMPWIZ_HINT_READY");
    case 3: return LangConst("IMPWIZ_HINT_FINISH");
    default: return LangConst("IMPWIZ_HINT_PROGRESS");
    }
}

constexpr int kButtonTop = 8;      // the buttons' offset from the panel's top and the gap between them
constexpr int kWelcomeMargin = 12;
const QSize kPictureSize(164, 420);

QFrame* Bevel(QWidget* parent, const char* name) {
    auto* line = new QFrame(parent);
    line->setObjectName(name);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// The bottom panel tells when its width changed, so that the buttons stay
// placed from its right edge.
class TButtonPanel : public QWidget {
public:
    using QWidget::QWidget;
    std::function<void()> OnResize;

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        if (OnResize) OnResize();
    }
};

// The picture of the welcome page: a blue band with the import sign, files
// going down into the database.
QPixmap WizardPicture(const QStyle& style) {
    QPixmap picture(kPictureSize);
    QPainter painter(&picture);
    QLinearGradient band(0, 0, 0, kPictureSize.height());
    band.setColorAt(0, QColor(0, 51, 128));
    band.setColorAt(1, QColor(96, 156, 220));
    painter.fillRect(picture.rect(), band);
    const int side = 48;
    const int x = (kPictureSize.width() - side) / 2;
    painter.drawPixmap(x, 40, style.standardIcon(QStyle::SP_FileIcon).pixmap(side, side));
    painter.drawPixmap(x, 40 + side + 8, style.standardIcon(QStyle::SP_ArrowDown).pixmap(side, side));
    painter.drawPixmap(x, 40 + 2 * (side + 8), style.standardIcon(QStyle::SP_DriveHDIcon).pixmap(side, side));
    return picture;
}

}  // namespace impwiz

void TImportModuleList::paintEvent(QPaintEvent* event) {
    if (topLevelItemCount() > 0) return QTreeWidget::paintEvent(event);
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), palette().base());
    DrawTextCentered(&painter, LangConst("LS_EMPTY_MS"), viewport()->rect(), true);
}

TfrmImpWiz::TfrmImpWiz(QWidget* parent) : TKxFormBase(parent) {
    setObjectName("frmImpWiz");
    ImportWizard = this;
    PlugInsFolder = ClientFolders().CommonPlugInsFolder;
    LogsFolder = ClientFolders().LogsFolder;
    CreatePages();
    ApplyTexts();
    TimerAuto.setSingleShot(true);
    TimerAuto.setInterval(impwiz::kAutoDelay);
    TimerProgress.setInterval(impwiz::kProgressDelay);
    connect(&TimerAuto, &QTimer::timeout, this, [this] { AutoTimer(); });
    connect(&TimerProgress, &QTimer::timeout, this, [this] { ProgressTimer(); });
    resize(560, 420);
}

TfrmImpWiz::~TfrmImpWiz() {
    BeginDestroy();
    if (ImportWizard == this) ImportWizard = nullptr;
}

void TfrmImpWiz::CreatePages() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    pHeader = new QWidget(this);
    pHeader->setObjectName("pHeader");
    auto* header = new QVBoxLayout(pHeader);
    lbPage = new QLabel(pHeader);
    lbPage->setObjectName("lbPage");
    QFont bold = lbPage->font();
    bold.setBold(true);
    lbPage->setFont(bold);
    lbPageHint = new QLabel(pHeader);
    lbPageHint->setObjectName("lbPageHint");
    header->addWidget(lbPage);
    header->addWidget(lbPageHint);
    layout->addWidget(pHeader);
    bvHeader = impwiz::Bevel(this, "bvHeader");
    layout->addWidget(bvHeader);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    imWizard = new QLabel(this);
    imWizard->setObjectName("imWizard");
    imWizard->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    imWizard->setPixmap(impwiz::WizardPicture(*style()));
    imWizard->setFixedWidth(impwiz::kPictureSize.width());
    imWizard->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
    body->addWidget(imWizard);
    pcImp = new QStackedWidget(this);
    pcImp->setObjectName("pcImp");
    const auto page = [this](const char* name) {
        auto* widget = new QWidget(pcImp);
        widget->setObjectName(name);
        pcImp->addWidget(widget);
        return new QVBoxLayout(widget);
    };
    QVBoxLayout* welcome = page("tsWelcome");
    tsWelcome = pcImp->widget(0);
    lbDatabase = new QLabel(tsWelcome);
    lbDatabase->setObjectName("lbDatabase");
    lbDatabase->setTextFormat(Qt::PlainText);
    lbWelcomeNext = new QLabel(tsWelcome);
    lbWelcomeNext->setObjectName("lbWelcomeNext");
    lbWelcomeNext->setWordWrap(true);
    // The hint to press Next keeps its left offset as its bottom margin.
    welcome->setContentsMargins(impwiz::kWelcomeMargin, impwiz::kWelcomeMargin, impwiz::kWelcomeMargin,
                                impwiz::kWelcomeMargin);
    welcome->addWidget(lbDatabase);
    welcome->addStretch();
    welcome->addWidget(lbWelcomeNext);

    QVBoxLayout* plugins = page("tsPlugIns");
    tsPlugIns = pcImp->widget(1);
    lvPlugins = new TImportModuleList(tsPlugIns);
    lvPlugins->setObjectName("lvPlugins");
    lvPlugins->setColumnCount(1);
    lvPlugins->header()->hide();
    lvPlugins->setRootIsDecorated(false);
    mPDetail = impwiz::ReadOnlyMemo(tsPlugIns, "mPDetail");
    plugins->addWidget(lvPlugins, 2);
    plugins->addWidget(mPDetail, 1);
    connect(lvPlugins, &QTreeWidget::currentItemChanged, this, [this] { SelectionChanged(); });
    connect(lvPlugins, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (sbNext->isEnabled()) sbNextClick();
    });

    QVBoxLayout* ready = page("tsReady");
    tsReady = pcImp->widget(2);
    mReady = impwiz::ReadOnlyMemo(tsReady, "mReady");
    ready->addWidget(mReady);

    QVBoxLayout* finish = page("tsFinish");
    tsFinish = pcImp->widget(3);
    reReport = impwiz::ReadOnlyMemo(tsFinish, "reReport");
    finish->addWidget(reReport);

    QVBoxLayout* progress = page("tsProgress");
    tsProgress = pcImp->widget(4);
    pProgress = new QWidget(tsProgress);
    pProgress->setObjectName("pProgress");
    pProgress->setFixedHeight(24);
    imProgress = new QLabel(pProgress);
    imProgress->setObjectName("imProgress");
    imProgress->setAutoFillBackground(true);
    imProgress->setBackgroundRole(QPalette::Highlight);
    imProgress->setGeometry(0, 0, 80, 24);
    progress->addStretch();
    progress->addWidget(pProgress);
    progress->addStretch();
    body->addWidget(pcImp, 1);
    layout->addLayout(body, 1);

    bvButtons = impwiz::Bevel(this, "bvButtons");
    layout->addWidget(bvButtons);
    auto* panel = new impwiz::TButtonPanel(this);
    panel->OnResize = [this] { PlaceButtons(); };
    pButtons = panel;
    pButtons->setObjectName("pButtons");
    sbBack = new QPushButton(pButtons);
    sbBack->setObjectName("sbBack");
    sbNext = new QPushButton(pButtons);
    sbNext->setObjectName("sbNext");
    sbCancel = new QPushButton(pButtons);
    sbCancel->setObjectName("sbCancel");
    pButtons->setFixedHeight(sbCancel->sizeHint().height() + 2 * impwiz::kButtonTop);
    layout->addWidget(pButtons);
    connect(sbBack, &QPushButton::clicked, this, [this] { sbBackClick(); });
    connect(sbNext, &QPushButton::clicked, this, [this] { sbNextClick(); });
    connect(sbCancel, &QPushButton::clicked, this, [this] { Close(); });

    KeyPreview = true;
    OnKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers) {
        QWidget* page = pcImp->currentWidget();
        QPushButton* target = nullptr;
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            target = page == tsFinish ? sbCancel : sbNext;
        } else if (key == Qt::Key_Escape) {
            target = page == tsWelcome ? sbCancel : sbBack;
        }
        if (!target || !target->isVisible() || !target->isEnabled()) return;
        key = 0;
        target->click();
    };
}

void TfrmImpWiz::ApplyTexts() {
    setWindowTitle(ToQString(LangConst("IMPWIZ_CAPTION", "Import dat")));
    sbBack->setText(ToQString(LangConst("UIMP_BACK", "< Zpět")));
    sbNext->setText(ToQString(LangConst("UIMP_NEXT", "Další >")));
    sbCancel->setText(ToQString(LangConst("UIMP_CANCEL", "Storno")));
    lbWelcomeNext->setText(ToQString(LangConst("IMPWIZ_WELCOME_NEXT")));
    PlaceButtons();
}

void TfrmImpWiz::showEvent(QShowEvent* event) {
    TKxFormBase::showEvent(event);
    FillModuleList();
    if (shown_) return;
    shown_ = true;
    ShowPage(tsWelcome);
    if (AutoRun) TimerAuto.start();
}

void TfrmImpWiz::ShowPage(QWidget* page) {
    pcImp->setCurrentWidget(page);
    lbPage->setText(ToQString(impwiz::PageCaption(pcImp->currentIndex())));
    lbPageHint->setText(ToQString(impwiz::PageHint(pcImp->currentIndex())));
    const bool welcome = page == tsWelcome;
    pHeader->setVisible(!welcome);
    bvHeader->setVisible(!welcome);
    bvButtons->setVisible(!welcome);
    imWizard->setVisible(welcome);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, ToQColor(welcome ? clWindow : clBtnFace));
    setPalette(colours);
    setAutoFillBackground(true);
    sbBack->setVisible(!welcome);
    sbNext->setVisible(page != tsFinish);
    PlaceButtons();
    const bool progress = page == tsProgress;
    sbBack->setEnabled(!progress);
    sbNext->setEnabled(!progress && (page != tsPlugIns || lvPlugins->topLevelItemCount() > 0));
    sbCancel->setEnabled(!progress);
    if (page == tsPlugIns) lvPlugins->setFocus();
}

void TfrmImpWiz::PlaceButtons() {
    const int top = impwiz::kButtonTop;
    const auto place = [top](QPushButton* button, int right) {
        const QSize size = button->sizeHint().expandedTo(QSize(75, 0));
        button->setGeometry(right - size.width(), top, size.width(), size.height());
        return right - size.width();
    };
    const int cancelLeft = place(sbCancel, pButtons->width() - top);
    if (sbNext->isVisibleTo(this)) {
        const int nextLeft = place(sbNext, cancelLeft - top);
        place(sbBack, nextLeft - top / 2);
    } else {
        place(sbBack, cancelLeft - top);
    }
}

void TfrmImpWiz::AddRow(const std::string& caption, const std::string& description, const std::string& path,
                        int kind) {
    static const QStyle::StandardPixmap kImages[] = {QStyle::SP_FileIcon, QStyle::SP_FileDialogDetailedView,
                                                     QStyle::SP_DirIcon};
    auto* item = new QTreeWidgetItem(lvPlugins);
    item->setText(0, ToQString(caption));
    item->setIcon(0, style()->standardIcon(kImages[kind]));
    item->setData(0, impwiz::kRoleDescription, ToQString(description));
    item->setData(0, impwiz::kRolePath, ToQString(path));
    item->setData(0, impwiz::kRoleKind, kind);
}

void TfrmImpWiz::FillModuleList() {
    lvPlugins->setUpdatesEnabled(false);
    lvPlugins->clear();
    try {
        for (const TImportPlugInEntry& entry :
             ListImportPlugIns(PlugInsFolder, LanguageManager().GetLangID(), LangConst("STR_IMPORTDBP")))
            AddRow(entry.Caption, entry.Description, entry.Path, imkPlugIn);
        const bool scheme = AsciiLowerCase(std::filesystem::path(AutoModule).extension().string()) == ".imp";
        if (OnUniversalImport)
            AddRow(LangConst("IMP_UNIVERSAL"), LangConst("IMP_UNIVERSAL_DESC"), scheme ? AutoModule : "", imkUniversal);
        if (OnDocumentsImport) AddRow(LangConst("IMP_DOCUMENTS"), LangConst("IMP_DOCUMENTS_DESC"), "", imkDocuments);
    } catch (const std::exception&) {
        // The rows added so far stay.
    }
    // The user's locale decides the order, case counting.
    QList<QTreeWidgetItem*> rows = lvPlugins->invisibleRootItem()->takeChildren();
    std::stable_sort(rows.begin(), rows.end(), [](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
        return QString::localeAwareCompare(a->text(0), b->text(0)) < 0;
    });
    lvPlugins->addTopLevelItems(rows);
    lvPlugins->setUpdatesEnabled(true);
    if (!AutoModule.empty()) {
        for (int i = 0; i < lvPlugins->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = lvPlugins->topLevelItem(i);
            if (!SameTextAscii(impwiz::FileNameOf(item->data(0, impwiz::kRolePath).toString().toStdString()),
                               AutoModule))
                continue;
            lvPlugins->setCurrentItem(item);
            break;
        }
    }
    if (lvPlugins->topLevelItemCount() > 0 && !lvPlugins->currentItem())
        lvPlugins->setCurrentItem(lvPlugins->topLevelItem(0));
    SelectionChanged();
    if (pcImp->currentWidget() == tsPlugIns) ShowPage(tsPlugIns);
}

void TfrmImpWiz::SelectionChanged() {
    const QTreeWidgetItem* item = lvPlugins->currentItem();
    impwiz::SetPlainText(mPDetail, item ? item->data(0, impwiz::kRoleDescription).toString().toStdString() : "");
}

int TfrmImpWiz::SelectedKind() const {
    const QTreeWidgetItem* item = lvPlugins->currentItem();
    return item ? item->data(0, impwiz::kRoleKind).toInt() : -1;
}

std::string TfrmImpWiz::SelectedPath() const {
    const QTreeWidgetItem* item = lvPlugins->currentItem();
    return item ? item->data(0, impwiz::kRolePath).toString().toStdString() : std::string();
}

std::string TfrmImpWiz::SelectedCaption() const {
    const QTreeWidgetItem* item = lvPlugins->currentItem();
    return item ? item->text(0).toStdString() : std::string();
}

std::string TfrmImpWiz::ReportText() const { return reReport->toPlainText().toStdString(); }

void TfrmImpWiz::sbNextClick() {
    QWidget* page = pcImp->currentWidget();
    if (page == tsWelcome) return ShowPage(tsPlugIns);
    if (page == tsReady) return StartImport();
    if (page != tsPlugIns || !lvPlugins->currentItem()) return;
    if (SelectedKind() == imkPlugIn) return RunImportPlugIn();
    RunBuiltInImport();
}

void TfrmImpWiz::sbBackClick() {
    QWidget* page = pcImp->currentWidget();
    if (page == tsPlugIns) return ShowPage(tsWelcome);
    if (page == tsReady || page == tsFinish) ShowPage(tsPlugIns);
}

void TfrmImpWiz::ReportFailure(const std::string& className, const std::string& message) {
    std::string report = SelectedCaption() + "\r\n\r\n" + LangConst("STR_IMPORTERROR");
    if (message.find("Nesprávný řetězec třídy") != std::string::npos)
        report += "\r\n\r\nNebyl nalezen nebo není dostupný MS Excel.";
    report += "\r\n\r\nVyjímka " + className + ": " + message;
    impwiz::SetPlainText(reReport, report);
    ShowPage(tsFinish);
}

void TfrmImpWiz::RunImportPlugIn() {
    ImportData.clear();
    mReady->clear();
    mReady->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    reReport->clear();
    const std::string path = SelectedPath();
    int result = 1;
    try {
        if (std::string why = ImportPlugInVersionError(path); !why.empty()) throw EImportPlugInError(why);
        const TImportPlugInResult call = CallImportPlugIn(path, AutoRun, AutoParams, qApp, this);
        result = call.Result;
        if (result == 0) {
            if (!call.HasData) throw EImportPlugInError("There are no data to import");
            ImportData = call.Data;
            impwiz::SetPlainText(mReady, call.Report);
            ShowPage(tsReady);
            if (mReady->document()->lineCount() > impwiz::kReadyScrollLines)
                mReady->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        } else if (result != 2) {
            if (!call.Report.empty()) throw EImportPlugInError(call.Report);
            ShowPage(tsPlugIns);
        }
    } catch (const std::exception& error) {
        result = 1;
        ReportFailure(ClassNameOf(typeid(error)), error.what());
    }
    if (AutoRun) {
        if (result != 0) {
            Close();
            return;
        }
        QCoreApplication::processEvents();
        StartImport();
    } else if (result == 2) {
        Close();
    }
}

void TfrmImpWiz::RunBuiltInImport() {
    reReport->clear();
    const int kind = SelectedKind();
    const std::string module = impwiz::FileNameOf(SelectedPath());
    std::string report;
    int result = 1;
    try {
        if (kind == imkUniversal) {
            std::string source;
            for (const std::string& item : SplitCommaQuoted(AutoParams)) {
                const size_t eq = item.find('=');
                if (eq != std::string::npos && SameTextAscii(item.substr(0, eq), "file"))
                    source = TrimWhiteSpace(item.substr(eq + 1));
            }
            result = OnUniversalImport ? OnUniversalImport(this, module, report, AutoRun, source) : 1;
        } else {
            result = OnDocumentsImport ? OnDocumentsImport(this, module, report) : 1;
        }
        if (result == 0) {
            ImportFinished({});
        } else if (result != 2) {
            if (!report.empty()) throw EImportPlugInError(report);
            ShowPage(tsPlugIns);
        }
    } catch (const std::exception& error) {
        result = 1;
        ReportFailure(ClassNameOf(typeid(error)), error.what());
    }
    if (result == 2 || (AutoRun && result != 0)) Close();
}

void TfrmImpWiz::StartImport() {
    ShowPage(tsProgress);
    imProgress->move(-imProgress->width(), 0);
    progressStep_ = 0;
    QCoreApplication::processEvents();
    TimerProgress.start();
    if (OnImportData) OnImportData(ImportData);
}

void TfrmImpWiz::ProgressTimer() {
    progressStep_ += 2;
    if (progressStep_ >= 100) progressStep_ = 0;
    imProgress->move(static_cast<int>(progressStep_ * 4.7) - imProgress->width(), 0);
}

void TfrmImpWiz::ImportFinished(const std::string& errorText) {
    TimerProgress.stop();
    ShowPage(tsFinish);
    std::string report = SelectedCaption() + "\r\n";
    if (errorText.empty()) {
        report += LangConst("STR_IMPORTDONE");
        ImportSucceeded = true;
    } else {
        report += LangConst("STR_IMPORTERROR") + "\r\n\r\n" + errorText;
    }
    impwiz::SetPlainText(reReport, report);
    if (!AutoRun) return;
    QCoreApplication::processEvents();
    Close();
}

bool TfrmImpWiz::RowMatchesAutoModule(const QTreeWidgetItem* item) const {
    if (!item) return false;
    if (AutoModule.empty()) return true;
    return SameTextAscii(impwiz::FileNameOf(item->data(0, impwiz::kRolePath).toString().toStdString()), AutoModule);
}

void TfrmImpWiz::AutoTimer() {
    if (!RowMatchesAutoModule(lvPlugins->currentItem())) {
        Close();
        return;
    }
    ShowPage(tsPlugIns);
    QCoreApplication::processEvents();
    sbNextClick();
}

void TfrmImpWiz::DoClose(TCloseAction& action) {
    TimerAuto.stop();
    TimerProgress.stop();
    LastLogFile = WriteImportLog(LogsFolder, ReportText(), AutoParams);
    TKxFormBase::DoClose(action);
}

bool ShowImportWizardEx(const std::string& module, const std::string& params, bool autoRun,
                        TImportDataEvent onImportData, TUniversalImportEvent onUniversalImport,
                        TDocumentsImportEvent onDocumentsImport, const std::string& databaseName) {
    try {
        TfrmImpWiz form;
        form.OnImportData = std::move(onImportData);
        form.OnUniversalImport = std::move(onUniversalImport);
        form.OnDocumentsImport = std::move(onDocumentsImport);
        form.lbDatabase->setText(ToQString(databaseName));
        form.AutoModule = module;
        form.AutoParams = params;
        form.AutoRun = autoRun;
        form.ShowModal();
        ImportWizard = nullptr;
        return form.ImportSucceeded;
    } catch (const std::exception& error) {
        ImportWizard = nullptr;
        MsgBox(LangConst("MT_COMMONERROR"), LangConst("MT_ERROR"), 16,
               ClassNameOf(typeid(error)) + ": " + error.what());
        return false;
    }
}

bool ShowImportWizard(const std::string& databaseName, TImportDataEvent onImportData,
                      TUniversalImportEvent onUniversalImport, TDocumentsImportEvent onDocumentsImport) {
    return ShowImportWizardEx({}, {}, false, std::move(onImportData), std::move(onUniversalImport),
                              std::move(onDocumentsImport), databaseName);
}

}  // namespace kx
