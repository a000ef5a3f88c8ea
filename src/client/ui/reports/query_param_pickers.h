#pragma once
// The pickers of the query parameter form's picker parameters: the class,
// object, property, relation, icon and theme pickers of the connection,
// opened at a point; the choice as a key text "db,id" and a shown name. The
// key comes in as the current one (the relation picker starts at it).
#include <QPoint>

#include <string>

#include "common/templates/reports/query_param.h"

namespace kx {

struct TConnectionRec;

bool PickQueryParamValue(TConnectionRec* connection, QPoint at, const TQueryParam& param, std::string& key,
                         std::string& text);

}  // namespace kx
