#pragma once
// The prepared statements a connection keeps between uses, by their SQL
// text: a statement that comes again runs without a new prepare. A few only,
// the least recently used going first; each one holds the engine's
// existence lock on what it reads, so the owner empties the cache before
// definitions change and when the attachment ends.
#include <cstddef>
#include <list>
#include <memory>
#include <string>

#include "server/providers/firebird/fb_statement.h"

namespace kx::fb {

class StatementCache {
public:
    // A clerk's session runs some 35 texts that do not change (logging in,
    // the object, its edit page, history, children, saving a value); room
    // for them and for a few that come once, such as searches.
    static constexpr size_t kDefaultCapacity = 48;

    explicit StatementCache(size_t capacity = kDefaultCapacity) : capacity_(capacity) {}

    // The kept statement of the text, taken out of the cache; null when none.
    std::unique_ptr<Statement> Take(const std::string& sql);
    // Keeps a statement whose cursor is closed; a full cache drops its oldest.
    void Keep(std::unique_ptr<Statement> statement);
    void Clear() { kept_.clear(); }
    size_t Size() const { return kept_.size(); }

private:
    size_t capacity_;
    std::list<std::unique_ptr<Statement>> kept_;  // most recently kept first
};

}  // namespace kx::fb
