#pragma once
// What the server offers its clients before login: the client setups and the
// shortcut bundles of its update folder (the UPDATES document of
// checkVersions), and single setup files (downloadUpdate).
#include <string>
#include <string_view>

#include "common/text/date_time.h"

namespace kx {

class XmlDocument;

// The folder of the client setups (with the bundles below it in
// "Shortcuts/"), under the all-users data folder.
std::string ClientUpdatesFolder();

// The UPDATES document: the setups of the folder, then the bundles written
// after newerThan, each with the summary of its captions. Raises on a
// document that cannot be built.
std::string UpdatesDocument(const std::string& folder, TDateTime newerThan);

// The captions of a bundle's SHORTCUT elements grouped by their parent's
// caption: "G1 (A, B) G2 (C) ".
std::string ShortcutCaptionSummary(const XmlDocument& bundle);

// The CONNECTIONS document of getDBList: the public databases of the
// server's conn_srv.xml with alias, character set, common flag and
// description, never a file, user or password. Raises on a document that
// cannot be built.
std::string DbListDocument();

// A file name a client may ask for: no folder part, no drive, no "..".
bool IsPlainFileName(std::string_view name);
// The file of folder that downloadUpdate may send for name: a plain file
// name, or "Shortcuts\" and a plain name (the bundles that checkVersions
// offers); empty for anything else.
std::string DownloadableUpdateFile(const std::string& folder, std::string_view name);

}  // namespace kx
