#pragma once
// Progress items of the client's windows: each window's manager keeps the
// items of its work and is chained under the main window's manager, which
// merges the states of every window. The status bars that show them come
// with the user interface and listen through OnProgressChange.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/logging/errors.h"

namespace kx {

enum class TProgressState : uint8_t { NoChange, None, Process, OpenProcess, Cancel, Closing };

struct TProgressRec {
    std::string OwnerName;
    std::string Text;
    int Percent = 0;  // -1 once ended
    TProgressState State = TProgressState::Process;
    int Tag = 0;
};

// "UpdateProgress <old> <new>" for a forbidden state change.
class EBPM_InvalidState : public EKxError {
public:
    using EKxError::EKxError;
};

bool IsValidTransition(TProgressState from, TProgressState to);
// The language text of a state, with its Czech default.
std::string ProgressStateText(TProgressState state);
// Folds by priority Closing, Cancel, Process, OpenProcess over None.
TProgressState MergeState(TProgressState a, TProgressState b);

class TBaseProgressManager {
public:
    virtual ~TBaseProgressManager() = default;

    std::string OwnerName;  // the owner window's name, given to new items

    int GetCount() const { return static_cast<int>(items_.size()); }
    TProgressRec* GetItem(int index) const;
    virtual TProgressState GetState() const;
    virtual std::string GetText() const;
    virtual int GetPercent() const;

    // state Process, OpenProcess or Cancel; ownerName empty: the manager's.
    bool BeginProgress(TProgressRec*& item, int tag, const std::string& text, TProgressState state,
                       const std::string& ownerName = {});
    // Ignored for an item not of this manager; raises EBPM_InvalidState for a
    // forbidden change. An item reaching None is freed.
    void UpdateProgress(TProgressRec* item, int percent, TProgressState state, const std::string& text);
    void EndProgress(TProgressRec*& item);
    TProgressRec* FindItem(const TProgressRec* item) const;

protected:
    virtual void DoProgressChange(TProgressRec*) {}
    virtual void DoProgressDestroy(TProgressRec*) {}
    virtual void DoProgressCreate(TProgressRec*) {}
    TProgressState OwnState() const;

    std::vector<std::unique_ptr<TProgressRec>> items_;
};

// A window's manager, chained under its parent: every change, creation and
// end of an item is passed up with the same item.
class TProgressManager : public TBaseProgressManager {
public:
    explicit TProgressManager(TProgressManager* parent = nullptr);
    ~TProgressManager() override;
    TProgressManager(const TProgressManager&) = delete;
    TProgressManager& operator=(const TProgressManager&) = delete;

    TProgressManager* Parent() const { return parent_; }
    void SetParent(TProgressManager* parent);
    void ClearChildren();
    int GetActiveChildCount() const;
    const std::vector<TProgressManager*>& Children() const { return children_; }
    // Ends every item of every child (last first), then the own ones.
    void EndAll();

    TProgressState GetState() const override;
    std::string GetText() const override;
    int GetPercent() const override;

    enum class TEvent { Change, Create, Destroy };
    std::function<void(TEvent event, TProgressRec* item)> OnProgress;

protected:
    void DoProgressChange(TProgressRec* item) override { Fire(TEvent::Change, item); }
    void DoProgressDestroy(TProgressRec* item) override { Fire(TEvent::Destroy, item); }
    void DoProgressCreate(TProgressRec* item) override { Fire(TEvent::Create, item); }

private:
    void Fire(TEvent event, TProgressRec* item);

    TProgressManager* parent_ = nullptr;
    std::vector<TProgressManager*> children_;
};

// The main window's manager, used by requesters that were given none.
TProgressManager* MainProgressManager();
void SetMainProgressManager(TProgressManager* manager);

}  // namespace kx
