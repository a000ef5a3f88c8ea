#pragma once
// Drags between the schema windows: the source list's tag names what is
// dragged (themes, property definitions, relation definitions, icons,
// classes) and the rows travel as copies inside the program, so a drop never
// changes the source list.
#include <QMimeData>
#include <QTreeWidget>

#include <functional>
#include <string>
#include <vector>

#include "client/core/records/client_records.h"

namespace kx {

inline constexpr int kListTagThemes = 101;
inline constexpr int kListTagProperties = 102;
inline constexpr int kListTagRelations = 103;
inline constexpr int kListTagIcons = 104;
inline constexpr int kListTagClasses = 105;

// The in-process MIME type of schema rows; its bytes are the tag in decimal.
inline constexpr const char* kSchemaRowsMime = "application/x-kartex-schema-rows";

class TSchemaRowsMime : public QMimeData {
    Q_OBJECT
public:
    TSchemaRowsMime(int tag, const QObject* sourceList, std::string sourceClass);
    int Tag;
    const QObject* SourceList;    // not owned; compared only
    std::string SourceClass;      // the class of the source window
    std::vector<TPropertyData> Properties;
    std::vector<TRelationData> Relations;
    std::vector<TClassData> Classes;
    std::vector<TRPL_KEY> Keys;   // themes and icons
};

// The schema rows a drop carries, or null for anything else.
const TSchemaRowsMime* SchemaRowsOf(const QMimeData* data);

// The icon key a drop from a list of icons (tag 104) carries: its selected
// item's key; empty for anything else.
TRPL_KEY DroppedIconKey(const QMimeData* data);

// A target takes rows of its own kind, or of the same list of another window
// of its own class, but not from itself.
bool AcceptsSchemaRows(const TSchemaRowsMime* rows, int targetTag, const QObject* targetList,
                       const std::string& targetClass);

// A list of schema rows that drags copies of its selected rows and takes
// the drops its window accepts.
class TSchemaRowsTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit TSchemaRowsTree(QWidget* parent = nullptr);
    // The dragged rows (null: nothing to drag).
    std::function<TSchemaRowsMime*()> MakeDrag;
    std::function<bool(const TSchemaRowsMime&)> Accepts;
    std::function<void(const TSchemaRowsMime&)> Dropped;

protected:
    void startDrag(Qt::DropActions actions) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    bool Takes(const QMimeData* data) const;
};

}  // namespace kx
