// Saving a changed item: the statements of what changed (group, text, time,
// in that order) go to the server as one tsItemUpdate; a change without a
// statement stays on the client, a group change without one snaps back.
#include <cmath>

#include "client/ui/timesheet/editors/timesheet_editors.h"
#include "client/ui/timesheet/items/timesheet_item_queue.h"
#include "client/ui/timesheet/items/timesheet_item_request.h"
#include "client/ui/timesheet/timesheet_window.h"
#include "common/language/language_manager.h"
#include "common/text/str_utils.h"
#include "common/ui/planners/sp_resources.h"
#include "common/ui/planners/timeline/sp_timeline_planner.h"

namespace kx {

namespace {

constexpr int kItemUpdText = 8, kItemUpdTime = 9, kItemChngGroup = 10;

bool HasTimeOfDay(TDateTime value) { return value != std::floor(value); }

// The typed text: NAME is what follows the class name, the shown text the
// class name and NAME.
void SplitTypedText(TTSPlanItem& item) {
    const std::string typed = item.Text();
    if (!item.ClassName.empty() && typed.compare(0, item.ClassName.size(), item.ClassName) == 0)
        item.Name = TrimWhiteSpace(typed.substr(item.ClassName.size()));
    else
        item.Name = typed;
    item.InitText(TrimWhiteSpace(item.ClassName + " " + item.Name));
}

// A moved all-day item with a time of day is no longer all-day; an item
// without an end gets one when its end is dragged past a mere instant.
void TakeNewTimes(TTSPlanItem& item) {
    const TDateTime start = item.StartTime(), end = item.EndTime();
    if (item.AllDay() && (HasTimeOfDay(start) || HasTimeOfDay(end))) item.InitAllDay(false);
    const TDateTime span = end - start;
    if (item.NoEnd && span > 1.5 / 86400 && std::fabs(span - 1) > 1e-9) {
        item.NoEnd = 0;
        item.InitAllDay(false);
    }
}

// The name the text statement stores: the title itself when the item has
// its own TITLE column, else NAME.
std::string StoredName(const TTSPlanItem& item) {
    return TrimWhiteSpace(item.TitleGiven ? item.Text() : item.Name);
}

}  // namespace

// An item is never stored without a name: the whole change goes back and the
// user reads why, as a form posting an empty name does.
void TfrmTimeSheet::RefuseEmptyName(TTSPlanItem& item, const TTSDataToRevert& revert) {
    Reverting = true;
    revert.PutBack(item);
    Reverting = false;
    PostMessageText(1, LangConst("MT_VALID_OBJECT_NAME", "Název objektu musí být vyplněn."), {});
}

TSPPlannerResource* TfrmTimeSheet::FindResource(const std::string& name) const {
    TSPPlannerResources& resources = plTimeLine->Resources();
    for (int i = 0; i < resources.Count(); ++i)
        if (resources.Items(i).Name() == name) return &resources.Items(i);
    return nullptr;
}

bool TfrmTimeSheet::AppendItemStatement(const TTSPlanItem& item, int kind, std::string& statement) const {
    const std::string text = TTimeSheetEditors::ChildText(static_cast<PVirtualNode>(item.Definition), kind);
    if (TrimWhiteSpace(text).empty()) return false;
    AppendStatement(statement, text);
    return true;
}

void TfrmTimeSheet::plSourceItemSave(TSPPlanItem* planItem) {
    auto* item = dynamic_cast<TTSPlanItem*>(planItem);
    if (!item || !Connection || Reverting) return;
    const uint16_t changes = item->GetChanges();
    if (changes == 0) return;
    std::string statement;
    std::unique_ptr<TTSDataToRevert> revert;
    if (changes & (chText | chEndTime | chStartTime | chResource)) {
        revert = std::make_unique<TTSDataToRevert>();
        revert->Take(*item);
    }
    if (changes & chColor) item->ColorText = item->Color() == clNone ? std::string() : ColorToHtml(ColorToRGB(item->Color()));
    if (changes & chResource) {
        item->SetResourceItem(FindResource(item->Resource()));
        if (!AppendItemStatement(*item, kItemChngGroup, statement)) {
            item->SetResourceItem(revert->Values.ResourceItem());
            item->SetResource(revert->Values.Resource());
        }
    }
    if (changes & chText) {
        if (!item->TitleGiven) SplitTypedText(*item);
        if (StoredName(*item).empty()) return RefuseEmptyName(*item, *revert);
        AppendItemStatement(*item, kItemUpdText, statement);
    }
    if (changes & (chStartTime | chEndTime)) {
        TakeNewTimes(*item);
        AppendItemStatement(*item, kItemUpdTime, statement);
    }
    if (statement.empty()) return;
    TItemRequest request{Editors->Params, statement, RangeMode, &plTimeLine->Resources()};
    request.Item = item;
    std::string document = WriteItemRequest(request);
    if (document.empty()) return;
    QueueItemRequest({TItemRequestKind::Update, std::move(document), {}, LangConst("PG_UPDATINGRECORD"), item,
                      std::move(revert)});
}

}  // namespace kx
