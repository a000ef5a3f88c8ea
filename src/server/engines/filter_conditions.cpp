#include "server/engines/filter_conditions.h"

#include <algorithm>
#include <vector>

#include "common/text/text_case.h"
#include "server/engines/filter_operators.h"

namespace kx {

namespace {

enum class TOpGroup { IsNull, IsNotNull, Positive, Negative, Comparison };

TOpGroup GroupOf(const std::string& op) {
    if (op == "is null") return TOpGroup::IsNull;
    if (op == "is not null") return TOpGroup::IsNotNull;
    if (op == ">=" || op == ">" || op == "<" || op == "<=") return TOpGroup::Comparison;
    if (op == "!=" || op.rfind("not ", 0) == 0) return TOpGroup::Negative;
    return TOpGroup::Positive;
}

const char* kSPW = "  left outer join user_security_properties spw on spw.PROPERTY_ID=opw.PROPERTY_ID";
const char* kSPWH =
    "left outer join user_security_properties spwh on spwh.PROPERTY_ID=opwh.PROPERTY_ID";
const char* kSR = "left outer join USER_SECURITY_RELATIONS sr on sr.RELATION_ID=r.RELATION_ID";
const char* kSRH = "left outer join USER_SECURITY_RELATIONS sr on sr.RELATION_ID=rh.RELATION_ID";
const char* kSP = "left outer join USER_SECURITY_PROPERTIES sp on sp.PROPERTY_ID=rp.PROPERTY_ID";
const char* kSPH = "left outer join USER_SECURITY_PROPERTIES sp on sp.PROPERTY_ID=rph.PROPERTY_ID";

// What the kinds read from one item.
struct TItemTerms {
    const TConditionItem& item;
    int c;
    TConditionContext& ctx;
    StringList& out;
    std::string op, P, Q, V, Vt;

    TItemTerms(const TConditionItem& i, int cond, TConditionContext& context, StringList& where)
        : item(i), c(cond), ctx(context), out(where) {
        op = OperatorToSQL(item, 1);
        GetInputCast(item, 1, P, Q);
        V = ConditionValueSQL(item, c);
        Vt = ConditionValueSQL(item, c, true);
    }
    void Message(const std::string& text) { ctx.Messages->push_back(text); }
    void Line(std::string line) { out.push_back(std::move(line)); }
    void Lines(std::initializer_list<std::string> lines) {
        for (const std::string& l : lines) out.push_back(l);
    }
    std::string KeyText(const char* tag) const {
        for (const auto& f : item.Fields)
            if (!tag || f.Tag == tag) return f.Key;
        return {};
    }
    TRPL_KEY Key(const char* tag) const { return ctx.ResolveKey(KeyText(tag)); }
    // The n-th field with that tag (from 1).
    TRPL_KEY NthKey(std::string_view tag, int n) const {
        for (const auto& f : item.Fields)
            if (f.Tag == tag && --n == 0) return ctx.ResolveKey(f.Key);
        return {};
    }
    // K1 with the invalid-key message.
    TRPL_KEY K1() {
        const TRPL_KEY k = Key(nullptr);
        if (k.ID == 0) Message("FILTER CONDITION: " + item.Tag + ", invalid key \"" + KeyText(nullptr) + "\"");
        return k;
    }
    std::string Id(const char* tag) const { return std::to_string(Key(tag).ID); }
};

bool ObjectAttribute(TItemTerms& t) {
    const std::string& tag = t.item.Tag;
    if (tag == "OBJECT_CLASS") {
        const TRPL_KEY k = t.K1();
        // OC is O's own class, joined by these columns: the same terms on O
        // let the engine read the class's objects through its index instead
        // of every object of the tree.
        const std::string db = std::to_string(k.DbID), id = std::to_string(k.ID);
        t.Line(" (OC.SOL_ID=" + db + " and OC.CLASS_ID =" + id + " and O.CSOL_ID=" + db + " and O.CLASS_ID=" + id +
               ") ");
    } else if (tag == "OBJECT_IS_OF_CLASS") {
        const TRPL_KEY k = t.K1();
        int64_t l = 0, r = 0;
        if (!t.ctx.LookupClass(k, l, r)) l = r = 0;
        t.Line("(OC.CLASS_L>=" + std::to_string(l) + " and OC.CLASS_R<=" + std::to_string(r) + ")");
    } else if (tag == "OBJECT_IS_UNDER") {
        t.Line("exists(select 1 from OBJECT_PARENTS($SOL_ID,O.OBJECT_ID) opx where opx.PARENT_ID=" +
               std::to_string(t.K1().ID) + ")");
    } else if (tag == "OBJECT_ICON") {
        t.Line("O.ICON_ID=" + std::to_string(t.K1().ID));
    } else if (tag == "OBJECT_FULL_NAME") {
        t.Line(t.P + "(select path from object_full_name($SOL_ID,O.OBJECT_ID,' ')) " + t.Q + t.V);
    } else if (tag == "OBJECT_NAME") {
        t.Line(t.P + "o.name " + t.Q + t.V);
    } else if (tag == "OBJECT_NOTE") {
        t.Line("o.note " + t.Vt);
    } else {
        static const std::pair<const char*, const char*> kSimple[] = {
            {"OBJECT_LOCATED", "ot.located "},         {"OBJECT_LOCATED_UN", "ot.located_un "},
            {"OBJECT_CREATED", "oth.located "},        {"OBJECT_CREATED_UN", "oth.located_un "},
            {"OBJECT_LAST_UPDATE", "o.last_update "},  {"OBJECT_LAST_UPDATE_UN", "o.last_update_un "},
            {"OBJECT_LEVEL_INDEX", "OT.ORDER_ID "}};
        for (const auto& [name, column] : kSimple)
            if (tag == name) {
                if (tag.rfind("OBJECT_CREATED", 0) == 0) t.ctx.NeedHistory = true;
                t.Line(column + t.V);
                return true;
            }
        return false;
    }
    return true;
}

bool Presence(TItemTerms& t) {
    const std::string& tag = t.item.Tag;
    const auto one = [&](const char* proc, const char* flag, const char* column) {
        t.Line(std::string("exists(select 1 from ") + proc + "($SOL_ID,O.OBJECT_ID," + flag + ") where R_SELECT=1 and " +
               column + "=" + std::to_string(t.K1().ID) + ")");
    };
    if (tag == "OBJECT_HAS_PROPERTY") one("object_props_for_object", "0", "PROPERTY_ID");
    else if (tag == "OBJECT_HAD_PROPERTY") one("object_props_for_object", "1", "PROPERTY_ID");
    else if (tag == "OBJECT_HAS_RELATION") one("object_rels_for_object", "0", "RELATION_ID");
    else if (tag == "OBJECT_HAD_RELATION") one("object_rels_for_object", "1", "RELATION_ID");
    else if (tag == "OBJECT_HAS_ANY_RELATION_WITH") one("object_rels_for_object", "0", "target_id");
    else if (tag == "OBJECT_HAD_ANY_RELATION_WITH") one("object_rels_for_object", "1", "target_id");
    else if (tag == "OBJECT_HAS_RELATION_WITH" || tag == "OBJECT_HAD_RELATION_WITH" ||
             tag == "OBJECT_HAS_RELATION_PROPERTY" || tag == "OBJECT_HAD_RELATION_PROPERTY") {
        const bool withTarget = tag.find("RELATION_WITH") != std::string::npos;
        const char* second = withTarget ? "OBJECT" : "PROPERTY";
        if (t.Key("RELATION").ID == 0) t.Message("FILTER CONDITION: " + tag + ", invalid key for relation");
        if (t.Key(second).ID == 0)
            t.Message("FILTER CONDITION: " + tag + (withTarget ? ", invalid key for object" : ", invalid key for property"));
        const std::string R = t.Id("RELATION"), X = t.Id(second);
        // Every form tests the reader's right, as the other presence tests do.
        if (tag == "OBJECT_HAS_RELATION_WITH")
            t.Line("exists(select 1 from object_rels_for_object($SOL_ID,O.OBJECT_ID,0) where R_SELECT=1 and RELATION_ID=" +
                   R + " and target_id=" + X + ")");
        else if (tag == "OBJECT_HAD_RELATION_WITH")
            t.Line("exists(select 1 from object_rels_for_object($SOL_ID,O.OBJECT_ID,1) where R_SELECT=1 and RELATION_ID=" +
                   R + " and target_id=" + X + ")");
        else if (tag == "OBJECT_HAS_RELATION_PROPERTY")
            t.Line("exists(select 1 from object_rels_for_object($SOL_ID,O.OBJECT_ID,0) r left join "
                   "obj_rel_props_for_obj_rel($SOL_ID,O.OBJECT_ID,r.OREL_ID,0) rp on 1=1 where r.RELATION_ID=" +
                   R + " and rp.PROPERTY_ID=" + X + ")");
        else
            t.Line("exists(select 1 from object_rels_for_object($SOL_ID,O.OBJECT_ID,null) r left join "
                   "obj_rel_props_for_obj_rel($SOL_ID,O.OBJECT_ID,r.OREL_ID,null) rp on 1=1 where rp.R_SELECT=1 and "
                   "r.R_SELECT=1 and (r.state_flag=1 or rp.state_flag=1) and r.RELATION_ID=" +
                   R + " and rp.PROPERTY_ID=" + X + ")");
    } else if (tag == "OBJECT_IN_THEME") {
        t.Message("FILTER CONDITION: OBJECT_IN_THEME unsupported");
    } else if (tag == "OBJECT_OUT_THEME") {
        t.Message("FILTER CONDITION: OBJECT_OUT_THEME, unsupported");
    } else {
        return false;
    }
    return true;
}

void ObjectProperty(TItemTerms& t) {
    const TRPL_KEY key = t.Key("PROPERTY");
    const std::string I = std::to_string(key.ID);
    int kind = 0, s = 0;
    if (!t.ctx.LookupProperty(key.ID, kind, s)) {
        t.Message("FILTER CONDITION: OBJECT_PROPERTY, PROPERTY_ID=" + I + " not found.");
        return;
    }
    const TOpGroup g = GroupOf(t.op);
    t.Line("exists(");
    t.Line(g == TOpGroup::IsNull ? "select 1 from object_props opw " : "select 1 from object_props opw");
    t.Line(kSPW);
    if (g == TOpGroup::IsNotNull)
        t.Line("where coalesce(spw.R_SELECT,1)=1 and object_id=O.OBJECT_ID and state_flag=0");
    else if (g == TOpGroup::Negative)
        t.Line("where coalesce(spw.R_SELECT,1)=1 and opw.object_id=O.OBJECT_ID and opw.state_flag=0");
    else
        t.Line("where coalesce(spw.R_SELECT,1)=1 and opw.object_id=O.OBJECT_ID and state_flag=0");
    t.Line("and opw.PROPERTY_ID=" + I);
    const std::string &P = t.P, &Q = t.Q, &v = t.V;
    const bool interval = s == 2;
    if (s <= 3) switch (g) {
        case TOpGroup::IsNull:
            t.Line(interval ? "and opw.data is null and opw.data_to is null" : "and opw.data is null");
            break;
        case TOpGroup::IsNotNull:
            t.Line(interval ? "and (opw.data is not null or opw.data_to is not null)" : "and (opw.data is not null)");
            break;
        case TOpGroup::Positive:
            t.Line(interval ? "and (" + P + "opw.data " + Q + v + " or " + P + "opw.data_to " + Q + v + ")"
                            : "and (" + P + "opw.data " + Q + v + ")");
            break;
        case TOpGroup::Negative:
            if (interval)
                t.Lines({"and ((data is null or " + P + "data " + Q + v + ")", "and",
                         "(data_to is null or " + P + "data_to " + Q + v + ")", ")"});
            else
                t.Line("and (data is null or " + P + "data " + Q + v + ")");
            break;
        case TOpGroup::Comparison:
            if (interval)
                t.Lines({"and ((data is not null and " + P + "data " + Q + v + ")", " or ",
                         "(data_to is not null and " + P + "data_to " + Q + v + "))"});
            else
                t.Line("and ((data is not null and " + P + "data " + Q + v + "))");
            break;
    }
    t.Line(")");
}

// Two properties of the same object compared with each other.
void ObjectProperty2(TItemTerms& t) {
    const TRPL_KEY k1 = t.NthKey("PROPERTY", 1), k2 = t.NthKey("PROPERTY", 2);
    if (k1.ID == 0) t.Message("FILTER CONTITION: OBJECT_PROPERTY_2 invalid 1.st property-key");
    if (k2.ID == 0) t.Message("FILTER CONTITION: OBJECT_PROPERTY_2 invalid 2.nd property-key");
    const std::string I = std::to_string(k1.ID), I2 = std::to_string(k2.ID);
    int kind = 0, special = 0;
    if (!t.ctx.LookupProperty(k1.ID, kind, special))
        t.Message("FILTER CONDITION: OBJECT_PROPERTY_2, PROPERTY_ID=" + I + " not found.");
    const std::string P = kind == 1 || kind == 2 ? "cast(" : "";
    const std::string Q = kind == 1 ? " as integer) " : kind == 2 ? " as float) " : "";
    const std::string& op = t.op;
    t.Lines({" exists(", " select 1 from object_props op1, object_props op2",
             "  left outer join user_security_properties spw1 on spw1.PROPERTY_ID=op1.PROPERTY_ID",
             "  left outer join user_security_properties spw2 on spw2.PROPERTY_ID=op2.PROPERTY_ID",
             " where", "  coalesce(spw1.R_SELECT,1)=1 and coalesce(spw2.R_SELECT,1)=1 and", " op1.object_id=O.OBJECT_ID",
             " and op2.object_id=O.OBJECT_ID", " and op1.state_flag=0", " and op2.state_flag=0",
             " and op1.property_id=" + I, " and op2.property_id=" + I2, " and"});
    const auto side = [&](const char* a, const char* b) { return P + a + Q + " " + op + " " + P + b + Q; };
    if (op == "=" || op == "containing" || op == "starting with" || GroupOf(op) == TOpGroup::Comparison) {
        t.Lines({"   (", "     (    op1.data_to is null", "      and op2.data_to is null",
                 "      and " + side("op1.data", "op2.data") + " ", "     )", "     or", "     (    op1.data is null",
                 "      and op2.data is null", "      and " + side("op1.data_to", "op2.data_to"), "     )", "     or",
                 "     (" + side("op1.data", "op2.data"),
                 "       " + std::string(op == "=" ? "and" : "or") + " " + side("op1.data_to", "op2.data_to"),
                 "     )",
                 kind == 6 ? "     or (op1.data is null and op2.data is null and op1.data_to is null and op2.data_to is null)"
                           : "",
                 "   )", " )"});
    } else if (op == "!=" || op == "not containing" || op == "not starting with") {
        t.Lines({"((op1.data_to is null and op2.data_to is null and " + P + "op1.data " + Q + op + " " + P + "op2.data" +
                     Q + ") ",
                 "or (op1.data is null and op2.data is null and " + P + "op1.data_to " + Q + op + " " + P +
                     "op2.data_to" + Q + ") ",
                 "or (op1.data_to is not null and op2.data_to is null) or (op1.data_to is null and op2.data_to is not "
                 "null) ",
                 "or (op1.data is not null and op2.data is null) or (op1.data is null and op2.data is not null) ",
                 kind == 6 ? "))"
                           : "or (op1.data is null and op2.data is null and op1.data_to is null and op2.data_to is "
                             "null)))"});
    } else {
        t.Message("FILTER CONTITION: OBJECT_PROPERTY_2 invalid operator " + op);
    }
}

// Test line A of the historic value forms on the value alias x.
std::string WasTest(TItemTerms& t, const std::string& x) {
    const std::string &P = t.P, &Q = t.Q, &v = t.V;
    switch (GroupOf(t.op)) {
        case TOpGroup::IsNull: return " and " + x + ".data is null and " + x + ".data_to is null)";
        case TOpGroup::IsNotNull: return " and (" + x + ".data is not null or " + x + ".data_to is not null))";
        case TOpGroup::Positive:
            return " and (" + P + x + ".data " + Q + v + " or " + P + x + ".data_to " + Q + v + "))";
        case TOpGroup::Negative:
            return " and ((" + x + ".data is null or " + P + x + ".data " + Q + v + ") and (" + x +
                   ".data_to is null or " + P + x + ".data_to " + Q + v + ")))";
        case TOpGroup::Comparison:
            return " and ((" + x + ".data is not null and " + P + x + ".data " + Q + v + ") or (" + x +
                   ".data_to is not null and " + P + x + ".data_to " + Q + v + ")))";
    }
    return {};
}

bool PropertyChange(TItemTerms& t) {
    const std::string& tag = t.item.Tag;
    const std::string I = t.Id("PROPERTY");
    const std::string where = "where coalesce(spw.R_SELECT,1)=1 and opw.object_id=O.OBJECT_ID and state_flag=0";
    if (tag == "OBJECT_PROPERTY_LAST_UPDATE" || tag == "OBJECT_PROPERTY_LAST_UPDATE_UN" ||
        tag == "OBJECT_ANY_PROPERTY_LAST_UPDATE") {
        t.Lines({"exists(select 1 from object_props opw ", kSPW, where});
        if (tag != "OBJECT_ANY_PROPERTY_LAST_UPDATE") t.Line(" and opw.PROPERTY_ID=" + I);
        t.Line((tag == "OBJECT_PROPERTY_LAST_UPDATE_UN" ? " and opw.last_update_un " : " and opw.last_update ") + t.V +
               ")");
    } else if (tag == "OBJECT_PROPERTY_DOC") {
        t.Lines({"exists(select 1 from object_props opw", kSPW, where, " and opw.PROPERTY_ID=" + I,
                 " and data_binary " + t.Vt + ")"});
    } else if (tag == "OBJECT_PROPERTY_DOC_WAS" || tag == "OBJECT_PROPERTY_WAS") {
        const bool doc = tag == "OBJECT_PROPERTY_DOC_WAS";
        t.Lines({"(exists(", "select 1 from object_props opw", std::string(kSPW).substr(2),
                 "where coalesce(spw.R_SELECT,1)=1 and opw.object_id=O.OBJECT_ID and state_flag=1",
                 "and opw.PROPERTY_ID=" + I,
                 doc ? "and opw.data_binary " + t.Vt + ")" : WasTest(t, "opw"), "or",
                 "exists(select 1 from OBJECT_PROPS_HISTORY opwh", kSPWH,
                 "where coalesce(spwh.R_SELECT,1)=1 and opwh.object_id=O.OBJECT_ID", "and opwh.PROPERTY_ID=" + I,
                 doc ? "and opwh.data_binary " + t.Vt + ")" : WasTest(t, "opwh"), ")"});
    } else {
        return false;
    }
    return true;
}

std::string RelTest(TItemTerms& t, const std::string& x, bool current) {
    const std::string &P = t.P, &Q = t.Q, &v = t.V;
    switch (GroupOf(t.op)) {
        case TOpGroup::IsNull:
            return current ? "  and rp.data is null and rp.data_to is null"
                           : "and " + x + ".data is null and " + x + ".data_to is null";
        case TOpGroup::IsNotNull: return "and (" + x + ".data is not null or " + x + ".data_to is not null)";
        case TOpGroup::Positive:
            return "and (" + P + x + ".data " + Q + v + " or " + P + x + ".data_to " + Q + v + ")";
        case TOpGroup::Negative:
            return "and ((" + x + ".data is null or " + P + x + ".data " + Q + v + ") and (" + x +
                   ".data_to is null or " + P + x + ".data_to " + Q + v + "))";
        case TOpGroup::Comparison:
            return "and ((" + x + ".data is not null and " + P + x + ".data " + Q + v + ") or (" + x +
                   ".data_to is not null and " + P + x + ".data_to " + Q + v + "))";
    }
    return {};
}

bool RelationProperty(TItemTerms& t) {
    const std::string& tag = t.item.Tag;
    if (tag.rfind("OBJECT_RELATION_PROPERTY", 0) != 0) return false;
    const std::string R = t.Id("RELATION"), I = t.Id("PROPERTY");
    const std::string objectLine = "  ((r.OBJECT_ID_FROM=O.OBJECT_ID) or (r.BIDIRECTIONAL=1 and r.OBJECT_ID_TO=O.OBJECT_ID))";
    const std::string rights = "  and coalesce(sr.R_SELECT,1)=1 and coalesce(sp.R_SELECT,1)=1";
    const auto head = [&](const std::string& flags) {
        t.Lines({"select 1 from object_rels r", "join OBJ_REL_PROPS rp on rp.OREL_ID=r.OREL_ID", kSR, kSP, "where",
                 objectLine, flags, "  and r.RELATION_ID=" + R + " and rp.PROPERTY_ID=" + I});
    };
    const auto history1 = [&] {
        t.Lines({"select 1 from OBJECT_RELS r", "join OBJ_REL_PROPS_HIST rph on rph.OREL_ID=r.OREL_ID", kSR, kSPH, "where",
                 objectLine, rights, "  and r.RELATION_ID=" + R + " and rph.PROPERTY_ID=" + I});
    };
    const auto history2 = [&] {
        t.Lines({"select 1 from OBJECT_RELS_HIST rh", "join OBJ_REL_PROPS_HIST rph on rph.OREL_ID=rh.OREL_ID", kSRH, kSPH,
                 "where", "  ((rh.OBJECT_ID_FROM=O.OBJECT_ID) or (rh.BIDIRECTIONAL=1 and rh.OBJECT_ID_TO=O.OBJECT_ID))",
                 rights, "  and rh.RELATION_ID=" + R + " and rph.PROPERTY_ID=" + I});
    };
    const std::string current = rights + " and r.state_flag=0 and rp.state_flag=0";
    const std::string deleted = rights + " and (r.state_flag=1 or rp.state_flag=1)";
    if (tag == "OBJECT_RELATION_PROPERTY") {
        t.Line("exists(");
        head(current);
        t.Lines({RelTest(t, "rp", true), ")"});
    } else if (tag == "OBJECT_RELATION_PROPERTY_DOC") {
        t.Line("exists(");
        head(current);
        t.Lines({"and rp.data_binary " + t.Vt, ")"});
    } else if (tag == "OBJECT_RELATION_PROPERTY_WAS" || tag == "OBJECT_RELATION_PROPERTY_DOC_WAS") {
        const bool doc = tag == "OBJECT_RELATION_PROPERTY_DOC_WAS";
        t.Lines({"(", "exists("});
        head(deleted);
        t.Lines({doc ? "  and rp.data_binary " + t.Vt : RelTest(t, "rp", false), ")", "or", "exists("});
        history1();
        t.Lines({doc ? "  and rph.data_binary " + t.Vt : RelTest(t, "rph", false), ")", "or", "exists("});
        history2();
        t.Lines({doc ? "  and rph.data_binary " + t.Vt : RelTest(t, "rph", false), ")", ")"});
    } else {
        return false;
    }
    return true;
}

// The n-th field with a tag, for the extension references.
const TConditionItemField* NthField(const TConditionItem& item, const std::string& tag, int n) {
    for (const auto& f : item.Fields)
        if (AsciiUpperCase(f.Tag) == tag && --n == 0) return &f;
    return nullptr;
}

std::string ExtensionReference(TItemTerms& t, const std::string& inside) {
    StringList parts;
    for (size_t start = 0;;) {
        const size_t comma = inside.find(',', start);
        parts.push_back(inside.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    const auto number = [&](size_t i) {
        return i < parts.size() ? std::max(1, std::atoi(parts[i].c_str())) : 1;
    };
    const std::string& name = parts[0];
    if ((name == "KEYDB" || name == "KEYID") && parts.size() > 1) {
        const TConditionItemField* f = NthField(t.item, parts[1], number(2));
        const TRPL_KEY k = f ? t.ctx.ResolveKey(f->Key) : TRPL_KEY{};
        return std::to_string(name == "KEYDB" ? k.DbID : k.ID);
    }
    std::string prefix, suffix;
    GetInputCast(t.item, number(1), prefix, suffix);
    if (name == "PRECASTINPUT") return prefix;
    if (name == "POSTCASTINPUT") return suffix;
    if (name == "OPERATORANDINPUTS") return OperatorWithInputs(t.item, t.c, number(1));
    if (name == "OPERATOR") return OperatorToSQL(t.item, number(1));
    return {};
}

void Extension(TItemTerms& t) {
    const std::string& tag = t.item.Tag;
    t.Line("/*extension*/");
    const StringList& ext = *t.ctx.Extensions;
    if (!HasParam(ext, tag)) {
        const std::string message = "FILTER CONDITION: " + tag + ", extension not found.";
        t.Message(message);
        t.Line("(1=1) /*" + message + "*/");
        return;
    }
    const char* variant = nullptr;
    switch (GroupOf(t.op)) {
        case TOpGroup::IsNull: variant = ".isnull"; break;
        case TOpGroup::IsNotNull: variant = ".isnotnull"; break;
        case TOpGroup::Positive: variant = ".strop"; break;
        case TOpGroup::Negative: variant = ".notstrop"; break;
        case TOpGroup::Comparison: variant = ".mathop"; break;
    }
    const auto chosen = FindParamValue(ext, tag + variant);
    std::string text = "(\r\n" + (chosen ? *chosen : ParamValue(ext, tag)) + "\r\n)\r\n";
    for (size_t at = text.find("$["); at != std::string::npos; at = text.find("$[")) {
        const size_t close = text.find(']', at);
        if (close == std::string::npos) break;
        const std::string reference = text.substr(at, close - at + 1);
        const std::string value = ExtensionReference(t, AsciiUpperCase(reference.substr(2, reference.size() - 3)));
        for (size_t p = text.find(reference); p != std::string::npos; p = text.find(reference, p + value.size()))
            text.replace(p, reference.size(), value);
    }
    t.Line(text);
}

}  // namespace

void AddConditionSQL(const TConditionItem& item, int c, TConditionContext& ctx, StringList& where) {
    if (!where.empty()) {
        std::string last = where.back();
        while (!last.empty() && (last.back() == ' ' || last.back() == '\r' || last.back() == '\n')) last.pop_back();
        if (last.empty() || last.back() != '(') where.push_back(" and ");
    }
    where.push_back("/*" + item.Tag + "*/");
    TItemTerms t(item, c, ctx, where);
    if (ObjectAttribute(t) || Presence(t) || PropertyChange(t) || RelationProperty(t)) return;
    if (item.Tag == "OBJECT_PROPERTY") return ObjectProperty(t);
    if (item.Tag == "OBJECT_PROPERTY_2") return ObjectProperty2(t);
    Extension(t);
}

}  // namespace kx
