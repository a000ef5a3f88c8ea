#pragma once
// Small documents for the tests of text readers: a docx written by Python's
// zipfile, a one-page PDF with one line of text.
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace kx::test {

// A docx whose body has the paragraphs (a tab inside a paragraph as \t).
std::string SampleDocx(const TempDir& dir, const std::vector<std::string>& paragraphs);
// A Word 97 document of one paragraph (ASCII), made by make_doc.py.
std::string SampleDoc(const TempDir& dir, const std::string& text);
// A PDF whose one page shows the text (ASCII) in Helvetica.
std::string SamplePdf(const std::string& text);

}  // namespace kx::test
