// The search window's pieces that need no server: the detail text of a
// detailed row and the small HTML-to-text of its titles.
#include <gtest/gtest.h>

#include "client/ui/search/search_window.h"
#include "common/text/rtf_html_text.h"

#include <QPushButton>

#include "common/ui/model/property_paths.h"

namespace kx {
namespace {

// Exercises three parts of searching on the client alone: the composed detail text, the HTML
// stripping and the properties a desktop remembers. RowWith numbers its properties and relations
// from 0, so each expected string can be traced by hand. The last test builds a real window with
// no connection, asks it which paths it keeps, reads them all, then writes two of them back.
TSearchObjData RowWith(int props, int rels) {
    TSearchObjData row;
    for (int i = 0; i < props; ++i) row.Props.push_back({i, 0, "P" + std::to_string(i), "v" + std::to_string(i), "", ""});
    for (int i = 0; i < rels; ++i) row.Rels.push_back({i, 9, "R" + std::to_string(i), "T" + std::to_string(i)});
    return row;
}

TEST(SearchWindowDetail, OneOrSeveralPropertiesAndRelationsWithoutAFinalLineBreak) {
    // The heading depends on the count: one item follows a singular heading on the same line,
    // while several each get an indented line under a plural one.
    struct TCase {
        int props, rels;
        bool showProps, showRels;
        std::string text;
    } cases[] = {
        {3, 1, true, true, "Vlastnosti: \r\n   P0 v0\r\n   P1 v1\r\n   P2 v2\r\nVazba: R0 T0"},
        {1, 2, true, true, "Vlastnost: P0 v0\r\nVazby: \r\n   R0 T0\r\n   R1 T1"},
        {3, 1, false, true, "Vazba: R0 T0"},
        {3, 1, true, false, "Vlastnosti: \r\n   P0 v0\r\n   P1 v1\r\n   P2 v2"},
        {0, 0, true, true, ""},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(SearchDetailText(RowWith(c.props, c.rels), c.showProps, c.showRels), c.text)
            << c.props << " " << c.rels;
}

TEST(SearchWindowDetail, HtmlToTextDropsTagsAndDecodesEntities) {
    // The decoded &lt;1&gt; stays in the text as <1>, so entities must not be decoded before the
    // tags are dropped.
    EXPECT_EQ(HtmlToText("<b>Smith</b> &amp; <i>Sons</i> &lt;1&gt;", false), "Smith & Sons <1>");
}

// Every path the desktop keeps reads back, and a restored name captions its button.
TEST(SearchWindowDesktop, EveryKeptPropertyReadsAndANameCaptionsItsButton) {
    TfrmSearch4 window;
    StringList paths;
    bool visible = false;
    window.GetDesktopProperties(paths, visible);
    EXPECT_TRUE(visible);
    for (const std::string& path : paths) {
        std::string value;
        EXPECT_NO_THROW(GetPropertyByPathEx(&window, path, value)) << path;
    }
    SetPropertyByPathStr(&window, "mClass_Name", "Person");
    SetPropertyByPathStr(&window, "mRel_Name", "Colleague");
    EXPECT_EQ(window.btClassID->text().toStdString(), "Person");
    EXPECT_EQ(window.btRelationID->text().toStdString(), "Colleague");
    // Only the two names were set, so this icon is present without having been restored.
    EXPECT_EQ(window.RelationKey.Icon, 49);
}

}  // namespace
}  // namespace kx
