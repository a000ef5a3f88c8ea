/*
 * Produces document files as byte strings in three ways: the docx is XML packed by a Python
 * script, the doc comes from a separate script, and the PDF is put together in memory. The first
 * two leave their working files in the caller's folder under fixed names, so a second call with
 * the same folder overwrites them. A failing script raises an error with its output.
 */
#include "support/sample_documents.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "support/fb_test_db.h"

namespace kx::test {

std::string SampleDocx(const TempDir& dir, const std::vector<std::string>& paragraphs) {
    std::string body;
    for (const std::string& p : paragraphs) {
        body += "<w:p><w:r>";
        size_t start = 0;
        // Splits at tabs: "a\tb" gives the text "a", a tab element and the text "b". The end is
        // tested after the text is written, so a paragraph without tabs, even an empty one, still
        // gets one text element.
        for (size_t tab = p.find('\t');; tab = p.find('\t', start)) {
            body += "<w:t xml:space=\"preserve\">" + p.substr(start, tab == std::string::npos ? std::string::npos
                                                                                              : tab - start) +
                    "</w:t>";
            if (tab == std::string::npos) break;
            body += "<w:tab/>";
            start = tab + 1;
        }
        body += "</w:r></w:p>";
    }
    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document "
        "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>" +
        body + "</w:body></w:document>";
    const std::string xmlFile = (dir / "document.xml").string(), docx = (dir / "sample.docx").string();
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // Python reads it.
    std::ofstream(xmlFile, std::ios::binary) << xml;
    const ProcessResult r = RunProcess(
        {"python3", "-c",
         "import sys, zipfile\n"
         "z = zipfile.ZipFile(sys.argv[2], 'w', zipfile.ZIP_DEFLATED)\n"
         "z.writestr('[Content_Types].xml', '<Types/>')\n"
         "z.write(sys.argv[1], 'word/document.xml')\n"
         "z.close()\n",
         xmlFile, docx});
    if (r.exitCode != 0) throw std::runtime_error("docx: " + r.output);
    std::ifstream in(docx, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string SampleDoc(const TempDir& dir, const std::string& text) {
    const std::string file = (dir / "sample.doc").string();
    const ProcessResult r =
        RunProcess({"python3", std::string(KX_SOURCE_DIR) + "/tests/support/make_doc.py", file, text});
    if (r.exitCode != 0) throw std::runtime_error("doc: " + r.output);
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string SamplePdf(const std::string& text) {
    const std::string stream = "BT /F1 24 Tf 72 720 Td (" + text + ") Tj ET";
    // An object's number is its place in this list plus one, and references such as "4 0 R" rely
    // on that order.
    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> "
        ">> >>",
        "<< /Length " + std::to_string(stream.size()) + " >>\nstream\n" + stream + "\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    };
    std::string pdf = "%PDF-1.4\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < objects.size(); ++i) {
        // Taken before the object is appended, as the xref table needs the byte where it begins;
        // the first is 9, the length of the header line.
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const size_t xref = pdf.size();
    // The count is one more than the objects, because entry 0 is the head of the free list.
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t offset : offsets) {
        char line[32];
        // The format requires entries of exactly 20 bytes, which is why a space stands before the
        // newline.
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        pdf += line;
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

}  // namespace kx::test
