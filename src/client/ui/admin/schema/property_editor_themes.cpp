// The property editor's themes page (3.x databases): every theme of the
// session with the property's themes checked. Checks are shown and can be
// changed, but the server takes no theme changes of a property.
#include <QAction>
#include <QHBoxLayout>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "client/core/records/record_keys.h"
#include "client/core/records/record_readers.h"
#include "client/core/session/open_databases.h"
#include "client/ui/admin/schema/property_editor.h"
#include "client/ui/admin/schema/schema_editor_rows.h"
#include "client/ui/admin/schema/schema_editor_widgets.h"
#include "common/xml/xml_document.h"

namespace kx {

// Builds the themes page, hidden at first, and keeps its check boxes in step with the Themes rows.
// ShowThemesPage reveals it for version 3 databases, brings the rows in line with the session's
// themes and fills the tree. A box changed in the tree goes into Themes through ConnectThemes,
// while CheckThemes changes Themes first and then fills the tree from it. ReadThemes enters the
// stored checks when the server answers.
void TfrmProperty::CreateThemesPage() {
    QVBoxLayout* layout = EditorPage(pgThemes, "pgThemes");
    AddActionButtons(layout, pgThemes, {acCheckAll, acCheckInverse});
    vstThemes = new QTreeWidget(pgThemes);
    vstThemes->setObjectName("vstThemes");
    vstThemes->setHeaderLabels({QString::fromUtf8("Téma")});
    vstThemes->setRootIsDecorated(false);
    vstThemes->setSelectionMode(QAbstractItemView::ExtendedSelection);
    vstThemes->setContextMenuPolicy(Qt::ActionsContextMenu);
    vstThemes->addActions({acCheckAll, acCheckInverse});
    new TListTypeSearch(vstThemes, {ColumnSearchKey(0)});
    layout->addWidget(vstThemes, 1);
    Notebook->addTab(pgThemes, QString::fromUtf8("Témata"));
    Notebook->setTabVisible(Notebook->indexOf(pgThemes), false);
}

void TfrmProperty::ConnectThemes() {
    connect(acCheckAll, &QAction::triggered, this, [this] { CheckThemes(false); });
    connect(acCheckInverse, &QAction::triggered, this, [this] { CheckThemes(true); });
    connect(vstThemes, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) {
        // The row number comes from the item's data and is checked against Themes before use, as
        // the rows may have changed since the tree was filled.
        const int row = SchemaRowOf(item);
        if (row < 0 || static_cast<size_t>(row) >= Themes.size()) return;
        CheckThemeRow(Themes, static_cast<size_t>(row), item->checkState(0) == Qt::Checked);
        UpdateActions();
    });
}

// With invert each row gets the opposite of its own state; without it all rows are checked,
// including those checked before.
void TfrmProperty::CheckThemes(bool invert) {
    for (size_t i = 0; i < Themes.size(); ++i) CheckThemeRow(Themes, i, invert ? !Themes[i].Checked : true);
    ShowThemesPage();
    UpdateActions();
}

void TfrmProperty::ShowThemesPage() {
    // Does nothing for other generations, so the tab stays hidden as it was created.
    if (!OpenDatabase || GetDbVersion() != 3) return;
    Notebook->setTabVisible(Notebook->indexOf(pgThemes), true);
    SyncThemeRows(Themes, OpenDatabase->Themes);
    FillThemeList(vstThemes, Themes, &OpenDatabase->Themes);
    acCheckAll->setEnabled(!Themes.empty());
    acCheckInverse->setEnabled(!Themes.empty());
}

// Checked is set directly here, while the user's checks go through CheckThemeRow. Rows not named
// in the answer are left as they are, and a key without a matching row is skipped. The page is
// shown even if the stream cannot be read.
void TfrmProperty::ReadThemes(const std::string& stream) {
    try {
        const XmlDocument doc = XmlDocument::LoadMemory(stream, "propertyThemes");
        if (doc.root())
            for (const XmlNode& row : doc.root().children("R")) {
                TRPL_KEY key;
                ReadRplKeyByColumns("RPL_GUID_DB", "RPL_GUID_ID", row, key);
                // The stored themes are checked as they are: no change.
                for (TThemeCheckRow& theme : Themes)
                    if (SameKey(theme.Key, key)) theme.Checked = true;
            }
    } catch (const EKxError&) {
    }
    ShowThemesPage();
}

}  // namespace kx
