#pragma once
// Word documents from a form's controls, as files: a .docx template whose
// placeholders ("$" and a control's upper-cased name, also when Word split
// it across runs) take the controls' values, or a new document with one
// paragraph per control. The work file is written through a temporary file
// renamed over it only when everything succeeded, so a failure leaves the
// old work file as it was.
//
// Result codes: -1 the application type is not "doc", 0 done, 1 no document
// could be opened or created, 2 an error while working on it, 3 no such
// document of the form, 4 the owner is no user form, 5 a listed control
// does not exist.
#include <functional>
#include <string>

namespace kx {

// The value of the control of that name: 0 no such control, 1 its text in
// value, 2 a control without a text value (skipped).
using TWordControlLookup = std::function<int(const std::string& name, std::string& value)>;

// templateFile empty: a new document. With overwrite unset and an existing
// work file, the work file is the document that is filled and saved over
// itself. names: control names separated by commas.
int AttachWordDocument(const std::string& applicationType, const std::string& templateFile,
                       const std::string& workFile, bool overwrite, const std::string& names,
                       const TWordControlLookup& lookup);
// The placeholders of the named controls replaced in the document file.
int ReplaceMacrosInDocument(const std::string& file, const std::string& names, const TWordControlLookup& lookup);

// The text of the document's word/document.xml; empty when it has none.
std::string WordDocumentXml(const std::string& file);

}  // namespace kx
