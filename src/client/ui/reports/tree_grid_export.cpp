/*
 * Streams a tree as XML through libxml2's text writer straight into a Qt device, without building
 * a document in memory. Each export call makes one writer object, which emits root attributes,
 * column headers and then the nodes by recursion. Order matters throughout: the streaming writer
 * accepts an attribute only before the element has any content. A negative libxml2 result becomes
 * an exception, which the entry function turns into false. Icon files are written on the way, when
 * a cell first refers to them, and two sets of flags remember which ones exist.
 */
#include "client/ui/reports/tree_grid_export.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QImageWriter>

#include <libxml/xmlwriter.h>

#include <algorithm>
#include <bitset>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "client/core/options/kartex_conf.h"
#include "common/xml/xml_utils.h"

namespace kx {

namespace {

// One flag per icon index, so files are written for indexes 0 to 8191.
constexpr int kTreeGridIconFlags = 8192;

// Thrown for every failure found here; it never leaves ExportTreeGridToXML, which catches it.
class ETreeGridWrite : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Only a cast: the pointer dies with the string. A temporary such as X("  ") lasts until the end
// of the call it is passed to, so pass the result on directly and don't store it.
const xmlChar* X(const std::string& text) { return reinterpret_cast<const xmlChar*>(text.c_str()); }

// Climbs to the root and builds the index on the way back, as Qt needs the parent's index first.
// The root itself maps to the invalid index, which in Qt stands for the top level. Parents are
// taken in column 0, and column -1 (a tree without columns) also becomes 0.
QModelIndex NodeIndex(const TVirtualStringTree* tree, PVirtualNode node, int column) {
    if (!node || node == tree->RootNode()) return {};
    return tree->model()->index(int(node->Index), std::max(column, 0), NodeIndex(tree, node->Parent, 0));
}

// The text the cell shows: the node's own or the one the tree computes for it.
std::string ShownText(const TVirtualStringTree* tree, PVirtualNode node, int column) {
    return tree->model()->data(NodeIndex(tree, node, column), Qt::DisplayRole).toString().toStdString();
}

// Output callback of libxml2: the byte count on success, -1 on error. A short write counts as an
// error, so a full disk ends the export.
int WriteToDevice(void* context, const char* buffer, int length) {
    qint64 written = static_cast<QIODevice*>(context)->write(buffer, length);
    return written == length ? length : -1;
}

// The document's writer and the export's working state.
class TTreeGridWriter {
public:
    // The device is passed with no close callback (the nullptr), so it stays open and belongs to
    // the caller. The text writer takes over the output buffer, and freeing the writer in the
    // destructor frees both.
    TTreeGridWriter(TVirtualStringTree* tree, QIODevice* stream, const TTreeGridExport& options)
        : tree_(tree), options_(options) {
        xmlCharEncodingHandlerPtr encoder = xmlFindCharEncodingHandler(XmlEncoding().c_str());
        xmlOutputBufferPtr output = xmlOutputBufferCreateIO(WriteToDevice, nullptr, stream, encoder);
        if (!output) throw ETreeGridWrite("no output");
        writer_ = xmlNewTextWriter(output);
        if (!writer_) throw ETreeGridWrite("no writer");
        xmlTextWriterSetIndent(writer_, KartexConf().XMLIndent ? 1 : 0);
        xmlTextWriterSetIndentString(writer_, X("  "));
    }
    ~TTreeGridWriter() {
        if (writer_) xmlFreeTextWriter(writer_);
    }

    void write() {
        check(xmlTextWriterStartDocument(writer_, "1.0", XmlEncoding().c_str(), nullptr));
        if (!options_.StyleSheet.empty()) {
            std::string data = "href=\"" + options_.StyleSheet + "\" type=\"" +
                               TreeGridStyleSheetType(options_.StyleSheet) + "\"";
            check(xmlTextWriterWritePI(writer_, X("xml-stylesheet"), X(data)));
        }
        check(xmlTextWriterStartElement(writer_, X("TREE_GRID")));
        writeRootAttributes();
        writeHeader();
        // The invisible roots of both trees start the walk as a pair, which keeps the frozen part
        // and the main part in step from the first level down.
        writeNode(tree_->RootNode(), options_.FixedTree ? options_.FixedTree->RootNode() : nullptr, true);
        check(xmlTextWriterEndElement(writer_));
        check(xmlTextWriterEndDocument(writer_));
        check(xmlTextWriterFlush(writer_));
    }

private:
    void check(int result) {
        if (result < 0) throw ETreeGridWrite("write failed");
    }
    void attr(const std::string& name, const std::string& value) {
        check(xmlTextWriterWriteAttribute(writer_, X(name), X(value)));
    }

    void writeRootAttributes() {
        attr("title", options_.Title);
        attr("subtitle", options_.Subtitle);
        attr("title-image", options_.TitleImage);
        attr("special-image", options_.SpecialImage);
        // A tree in the default window colour leaves the attribute out.
        if (tree_->Color != clWindow) attr("background-color", ColorToHtml(tree_->Color));
        attr("font-family", tree_->font().family().toStdString());
        // Qt reports -1 points for a font sized in pixels; the lower bound then gives "1pt"
        // instead of a negative size.
        attr("font-size", std::to_string(std::max(1, tree_->font().pointSize())) + "pt");
        attr("padding", std::to_string(tree_->TextMargin));
        if (options_.ForceHorzGrid) attr("horz-grid", "1");
        if (options_.ForceVertGrid) attr("vert-grid", "1");
        attr("range", options_.Range == 1 ? "expanded" : "all");
    }

    // Columns in model order, whatever order the user dragged them into. Header and cells both use
    // this list, so they line up.
    static std::vector<int> VisibleColumns(TVirtualStringTree* tree) {
        std::vector<int> columns;
        for (int c = 0; c < tree->ColumnCount(); ++c)
            if (!tree->isColumnHidden(c)) columns.push_back(c);
        return columns;
    }

    void writeColumns(TVirtualStringTree* tree) {
        for (int c : VisibleColumns(tree)) {
            check(xmlTextWriterStartElement(writer_, X("COLUMN")));
            attr("padding", std::to_string(tree->TextMargin));
            // Without an alignment in the model the value is 0, no flag matches and no attribute
            // is written, which leaves the column at the reader's default.
            Qt::Alignment align = Qt::Alignment(tree->model()->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole).toInt());
            if (align & Qt::AlignRight) attr("alignment", "right");
            else if (align & Qt::AlignHCenter) attr("alignment", "center");
            std::string caption = tree->model()->headerData(c, Qt::Horizontal).toString().toStdString();
            check(xmlTextWriterWriteString(writer_, X(caption)));
            check(xmlTextWriterEndElement(writer_));
        }
    }

    void writeHeader() {
        check(xmlTextWriterStartElement(writer_, X("HEADER")));
        // A hidden header is only marked; its columns are still written, as they also carry
        // padding and alignment.
        if (tree_->header()->isHidden()) attr("display", "none");
        // Frozen columns come first, in the same order as the cells in writeNode.
        if (options_.FixedTree) writeColumns(options_.FixedTree);
        writeColumns(tree_);
        check(xmlTextWriterEndElement(writer_));
    }

    void writeIcon(TVirtualStringTree* tree, PVirtualNode node, int column, bool fixed) {
        const TTreeGridImageIndex& event = fixed ? options_.FixedOnGetImageIndex : options_.OnGetImageIndex;
        const std::vector<QIcon>* images = fixed ? options_.FixedImages : options_.Images;
        // Frozen cells without an image list simply get no icons. The main tree has no such
        // exception: there an index of 0 or more needs a list, or the file step below throws.
        if (!event || options_.ImagesFolder.empty() || (fixed && !images)) return;
        int index = event(tree, node, column);
        if (index < 0) return;
        // Both trees share one folder but may have different icon lists, so the prefix keeps them
        // apart: index 5 is "5.ico" in the main tree and "_5.ico" in the frozen one.
        std::string name = (fixed ? "_" : "") + std::to_string(index) + ".ico";
        attr("image-url", options_.ImagesURL + "/" + name);
        std::bitset<kTreeGridIconFlags>& saved = fixed ? fixedSaved_ : treeSaved_;
        // The cell already has its link at this point; only the writing of the file is skipped.
        if (index >= kTreeGridIconFlags || saved[size_t(index)]) return;
        if (!images || size_t(index) >= images->size()) throw ETreeGridWrite("no such icon");
        std::filesystem::path folder(options_.ImagesFolder);
        QImageWriter file(QString::fromStdString((folder / name).string()), "ico");
        if (!file.write((*images)[size_t(index)].pixmap(16, 16).toImage())) throw ETreeGridWrite("icon file");
        // Set only after the file was written.
        saved[size_t(index)] = true;
    }

    void writeCell(TVirtualStringTree* tree, PVirtualNode node, int column, bool fixed) {
        check(xmlTextWriterStartElement(writer_, X("C")));
        // Must precede the text, because the icon is an attribute of the cell element.
        writeIcon(tree, node, column, fixed);
        std::string text = ShownText(tree, node, column);
        if (text.empty()) {
            // Written raw, since the normal string call would escape the ampersand and show the
            // reference as text. It puts a no-break space in the cell, so the cell is not empty.
            check(xmlTextWriterWriteRaw(writer_, X(std::string("&#160;"))));
        } else {
            if (options_.MaxTextLength != -1 && int(text.size()) > options_.MaxTextLength)
                text = CutText(text, options_.MaxTextLength) + " ...";
            check(xmlTextWriterWriteString(writer_, X(text)));
        }
        check(xmlTextWriterEndElement(writer_));
    }

    // The first count characters of UTF-8 text.
    static std::string CutText(const std::string& text, int count) {
        // Steps over a lead byte and then its continuation bytes (10xxxxxx), so a character is
        // never split. For "Čas" with count 2 the bytes are C4 8C 61 73: the first step ends at 2,
        // the second at 3, and the result is "Ča".
        size_t at = 0;
        for (int n = 0; n < count && at < text.size(); ++n) {
            ++at;
            while (at < text.size() && (uint8_t(text[at]) & 0xC0) == 0x80) ++at;
        }
        return text.substr(0, at);
    }

    void writeCells(TVirtualStringTree* tree, PVirtualNode node, bool fixed) {
        std::vector<int> columns = VisibleColumns(tree);
        // A tree without columns still has one text per node. The icon callback receives the -1,
        // while NodeIndex reads column 0.
        if (tree->ColumnCount() == 0) columns = {-1};
        for (int c : columns) writeCell(tree, node, c, fixed);
    }

    // The root always counts as open, so Range 1 still writes the top level.
    bool takesChildren(PVirtualNode node, bool root) const { return options_.Range == 0 || root || node->Expanded; }

    // Writes one node and its subtree; partner is the node at the same place in the frozen tree,
    // or null when there is none. The root gives the DATA element and has no cells of its own.
    void writeNode(PVirtualNode node, PVirtualNode partner, bool root) {
        if (root) {
            check(xmlTextWriterStartElement(writer_, X("DATA")));
        } else {
            check(xmlTextWriterStartElement(writer_, X("NODE")));
            if (partner) writeCells(options_.FixedTree, partner, true);
            writeCells(tree_, node, false);
        }
        if (takesChildren(node, root)) {
            // With Range 1 a collapsed partner hands on no children, so the rows below are written
            // with the main tree's cells alone.
            bool partnerChildren = partner && takesChildren(partner, root);
            size_t p = 0;
            for (const auto& child : node->Children) {
                PVirtualNode childPartner = nullptr;
                if (partnerChildren && p < partner->Children.size()) childPartner = partner->Children[p].get();
                // Counted before the visibility test, because partners are matched by position
                // among all children. If child 0 is hidden, child 1 still gets the partner's child
                // 1.
                ++p;
                if (options_.VisibleOnly && !child->Visible) continue;
                writeNode(child.get(), childPartner, false);
            }
        }
        check(xmlTextWriterEndElement(writer_));
    }

    TVirtualStringTree* tree_;
    // Held by reference, so the caller's options must outlive the writer.
    const TTreeGridExport& options_;
    xmlTextWriterPtr writer_ = nullptr;
    std::bitset<kTreeGridIconFlags> treeSaved_;
    std::bitset<kTreeGridIconFlags> fixedSaved_;
};

}  // namespace

std::string TreeGridStyleSheetType(const std::string& styleSheet) {
    // "Print.CSS" gives ".css" and so "text/css"; a name without an extension falls to "text/xsl".
    std::string extension = std::filesystem::path(styleSheet).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return extension == ".css" ? "text/css" : "text/xsl";
}

bool ExportTreeGridToXML(TVirtualStringTree* tree, QIODevice* stream, const TTreeGridExport& options) {
    if (!tree || !stream) return false;
    // Also catches exceptions from the icon callbacks and the standard library. The writer is
    // destroyed on the way out, before false is returned.
    try {
        TTreeGridWriter writer(tree, stream, options);
        writer.write();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace kx
