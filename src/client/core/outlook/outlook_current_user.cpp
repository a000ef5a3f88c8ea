#include "client/core/outlook/outlook_current_user.h"

#include "common/text/whole_number.h"
#include "common/xml/xml_document.h"

namespace kx {

std::string CurrentUserSelect(int solId) {
    return "select o.sol_id,o.object_id,o.name from object_props_by_property(" + std::to_string(solId) +
           ",-196,0) pu left join objects_by_key(pu.sol_id,pu.object_id) o on 1=1 "
           "where upper(pu.data)=upper(user) and o.state_flag=0";
}

TOutlookCurrentUser ReadCurrentUser(const std::string& stream, int solId) {
    TOutlookCurrentUser user;
    try {
        const XmlDocument doc = XmlDocument::LoadMemory(stream, "sqlSelect");
        XmlNode first = doc.root() ? doc.root().child() : XmlNode();
        if (!first) return user;
        for (XmlNode column : first.children()) {
            const std::string name = column.name();
            if (name == "OBJECT_ID" || name == "RPL_GUID_ID") user.Key.ID = WholeNumberOr(column.text(), 0);
            else if (name == "NAME") user.Name = column.text();
        }
        if (user.Key.ID != 0) user.Key.DbID = solId;
        if (first.nextSibling()) {
            user.Key = {};
            user.Name = "#";
        }
    } catch (const std::exception&) {
        user = {};
    }
    return user;
}

}  // namespace kx
