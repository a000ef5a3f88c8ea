#pragma once
// The wizard's lists of the set (confirmation, results, nothing to do): one
// row per object with its name and small icon, ghosted when it is deleted.
#include "client/ui/groupactions/group_documents.h"

class QTreeWidget;

namespace kx {

class TKartexOpenDatabase;

QTreeWidget* NewGroupObjectList(const char* name);
void FillGroupObjectList(QTreeWidget* list, const TGroupObjects& objects, TKartexOpenDatabase* session);

}  // namespace kx
