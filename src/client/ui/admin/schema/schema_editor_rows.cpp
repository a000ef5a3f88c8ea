/*
 * Backs the lists of the schema editors, where a tree shows rows in name order while the edit
 * state keeps them in its own order. Sorting therefore yields indexes, and an item carries the
 * index of its row under kSchemaRowRole, so a click or a check leads back to the right row
 * whatever its position on screen. Type-to-search is an event filter on the tree: a key press
 * extends the gathered text, the shown rows are searched from the current one, and a pause,
 * another key or lost focus starts the text afresh.
 */
#include "client/ui/admin/schema/schema_editor_rows.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QTreeWidgetItemIterator>

#include <algorithm>

#include "client/core/records/record_copies.h"
#include "client/core/records/typed_values.h"
#include "client/core/session/session_info.h"
#include "client/ui/picture_icons.h"
#include "client/ui/pickers/picker_layout.h"
#include "common/text/rtf_html_text.h"
#include "common/language/language_manager.h"
#include "common/text/text_case.h"
#include "common/ui/dialogs/message_dialog.h"

namespace kx {

// Sorts indexes instead of the names, so callers can still address their own rows. Names "b", "A",
// "a" become keys "b", "a", "a" and give 1, 2, 0: the stable sort leaves equal keys in their
// incoming order.
std::vector<size_t> SchemaRowsByName(const std::vector<std::string>& names) {
    std::vector<std::string> keys;
    for (const std::string& name : names) keys.push_back(LowerCaseUser(name));
    std::vector<size_t> order(names.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return keys[a] < keys[b]; });
    return order;
}

// With a null item the selection is still cleared and the focus still moves to the tree.
void FocusSchemaItem(QTreeWidget* tree, QTreeWidgetItem* item) {
    tree->clearSelection();
    if (item) {
        tree->setCurrentItem(item);
        item->setSelected(true);
    }
    tree->setFocus();
}

void AddDroppedProperties(TChangeMarkList<TPropertyData>& list, const std::vector<TPropertyData>& rows,
                          bool keepDefaults) {
    // Each row is copied into a fresh record first, so the dragged rows stay untouched.
    for (const TPropertyData& source : rows) {
        TPropertyData copy;
        CopyPropertyData(copy, source, false, keepDefaults);
        list.Add(copy);
    }
}

std::string PropertyDefaultText(const TPropertyData& p) {
    std::string text = FormatValueRange(p.Data, p.DataTo, p.Extension, p.Kind, p.SpecialKind);
    // The bare extension stands in only when no value text came out: an empty text with extension
    // "kg" shows as "(kg)".
    if (text.empty() && !p.Extension.empty()) text = "(" + p.Extension + ")";
    return text;
}

// Rows A (checked) and B against cached themes B and C become B as it was and C unchecked. Kept
// rows come first in their old order, new ones follow in cache order, so row indexes taken before
// the call no longer hold.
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
    // Setting texts and check states would otherwise emit itemChanged, as if the user had ticked
    // the rows.
    const QSignalBlocker quiet(list);
    list->clear();
    // Added in the order of the names, case-insensitive: the view's own
    // sorting would put "Zelená" before "modrá".
    std::vector<const TThemeData*> found;
    // Runs parallel to found and rows, so one index serves all three. A row without a cached theme
    // gets an empty name, which sorts first and shows as a blank item.
    std::vector<std::string> names;
    for (const TThemeCheckRow& row : rows) {
        found.push_back(themes ? themes->FindTheme(row.Key) : nullptr);
        names.push_back(found.back() ? found.back()->Name : std::string());
    }
    for (const size_t i : SchemaRowsByName(names)) {
        auto* item = new QTreeWidgetItem(list);
        const TThemeData* theme = found[i];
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
        // The index into rows, not the item's place in the list, which differs after sorting.
        item->setData(0, kSchemaRowRole, static_cast<int>(i));
    }
    ShowEmptyListText(list, rows.empty() ? EmptyListText(false, themes != nullptr) : std::string());
}

TRowSearchKey ColumnSearchKey(int column) {
    return [column](const QTreeWidgetItem* item) { return item->text(column); };
}

namespace {

// Shown: neither hidden itself nor below a hidden or collapsed row.
bool SchemaRowShown(const QTreeWidgetItem* item) {
    // An item's own hidden flag says nothing about its parents, hence the walk up to the top
    // level.
    if (item->isHidden()) return false;
    for (const QTreeWidgetItem* up = item->parent(); up; up = up->parent())
        if (up->isHidden() || !up->isExpanded()) return false;
    return true;
}

}  // namespace

// With five shown rows and from at index 3 the order tried is 3, 4, 0, 1, 2. Starting at the
// current row itself lets it stay current while a longer text still fits it. A from that is null
// or not shown leaves the start at 0.
QTreeWidgetItem* FindRowByTyping(const QTreeWidget* tree, const QTreeWidgetItem* from, const QString& text,
                                 const std::vector<TRowSearchKey>& keys) {
    if (text.isEmpty()) return nullptr;
    std::vector<QTreeWidgetItem*> rows;
    size_t start = 0;
    // The iterator takes only a non-const tree; nothing is changed through it.
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(tree)); *it; ++it) {
        if (!SchemaRowShown(*it)) continue;
        if (*it == from) start = rows.size();
        rows.push_back(*it);
    }
    for (const TRowSearchKey& key : keys)
        for (size_t step = 0; step < rows.size(); ++step) {
            QTreeWidgetItem* row = rows[(start + step) % rows.size()];
            if (key(row).startsWith(text, Qt::CaseInsensitive)) return row;
        }
    return nullptr;
}

// Being the tree's child, the filter is deleted along with it.
TListTypeSearch::TListTypeSearch(QTreeWidget* tree, std::vector<TRowSearchKey> keys)
    : QObject(tree), tree_(tree), keys_(std::move(keys)) {
    tree->installEventFilter(this);
    endTimer_.setSingleShot(true);
    connect(&endTimer_, &QTimer::timeout, this, [this] { EndSearch(); });
}

void TListTypeSearch::EndSearch() {
    endTimer_.stop();
    // Remembered before clearing, so listeners hear of an end only when a search was running.
    const bool wasSearching = !typed_.isEmpty();
    typed_.clear();
    if (wasSearching && OnSearchText) OnSearchText({});
}

bool TListTypeSearch::Searching() const {
    return !typed_.isEmpty() && lastKey_.isValid() && lastKey_.elapsed() < QApplication::keyboardInputInterval();
}

// "k" and then "l" within the keyboard input interval search for "kl"; after a longer pause "l"
// starts a new text. Letters that find no row stay in the text, so further typing extends it.
bool TListTypeSearch::Type(const QString& letters) {
    if (!Searching()) typed_.clear();
    lastKey_.start();
    typed_ += letters;
    if (OnSearchText) {
        OnSearchText(typed_);
        // The timer is needed only to tell a listener that the search ended; without one,
        // Searching measures the pause by itself.
        endTimer_.start(QApplication::keyboardInputInterval());
    }
    QTreeWidgetItem* found = FindRowByTyping(tree_, tree_->currentItem(), typed_, keys_);
    if (!found) return false;
    tree_->clearSelection();
    tree_->setCurrentItem(found);
    found->setSelected(true);
    tree_->scrollToItem(found);
    return true;
}

bool TListTypeSearch::eventFilter(QObject* watched, QEvent* event) {
    if (watched != tree_) return false;
    // The event is only noted here and still reaches the tree, which has its own focus handling.
    if (event->type() == QEvent::FocusOut) EndSearch();
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    switch (key->key()) {
        case Qt::Key_Shift: case Qt::Key_Control: case Qt::Key_Alt: case Qt::Key_AltGr: case Qt::Key_Meta:
            return false;  // a modifier alone leaves the search going
        default: break;
    }
    const QString text = key->text();
    const bool letter = !text.isEmpty() && text.at(0).isPrint() &&
                        !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    // A blank belongs to a search under way; otherwise it keeps its own work.
    if (!letter || (text == " " && !Searching())) {
        // Arrows, Enter or a shortcut end the search and go on to the tree, so the next letter
        // begins a new text.
        EndSearch();
        return false;
    }
    Type(text);
    // Consumed even when no row was found, otherwise the view's own keyboard search would run on
    // the same key.
    return true;
}

int AskSaveChanges(const std::string& caption) {
    const std::string question = LangConst("MT_RECORDCHANGE", "Záznam byl změněn. Uložit změny?");
    return MsgDlg(mtQuestionCancel, caption.empty() ? question : question + "\n" + caption);
}

}  // namespace kx
