#pragma once
// The add-copy sources of an object list (objects the user keeps as
// templates of new ones, per database): keeping a row as one, and their
// menu items in caption order.
#include <functional>
#include <string>

#include "client/core/caches/user_record_lists.h"

class QAction;
class QMenu;

namespace kx {

// Keeps key as a source of database with caption (both cut to 128 characters).
void SetAddCopySource(TUserObjectTemplates& list, const std::string& database, const TRPL_KEY& key,
                      const std::string& caption);

// Removes the items before stop (nullptr: all) and inserts one item per
// source of database, by caption, before stop; click gets its list index.
void FillAddCopyItems(QMenu& menu, QAction* stop, const TUserObjectTemplates& list, const std::string& database,
                      const std::function<void(int)>& click);

}  // namespace kx
