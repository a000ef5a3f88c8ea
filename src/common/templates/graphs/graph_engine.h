#pragma once
// Draws one graph template over the data of one XML document (usually the
// query result of a report) and saves the picture as SVG. The template holds
// the whole chart definition; the engine fills its series with the points
// that the template's VALUES elements select from the data document.
//
//   TGraphEngine engine;
//   engine.SourceTemplateStream = templateBytes;
//   engine.SourceXMLFile = "report/query.xml";
//   engine.ResultEMFFolder = "report";
//   engine.Render();  // report/<header name>.svg; ResultName() = header name
#include <string>

#include "common/templates/graphs/graph_chart.h"
#include "common/templates/graphs/graph_template_data.h"

namespace kx {

class XmlDocument;

class TGraphEngine {
public:
    std::string SourceTemplateStream;  // the graph template
    std::string SourceXMLFile;         // data document, when no SourceXMLStream
    const std::string* SourceXMLStream = nullptr;  // not owned; has priority
    // Picture file name inside ResultEMFFolder; the picture is SVG whatever
    // the extension.
    std::string ResultEMFFile;
    // Receives the picture when neither a file name nor a folder is given.
    std::string* ResultEMFStream = nullptr;  // not owned
    std::string ResultEMFFolder;

    // The template's header name once drawing succeeded, else empty.
    const std::string& ResultName() const { return resultName_; }

    // Draws and writes the picture. Never raises: any error ends drawing
    // without a picture and leaves ResultName empty.
    void Render();

private:
    void RenderOrThrow();

    std::string resultName_;
};

// The filled chart of a graph template over a data document (null: none, then
// only constant values can be drawn), automatic sizing applied. Raises on a
// bad chart text or an XPath without a data document.
TChartModel BuildGraphChart(const TGraphTemplateData& data, const XmlDocument* document);

// The extension of graph pictures.
inline constexpr const char* kGraphPictureExt = ".svg";

}  // namespace kx
