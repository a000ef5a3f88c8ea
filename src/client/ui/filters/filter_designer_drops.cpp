// Drops onto the links of the condition view: one row of a list of the
// program lands on an input as its text, on a key field as its record.
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QTimer>

#include "client/ui/filters/filter_condition_edit.h"
#include "client/ui/filters/filter_designer.h"
#include "client/ui/records_mime_data.h"
#include "common/text/str_utils.h"

namespace kx {

namespace {

// The text a dragged row gives an input: a property's name, a class's
// name, an object's class name and name; nothing for what has no name here.
std::string DroppedText(const TRecordsMimeData& records) {
    if (!records.Properties.empty()) return records.Properties[0].Name;
    if (!records.Classes.empty()) return records.Classes[0].Name;
    if (!records.Objects.empty())
        return TrimWhiteSpace(records.Objects[0].ClassName + " " + records.Objects[0].Name);
    return {};
}

}  // namespace

bool TfrmFilterDesigner::AcceptsLinkDrop(const TRecordsMimeData* records) {
    return records && records->Count() == 1 && records->SourceTag >= 101 && records->SourceTag <= 107;
}

void TfrmFilterDesigner::DropOnLink(const std::string& url, const TRecordsMimeData& records) {
    int i = 0, j = 0;
    if (!AcceptsLinkDrop(&records) || !ParseFilterLink(url, i, j) || i < 0 || i >= Template.GetConditionCount())
        return;
    TConditionItem item = Template.GetCondition(i);
    if (j < 0 || size_t(j) >= item.Fields.size()) return;
    TConditionItemField& field = item.Fields[size_t(j)];
    bool changed = false;
    if (field.Kind == cfkInput) {
        const std::string text = DroppedText(records);
        if (text.empty()) return;
        if (!records.Objects.empty() && IsListInput(item, j)) {
            // A further value of the list (or the first one of an empty list).
            SetInputValue(item, j, text, 0);
        } else {
            field.Text = text;
            field.StoredAs = 0;
        }
        changed = true;
    } else if (field.Kind == cfkKey) {
        changed = OnChoose && OnChoose(i, j, field, QPoint(0, 0), &records);
    }
    if (!changed) return;
    Template.SetCondition(i, item);
    SetModified(true);
    TimerUpdateVisual->start();
}

// --- the view's side of a drag ---

void TConditionBrowser::dragEnterEvent(QDragEnterEvent* e) {
    if (TfrmFilterDesigner::AcceptsLinkDrop(TRecordsMimeData::Of(e->mimeData())))
        e->acceptProposedAction();
    else
        e->ignore();
}

void TConditionBrowser::dragMoveEvent(QDragMoveEvent* e) {
    // Only over a link.
    if (TfrmFilterDesigner::AcceptsLinkDrop(TRecordsMimeData::Of(e->mimeData())) &&
        !anchorAt(e->position().toPoint()).isEmpty())
        e->acceptProposedAction();
    else
        e->ignore();
}

void TConditionBrowser::dropEvent(QDropEvent* e) {
    const TRecordsMimeData* records = TRecordsMimeData::Of(e->mimeData());
    const QString anchor = anchorAt(e->position().toPoint());
    if (!records || anchor.isEmpty()) {
        e->ignore();
        return;
    }
    e->acceptProposedAction();
    designer_.DropOnLink(anchor.toStdString(), *records);
}

}  // namespace kx
