/*
 * Take moves a statement out of the list and Keep puts one in at the front, so the back is the
 * longest unused and a statement in use cannot be dropped.
 */
#include "server/providers/firebird/fb_statement_cache.h"

namespace kx::fb {

std::unique_ptr<Statement> StatementCache::Take(const std::string& sql) {
    for (auto it = kept_.begin(); it != kept_.end(); ++it) {
        if ((*it)->Sql() != sql) continue;
        std::unique_ptr<Statement> statement = std::move(*it);
        kept_.erase(it);
        return statement;
    }
    return nullptr;
}

void StatementCache::Keep(std::unique_ptr<Statement> statement) {
    if (!statement || capacity_ == 0) return;
    kept_.push_front(std::move(statement));
    while (kept_.size() > capacity_) kept_.pop_back();
}

}  // namespace kx::fb
