#pragma once
// The WHERE conditions of a template header listing, with every value the
// request gives bound as a statement parameter: location, extensions and
// attrs (integers only) from the parameters, and any condition the caller
// adds (the owner filter of the older generation).
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/text/param_list.h"

namespace kx {

class TIBSQL;

class TTemplateSqlConditions {
public:
    // columnPrefix: "T." when the templates table has an alias.
    TTemplateSqlConditions(const StringList& params, std::string columnPrefix, bool collateLocation = false);

    void Add(std::string condition);
    // "expression IN (:Xn, ...)" with the values bound; nothing for no values.
    void AddIn(const std::string& expression, const std::vector<std::string>& values);
    // ":Xn,:Xm" with the values bound, for a condition of the caller's.
    std::string InList(const std::vector<std::string>& values);
    // " AND c1 AND c2" (empty without conditions).
    std::string AndText() const;
    // " WHERE c1 AND c2" (empty without conditions).
    std::string WhereText() const;
    // Sets the parameters of a prepared statement built with the text.
    void Bind(TIBSQL& sql) const;

private:
    std::string BindValue(std::string value);

    std::vector<std::string> conditions_;
    std::vector<std::pair<std::string, std::string>> values_;
};

}  // namespace kx
