/*
 * Keeps code lists in memory and moves them to and from the binary cache format. TRegLists owns
 * the lists and finds them by type id through an index of plain pointers. Each list owns its
 * values in a vector sorted by key, while roots, orphans and children link the same values into a
 * tree through plain pointers, so a change to one side has to be matched in the other. The records
 * carry no field names, so each Save and its Load must handle the same fields in the same order.
 */
#include "client/core/records/reg_lists.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "client/core/records/cache_file_stream.h"
#include "common/logging/kx_assert.h"

namespace kx {

namespace {

// LoadFromBytes takes nothing from bytes that do not begin with this text, so changing it makes
// existing cache files unusable.
constexpr std::string_view kRegListHeader = "PAVORA REG_LIST CACHE";
// The smallest records the file can hold, for checking counts.
constexpr size_t kMinSubTypeBytes = 4 + 4 + 1 + 4 + 8 + 8 + 4 + 4;
// Comes to 56 bytes, counting 4 for each empty string. It has to follow the fields
// TRegListValue::Save writes: a sum that is too large would make the check refuse good files.
constexpr size_t kMinRegValueBytes = 4 + 4 + 4 + 4 * 4 + 4 + 8 + 8 + 4 + 4;

// Folds A to Z only, independent of the locale; accented letters keep their case and so stay
// distinct.
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Keys are compared as texts with letter case ignored ("10" before "9").
bool KeyLess(std::string_view a, std::string_view b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return LowerAscii(x) < LowerAscii(y); });
}

// Built on KeyLess so that equality agrees with the sort order the binary search uses: "a1" and
// "A1" are one key.
bool SameKeyText(std::string_view a, std::string_view b) { return !KeyLess(a, b) && !KeyLess(b, a); }

// A key the cache file keeps: a non-zero integer.
bool IsServerKey(const std::string& key) {
    if (key.empty()) return false;
    // One leading minus is allowed, and the next line refuses a minus with no digits. So "-5" and
    // "007" pass, while "000", "-" and a temporary key such as "_12" do not.
    size_t i = key[0] == '-' ? 1 : 0;
    if (i == key.size()) return false;
    bool nonZero = false;
    for (; i < key.size(); ++i) {
        if (key[i] < '0' || key[i] > '9') return false;
        nonZero = nonZero || key[i] != '0';
    }
    return nonZero;
}

// Gives 0 for a key that does not start with a number, such as the temporary "_5", and for one too
// large for 64 bits, since std::stoll throws in both cases.
int64_t KeyNumber(const std::string& key) {
    try {
        return std::stoll(key);
    } catch (const std::exception&) {
        return 0;
    }
}

}  // namespace

std::string CacheStampText(TDateTime stamp) {
    const DateTimeParts p = DecodeDateTime(stamp);
    char text[40];
    // The fraction is three digits of milliseconds and a fixed 0, so 7 ms is written as ".0070".
    // An ordinary stamp takes 24 characters, well within the buffer.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d0", p.year, p.month, p.day, p.hour, p.minute,
                  p.second, p.msec);
    return text;
}

// ---- subtypes ----

void TSubTypeValue::Save(TCacheFileWriter& out) const {
    out.Int32(TYPE_ID);
    out.Int32(SUBTYPE_ID);
    out.Byte(SELECTABLE ? 1 : 0);
    out.String(NAME);
    out.DateTime(INSERTED);
    out.DateTime(LAST_UPDATE);
    out.String(INSERTED_UN);
    out.String(LAST_UPDATE_UN);
}

// Must read exactly the fields Save writes, in that order; one field out of step would shift all
// that follow in the file.
void TSubTypeValue::Load(TCacheFileReader& in) {
    TYPE_ID = in.Int32();
    SUBTYPE_ID = in.Int32();
    SELECTABLE = in.Byte() != 0;
    NAME = in.String();
    INSERTED = in.DateTime();
    LAST_UPDATE = in.DateTime();
    INSERTED_UN = in.String();
    LAST_UPDATE_UN = in.String();
}

// ---- values ----

void TRegListValue::AssignToStrings(std::vector<std::string>& lines, std::vector<int64_t>* objects) const {
    // Depth-first without recursion: a deep tree from a file must not exhaust the stack.
    std::vector<const TRegListValue*> pending(children_.rbegin(), children_.rend());
    // Children are pushed in reverse, so the first child is popped first and the lines come out in
    // display order. The value's own line is not written here; TRegList::AssignToStrings adds it
    // for a root.
    while (!pending.empty()) {
        const TRegListValue* v = pending.back();
        pending.pop_back();
        // The level comes from data and is clamped before the cast, because a negative one would
        // turn into a huge size. Level 2 indents by two spaces.
        lines.push_back(std::string(static_cast<size_t>(std::clamp(v->LIST_LEVEL, 0, 1000)), ' ') + v->NAME_SHORT +
                        " - " + v->NAME);
        // Pushed once per line, so that both vectors share their indexes.
        if (objects) objects->push_back(KeyNumber(v->LIST_ID));
        pending.insert(pending.end(), v->children_.rbegin(), v->children_.rend());
    }
}

// The flags insert, Modified and deleted are not stored, nor are the tree links, which Add
// rebuilds from the parent keys on loading.
void TRegListValue::Save(TCacheFileWriter& out) const {
    out.String(LIST_ID);
    out.String(LIST_PARENT_ID);
    out.Int32(LIST_LEVEL);
    out.String(NAME_SHORT);
    out.String(NAME);
    out.String(NAME_LONG);
    out.String(NOTE);
    out.Int32(SUBTYPE_ID);
    out.DateTime(INSERTED);
    out.DateTime(LAST_UPDATE);
    out.String(INSERTED_UN);
    out.String(LAST_UPDATE_UN);
}

void TRegListValue::Load(TCacheFileReader& in) {
    LIST_ID = in.String();
    LIST_PARENT_ID = in.String();
    LIST_LEVEL = in.Int32();
    NAME_SHORT = in.String();
    NAME = in.String();
    NAME_LONG = in.String();
    NOTE = in.String();
    SUBTYPE_ID = in.Int32();
    INSERTED = in.DateTime();
    LAST_UPDATE = in.DateTime();
    INSERTED_UN = in.String();
    LAST_UPDATE_UN = in.String();
}

// ---- one list ----

std::unique_ptr<TRegList> TRegList::CreateFromStream(TRegLists* owner, TCacheFileReader& in) {
    // Reads one record in the order SaveToStream writes it. An exception on the way destroys the
    // half-read list, so the caller never gets a partial one.
    auto list = std::make_unique<TRegList>(owner, in.Int32());
    list->Name = in.String();
    list->LAST_UPDATE = in.DateTime();
    for (int32_t n = in.Count(kMinSubTypeBytes); n > 0; --n) {
        auto subtype = std::make_unique<TSubTypeValue>();
        subtype->Load(in);
        list->AddSubType(std::move(subtype));
    }
    for (int32_t n = in.Count(kMinRegValueBytes); n > 0; --n) {
        auto value = std::make_unique<TRegListValue>();
        value->Load(in);
        // Goes through Add directly, which leaves the stamp just read untouched. A child may come
        // before its parent, as Add links it later.
        list->Add(std::move(value));
    }
    return list;
}

void TRegList::SaveToStream(TCacheFileWriter& out) const {
    out.Int32(REG_TYPE_ID);
    out.String(Name);
    out.DateTime(LAST_UPDATE);
    out.Int32(SubTypesCount());
    for (const auto& s : subTypes_) s->Save(out);
    // The count uses the same test as the loop below. The reader takes exactly this many values,
    // so a mismatch would make it misread the next list.
    const auto written = std::count_if(values_.begin(), values_.end(), [](const auto& v) { return IsServerKey(v->LIST_ID); });
    out.Int32(static_cast<int32_t>(written));
    for (const auto& v : values_)
        if (IsServerKey(v->LIST_ID)) v->Save(out);
}

// Moves the stamp forward only; an older stamp has no effect.
void TRegList::Raise(TDateTime stamp) { LAST_UPDATE = std::max(LAST_UPDATE, stamp); }

// Gives the first position whose key is not less than the given one, or the size when there is
// none. It relies on values_ staying sorted by KeyLess.
size_t TRegList::LowerBound(std::string_view key) const {
    return static_cast<size_t>(std::lower_bound(values_.begin(), values_.end(), key,
                                                [](const auto& v, std::string_view k) { return KeyLess(v->LIST_ID, k); }) -
                               values_.begin());
}

TRegListValue* TRegList::FindByKey(std::string_view key) const {
    const size_t i = LowerBound(key);
    return i < values_.size() && SameKeyText(values_[i]->LIST_ID, key) ? values_[i].get() : nullptr;
}

// Takes ownership. If the key is already held, the new value is discarded and the existing one
// returned unchanged, so the caller must go on with the returned pointer.
TRegListValue* TRegList::Add(std::unique_ptr<TRegListValue> value) {
    if (value->insert) {
        // A temporary key no other value holds: the server maps each to a
        // new id and refuses a document that names one twice.
        size_t n = values_.size();
        while (FindByKey("_" + std::to_string(n))) ++n;
        // With three values held, "_3" is tried first, then "_4" if that is taken. The size is
        // only a starting point, since deletions can leave higher numbers in use.
        value->LIST_ID = "_" + std::to_string(n);
    } else if (TRegListValue* existing = FindByKey(value->LIST_ID))
        return existing;
    // The plain pointer is taken before the move empties the unique_ptr. It stays valid as the
    // vector grows, because the vector moves the owners and not the values; the tree links depend
    // on this too.
    TRegListValue* added = value.get();
    values_.insert(values_.begin() + static_cast<std::ptrdiff_t>(LowerBound(added->LIST_ID)), std::move(value));
    // A value that names itself as its parent stands at the root: under
    // itself it would be reached from nowhere and never shown.
    if (added->LIST_PARENT_ID.empty() || SameKeyText(added->LIST_PARENT_ID, added->LIST_ID)) {
        roots_.push_back(added);
    } else if (TRegListValue* parent = FindByKey(added->LIST_PARENT_ID)) {
        parent->Add(added);
    } else {
        // Its parent is not here yet. Until it comes, the value can be found by key but is not
        // listed by AssignToStrings.
        orphans_.push_back(added);
    }
    // Values that arrived before their parent are linked now; one whose
    // parents lead back to itself becomes a root, so no cycle hides them.
    std::erase_if(orphans_, [&](TRegListValue* v) {
        if (v == added || !SameKeyText(v->LIST_PARENT_ID, added->LIST_ID)) return false;
        // Example: A names parent B and waits as an orphan, then B arrives naming A and is put
        // under A. Linking A under B would close a circle, so A becomes a root with B below it.
        if (IsInSubtree(*v, added)) roots_.push_back(v);
        else added->Add(v);
        return true;
    });
    return added;
}

// The top value counts as part of its own subtree. The walk ends only because the child links hold
// no cycle, which the check in Add is there to keep.
bool TRegList::IsInSubtree(const TRegListValue& top, const TRegListValue* value) {
    std::vector<const TRegListValue*> pending{&top};
    while (!pending.empty()) {
        const TRegListValue* v = pending.back();
        pending.pop_back();
        if (v == value) return true;
        pending.insert(pending.end(), v->children_.begin(), v->children_.end());
    }
    return false;
}

TRegListValue* TRegList::AppendValue(const TRegListValue& fields) {
    // An empty key is allowed only with insert set, because Add then assigns a temporary one.
    KxAssert(!fields.LIST_ID.empty() || fields.insert, "Assertion failed: code list value without a key");
    auto value = std::make_unique<TRegListValue>(fields);
    // The copied links point into the tree of the source record and must not be taken over.
    value->children_.clear();
    // Happens before Add, so the stamp rises even when the key turns out to be held already.
    Raise(value->LAST_UPDATE);
    return Add(std::move(value));
}

// Unlike AppendValue, this takes the value itself rather than a copy and leaves the list's stamp
// alone.
TRegListValue* TRegList::AppendValue2(std::unique_ptr<TRegListValue> value) { return Add(std::move(value)); }

TRegListValue* TRegList::UpdateValue(const TRegListValue& fields) {
    KxAssert(!fields.LIST_ID.empty(), "Assertion failed: code list value without a key");
    TRegListValue* value = FindByKey(fields.LIST_ID);
    if (!value) {
        auto created = std::make_unique<TRegListValue>(fields);
        created->children_.clear();
        // With insert still set, Add would replace the key with a temporary one.
        created->insert = false;
        value = Add(std::move(created));
    } else {
        // The assignment below overwrites the whole record, links included, so the children are
        // set aside and put back. Updating in place keeps pointers to the value valid.
        std::vector<TRegListValue*> children = std::move(value->children_);
        *value = fields;
        value->children_ = std::move(children);
    }
    // Uses the later of the two stamps, so a record that carries only INSERTED still moves the
    // list forward.
    Raise(std::max(fields.LAST_UPDATE, fields.INSERTED));
    Dummy = false;  // a list with values from the server is a cached list
    return value;
}

bool TRegList::DeleteByKey(std::string_view key, TDateTime stamp) {
    // The stamp counts even when the key is not held, so the list still notes a deletion of a
    // value it never had. A stamp of 0 means none is given.
    if (stamp != 0) Raise(stamp);
    TRegListValue* value = FindByKey(key);
    return value && Delete(value, stamp);
}

bool TRegList::Delete(TRegListValue* value, TDateTime stamp) {
    const auto found = std::find_if(values_.begin(), values_.end(), [&](const auto& v) { return v.get() == value; });
    Raise(stamp);
    if (found == values_.end()) return false;
    // Ownership moves to a local, so the value lives until the method returns; its children and
    // its address are still needed below.
    std::unique_ptr<TRegListValue> owned = std::move(*found);
    values_.erase(found);
    // Its children stay, out of the tree, until a value of its key comes again.
    std::erase(orphans_, value);
    orphans_.insert(orphans_.end(), value->children_.begin(), value->children_.end());
    if (std::erase(roots_, value) == 0) {
        std::vector<TRegListValue*> pending(roots_.begin(), roots_.end());
        while (!pending.empty()) {
            TRegListValue* v = pending.back();
            pending.pop_back();
            if (std::erase(v->children_, value) > 0) break;
            pending.insert(pending.end(), v->children_.begin(), v->children_.end());
        }
    }
    return true;
}

// Only the roots are walked, so values still waiting for a parent do not appear. Root lines are
// not indented, whatever their level.
void TRegList::AssignToStrings(std::vector<std::string>& lines, std::vector<int64_t>* objects) const {
    for (const TRegListValue* root : roots_) {
        lines.push_back(root->NAME_SHORT + " - " + root->NAME);
        if (objects) objects->push_back(KeyNumber(root->LIST_ID));
        root->AssignToStrings(lines, objects);
    }
}

void TRegList::AddSubType(std::unique_ptr<TSubTypeValue> subtype) {
    // Subtypes are ordered by the text of their id, so 10 stands before 9. The search and the
    // insertion must use the same order.
    const std::string key = std::to_string(subtype->SUBTYPE_ID);
    const auto at = std::lower_bound(subTypes_.begin(), subTypes_.end(), key, [](const auto& s, const std::string& k) {
        return std::to_string(s->SUBTYPE_ID) < k;
    });
    // A repeated id is copied into the existing object, so pointers to that object stay valid.
    if (at != subTypes_.end() && (*at)->SUBTYPE_ID == subtype->SUBTYPE_ID)
        subtype->CopyTo(**at);
    else
        subTypes_.insert(at, std::move(subtype));
}

// The name, the stamp and the Dummy mark are kept.
void TRegList::Clear() {
    ClearValues();
    subTypes_.clear();
}

// The three go together, because roots and orphans are plain pointers to objects that values_
// owns.
void TRegList::ClearValues() {
    orphans_.clear();
    roots_.clear();
    values_.clear();
}

void TRegList::SettleSavedChanges() {
    // Collected first and deleted afterwards, because Delete erases from values_ and would
    // invalidate the loop over it.
    std::vector<TRegListValue*> gone;
    for (const auto& v : values_) {
        v->Modified = false;
        if (v->deleted) gone.push_back(v.get());
    }
    // Stamp 0 leaves LAST_UPDATE as it is.
    for (TRegListValue* v : gone) Delete(v, 0);
}

// Name and subtypes stay. With Dummy set the list is neither saved nor reported by
// SaveStateToParams until values are loaded again.
void TRegList::MarkToReadAgain() {
    ClearValues();
    LAST_UPDATE = 0;
    Dummy = true;
}

// ---- the cache ----

void TRegLists::Clear() {
    index_.clear();
    lists_.clear();
}

TRegList* TRegLists::getRegTypeID(int32_t typeId) const {
    const auto it = index_.find(typeId);
    return it == index_.end() ? nullptr : it->second;
}

// Takes ownership and keeps the index in step with lists_.
TRegList* TRegLists::AddList(std::unique_ptr<TRegList> list) {
    TRegList* added = list.get();
    const auto it = index_.find(added->REG_TYPE_ID);
    // The new list takes the old one's place in the order, and the old one is destroyed, so
    // pointers to it or to its values must not be used afterwards.
    if (it != index_.end()) {
        // A second record of one id replaces the first.
        for (auto& l : lists_)
            if (l.get() == it->second) l = std::move(list);
        // Changed only after the loop, which needs the old pointer to find the place.
        it->second = added;
        return added;
    }
    lists_.push_back(std::move(list));
    index_[added->REG_TYPE_ID] = added;
    return added;
}

TRegList* TRegLists::addRegTypeID(int32_t typeId) {
    if (TRegList* list = getRegTypeID(typeId)) return list;
    return AddList(std::make_unique<TRegList>(this, typeId));
}

// Each entry begins with a comma, so the text is meant to follow other items. Prefix "P" and type
// 7 give ,"P7=2024-01-05 10:00:00.0000". Lists without values or without a stamp are left out.
std::string TRegLists::SaveStateToParams(std::string_view prefix) const {
    std::string text;
    for (const auto& list : lists_)
        if (!list->Dummy && list->LAST_UPDATE != 0)
            text += ",\"" + std::string(prefix) + std::to_string(list->REG_TYPE_ID) + "=" +
                    CacheStampText(list->LAST_UPDATE) + "\"";
    return text;
}

std::string TRegLists::SaveToBytes() const {
    TCacheFileWriter out;
    out.Bytes(kRegListHeader);
    // Counts by the same test as the loop below. Lists still marked Dummy are not written, so
    // their names are not kept either.
    const auto written = std::count_if(lists_.begin(), lists_.end(), [](const auto& l) { return !l->Dummy; });
    out.Int32(static_cast<int32_t>(written));
    for (const auto& list : lists_)
        if (!list->Dummy) list->SaveToStream(out);
    return out.Data();
}

// Empties the cache first, so bytes with a wrong header leave it empty rather than with the former
// lists.
void TRegLists::LoadFromBytes(std::string_view bytes) {
    Clear();
    TCacheFileReader in(bytes);
    if (!in.Skip(kRegListHeader)) return;
    try {
        // Still has to be read, to move the reader on to the first record.
        in.Int32();  // the count is not needed: records run to the end
        while (in.Left() > 1) AddList(TRegList::CreateFromStream(this, in));
    } catch (const ECacheFileFormat&) {
        // The damaged record is dropped; the lists before it stay.
    }
}

}  // namespace kx
