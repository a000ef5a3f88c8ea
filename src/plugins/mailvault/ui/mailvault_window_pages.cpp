// The pages of the data box window and its frame: the header with the page
// caption, hint and logo, the page control and the button panel.
#include <QHBoxLayout>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include "common/language/language_manager.h"
#include "plugins/mailvault/ui/mailvault_window.h"
#include "plugins/mailvault/ui/mailvault_window_files.h"

namespace mailvault {
namespace {

struct TPageText {
    const char* name;
    const char* caption;
    const char* hint;
};
// Caption and hint of each page, in page order (their constants are
// <name>_CAPTION and <name>_HINT).
constexpr TPageText kPageTexts[kMailvaultPageCount] = {
    {"tsConnect", "Přihlášení", "Vyberte účet datové schránky a zadejte přihlašovací údaje."},
    {"tsSelection", "Výběr činnosti", "Vyberte, co chcete s datovou schránkou udělat."},
    {"tsContact", "Synchronizace kontaktů", "Zaškrtněte kontakty, jejichž datové schránky se mají vyhledat."},
    {"tsSearch", "Vyhledání datové schránky", "Zadejte údaje hledané datové schránky."},
    {"tsNewContact", "Nové kontakty", "Odesílatelé přijatých zpráv, kteří ještě nejsou mezi kontakty."},
    {"tsContactSearch", "Vyhledání kontaktů", "Přidejte kontakty z vyhledaných datových schránek."},
    {"tsMessage", "Synchronizace zpráv", "Přijaté zprávy a zprávy k odeslání."},
    {"tsOutbox", "Kontrola odeslaných zpráv", "Zprávy odeslané z datové schránky."},
    {"tsSettings", "Nastavení", "Nastavení datové schránky."},
    {"tsWorking", "Probíhá zpracování", "Počkejte prosím."},
    {"tsFinish", "Protokol", "Průběh zpracování."},
};

QTreeView* NewList(QWidget* parent, const char* name, const char* accessible) {
    auto* list = new QTreeView(parent);
    list->setObjectName(name);
    list->setAccessibleName(QString::fromStdString(MvText(name, accessible)));
    list->setRootIsDecorated(false);
    list->setModel(new QStandardItemModel(list));
    return list;
}

}  // namespace

std::string PageCaption(int page) {
    return MvText((std::string(kPageTexts[page].name) + "_CAPTION").c_str(), kPageTexts[page].caption);
}
std::string PageHint(int page) {
    return MvText((std::string(kPageTexts[page].name) + "_HINT").c_str(), kPageTexts[page].hint);
}

void TfrmMailvault::BuildFrame() {
    setObjectName("frmMailvault");
    setWindowTitle(QString::fromStdString(kx::LangConst("STR_MAILVAULT_CAPTION", "Datová schránka")));
    setMinimumSize(kMailvaultMinWidth, kMailvaultMinHeight);
    auto* root = new QVBoxLayout(this);
    auto* header = new QWidget(this);
    header->setObjectName("pnHeader");
    header->setAutoFillBackground(true);
    header->setBackgroundRole(QPalette::Base);
    auto* headerLayout = new QHBoxLayout(header);
    auto* texts = new QVBoxLayout;
    lbPage = new QLabel(header);
    lbPage->setObjectName("lbPage");
    QFont bold = lbPage->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    lbPage->setFont(bold);
    lbPageHint = new QLabel(header);
    lbPageHint->setObjectName("lbPageHint");
    lbPageHint->setWordWrap(true);
    texts->addWidget(lbPage);
    texts->addWidget(lbPageHint);
    headerLayout->addLayout(texts, 1);
    imgLogo = new QLabel(header);
    imgLogo->setObjectName("imgLogo");
    imgLogo->setText(QString::fromStdString(kx::LangConst("STR_LOGO", "Datová schránka")));
    imgLogo->setStyleSheet("color: #1d4f91; font-weight: bold;");
    headerLayout->addWidget(imgLogo);
    root->addWidget(header);

    PageControl1 = new QStackedWidget(this);
    PageControl1->setObjectName("PageControl1");
    AddPage("tsConnect", BuildConnectPage());
    AddPage("tsSelection", BuildSelectionPage());
    AddPage("tsContact", BuildListPage({{&vstContact, "vstContact"}, {&vstContactDetail, "vstContactDetail"}}));
    AddPage("tsSearch", BuildSearchPage());
    AddPage("tsNewContact", BuildListPage({{&vstNewContact, "vstNewContact"}, {&vstNewContactDetail, "vstNewContactDetail"}}));
    AddPage("tsContactSearch", BuildContactSearchPage());
    AddPage("tsMessage", BuildMessagePage());
    AddPage("tsOutbox", BuildOutboxPage());
    AddPage("tsSettings", BuildSettingsPage());
    AddPage("tsWorking", BuildWorkingPage());
    AddPage("tsFinish", BuildFinishPage());
    root->addWidget(PageControl1, 1);

    pnButtons = new QWidget(this);
    pnButtons->setObjectName("pnButtons");
    auto* buttons = new QHBoxLayout(pnButtons);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch(1);
    sbBack = new QPushButton(QString::fromStdString(kx::LangConst("STR_BT_BACK", "< Zpět")), pnButtons);
    sbBack->setObjectName("sbBack");
    sbNext = new QPushButton(QString::fromStdString(kx::LangConst("STR_BT_NEXT", "Další >")), pnButtons);
    sbNext->setObjectName("sbNext");
    buttons->addWidget(sbBack);
    buttons->addWidget(sbNext);
    root->addWidget(pnButtons);
    connect(sbBack, &QPushButton::clicked, this, &TfrmMailvault::BackClick);
    connect(sbNext, &QPushButton::clicked, this, &TfrmMailvault::NextClick);
    connect(PageControl1, &QStackedWidget::currentChanged, this, &TfrmMailvault::TabSheetShow);
}

QWidget* TfrmMailvault::AddPage(const char* name, QWidget* page) {
    page->setObjectName(name);
    PageControl1->addWidget(page);
    return page;
}

QWidget* TfrmMailvault::BuildConnectPage() {
    auto* page = new QWidget;
    auto* outer = new QHBoxLayout(page);
    auto* panel = new QWidget(page);
    panel->setMaximumWidth(qRound(336 * scale_));
    auto* form = new QVBoxLayout(panel);
    auto label = [&](const std::string& text, QWidget* buddy) {
        auto* l = new QLabel(QString::fromStdString(text), panel);
        l->setBuddy(buddy);
        form->addWidget(l);
        form->addWidget(buddy);
        buddy->setAccessibleName(l->text().remove('&').remove(':'));
    };
    cmbMailvault = new QComboBox(panel);
    cmbMailvault->setObjectName("cmbMailvault");
    edtUserName = new QLineEdit(panel);
    edtUserName->setObjectName("edtUserName");
    edtPassword = new QLineEdit(panel);
    edtPassword->setObjectName("edtPassword");
    edtPassword->setEchoMode(QLineEdit::Password);
    label(kx::LangConst("STR_LBL_ACCOUNT", "&Účet:"), cmbMailvault);
    label(kx::LangConst("STR_LBL_USERNAME", "&Uživatelské jméno:"), edtUserName);
    label(kx::LangConst("STR_LBL_PASSWORD", "&Heslo:"), edtPassword);
    chkSavePassword = new QCheckBox(QString::fromStdString(kx::LangConst("STR_SAVE_PASSWORD", "Uložit heslo")), panel);
    chkSavePassword->setObjectName("chkSavePassword");
    form->addWidget(chkSavePassword);
    sbConnect = new QPushButton(QString::fromStdString(kx::LangConst("STR_BT_CONNECT", "Přihlásit")), panel);
    sbConnect->setObjectName("sbConnect");
    form->addWidget(sbConnect);
    auto* info = new QLabel(QString::fromStdString(kx::LangConst(
                                "STR_CONNECT_INFO",
                                "Přihlašovací údaje jsou ty, které jste obdrželi k datové schránce. "
                                "Uložené heslo se ukládá pro vašeho uživatele.")),
                            panel);
    info->setWordWrap(true);
    form->addWidget(info);
    form->addStretch(1);
    outer->addStretch(1);
    outer->addWidget(panel, 100);
    outer->addStretch(1);
    connect(cmbMailvault, &QComboBox::currentIndexChanged, this, &TfrmMailvault::cmbMailvaultChange);
    connect(sbConnect, &QPushButton::clicked, this, &TfrmMailvault::ConnectClick);
    connect(edtPassword, &QLineEdit::returnPressed, this, &TfrmMailvault::ConnectClick);
    return page;
}

QWidget* TfrmMailvault::BuildSelectionPage() {
    auto* page = new QWidget;
    auto* outer = new QVBoxLayout(page);
    auto* row = new QHBoxLayout;
    Panel14 = new QWidget(page);
    Panel14->setObjectName("Panel14");
    row->addStretch(1);
    row->addWidget(Panel14);
    row->addStretch(1);
    outer->addStretch(1);
    outer->addLayout(row);
    outer->addStretch(2);
    const struct {
        QPushButton** button;
        const char* name;
        const char* text;
        void (TfrmMailvault::*click)();
    } table[] = {
        {&sbContact, "sbContact", "Synchronizace kontaktů", &TfrmMailvault::SyncContactClick},
        {&sbContactSearch, "sbContactSearch", "Vyhledání kontaktů", &TfrmMailvault::ContactSearchClick},
        {&sbMessage, "sbMessage", "Synchronizace zpráv", &TfrmMailvault::SyncMessageClick},
        {&sbOutbox, "sbOutbox", "Kontrola odeslaných zpráv", &TfrmMailvault::CheckOutboxClick},
        {&sbLogger, "sbLogger", "Protokol", &TfrmMailvault::LoggerClick},
        {&sbClose, "sbClose", "Zavřít", &TfrmMailvault::CloseFormClick},
    };
    for (const auto& t : table) {
        auto* b = new QPushButton(QString::fromStdString(MvText(t.name, t.text)), Panel14);
        b->setObjectName(t.name);
        b->resize(qRound(197 * scale_), qRound(48 * scale_));
        connect(b, &QPushButton::clicked, this, t.click);
        *t.button = b;
    }
    return page;
}

QWidget* TfrmMailvault::BuildListPage(std::vector<std::pair<QTreeView**, const char*>> lists) {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    for (auto& [list, name] : lists) {
        *list = NewList(page, name, kPageTexts[PageControl1->count()].caption);
        layout->addWidget(*list, 1);
    }
    return page;
}

QWidget* TfrmMailvault::BuildContactSearchPage() {
    QWidget* page = BuildListPage({{&vstContactSearch, "vstContactSearch"}, {&vstContactSearchDetail, "vstContactSearchDetail"}});
    auto* tools = new QHBoxLayout;
    sbAddContact = new QPushButton(QString::fromStdString(kx::LangConst("actAddContact", "Přidat kontakt")), page);
    sbAddContact->setObjectName("actAddContact");
    sbDelContact = new QPushButton(QString::fromStdString(kx::LangConst("actDelContact", "Odebrat kontakt")), page);
    sbDelContact->setObjectName("actDelContact");
    tools->addWidget(sbAddContact);
    tools->addWidget(sbDelContact);
    tools->addStretch(1);
    static_cast<QVBoxLayout*>(page->layout())->insertLayout(0, tools);
    vstContactSearch->setSelectionMode(QAbstractItemView::ExtendedSelection);
    return page;
}

QWidget* TfrmMailvault::BuildMessagePage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    const struct {
        QTreeView** list;
        const char* name;
        const char* caption;
        int firstBox;
    } parts[] = {{&vstMessageIn, "vstMessageIn", "Přijaté zprávy", 0},
                 {&vstMessageOut, "vstMessageOut", "Zprávy k odeslání", -1}};
    const char* boxTexts[] = {"Zobrazit označené", "Zobrazit uložené"};
    for (const auto& part : parts) {
        layout->addWidget(new QLabel(QString::fromStdString(MvText(part.name, part.caption)), page));
        if (part.firstBox >= 0) {
            auto* boxes = new QHBoxLayout;
            for (int i = 0; i < 2; ++i) {
                FilterBoxes[static_cast<size_t>(part.firstBox + i)] =
                    new QCheckBox(QString::fromStdString(MvText(kFilterBoxKeys[static_cast<size_t>(i)], boxTexts[i])), page);
                FilterBoxes[static_cast<size_t>(part.firstBox + i)]->setObjectName(
                    QString("cb") + kFilterBoxKeys[static_cast<size_t>(part.firstBox + i)]);
                boxes->addWidget(FilterBoxes[static_cast<size_t>(part.firstBox + i)]);
            }
            boxes->addStretch(1);
            layout->addLayout(boxes);
        }
        *part.list = NewList(page, part.name, part.caption);
        layout->addWidget(*part.list, 1);
    }
    return page;
}

QWidget* TfrmMailvault::BuildOutboxPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* boxes = new QHBoxLayout;
    const char* texts[] = {"Doručené", "Přijaté", "Označené", "Uložené"};
    for (size_t i = 2; i < 6; ++i) {
        FilterBoxes[i] = new QCheckBox(QString::fromStdString(MvText(kFilterBoxKeys[i], texts[i - 2])), page);
        FilterBoxes[i]->setObjectName(QString("cb") + kFilterBoxKeys[i]);
        boxes->addWidget(FilterBoxes[i]);
    }
    boxes->addStretch(1);
    layout->addLayout(boxes);
    vstOutbox = NewList(page, "vstOutbox", "Odeslané zprávy");
    layout->addWidget(vstOutbox, 1);
    return page;
}

QWidget* TfrmMailvault::BuildSettingsPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    SettingsPages = new TMailvaultSettingsPages(page);
    layout->addWidget(SettingsPages);
    return page;
}

QWidget* TfrmMailvault::BuildWorkingPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addStretch(1);
    lblProcess = new QLabel(QString::fromStdString(kx::LangConst("STR_WORKING", "Probíhá zpracování...")), page);
    lblProcess->setObjectName("lblProcess");
    layout->addWidget(lblProcess);
    pbProcess = new TWorkingBar(page);
    pbProcess->setFixedHeight(qRound(18 * scale_));
    layout->addWidget(pbProcess);
    lblWorkingInfo = new QLabel(page);
    lblWorkingInfo->setObjectName("lblWorkingInfo");
    layout->addWidget(lblWorkingInfo);
    layout->addStretch(2);
    return page;
}

QWidget* TfrmMailvault::BuildFinishPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    meFinish = new QPlainTextEdit(page);
    meFinish->setObjectName("meFinish");
    meFinish->setReadOnly(true);
    meFinish->setAccessibleName(QString::fromStdString(kx::LangConst("STR_LOG", "Protokol")));
    layout->addWidget(meFinish);
    return page;
}

}  // namespace mailvault
