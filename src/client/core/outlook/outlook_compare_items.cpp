// The item helpers of the comparison: new items, keys and times, display
// texts, the database value codes and the join grades.
#include "client/core/outlook/outlook_compare.h"

#include "common/text/str_utils.h"
#include "common/text/text_case.h"
#include "common/text/whole_number.h"

namespace kx {

namespace {

std::string TrimBlanks(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

int ContactGrade(const TContactItem& a, const TContactItem& b) {
    if (IsCompanyOnlyContact(a) && IsCompanyOnlyContact(b)) {
        if (SameTextUser(a.CompanyName, b.CompanyName)) return 1;
        if (a.OrganizationalIDNumber.empty() || a.OrganizationalIDNumber != b.OrganizationalIDNumber) {
            const std::string la = LowerCaseUser(a.CompanyName), lb = LowerCaseUser(b.CompanyName);
            return (la.rfind(lb, 0) == 0 || lb.rfind(la, 0) == 0) ? 2 : 0;
        }
        return 2;
    }
    const auto full = [](const TContactItem& c) {
        return TrimBlanks(c.Title + " " + c.FirstName + " " + c.LastName + " " + c.Suffix);
    };
    if (SameTextUser(full(a), full(b))) return 1;
    if (SameTextUser(a.FirstName + " " + a.LastName, b.FirstName + " " + b.LastName)) return 2;
    if (!a.GovernmentIDNumber.empty() && a.GovernmentIDNumber == b.GovernmentIDNumber) return 2;
    return 0;
}

template <class Item>
int SubjectGrade(const Item& a, const Item& b, TDateTime Item::*start) {
    if (!SameTextUser(a.Subject, b.Subject)) return 0;
    return a.*start == b.*start ? 1 : 2;
}

}  // namespace

bool IsCompanyOnlyContact(const TContactItem& c) {
    return !c.CompanyName.empty() && c.FirstName.empty() && c.LastName.empty();
}

TSyncItem NewSyncItem(int kind) {
    switch (kind) {
        case oskContact: return TContactItem{};
        case oskTask: return TTaskItem{};
        case oskAppointment: return TAppointmentItem{};
        case oskInbox:
        case oskSentMail: return TMailItem{};
        default: return std::monostate{};
    }
}

TRPL_KEY SyncItemKey(const TSyncItem& item) {
    return std::visit(
        [](const auto& i) -> TRPL_KEY {
            if constexpr (std::is_same_v<std::decay_t<decltype(i)>, std::monostate>) return {};
            else return i.Key;
        },
        item);
}

TDateTime SyncItemLastSync(const TSyncItem& item) {
    return std::visit(
        [](const auto& i) -> TDateTime {
            using T = std::decay_t<decltype(i)>;
            if constexpr (std::is_same_v<T, std::monostate> || std::is_same_v<T, TMailItem>) return 0;
            else return i.LastSync;
        },
        item);
}

std::string ContactDisplayName(const TContactItem& c) {
    if (c.CompanyName.empty() || !c.FirstName.empty() || !c.LastName.empty())
        return TrimBlanks(c.Title + " " + c.FirstName + " " + c.LastName + " " + c.Suffix);
    return c.CompanyName;
}

std::string SyncItemDisplayText(const TSyncItem& item) {
    if (const auto* contact = std::get_if<TContactItem>(&item)) return ContactDisplayName(*contact);
    return std::visit(
        [](const auto& i) -> std::string {
            using T = std::decay_t<decltype(i)>;
            if constexpr (std::is_same_v<T, std::monostate> || std::is_same_v<T, TContactItem>) return {};
            else return i.Subject;
        },
        item);
}

int GenderFromCode(std::string_view text) {
    switch (WholeNumberOr(text, -1)) {
        case 0: return 2;
        case 1: return 1;
        default: return 0;
    }
}

int TaskStatusFromCode(std::string_view text) {
    switch (WholeNumberOr(text, 0)) {
        case 1: return 2;
        case 2: return 3;
        case 3: return 4;
        case 4: return 1;
        default: return 0;
    }
}

int ImportanceFromCode(std::string_view text) {
    const int code = WholeNumberOr(text, 0);
    return code == 0 ? 0 : code == 2 ? 2 : 1;
}

int BusyStatusFromCode(std::string_view text) {
    switch (WholeNumberOr(text, 0)) {
        case 0: return 1;
        case 1: return 0;
        case 3: return 3;
        default: return 2;
    }
}

int JoinMatchGrade(const TSyncItem& a, const TSyncItem& b) {
    if (a.index() != b.index()) return 0;
    if (const auto* ca = std::get_if<TContactItem>(&a)) return ContactGrade(*ca, std::get<TContactItem>(b));
    if (const auto* ta = std::get_if<TTaskItem>(&a))
        return SubjectGrade(*ta, std::get<TTaskItem>(b), &TTaskItem::StartDate);
    if (const auto* pa = std::get_if<TAppointmentItem>(&a))
        return SubjectGrade(*pa, std::get<TAppointmentItem>(b), &TAppointmentItem::Start);
    return 0;
}

}  // namespace kx
