#include "client/core/progress_manager.h"

#include <algorithm>

namespace kx {
namespace {
TBaseProgressManager* gMainProgressManager = nullptr;
}  // namespace

TProgressItem* TBaseProgressManager::BeginProgress(TProgressState state, const std::string& ownerName) {
    items_.push_back(std::make_unique<TProgressItem>(TProgressItem{ownerName, state, {}, -1}));
    return items_.back().get();
}

void TBaseProgressManager::UpdateProgress(TProgressItem* item, int percent, TProgressState state,
                                          const std::string& text) {
    if (!item) return;
    if (percent >= 0) item->Percent = percent;
    item->State = state;
    item->Text = text;
}

void TBaseProgressManager::EndProgress(TProgressItem*& item) {
    if (!item) return;
    std::erase_if(items_, [&](const auto& p) { return p.get() == item; });
    item = nullptr;
}

TBaseProgressManager* MainProgressManager() { return gMainProgressManager; }
void SetMainProgressManager(TBaseProgressManager* manager) { gMainProgressManager = manager; }

}  // namespace kx
