#include "client/ui/main/actions/action_panels.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>

#include "client/core/caches/shortcut_list.h"
#include "client/core/session/ex_info_list.h"
#include "client/core/session/open_databases.h"
#include "client/ui/connections/data_module_images.h"
#include "client/ui/ex_info_panel.h"
#include "client/ui/framework/action_panel.h"
#include "client/ui/main/actions/action_panel_items.h"
#include "client/ui/main/actions/main_rights.h"
#include "client/ui/picture_icons.h"
#include "common/language/language_manager.h"
#include "common/ui/model/lang_texts.h"

namespace kx {

namespace {

// The category menus' picture: the class icon of this fixed key.
constexpr TRPL_KEY kCategoryIconKey{0, -40};

// Three rows of the panels' 24-pixel buttons with their spacing; without it
// the pages take the height of an empty widget.
constexpr int kNaviPanelHeight = 3 * 24 + 2 * 2 + 2;

constexpr const char* kPanelEntryKey = "panelEntryKey";

TActionPanel* NaviNewPanel(QWidget* page, const char* name) {
    auto* panel = new TActionPanel(page);
    panel->setObjectName(name);
    panel->setMinimumHeight(kNaviPanelHeight);
    panel->hide();
    page->layout()->addWidget(panel);
    return panel;
}

// A panel without buttons leaves its room on the page to the others.
void ShowWhenFilled(TActionPanel& panel) { panel.setVisible(!panel.Buttons().empty()); }

QWidget* NaviNewPage(QTabWidget* pages, const char* name, const TLangKey& caption) {
    auto* page = new QWidget(pages);
    page->setObjectName(name);
    // As high with its panels hidden (before a session fills them) as with them shown.
    page->setMinimumHeight(kNaviPanelHeight);
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(2, 0, 2, 0);
    pages->addTab(page, QString());
    BindLangText(page, caption, "tabText");
    return page;
}

// What an entry is, to tell it from a later entry at the same address.
QString PanelEntryKey(const TKX_ExInfo& entry) {
    return QString::fromStdString(std::to_string(entry.Kind) + "|" + entry.GetDisplayName() + "|" + entry.Location);
}

}  // namespace

int NaviMenuFixImage(const std::string& action) {
    static const std::pair<const char*, int> kImages[] = {
        {"acClassesN", 28},   {"acJoinClasses", 20}, {"acScriptEditor", 26}, {"acFormDesigner", 15},
        {"acRelations", 21},  {"acProperties", 22},  {"acClasses", 20},      {"acIcons", 16},
        {"acSecurity", 23},   {"acSrvConsole", 18},  {"acSchedTasks", 12},   {"acServerManager", 19},
        {"acImport", 14},     {"acExport", 27},      {"acCrossRoad", 24},    {"acShowMDITabs", 25},
        {"acCloseToTrayOption", 30}, {"acOptions", 13}, {"acEditHomePage", 1}, {"acSchedTasks2", 12},
        {"acPlugInMng", 13},  {"acClassesN2", 28},
    };
    for (const auto& [name, image] : kImages)
        if (action == name) return image;
    return -1;
}

TActionPanels::TActionPanels(QWidget& parent) {
    pages_ = new QTabWidget(&parent);
    pages_->setObjectName("pgNaviPages");
    setParent(pages_);
    tsNew_ = NaviNewPage(pages_, "tsNew", LangKey("STR_MAIN_PAGE_NEW", "Nový"));
    paNewObjects_ = NaviNewPanel(tsNew_, "paNewObjects");
    paFilters_ = NaviNewPanel(tsNew_, "paFilters");
    paReports_ = NaviNewPanel(tsNew_, "paReports");
    paActions_ = NaviNewPanel(tsNew_, "paActions");
    paSettings_ = NaviNewPanel(tsNew_, "paSettings");
    // The window's own settings give the database's entries the room first.
    paSettings_->SetFirstColumnHint(true);
    tsDesign_ = NaviNewPage(pages_, "tsDesign", LangKey("STR_MAIN_PAGE_DESIGN", "Návrh"));
    paDesign_ = NaviNewPanel(tsDesign_, "paDesign");
    tsAdmin_ = NaviNewPage(pages_, "tsAdmin", LangKey("STR_MAIN_PAGE_ADMIN", "Správa"));
    paAdmin_ = NaviNewPanel(tsAdmin_, "paAdmin");
    for (TActionPanel* panel : {paNewObjects_, paFilters_, paReports_, paActions_})
        panel->OnCompare = [](int order1, int order2, const std::string& caption1, const std::string& caption2,
                              int& result) { result = ButtonsCompare(order1, order2, caption1, caption2); };
    // These panels keep their order of filling.
    for (TActionPanel* panel : {paSettings_, paDesign_, paAdmin_})
        panel->OnCompare = [](int, int, const std::string&, const std::string&, int& result) { result = 0; };

    FillMenuFixImages(menuFix_);
    const std::pair<TActionPanel*, const char*> panels[] = {
        {paNewObjects_, "pumNewObjects"}, {paFilters_, "pumFilters"}, {paReports_, "pumReports"},
        {paActions_, "pumActions"},       {paSettings_, "pumSettings"}, {paDesign_, "pumDesign"},
        {paAdmin_, "pumAdmin"},
    };
    for (const auto& [panel, menuName] : panels) {
        auto* menu = new QMenu(panel);
        menu->setObjectName(menuName);
        panel->SetMenu(menu);
        // Every entry has a button of its own; its template's place orders the menu only.
        panel->SetControlButtonGroupByCategory(false);
        panel->OnGetActionProperties = &TActionPanels::ActionProperties;
        panel->OnGetActionImage = [this](TActionPanel&, QAction* action, QIcon& icon) { icon = ActionImage(action); };
    }
    paNewObjects_->OnActionClick = [this](TActionPanel&, QAction* action) {
        const TKX_ExInfo* entry = Entry(action);
        TKartexOpenDatabase* session = OpenSession();
        if (entry && session && OnNewObject) OnNewObject(*session, *entry);
    };
    paFilters_->OnActionClick = [this](TActionPanel&, QAction* action) {
        if (const TKX_ExInfo* entry = Entry(action); entry && OnFilter) OnFilter(*entry);
    };
    paReports_->OnActionClick = [this](TActionPanel&, QAction* action) {
        if (const TKX_ExInfo* entry = Entry(action); entry && OnReport) OnReport(*entry);
    };
    for (TActionPanel* panel : {paActions_, paSettings_, paDesign_, paAdmin_})
        panel->OnActionClick = [this](TActionPanel&, QAction* action) {
            if (OnAction) OnAction(action);
        };
}

TKartexOpenDatabase* TActionPanels::OpenSession() const {
    return FindSession && session_ ? FindSession(session_) : nullptr;
}

// A click may come after the session read its extended information anew or
// dropped a shortcut's entry: only an entry it still holds is run.
const TKX_ExInfo* TActionPanels::Entry(const QAction* action) const {
    const TKX_ExInfo* entry = ExInfoOfAction(action);
    const TKartexOpenDatabase* session = OpenSession();
    if (!entry || !session || !session->ExInfo) return nullptr;
    for (int i = 0; i < session->ExInfo->GetCount(); ++i)
        if (&session->ExInfo->GetItem(i) == entry)
            return action->property(kPanelEntryKey).toString() == PanelEntryKey(*entry) ? entry : nullptr;
    return nullptr;
}

void TActionPanels::ActionProperties(QAction* action, std::string& caption, std::string& hint, std::string& category,
                                     int& visible, int& order) {
    const TKX_ExInfo* entry = ExInfoOfAction(action);
    const TPanelItemProperties p = entry || !action ? ExInfoItemProperties(entry)
                                                    : ActionItemProperties(action->text().toStdString(),
                                                                           action->toolTip().toStdString());
    caption = p.Caption;
    hint = p.Hint;
    // A template's location is its place in the panel's menus.
    category = p.Location;
    visible = p.State;
    order = p.Order;
}

QIcon TActionPanels::ActionImage(QAction* action) const {
    TKartexOpenDatabase* session = OpenSession();
    if (!action) {
        if (!session) return {};
        return PictureIcon(session->GetSmallImages(), session->IconImageIndex(kCategoryIconKey));
    }
    if (const TKX_ExInfo* entry = ExInfoOfAction(action)) return EntryImage(*entry);
    if (const int fixed = NaviMenuFixImage(action->objectName().toStdString()); fixed >= 0)
        return menuFix_.Image(fixed);
    // Any other action: its own image of the action images, when it names one.
    const QVariant own = action->property("imageIndex");
    const TImageList* images = ActionImages ? ActionImages() : nullptr;
    return images && own.isValid() && own.toInt() >= 0 ? images->Image(own.toInt()) : action->icon();
}

QIcon TActionPanels::EntryImage(const TKX_ExInfo& entry) const {
    TKartexOpenDatabase* session = OpenSession();
    if (!session) return {};
    // A shortcut shows its picture of the shortcut list, the rest theirs of the session.
    if (entry.Kind == eikSML) {
        const TKX_ShortCutList* shortCuts = session->GetShortCutList();
        return shortCuts ? PictureIcon(shortCuts->SmallImages, entry.ImageIndex) : QIcon();
    }
    return PictureIcon(session->GetSmallImages(), entry.ImageIndex);
}

void TActionPanels::Fill(TKartexOpenDatabase* session) {
    session_ = session;
    const std::pair<TActionPanel*, std::vector<int>> panels[] = {
        {paNewObjects_, {eikIFM}}, {paFilters_, {eikFLT}}, {paReports_, {eikRPT}}, {paActions_, {eikACT, eikSML, eikPLG}},
    };
    const TKX_ExInfoList none;
    for (const auto& [panel, kinds] : panels) {
        const TKX_ExInfoList& list = session && session->ExInfo ? *session->ExInfo : none;
        FillActionPanel(list, kinds, panel, [this](const TKX_ExInfo& entry) { return EntryImage(entry); });
        for (const auto& made : panel->Actions())
            if (const TKX_ExInfo* entry = ExInfoOfAction(made->Action))
                made->Action->setProperty(kPanelEntryKey, PanelEntryKey(*entry));
        ShowWhenFilled(*panel);
    }
}

void TActionPanels::SetActions(TActionPanel& panel, const std::vector<std::pair<QAction*, bool>>& actions) {
    panel.ClearActions();
    for (const auto& [action, asCheck] : actions)
        if (action) panel.AddAction(action, asCheck);
    ShowWhenFilled(panel);
}

void TActionPanels::Retranslate() {
    for (TActionPanel* panel : {paSettings_, paDesign_, paAdmin_}) {
        std::vector<std::pair<QAction*, bool>> items;
        for (const auto& entry : panel->Actions())
            if (entry->Action) items.emplace_back(entry->Action, entry->Button && entry->Button->isCheckable());
        SetActions(*panel, items);
    }
}

}  // namespace kx
