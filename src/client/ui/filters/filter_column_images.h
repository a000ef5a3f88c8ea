#pragma once
// The images of the designer's two column trees: one per kind of column,
// and the same seven again, marked, for the columns of the parent object.
#include <QTreeWidgetItem>

#include "client/ui/connections/image_list.h"
#include "common/templates/filters/filter_template.h"

namespace kx {

inline constexpr int kFilterColumnImageCount = 14;
// Where a parent column's image stands after its kind's.
inline constexpr int kParentColumnImageOffset = 7;

// Plain 0; keyed: a property 1, a relation 2, a relation's property 3,
// custom 6, any other 0, each + 7 for a parent column; calculated 4;
// summary 5.
int FilterColumnImageIndex(const TFilterColumn& column);

const TImageList& FilterColumnImages();

// The item shows the column's image and keeps its index (role kColumnImageIndexRole).
inline constexpr int kColumnImageIndexRole = Qt::UserRole + 1;
void SetColumnImage(QTreeWidgetItem& item, const TFilterColumn& column);

}  // namespace kx
