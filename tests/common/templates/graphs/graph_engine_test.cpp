/*
 * Feeds graph templates and XML data through the chart code along two routes. Build stops at the
 * TChartModel, so point values, labels and colours can be checked without drawing. RenderToStream
 * and the file tests run a whole TGraphEngine and read the resulting SVG back as XML. The engine
 * takes its sources and targets as fields that must be set before Render, and an empty ResultName
 * afterwards is the sign that drawing failed.
 */
#include "common/templates/graphs/graph_engine.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/templates/graphs/graph_colours.h"
#include "common/templates/graphs/graph_svg_chart.h"
#include "common/xml/xml_document.h"
#include "svg_nodes.h"
#include "support/fb_test_db.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

// The series has no points of its own; they come from the template's VALUES elements. It is called
// Series1 while the templates write SERIES1, so the tests that use this chart also rely on the
// upper-case lookup.
constexpr const char* kBarChart =
    "object Chart1: TChart\n"
    "  Width = 400\n"
    "  Height = 250\n"
    "  Legend.Visible = False\n"
    "  object Series1: TBarSeries\n"
    "  end\n"
    "end\n";

// A graph template: the chart text, MAIN's extra attributes, the series
// elements.
std::string GraphTemplate(const std::string& chart, const std::string& mainAttrs, const std::string& series) {
    // The name holds one windows-1250 byte, which must come out as UTF-8. The literal is split
    // after \x9e because a hex escape takes in as many hex digits as follow, and the "b" of "by"
    // is one. The chart text sits in CDATA, so it must not contain "]]>".
    return "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n<GRAPH name=\"Tr\x9e" "by\">\n<MAIN " + mainAttrs +
           "><![CDATA[" + chart + "]]></MAIN>\n" + series + "</GRAPH>\n";
}

// Twelve rows; the first two carry a colour.
std::string SalesData() {
    // The values run from 10.5 to 120.5. The two colours use different notations: "#112233" as
    // written, and the plain number 255, which has red in its lowest byte and so reads as #FF0000.
    std::string xml = "<ROWS>";
    for (int i = 1; i <= 12; ++i) {
        xml += "<ROW><NAME>M" + std::to_string(i) + "</NAME><VAL>" + std::to_string(i * 10) + ".5</VAL>";
        if (i == 1) xml += "<COLOR>#112233</COLOR>";
        if (i == 2) xml += "<COLOR>255</COLOR>";
        xml += "</ROW>";
    }
    return xml + "</ROWS>";
}

// attrs is pasted in as raw XML, so callers quote the values themselves. Elements can be joined to
// describe several series.
std::string Values(const std::string& element, const std::string& attrs) {
    return "<" + element + "><VALUES " + attrs + "/></" + element + ">\n";
}

TChartModel Build(const std::string& chart, const std::string& series, const std::string& mainAttrs = "") {
    // The data document is gone by the time the caller looks at the model, so the points have to
    // carry their own values and labels.
    const XmlDocument data = XmlDocument::LoadMemory(SalesData());
    return BuildGraphChart(ReadGraphTemplateData(GraphTemplate(chart, mainAttrs, series)), &data);
}

// Asks PointColour instead of reading the colour stored in a point, which can be empty where the
// series' automatic colour applies. The model must have at least one series.
std::vector<std::string> Colours(const TChartModel& chart) {
    std::vector<std::string> colours;
    for (size_t i = 0; i < chart.Series[0].Points.size(); ++i) colours.push_back(PointColour(chart, 0, i));
    return colours;
}

// Renders into a stream; empty when drawing failed.
std::string RenderToStream(const std::string& templ, const std::string* data, std::string* name = nullptr) {
    TGraphEngine engine;
    // The data and the picture are handed over as pointers, so both strings have to live until
    // Render returns. A null data pointer means that there is no data document.
    engine.SourceTemplateStream = templ;
    engine.SourceXMLStream = data;
    std::string picture;
    engine.ResultEMFStream = &picture;
    engine.Render();
    if (name) *name = engine.ResultName();
    // Ties the two signs of failure together for the tests that come through here: a picture
    // without a name, or a name without a picture, is an error.
    EXPECT_EQ(picture.empty(), engine.ResultName().empty());
    return picture;
}

TEST(GraphEngine, AutoWidthMultGivesThePlotAreaItsWidth) {
    const std::string data = SalesData();
    const std::string svg = RenderToStream(
        GraphTemplate(kBarChart, "autowidthmult=\"20\" autoheightmult=\"7\"",
                      Values("SERIES1", "y=\"$/ROWS/ROW/VAL\" labels=\"$/ROWS/ROW/NAME\"")),
        &data);
    ASSERT_FALSE(svg.empty());
    const XmlDocument doc = XmlDocument::LoadMemory(svg);
    const XmlNode plot = test::FindById(doc.root(), "plot-area");
    ASSERT_TRUE(plot);
    // Twelve bars at 20 each make 240. The Width of 400 in the chart text does not decide the plot
    // area here.
    EXPECT_EQ(plot.attr("width"), "240");
    // No horizontal bar series: no rows, so the height is the plot area's 0.
    EXPECT_EQ(plot.attr("height"), "0");

    // Factors beyond any picture size are bounded, not overflowed.
    const std::string huge = RenderToStream(
        GraphTemplate(kBarChart, "autowidthmult=\"2147483647\"", Values("SERIES1", "y=\"$/ROWS/ROW/VAL\"")), &data);
    // Twelve times 2147483647 does not fit in 32 bits, so the product has to be bounded before it
    // becomes a size. The value checked is the width of the whole picture, not that of the plot
    // area.
    EXPECT_EQ(XmlDocument::LoadMemory(huge).root().attr("width"), "1000000");
}

TEST(GraphEngine, TwelveBarsInTheFirstTwelvePastelsPassXmllint) {
    const std::string data = SalesData();
    std::string name;
    const std::string svg = RenderToStream(
        GraphTemplate(kBarChart, "", Values("SERIES1", "y=\"$/ROWS/ROW/VAL\" labels=\"$//NAME\" colors=\"Pastels\"")),
        &data, &name);
    // The template's byte 9E is this letter in windows-1250; the engine returns it as the two
    // UTF-8 bytes C5 BE.
    EXPECT_EQ(name, "Tr\xc5\xbe" "by");
    const XmlDocument doc = XmlDocument::LoadMemory(svg);
    std::vector<XmlNode> bars;
    test::CollectByClass(doc.root(), "bar", bars);
    ASSERT_EQ(bars.size(), 12u);
    // The colour name was written "Pastels" and is matched whatever its case. Bar i takes entry i
    // of the list, in the order in which the bars stand in the SVG.
    for (size_t i = 0; i < bars.size(); ++i) EXPECT_EQ(bars[i].attr("fill"), PastelColours()[i]) << i;
    test::TempDir temp;
    test::WriteFile(temp / "graph.svg", svg);
    // With --noout xmllint prints nothing but errors, so its output can serve as the failure
    // message.
    const test::ProcessResult lint = test::RunProcess({"xmllint", "--noout", (temp / "graph.svg").string()});
    EXPECT_EQ(lint.exitCode, 0) << lint.output;
}

TEST(GraphEngine, NullPointsTakeTheirLabels) {
    // With y="$NULL" the labels decide how many points there are. Twelve label nodes give twelve
    // null points, while a constant label gives one. A path that finds nothing also gives one
    // point, not zero.
    const TChartModel byNodes = Build(kBarChart, Values("SERIES1", "y=\"$NULL\" labels=\"$/ROWS/ROW/NAME\""));
    ASSERT_EQ(byNodes.Series[0].Points.size(), 12u);
    EXPECT_TRUE(byNodes.Series[0].Points[0].isNull);
    EXPECT_EQ(byNodes.Series[0].Points[11].label, "M12");

    const TChartModel constant = Build(kBarChart, Values("SERIES1", "y=\"$NULL\" labels=\"none\""));
    ASSERT_EQ(constant.Series[0].Points.size(), 1u);
    EXPECT_TRUE(constant.Series[0].Points[0].isNull);
    EXPECT_EQ(constant.Series[0].Points[0].label, "none");

    const TChartModel noNodes = Build(kBarChart, Values("SERIES1", "y=\"$NULL\" labels=\"$/ROWS/NOTHING\""));
    EXPECT_EQ(noNodes.Series[0].Points.size(), 1u);
}

TEST(GraphEngine, LowerCaseSeriesNameReadsTheUpperCaseElement) {
    const std::string chart = "object Chart1: TChart\n  object sales: TLineSeries\n  end\nend\n";
    // The attribute names are in upper case as well and are still read. X="3" is a constant, so it
    // is repeated for the points that the Y path yields.
    const TChartModel model = Build(chart, Values("SALES", "Y=\"$/ROWS/ROW/VAL\" X=\"3\""));
    ASSERT_EQ(model.Series[0].Points.size(), 12u);
    EXPECT_DOUBLE_EQ(model.Series[0].Points[1].y, 20.5);
    EXPECT_TRUE(model.Series[0].Points[1].hasX);
    EXPECT_DOUBLE_EQ(model.Series[0].Points[1].x, 3);
}

TEST(GraphEngine, ColourTexts) {
    const std::string y = "y=\"$/ROWS/ROW/VAL\" ";
    // Lists written in the attribute start over when they run out, so two colours alternate.
    // Colours found by XPath do not: after the two in the data comes the fixed colour. Named
    // palettes match in either case, as GREY and rgb show.
    const struct {
        const char* colors;
        std::vector<std::string> first;
    } cases[] = {
        // A short XPath list: the rest "#D64994".
        {"$/ROWS/ROW/COLOR", {"#112233", "#FF0000", "#D64994", "#D64994"}},
        {"#D64994", {"#D64994", "#D64994", "#D64994", "#D64994"}},
        {"#000001,#000002", {"#000001", "#000002", "#000001", "#000002"}},
        {"GREY", {"#212021", "#BDBEBD", "#636163", "#DEDFDE"}},
        {"rgb", {"#C00000", "#00C000", "#0000C0", "#C000C0"}},
        {"", {"#FF0000", "#FF0000", "#FF0000", "#FF0000"}},  // the series' automatic colour
    };
    for (const auto& c : cases) {
        const TChartModel model = Build(kBarChart, Values("SERIES1", y + "colors=\"" + c.colors + "\""));
        std::vector<std::string> colours = Colours(model);
        // The data yields twelve points; the first four are enough to show where a list of two or
        // three colours starts over or ends.
        colours.resize(4);
        EXPECT_EQ(colours, c.first) << c.colors;
    }
    // The turn starts again for every VALUES element; the pastels wrap after 54.
    std::string many = "<SERIES1>";
    // Five elements with twelve rows each give 60 points in one series.
    for (int i = 0; i < 5; ++i) many += "<VALUES y=\"$/ROWS/ROW/VAL\" colors=\"pastels\"/>";
    const TChartModel model = Build(kBarChart, many + "</SERIES1>");
    ASSERT_EQ(model.Series[0].Points.size(), 60u);
    // Points 0 to 11 belong to the first VALUES element, so point 12 is the first of the second
    // one and shows whether the turn began again.
    EXPECT_EQ(PointColour(model, 0, 12), "#FF5500");
}

TEST(GraphEngine, ValuesWithoutYAddNothingAndConstantsRepeat) {
    const TChartModel model = Build(kBarChart,
                                    "<SERIES1><VALUES x=\"$/ROWS/ROW/VAL\"/><VALUES y=\"2.5\" labels=\"$//NAME\"/>"
                                    "<VALUES y=\"abc\"/></SERIES1>");
    const auto& points = model.Series[0].Points;
    // The first element has no y and adds nothing, although its x finds twelve nodes. The second
    // repeats 2.5 for the twelve labels, filling points 0 to 11. The third is a constant that is
    // no number and adds one point with the value 0.
    ASSERT_EQ(points.size(), 13u);
    EXPECT_DOUBLE_EQ(points[11].y, 2.5);
    EXPECT_EQ(points[11].label, "M12");
    EXPECT_DOUBLE_EQ(points[12].y, 0);
}

TEST(GraphEngine, GanttRowsFromTheTopAndAutoHeight) {
    const std::string chart = "object Chart1: TChart\n  object Plan: TGanttSeries\n  end\nend\n";
    // The first T holds two start and end pairs and so gives two bars in one row. The paths "$S"
    // and "$E" are read relative to the T element that y selects.
    const std::string data =
        "<P><T><S>2024-01-01 00:00:00</S><E>2024-01-05 00:00:00</E><S>2024-02-01 00:00:00</S><E>2024-02-03 00:00:00</E></T>"
        "<T><S>2024-01-02 00:00:00</S><E>2024-01-03 00:00:00</E></T><T><S>x</S><E>2024-01-03 00:00:00</E></T></P>";
    const XmlDocument doc = XmlDocument::LoadMemory(data);
    const TGraphTemplateData templ = ReadGraphTemplateData(
        GraphTemplate(chart, "autoheightmult=\"30\"", Values("PLAN", "y=\"$/P/T\" x=\"$S\" x2=\"$E\" labels=\"$S\"")));
    const TChartModel model = BuildGraphChart(templ, &doc);
    const auto& bars = model.Series[0].Points;
    ASSERT_EQ(bars.size(), 3u);  // the third row's start is no date
    // Rows are numbered downwards from the top: three T elements give y 2, 1 and 0. The third
    // keeps its place in the count though it draws no bar, or the first row would be at 1.
    EXPECT_DOUBLE_EQ(bars[0].y, 2);
    EXPECT_DOUBLE_EQ(bars[2].y, 1);
    // Dates are held as day numbers, so 1 January to 5 January is a length of 4.
    EXPECT_DOUBLE_EQ(bars[0].x2 - bars[0].x, 4);
    EXPECT_EQ(bars[1].label, "2024-02-01 00:00:00");
    // ChartLayout yields the height without drawing anything: the factor 30 times 3 is 90.
    EXPECT_DOUBLE_EQ(ChartLayout(model).plotHeight, 90);
}

TEST(GraphEngine, ArrowsBubblesAndFunctions) {
    const std::string chart =
        "object Chart1: TChart\n"
        "  object A: TArrowSeries\n  end\n"
        "  object B: TBubbleSeries\n  end\n"
        "  object S: TBarSeries\n    DataSource = A\n    object F: TAverageTeeFunction\n    end\n  end\n"
        "end\n";
    // A gets twelve points because its x path finds twelve nodes, and the constants are repeated
    // beside them. B has nothing but constants and so gets one point. S has no element here and
    // takes its point from the function in the chart text.
    const TChartModel model = Build(chart, Values("A", "y=\"1\" x=\"$//VAL\" x2=\"5\" y2=\"6\"") +
                                               Values("B", "y=\"2\" x=\"3\" y2=\"4\" colors=\"#000001\""));
    ASSERT_EQ(model.Series[0].Points.size(), 12u);
    EXPECT_DOUBLE_EQ(model.Series[0].Points[0].x, 10.5);
    EXPECT_DOUBLE_EQ(model.Series[0].Points[0].x2, 5);
    EXPECT_DOUBLE_EQ(model.Series[0].Points[0].y2, 6);
    ASSERT_EQ(model.Series[1].Points.size(), 1u);
    EXPECT_DOUBLE_EQ(model.Series[1].Points[0].y2, 4);
    EXPECT_EQ(model.Series[1].Points[0].colour, "");  // bubbles take the automatic colour
    ASSERT_EQ(model.Series[2].Points.size(), 1u);
    // The function averages the y values of A, which are all 1, so the single point is 1 whatever
    // A's x values are.
    EXPECT_DOUBLE_EQ(model.Series[2].Points[0].y, 1);
}

TEST(GraphEngine, FailuresWriteNoPictureAndLeaveNoName) {
    const std::string data = SalesData();
    const std::string values = Values("SERIES1", "y=\"$/ROWS/ROW/VAL\"");
    // The faults lie in the chart text, the template's XML, the data or a path. Render must not
    // let an exception out for them; the empty name is how the caller learns of the failure.
    const struct {
        const char* what;
        std::string templ;
        const std::string* data;
    } cases[] = {
        {"broken chart text", GraphTemplate("object Chart1: TChart\n  Width = \n", "", values), &data},
        {"unknown class", GraphTemplate("object Chart1: TChart\n  object X: TButton\n  end\nend\n", "", values), &data},
        {"no chart", GraphTemplate("object Form1: TForm\nend\n", "", values), &data},
        {"template no XML", "<GRAPH><MAIN>", &data},
        {"XPath without data", GraphTemplate(kBarChart, "", values), nullptr},
        {"bad XPath", GraphTemplate(kBarChart, "", Values("SERIES1", "y=\"$/ROWS[\"")), &data},
    };
    for (const auto& c : cases) {
        // A new folder for each case, so that a file left by one case cannot hide or cause a
        // failure in the next.
        test::TempDir temp;
        TGraphEngine engine;
        engine.SourceTemplateStream = c.templ;
        engine.SourceXMLStream = c.data;
        engine.ResultEMFFolder = temp.str();
        engine.Render();
        EXPECT_EQ(engine.ResultName(), "") << c.what;
        EXPECT_TRUE(std::filesystem::is_empty(temp.path())) << c.what;
    }
    // Constants need no data document.
    std::string name;
    // The same missing data pointer that fails an XPath above is no obstacle here, because y="4"
    // reads nothing from the document.
    EXPECT_FALSE(RenderToStream(GraphTemplate(kBarChart, "", Values("SERIES1", "y=\"4\"")), nullptr, &name).empty());
}

TEST(GraphEngine, PictureFileNames) {
    test::TempDir temp;
    test::WriteFile(temp / "data.xml", SalesData());
    const std::string templ = GraphTemplate(kBarChart, "", Values("SERIES1", "y=\"$/ROWS/ROW/VAL\""));
    auto render = [&](const std::string& file, const std::string& folder) {
        TGraphEngine engine;
        engine.SourceTemplateStream = templ;
        // Here the data comes from a file instead of a stream, and the picture goes to a folder,
        // so this covers the engine's file route.
        engine.SourceXMLFile = (temp / "data.xml").string();
        engine.ResultEMFFile = file;
        engine.ResultEMFFolder = folder;
        engine.Render();
        return engine.ResultName();
    };
    const std::string out = (temp / "out").string();
    // The folder has to exist before rendering: the engine does not create it, as the check on
    // "gone" at the end shows.
    std::filesystem::create_directory(out);
    // Without a file name the picture is called after the template and gets the extension .svg,
    // while ResultName is returned without it.
    EXPECT_EQ(render("", out), "Tr\xc5\xbe" "by");
    EXPECT_TRUE(std::filesystem::exists(temp / "out" / "Tr\xc5\xbe" "by.svg"));
    EXPECT_NE(render("chart.WMF", out), "");
    // A given file name keeps its extension, but the content is SVG whatever that extension says.
    EXPECT_NE(test::ReadFile(temp / "out" / "chart.WMF").find("<svg"), std::string::npos);
    EXPECT_NE(render("chart.png", out), "");
    EXPECT_TRUE(std::filesystem::exists(temp / "out" / "chart.png"));
    // Names that leave the folder, and a vanished folder, draw nothing.
    EXPECT_EQ(render("..\\evil.svg", out), "");
    EXPECT_EQ(render("../evil.svg", out), "");
    EXPECT_EQ(render("/tmp/evil.svg", out), "");
    EXPECT_EQ(render("", (temp / "gone").string()), "");
    // From the folder out, "../evil.svg" would land directly in temp, so that is where a stray
    // file is looked for.
    EXPECT_FALSE(std::filesystem::exists(temp / "evil.svg"));
    EXPECT_FALSE(std::filesystem::exists(temp / "gone"));
}

}  // namespace
}  // namespace kx

namespace kx {
namespace {

TEST(GraphEngine, EverySeriesClassIsDrawn) {
    const std::string data = SalesData();
    // Bars, points, slices, bubbles and arrows give one shape for each of the twelve rows, while a
    // line or an area is one shape for the whole series. TChartShape has no points: its corners
    // come from the chart text, and it is drawn although its VALUES element is empty.
    const struct {
        const char* series;
        const char* properties;
        const char* values;
        const char* shapeClass;
        size_t shapes;
    } cases[] = {
        {"TBarSeries", "", "y=\"$//VAL\"", "bar", 12},
        {"THorizBarSeries", "", "y=\"$//VAL\" labels=\"$//NAME\"", "bar", 12},
        {"TLineSeries", "", "y=\"$//VAL\"", "line", 1},
        {"TFastLineSeries", "", "y=\"$//VAL\" x=\"$//VAL\"", "line", 1},
        {"TAreaSeries", "", "y=\"$//VAL\"", "area", 1},
        {"TPointSeries", "", "y=\"$//VAL\" x=\"$//VAL\"", "point", 12},
        {"TPieSeries", "", "y=\"$//VAL\" labels=\"$//NAME\"", "slice", 12},
        {"TBubbleSeries", "", "y=\"$//VAL\" x=\"$//VAL\" y2=\"2\"", "bubble", 12},
        {"TArrowSeries", "", "y=\"$//VAL\" x=\"1\" x2=\"2\" y2=\"3\"", "arrow", 12},
        {"TGanttSeries", "", "y=\"1\" x=\"45000\" x2=\"45008.5\"", "gantt", 1},  // constants are numbers
        {"TChartShape", "X0 = 1\n    Y0 = 2\n    X1 = 3.5\n    Y1 = 4\n", "", "shape", 1},
    };
    for (const auto& c : cases) {
        // The properties go inside the series object. Where they are empty a blank line remains,
        // which the chart text reader has to accept.
        const std::string chart = std::string("object Chart1: TChart\n  object S: ") + c.series + "\n    " + c.properties +
                                  "\n  end\nend\n";
        const std::string svg = RenderToStream(GraphTemplate(chart, "", Values("S", c.values)), &data);
        // A series that cannot be drawn ends the test here, because there would be no SVG to
        // parse. A wrong number of shapes lets the remaining classes run.
        ASSERT_FALSE(svg.empty()) << c.series;
        const XmlDocument doc = XmlDocument::LoadMemory(svg);
        std::vector<XmlNode> shapes;
        test::CollectByClass(doc.root(), c.shapeClass, shapes);
        EXPECT_EQ(shapes.size(), c.shapes) << c.series;
    }
}

}  // namespace
}  // namespace kx

namespace kx {
namespace {

TEST(GraphEngine, MarksAndAxisTitles) {
    const std::string data = SalesData();
    const std::string values = Values("S", "y=\"$//VAL\" labels=\"$//NAME\"");
    // Draws one chart and returns the texts of its marks. The size and title checks inside run
    // again on each call, so they hold for bars and lines, with marks and without.
    auto marks = [&](const std::string& properties, const std::string& series) {
        // The numbers after # are character codes in windows-1250: 232 is "č", 236 is "ě" and 237
        // is "í". The titles must arrive in the SVG as UTF-8.
        const std::string chart = "object Chart1: TChart\n  LeftAxis.Title.Caption = 'K'#232\n"
                                  "  BottomAxis.Title.Caption = 'M'#236's'#237'c'\n  object S: " + series + "\n" + properties +
                                  "  end\nend\n";
        const std::string svg = RenderToStream(GraphTemplate(chart, "autowidthmult=\"20\"", values), &data);
        const XmlDocument doc = XmlDocument::LoadMemory(svg);
        std::vector<XmlNode> found;
        test::CollectByClass(doc.root(), "mark", found);
        // Twelve rows at 20 each are 240: marks and axis titles must not take room from the plot
        // area.
        EXPECT_EQ(test::FindById(doc.root(), "plot-area").attr("width"), "240");
        EXPECT_EQ(test::FindById(doc.root(), "left-axis-title").text(), "Kč");
        EXPECT_EQ(test::FindById(doc.root(), "bottom-axis-title").text(), "Měsíc");
        std::vector<std::string> texts;
        for (const XmlNode& mark : found) texts.push_back(mark.text());
        return texts;
    };
    const std::vector<std::string> bars = marks("", "TBarSeries");
    ASSERT_EQ(bars.size(), 12u);
    EXPECT_EQ(bars[0], "M1");
    // Bars show marks and lines do not unless the chart text says otherwise, so the explicit
    // setting is tried against the default of both kinds.
    EXPECT_TRUE(marks("    Marks.Visible = False\n", "TBarSeries").empty());
    EXPECT_TRUE(marks("", "TLineSeries").empty());
    EXPECT_EQ(marks("    Marks.Visible = True\n", "TLineSeries").size(), 12u);
}

}  // namespace
}  // namespace kx
