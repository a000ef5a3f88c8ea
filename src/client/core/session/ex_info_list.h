#pragma once
// The extended information of a database session: what its solution offers
// (report, filter, query, user-form and action templates, plug-in libraries
// kept as templates, update notices) as typed items, with the saved order of
// the action buttons applied. Read from the server's extendedInfo answer;
// the main window fills its action panels from the items.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/logging/notifier.h"
#include "common/text/param_list.h"

namespace kx {

class XmlNode;
class TKX_ShortCut;
class TKX_ShortCutBase;
class TKX_ShortCutGroup;
class TKX_ShortCutList;
class TPlugInCache;
struct TPlugInEvent;

// "plug-in.event" of a plug-in event, the location users see (empty when the
// event has no plug-in); the plug-in items define it, since only they know
// the plug-in cache.
std::string PlugInEventDisplayName(const TPlugInEvent& event);

enum TExInfoKind : int {
    eikRPT = 0,
    eikFLT = 1,
    eikIFM = 2,
    eikVTQ = 3,
    eikACT = 4,
    eikSML = 5,
    eikPLG = 6,
    eikQRY = 7,
    eikMZP = 8,
    eikUPD = 9,
};
inline constexpr int kExInfoKindCount = 10;
// "RPT", "FLT", ... "UPD"; "" outside the table.
std::string_view ExInfoKindName(int kind);

class TKX_ExInfoList;

struct TKX_ExInfo {
    int Kind = eikRPT;
    int Order = 0;         // positive: place in the panel; -1 hidden
    bool Visible = true;
    std::string Location, Name, Description;
    int ImageIndex = -1;
    std::string TVersion, LastUpdate;
    // Template items.
    int SolId = -1;
    int TemplateId = 0;
    std::string Extension, User, Special;
    int Attr = 0, FlagDb = 0;
    std::string Cathegory, For, LangId;
    int IconId = 0, SolId2 = 0, ClassId = 0;
    std::string ClassName;
    int ClassIcon = 0;
    // User forms of a class.
    bool ForClass = false;
    int CnCount = 0;
    // A shortcut item: the shortcut and its group (not owned).
    TKX_ShortCut* ShortCut = nullptr;
    TKX_ShortCutGroup* Group = nullptr;
    // A plug-in event item: the event (not owned).
    TPlugInEvent* Event = nullptr;

    bool IsTemplate() const { return Kind != eikUPD && Kind != eikSML && Kind != eikPLG && Kind != eikVTQ; }
    std::string GetDisplayName() const;
    void SetVisible(bool value);
    void SetOrder(int value);
};

class TKX_ExInfoList {
public:
    // imageIndexOf gives the icon cache's image index of the icon (0, id);
    // negative when unknown. May be empty (no pictures).
    explicit TKX_ExInfoList(std::function<int(int64_t iconId)> imageIndexOf = {});

    // Clears, reads the document and applies the button order. True when the
    // document had items and a solution id above 0.
    bool LoadFromStream(std::string_view stream);
    void Clear();

    int GetCount() const { return static_cast<int>(items_.size()); }
    TKX_ExInfo& GetItem(int index) { return *items_.at(index); }
    const TKX_ExInfo& GetItem(int index) const { return *items_.at(index); }
    int GetKindCount(int kind) const;
    const TKX_ExInfo* FindTemplate(std::string_view location) const;
    // Adds an item made elsewhere (shortcut and plug-in event items).
    TKX_ExInfo& AddItem(std::unique_ptr<TKX_ExInfo> item);
    void RemoveItem(const TKX_ExInfo* item);
    // The shortcut item bound to that shortcut, or none.
    TKX_ExInfo* FindByShortCut(const TKX_ShortCut* shortCut) const;
    // Keeps the shortcut items in step after a change of node (a shortcut, a
    // group or the whole list); only once a document was read.
    void SyncShortcuts(TKX_ShortCutBase* node);
    // Runs a plug-in event item: 0 done, 255 not found, 254 failed.
    int RunPlugInEvent(const TKX_ExInfo& item, std::string& errorText) const;

    // The update bracket: Changed outside a bracket announces "AfterChange".
    void BeginUpdate();
    void EndUpdate();
    void Changed();

    int SolId = 0;
    StringList ButtonOrder;  // kind name "." display name = order
    bool NoButtonOrder = true;
    TExInfoListNotifier Notifier;
    // The shared shortcut list and the plug-in cache the SML and PLG items
    // come from (not owned; a null cache means the program's).
    TKX_ShortCutList* ShortCuts = nullptr;
    TPlugInCache* PlugIns = nullptr;
    // The last LoadFromStream read a document with a solution.
    bool Loaded = false;
    // The last LoadFromStream found a document at all (what the server keeps
    // is known).
    bool HasDocument = false;

private:
    void AddShortCutItems();
    void AddPlugInItems();
    void AddShortCutItem(TKX_ShortCutGroup* group, TKX_ShortCut* shortCut);
    void SyncGroup(TKX_ShortCutGroup* group);
    bool ReadDocument(std::string_view stream);
    bool ReadItem(const XmlNode& element, TKX_ExInfo& item) const;
    void ApplyButtonOrder();

    std::function<int(int64_t)> imageIndexOf_;
    std::vector<std::unique_ptr<TKX_ExInfo>> items_;
    int updateDepth_ = 0;
    int changeCount_ = 0;
};

}  // namespace kx
