// The extended information's items that mirror the loaded plug-ins: one per
// event of each loaded plug-in. They live with the plug-ins, since the session
// lists them without knowing the plug-in cache.
#include "client/core/plugins/plugin_cache.h"
#include "client/core/session/ex_info_list.h"

namespace kx {

std::string PlugInEventDisplayName(const TPlugInEvent& event) {
    return event.Owner ? event.Owner->DisplayName + "." + event.Name : std::string();
}

void TKX_ExInfoList::AddPlugInItems() {
    const TPlugInCache* cache = PlugIns ? PlugIns : PlugInCache();
    if (!cache) return;
    for (const auto& plugIn : cache->Items) {
        if (!plugIn->Loaded()) continue;
        for (const auto& event : plugIn->Events) {
            auto item = std::make_unique<TKX_ExInfo>();
            item->Kind = eikPLG;
            item->Visible = false;
            item->Event = event.get();
            item->Location = event->Name;
            item->Name = event->Caption;
            item->Description = event->Hint;
            item->ImageIndex = 0;
            AddItem(std::move(item));
        }
    }
}

int TKX_ExInfoList::RunPlugInEvent(const TKX_ExInfo& item, std::string& errorText) const {
    TPlugInCache* cache = PlugIns ? PlugIns : PlugInCache();
    if (item.Kind != eikPLG || !item.Event || !item.Event->Owner || !cache) return 255;
    return cache->ExecutePlugInEvent(item.Event->Owner->Name, item.Event->Name, errorText);
}

}  // namespace kx
