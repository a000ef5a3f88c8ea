// The place condition of a new object.
#include "client/ui/main/actions/location_condition.h"

namespace kx {

std::string SqlStringLiteral(const std::string& text) {
    std::string out = "'";
    for (char ch : text) {
        out += ch;
        if (ch == '\'') out += '\'';
    }
    return out + "'";
}

std::string LocationCondition(int solId, int classId) {
    const std::string sol = std::to_string(solId), cls = std::to_string(classId);
    const std::string ownChildren =
        "select 1 from CLASS_CN_CHILDREN cn2 where cn2.SOL_ID=oc.SOL_ID and cn2.CLASS_ID=oc.CLASS_ID";
    return "(oc.FLAG_TREE<>2 and ("
           "/*2 x exists*/"
           " (exists(select 1 from CLASS_CN_CHILDREN cn"
           " left join USER_SECURITY_CLASSES sc on sc.SOL_ID=cn.SOL_ID and sc.CLASS_ID=cn.CHILD_ID"
           " where cn.SOL_ID=oc.SOL_ID and cn.CLASS_ID=oc.CLASS_ID and cn.SOL_ID=" + sol + " and cn.CHILD_ID=" + cls +
           " and coalesce(sc.R_INSDEL,1)=1)"
           " and exists(" + ownChildren + "))"
           " or /*vstupni nemapovana class*/"
           " not exists(select 1 from DUAL where exists(" + ownChildren + "))))";
}

}  // namespace kx
