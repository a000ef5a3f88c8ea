#pragma once
// The per-object statement of a filter column that the object select does
// not join: values of properties (own or the parent's), of relation
// properties, the targets of a relation, and custom columns of the filter
// extension files.
#include <cstdint>
#include <string>

#include "common/templates/filters/filter_template.h"
#include "common/text/param_list.h"

namespace kx {

// The SQL text for column c; I the property, R the relation. Custom columns
// take their text from customColumns; each "$[reference]" becomes a
// parameter "_CM_<n>" (n from macroCounter, the same n for the same
// reference) and macros gets "_CM_<n>=reference". Raises EKxError with the
// column's message for what cannot be built.
std::string ColumnDetailSQL(const TFilterColumn& c, int64_t I, int64_t R, const StringList& customColumns,
                            int& macroCounter, StringList& macros);

bool IsPropertyColumnTag(const std::string& tag);
bool IsRelationPropertyColumnTag(const std::string& tag);

}  // namespace kx
