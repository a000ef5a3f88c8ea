/*
 * Helpers for the lists of the schema editors: an order by name, the text of a property's default
 * value, the list of themes with check boxes and the question about unsaved changes. SyncThemeRows
 * matches the rows to the theme cache and FillThemeList shows them; each item keeps its row's
 * index, so sorting the list leaves the rows in their own order.
 */
#include "client/ui/admin/schema_editor_rows.h"

#include <QSignalBlocker>

#include <algorithm>

#include "client/core/records/typed_values.h"
#include "client/core/session/session_info.h"
#include "client/ui/picture_icons.h"
#include "client/ui/pickers/picker_layout.h"
#include "common/text/rtf_html_text.h"
#include "common/language/language_manager.h"
#include "common/text/text_case.h"
#include "common/ui/dialogs/message_dialog.h"

namespace kx {

// Returns positions, not names: "b", "A", "a" give 1, 2, 0, since case is ignored and the stable
// sort keeps equal names in their given order.
std::vector<size_t> SchemaRowsByName(const std::vector<std::string>& names) {
    std::vector<std::string> keys;
    for (const std::string& name : names) keys.push_back(LowerCaseUser(name));
    std::vector<size_t> order(names.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return keys[a] < keys[b]; });
    return order;
}

std::string PropertyDefaultText(const TPropertyData& p) {
    std::string text = FormatValueRange(p.Data, p.DataTo, p.Extension, p.Kind, p.SpecialKind);
    // With no value text, an extension such as "png" is shown as "(png)".
    if (text.empty() && !p.Extension.empty()) text = "(" + p.Extension + ")";
    return text;
}

// Rows whose theme has left the cache are dropped and the others keep their check; themes without
// a row are appended unchecked.
void SyncThemeRows(std::vector<TThemeCheckRow>& rows, TThemeCache& themes) {
    std::vector<TThemeCheckRow> kept;
    for (const TThemeCheckRow& row : rows)
        if (themes.FindTheme(row.Key)) kept.push_back(row);
    for (const TThemeData& theme : themes.Themes()) {
        const bool listed =
            std::any_of(kept.begin(), kept.end(), [&](const TThemeCheckRow& r) { return SameKey(r.Key, theme.Key); });
        if (!listed) kept.push_back(TThemeCheckRow{theme.Key, false, cmLoaded});
    }
    rows = std::move(kept);
}

void FillThemeList(QTreeWidget* list, const std::vector<TThemeCheckRow>& rows, TThemeCache* themes) {
    // Setting the checks below would otherwise raise itemChanged as if the user had clicked.
    const QSignalBlocker quiet(list);
    list->clear();
    for (size_t i = 0; i < rows.size(); ++i) {
        auto* item = new QTreeWidgetItem(list);
        // A row without a known theme is still added, with a blank name.
        const TThemeData* theme = themes ? themes->FindTheme(rows[i].Key) : nullptr;
        item->setText(0, theme ? QString::fromStdString(theme->Name) : QString());
        if (theme) {
            // The note as plain text, tabs as blanks; the theme's picture.
            std::string hint = theme->Note.empty() ? std::string() : HtmlToText(theme->Note, true);
            std::replace(hint.begin(), hint.end(), '\t', ' ');
            item->setToolTip(0, QString::fromStdString(hint));
            item->setIcon(0, PictureIcon(themes->Images16, theme->ImageIndex));
        }
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, rows[i].Checked ? Qt::Checked : Qt::Unchecked);
        item->setData(0, kSchemaRowRole, static_cast<int>(i));
    }
    list->sortItems(0, Qt::AscendingOrder);
    ShowEmptyListText(list, rows.empty() ? EmptyListText(false, themes != nullptr) : std::string());
}

int AskSaveChanges(const std::string& caption) {
    return MsgDlg(mtQuestionCancel, LangConst("MT_RECORDCHANGE", "Záznam byl změněn. Uložit změny?") + "\n" + caption);
}

}  // namespace kx
