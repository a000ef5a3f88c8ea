#pragma once
// In-memory caches of objects that live as long as the program or a session.
// A cache list owns its objects: those in use ("live") and those taken out of
// use ("removed"), which stay valid until the list goes, so that references
// held elsewhere never dangle. The keyed list finds objects by a text key and
// writes or reads the whole cache to a stream through a class loader.
#include <cstdint>
#include <functional>
#include <istream>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace kx {

class TCachedList;

// Codes an object reports about itself.
enum TCachedObjectEvent : int { coeReleased = 1, coeBeforeChange = 2, coeAfterChange = 3 };
// Codes a list reports about its objects.
enum TCachedListEvent : int { cleCleared = 1, cleBeforeReload = 2 };
// List states.
enum TCachedListState : uint8_t { clsNormal = 0, clsReloading = 2, clsDestroying = 3 };
// Results of stream operations.
enum TCacheStreamResult : int { csrDone = 0, csrBadHeader = 1, csrError = 2, csrNotSupported = 3, csrWriteFailed = 4 };

class TCachedObject {
public:
    using TNotify = std::function<void(TCachedObject* object, int code)>;

    TCachedObject() = default;
    virtual ~TCachedObject() = default;
    TCachedObject(const TCachedObject&) = delete;
    TCachedObject& operator=(const TCachedObject&) = delete;

    TCachedList* Owner() const { return owner_; }
    // Leaves the old owner (reported with code 1) and joins the new one.
    void SetOwner(TCachedList* list);
    // Reported with code 1 and freed; an owner lets go of it first.
    void Release();

    virtual std::string GetStamp() const { return {}; }
    virtual bool CanSave() const { return false; }
    virtual int SaveToStream(std::ostream&) const { return csrNotSupported; }
    virtual int LoadFromStream(std::istream&) { return csrNotSupported; }
    virtual void Reload() {}

    TNotify OnNotify;

protected:
    void Notify(int code) {
        if (OnNotify) OnNotify(this, code);
    }

private:
    friend class TCachedList;
    TCachedList* owner_ = nullptr;
};

class TCachedKeyObject : public TCachedObject {
public:
    virtual std::string GetKey() const = 0;
    virtual std::string GetHashKey() const { return {}; }
    // Takes over the data of another object of its kind.
    virtual bool Assign(const TCachedKeyObject& from) = 0;
};

// Reads and writes one kind of cached object.
class TObjectClassLoader {
public:
    virtual ~TObjectClassLoader() = default;
    // Null at the end of the stream or on failure.
    virtual std::unique_ptr<TCachedObject> LoadObject(std::istream& stream) = 0;
    virtual bool SaveObject(std::ostream& stream, const TCachedObject& object) = 0;
};

class TCachedList {
public:
    TCachedList() = default;
    virtual ~TCachedList();
    TCachedList(const TCachedList&) = delete;
    TCachedList& operator=(const TCachedList&) = delete;

    uint8_t State() const { return state_; }
    // Records a new state and reports it through OnChange; always true.
    bool SetState(uint8_t state);
    bool Modified() const { return modified_; }

    int GetLiveCount() const { return static_cast<int>(live_.size()); }
    int GetRemovedCount() const { return static_cast<int>(removed_.size()); }
    TCachedObject* GetLive(int index) const { return live_.at(index).get(); }
    TCachedObject* GetRemoved(int index) const { return removed_.at(index).get(); }

    // The list takes the object over (appended to the live objects).
    virtual void Insert(TCachedObject* object);
    // Brings a removed object back, or adds one not yet in use; never twice.
    virtual void Update(TCachedObject* object);
    // Moves a live object to the removed ones; it stays valid.
    virtual void Remove(TCachedObject* object);
    // Every live object, from the last, is reported (code 1) and removed.
    virtual void Clear();
    // Every live object, from the last, is reported (code 2) and reloads itself.
    virtual void ReloadAll();

    virtual bool IsStreamable() const { return false; }
    virtual int SaveToStream(std::ostream&) { return csrNotSupported; }
    virtual int LoadFromStream(std::istream&) { return csrNotSupported; }

    std::function<void(TCachedList*)> OnChange;
    TCachedObject::TNotify OnObjectNotify;

protected:
    virtual bool WriteHeader(std::ostream&) { return false; }
    virtual bool CheckHeader(std::istream&) { return false; }
    virtual void DoSetState(uint8_t state);
    virtual std::unique_ptr<TObjectClassLoader> CreateLoader() { return nullptr; }
    void SetModified(bool modified) { modified_ = modified; }
    // The object leaves the list for good (moved to another or freed).
    virtual void OnDetach(TCachedObject*) {}
    bool IsLive(const TCachedObject* object) const;

private:
    friend class TCachedObject;
    // Hands the object back to its caller: it is no longer among the list's.
    std::unique_ptr<TCachedObject> Detach(TCachedObject* object);
    void ClearLive();

    std::vector<std::unique_ptr<TCachedObject>> live_, removed_;
    uint8_t state_ = clsNormal;
    bool modified_ = false;
};

// Case-insensitive order of the keyed index.
struct TCacheKeyLess {
    bool operator()(const std::string& a, const std::string& b) const;
};

class TCachedKeyList : public TCachedList {
public:
    ~TCachedKeyList() override;

    void Insert(TCachedObject* object) override;
    // The indexed object of the same key takes over the data of the one given
    // (unless their stamps are equal); the one given stays the caller's.
    void Update(TCachedObject* object) override;
    void Remove(TCachedObject* object) override;
    void Clear() override;
    bool IsStreamable() const override { return true; }
    int SaveToStream(std::ostream& stream) override;
    int LoadFromStream(std::istream& stream) override;

    int GetKeyCount() const { return static_cast<int>(index_.size()); }
    std::string GetKey(int index) const;
    TCachedKeyObject* GetKeyObject(int index) const;
    TCachedKeyObject* FindObject(const std::string& key) const;
    int IndexOfKey(const std::string& key) const;

protected:
    void OnDetach(TCachedObject* object) override;

private:
    std::map<std::string, TCachedKeyObject*, TCacheKeyLess> index_;
};

// Short strings of the stream forms: one length byte, then the bytes (at
// most 255; longer texts are cut).
void WriteShortString(std::ostream& stream, const std::string& text);
// False when the stream ends early.
bool ReadShortString(std::istream& stream, std::string& text);

}  // namespace kx
