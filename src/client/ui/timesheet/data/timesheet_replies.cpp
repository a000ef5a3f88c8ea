/*
 * Turns the XML of a groups or items reply into planner resources and items, row by row.
 * ReadGroups and ReadItems each pass a row body to ReadRows, which counts the rows, leaves out
 * those without access and turns an exception into a failed result. Groups have to be read before
 * items, because an item's group attribute is a zero-based position in the resource list.
 * RemoveDuplicateItems is a later pass over the filled source; its progress runs from 80 towards
 * 100, after the 0 to 80 of reading.
 */
#include "client/ui/timesheet/data/timesheet_replies.h"

#include <charconv>
#include <cmath>

#include "client/core/records/record_readers.h"
#include "common/language/language_manager.h"
#include "common/logging/logger.h"
#include "common/records/dataset_writer.h"
#include "common/text/format_text.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"
#include "common/text/time_utils.h"
#include "common/text/utf8_iter.h"
#include "common/ui/planners/sp_resources.h"
#include "common/ui/planners/sp_source.h"
#include "common/xml/xml_document.h"

namespace kx {
namespace {

constexpr int kProgressRows = 100;
constexpr std::string_view kGroupsReply = "tsGroups", kItemsReply = "tsItems";

// A row without the HAS_ACCESS column is accessible; with it, only the text 1 is, so an empty
// column hides the row.
bool HasNoAccess(const XmlNode& row) {
    const XmlNode access = row.child("HAS_ACCESS");
    return access && TrimWhiteSpace(access.text()) != "1";
}

PTreeNode DefinitionOf(const XmlNode& row, const std::vector<PTreeNode>& definitions) {
    const int64_t sid = ColumnNumber(row.attr("sid"));
    return sid >= 0 && sid < static_cast<int64_t>(definitions.size()) ? definitions[sid] : nullptr;
}

std::string Extra(const XmlNode& column) { return column.name() + "=" + TrimWhiteSpace(column.text()); }

std::string JoinedName(const std::string& className, const std::string& name) {
    return TrimWhiteSpace(className + " " + name);
}

// Reads the rows of a DATASET reply with body (row, row position) until the
// end or the first failure, which goes to the log and the result.
template <class Body>
TTimeSheetReadResult ReadRows(std::string_view reply, std::string_view name, Body&& body) {
    TTimeSheetReadResult result;
    result.Reply = std::string(name);
    try {
        const XmlDocument doc = XmlDocument::LoadMemory(reply, name);
        if (!doc.root()) throw EXmlError("no document element");
        const std::vector<XmlNode> rows = doc.root().children(kDataSetRow);
        for (const XmlNode& row : rows) {
            // Counted before the row is read, so the log names the row that failed; a failure
            // before the first row shows as row 0.
            ++result.Rows;
            if (!HasNoAccess(row) && body(row, result.Rows, static_cast<int>(rows.size()))) ++result.Added;
        }
    } catch (const std::exception& e) {
        result.Failed = true;
        result.Error = e.what();
        LogMsg(FormatText("%s: reading stopped at row %d: %s", {result.Reply, result.Rows, result.Error}));
    }
    return result;
}

// ---- groups ----

void ReadGroupColumn(const XmlNode& c, TTimeSheetGroup& g, TSPPlannerResource& r) {
    const std::string n = c.name();
    // SOL_ID also presets ClassSolId, so a CSOL_ID column has to follow it in the row to take
    // effect.
    if (n == "SOL_ID") g.SolId = g.ClassSolId = ColumnNumber(c.text());
    else if (n == "OBJECT_ID") g.ObjectId = ColumnNumber(c.text());
    else if (n == "ICON_ID") g.IconKey.ID = ColumnNumber(c.text());
    else if (n == "CSOL_ID") g.ClassSolId = ColumnNumber(c.text());
    else if (n == "CLASS_ID") g.ClassId = ColumnNumber(c.text());
    else if (n == "STATE_FLAG") g.StateFlag = static_cast<int16_t>(ColumnNumber(c.text()));
    else if (n == "SYSTEM_FLAG") g.SystemFlag = static_cast<int16_t>(ColumnNumber(c.text()));
    else if (n == "READ_ONLY") g.ReadOnly = static_cast<uint8_t>(ColumnNumber(c.text()));
    else if (n == "NAME") g.Name = c.text();
    else if (n == "CLASS_NAME") g.ClassName = c.text();
    else if (n == "FULL_PATH") g.FullPath = c.text();
    else if (n == "SHORT_NAME") r.SetShortName(c.text());
    else if (n == "COLOR") {
        g.Color = c.text();
        r.SetColor(StrToColorEx(TrimWhiteSpace(g.Color)));
    } else if (n == "NOTE") g.Note = ColumnNote(c);
    else if (n != "HAS_ACCESS") g.Extra.push_back(Extra(c));
}

void NameResource(TSPPlannerResource& r, const TTimeSheetGroup& g, const TSPPlannerResources& all) {
    std::string name = JoinedName(g.ClassName, g.Name);
    // The new resource is already in the list with its record, so it counts itself: the first
    // "Room A" gives 1 and stays plain, the second gives 2 and becomes "Room A (2)".
    const int alike = CountResourcesNamed(all, name);
    if (alike > 1) name += " (" + std::to_string(alike) + ")";
    r.SetName(name);
    // Cuts by characters, not bytes, so a multi-byte letter is not split: "Meeting" gives "Mee.".
    // A name of up to three characters leaves the short name empty.
    if (r.ShortName().empty() && Utf8Length(name) > 3) r.SetShortName(name.substr(0, Utf8PrefixBytes(name, 3)) + ".");
}

// ---- items ----

TDateTime Seconds(int n) { return n / 86400.0; }

bool IsWholeDay(TDateTime start, TDateTime end) {
    // Rounded to milliseconds, because the difference of two day fractions may be slightly off.
    // Two days from midnight do not count as a whole day.
    return TimeOfDayMs(start) == 0 && std::llround((end - start) * kMSecsPerDay) == kMSecsPerDay;
}

// Holds the times until all columns are read, since start and end may come in either order and
// SetItemTimes needs both.
struct TItemRow {
    TTSPlanItem& Item;
    TDateTime Start = 0, End = 0;
};

void ReadItemColumn(const XmlNode& c, TItemRow& row) {
    TTSPlanItem& i = row.Item;
    const std::string n = c.name();
    auto number = [&] { return ColumnNumber(c.text()); };
    if (n == "SOL_ID") i.Key.DbID = i.ClassSolId = number();
    else if (n == "OBJECT_ID") i.Key.ID = number();
    else if (n == "ICON_ID") i.IconKey.ID = number();
    else if (n == "CSOL_ID") i.ClassSolId = number();
    else if (n == "CLASS_ID") i.ClassId = number();
    else if (n == "SOURCE_DB") i.SourceDb = number();
    else if (n == "SOURCE_ID") i.SourceId = number();
    else if (n == "TARGET_DB") i.TargetDb = number();
    else if (n == "TARGET_ID") i.TargetId = number();
    else if (n == "STATE_FLAG") i.StateFlag = static_cast<int16_t>(number());
    else if (n == "SYSTEM_FLAG") i.SystemFlag = static_cast<int16_t>(number());
    else if (n == "TITLE") {
        i.InitText(c.text());
        // Set even for an empty title, so such an item keeps it and does not get the joined class
        // name and name.
        i.TitleGiven = 1;
    } else if (n == "NAME") i.Name = c.text();
    else if (n == "CLASS_NAME") i.ClassName = c.text();
    else if (n == "FULL_PATH") i.FullPath = c.text();
    else if (n == "COLOR") {
        i.ColorText = TrimWhiteSpace(c.text());
        // An empty COLOR means no colour; without the column the text stays "white" and the item's
        // colour is not set here.
        i.SetColor(i.ColorText.empty() ? clNone : StrToColorEx(i.ColorText));
    } else if (n == "NOTE") i.Note = ColumnNote(c);
    else if (n == "TIME_FROM") row.Start = ColumnDateTime(c.text());
    else if (n == "TIME_TO") row.End = ColumnDateTime(c.text());
    else if (n == "READ_ONLY") i.SetLocked(number() != 0);
    else if (n == "REMINDER") i.Reminder = number() != 0;
    else if (n == "ANY_REMINDER") i.AnyReminder = number() != 0;
    else if (n == "MARK") i.SetBarStyle(BarStyleOfMark(c.text()));
    else if (n != "HAS_ACCESS") i.Extra.push_back(Extra(c));
}

// An end after the start stands (a whole day from midnight is all-day);
// without one a timed item lasts a second and a date a whole day.
void SetItemTimes(TTSPlanItem& i, TDateTime start, TDateTime end) {
    i.SetStartTime(start);
    if (end > start) {
        i.SetEndTime(end);
        if (IsWholeDay(start, end)) i.SetAllDay(true);
        return;
    }
    // A missing TIME_TO leaves the end at 0, and an end equal to the start lands here too. Start
    // 45000.5 then ends at 45000.5 + 1/86400, start 45000 at 45001.
    i.NoEnd = 1;
    if (TimeOfDayMs(start) != 0) {
        i.SetEndTime(start + Seconds(1));
        return;
    }
    i.SetAllDay(true);
    i.SetEndTime(start + 1);
}

void ReadItemRow(const XmlNode& row, TTSPlanItem& i, const TItemsReading& to) {
    if (to.Resources && to.Resources->Count() > 0) {
        const int64_t group = ColumnNumber(row.attr("group"));
        if (group >= 0 && group < to.Resources->Count()) i.SetResourceItem(&to.Resources->Items(group));
    }
    i.Definition = DefinitionOf(row, to.Definitions);
    i.Stamp = DotStrToFloat(row.attr("lump"));
    TItemRow values{i};
    for (const XmlNode& c : row.children()) ReadItemColumn(c, values);
    // Icons, title and times wait until here because they need columns that may come anywhere in
    // the row.
    if (!i.IconKey.IsEmpty() && to.IconIndex) {
        const int image = to.IconIndex(i.IconKey);
        if (image >= 0) i.Icons().Add(image);
    }
    if (i.Reminder) i.Icons().AddState(1);
    if (i.AnyReminder) i.Icons().AddState(2);
    if (!i.TitleGiven) i.InitText(JoinedName(i.ClassName, i.Name));
    SetItemTimes(i, values.Start, values.End);
}

int Percent(double value) { return static_cast<int>(std::lround(value)); }

// One change notice of a source or a resource list, however the work ends.
template <class T>
struct TUpdateBracket {
    explicit TUpdateBracket(T& t) : target(t) { target.BeginUpdate(); }
    ~TUpdateBracket() { target.EndUpdate(); }
    // A copy would end the same update twice.
    TUpdateBracket(const TUpdateBracket&) = delete;
    TUpdateBracket& operator=(const TUpdateBracket&) = delete;
    T& target;
};

}  // namespace

std::string TTimeSheetReadResult::Message() const {
    if (!Failed) return {};
    if (Reply == kGroupsReply) return LangFormat("STR_TSGROUPSREADFAILED", {Added}, "");
    return LangFormat("STR_TSITEMSREADFAILED", {Added}, "");
}

uint8_t BarStyleOfMark(std::string_view mark) {
    const std::string_view text = TrimWhiteSpaceView(mark);
    int value = -1;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole trimmed text has to be a number: " 1 " gives 4, while "1x", "+1" and an empty mark
    // give 2.
    if (ec != std::errc() || end != text.data() + text.size()) return 2;
    switch (value) {
    case 0: return 0;
    case 1: return 4;
    case 2: return 1;
    case 3: return 5;
    case 5: return 3;
    default: return 2;
    }
}

int CountResourcesNamed(const TSPPlannerResources& resources, std::string_view name) {
    int count = 0;
    for (int i = 0; i < resources.Count(); ++i) {
        const TTimeSheetGroup* g = GroupOfResource(&resources.Items(i));
        // Compares the records, not the resource names, so a suffix already given does not hide a
        // namesake.
        if (g && SameTextUser(JoinedName(g->ClassName, g->Name), name)) ++count;
    }
    return count;
}

TTimeSheetReadResult ReadGroups(std::string_view reply, TGroupsReading& to) {
    TUpdateBracket update(to.Resources);
    return ReadRows(reply, kGroupsReply, [&](const XmlNode& row, int, int) {
        auto group = std::make_unique<TTimeSheetGroup>();
        group->Definition = DefinitionOf(row, to.Definitions);
        TSPPlannerResource& r = to.Resources.Add();
        // Linked before NameResource runs, which finds the record through Data when it counts. The
        // list then takes ownership; moving the pointer leaves the record's address unchanged.
        r.Data = group.get();
        to.Groups.push_back(std::move(group));
        TTimeSheetGroup& g = *to.Groups.back();
        try {
            for (const XmlNode& c : row.children()) ReadGroupColumn(c, g, r);
        } catch (...) {
            // A row read in part is no group.
            to.Resources.Delete(to.Resources.Count() - 1);
            // The resource goes first, so it never points to a freed record; the rethrow makes
            // ReadRows stop with the earlier rows kept.
            to.Groups.pop_back();
            throw;
        }
        if (to.IconIndex) r.SetImageIndex(to.IconIndex(g.IconKey));
        NameResource(r, g, to.Resources);
        return true;
    });
}

TTimeSheetReadResult ReadItems(std::string_view reply, TItemsReading& to) {
    TUpdateBracket update(to.Source);
    TTimeSheetReadResult result = ReadRows(reply, kItemsReply, [&](const XmlNode& row, int position, int rows) {
        TSPPlanItem* added = to.Source.Add();
        auto* item = dynamic_cast<TTSPlanItem*>(added);
        try {
            if (!item) throw EKxError("the planner source does not make time sheet items");
            ReadItemRow(row, *item, to);
        } catch (...) {
            delete added;
            throw;
        }
        // Reported at multiples of 100: row 100 of 400 gives 20. A row without access never gets
        // here, so its report is left out.
        if (position % kProgressRows == 0 && to.Progress) to.Progress(Percent(80.0 * position / rows));
        return true;
    });
    // Reached after a failed read too, because ReadRows returns the failure, so the rows kept are
    // marked as well.
    to.Source.MarkAllSaved();
    return result;
}

int RemoveDuplicateItems(TSPCustomSource& source, const TTimeSheetProgress& progress) {
    TUpdateBracket update(source);
    const int count = source.Count();
    int deleted = 0;
    // Runs from the end, so a deletion does not shift the items still to be checked, and the first
    // of a run of equal items remains. Only neighbours are compared: equal items with a different
    // one between them both stay.
    for (int i = count - 1; i >= 1; --i) {
        // With 400 items, i = 300 gives 80 + 20 * 100 / 400 = 85.
        if (i % kProgressRows == 0 && progress) progress(Percent(80 + 20.0 * (count - i) / count));
        auto* a = dynamic_cast<TTSPlanItem*>(source.Items(i));
        auto* b = dynamic_cast<TTSPlanItem*>(source.Items(i - 1));
        if (!a || !b) continue;
        if (a->StartTime() == b->StartTime() && a->EndTime() == b->EndTime() && a->Key == b->Key &&
            a->Resource() == b->Resource()) {
            source.DeleteItem(a);
            ++deleted;
        }
    }
    return deleted;
}

}  // namespace kx
