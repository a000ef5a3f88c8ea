/*
 * Keeps cached objects in two owning groups, live and removed, and moves them between these or
 * hands them to another owner. SetOwner and Release go through Detach, which takes the object's
 * holder out of its group and lets derived lists drop their own references through OnDetach. The
 * keyed list adds an index of plain pointers beside the owning groups, so its methods must change
 * both together. Saving walks that index in key order, and loading clears the list and refills it
 * through Insert.
 */
#include "client/core/caches/cached_objects.h"

#include <algorithm>

#include "common/logging/kx_assert.h"
#include "common/text/text_case.h"

namespace kx {

namespace {

using TOwned = std::vector<std::unique_ptr<TCachedObject>>;

TOwned::iterator Find(TOwned& group, const TCachedObject* object) {
    return std::find_if(group.begin(), group.end(), [&](const auto& o) { return o.get() == object; });
}

// The low byte goes first whatever the machine's byte order: 258 is written as 02 01 00 00. The
// unsigned copy makes the shifts well defined for negative values.
bool WriteInt32(std::ostream& stream, int32_t value) {
    const uint32_t v = static_cast<uint32_t>(value);
    const char bytes[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24)};
    return static_cast<bool>(stream.write(bytes, 4));
}

bool ReadInt32(std::istream& stream, int32_t& value) {
    // Unsigned bytes, so that one above 127 is not sign-extended into the higher bits. On a short
    // read the value stays untouched.
    unsigned char b[4];
    if (!stream.read(reinterpret_cast<char*>(b), 4)) return false;
    value = static_cast<int32_t>(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
    return true;
}

}  // namespace

// ---- objects ----

void TCachedObject::SetOwner(TCachedList* list) {
    // The report goes out while the old owner is still set. Detach then resets it, which the new
    // list's Insert relies on when it checks the owner. With a null list the object ends up
    // without an owner, and the caller must free it.
    if (owner_) {
        Notify(coeReleased);
        // The old owner lets go without freeing it: the object goes on with
        // the new owner, or with whoever holds it.
        static_cast<void>(owner_->Detach(this).release());
    }
    if (list) list->Insert(this);
}

void TCachedObject::Release() {
    if (!owner_) {
        // The object must have been created with new, and nothing may touch it after this call,
        // here or in the branch below.
        delete this;
        return;
    }
    Notify(coeReleased);
    owner_->Detach(this);  // the returned holder frees it
}

// ---- lists ----

TCachedList::~TCachedList() {
    // Set directly, without OnChange; from here on DoSetState ignores other states, even if a
    // handler called by ClearLive asks for one.
    state_ = clsDestroying;
    ClearLive();
    removed_.clear();
}

bool TCachedList::SetState(uint8_t state) {
    if (state != state_) {
        DoSetState(state);
        if (OnChange) OnChange(this);
    }
    return true;
}

void TCachedList::DoSetState(uint8_t state) {
    if (state_ != clsDestroying) state_ = state;
}

bool TCachedList::IsLive(const TCachedObject* object) const {
    return std::any_of(live_.begin(), live_.end(), [&](const auto& o) { return o.get() == object; });
}

// The list becomes the sole owner, so the caller must not free the object afterwards. A second
// listing would free it twice, hence the search through both groups.
void TCachedList::Insert(TCachedObject* object) {
    KxAssert(object != nullptr, "TCachedList.Insert: aCacheObject=nil");
    KxAssert(object->owner_ == nullptr || object->owner_ == this, "TCachedList.Insert: aCacheObject.fOwner<>Self");
    KxAssert(!IsLive(object) && Find(removed_, object) == removed_.end(), "TCachedList.Insert: item already listed");
    object->owner_ = this;
    live_.emplace_back(object);
    modified_ = true;
}

void TCachedList::Update(TCachedObject* object) {
    KxAssert(object != nullptr, "TCachedList.Update: aCacheObject=nil");
    if (const auto at = Find(removed_, object); at != removed_.end()) {
        // The holder is moved first and its empty shell erased after; the object keeps its
        // address. An object that is already live only marks the list as modified.
        live_.push_back(std::move(*at));
        removed_.erase(at);
    } else if (!IsLive(object)) {
        KxAssert(object->owner_ == nullptr || object->owner_ == this, "TCachedList.Update: aCacheObject.fOwner<>Self");
        object->owner_ = this;
        live_.emplace_back(object);
    }
    modified_ = true;
}

void TCachedList::Remove(TCachedObject* object) {
    KxAssert(object != nullptr, "TCachedList.doRemove: aCacheObject=nil");
    KxAssert(object->owner_ == this, "TCachedList.doRemove: aCacheObject.fOwner<>Self");
    if (const auto at = Find(live_, object); at != live_.end()) {
        removed_.push_back(std::move(*at));
        live_.erase(at);
        modified_ = true;
    }
    // An object removed earlier passes this check as well, so a repeated Remove changes nothing.
    KxAssert(Find(removed_, object) != removed_.end(), "TCachedList.doRemove: Removing unknown item");
}

void TCachedList::ClearLive() {
    while (!live_.empty()) {
        TCachedObject* last = live_.back().get();
        // The handler may remove, release or hand over the object, so the pointer is only compared
        // by address afterwards, and the loop looks at the list afresh each time.
        if (OnObjectNotify) OnObjectNotify(last, cleCleared);
        // The handler may have moved or freed it already.
        if (const auto at = Find(live_, last); at != live_.end()) {
            removed_.push_back(std::move(*at));
            live_.erase(at);
        }
    }
}

void TCachedList::Clear() {
    SetState(clsNormal);
    ClearLive();
}

void TCachedList::ReloadAll() {
    SetState(clsReloading);
    for (size_t i = live_.size(); i-- > 0;) {
        // A reload may shrink the list. If five objects become two while i is 4, then 3 and 2 are
        // skipped and the loop goes on at 1.
        if (i >= live_.size()) continue;
        TCachedObject* object = live_[i].get();
        if (OnObjectNotify) OnObjectNotify(object, cleBeforeReload);
        object->Reload();
    }
}

// The returned holder decides the object's fate: SetOwner releases it, while Release lets it go
// out of scope and free the object. It is null when neither group has the object.
std::unique_ptr<TCachedObject> TCachedList::Detach(TCachedObject* object) {
    std::unique_ptr<TCachedObject> held;
    for (TOwned* group : {&live_, &removed_}) {
        if (const auto at = Find(*group, object); at != group->end()) {
            held = std::move(*at);
            group->erase(at);
            modified_ = true;
            break;
        }
    }
    // Called while the object is still intact, so a derived list can drop its index entry before
    // the pointer could dangle.
    OnDetach(object);
    object->owner_ = nullptr;
    return held;
}

// ---- keyed lists ----

bool TCacheKeyLess::operator()(const std::string& a, const std::string& b) const {
    // Keys that differ only in ASCII case are one key: with "Abc" indexed, "ABC" finds it and
    // counts as a duplicate.
    return AsciiUpperCase(a) < AsciiUpperCase(b);
}

TCachedKeyList::~TCachedKeyList() { index_.clear(); }

void TCachedKeyList::Insert(TCachedObject* object) {
    auto* keyed = dynamic_cast<TCachedKeyObject*>(object);
    KxAssert(keyed != nullptr, "TCachedKeyList.Insert: aCacheObject is not TCachedKeyObject");
    const std::string key = keyed->GetKey();
    // Checked before the base list takes the object over, so that list and index stay in step.
    KxAssert(!index_.contains(key), "TCachedKeyList.Insert: duplicate key " + key);
    TCachedList::Insert(object);
    index_.emplace(key, keyed);
}

void TCachedKeyList::Remove(TCachedObject* object) {
    auto* keyed = dynamic_cast<TCachedKeyObject*>(object);
    KxAssert(keyed != nullptr, "TCachedKeyList.Remove: aCacheObject is not TCachedKeyObject");
    const auto at = index_.find(keyed->GetKey());
    // The pointer is compared too, so that an object cannot drop the entry of another with the
    // same key. Once removed, its key is free for a new object.
    KxAssert(at != index_.end() && at->second == keyed, "TCachedKeyList.Remove: unknown key");
    index_.erase(at);
    TCachedList::Remove(object);
}

void TCachedKeyList::Update(TCachedObject* object) {
    auto* given = dynamic_cast<TCachedKeyObject*>(object);
    KxAssert(given != nullptr, "TCachedKeyList.Update: aCacheObject is not TCachedKeyObject");
    const auto at = index_.find(given->GetKey());
    KxAssert(at != index_.end(), "TCachedKeyList.Update: unknown key");
    TCachedKeyObject* cached = at->second;
    // A class that leaves GetStamp at its base version has equal stamps throughout, so Update
    // never changes its objects.
    if (cached == given || cached->GetStamp() == given->GetStamp()) return;
    KxAssert(cached->Assign(*given), "TCachedKeyList.Update: Assign failed");
    // Entered anew because Assign may change the key, if only in its letter case, and a map
    // entry's key cannot be altered in place.
    index_.erase(at);
    index_[cached->GetKey()] = cached;
    SetModified(true);
}

void TCachedKeyList::Clear() {
    // The index is emptied last: a handler that calls Remove during the clear needs the key to be
    // there still.
    TCachedList::Clear();
    index_.clear();
}

void TCachedKeyList::OnDetach(TCachedObject* object) {
    std::erase_if(index_, [&](const auto& entry) { return entry.second == object; });
}

// The index must lie between 0 and GetKeyCount() - 1; it is not checked. Positions follow key
// order, shift as keys come and go, and are reached step by step.
std::string TCachedKeyList::GetKey(int index) const { return std::next(index_.begin(), index)->first; }

TCachedKeyObject* TCachedKeyList::GetKeyObject(int index) const { return std::next(index_.begin(), index)->second; }

TCachedKeyObject* TCachedKeyList::FindObject(const std::string& key) const {
    const auto at = index_.find(key);
    return at == index_.end() ? nullptr : at->second;
}

int TCachedKeyList::IndexOfKey(const std::string& key) const {
    const auto at = index_.find(key);
    return at == index_.end() ? -1 : static_cast<int>(std::distance(index_.begin(), at));
}

int TCachedKeyList::SaveToStream(std::ostream& stream) {
    KxAssert(IsStreamable(), "TCachedKeyList.SaveToStream: not streamable");
    try {
        // The base WriteHeader returns false, so a derived list has to override it before anything
        // can be saved.
        if (!WriteHeader(stream)) return csrBadHeader;
        if (!WriteInt32(stream, GetKeyCount())) return csrError;
        // An empty list is complete after its count and needs no loader.
        if (index_.empty()) return csrDone;
        const std::unique_ptr<TObjectClassLoader> loader = CreateLoader();
        if (!loader) return csrError;
        for (const auto& [key, object] : index_)
            if (!loader->SaveObject(stream, *object)) return csrWriteFailed;
        SetModified(false);
        return csrDone;
    } catch (const std::exception&) {
        return csrError;
    }
}

int TCachedKeyList::LoadFromStream(std::istream& stream) {
    KxAssert(IsStreamable(), "TCachedKeyList.LoadFromStream: not streamable");
    try {
        // Checked before Clear, so a stream with the wrong header leaves the cache as it was. A
        // failure after that point does not bring the old content back.
        if (!CheckHeader(stream)) return csrBadHeader;
        Clear();
        int32_t count = 0;
        if (!ReadInt32(stream, count)) return csrError;
        const std::unique_ptr<TObjectClassLoader> loader = count > 0 ? CreateLoader() : nullptr;
        for (int32_t n = 0; loader && n < count; ++n) {
            std::unique_ptr<TCachedObject> object = loader->LoadObject(stream);
            if (!object) break;  // fewer objects than counted: keep what was read
            Insert(object.get());
            // Given up only after Insert returns; if Insert throws before taking the object, the
            // holder still frees it.
            static_cast<void>(object.release());
        }
        SetModified(false);
        return csrDone;
    } catch (const std::exception&) {
        return csrError;
    }
}

// ---- short strings ----

void WriteShortString(std::ostream& stream, const std::string& text) {
    // The length has to fit one byte: a text of 300 bytes is written as 255 and its first 255
    // bytes.
    const size_t length = std::min<size_t>(text.size(), 255);
    stream.put(static_cast<char>(length));
    stream.write(text.data(), static_cast<std::streamsize>(length));
}

bool ReadShortString(std::istream& stream, std::string& text) {
    // Kept as an int, so that a length byte of 255 differs from the end of the stream. A length of
    // 0 gives an empty text and succeeds.
    const int length = stream.get();
    if (length == std::char_traits<char>::eof()) return false;
    text.assign(static_cast<size_t>(length), '\0');
    return static_cast<bool>(stream.read(text.data(), length));
}

}  // namespace kx
