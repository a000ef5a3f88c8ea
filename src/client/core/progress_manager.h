#pragma once
// Progress items of the client's windows, as the requesters report their
// work: begun when a requester leaves idle, updated per command and answer,
// ended when it returns to idle. The windows that show them come with the
// user interface; this base only keeps the items.
#include <memory>
#include <string>
#include <vector>


namespace kx {

enum class TProgressState { Process, OpenProcess };

struct TProgressItem {
    std::string OwnerName;
    TProgressState State = TProgressState::Process;
    std::string Text;
    int Percent = -1;
};

class TBaseProgressManager {
public:
    virtual ~TBaseProgressManager() = default;
    virtual TProgressItem* BeginProgress(TProgressState state, const std::string& ownerName);
    // percent -1 keeps the current one.
    virtual void UpdateProgress(TProgressItem* item, int percent, TProgressState state, const std::string& text);
    // Ends the item and sets the pointer to nullptr.
    virtual void EndProgress(TProgressItem*& item);
    size_t Count() const { return items_.size(); }

private:
    std::vector<std::unique_ptr<TProgressItem>> items_;
};

// The main window's manager, used by requesters that were given none.
TBaseProgressManager* MainProgressManager();
void SetMainProgressManager(TBaseProgressManager* manager);


}  // namespace kx
