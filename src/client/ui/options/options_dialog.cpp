/*
 * Builds the options dialog in code and moves option values between its controls and an option
 * set. The Add helpers make a control and, where it is bound to an option member, push a matching
 * pair of functions to loaders_ and storers_; LoadOptions and StoreOptions run those lists and
 * then handle the values of TOptionsExtra by hand. Pages lie in a stack and are found by object
 * name from a static table of tree nodes. The template and style lists have to be filled before
 * LoadOptions, because loading ticks existing rows. No option takes effect here: the caller reads
 * the values back after acceptance.
 */
#include "client/ui/options/options_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimeEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <tuple>

#include "client/core/plugins/plugin_cache.h"
#include "client/ui/lang_text.h"
#include "common/language/language_manager.h"
#include "client/ui/options/temp_files.h"
#include "common/files/folders.h"
#include "common/text/code_page_list.h"
#include "common/text/date_format.h"
#include "common/text/float_format.h"
#include "common/text/format_settings.h"
#include "common/text/text_case.h"
#include "common/ui/controls/colour_drawing.h"
#include "common/ui/controls/date_time_picker_ex.h"
#include "common/ui/controls/typed_date_entry.h"
#include "common/ui/model/translate_form.h"

namespace kx {

// Shared by all dialogs of the run, so the next one opens on the node the last one was closed on.
// It is an index and not a pointer because the tree dies with its dialog; -1 means that no node is
// remembered.
int TfrmOptions::LastNode = -1;

namespace {

// Dynamic property in which a colour button carries its value between loading and storing.
constexpr const char* kOptionColourProperty = "optionColour";

// A parent has to stand before its children in the table, because CreateTree takes it from the
// nodes already made: tsTxt names parent 6, which is tsDocuments.
struct TOptionsNode {
    const char* page;
    int parent;  // index of the parent node, -1 for a top node
};

// Nodes in tree order, each with the page it shows.
const TOptionsNode kOptionsNodes[] = {
    {"tsDataWindow", -1}, {"tsFilter", 0},   {"tsUniViews", 0},    {"tsEdits", -1},    {"tsPicture", 3},
    {"tsMedia", 3},       {"tsDocuments", 3}, {"tsTxt", 6},         {"tsRtf", 6},       {"tsTimeSheet", -1},
    {"tsPrint", -1},      {"tsLanguage", -1}, {"tsSystem", -1},     {"tsColors", -1},   {"tsMisc", -1},
};

// One caption per line, matched to kOptionsNodes by position. A node added to or moved in the
// table needs the same change here and in the language files, or the captions after it shift.
QString OptionsNodeNames() {
    return LangText("TFRMOPTIONS_NODES",
                    "Datová okna\nFiltr\nUniverzální pohledy\nEditace a náhledy\nObrázky\nMédia\nDokumenty\nText\n"
                    "Formátovaný text\nČasové listy\nTisk\nJazyk\nSystém\nBarvy\nOstatní");
}

// The colour pickers of the window kinds, each with its caption's Czech text;
// the language files name it "TFRMOPTIONS_" and the control's name.
struct TWindowColour {
    const char* Control;
    TColor TKartexConf::*Member;
    const char* Caption;
};
const TWindowColour kWindowColours[] = {
    {"cpbWColorData", &TKartexConf::WColor_Data, "Datová okna"},
    {"cpbWColorIcons", &TKartexConf::WColor_Icons, "Ikony"},
    {"cpbWColorThemes", &TKartexConf::WColor_Themes, "Témata"},
    {"cpbWColorClasses", &TKartexConf::WColor_Classes, "Třídy"},
    {"cpbWColorProperties", &TKartexConf::WColor_Properties, "Vlastnosti"},
    {"cpbWColorRelations", &TKartexConf::WColor_Relations, "Vazby"},
    {"cpbWColorDB", &TKartexConf::WColor_DB, "Databáze"},
    {"cpbWColorBookmarks", &TKartexConf::WColor_Bookmarks, "Záložky"},
    {"cpbWColorRecBin", &TKartexConf::WColor_RecBin, "Koš"},
    {"cpbWColorSearch", &TKartexConf::WColor_Search, "Hledání"},
    {"cpbWColorSM", &TKartexConf::WColor_SM, "Správa zabezpečení"},
    {"cpbWColorUF", &TKartexConf::WColor_UF, "Uživatelské formuláře"},
    {"cpbWColorUFE", &TKartexConf::WColor_UFE, "Návrhář formulářů"},
    {"cpbWColorMain", &TKartexConf::WColor_Main, "Hlavní okno"},
    {"cpbTSColorBack", &TKartexConf::TSColor_Back, "Pozadí časového plánu"},
};

// The cast holds because AddPage gives each page a QFormLayout; a page made another way must not
// be passed here.
QFormLayout* OptionsPageForm(QWidget* page) { return static_cast<QFormLayout*>(page->layout()); }

void ShowOptionColour(QPushButton* button, TColor colour) {
    // The property is the value that gets stored; the style sheet below merely shows it. Setting
    // one without the other would make the button lie about what OK takes.
    button->setProperty(kOptionColourProperty, static_cast<qulonglong>(colour));
    button->setStyleSheet(QString("background: %1;").arg(ToQColor(colour).name()));
}

TColor OptionColourOf(const QPushButton* button) {
    return static_cast<TColor>(button->property(kOptionColourProperty).toULongLong());
}

// The whole days are cut off and the fraction of a day becomes milliseconds: 0.75 gives
// 64,800,000, which is 18:00. The added 0.5 rounds to the nearest millisecond, so a fraction a
// hair too small does not show as 17:59.
QTime OptionTimeOf(TDateTime value) {
    const double fraction = value - static_cast<double>(static_cast<int64_t>(value));
    return QTime(0, 0).addMSecs(static_cast<int>(fraction * kMSecsPerDay + 0.5));
}

// Inverse of OptionTimeOf: 18:00 gives 0.75. The result stays below 1, so a day part that the
// option may have held is not carried over.
TDateTime OptionTimeValue(const QTime& time) { return static_cast<double>(time.msecsSinceStartOfDay()) / kMSecsPerDay; }

// The caption of a filter style: the value for the language in the comma
// text of its first comment, else the file name.
std::string FilterStyleCaption(const std::filesystem::path& file, const std::string& langId) {
    // A file that cannot be opened yields an empty text, so no comment is found and the file name
    // serves as the caption.
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string css = text.str();
    const size_t open = css.find("/*");
    const size_t close = open == std::string::npos ? open : css.find("*/", open + 2);
    if (close != std::string::npos) {
        const QStringList pairs =
            QString::fromStdString(css.substr(open + 2, close - open - 2)).trimmed().split(',', Qt::SkipEmptyParts);
        for (const QString& pair : pairs) {
            const qsizetype eq = pair.indexOf('=');
            if (eq > 0 && pair.left(eq).trimmed().toStdString() == langId) return pair.mid(eq + 1).trimmed().toStdString();
        }
    }
    return file.stem().string();
}

// A time format of the options in the time pickers' syntax: the morning and
// afternoon texts ("ampm", "am/pm", "a/p") become theirs.
std::string OptionTimePickerFormat(const QString& format) {
    QString picker = format;
    // "h:mm ampm" and "h:mm AM/PM" both become "h:mm tt"; the short "a/p" becomes a single "t".
    picker.replace("ampm", "tt", Qt::CaseInsensitive)
        .replace("am/pm", "tt", Qt::CaseInsensitive)
        .replace("a/p", "t", Qt::CaseInsensitive);
    return picker.toStdString();
}

}  // namespace

TfrmOptions::TfrmOptions(QWidget* parent) : QDialog(parent) {
    setObjectName("frmOptions");
    setWindowTitle(LangText("TFRMOPTIONS_CAPTION", "Možnosti"));
    auto* layout = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    tvNavig = new QTreeWidget(this);
    tvNavig->setObjectName("tvNavig");
    tvNavig->setHeaderHidden(true);
    tvNavig->setRootIsDecorated(false);
    tvNavig->setEditTriggers(QAbstractItemView::NoEditTriggers);
    body->addWidget(tvNavig);
    auto* right = new QVBoxLayout;
    lbCurrentOption = new QLabel(this);
    lbCurrentOption->setObjectName("lbCurrentOption");
    right->addWidget(lbCurrentOption);
    pcMain = new QStackedWidget(this);
    pcMain->setObjectName("pcMain");
    right->addWidget(pcMain, 1);
    body->addLayout(right, 1);
    layout->addLayout(body, 1);
    auto* buttons = new QHBoxLayout;
#ifndef NDEBUG
    // For trying the program's handling of unexpected errors.
    Button1 = new QPushButton("Test vyjímky", this);
    Button1->setObjectName("Button1");
    connect(Button1, &QPushButton::clicked, this, [] { throw std::runtime_error("Teest exception"); });
    buttons->addWidget(Button1);
#endif
    buttons->addStretch(1);
    sbOK = new QPushButton(LangText("BTN_OK", "OK"), this);
    sbOK->setObjectName("sbOK");
    sbOK->setDefault(true);
    sbCancel = new QPushButton(LangText("BTN_CANCEL", "Storno"), this);
    sbCancel->setObjectName("sbCancel");
    buttons->addWidget(sbOK);
    buttons->addWidget(sbCancel);
    layout->addLayout(buttons);
    // Neither button moves values. Both ways out end in done(), and the caller calls StoreOptions
    // after an accepted exec, while the dialog and its controls still exist.
    connect(sbOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(sbCancel, &QPushButton::clicked, this, &QDialog::reject);

    // The order matters from here on: CreateTree looks the pages up by name, the two fills need
    // the lists made with the pages, and SelectNode needs the finished tree.
    CreatePages();
    TranslateForm(this, nullptr, "TfrmOptions");
    CreateTree();
    // Filled before the caller can run LoadOptions, since SetPPTemplates and SetFilterColors can
    // tick no row that is not there yet.
    FillPPTemplates(ClientFolders().InstallTemplatesFolder, LanguageManager().GetLangID());
    FillFilterColors(ClientFolders().InstallTemplatesFolder, LanguageManager().GetLangID());
    SelectNode(NodeAt(LastNode >= 0 ? LastNode : 0));
}

TfrmOptions::~TfrmOptions() {
    // Undoes the offer made in showEvent, so a dialog that was filled but not shown does not call
    // the plug-ins at all.
    if (offered_)
        if (TPlugInCache* cache = PlugInCache()) cache->DeInitForm(this);
}

// A dialog can be shown more than once; offered_ keeps the plug-ins from being given the same form
// twice. The previews are refreshed at each showing, because they contain the current time.
void TfrmOptions::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    UpdatePreviews();
    // Plug-ins may add to the dialog.
    if (TPlugInCache* cache = PlugInCache(); cache && !offered_) {
        cache->InitForm(this, {});
        offered_ = true;
    }
}

// --- Building the pages ---

QWidget* TfrmOptions::AddPage(const char* name) {
    auto* page = new QWidget(pcMain);
    // This name is the key by which CreateTree ties a node to its page and by which SelectNode
    // recognises the language page. Renaming a page means changing all of these places.
    page->setObjectName(name);
    // A layout made with the page as its parent installs itself there, which is how
    // OptionsPageForm finds it again.
    new QFormLayout(page);
    pcMain->addWidget(page);
    return page;
}

// With a null member nothing is bound, and the caller has to load and store the box itself. The
// captured pointer stays good because the box belongs to the page and lives as long as the dialog
// that holds the functions.
QCheckBox* TfrmOptions::AddCheck(QWidget* page, const char* name, const QString& caption, bool TKartexConf::*member) {
    auto* box = new QCheckBox(caption, page);
    box->setObjectName(name);
    OptionsPageForm(page)->addRow(box);
    if (member) {
        loaders_.push_back([box, member](const TKartexConf& c) { box->setChecked(c.*member); });
        storers_.push_back([box, member](TKartexConf& c) { c.*member = box->isChecked(); });
    }
    return box;
}

QSpinBox* TfrmOptions::AddSpin(QWidget* page, const char* name, const QString& caption, int TKartexConf::*member,
                               int min, int max) {
    auto* spin = new QSpinBox(page);
    spin->setObjectName(name);
    // setValue keeps to this range, so a value outside it is changed by loading and storing alone:
    // a history length of 300 in a box of 0 to 256 shows 256, and OK writes 256.
    spin->setRange(min, max);
    OptionsPageForm(page)->addRow(caption, spin);
    if (member) {
        loaders_.push_back([spin, member](const TKartexConf& c) { spin->setValue(c.*member); });
        storers_.push_back([spin, member](TKartexConf& c) { c.*member = spin->value(); });
    }
    return spin;
}

// The option holds the position in the list, not the text. New items belong at the end: one put in
// front would give another meaning to values already saved.
QComboBox* TfrmOptions::AddIndex(QWidget* page, const char* name, const QString& caption, int TKartexConf::*member,
                                 const QStringList& items) {
    auto* combo = new QComboBox(page);
    combo->setObjectName(name);
    combo->addItems(items);
    OptionsPageForm(page)->addRow(caption, combo);
    if (member) {
        loaders_.push_back([combo, member](const TKartexConf& c) { combo->setCurrentIndex(c.*member); });
        storers_.push_back([combo, member](TKartexConf& c) { c.*member = combo->currentIndex(); });
    }
    return combo;
}

// Unlike the check, spin and index helpers this one binds without a test, so member must not be
// null. The items are suggestions; a stored text that is not among them shows as it is and is
// stored unchanged.
QComboBox* TfrmOptions::AddText(QWidget* page, const char* name, const QString& caption,
                                std::string TKartexConf::*member, const QStringList& items) {
    auto* combo = new QComboBox(page);
    combo->setObjectName(name);
    combo->setEditable(true);
    combo->addItems(items);
    OptionsPageForm(page)->addRow(caption, combo);
    loaders_.push_back([combo, member](const TKartexConf& c) { combo->setCurrentText(QString::fromStdString(c.*member)); });
    storers_.push_back([combo, member](TKartexConf& c) { c.*member = combo->currentText().toStdString(); });
    return combo;
}

QPushButton* TfrmOptions::AddColour(QWidget* page, const char* name, const QString& caption,
                                    TColor TKartexConf::*member) {
    auto* button = new QPushButton(page);
    button->setObjectName(name);
    OptionsPageForm(page)->addRow(caption, button);
    connect(button, &QPushButton::clicked, this, [this, button] {
        const QColor chosen = QColorDialog::getColor(ToQColor(OptionColourOf(button)), this);
        // A cancelled colour dialog answers with an invalid colour, and the button then keeps what
        // it had. A chosen one goes to the button alone and reaches the option set when the
        // storers run.
        if (chosen.isValid())
            ShowOptionColour(button, RGBColor(static_cast<uint8_t>(chosen.red()), static_cast<uint8_t>(chosen.green()),
                                        static_cast<uint8_t>(chosen.blue())));
    });
    loaders_.push_back([button, member](const TKartexConf& c) { ShowOptionColour(button, c.*member); });
    storers_.push_back([button, member](TKartexConf& c) { c.*member = OptionColourOf(button); });
    return button;
}

QLineEdit* TfrmOptions::AddFolder(QWidget* page, const char* name, const QString& caption,
                                  std::string TKartexConf::*member) {
    auto* row = new QWidget(page);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    auto* edit = new QLineEdit(row);
    // The name goes to the edit and not to the row around it, so a search by name finds the
    // control that holds the value.
    edit->setObjectName(name);
    auto* button = new QPushButton("...", row);
    rowLayout->addWidget(edit, 1);
    rowLayout->addWidget(button);
    OptionsPageForm(page)->addRow(caption, row);
    connect(button, &QPushButton::clicked, this, [this, edit, caption] {
        const QString chosen = QFileDialog::getExistingDirectory(this, caption, edit->text());
        // An empty answer means the folder dialog was cancelled, and the typed path stays.
        if (!chosen.isEmpty()) edit->setText(chosen);
    });
    loaders_.push_back([edit, member](const TKartexConf& c) { edit->setText(QString::fromStdString(c.*member)); });
    // Blanks around a path typed by hand are dropped; whether the folder exists is not checked.
    storers_.push_back([edit, member](TKartexConf& c) { c.*member = edit->text().trimmed().toStdString(); });
    return edit;
}

QTimeEdit* TfrmOptions::AddTime(QWidget* page, const char* name, const QString& caption,
                                TDateTime TKartexConf::*member) {
    auto* edit = new QTimeEdit(page);
    edit->setObjectName(name);
    TTypedDateEntry::Attach(edit);
    OptionsPageForm(page)->addRow(caption, edit);
    // Remembered so that UpdatePreviews can give the pickers the time format that is being edited.
    timeEdits_.push_back(edit);
    loaders_.push_back([edit, member](const TKartexConf& c) { edit->setTime(OptionTimeOf(c.*member)); });
    storers_.push_back(
        [edit, member](TKartexConf& c) { c.*member = OptionTimeValue(TTypedDateEntry::Taken(edit).time()); });
    return edit;
}

void TfrmOptions::AddFont(QWidget* page, const char* label, const char* button, std::string TKartexConf::*font,
                          int TKartexConf::*size, int TKartexConf::*charset) {
    auto* row = new QWidget(page);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    auto* text = new QLabel(row);
    text->setObjectName(label);
    auto* choose = new QPushButton("...", row);
    choose->setObjectName(button);
    rowLayout->addWidget(text, 1);
    rowLayout->addWidget(choose);
    OptionsPageForm(page)->addRow(LangText("TFRMOPTIONS_FONT", "Písmo:"), row);
    // The label's properties hold the chosen font, and its text, such as "Sans, 10", is for
    // reading only. Storing reads the properties, so a change must go through this function to
    // keep the two in step.
    const auto show = [text](const QString& family, int points, int set) {
        text->setProperty("fontFamily", family);
        text->setProperty("fontSize", points);
        text->setProperty("fontCharset", set);
        text->setText(QString("%1, %2").arg(family).arg(points));
    };
    connect(choose, &QPushButton::clicked, this, [this, text, show] {
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(
            &ok, QFont(text->property("fontFamily").toString(), text->property("fontSize").toInt()), this);
        // The font dialog returns no character set, so the one loaded from the options is passed
        // on unchanged.
        if (ok) show(chosen.family(), chosen.pointSize(), text->property("fontCharset").toInt());
    });
    loaders_.push_back([show, font, size, charset](const TKartexConf& c) {
        show(QString::fromStdString(c.*font), c.*size, c.*charset);
    });
    storers_.push_back([text, font, size, charset](TKartexConf& c) {
        c.*font = text->property("fontFamily").toString().toStdString();
        c.*size = text->property("fontSize").toInt();
        c.*charset = text->property("fontCharset").toInt();
    });
}

// The functions run in the order the controls are made here. Setting a control during loading can
// already fire the connections below, which is why LoadOptions brings the dependent states and
// previews up to date at its end.
void TfrmOptions::CreatePages() {
    using C = TKartexConf;
    QWidget* p = AddPage("tsDataWindow");
    AddCheck(p, "cbAutoDocPreview", "Automatický náhled dokumentů", &C::AutoDocPreview);
    AddCheck(p, "cbBetweenObjectsMenu", "Nabídka vazeb mezi objekty", &C::optBetweenObjectsMenu);
    {
        auto* mode0 = new QRadioButton("Vytvořit vazbu", p);
        mode0->setObjectName("rbBetweenObjectsMode0");
        auto* mode1 = new QRadioButton("Přesunout objekt", p);
        mode1->setObjectName("rbBetweenObjectsMode1");
        OptionsPageForm(p)->addRow(mode0);
        OptionsPageForm(p)->addRow(mode1);
        // Any value other than 1 ticks the first button. Radio buttons with the same parent
        // exclude each other, so ticking one clears the other, and the storer needs to look at the
        // second one alone.
        loaders_.push_back([mode0, mode1](const C& c) { (c.BetweenObjectsMode == 1 ? mode1 : mode0)->setChecked(true); });
        storers_.push_back([mode1](C& c) { c.BetweenObjectsMode = mode1->isChecked() ? 1 : 0; });
    }
    AddCheck(p, "cbBetweenObjectsConfirm", "Potvrzovat vazby mezi objekty", &C::optBetweenObjectsConfirm);
    AddSpin(p, "udMaxNavHist", "Délka historie navigace", &C::MaxNavHist, 0, 256);
    AddCheck(p, "cbNavHist", "Zobrazovat historii navigace", &C::ShowNavHist);
    AddCheck(p, "cbPasteProps", "Vkládat vlastnosti", &C::PasteProps);
    AddCheck(p, "cbPasteRels", "Vkládat vazby", &C::PasteRels);
    AddCheck(p, "cbPasteRelProps", "Vkládat vlastnosti vazeb", &C::PasteRelProps);
    AddCheck(p, "cbPasteChildren", "Vkládat podřízené objekty", &C::PasteChildren);
    AddCheck(p, "cbConfirmDelete", "Potvrzovat odstranění", &C::ConfirmDelete);
    cbSortTree_ = AddIndex(p, "cbSortTree", "Řazení stromu", &C::SortTree, {"Neřadit", "Podle názvu", "Podle popisu"});
    AddCheck(p, "cbSortTreeDesc", "Sestupně", &C::SortTreeDesc);
    cbSortTreeWChFirstBox_ = AddCheck(p, "cbSortTreeWChFirst", "Nejprve objekty s podřízenými", &C::SortTreeWChFirst);
    // Index 0 means unsorted, where putting objects with children first has no effect to offer;
    // the box is then greyed but keeps its tick, which is still stored.
    connect(cbSortTree_, &QComboBox::currentIndexChanged, this,
            [this](int index) { cbSortTreeWChFirstBox_->setEnabled(index > 0); });
    {
        QCheckBox* show = AddCheck(p, "cbShowObject", "Zobrazit objekt", nullptr);
        // A number shown as a tick: any value but 0 ticks the box, and storing reduces it to 0 or
        // 1, so a loaded 2 comes back as 1.
        loaders_.push_back([show](const C& c) { show->setChecked(c.ShowObject != 0); });
        storers_.push_back([show](C& c) { c.ShowObject = show->isChecked() ? 1 : 0; });
    }
    AddIndex(p, "cbNewObjectCancel", "Zrušení nového objektu", &C::NewObjectCancel,
             {"Odstranit", "Ponechat", "Zeptat se"});
    AddCheck(p, "cbSearchStartWith", "Ano - hledání začíná na, Ne - obsahuje řetězec", &C::ObjectsSearchStartWith);
    AddCheck(p, "cbSearchCaseSensitive", "rozlišovat velikost písmen", &C::ObjectsSearchCaseSensitive);

    p = AddPage("tsFilter");
    AddIndex(p, "cbFilterCondPanelPos", "Umístění panelu podmínek", &C::FilterCondPanelPos, {"Nahoře", "Dole"});
    clbFilterColors = new QListWidget(p);
    clbFilterColors->setObjectName("clbFilterColors");
    OptionsPageForm(p)->addRow(clbFilterColors);
    loaders_.push_back([this](const C& c) { SetFilterColors(c.FilterCond); });
    // Without any style to choose from the stored one stays.
    storers_.push_back([this](C& c) {
        if (!filterStyles_.empty()) c.FilterCond = GetFilterColors();
    });

    p = AddPage("tsUniViews");
    AddCheck(p, "cbUniViewsLookUpNotes", "Vyhledávat v poznámkách", &C::UniViewsLookUpNotes);

    p = AddPage("tsEdits");
    AddColour(p, "cpbModControl", "Změněný prvek", &C::Color_ModifiedControl);
    AddColour(p, "cpbModQuickItem", "Změněná rychlá položka", &C::Color_ModifiedQuickItem);
    AddColour(p, "cpbHistoryItems", "Položky historie", &C::Color_HistoryItems);
    AddColour(p, "cpbHistActiveItems", "Aktivní položky historie", &C::Color_HistActiveItems);
    cbCheckIntervals_ = AddCheck(p, "cbCheckIntervals", "Kontrolovat intervaly", &C::CheckIntervals);
    cbAllowOpenedIntervals_ = AddCheck(p, "cbAllowOpenedIntervals", "Povolit otevřené intervaly", &C::AllowOpenedIntervals);
    // Greys the dependent box with its master. The signal comes on a change only, so LoadOptions
    // sets the state once more.
    connect(cbCheckIntervals_, &QCheckBox::toggled, cbAllowOpenedIntervals_, &QWidget::setEnabled);
    AddCheck(p, "cbNoAutoQuickIfNoForm", "Bez formuláře nezobrazovat rychlé položky", &C::NoAutoQuickIfNoForm);

    p = AddPage("tsPicture");
    AddCheck(p, "cbZoomFit", "Přizpůsobit obrázek oknu", &C::ZoomFit);
    p = AddPage("tsMedia");
    AddCheck(p, "cbZoomFitAV", "Přizpůsobit video oknu", &C::ZoomFitAV);
    p = AddPage("tsDocuments");
    AddIndex(p, "rgDocNewFormat", "Formát nového dokumentu", &C::DocNewAs, {"Html", "Rtf", "Txt"});
    AddCheck(p, "cbAutoConvertToMHT", "Převádět na MHT", &C::AutoConvertToMHT);
    p = AddPage("tsTxt");
    AddFont(p, "lbFontDocTxt", "sbDocTxtFont", &C::DocTxtFont, &C::DocTxtFontSize, &C::DocTxtFontCharset);
    p = AddPage("tsRtf");
    AddFont(p, "lbFontDocRtf", "sbDocRtfFont", &C::DocRtfFont, &C::DocRtfFontSize, &C::DocRtfFontCharset);
    AddCheck(p, "cbDocRtfWrap", "Zalamovat řádky", &C::DocRtfWrap);

    p = AddPage("tsTimeSheet");
    // The two scale options hold a position in this list and not the minutes: 15 minutes is stored
    // as 2. Changing the list changes what saved values mean.
    const QStringList minutes = {"5", "10", "15", "20", "30", "60"};
    AddCheck(p, "cbTSParamsRefresh", "Obnovovat parametry", &C::TSParamsRefresh);
    AddCheck(p, "cbTSForceUser", "Vynutit uživatele", &C::TSForceUser);
    AddIndex(p, "cbDTimeScale", "Měřítko dne", &C::TS_Diary_TimeScale, minutes);
    AddSpin(p, "udDDayCount", "Počet dní", &C::TS_Diary_DayCount, 1, 14);
    AddIndex(p, "cbWTimeScale", "Měřítko týdne", &C::TS_Week_TimeScale, minutes);
    AddSpin(p, "udWDayCount", "Počet dní týdne", &C::TS_Week_DayCount, 1, 21);
    AddTime(p, "dtpTSActStart", "Začátek pracovní doby", &C::TS_ActStart);
    AddTime(p, "dtpTSActEnd", "Konec pracovní doby", &C::TS_ActEnd);
    AddIndex(p, "cbTTimeSpan", "Rozsah časové osy", &C::TS_TL_TimeSpan, {"Hodina", "Den", "Týden", "Měsíc"});
    AddSpin(p, "udTColCount", "Počet sloupců", &C::TS_TL_ColCount, 1, 365);
    {
        QCheckBox* tabs = AddCheck(p, "cbTSViewKindInTabs", "Druhy zobrazení v záložkách", nullptr);
        loaders_.push_back([tabs](const C& c) { tabs->setChecked(c.TimeSheetKindTabs); });
        storers_.push_back([tabs](C& c) { c.TimeSheetKindTabs = tabs->isChecked(); });
    }

    p = AddPage("tsPrint");
    clbPPTemplates = new QListWidget(p);
    clbPPTemplates->setObjectName("clbPPTemplates");
    OptionsPageForm(p)->addRow(clbPPTemplates);
    // An empty template name stands for the default row, both when loading and when storing.
    loaders_.push_back([this](const C& c) { SetPPTemplates(c.PPTemplate); });
    storers_.push_back([this](C& c) { c.PPTemplate = GetPPTemplates(); });
    // Ticking a row clears the others through CheckOnly. Unticking the ticked row is let through
    // and leaves none ticked; GetPPTemplates then answers as for the default row.
    for (QListWidget* list : {clbPPTemplates, clbFilterColors})
        connect(list, &QListWidget::itemChanged, this, [list](QListWidgetItem* item) {
            if (item->checkState() == Qt::Checked) CheckOnly(list, item);
        });

    p = AddPage("tsLanguage");
    cbEncoding = AddText(p, "cbEncoding", "Kódování", &C::DocumentCharset, {});
    // From here on the loader's setCurrentText can only pick a listed name and leaves the
    // selection alone if it finds none. The names are therefore added right away, before any
    // loading.
    cbEncoding->setEditable(false);
    for (const std::string& name : FillCodePageNames()) cbEncoding->addItem(QString::fromStdString(name));
    // Made empty and unbound, because the language is a position in the main window's menu;
    // LoadOptions fills the box from TOptionsExtra.
    cbLanguage = AddIndex(p, "cbLanguage", "Jazyk", nullptr, {});
    edDateFormat = AddText(p, "edDateFormat", "Formát data", &C::DateFormat,
                           {"d.M.yyyy", "d-M-yy", "yyyy-MM-dd", "yyyy-M-d", "yy-M-d", "d. MMMM yyyy", "ddd d. MMMM yyyy",
                            "dddd d. MMMM yyyy"});
    edTimeFormat = AddText(p, "edTimeFormat", "Formát času", &C::TimeFormat,
                           {"h:mm", "h:mm ampm", "h:mm:ss", "hh:mm:ss", "H:mm:ss", "HH:mm:ss", "h.mm.ss ampm", "H.mm.ss"});
    edFloatFormat = AddText(p, "edFloatFormat", "Formát čísla", &C::FloatFormat,
                            {"#0.00", "#0.##", "#0.000", "#,##0.00", "#,##0.##", "#,##0.000", "#"});
    lbDTPreview = new QLabel(p);
    lbDTPreview->setObjectName("lbDTPreview");
    OptionsPageForm(p)->addRow(LangText("TFRMOPTIONS_DTPREVIEW", "Náhled data a času:"), lbDTPreview);
    lbFloatPreview = new QLabel(p);
    lbFloatPreview->setObjectName("lbFloatPreview");
    OptionsPageForm(p)->addRow(LangText("TFRMOPTIONS_FPREVIEW", "Náhled čísla:"), lbFloatPreview);
    lbViewInfo = new QLabel(p);
    lbViewInfo->setObjectName("lbViewInfo");
    lbViewInfo->setTextFormat(Qt::PlainText);
    OptionsPageForm(p)->addRow(lbViewInfo);
    // Connected after the three boxes and both preview labels exist, because UpdatePreviews uses
    // them all whichever box changed. It runs at each typed character, so it has to cope with
    // half-written formats.
    for (QComboBox* format : {edDateFormat, edTimeFormat, edFloatFormat})
        connect(format, &QComboBox::currentTextChanged, this, [this] { UpdatePreviews(); });

    p = AddPage("tsSystem");
    cbStartUp = AddCheck(p, "cbStartUp", "Spouštět po přihlášení uživatele", nullptr);
    udTempLimit = AddSpin(p, "udTempLimit", "Mazat dočasné soubory starší než (dní)", &C::TempLimit, 0, 365);
    sbClearAllTempFiles = new QPushButton(LangText("TFRMOPTIONS_CLEARTEMP", "Smazat všechny dočasné soubory"), p);
    sbClearAllTempFiles->setObjectName("sbClearAllTempFiles");
    OptionsPageForm(p)->addRow(sbClearAllTempFiles);
    // Acts at the click and not at OK, so cancelling the dialog does not bring anything back.
    connect(sbClearAllTempFiles, &QPushButton::clicked, this, [] { ClearTempFiles(true, 0); });
    gbActiveContent = new QGroupBox(LangText("TFRMOPTIONS_ACTIVECONTENT", "Aktivní obsah prohlížeče"), p);
    gbActiveContent->setObjectName("gbActiveContent");
    auto* activeLayout = new QVBoxLayout(gbActiveContent);
    sbActiveContent = new QPushButton(LangText("TFRMOPTIONS_ALLOWACTIVE", "Povolit aktivní obsah"), gbActiveContent);
    sbActiveContent->setObjectName("sbActiveContent");
    activeLayout->addWidget(sbActiveContent);
    // Our browsers allow the active content of local pages always.
    gbActiveContent->setEnabled(false);
    OptionsPageForm(p)->addRow(gbActiveContent);
    AddFolder(p, "edDefaultOpenDir", "Výchozí složka pro otevírání", &C::DefaultOpenDir);
    AddFolder(p, "edDefaultSaveDir", "Výchozí složka pro ukládání", &C::DefaultSaveDir);
    AddCheck(p, "cbNoOutlook", "Nekontrolovat Outlook", &C::NoOutlookCheck);
    cbAutoRefresh = AddCheck(p, "cbAutoRefresh", "Automaticky znovunačíst data po", &C::AutoRefresh);
    udAutoRefreshInterval = AddSpin(p, "udAutoRefreshInterval", "minutách", nullptr, 1, 60);
    // The option counts milliseconds and the box whole minutes: 300000 shows as 5. A part of a
    // minute is lost, so 90000 shows 1 and is stored as 60000, and the box's range of 1 to 60
    // turns a loaded 0 into 1.
    loaders_.push_back([this](const C& c) { udAutoRefreshInterval->setValue(c.AutoRefreshInterval / 60000); });
    storers_.push_back([this](C& c) { c.AutoRefreshInterval = udAutoRefreshInterval->value() * 60000; });
    AddCheck(p, "cbCloseToTray", "Zavírat do oznamovací oblasti", &C::CloseToTray);
    {
        QCheckBox* reference = AddCheck(p, "cbUseReferenceHelp", "Používat podrobnou příručku", nullptr);
        // The tick has the opposite sense of the option, so both directions negate; changing one
        // alone would flip the setting at each OK.
        loaders_.push_back([reference](const C& c) { reference->setChecked(!c.HelpUseSimplified); });
        storers_.push_back([reference](C& c) { c.HelpUseSimplified = !reference->isChecked(); });
    }
    auto* refresh = new QGroupBox(" Obnovovat   ", p);
    auto* refreshLayout = new QVBoxLayout(refresh);
    // Made by hand because AddCheck would put the boxes into the page's form instead of this
    // group; the binding is the same.
    for (auto [name, caption, member] : {std::tuple{"cbRefreshHomePage", "Úvodní stránka", &C::RefreshHomePage},
                                         std::tuple{"cbRefreshReports", "Sestavy", &C::RefreshReports}}) {
        auto* box = new QCheckBox(caption, refresh);
        box->setObjectName(name);
        refreshLayout->addWidget(box);
        loaders_.push_back([box, member](const C& c) { box->setChecked(c.*member); });
        storers_.push_back([box, member](C& c) { c.*member = box->isChecked(); });
    }
    OptionsPageForm(p)->addRow(refresh);

    p = AddPage("tsColors");
    // The control's name in capitals gives the caption's key: cpbWColorDB asks for
    // "TFRMOPTIONS_CPBWCOLORDB". Renaming a control therefore loses its translation, and the Czech
    // text takes over.
    for (const TWindowColour& colour : kWindowColours)
        AddColour(p, colour.Control, LangText("TFRMOPTIONS_" + AsciiUpperCase(colour.Control), colour.Caption),
                  colour.Member);
    AddCheck(p, "cbUFDesignProg", "Návrh formulářů programátorem", &C::UFDesignProg);
    AddCheck(p, "cbUFDDebugSrv", "Ladit server", &C::ufdDebugSrv);
    AddCheck(p, "cbUFDDebugScripts", "Ladit skripty", &C::ufdDebugScripts);
    AddCheck(p, "cbUFDDebugSimpleExpression", "Ladit jednoduché výrazy", &C::ufdDebugSimpleExpression);
    // The stored position is the reverse of a truth value: 0 stands for yes and 1 for no, and
    // ApplyReminders tests it that way.
    AddIndex(p, "cbRemShow", "Zobrazovat připomínky", &C::RemindersShow, {"Ano", "Ne"});
    AddIndex(p, "cbRemStyle", "Způsob připomínek", &C::RemindersKind, {"Okno", "Seznam"});
    cbRequestInfoPage = AddCheck(p, "cbRequestInfoPage", "Zobrazovat rozcestník", nullptr);
    cbMDIAuto = AddCheck(p, "cbMDIAuto", "Automatická šířka záložek", nullptr);
    udMDIWidth = AddSpin(p, "udMDIWidth", "Šířka záložek", nullptr, 0, 512);
    loaders_.push_back([this](const C& c) {
        // A width of 0 stands for automatic. A loaded 120 clears the tick and shows 120; a loaded
        // 0 ticks the box.
        cbMDIAuto->setChecked(c.MDITabWidth == 0);
        udMDIWidth->setValue(c.MDITabWidth);
    });
    // The tick wins over the number. An unticked box with the width 0 also stores 0 and so comes
    // back as automatic.
    storers_.push_back([this](C& c) { c.MDITabWidth = cbMDIAuto->isChecked() ? 0 : udMDIWidth->value(); });
    AddIndex(p, "cbMDIStyle", "Styl záložek", &C::MDITabStyle, {"0", "1", "2", "3", "4"});
    AddIndex(p, "cbMDIPos", "Umístění záložek", &C::MDITabPos, {"Nahoře", "Dole"});
    AddCheck(p, "cbShowMDITabs", "Zobrazovat záložky oken", &C::ShowMDITabs);

    p = AddPage("tsMisc");
    AddSpin(p, "udRecentCount", "Počet naposledy otevřených", &C::RecentCount, 0, 256);
    AddCheck(p, "cbUseHotTrack", "Zvýrazňovat položku pod myší", &C::useHotTrack);
    AddCheck(p, "cbDBOpenMin", "Otevírat databáze minimalizované", &C::DBOpenMin);
    AddCheck(p, "cbDBSelectOnOpen", "Vybrat databázi po otevření", &C::DBSelectOnOpen);
    cbCheckDBList = AddCheck(p, "cbCheckDBList", "Kontrolovat seznam databází", nullptr);
    cbCheckVersions = AddCheck(p, "cbCheckVersions", "Kontrolovat verze", nullptr);
    // Hidden and bound to no option, so loading and storing pass it by.
    AddCheck(p, "cbShowNavPane", "Navigační panel", nullptr)->hide();
    // Whatever stands here, NormaliseTakenOptions sets the option to true before it is applied.
    AddCheck(p, "cbOneConnection", "Jedno připojení", &C::OneConnection);
    AddCheck(p, "cbAskForRedirect", "Ptát se na přesměrování", &C::AskForRedirect);
}

void TfrmOptions::CreateTree() {
    // The language files may hold the line breaks as "\n".
    const QStringList names = OptionsNodeNames().replace("\\n", "\n").split('\n');
    std::vector<QTreeWidgetItem*> nodes;
    for (size_t i = 0; i < std::size(kOptionsNodes); ++i) {
        const TOptionsNode& n = kOptionsNodes[i];
        // The parent index reaches into the nodes made so far, which is why every node is appended
        // to the vector in table order, top nodes included.
        auto* node = n.parent < 0 ? new QTreeWidgetItem(tvNavig) : new QTreeWidgetItem(nodes[size_t(n.parent)]);
        // With fewer captions than nodes, for example from an older translation, the remaining
        // nodes show their page's object name.
        node->setText(0, i < size_t(names.size()) ? names[qsizetype(i)].trimmed() : QString(n.page));
        QWidget* page = pcMain->findChild<QWidget*>(n.page);
        // The node keeps the page's place in the stack, which may differ from its place in the
        // tree. The value -1 marks a node without a page, and SelectNode handles that.
        node->setData(0, Qt::UserRole, page ? pcMain->indexOf(page) : -1);
        nodes.push_back(node);
    }
    tvNavig->expandAll();
    // Connected after the tree is built, so adding and expanding nodes selects no page by itself.
    connect(tvNavig, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* node) { SelectNode(node); });
}

// --- Navigation ---

QTreeWidgetItem* TfrmOptions::NodeAt(int absoluteIndex) const {
    // Counts through the whole tree, each parent before its children: 3 is tsEdits, 4 its child
    // tsPicture and 9 tsTimeSheet. An index past the end falls back to the first node, so a
    // remembered index that no longer fits does no harm.
    int index = 0;
    for (QTreeWidgetItemIterator it(tvNavig); *it; ++it, ++index)
        if (index == absoluteIndex) return *it;
    return tvNavig->topLevelItem(0);
}

int TfrmOptions::NodeIndex(QTreeWidgetItem* node) const {
    // Counts the same way as NodeAt, so the two undo each other. A null node is not met on the way
    // and gives -1, which the constructor turns into the first node.
    int index = 0;
    for (QTreeWidgetItemIterator it(tvNavig); *it; ++it, ++index)
        if (*it == node) return index;
    return -1;
}

int TfrmOptions::CurrentPage() const { return pcMain->currentIndex(); }

void TfrmOptions::SelectNode(QTreeWidgetItem* node) {
    // The tree reports a null node when it loses its current item; the page on show then stays.
    if (!node) return;
    // With the tree connected, this call comes back into SelectNode with the same node. The inner
    // call does the work, and the outer one ends at the test of shownPage_ below.
    if (tvNavig->currentItem() != node) tvNavig->setCurrentItem(node);
    int page = node->data(0, Qt::UserRole).toInt();
    // A node without a page of its own shows that of its first child, under the node's own
    // caption.
    if (page < 0 && node->childCount() > 0) page = node->child(0)->data(0, Qt::UserRole).toInt();
    if (page < 0 || page == shownPage_) return;
    shownPage_ = page;
    pcMain->setCurrentIndex(page);
    lbCurrentOption->setText(node->text(0));
    // Filled on opening the page and not in the constructor, so the text shows the settings and
    // the screen of that moment.
    if (pcMain->widget(page)->objectName() == "tsLanguage") FillViewInfo();
}

// OK, Cancel, Escape and closing the window all pass through here, so the node is remembered
// whichever way the dialog ends.
void TfrmOptions::done(int result) {
    LastNode = NodeIndex(tvNavig->currentItem());
    QDialog::done(result);
}

// --- Values ---

void TfrmOptions::LoadOptions(const TKartexConf& conf, const TOptionsExtra& extra) {
    // Runs first, so that the steps at the end see the loaded values.
    for (const auto& load : loaders_) load(conf);
    // Cleared so that a second loading does not double the languages.
    cbLanguage->clear();
    for (const std::string& name : extra.Languages) cbLanguage->addItem(QString::fromStdString(name));
    // An index of -1 selects nothing; it comes back from StoreOptions as -1, and
    // ApplyTrayAndLanguage ignores a negative language.
    cbLanguage->setCurrentIndex(extra.Language);
    cbCheckDBList->setChecked(extra.CheckDBList);
    cbCheckVersions->setChecked(extra.CheckVersions);
    cbStartUp->setChecked(extra.StartUp);
    cbRequestInfoPage->setChecked(extra.RequestInfoPage);
    // Set by hand because a change signal is not sent when the value stays: loading 0 into a box
    // that stands at 0 would leave the dependent box enabled.
    cbSortTreeWChFirstBox_->setEnabled(cbSortTree_->currentIndex() > 0);
    cbAllowOpenedIntervals_->setEnabled(cbCheckIntervals_->isChecked());
    UpdatePreviews();
}

// Writes into the caller's objects and changes nothing else, so the caller should pass copies of
// the current values. Members without a control, such as the list of language names, are left as
// they came.
void TfrmOptions::StoreOptions(TKartexConf& conf, TOptionsExtra& extra) const {
    for (const auto& store : storers_) store(conf);
    extra.Language = cbLanguage->currentIndex();
    extra.CheckDBList = cbCheckDBList->isChecked();
    extra.CheckVersions = cbCheckVersions->isChecked();
    extra.StartUp = cbStartUp->isChecked();
    extra.RequestInfoPage = cbRequestInfoPage->isChecked();
}

void TfrmOptions::UpdatePreviews() {
    // The working-hours pickers show their times in the time format.
    const QString pickerFormat = PickerFormatToQt(OptionTimePickerFormat(edTimeFormat->currentText()));
    // Stands outside the try block, so the pickers follow the time format even when the previews
    // below cannot be made.
    for (QTimeEdit* edit : timeEdits_) edit->setDisplayFormat(pickerFormat);
    try {
        const FormatSettings& settings = *RegionalSettings();
        const QDateTime now = QDateTime::currentDateTime();
        // Milliseconds since 1970 are shifted by the offset from UTC to local time, divided into
        // days and moved to the day count of TDateTime: local noon on 1 January 1970 gives
        // kUnixDateDelta + 0.5. The LL suffix keeps the product in 64 bits.
        const TDateTime value = static_cast<double>(now.toMSecsSinceEpoch() + now.offsetFromUtc() * 1000LL) /
                                    kMSecsPerDay + kUnixDateDelta;
        lbDTPreview->setText(QString::fromStdString(FormatDateTime(
            edDateFormat->currentText().toStdString() + " " + edTimeFormat->currentText().toStdString(), value, settings)));
        // A sample with nine digits before the point and nine after it shows both the grouping and
        // the rounding: "#,##0.00" groups the digits twice and keeps two decimals.
        lbFloatPreview->setText(QString::fromStdString(
            FormatFloat(edFloatFormat->currentText().toStdString(), 123456789.123456789, settings)));
    } catch (const std::exception&) {
        // A format that does not format leaves the previews as they were.
    }
}

void TfrmOptions::FillViewInfo() {
    // These are the regional settings in force, not the formats being edited on the page, so
    // typing in the format boxes does not change this text.
    const FormatSettings& s = *RegionalSettings();
    const auto line = [](const char* name, const std::string& value) {
        return QString("%1: \"%2\"\n").arg(name, QString::fromStdString(value));
    };
    QString text = "Aktuální nastavení:\n";
    text += line("ThousandSeparator", s.thousandSeparator);
    text += line("DecimalSeparator", s.decimalSeparator);
    text += line("DateSeparator", s.dateSeparator);
    text += line("ShortDateFormat", s.shortDateFormat);
    text += line("TimeSeparator", s.timeSeparator);
    text += line("ShortTimeFormat", s.shortTimeFormat);
    text += line("LongTimeFormat", s.longTimeFormat);
    text += QString(38, '-') + "\n";
    // Without a primary screen the three lines about it are left out.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        text += QString("Screen: %1x%2\n").arg(screen->size().width()).arg(screen->size().height());
        text += QString("Desktop: %1x%2\n").arg(screen->availableSize().width()).arg(screen->availableSize().height());
        text += QString("PixelsPerInch: %1\n").arg(qRound(screen->logicalDotsPerInch()));
    }
    text += QString("Qt: %1").arg(qVersion());
    lbViewInfo->setText(text);
}

// --- The two lists of one checked item ---

void TfrmOptions::CheckOnly(QListWidget* list, QListWidgetItem* item) {
    // Setting a tick sends itemChanged, whose handler calls this method again. With the signals
    // blocked, clearing the other rows does not come back here. The item has to belong to the
    // list, or all rows end up unticked.
    const QSignalBlocker block(list);
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(list->item(i) == item ? Qt::Checked : Qt::Unchecked);
}

void TfrmOptions::FillPPTemplates(const std::string& folder, const std::string& langId) {
    // The handler of itemChanged is already connected at this point, and the ticks set below are
    // not choices of the user.
    const QSignalBlocker block(clbPPTemplates);
    clbPPTemplates->clear();
    // The default has to be row 0: the setter falls back to it, and the getter starts at row 1 and
    // treats finding nothing as the default.
    auto* standard = new QListWidgetItem(LangText("STR_DEFAULT", "Výchozí"), clbPPTemplates);
    standard->setCheckState(Qt::Checked);
    // For the language "cs" the suffix is " cs.pt", so "Letter cs.pt" is listed as "Letter" and
    // "Letter en.pt" is left out. A folder that does not exist leaves the default row alone in the
    // list.
    const QString suffix = QString(" %1.pt").arg(QString::fromStdString(langId));
    QStringList names;
    for (const QFileInfo& file : QDir(QString::fromStdString(folder)).entryInfoList(QDir::Files, QDir::Name))
        if (file.fileName().endsWith(suffix, Qt::CaseInsensitive))
            names << file.fileName().left(file.fileName().size() - suffix.size());
    // Sorted again because the order of the full file names need not be that of the shortened
    // ones.
    names.sort();
    for (const QString& name : names) new QListWidgetItem(name, clbPPTemplates);
    // A list row shows a check box once it has a check state, so the rows without a tick need
    // theirs set as well.
    for (int i = 1; i < clbPPTemplates->count(); ++i) clbPPTemplates->item(i)->setCheckState(Qt::Unchecked);
}

void TfrmOptions::SetPPTemplates(const std::string& name) {
    // Starts from the default row, so an empty name or a template that is gone ticks the default.
    // Storing then writes an empty name. The comparison respects case, unlike that of the filter
    // styles.
    QListWidgetItem* chosen = clbPPTemplates->count() ? clbPPTemplates->item(0) : nullptr;
    for (int i = 1; i < clbPPTemplates->count(); ++i)
        if (clbPPTemplates->item(i)->text().toStdString() == name) chosen = clbPPTemplates->item(i);
    if (chosen) CheckOnly(clbPPTemplates, chosen);
}

std::string TfrmOptions::GetPPTemplates() const {
    for (int i = 1; i < clbPPTemplates->count(); ++i)
        if (clbPPTemplates->item(i)->checkState() == Qt::Checked) return clbPPTemplates->item(i)->text().toStdString();
    return {};
}

void TfrmOptions::FillFilterColors(const std::string& folder, const std::string& langId) {
    const QSignalBlocker block(clbFilterColors);
    clbFilterColors->clear();
    filterStyles_.clear();
    try {
        // Matches names such as "FilterCondBlue.css" whatever the language, since the caption for
        // the language comes from inside the file.
        QStringList files = QDir(QString::fromStdString(folder)).entryList({"FilterCond*.css"}, QDir::Files, QDir::Name);
        for (const QString& file : files) {
            const std::filesystem::path path = std::filesystem::path(folder) / file.toStdString();
            // The caption is read before the row exists, so a failure while reading leaves no row
            // without its name in filterStyles_.
            auto* item = new QListWidgetItem(QString::fromStdString(FilterStyleCaption(path, langId)), clbFilterColors);
            item->setCheckState(Qt::Unchecked);
            // Element i names the file behind row i. The setter and getter rely on this, so the
            // list must not be sorted or changed without this vector.
            filterStyles_.push_back(path.stem().string());
        }
    } catch (const std::exception&) {
        // The list stays as far as it came.
    }
}

void TfrmOptions::SetFilterColors(const std::string& name) {
    // Case is ignored, so a stored "filtercondblue" finds "FilterCondBlue", and OK then stores the
    // spelling of the file. An unknown name leaves the ticks as they are.
    const QString wanted = QString::fromStdString(name).toUpper();
    for (size_t i = 0; i < filterStyles_.size(); ++i)
        if (QString::fromStdString(filterStyles_[i]).toUpper() == wanted) {
            CheckOnly(clbFilterColors, clbFilterColors->item(int(i)));
            return;
        }
}

std::string TfrmOptions::GetFilterColors() const {
    // Answers with the file name without its extension, not with the translated caption, so the
    // stored value does not depend on the language. The result is empty when no row is ticked.
    for (size_t i = 0; i < filterStyles_.size(); ++i)
        if (clbFilterColors->item(int(i))->checkState() == Qt::Checked) return filterStyles_[i];
    return {};
}

}  // namespace kx
