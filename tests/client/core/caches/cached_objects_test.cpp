// The cached-object framework: live and removed objects, keyed lists and
// their stream form.
#include <gtest/gtest.h>

#include <sstream>

#include "client/core/caches/cached_objects.h"
#include "common/logging/kx_assert.h"

namespace kx {
namespace {

// A keyed object with a key, a stamp and a value.
class TItem : public TCachedKeyObject {
public:
    TItem(std::string key, std::string stamp, std::string value = {})
        : key_(std::move(key)), stamp_(std::move(stamp)), value_(std::move(value)) {}
    std::string GetKey() const override { return key_; }
    std::string GetStamp() const override { return stamp_; }
    // All three fields are taken over, the key too, so an object keeps its address while its data
    // changes. Another type fails the cast and leaves this object untouched.
    bool Assign(const TCachedKeyObject& from) override {
        const auto* item = dynamic_cast<const TItem*>(&from);
        if (!item) return false;
        key_ = item->key_;
        stamp_ = item->stamp_;
        value_ = item->value_;
        return true;
    }
    const std::string& Value() const { return value_; }

private:
    std::string key_, stamp_, value_;
};

// An object is three short strings in the order key, stamp, value. LoadObject has to read in the
// order SaveObject writes, as nothing in the bytes names the fields.
class TItemLoader : public TObjectClassLoader {
public:
    std::unique_ptr<TCachedObject> LoadObject(std::istream& stream) override {
        std::string key, stamp, value;
        // Reading stops at the first string that fails, so a half-read object is never built. The
        // null result is also how a list whose count is too high meets the end of its stream.
        if (!ReadShortString(stream, key) || !ReadShortString(stream, stamp) || !ReadShortString(stream, value))
            return nullptr;
        return std::make_unique<TItem>(key, stamp, value);
    }
    bool SaveObject(std::ostream& stream, const TCachedObject& object) override {
        const auto& item = dynamic_cast<const TItem&>(object);
        WriteShortString(stream, item.GetKey());
        WriteShortString(stream, item.GetStamp());
        WriteShortString(stream, item.Value());
        return static_cast<bool>(stream);
    }
};

class TItemList : public TCachedKeyList {
protected:
    bool WriteHeader(std::ostream& stream) override { return static_cast<bool>(stream.write("ITM1", 4)); }
    bool CheckHeader(std::istream& stream) override {
        char header[4];
        // A stream shorter than four bytes fails the read first, so the unset buffer is not
        // compared.
        return stream.read(header, 4) && std::string(header, 4) == "ITM1";
    }
    std::unique_ptr<TObjectClassLoader> CreateLoader() override { return std::make_unique<TItemLoader>(); }
};

TItem* Add(TCachedList& list, std::string key, std::string stamp = "1", std::string value = {}) {
    // The list takes the object through SetOwner, so the tests never delete the pointer they get
    // back.
    auto* item = new TItem(std::move(key), std::move(stamp), std::move(value));
    item->SetOwner(&list);
    return item;
}

TEST(CachedObjectsTest, RemoveThenUpdateBringsAnObjectBackOnce) {
    TCachedList list;
    TItem* a = Add(list, "a");
    TItem* b = Add(list, "b");
    // Removing only moves the object to the removed ones, so the pointer can still be given to
    // Update afterwards.
    list.Remove(a);
    EXPECT_EQ(list.GetLiveCount(), 1);
    EXPECT_EQ(list.GetRemovedCount(), 1);
    list.Update(a);
    list.Update(a);
    ASSERT_EQ(list.GetLiveCount(), 2);
    EXPECT_EQ(list.GetRemovedCount(), 0);
    // b moved up to index 0 when a left, and a comes back at the end, not at its old place.
    EXPECT_EQ(list.GetLive(0), b);
    EXPECT_EQ(list.GetLive(1), a);
    EXPECT_TRUE(list.Modified());
}

TEST(CachedObjectsTest, RemovedObjectsStayValidUntilTheListGoes) {
    std::vector<std::pair<TCachedObject*, int>> reported;
    TItem* kept = nullptr;
    {
        TCachedList list;
        // reported is declared outside the block because the callback holds a reference to it for
        // as long as the list lives, its destruction included.
        list.OnObjectNotify = [&](TCachedObject* o, int code) { reported.emplace_back(o, code); };
        kept = Add(list, "a", "1", "still here");
        TItem* second = Add(list, "b");
        list.Clear();
        // Reported from the last to the first, both still readable.
        ASSERT_EQ(reported.size(), 2u);
        EXPECT_EQ(reported[0].first, second);
        EXPECT_EQ(reported[1].first, kept);
        EXPECT_EQ(reported[0].second, cleCleared);
        EXPECT_EQ(list.GetLiveCount(), 0);
        EXPECT_EQ(list.GetRemovedCount(), 2);
        EXPECT_EQ(kept->Value(), "still here");
        EXPECT_EQ(kept->Owner(), &list);
    }
}

TEST(CachedObjectsTest, MisuseIsRefused) {
    TCachedList one, other;
    TItem* a = Add(one, "a");
    EXPECT_THROW(one.Remove(nullptr), EAssertionFailed);
    try {
        other.Remove(a);
        FAIL();
    } catch (const EAssertionFailed& e) {
        EXPECT_STREQ(e.what(), "TCachedList.doRemove: aCacheObject.fOwner<>Self");
    }
    TCachedKeyList keyed;
    Add(keyed, "k");
    auto duplicate = std::make_unique<TItem>("K", "2");  // keys compare case-insensitively
    EXPECT_THROW(keyed.Insert(duplicate.get()), EAssertionFailed);
    EXPECT_EQ(keyed.GetKeyCount(), 1);
}

TEST(CachedObjectsTest, SetOwnerMovesAndReleaseFrees) {
    TCachedList one, other;
    TItem* a = Add(one, "a");
    int released = 0;
    a->OnNotify = [&](TCachedObject*, int code) { released += code == coeReleased; };
    a->SetOwner(&other);
    // Changing the owner reports coeReleased although the object lives on, so the code alone does
    // not mean that the object is gone. The old list does not keep it as removed either.
    EXPECT_EQ(released, 1);
    EXPECT_EQ(one.GetLiveCount() + one.GetRemovedCount(), 0);
    EXPECT_EQ(other.GetLive(0), a);
    a->Release();
    EXPECT_EQ(released, 2);
    EXPECT_EQ(other.GetLiveCount() + other.GetRemovedCount(), 0);
}

TEST(CachedObjectsTest, KeyedUpdateTakesOverChangedData) {
    TCachedKeyList list;
    TItem* cached = Add(list, "a", "1", "old");
    // Both updates pass objects on the stack, which works only because a keyed list copies from a
    // match and does not take the object over. Here key A matches a and stamp 1 is equal, so the
    // value is left as it was.
    TItem sameStamp("A", "1", "ignored");
    list.Update(&sameStamp);
    EXPECT_EQ(cached->Value(), "old");
    // Stamp 2 against the cached 1 makes the list take the data over into the cached object, so
    // pointers to it stay good.
    TItem newer("a", "2", "new");
    list.Update(&newer);
    EXPECT_EQ(cached->Value(), "new");
    EXPECT_EQ(list.FindObject("A"), cached);
    EXPECT_EQ(list.GetLiveCount(), 1);  // the object given is not inserted
    list.Remove(cached);
    EXPECT_EQ(list.FindObject("a"), nullptr);
    EXPECT_EQ(list.IndexOfKey("a"), -1);
}

TEST(CachedObjectsTest, StreamFormReadBackAndShortCounts) {
    TItemList list;
    Add(list, "b", "2", "beta");
    Add(list, "a", "1", "alpha");
    std::stringstream stream;
    ASSERT_EQ(list.SaveToStream(stream), csrDone);
    EXPECT_FALSE(list.Modified());
    const std::string bytes = stream.str();
    // Header, count 2 little-endian, then the objects in key order.
    EXPECT_EQ(bytes.substr(0, 8), std::string("ITM1\x02\x00\x00\x00", 8));
    // The literal is split because \x01a would be read as one hex escape. The bytes are the length
    // 1 and the key.
    EXPECT_EQ(bytes.substr(8, 2), std::string("\x01" "a"));

    TItemList back;
    std::stringstream in(bytes);
    ASSERT_EQ(back.LoadFromStream(in), csrDone);
    ASSERT_EQ(back.GetKeyCount(), 2);
    EXPECT_EQ(dynamic_cast<TItem*>(back.FindObject("b"))->Value(), "beta");

    // A count above the objects present reads to the end and keeps them.
    std::string more = bytes;
    // Offset 4 is the low byte of the count after the four header bytes, so 2 becomes 9 with two
    // objects behind it.
    more[4] = 9;
    TItemList partial;
    std::stringstream cut(more);
    EXPECT_EQ(partial.LoadFromStream(cut), csrDone);
    EXPECT_EQ(partial.GetKeyCount(), 2);
    EXPECT_FALSE(partial.Modified());

    std::stringstream foreign("XXXX");
    EXPECT_EQ(partial.LoadFromStream(foreign), csrBadHeader);
    EXPECT_EQ(partial.GetKeyCount(), 2);  // a foreign stream changes nothing
    // The header is right but only one of the four count bytes follows, which is an error and not
    // a foreign stream.
    std::stringstream noCount("ITM1\x01");
    EXPECT_EQ(partial.LoadFromStream(noCount), csrError);

    TCachedList plain;
    std::stringstream out;
    EXPECT_EQ(plain.SaveToStream(out), csrNotSupported);
}

TEST(CachedObjectsTest, StateChangesAreReported) {
    TCachedList list;
    int changes = 0;
    list.OnChange = [&](TCachedList*) { ++changes; };
    EXPECT_TRUE(list.SetState(clsReloading));
    // Setting the state it already has succeeds without a report, so changes stays at 1.
    EXPECT_TRUE(list.SetState(clsReloading));
    EXPECT_EQ(changes, 1);
    Add(list, "a");
    int reloads = 0;
    list.OnObjectNotify = [&](TCachedObject*, int code) { reloads += code == cleBeforeReload; };
    list.ReloadAll();
    EXPECT_EQ(reloads, 1);
    list.Clear();
    EXPECT_EQ(list.State(), clsNormal);
    EXPECT_EQ(changes, 2);
}

}  // namespace
}  // namespace kx
