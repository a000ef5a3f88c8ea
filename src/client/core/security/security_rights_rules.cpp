/*
 * Applies the rules for editing rights: what a click on one letter does to the others, when an
 * item counts as changed, and which parameters request a reload. A right is 0 or 1, and 2 in cell
 * values means the class rights lock it. An item's State is 0 for nothing to send, 1 for changed,
 * 2 for new and 3 for deleted. Edits go through FindOrAddSecItem, so a record gets an item only
 * once it is edited.
 */
#include "client/core/security/security_rights_rules.h"

namespace kx {
namespace {

// Indexed by the numeric value of the kind, so the order must follow the enum.
constexpr std::string_view kSecTableNames[] = {"class", "prop", "rel", "template", "solution", "object"};

std::string_view SecTableName(TSecurityTableType kind) { return kSecTableNames[static_cast<int>(kind)]; }

bool HasFourSecRights(TSecurityTableType kind) {
    return kind == TSecurityTableType::Class || kind == TSecurityTableType::Object;
}

// Sets letter i unless it is locked.
void SetSecRight(TSecRights& rights, const std::array<bool, 4>& locked, int i, int value) {
    if (!locked[i]) rights[i] = value;
}

void ToggleFourRights(TSecRights& r, int n, const std::array<bool, 4>& locked) {
    enum { S, U, I, M };
    r[n] = r[n] == 1 ? 0 : 1;
    const bool on = r[n] == 1;
    switch (n) {
    case S:
        if (!on) SetSecRight(r, locked, U, 0), SetSecRight(r, locked, I, 0), SetSecRight(r, locked, M, 0);
        break;
    case U:
    case M:
        if (on) SetSecRight(r, locked, S, 1);
        else SetSecRight(r, locked, I, 0);
        break;
    case I:
        if (on) SetSecRight(r, locked, S, 1), SetSecRight(r, locked, U, 1), SetSecRight(r, locked, M, 1);
        break;
    }
}

TSecRightsItem& FindOrAddSecItem(TSecRightsTable& rights, TSecurityTableType kind, int solId, int id,
                              std::string_view owner) {
    const std::string key = RightsKeyOf(kind, solId, id, owner);
    auto found = rights.find(key);
    if (found != rights.end()) return *found->second;
    auto item = NewRightsItem(kind);
    item->SolId = solId;
    item->Id = kind == TSecurityTableType::Solution ? 0 : id;
    item->UserName = std::string(owner);
    // A record without an item counts as having the default rights, so the first edit has to start
    // from them.
    item->Rights = DefaultRights(kind);
    item->State = 2;
    // The item lives on the heap, so the reference holds while the table grows, until the item is
    // erased.
    return *rights.emplace(key, std::move(item)).first->second;
}

}  // namespace

TSecRights DefaultRights(TSecurityTableType kind) {
    // Solutions are closed unless granted, the other kinds open unless withdrawn. Slots past the
    // kind's count stay 0 and are not compared.
    const int value = kind == TSecurityTableType::Solution ? 0 : 1;
    TSecRights rights{};
    for (int i = 0; i < SecurityRightsCount(kind); ++i) rights[i] = value;
    return rights;
}

bool IsDefaultRights(TSecurityTableType kind, const TSecRights& rights) {
    const TSecRights defaults = DefaultRights(kind);
    for (int i = 0; i < SecurityRightsCount(kind); ++i)
        if (rights[i] != defaults[i]) return false;
    return true;
}

void NormaliseRightsItem(TSecRightsItem& item) {
    if (!IsDefaultRights(item.Type, item.Rights)) return;
    // A new item at the defaults needs no record at all, while a stored one has to be deleted;
    // states 0 and 3 stay.
    if (item.State == 2) item.State = 0;
    else if (item.State == 1) item.State = 3;
}

void ToggleRights(TSecurityTableType kind, TSecRights& rights, int n, const std::array<bool, 4>& locked) {
    if (n < 0 || n >= SecurityRightsCount(kind) || locked[n]) return;
    if (HasFourSecRights(kind)) return ToggleFourRights(rights, n, locked);
    rights[n] = rights[n] == 1 ? 0 : 1;
    // With two rights the second depends on the first: clearing the first clears the second, and
    // setting the second sets the first.
    if (SecurityRightsCount(kind) == 2) {
        if (n == 0 && rights[0] == 0) rights[1] = 0;
        if (n == 1 && rights[1] == 1) rights[0] = 1;
    }
}

// Works on a copy, so the 2 that marks a locked letter does not get into the item itself.
TSecRights RightsCellValues(TSecurityTableType kind, const TSecRightsItem* item, const TSecRightsItem* classRight) {
    TSecRights values = item ? item->Rights : DefaultRights(kind);
    if (kind == TSecurityTableType::Object && classRight)
        for (int i = 0; i < 4; ++i)
            if (classRight->Rights[i] != 1) values[i] = 2;
    return values;
}

bool ToggleRightInTable(TSecRightsTable& rights, TSecurityTableType kind, int solId, int id,
                        std::string_view owner, int n, const TSecRightsItem* classRight) {
    std::array<bool, 4> locked{};
    if (kind == TSecurityTableType::Object && classRight)
        for (int i = 0; i < 4; ++i) locked[i] = classRight->Rights[i] != 1;
    // Tested before the item is looked up, so a refused click does not leave a new item in the
    // table.
    if (n < 0 || n >= SecurityRightsCount(kind) || locked[n]) return false;
    TSecRightsItem& item = FindOrAddSecItem(rights, kind, solId, id, owner);
    ToggleRights(kind, item.Rights, n, locked);
    // A stored item marked as deleted becomes changed again when it is toggled away from the
    // defaults.
    if (item.State != 2) item.State = 1;
    if (IsDefaultRights(kind, item.Rights)) {
        if (item.State == 2) rights.erase(RightsKeyOf(kind, solId, id, owner));
        else item.State = 3;
    }
    return true;
}

void StoreCellRights(TSecRightsTable& rights, TSecurityTableType kind, int solId, int id, std::string_view owner,
                     const TSecRights& values) {
    TSecRightsItem& item = FindOrAddSecItem(rights, kind, solId, id, owner);
    // A 2 is a lock mark and not a value, so the item keeps its own right there. Items back at the
    // defaults are not removed here; NormaliseRightsItem deals with them on writing.
    for (int i = 0; i < SecurityRightsCount(kind); ++i)
        if (values[i] != 2) item.Rights[i] = values[i];
    if (item.State != 2) item.State = 1;
}

// Solution 4 with class key 4 and 15 gives SOL_ID=4,"scope=key","class=4,15"; the quotes keep the
// comma of the key inside one parameter.
std::string RightsParams(int solId, TSecurityTableType kind, const TRPL_KEY& key) {
    return "SOL_ID=" + std::to_string(solId) + ",\"scope=key\",\"" + std::string(SecTableName(kind)) + "=" +
           std::to_string(key.DbID) + "," + std::to_string(key.ID) + "\"";
}

std::string RequestParams(int solId, const TSecReloadRequest& request) {
    if (solId == 0) return "\"kind=solutions\"";
    std::string text = "SOL_ID=" + std::to_string(solId);
    using Scope = TSecReloadRequest::Scope;
    if (request.scope == Scope::Row) {
        const bool twoPart =
            request.kind == TSecurityTableType::Class || request.kind == TSecurityTableType::Template;
        // Kinds with a single number send 0 first: property 15 gives prop=0,15 and solution 3
        // gives solution=0,3.
        const int first = twoPart ? request.rowSolId : 0;
        const int second = twoPart ? request.rowId
                                   : (request.kind == TSecurityTableType::Solution ? request.rowSolId : request.rowId);
        return text + ",\"scope=key\",\"" + std::string(SecTableName(request.kind)) + "=" + std::to_string(first) +
               "," + std::to_string(second) + "\"";
    }
    static constexpr std::string_view kPageKinds[] = {"classes", "props", "rels", "templates", "solutions"};
    // Objects have no entry in kPageKinds, so they must be kept from indexing it; their page asks
    // for all five kinds, like the remaining scopes.
    if (request.scope == Scope::Page && request.kind != TSecurityTableType::Object)
        return text + ",\"kind=" + std::string(kPageKinds[static_cast<int>(request.kind)]) + "\"";
    return text + ",\"kind=classes,props,rels,templates,solutions\"";
}

}  // namespace kx
