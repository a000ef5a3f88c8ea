#pragma once
// The check rules of the library wizard: what checking or unchecking an
// entry does to the entries it depends on, what is refused, the schemes
// applied and the summary of the ready page.
#include <string>
#include <utility>
#include <vector>

#include "client/core/library/library_description.h"

namespace kx {

enum class TLibLinkList { ClassProps, ClassRels, ClassThemes, RelationProps, RelationThemes, PropertyThemes };

class TLibraryChecks {
public:
    explicit TLibraryChecks(TLibraryDescription& d) : d_(d) {}

    // cbOnlyMainThemes checked and the crossroad's choice other than Schemes.
    bool OnlyMainThemes = false;

    // shift: descendants too (classes, data objects, templates).
    void SetClass(int i, bool on, bool shift = false);
    void SetObject(int i, bool on, bool shift = false);
    void SetTemplate(int i, bool on, bool shift = false);
    void SetTheme(int i, bool on);
    void SetRelation(int i, bool on);
    void SetProperty(int i, bool on);
    // False when refused: checking while the owner is unchecked, a theme link
    // to a listed unchecked theme under OnlyMainThemes.
    bool SetLink(TLibLinkList list, int i, bool on);
    // False when refused: unchecking an icon a checked class uses.
    bool SetIcon(int i, bool on);

    // Everything unchecked but the schemes, then the checked schemes' members.
    void ApplySchemes();
    // The themes that checked links point to get checked; then (language
    // key, count) of each list with something checked.
    std::vector<std::pair<std::string, int>> ReadySummary();

    std::vector<TLibItem<TLibraryLink>>& Links(TLibLinkList list);

private:
    bool OwnerChecked(TLibLinkList list, const TLibraryLink& link) const;
    void ClassEffects(int i);
    void ClassOff(int i);
    void SetLinksOf(TLibLinkList list, const TRPL_KEY& owner, bool on);
    void SetLinksTo(TLibLinkList list, int target, bool on);
    void ApplyScheme(const TSchemeData& scheme);

    TLibraryDescription& d_;
};

}  // namespace kx
