// The editing surface of the home page editor: category tabs, the category
// grid, the grids of default, user and deleted buttons, their context menu,
// the clipboard and drag and drop.
#include <QAction>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>

#include "client/ui/homepage/hp_clipboard.h"
#include "client/ui/homepage/hp_editor.h"
#include "client/ui/homepage/hp_grid.h"
#include "common/language/language_manager.h"
#include "common/text/text_case.h"
#include "common/ui/dialogs/message_dialog.h"

namespace kx {

// An index outside the list gives null. The pointer stays owned by categories_ and is valid until
// that category is erased.
THPCategory* TfrmHPEditor::Category(int index) const {
    return index >= 0 && index < CategoryCount() ? categories_[static_cast<size_t>(index)].get() : nullptr;
}

// Each tab carries the pointer to its category in its tab data, so current_ comes from the tab and
// not from a position in categories_. An index outside the tabs, such as -1, leaves current_ null,
// which blanks the caption and empties the grid.
void TfrmHPEditor::SelectCategory(int tabIndex) {
    current_ = tabIndex >= 0 && tabIndex < TabSetCategories->count()
                   ? static_cast<THPCategory*>(TabSetCategories->tabData(tabIndex).value<void*>())
                   : nullptr;
    if (TabSetCategories->currentIndex() != tabIndex && tabIndex >= 0) {
        // The refresh is done below, so the tab bar must not announce this change as if the user
        // had switched tabs.
        const QSignalBlocker block(TabSetCategories);
        TabSetCategories->setCurrentIndex(tabIndex);
    }
    edtCategoryCaption->setText(current_ ? QString::fromStdString(current_->Caption) : QString());
    RefillCategoryGrid();
}

void TfrmHPEditor::AddCategory() {
    auto category = std::make_unique<THPCategory>();
    category->Caption = LangConst("STR_NEW_CATEGORY");
    // The vector holds pointers, so a category keeps its address when the vector grows. The tab
    // data and current_ depend on that.
    categories_.push_back(std::move(category));
    AppendCategoryTab(categories_.back().get());
    // A new category is selected when there was none before; otherwise the user stays where they
    // are.
    if (!current_) SelectCategory(TabSetCategories->count() - 1);
    SetLayoutModified(true);
}

// A negative index means the current tab. The order matters: the pointer is read from the tab
// before the tab goes, and current_ is cleared before the category is destroyed, so neither is
// left pointing at a freed object.
void TfrmHPEditor::DeleteCategory(int tabIndex) {
    if (tabIndex < 0) tabIndex = TabSetCategories->currentIndex();
    if (tabIndex < 0 || tabIndex >= TabSetCategories->count()) return;
    auto* category = static_cast<THPCategory*>(TabSetCategories->tabData(tabIndex).value<void*>());
    const bool wasCurrent = category == current_;
    {
        // Removing a tab can make the tab bar switch to another one; that signal is held back
        // while the tabs and categories_ disagree.
        const QSignalBlocker block(TabSetCategories);
        TabSetCategories->removeTab(tabIndex);
    }
    if (wasCurrent) current_ = nullptr;
    categories_.erase(std::remove_if(categories_.begin(), categories_.end(),
                                     [&](const auto& c) { return c.get() == category; }),
                      categories_.end());
    // The tab bar has already chosen a neighbour. After the last tab is removed its index is -1,
    // and SelectCategory then clears the caption and the grid.
    if (wasCurrent) SelectCategory(TabSetCategories->currentIndex());
    SetLayoutModified(true);
}

// ------------------------------------------------------------------ grids

THEButton* TfrmHPEditor::FindButton(const std::string& name) const {
    if (name.empty()) return nullptr;
    // The default buttons are searched first, so a default button wins over a user button with the
    // same name.
    if (THEButton* b = defaults_.Find(name)) return b;
    return users_.Find(name);
}

// The category and deleted grids hold names, the other two hold buttons. ItemName and ItemButton
// call each other for the kind they don't hold themselves, so the grid must be one of these four
// for the calls to end.
std::string TfrmHPEditor::ItemName(THPGrid* grid, int column, int row) const {
    if (!grid || column < 0 || row < 0 || column >= grid->columnCount()) return {};
    const int index = grid->Index(column, row);
    if (grid == sgHPCategories) return current_ ? current_->Get(index) : std::string();
    if (grid == sgDeleted) return index < static_cast<int>(deleted_.size()) ? deleted_[static_cast<size_t>(index)] : std::string();
    THEButton* button = ItemButton(grid, column, row);
    return button ? button->Name : std::string();
}

// For a category or deleted cell the name is looked up in both button lists, so null can also mean
// a name that has no button.
THEButton* TfrmHPEditor::ItemButton(THPGrid* grid, int column, int row) const {
    if (!grid || column < 0 || row < 0 || column >= grid->columnCount()) return nullptr;
    const int index = grid->Index(column, row);
    if (grid == sgDefaults) return defaults_.Get(index);
    if (grid == sgUsers) return users_.Get(index);
    if (grid == sgHPCategories && !layoutLoaded_) return nullptr;
    return FindButton(ItemName(grid, column, row));
}

bool TfrmHPEditor::HasItem(THPGrid* grid, int column, int row) const {
    if (grid == sgDefaults || grid == sgUsers) return ItemButton(grid, column, row) != nullptr;
    // A name without a matching button still counts as an item here, so DeleteItem can remove it
    // from a category.
    return !ItemName(grid, column, row).empty();
}

void TfrmHPEditor::RefillCategoryGrid() {
    sgHPCategories->Arrange(current_ ? current_->Count() : 0, true);
    UpdateActions();
}

void TfrmHPEditor::RefillRightGrids() {
    sgDefaults->Arrange(defaults_.Count(), false);
    sgUsers->Arrange(users_.Count(), false);
    sgDeleted->Arrange(static_cast<int>(deleted_.size()), false);
    UpdateActions();
}

void TfrmHPEditor::SetTarget(THPGrid* grid, int column, int row) {
    targetGrid_ = grid;
    targetColumn_ = column;
    targetRow_ = row;
    UpdateActions();
}

// ------------------------------------------------------------------ actions

void TfrmHPEditor::NewButton() {
    if (!admin_ || !layoutLoaded_ || !EditButtonDialog) return;
    // The button stays outside the list until the dialog is confirmed; on cancel the unique_ptr
    // discards it.
    std::unique_ptr<THEButton> button = users_.NewButton();
    if (!EditButtonDialog(*button)) return;
    users_.Add(std::move(button));
    SetUserButtonsModified(true);
    RefillRightGrids();
}

void TfrmHPEditor::EditButton() {
    THEButton* button = admin_ && layoutLoaded_ ? ItemButton(sgUsers, targetColumn_, targetRow_) : nullptr;
    if (targetGrid_ != sgUsers || !button || !EditButtonDialog || !EditButtonDialog(*button)) return;
    SetUserButtonsModified(true);
    // The button was edited in place and the count is unchanged, so a repaint is enough.
    sgUsers->viewport()->update();
}

void TfrmHPEditor::DeleteItem() {
    if (!layoutLoaded_ || !HasItem(targetGrid_, targetColumn_, targetRow_)) return;
    const int index = targetGrid_->Index(targetColumn_, targetRow_);
    if (targetGrid_ == sgHPCategories && current_) {
        if (!admin_) {
            // The name must be read before Delete, after which the index no longer stands for this
            // item. For users it goes to the deleted list, from where it can be dragged back.
            deleted_.push_back(current_->Get(index));
            RefillRightGrids();
        }
        current_->Delete(index);
        RefillCategoryGrid();
        SetLayoutModified(true);
    } else if (targetGrid_ == sgUsers) {
        users_.Delete(index);
        SetUserButtonsModified(true);
        RefillRightGrids();
    }
}

// A category cell copies just the button's name, while a default or user cell copies the whole
// button. PasteItem accepts both forms.
void TfrmHPEditor::CopyItem() {
    if (!Connection || !layoutLoaded_ || !targetGrid_) return;
    if (targetGrid_ == sgHPCategories) {
        const std::string name = ItemName(targetGrid_, targetColumn_, targetRow_);
        if (!name.empty()) PutButtonIDToClipboard(name);
    } else if (targetGrid_ == sgDefaults || targetGrid_ == sgUsers) {
        if (THEButton* button = ItemButton(targetGrid_, targetColumn_, targetRow_)) CopyButtonToClipboard(*button);
    }
}

void TfrmHPEditor::CopyToUserButtons(const THEButton& source, THEIconList* sourceIcons) {
    const std::string file = IconFileName(source.Icon);
    // An icon file already in the user list is kept as it is. When the source has no bytes for the
    // file, an empty entry is added.
    if (!file.empty() && !users_.Icons.Find(file, nullptr) && sourceIcons) {
        const std::string* bytes = sourceIcons->Find(file);
        users_.Icons.Add(file, bytes ? *bytes : std::string());
    }
    std::unique_ptr<THEButton> copy = users_.NewButton();
    copy->AssignForCopy(source);
    copy->SetIcon(source.Icon);
    // The modified flag is set only when the list accepts the copy.
    if (users_.Add(std::move(copy))) SetUserButtonsModified(true);
}

void TfrmHPEditor::PasteItem() {
    if (!Connection || !layoutLoaded_ || !targetGrid_ || targetGrid_ == sgDefaults) return;
    std::string name;
    THEButton pasted("", nullptr, "");
    THEIconList* sourceIcons = nullptr;
    bool haveButton = false;
    // A name on the clipboard takes precedence over a whole button. A whole button also supplies
    // its name, so it can be pasted into a category; a name alone can't be pasted into the user
    // grid.
    if (ClipboardHasButtonID()) name = GetButtonIDFromClipboard();
    else if (PasteButtonFromClipboard(pasted, sourceIcons)) haveButton = true, name = pasted.Name;
    if (targetGrid_ == sgHPCategories) {
        // Without a category there is nothing to paste into.
        if (!current_ || name.empty()) return;
        current_->Add(name);
        RefillCategoryGrid();
        SetLayoutModified(true);
    } else if (targetGrid_ == sgUsers && admin_ && haveButton) {
        CopyToUserButtons(pasted, sourceIcons);
        RefillRightGrids();
    }
    targetGrid_->viewport()->update();
}

// ------------------------------------------------------------------ drag and drop

bool TfrmHPEditor::AcceptsDrop(THPGrid* target, THPGrid* source) const {
    // The category grid also accepts itself as source, which is how items are rearranged.
    if (target == sgHPCategories) return layoutLoaded_ && (source == sgDefaults || source == sgUsers || source == sgDeleted ||
                                                          source == sgHPCategories);
    if (target == sgUsers) return source == sgDefaults;
    if (target == sgDeleted) return source == sgHPCategories;
    return false;
}

void TfrmHPEditor::DropItem(THPGrid* target, THPGrid* source, int column, int row) {
    if (!AcceptsDrop(target, source)) return;
    // The dragged item is the source grid's current cell, so that cell must still be selected at
    // the drop.
    const int sourceColumn = source->currentColumn(), sourceRow = source->currentRow();
    if (target == sgUsers) {
        if (THEButton* button = ItemButton(source, sourceColumn, sourceRow)) CopyToUserButtons(*button, &defaults_.Icons);
        RefillRightGrids();
        return;
    }
    const std::string name = ItemName(source, sourceColumn, sourceRow);
    if (name.empty()) return;
    if (target == sgDeleted) {
        if (!current_) return;
        current_->Remove(name);
        RefillCategoryGrid();
        // A name already in the deleted list is not added a second time.
        if (std::none_of(deleted_.begin(), deleted_.end(), [&](const std::string& d) { return SameTextAscii(d, name); }))
            deleted_.push_back(name);
        RefillRightGrids();
        SetLayoutModified(true);
        return;
    }
    // The category grid; without a category there is nowhere to put it.
    if (!current_) return;
    if (source == sgHPCategories) {
        const int to = column >= 0 && row >= 0 ? target->Index(column, row) : -1;
        if (to < 0 || column >= target->columnCount()) {
            Ask(mtInformation, "Položku lze umístit pouze do buňky gridu.");
            return;
        }
        const int from = source->Index(sourceColumn, sourceRow);
        // An empty cell after the last item takes the item to the end.
        const int last = current_->Count() - 1;
        // With five items, last is 4: item 1 dropped on index 7 calls Exchange(1, 4), while item 4
        // dropped there stays put and the layout isn't marked modified.
        if (from != std::min(to, last)) {
            current_->Exchange(from, std::min(to, last));
            SetLayoutModified(true);
        }
    } else {
        // The drop cell is ignored for items from other grids; the name is handed to Add without a
        // position.
        current_->Add(name);
        if (source == sgDeleted) {
            const auto it = std::find(deleted_.begin(), deleted_.end(), name);
            if (it != deleted_.end()) deleted_.erase(it);
            RefillRightGrids();
        }
        SetLayoutModified(true);
    }
    RefillCategoryGrid();
}

}  // namespace kx
