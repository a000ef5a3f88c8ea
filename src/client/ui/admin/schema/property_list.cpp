/*
 * Builds the window that lists property definitions, on top of a shared schema list configured by
 * the descriptor kPropertyKind. Rows arrive as XML through TakeRow, are read back from Rows by
 * index, and become column texts and an icon. Restoring deleted rows sends a small dataset and
 * then refreshes the list, while the cache menu works on the caches held by OpenDatabase. The
 * enabled state of acUndelete doubles as the permission check for Undelete, so it is recomputed on
 * selection changes and again just before sending.
 */
#include "client/ui/admin/schema/property_list.h"

#include <QAction>
#include <QLineEdit>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include "client/core/connections/connection_rec.h"
#include "client/core/options/kartex_conf.h"
#include "client/core/records/prop_value_cache.h"
#include "client/core/records/reg_lists.h"
#include "client/core/session/open_databases.h"
#include "client/ui/admin/schema/cache_viewer.h"
#include "client/ui/connections/prop_kind_images.h"

#include "client/core/records/record_copies.h"
#include "client/core/records/record_readers.h"
#include "client/core/schema/schema_sql.h"
#include "client/ui/admin/schema/property_editor.h"
#include "common/language/language_manager.h"
#include "common/ui/controls/colour_drawing.h"
#include "common/ui/model/translate_form.h"
#include "common/xml/xml_document.h"

namespace kx {

namespace property_list {

// The initialisers are positional, so they must follow the field order of TSchemaDefKind; swapping
// two neighbouring strings would still compile. The nine column names must stay in step with the
// nine texts that RowTexts returns.
const TSchemaDefKind kPropertyKind{"getProperties",
                                   "getPropertiesByThemes",
                                   "deleteProperty",
                                   "removeProperty",
                                   "deleteProperties",
                                   "properties",
                                   "deletedProperties",
                                   "propertyDeleted",
                                   "PROPERTY_ID",
                                   "STR_REMOVE_PROPERTY",
                                   "POZOR: Smazáním smazané vlastnosti dojde k jejímu odstranění,\na to včetně "
                                   "odpovídajících hodnot vlastností v datech.\n\nTento krok NENÍ vratný, doporučuje "
                                   "se záloha databáze.",
                                   "securityProperty",
                                   "pkey",
                                   kListTagProperties,
                                   14,
                                   7,
                                   5,
                                   true,
                                   true,
                                   "TfrmProperties",
                                   12,
                                   8,
                                   1,
                                   true,
                                   {"ID", "Name", "Kind", "Special kind", "Extension", "Fixed", "array", "Empty", "Expression"},
                                   {0, 2, 14},
                                   PropertiesOfSolutionSql,
                                   &TKartexConf::WColor_Properties,
                                   "frmProperties",
                                   "Vlastnosti",
                                   -1};

// False gives an empty cell, not a word for no.
QString ListYes(bool yes) { return yes ? QString::fromStdString(LangConst("STR_YES", "Ano")) : QString(); }

// Values outside 1 to 3, including 0, leave the cell empty.
QString ListArrayText(int kind) {
    switch (kind) {
        case 1: return "Pole";
        case 2: return "Hodnota";
        case 3: return QString::fromUtf8("Nepovinná");
        default: return {};
    }
}

}  // namespace property_list

using namespace property_list;

TfrmProperties::TfrmProperties(QWidget* parent)
    : TSchemaRowList(kPropertyKind, &TSchemaRowsMime::Properties, parent) {
    acUndelete = new QAction(QString::fromUtf8("Obnovit smazané"), this);
    acUndelete->setObjectName("acUndelete");
    addAction(acUndelete);
    vstList->addAction(acUndelete);
    // The toolbar is found by object name and may be missing; the action is then still attached to
    // the window and the list.
    if (auto* tools = findChild<QToolBar*>("tools")) tools->addAction(acUndelete);
    connect(acUndelete, &QAction::triggered, this, [this] { Undelete(); });
    pumSysInfo = new QMenu(this);
    pumSysInfo->setObjectName("pumSysInfo");
    QAction* values = pumSysInfo->addAction(QString::fromUtf8("Zobrazit obsah cache jednoduchých číselníků"));
    values->setObjectName("Obsahcache1");
    QAction* trees = pumSysInfo->addAction(QString::fromUtf8("Zobrazit obsah cache číselníků typu strom"));
    trees->setObjectName("Zobrazitobsahcacheselnkstrom1");
    pumSysInfo->addSeparator();
    QAction* clear = pumSysInfo->addAction(QString::fromUtf8("Vymazat cache"));
    clear->setObjectName("Vymazatcache1");
    connect(values, &QAction::triggered, this, [this] { ShowValueCache(false); });
    connect(trees, &QAction::triggered, this, [this] { ShowValueCache(true); });
    connect(clear, &QAction::triggered, this, [this] { ClearCaches(); });
    tbSysInfo = new QToolButton(this);
    tbSysInfo->setObjectName("tbSysInfo");
    tbSysInfo->setText("Cache");
    tbSysInfo->setMenu(pumSysInfo);
    // The button has no action of its own, so a click opens the menu at once.
    tbSysInfo->setPopupMode(QToolButton::InstantPopup);
    if (auto* tools = findChild<QToolBar*>("tools")) tools->addWidget(tbSysInfo);
    connect(vstList, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateUndelete(); });
    auto* menuBar = new QMenuBar(this);
    menuBar->setObjectName("menuBar");
    miMain = menuBar->addMenu(toolTip());
    miMain->setObjectName("miMain");
    // These are the same action objects the rest of the window uses, so enabling or disabling one
    // shows here without extra code.
    for (QAction* a : {acNew, acEdit, acDelete, acSecurity, acRefresh}) miMain->addAction(a);
    if (layout()) layout()->setMenuBar(menuBar);
    TranslateForm(this);
    // Called from a constructor, this resolves to the override in this class, which needs miMain
    // to exist already. It runs after TranslateForm so that the menu title takes the tooltip as it
    // stands then.
    AfterLanguageChange();
    AfterOptionsChange();
    // Sets the starting state of acUndelete; with nothing selected it is disabled.
    UpdateUndelete();
}

void TfrmProperties::AfterLanguageChange() {
    TfrmSchemaDefList::AfterLanguageChange();
    // The null test covers a call that comes before the constructor has built the menu.
    if (miMain) miMain->setTitle(toolTip());
}

QStringList TfrmProperties::RowTexts(int row) const {
    const TPropertyData& p = Rows[row];
    // The order matches the column names in kPropertyKind. Kind and special kind are looked up by
    // a key built from the number, so Kind 3 reads STR_PROPKIND_3; a special kind of 0 means none
    // and leaves its cell empty. The last cell is filled when at least one of the three expression
    // texts is non-empty.
    return {QString::number(p.Key.ID),
            QString::fromStdString(p.Name),
            QString::fromStdString(LangConst("STR_PROPKIND_" + std::to_string(p.Kind))),
            p.SpecialKind != 0 ? QString::fromStdString(LangConst("STR_PROPSPECIAL_" + std::to_string(p.SpecialKind)))
                               : QString(),
            QString::fromStdString(p.Extension),
            ListYes(p.FixedValues != 0),
            ListArrayText(p.FlagArray),
            ListYes(p.FlagEmpty),
            ListYes(!p.ExprData.empty() || !p.ExprDataTo.empty() || !p.ExprExtension.empty())};
}

int TfrmProperties::TakeRow(const XmlNode& row) {
    TPropertyData data;
    // An unreadable row is not added, and -1 tells the caller so.
    if (!ReadPropertyData(GetDbVersion(), row, &data, false, false)) return -1;
    return PutRow(std::move(data));
}

void TfrmProperties::OpenEditor(int row) {
    // A negative row stands for a new property: RowOrNew supplies the record and the mode is 0,
    // against 1 for an existing row. Without a connection the call does nothing.
    if (Connection) ShowPropertyEditor(RowOrNew(row), row < 0 ? 0 : 1, Connection, {}, nullptr);
}

void TfrmProperties::ShowValueCache(bool codeLists) {
    if (!OpenDatabase || !Connection) return;
    TfrmPVDView viewer(this);
    const std::string folder = OpenDatabase->CacheFolder();
    // The edit only displays the file name; the viewer is handed the cache in memory, which may
    // differ from what is on disk.
    if (codeLists) {
        viewer.edFileName->setText(
            QString::fromStdString(TRegLists::GetFileName(*Connection, GetSolId(), folder)));
        viewer.ShowRegLists(OpenDatabase->RegLists, Connection->DbVersion);
    } else {
        viewer.edFileName->setText(
            QString::fromStdString(TPropertiesValues::GetCacheFileName(*Connection, GetSolId(), folder)));
        viewer.ShowPropertyValues(OpenDatabase->PropertyValues, Connection->DbVersion);
    }
    viewer.exec();
}

void TfrmProperties::ClearCaches() {
    if (!OpenDatabase || !Connection) return;
    // Memory is emptied first, so the saves below write empty caches over the files. Clearing
    // memory alone would leave the old contents on disk.
    OpenDatabase->PropertyValues.Clear();
    OpenDatabase->RegLists.Clear();
    // Without a cache folder the caches live in memory only.
    const std::string folder = OpenDatabase->CacheFolder();
    if (folder.empty()) return;
    OpenDatabase->PropertyValues.SaveToFile(TPropertiesValues::GetCacheFileName(*Connection, GetSolId(), folder));
    OpenDatabase->RegLists.Save(TRegLists::GetFileName(*Connection, GetSolId(), folder));
}

void TfrmProperties::UpdateUndelete() {
    const std::vector<int> rows = SelectedRows();
    // Starting from the emptiness test keeps an empty selection from counting as all deleted. One
    // live row is enough to switch the action off: flags 1 and 2 enable it, flags 1 and 0 do not.
    bool allDeleted = !rows.empty();
    for (int row : rows) allDeleted = allDeleted && Rows[row].StateFlag > 0;
    acUndelete->setEnabled(GetDbVersion() >= 4 && Idle() && allDeleted);
}

void TfrmProperties::Undelete() {
    // The state may be out of date, since the version and Idle() can change without a selection
    // change, so it is worked out again before it is trusted.
    UpdateUndelete();
    if (!acUndelete->isEnabled()) return;
    std::string out;
    {
        // The inner block destroys the writer before the text in out is sent.
        TDataSetWriter w(out, ClientDataSetOptions());
        w.BeginDocument();
        for (int row : SelectedRows()) {
            // Rows with a nonzero SystemFlag are left out. UpdateUndelete does not look at that
            // flag, so such rows can be part of an enabled selection.
            if (Rows[row].SystemFlag != 0) continue;
            w.BeginRow();
            // The database id and the property id together identify the row; STATE_FLAG 0 is the
            // one value to change.
            w.WriteIntegerField("SOL_ID", Rows[row].Key.DbID);
            w.WriteIntegerField("PROPERTY_ID", Rows[row].Key.ID);
            w.WriteIntegerField("STATE_FLAG", 0);
            w.EndRow();
        }
        w.EndDocument();
    }
    SendStream(out, "updateProperties", "");
    // Rows is not changed locally; the list relies on this refresh to show the restored state.
    RefreshData();
}

QIcon TfrmProperties::RowIcon(int row) const {
    const TImageList& images = PropKindImages16();
    const int kind = Rows[row].Kind;
    // Kind is used directly as the image index, so a value outside the image list gets an empty
    // icon.
    return kind >= 0 && kind < images.Count() ? images.Image(kind) : QIcon();
}

}  // namespace kx
