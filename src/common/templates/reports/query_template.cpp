#include "common/templates/reports/query_template.h"

namespace kx {

void TQueryTemplate::SetParams(TQueryParamList& list) {
    XmlNode root = ForceRoot(tkQuery);
    for (XmlNode e : root.children("PARAMETER")) e.remove();
    for (TQueryParam& p : list) WriteQueryParam(root.appendChild("PARAMETER"), p);
}

}  // namespace kx
