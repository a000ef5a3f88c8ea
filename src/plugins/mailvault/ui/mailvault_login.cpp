#include "plugins/mailvault/ui/mailvault_login.h"

#include "common/files/password_form.h"
#include "common/xml/xml_document.h"

namespace mailvault {
namespace {

std::vector<kx::XmlNode> DataSetRows(const kx::XmlDocument& doc) {
    return doc.root() ? doc.root().children("R") : std::vector<kx::XmlNode>{};
}

kx::XmlDocument ParseDataSet(std::string_view dataset) {
    if (dataset.empty()) return kx::XmlDocument();
    try {
        return kx::XmlDocument::LoadMemory(dataset);
    } catch (const std::exception&) {
        return kx::XmlDocument();
    }
}

std::string ColumnText(const kx::XmlNode& row, std::string_view column) {
    kx::XmlNode cell = row.child(column);
    return cell ? cell.text() : std::string();
}

std::string SolItem() { return "sol_id=" + std::to_string(kMailvaultSolutionID); }

}  // namespace

std::string AccountsSql() {
    // Each property is read only where the user may select it; the user's
    // own stored password of that account's user name wins over the object's.
    std::string sql = "select o.SOL_ID, o.OBJECT_ID, o.NAME, op1.data as mailvault, op2.data as uname, "
                      "op3.data as pass, us.data as pass_crypt from objects_by_class(" +
                      std::to_string(kMailvaultSolutionID) + ", -340, 0) o";
    const struct {
        const char* n;
        const char* id;
    } props[] = {{"1", "-454"}, {"2", "-196"}, {"3", "-495"}};
    for (const auto& p : props) {
        const std::string n = p.n, id = p.id;
        sql += " left join security_properties sp" + n + " on sp" + n + ".user_name=user and sp" + n +
               ".property_id=" + id + " left join object_props op" + n + " on op" + n +
               ".object_id=o.object_id and op" + n + ".property_id=" + id + " and op" + n +
               ".state_flag=0 and coalesce(sp" + n + ".r_select,1)=1";
    }
    sql += " left join conf_usersol us on us.sol_id=o.sol_id and us.section='Mailvault.Password' and "
           "us.name=op2.data and us.user_name=user where o.state_flag=0 order by o.name collate pxw_csy";
    return sql;
}

std::vector<TDBMailvault> ReadAccounts(std::string_view dataset) {
    std::vector<TDBMailvault> accounts;
    kx::XmlDocument doc = ParseDataSet(dataset);
    for (const kx::XmlNode& row : DataSetRows(doc)) {
        TDBMailvault account;
        account.ReadFromRow(row);
        accounts.push_back(std::move(account));
    }
    return accounts;
}

std::string QuotedItem(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        out += c;
        if (c == '"') out += '"';
    }
    return out + "\"";
}

std::string LastLoginParams(std::string_view userName) {
    return SolItem() + ",cfg=user_sol,section=MAILVAULT,name=LAST_LOG," + QuotedItem("value=" + std::string(userName));
}

std::string PasswordParams(std::string_view userName, std::string_view password) {
    std::string params = SolItem() + ",cfg=user_sol," + QuotedItem("section=Mailvault.Password") + "," +
                         QuotedItem("name=" + std::string(userName));
    if (!password.empty()) params += "," + QuotedItem("value=" + kx::ScrambleText(password));
    return params;
}

std::string DisplayUserName(std::string_view dataset) {
    kx::XmlDocument doc = ParseDataSet(dataset);
    std::vector<kx::XmlNode> rows = DataSetRows(doc);
    if (rows.empty()) return {};
    std::string name = ColumnText(rows.front(), "NAME");
    return name.empty() ? ColumnText(rows.front(), "USER_NAME") : name;
}

}  // namespace mailvault
