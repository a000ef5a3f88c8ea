// User form templates: the mapping entries, scripts, events and SQL parts,
// the script dependencies and what the server leaves out for the client's
// cache.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/templates/forms/form_template.h"
#include "common/text/base64.h"
#include "support/fb_test_db.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

// A template with its root.
struct NewForm : TUserFormTemplate {
    // No template text is loaded here, so ForceRoot supplies the root that the writing calls need.
    // A bare TUserFormTemplate has none, and SetFormKind throws on it.
    NewForm() { ForceRoot(tkForm); }
};

TEST(FormTemplate, ReadsMappingEntries) {
    TUserFormTemplate form;
    // EDIT2 carries the optional attributes, including an index that is no number. EDIT3 has a
    // source without a dot and ends the walk. EDIT4 stands behind it, so the walk never returns it
    // although its source has a dot.
    form.LoadFromStream("<FORM><MAPPING>"
                        "<EDIT1 source=\"OBJECT.NAME\" title=\"Name\"/>"
                        "<EDIT2 kind=\"sql\" source=\"PROPERTY.DATA.X\" not-exists=\"1\" right=\"n-upd\" "
                        "key_db=\"3\" key_id=\"77\" index=\"x\" sel_c-data=\"" + EncodeBase64("a = 1") + "\" "
                        "src-kind=\"SQL\" src-name=\"list\" is_array=\"1\" data_part=\"DATA_TO\"/>"
                        "<EDIT3 source=\"NODOT\"/>"
                        "<EDIT4 source=\"OBJECT.CLASS\"/>"
                        "</MAPPING></FORM>");
    struct Expected {
        const char* tag;
        const char* object;
        const char* field;
        int flag;
    } expected[] = {{"EDIT1", "OBJECT", "NAME", 0}, {"EDIT2", "PROPERTY", "DATA.X", 4}};
    TUserFormMapping m;
    std::vector<std::string> tags;
    for (form.FirstMapping(m); !form.MappingEOF(); form.NextMapping(m)) tags.push_back(m.Tag);
    EXPECT_EQ(tags, (std::vector<std::string>{"EDIT1", "EDIT2"}));  // the walk stops at EDIT3
    // The source is cut at its first dot: "PROPERTY.DATA.X" gives the object PROPERTY and the
    // field DATA.X, with the second dot left in the field.
    for (const Expected& e : expected) {
        form.FindMapping(e.tag, m);
        EXPECT_EQ(m.SourceObject, e.object);
        EXPECT_EQ(m.SourceField, e.field);
        EXPECT_EQ(m.Flag, e.flag);
    }
    // The tag is found whatever its case. The reads also convert: index "x" becomes 0, sel_c-data
    // comes back decoded from base64, and data_part is turned to lower case.
    form.FindMapping("edit2", m);
    EXPECT_EQ(m.Kind, 1);
    EXPECT_EQ(m.Key, (TRPL_KEY{3, 77}));
    EXPECT_EQ(m.Index, 0);
    EXPECT_EQ(m.SelCondData, "a = 1");
    EXPECT_EQ(m.Selection.Kind, 1);
    EXPECT_TRUE(m.IsArray);
    EXPECT_EQ(m.DataPart, "data_to");
    form.FindMapping("EDIT3", m);
    EXPECT_FALSE(IsValidUserFormMapping(m));
    // m still holds values from the earlier lookups, so a miss has to clear Element rather than
    // leave the record alone. Callers can test Element to see whether the tag was found.
    form.FindMapping("MISSING", m);
    EXPECT_FALSE(m.Element);
}

TEST(FormTemplate, WritesMappingEntriesWithoutFilledFormFlags) {
    NewForm form;
    form.LoadFromStream("<FORM><MAPPING><EDIT1 source=\"PROPERTY.VALUE\" not-exists=\"1\" def-null=\"1\" "
                        "right=\"n-sel\" custom=\"kept\" sel_place=\"eA==\"/></MAPPING></FORM>");
    TUserFormMapping m;
    form.FindMapping("Edit1", m);
    // With its second field empty, the selection leaves neither src-kind nor src-sec in the
    // element, even though its kind is 1 and its third field is filled.
    m.Selection = {1, "", "sec"};
    m.SelPlace.clear();
    m.SelCondData = "x > 1";
    m.Key = {0, 0};
    m.Title = "Title";
    // WriteMapping updates the element already stored for the tag, which is why the custom
    // attribute survives although the record has no field for it. Values that are empty or zero,
    // such as the key {0, 0}, leave no attribute behind.
    const XmlNode element = form.WriteMapping(m);
    EXPECT_EQ(element.attr("kind"), "specific");
    EXPECT_EQ(element.attr("source"), "PROPERTY.VALUE");
    EXPECT_EQ(element.attr("custom"), "kept");
    EXPECT_EQ(element.attr("title"), "Title");
    EXPECT_EQ(DecodeBase64(element.attr("sel_c-data")), "x > 1");
    for (const char* gone : {"not-exists", "def-null", "right", "src-kind", "src-sec", "sel_place", "key_db", "is_array"})
        EXPECT_FALSE(element.hasAttr(gone)) << gone;
    // No element has this tag yet, so the same record now makes a second entry instead of changing
    // EDIT1. Its name is stored in upper case, and GetMappingElement finds it under another
    // spelling.
    m.Tag = "newedit";
    m.IsArray = true;
    EXPECT_EQ(form.WriteMapping(m).name(), "NEWEDIT");
    EXPECT_EQ(form.GetMappingElement("NewEdit").attr("is_array"), "1");
    TUserFormMapping other = m;
    EXPECT_TRUE(SameMapping(m, other));
    other.Index = 2;
    EXPECT_FALSE(SameMapping(m, other));
    form.ClearMapping();
    EXPECT_FALSE(form.GetMappingElement("NEWEDIT"));
}

TEST(FormTemplate, HeaderDefinitionAndPacketVersion) {
    TUserFormTemplate none;
    EXPECT_THROW(none.SetFormKind(kFormKindDfm), ETemplateError);
    std::string out;
    // The message itself is part of what is tested, so the exception is caught by hand.
    // ADD_FAILURE reports the case where nothing is thrown.
    try {
        none.GetFormDefinition(out);
        ADD_FAILURE();
    } catch (const ETemplateError& e) {
        EXPECT_STREQ(e.what(), "Main part of template is not defined.");
    }
    NewForm form;
    // A root alone is not enough for these two calls: without a SCRIPTS or EVENTS element they
    // throw instead of returning empty text.
    EXPECT_THROW(form.GetScriptsXML(out), ETemplateError);
    EXPECT_THROW(form.GetEventsXML(out), ETemplateError);
    form.SetFormDefinition("object Form1: TForm\r\nend");
    EXPECT_EQ(form.GetFormKind(), kFormKindDfm);
    form.GetFormDefinition(out);
    EXPECT_EQ(out, "object Form1: TForm\r\nend");
    // The encoded attribute tells GetFormDefinition to decode the text of MAIN. The old definition
    // has to go first, or it would stand in front of the base64 text and be read with it.
    form.Root().child("MAIN").setAttr("encoded", "1");
    RemoveAllChildNodes(form.Root().child("MAIN"));
    SetCDATAText(form.Root().child("MAIN"), EncodeBase64("decoded"));
    form.GetFormDefinition(out);
    EXPECT_EQ(out, "decoded");

    form.SetPacketVersion(3);
    EXPECT_EQ(form.Root().attr("packet_ver"), "3");
    form.SetPacketVersion(0);
    EXPECT_FALSE(form.Root().hasAttr("packet_ver"));
    // Writing the attribute straight to the root bypasses the setter, whose remembered version
    // stays 0. The getter reads the attribute, so it reports 5.
    form.Root().setAttr("packet_ver", "5");
    form.SetPacketVersion(0);  // equals the version last set: skipped
    EXPECT_EQ(form.GetPacketVersion(), 5);
    form.SetSpecialTitle("Special");
    EXPECT_EQ(form.GetSpecialTitle(), "Special");
}

TEST(FormTemplate, EventsOneElementPerControl) {
    NewForm form;
    TUserFormEventExtraData click{"Button1", "onclick", "101", "Open", "a=1\r\nb=2", false};
    TUserFormEventExtraData change{"Button1", "onchange", "102", "Save", "whole text", true};
    form.WriteEvent(click);
    // This replaces the onclick event, since a control has one element named after it. The later
    // lookup of OnClick must therefore return an empty Command, although found still held the
    // onchange data.
    form.WriteEvent(change);
    EXPECT_EQ(form.Root().child("EVENTS").children().size(), 1u);
    TUserFormEventExtraData found;
    form.FindEvent("Button1", "OnChange", found);
    EXPECT_EQ(found.Command, "102");
    EXPECT_TRUE(found.ParamsInCDATA);
    EXPECT_EQ(found.Params, "whole text");
    form.FindEvent("Button1", "OnClick", found);
    EXPECT_EQ(found.Command, "");
    // With ParamsInCDATA false, the text is split at its line breaks: three lines become three
    // PARAM children. Reading joins them again with CR LF and adds no break at the end.
    form.WriteEvent({"Memo1", "onclick", "7", "", "x\r\ny\r\nz", false});
    form.FindEvent("memo1", "ONCLICK", found);
    EXPECT_EQ(found.Params, "x\r\ny\r\nz");
    EXPECT_EQ(form.Root().child("EVENTS").child("MEMO1").children("PARAM").size(), 3u);
    std::vector<std::string> tags;
    for (form.FirstEvent(found); !form.EventsEOF(); form.NextEvent(found)) tags.push_back(found.Tag);
    EXPECT_EQ(tags, (std::vector<std::string>{"BUTTON1", "MEMO1"}));
}

TEST(FormTemplate, ScriptsAndStatements) {
    NewForm form;
    EXPECT_FALSE(form.HasScripts());
    form.AddScript({XmlNode(), "calc", 1, 3, "PascalScript:\r\nbegin end;", ""});
    form.AddScript({XmlNode(), "sum", 2, 0, "$A+$B", "A,B,"});
    // Kind 9 is read back as 4, as the expected "text:4:0:" shows. The list "A,B," above loses its
    // last comma, because the names are stored as separate DEPEND elements.
    form.AddScript({XmlNode(), "text", 9, 0, "x", ""});
    EXPECT_TRUE(form.HasScripts());
    TScriptData s;
    std::vector<std::string> seen;
    for (bool ok = form.FirstScript(s); ok; ok = form.NextScript(s))
        seen.push_back(s.Name + ":" + std::to_string(s.Kind) + ":" + std::to_string(s.Order) + ":" + s.Depends);
    EXPECT_EQ(seen, (std::vector<std::string>{"calc:1:3:", "sum:2:0:A,B", "text:4:0:"}));
    EXPECT_TRUE(form.ScriptsEOF());
    std::string xml;
    form.GetScriptsXML(xml);
    EXPECT_NE(xml.find("<DEPEND>B</DEPEND>"), std::string::npos);

    // The leading line break and spaces are trimmed, so the walk returns the text from "select"
    // on.
    form.AddSelectSQL("list", "\r\n  select 1 from RDB$DATABASE");
    form.AddSelectSQL("other", "select 2 from RDB$DATABASE");
    form.AddUpdateSQL("", "update X set A = 1");
    TUserFormSelectSQL sel;
    seen.clear();
    for (form.FirstSelectSQL(sel); !form.SelectSQLEOF(); form.NextSelectSQL(sel)) seen.push_back(sel.Name + "=" + sel.SQL);
    EXPECT_EQ(seen, (std::vector<std::string>{"list=select 1 from RDB$DATABASE", "other=select 2 from RDB$DATABASE"}));
    TUserFormUpdateSQL upd;
    form.FirstUpdateSQL(upd);
    EXPECT_EQ(upd.SQL, "update X set A = 1");
    EXPECT_FALSE(form.Root().child("UPDATE_SQL").hasAttr("on"));
    form.ClearSelectSQL();
    form.ClearUpdateSQL();
    form.ClearScripts();
    // Clearing removes the container elements themselves, not just their children, so a cleared
    // template looks as if the parts had never been added.
    EXPECT_FALSE(form.Root().child("SELECT_SQL") || form.Root().child("UPDATE_SQL") || form.Root().child("SCRIPTS"));
}

TEST(FormTemplate, ScriptDependencies) {
    // Names come back in upper case, sorted and without repeats, so "$a + $b_2 + $A" gives A and
    // B_2. A PascalScript text yields no names. ORDER counts in a comment that opens the script
    // body: "{ORDER 3} $X" gives 3, while "$X + 1 {ORDER 3}" gives -1. In "//ORDER x $Y" the order
    // is no number, yet Y is still collected.
    struct Case {
        const char* script;
        std::vector<std::string> names;
        int order;
    } cases[] = {
        {"PascalScript:\n// ORDER 5\nbegin Result := $EDIT1; end;", {}, 5},
        {"$PRICE * $COUNT", {"COUNT", "PRICE"}, -1},
        {"$a + $b_2 + $A", {"A", "B_2"}, -1},
        {"$X + 1 {ORDER 3}", {"X"}, -1},
        {"{ORDER 3} $X", {"X"}, 3},
        {"//ORDER x $Y", {"Y"}, -1},
        {"{ ORDER 2} $Z", {"Z"}, 2},
        {"PascalScript:\nvar x: Integer; // $HIDDEN\nbegin end;", {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // Both outputs start with leftovers that no case expects, so a parser that appended to the
        // list or left the order untouched would be noticed.
        std::vector<std::string> names{"stale"};
        int order = 99;
        ParseScriptDependencies(c.script, names, order);
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(order, c.order);
    }
}

TEST(FormTemplate, ReduceForCacheAndCachedValueNames) {
    NewForm form;
    form.SetFormDefinition("object F: TForm end");
    form.AddScript({XmlNode(), "s", 2, 0, "1", ""});
    form.WriteEvent({"B", "onclick", "1", "", "", false});
    form.WriteMapping({});
    test::TempDir dir;
    // Reduction destroys content, so it works on a copy loaded from the saved form and a level
    // never sees what an earlier one removed. xmllint ends its output with a line break, which is
    // cut off before comparing.
    auto count = [&](int level, const char* xpath) {
        NewForm copy;
        copy.LoadFromStream(form.SaveToStream());
        copy.ReduceForCache(level);
        const std::string file = (dir / "form.ifm").string();
        copy.SaveToFile(file);
        const test::ProcessResult r = test::RunProcess({"xmllint", "--xpath", xpath, file});
        return r.output.substr(0, r.output.find_last_not_of('\n') + 1);
    };
    EXPECT_EQ(count(1, "count(/FORM/MAIN/node())"), "1");
    EXPECT_EQ(count(2, "count(/FORM/MAIN/node())"), "0");
    // Level 2 empties MAIN but keeps the scripts; level 3 empties SCRIPTS and EVENTS too. The
    // three elements themselves stay in place, as the last count of 3 shows.
    EXPECT_EQ(count(2, "count(/FORM/SCRIPTS/*)"), "1");
    EXPECT_EQ(count(3, "count(/FORM/SCRIPTS/node()|/FORM/EVENTS/node())"), "0");
    EXPECT_EQ(count(3, "count(/FORM/MAIN|/FORM/SCRIPTS|/FORM/EVENTS)"), "3");

    // The prefix picks the list and is cut off: "pv_12" becomes "12" among the property values. An
    // unknown prefix such as "xx_" is dropped, while a bare "pv_" is kept as an empty name.
    form.SplitCachedValueNames({"pv_12", "rl_7", "xx_1", "pv_"});
    EXPECT_EQ(form.CachedPropValues(), (std::vector<std::string>{"12", ""}));
    EXPECT_EQ(form.CachedRelValues(), (std::vector<std::string>{"7"}));
}

TEST(FormTemplate, KeysFromChildren) {
    NewForm form;
    form.LoadFromStream("<FORM><A><DB>4</DB><ID>9</ID></A><B><DB>4</DB></B><C><DB>x</DB><ID>0</ID></C></FORM>");
    TRPL_KEY key;
    // One usable part is enough: B has a DB of 4 and no ID and still counts as a key. C has both
    // children, but "x" is no number and the ID is 0, so the call returns false. Empty child names
    // find nothing.
    EXPECT_TRUE(ReadKeyFromChildren("DB", "ID", form.Root().child("A"), key));
    EXPECT_EQ(key, (TRPL_KEY{4, 9}));
    EXPECT_TRUE(ReadKeyFromChildren("DB", "ID", form.Root().child("B"), key));
    EXPECT_FALSE(ReadKeyFromChildren("DB", "ID", form.Root().child("C"), key));
    EXPECT_FALSE(ReadKeyFromChildren("", "", form.Root().child("A"), key));
}

}  // namespace
}  // namespace kx
