#pragma once
// The time sheet template (kind 8, root TIMESHEET): the statements that give
// the planner's groups and items, the statements and forms used to change
// them, the view and date the window opens with, the item hint and the
// parameters the user fills in before loading.
#include <string>
#include <string_view>

#include "common/records/rpl_key.h"
#include "common/templates/reports/query_param.h"
#include "common/templates/template.h"
#include "common/text/date_time.h"

namespace kx {

// Definition part kinds: the element names by kind 0..13.
inline constexpr int kTimeSheetDefinitionKinds = 14;
std::string_view TimeSheetDefinitionName(int kind);

class TTimeSheetTemplate : public TTemplate {
public:
    int GetGroupSelectCount() const;
    int GetGroupInsertCount() const;
    int GetItemSelectCount() const;
    int GetItemInsertCount() const;
    // The statement at index (0-based) and its element; empty and null
    // when there is none.
    std::string GetGroupSelect(int index, XmlNode* element = nullptr) const;
    std::string GetGroupInsert(int index, XmlNode* element = nullptr) const;
    std::string GetItemSelect(int index, XmlNode* element = nullptr) const;
    std::string GetItemInsert(int index, XmlNode* element = nullptr) const;
    // Raise ETemplateError "No template kind specified." without a root.
    XmlNode AddGroupSelect(std::string_view text);
    XmlNode AddGroupInsert(std::string_view text);
    XmlNode AddItemSelect(std::string_view text);
    XmlNode AddItemInsert(std::string_view text);

    // A child named by the kind under parent, text as CDATA; nothing (null)
    // when parent is null.
    XmlNode AddDefinitionPart(int kind, XmlNode parent, std::string_view text);
    // The trimmed CDATA of parent's first child of that kind.
    std::string GetDefinitionPart(const XmlNode& parent, int kind) const;

    std::string GetStyleAttribute(std::string_view name) const;
    void SetStyleAttribute(std::string_view name, std::string_view value, bool remove);
    int GetView() const;
    void SetView(int view);
    std::string GetInitDate() const;
    void SetInitDate(std::string_view text);
    int GetRangeMode() const;
    void SetRangeMode(bool on);
    std::string GetHint() const;
    void SetHint(std::string_view text);

    // The PARAMETER whose name attribute equals name (any characters) is
    // rewritten, else one is appended.
    void SetParameter(std::string_view name, TQueryParam& param);
    TQueryParamList GetParameters() const;

private:
    int count(std::string_view path) const;
    std::string statement(std::string_view path, int index, XmlNode* element) const;
    XmlNode addStatement(std::string_view container, std::string_view name, std::string_view text);
    XmlNode style() const;
};

// View names: 0 "", 1 "day", 2 "week", 3 "month", 4 "year", 5 "timeline",
// 6 "sheet". Case ignored; anything else is 0.
int ViewFromText(std::string_view text);
std::string_view TimeSheetViewName(int view);
// "$TODAY" .. "$PASTYEAR" (exact case) as 0..9; -1 otherwise.
int IndexOfDateMacro(std::string_view text);
// The macro of an index 0..9; empty for another number.
std::string_view TimeSheetDateMacro(int index);
// The initial date: a wire date-time or a date macro; "" or an unknown macro
// give now; an unreadable date gives 0.
TDateTime DateFromInitText(std::string_view text, TDateTime now);
TDateTime DateFromInitText(std::string_view text);

// The form text of GROUP_FORM and ITEM_FORM:
// flag[,location,user,name][?parameters].
struct TTimeSheetForm {
    bool UseForm = false;
    std::string Location, User, Name, Params;
};
TTimeSheetForm ParseTimeSheetForm(std::string_view text);
std::string TimeSheetFormText(const TTimeSheetForm& form);

// An INSERT text: name=value header lines, optionally "///" and the
// creating statement (trimmed).
struct TTimeSheetInsert {
    std::string Header;
    std::string Statement;
    bool HasStatement = false;
};
TTimeSheetInsert SplitTimeSheetInsert(std::string_view text);

bool KeyIsEmpty(const TRPL_KEY& key);
bool KeysEqual(const TRPL_KEY& a, const TRPL_KEY& b);
// "db,id", each part a decimal integer or 0; no comma gives 0,0.
TRPL_KEY ParseKeyPair(std::string_view text);

}  // namespace kx
