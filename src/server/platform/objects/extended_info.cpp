#include "server/platform/objects/extended_info.h"

#include <optional>
#include <vector>

#include "common/templates/template_kinds.h"
#include "common/text/code_pages.h"
#include "common/text/date_format.h"
#include "common/xml/xml_markup.h"
#include "server/db/ib_sql.h"
#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"

namespace kx {

namespace {

// Positions 0..18; the element writer reads its fields by position.
constexpr const char* kColumns =
    "T.SOL_ID, T.TEMPLATE_ID, T.LAST_UPDATE, T.LAST_UPDATE_UN, T.NAME, T.EXTENSION, ST.USER_NAME, T.SPECIAL, "
    "T.ATTRIBUTES, T.FLAG_DB, T.CAPTION, T.CATHEGORY, T.PRODUCTID, T.LANGID, T.TVERSION, T.ICON_ID, T.ASOL_ID, "
    "T.ACLASS_ID, T.DESCRIPTION";
enum Col { SolId = 0, TemplateId = 1, LastUpdate = 2, Name = 4, Extension = 5, Special = 7, Attributes = 8,
           Caption = 10, Cathegory = 11, ProductId = 12, LangId = 13, TVersion = 14, IconId = 15, Description = 18 };

constexpr const char* kTemplateSecurity =
    " left join USER_SECURITY_TEMPLATES ST on ST.SOL_ID = T.SOL_ID and ST.TEMPLATE_ID = T.TEMPLATE_ID";

std::string Order(const std::string& section, const std::string& solColumn, const std::string& name) {
    return " left join CONF_USERSOL O on O.SOL_ID = " + solColumn + " and O.USER_NAME = :U and O.SECTION = '" +
           section + "' and O.NAME = " + name;
}

// Reports, filters and the view tree: the solution's own templates.
std::string SolutionTemplatesSql(const std::string& extension, const std::string& special, const std::string& section,
                                 bool solutionAccess) {
    return std::string("select ") + kColumns + ", O.DATA ORDER_ID from TEMPLATES T join USER_SECURITY_SOLUTIONS SS on "
           "SS.SOL_ID = T.SOL_ID" + (solutionAccess ? " and SS.R_ACCESS = 1" : "") +
           kTemplateSecurity + Order(section, "T.SOL_ID", "T.NAME") + " where T.EXTENSION = '" + extension +
           "' and T.SPECIAL " + special + " and T.SOL_ID = :S and T.LANGID = :L and coalesce(ST.R_ACCESS, 1) = 1";
}

constexpr const char* kClassFormJoin =
    " and T.LANGID = :L and T.EXTENSION = 'ifm' and T.SPECIAL containing 'OBJFORM_' and not exists(select 1 from "
    "USER_SECURITY_TEMPLATES X where X.SOL_ID = T.SOL_ID and X.TEMPLATE_ID = T.TEMPLATE_ID and "
    "coalesce(X.R_ACCESS, 1) <> 1)";

const std::string kClassesSql =
    std::string("select ") + kColumns +
    ", 1 FC, C.SOL_ID CSOL_ID, C.CLASS_ID, C.ICON_ID CICON_ID, C.NAME CNAME, O.DATA ORDER_ID, (select count(*) from "
    "CLASS_CN_CHILDREN CN where CN.CHILD_ID = C.CLASS_ID) CN_CNT from CLASSES C join USER_SECURITY_SOLUTIONS SS on "
    "SS.SOL_ID = C.SOL_ID and SS.R_ACCESS = 1 left join USER_SECURITY_CLASSES SC on SC.SOL_ID = "
    "C.SOL_ID and SC.CLASS_ID = C.CLASS_ID left join TEMPLATES T on T.ASOL_ID = C.SOL_ID and "
    "T.ACLASS_ID = C.CLASS_ID" + kClassFormJoin + kTemplateSecurity +
    Order("BTN_IFM_ORDER", "C.SOL_ID", "C.CLASS_ID || '_' || T.NAME") +
    " where C.SOL_ID = :S and coalesce(SC.R_INSDEL, 1) = 1 order by C.CLASS_ID, T.NAME";

std::string InheritedFormsSql(int64_t classSol, int64_t classID) {
    return std::string("select ") + kColumns + ", O.DATA ORDER_ID from CLASS_PARENTS(" + SqlInt(classSol) + ", " +
           SqlInt(classID) + ") P left join USER_SECURITY_CLASSES SC on SC.SOL_ID = P.SOL_ID and SC.CLASS_ID = "
           "P.CLASS_ID join TEMPLATES T on T.ASOL_ID = P.SOL_ID and T.ACLASS_ID = P.CLASS_ID" +
           kClassFormJoin + kTemplateSecurity +
           Order("BTN_IFM_ORDER", SqlInt(classSol), SqlQuoted(std::to_string(classID) + "_") + " || T.NAME") +
           " where coalesce(SC.R_INSDEL, 1) = 1";
}

const std::string kActionFormsSql =
    std::string("select ") + kColumns +
    ", C.SOL_ID CSOL_ID, C.CLASS_ID, C.NAME CNAME, C.ICON_ID CICON_ID from TEMPLATES T left join CLASSES C on "
    "C.SOL_ID = T.ASOL_ID and C.CLASS_ID = T.ACLASS_ID" + std::string(kTemplateSecurity) +
    " left join USER_SECURITY_CLASSES SC on SC.SOL_ID = C.SOL_ID and SC.CLASS_ID = C.CLASS_ID "
    "left join USER_SECURITY_SOLUTIONS SS on SS.SOL_ID = T.SOL_ID where T.EXTENSION = 'ifm' and "
    "T.SOL_ID in (:S, 0) and T.LANGID = :L and (T.SPECIAL containing 'OBJACT_' or T.SPECIAL is null) and "
    "coalesce(ST.R_ACCESS, 1) = 1 and coalesce(SC.R_INSDEL, 1) = 1 and coalesce(SS.R_ACCESS, 1) = 1";

const std::string kSetupScriptsSql =
    std::string("select ") + kColumns + " from TEMPLATES T" + kTemplateSecurity +
    " left join USER_SECURITY_SOLUTIONS SS on SS.SOL_ID = T.SOL_ID where T.EXTENSION = 'dbs' and "
    "T.SOL_ID in (:S, 0) and T.LANGID = :L and coalesce(ST.R_ACCESS, 1) = 1 and coalesce(SS.R_ACCESS, 1) = 1";

const std::string kPluginsSql = std::string("select ") + kColumns + " from TEMPLATES T" + kTemplateSecurity +
                                " where T.EXTENSION = 'dll' and T.SOL_ID in (:S, 0) and T.LANGID = :L";

// What a row adds beyond its template columns.
struct TRowExtras {
    std::optional<std::string> forClass;
    bool hasClass = false;
    std::string classID, className, classIcon;
    std::string order;
    std::optional<std::string> cnCount;
    bool lastUpdate = false;
};

std::optional<std::string> Named(TIBSQL& q, const char* name) {
    const int i = q.GetFieldIndex(name);
    if (i < 0 || q.Fields(i).GetIsNull()) return std::nullopt;
    return q.Fields(i).GetAsTrimString();
}

class TInfoWriter {
public:
    explicit TInfoWriter(std::string& out) : out_(out) {}

    void Raw(std::string_view text) { out_ += text; }

    void Template(TIBSQL& q, const TRowExtras& extras) {
        const std::string_view root = TemplateKindDescs(TemplateKindFromExt(FieldText(q, Extension))).rootElement;
        if (root.empty()) return;
        out_ += "<";
        out_ += root;
        out_ += " ";
        if (extras.forClass) Attr("for_class", *extras.forClass);
        Attr("sol_id", FieldText(q, SolId));
        if (extras.hasClass) {
            Attr("class_id", extras.classID);
            Attr("class_name", extras.className);
            Attr("class_icon", extras.classIcon);
        }
        Attr("template_id", FieldText(q, TemplateId));
        if (!q.Fields(IconId).GetIsNull()) Attr("icon_id", FieldText(q, IconId));
        Attr("name", FieldText(q, Caption));
        Attr("special", FieldText(q, Special));
        Attr("langid", FieldText(q, LangId));
        Attr("location", FieldText(q, Name));
        Attr("order", extras.order);
        if (!q.Fields(Description).GetIsNull()) Attr("description", FieldText(q, Description));
        if (!q.Fields(Cathegory).GetIsNull()) Attr("cathegory", FieldText(q, Cathegory));
        Attr("for", FieldText(q, ProductId));
        if (!q.Fields(Attributes).GetIsNull()) Attr("attr", FieldText(q, Attributes));
        if (extras.cnCount) Attr("cn_cnt", *extras.cnCount);
        if (const std::string v = FieldText(q, TVersion); !v.empty()) Attr("tversion", v);
        if (extras.lastUpdate && !q.Fields(LastUpdate).GetIsNull())
            Attr("last_update",
                 FormatDateTime("yyyy-mm-dd hh:nn:ss", q.Fields(LastUpdate).GetAsDateTime(), FormatSettings{}));
        out_ += " />\r\n";
    }

private:
    void Attr(std::string_view name, std::string_view value) {
        out_ += name;
        out_ += "=\"";
        out_ += XmlAttrValue(value);
        out_ += "\" ";
    }
    std::string& out_;
};

void ForEach(TPlatform& p, const std::string& sql, int64_t solID, const std::string& langID,
             const std::function<void(TIBSQL&)>& row) {
    ForEachRow(p, sql, row, [&](TIBSQL& q) {
        if (q.FindParam("S")) q.ParamByName("S").SetAsInt64(solID);
        if (q.FindParam("L")) q.ParamByName("L").SetAsString(langID);
        if (q.FindParam("U")) q.ParamByName("U").SetAsString(p.LoginUserName());
    });
}

void WriteSection(TInfoWriter& w, TPlatform& p, const char* tag, const std::string& sql, int64_t solID,
                  const std::string& langID, const std::function<TRowExtras(TIBSQL&)>& extras) {
    w.Raw(std::string("<") + tag + ">");
    ForEach(p, sql, solID, langID, [&](TIBSQL& q) { w.Template(q, extras(q)); });
    w.Raw(std::string("</") + tag + ">");
}

TRowExtras Ordered(TIBSQL& q) { return {.order = Named(q, "ORDER_ID").value_or("")}; }

TRowExtras ClassRow(TIBSQL& q, const char* forClass) {
    TRowExtras e{.forClass = forClass, .hasClass = true};
    e.classID = Named(q, "CLASS_ID").value_or("");
    e.className = Named(q, "CNAME").value_or("");
    e.classIcon = Named(q, "CICON_ID").value_or("");
    e.order = Named(q, "ORDER_ID").value_or("");
    return e;
}

void WriteClasses(TInfoWriter& w, TPlatform& p, int64_t solID, const std::string& langID) {
    w.Raw("<OBJECT_CLASSES>");
    struct TBare {
        TRowExtras extras;
        int64_t sol, id;
    };
    std::vector<TBare> inheriting;
    ForEach(p, kClassesSql, solID, langID, [&](TIBSQL& q) {
        TRowExtras e = ClassRow(q, "1");
        e.cnCount = Named(q, "CN_CNT").value_or("0");
        if (!q.Fields(TemplateId).GetIsNull()) {
            w.Template(q, e);
            return;
        }
        inheriting.push_back({e, q.Fields(q.GetFieldIndex("CSOL_ID")).GetAsInt64(),
                              q.Fields(q.GetFieldIndex("CLASS_ID")).GetAsInt64()});
    });
    for (TBare& c : inheriting) {
        c.extras.forClass = "0";
        ForEach(p, InheritedFormsSql(c.sol, c.id), solID, langID, [&](TIBSQL& q) {
            TRowExtras e = c.extras;
            e.order = Named(q, "ORDER_ID").value_or("");
            w.Template(q, e);
        });
    }
    w.Raw("</OBJECT_CLASSES>");
}

void WriteButtonOrder(TInfoWriter& w, TPlatform& p, int64_t solID) {
    w.Raw("<BTN_ACT_ORDER>");
    ForEach(p,
            "select NAME, DATA_BINARY from CONF_USERSOL where SOL_ID = :S and USER_NAME = :U and "
            "SECTION = 'BTN_ACT_ORDER' and NAME = 'SETTING'",
            solID, {}, [&](TIBSQL& q) {
                w.Raw("<SETTING>");
                if (!q.Fields(1).GetIsNull()) w.Raw(CDataSection(q.Fields(1).GetAsString()));
                w.Raw("</SETTING>");
            });
    w.Raw("</BTN_ACT_ORDER>");
}

}  // namespace

void WriteExtendedInfo(TPlatform& p, int64_t solID, const std::string& langID, const std::string& updates,
                       std::string& document) {
    std::string text = "<EXTENDED_INFO sol_id=\"" + std::to_string(solID) + "\" >";
    TInfoWriter w(text);
    try {
        WriteSection(w, p, "REPORTS", SolutionTemplatesSql("rpt", "is null", "BTN_RPT_ORDER", false), solID, langID,
                     Ordered);
        WriteSection(w, p, "FILTERS", SolutionTemplatesSql("flt", "is null", "BTN_FLT_ORDER", true), solID, langID,
                     Ordered);
        WriteSection(w, p, "VIEW_TREE",
                     SolutionTemplatesSql("qry", "= '_VIEW_TREE'", "MNU_VT_ORDER", true) +
                         " order by O.DATA nulls last, T.CAPTION",
                     solID, langID, Ordered);
        WriteClasses(w, p, solID, langID);
        w.Raw("<ACTIONS>");
        ForEach(p, kActionFormsSql, solID, langID, [&](TIBSQL& q) { w.Template(q, ClassRow(q, "0")); });
        ForEach(p, kSetupScriptsSql, solID, langID,
                [&](TIBSQL& q) { w.Template(q, {.forClass = "0"}); });
        w.Raw("</ACTIONS>");
        WriteButtonOrder(w, p, solID);
        WriteSection(w, p, "PLUGINS", kPluginsSql, solID, langID,
                     [](TIBSQL&) { return TRowExtras{.forClass = "0", .lastUpdate = true}; });
        w.Raw("<UPDATES>" + updates + "</UPDATES>");
    } catch (...) {
        w.Raw("</EXTENDED_INFO>");
        throw;
    }
    w.Raw("</EXTENDED_INFO>");
    document = "<?xml version=\"1.0\" encoding=\"windows-1250\"?>" + Utf8ToCp1250Lenient(text);
}

}  // namespace kx
