#pragma once
// The value and label texts of a graph template's VALUES elements, resolved
// against the data document: empty (not given), "$NULL" (a null point), "$"
// and an XPath (the selected nodes' texts in order) or a constant.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/xml/xml_document.h"

namespace kx {

// Evaluates an XPath in the data document (or relative to a row node);
// raises when there is no data document.
using TGraphSelector = std::function<std::vector<XmlNode>(std::string_view xpath)>;

class TGraphValueList {
public:
    enum Kind { Empty, Null, Nodes, Constant };

    static TGraphValueList Resolve(std::string_view text, const TGraphSelector& select);

    Kind kind() const { return kind_; }
    bool given() const { return kind_ != Empty; }
    bool isNodes() const { return kind_ == Nodes; }
    size_t count() const { return nodes_.size(); }
    const std::vector<XmlNode>& nodes() const { return nodes_; }

    // The next value: a node's text read as a date and time (dateTime) or
    // as a "." decimal number; the constant once the nodes ran out (0 for an
    // XPath).
    double Next(bool dateTime);

private:
    Kind kind_ = Empty;
    std::vector<XmlNode> nodes_;
    double constant_ = 0;
    size_t next_ = 0;
};

class TGraphLabelList {
public:
    static TGraphLabelList Resolve(std::string_view text, const TGraphSelector& select);

    bool isNodes() const { return isNodes_; }
    size_t count() const { return texts_.size(); }
    // A node's text, "" once the nodes ran out; or the constant label.
    std::string Next();

private:
    bool isNodes_ = false;
    std::vector<std::string> texts_;
    std::string constant_;
    size_t next_ = 0;
};

// A node text as a date and time: "yyyy-mm-dd hh:nn:ss", else the locale's
// form, else 0.
double GraphDateTimeValue(std::string_view text);

// The node texts of an XPath colour or label text ("$..."), else empty.
std::vector<std::string> NodeTexts(const std::vector<XmlNode>& nodes);

inline bool IsGraphXPath(std::string_view text) { return text.size() > 1 && text.front() == '$' && text != "$NULL"; }

}  // namespace kx
