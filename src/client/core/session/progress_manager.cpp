/*
 * Tracks running work as items that carry a state, a text and a percentage, and folds them into
 * one summary per manager. BeginProgress creates an item, UpdateProgress changes it under the
 * rules of IsValidTransition, and an item that reaches None, there or through EndProgress, is
 * freed. Managers form a tree of borrowed pointers: events climb from the manager that owns an
 * item through Fire, while GetState, GetText and GetPercent read downwards through the children.
 * Callers hold plain pointers that die with the item.
 */
#include "client/core/session/progress_manager.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "common/language/language_manager.h"
#include "common/logging/kx_assert.h"

namespace kx {

namespace {

// Borrowed, and null until SetMainProgressManager is called.
TProgressManager* gMainProgressManager = nullptr;

struct StateInfo {
    const char* Name;
    const char* Default;
    int Rank;  // merge priority
};

// Indexed by the numeric value of TProgressState, so the rows must keep the order of the enum.
// Name also completes the language key: Process is looked up as STR_PROGRESS_Process.
constexpr std::array<StateInfo, 6> kStates{{{"NoChange", "", 0},
                                            {"None", "Připraven", 0},
                                            {"Process", "Pracuji", 2},
                                            {"OpenProcess", "Čekám", 1},
                                            {"Cancel", "Storno", 3},
                                            {"Closing", "Zavírání", 4}}};

const StateInfo& StateInfoOf(TProgressState state) {
    const auto index = static_cast<size_t>(state);
    KxAssert(index < kStates.size(), "progress state out of range");
    return kStates[index];
}

// Uses the same key as ProgressStateText(None), but with a single space as the default instead of
// a word.
std::string NoItemsText() {
    return LangConst("STR_PROGRESS_None", " ");
}

std::string MultipleText(int count) {
    return LangFormat("STR_PROGRESS_MULTIPLE", {count}, "%d procesy");
}

}  // namespace

bool IsValidTransition(TProgressState from, TProgressState to) {
    using S = TProgressState;
    // Called only for their range check; the results are not used.
    StateInfoOf(from);
    StateInfoOf(to);
    // Repeating a state is allowed, so an update may touch only percent or text; None is final.
    if (from == to) return from != S::None;
    switch (from) {
        case S::NoChange: return to == S::None || to == S::Process || to == S::OpenProcess || to == S::Cancel;
        case S::None: return false;
        case S::Process: return to == S::None || to == S::OpenProcess || to == S::Cancel || to == S::Closing;
        case S::OpenProcess: return to == S::None || to == S::Process || to == S::Cancel || to == S::Closing;
        case S::Cancel: return to == S::None || to == S::Closing;
        case S::Closing: return to == S::None;
    }
    return false;
}

std::string ProgressStateText(TProgressState state) {
    const StateInfo& info = StateInfoOf(state);
    return LangConst(std::string("STR_PROGRESS_") + info.Name, info.Default);
}

// NoChange counts as None, and on equal ranks the first argument stays. Process (2) and
// OpenProcess (1) give Process in either order.
TProgressState MergeState(TProgressState a, TProgressState b) {
    if (a == TProgressState::NoChange) a = TProgressState::None;
    if (b == TProgressState::NoChange || b == TProgressState::None) return a;
    return StateInfoOf(b).Rank > StateInfoOf(a).Rank ? b : a;
}

TProgressRec* TBaseProgressManager::GetItem(int index) const {
    KxAssert(index >= 0 && index < GetCount(), "progress item index out of range");
    return items_[static_cast<size_t>(index)].get();
}

TProgressState TBaseProgressManager::OwnState() const {
    TProgressState state = TProgressState::None;
    for (const auto& item : items_) {
        state = MergeState(state, item->State);
        // Nothing outranks Closing, so later items cannot change the result.
        if (state == TProgressState::Closing) break;
    }
    return state;
}

TProgressState TBaseProgressManager::GetState() const {
    return OwnState();
}

std::string TBaseProgressManager::GetText() const {
    if (items_.empty()) return NoItemsText();
    if (items_.size() == 1) return ProgressStateText(items_.front()->State);
    return MultipleText(GetCount());
}

// Multiplies the fractions instead of averaging them: two items at 50 give 0.5 * 0.5, so 25. With
// no items the result is -1, which stays distinct from work at 0.
int TBaseProgressManager::GetPercent() const {
    if (items_.empty()) return -1;
    double product = 1.0;
    for (const auto& item : items_) product *= item->Percent / 100.0;
    return static_cast<int>(std::lround(product * 100.0));
}

bool TBaseProgressManager::BeginProgress(TProgressRec*& item, int tag, const std::string& text,
                                         TProgressState state, const std::string& ownerName) {
    KxAssert(state == TProgressState::Process || state == TProgressState::OpenProcess ||
                 state == TProgressState::Cancel,
             "progress begins in Process, OpenProcess or Cancel");
    auto rec = std::make_unique<TProgressRec>();
    rec->OwnerName = ownerName.empty() ? OwnerName : ownerName;
    rec->Text = text;
    rec->State = state;
    rec->Tag = tag;
    // Set before the create event, so a listener that looks at the caller's pointer already finds
    // the item. The record keeps its address when items_ grows, since only the unique_ptr moves.
    item = rec.get();
    items_.push_back(std::move(rec));
    DoProgressCreate(item);
    return true;
}

void TBaseProgressManager::UpdateProgress(TProgressRec* item, int percent, TProgressState state,
                                          const std::string& text) {
    if (!FindItem(item)) return;
    if (state != TProgressState::NoChange) {
        // Checked before the first write, so a refused change leaves state, percent and text as
        // they were. Cancel to Process raises "UpdateProgress 4 2".
        if (!IsValidTransition(item->State, state))
            throw EBPM_InvalidState("UpdateProgress " + std::to_string(static_cast<int>(item->State)) + " " +
                                    std::to_string(static_cast<int>(state)));
        item->State = state;
    }
    // A negative percent keeps the old one. Above 100 the value wraps: 130 becomes 30 and 200
    // becomes 0.
    if (percent >= 0) item->Percent = percent <= 100 ? percent : percent % 100;
    if (!text.empty()) item->Text = text;
    const bool ended = item->State == TProgressState::None;
    if (ended) {
        item->Percent = -1;
        item->Text.clear();
    }
    // Listeners hear of an ending item twice, first as a change with state None, percent -1 and no
    // text, then as destroyed. The record is erased only after both calls, which still read it.
    DoProgressChange(item);
    if (!ended) return;
    DoProgressDestroy(item);
    std::erase_if(items_, [item](const auto& p) { return p.get() == item; });
}

// UpdateProgress frees the record, so the caller's pointer is cleared here. A pointer this manager
// does not hold is left untouched.
void TBaseProgressManager::EndProgress(TProgressRec*& item) {
    if (!FindItem(item)) return;
    UpdateProgress(item, -1, TProgressState::None, {});
    item = nullptr;
}

TProgressRec* TBaseProgressManager::FindItem(const TProgressRec* item) const {
    for (const auto& p : items_)
        if (p.get() == item) return p.get();
    return nullptr;
}

TProgressManager::TProgressManager(TProgressManager* parent) {
    SetParent(parent);
}

// Children are detached first so that none keeps a pointer to this manager. Items still held are
// freed without a Destroy event; EndAll announces them.
TProgressManager::~TProgressManager() {
    ClearChildren();
    SetParent(nullptr);
}

void TProgressManager::SetParent(TProgressManager* parent) {
    if (parent == parent_) return;
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
}

// SetParent(nullptr) erases the child from children_, which is what ends the loop. The children
// themselves are not deleted.
void TProgressManager::ClearChildren() {
    while (!children_.empty()) children_.back()->SetParent(nullptr);
}

int TProgressManager::GetActiveChildCount() const {
    return static_cast<int>(std::count_if(children_.begin(), children_.end(),
                                          [](const TProgressManager* c) { return c->GetCount() > 0; }));
}

void TProgressManager::EndAll() {
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) (*it)->EndAll();
    while (!items_.empty()) {
        TProgressRec* item = items_.back().get();
        EndProgress(item);
    }
}

// The own handler runs before the parent's, so the root hears of an event last. An ancestor
// receives an item it does not own, and its FindItem returns null for it.
void TProgressManager::Fire(TEvent event, TProgressRec* item) {
    if (OnProgress) OnProgress(event, item);
    if (!parent_) return;
    switch (event) {
        case TEvent::Change: parent_->DoProgressChange(item); break;
        case TEvent::Create: parent_->DoProgressCreate(item); break;
        case TEvent::Destroy: parent_->DoProgressDestroy(item); break;
    }
}

TProgressState TProgressManager::GetState() const {
    TProgressState state = OwnState();
    for (const TProgressManager* child : children_) {
        if (state == TProgressState::Closing) break;
        state = MergeState(state, child->GetState());
    }
    return state;
}

std::string TProgressManager::GetText() const {
    const int active = GetActiveChildCount();
    if (items_.empty() && active == 0) return NoItemsText();
    // A single own item shows its own text, where the base class shows the text of its state.
    if (items_.size() == 1) return items_.front()->Text;
    if (active == 1) {
        std::string text;
        for (const TProgressManager* child : children_) text += child->OwnerName + ":\r\n" + child->GetText() + "\r\n";
        return text;
    }
    // An active child adds one however many items it has: two own items and two active children
    // make 4.
    return MultipleText(GetCount() + active);
}

int TProgressManager::GetPercent() const {
    if (items_.empty() && children_.empty()) return -1;
    double product = 1.0;
    for (const auto& item : items_) product *= item->Percent / 100.0;
    for (const TProgressManager* child : children_)
        if (child->GetCount() > 0) product *= child->GetPercent() / 100.0;
    return static_cast<int>(std::lround(product * 100.0));
}

TProgressManager* MainProgressManager() { return gMainProgressManager; }
void SetMainProgressManager(TProgressManager* manager) { gMainProgressManager = manager; }

}  // namespace kx
