/*
 * Keys routes by hash alone: names that hash alike share one entry, the last added winning.
 */
#include "server/runtime/daemon/command_routes.h"

#include "server/runtime/daemon/command_hash.h"

namespace kx {

void TCommandRoutes::Add(TCommandRoute route) {
    // Taken before the move below, which may empty route.Name.
    const int32_t hash = CommandNameHash(route.Name);
    routes_[hash] = std::move(route);
}

void TCommandRoutes::AddHash(int32_t hash, TCommandRoute route) { routes_[hash] = std::move(route); }

const TCommandRoute* TCommandRoutes::Find(int32_t hash) const {
    const auto it = routes_.find(hash);
    // The pointer survives later insertions; adding its hash again overwrites the route in place.
    return it == routes_.end() ? nullptr : &it->second;
}

const TCommandRoute* TCommandRoutes::Find(std::string_view name) const { return Find(CommandNameHash(name)); }

}  // namespace kx
