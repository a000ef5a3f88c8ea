#pragma once
// A record's icons from its session's icon library: both images when the
// library holds them, else the small one for both and the large one still
// to come from the server (the pending large icon).
namespace kx {

class TCachedIconList;
struct TConnectionRec;
struct TShortCutRecord;

// Nothing for a record without an icon key or an icon the library lacks.
void TakeCachedIcons(TShortCutRecord& row, const TConnectionRec& connection, const TCachedIconList& icons);

}  // namespace kx
