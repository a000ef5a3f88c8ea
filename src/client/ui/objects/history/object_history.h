#pragma once
// The rows of an object's history as the history pane lists them: read from
// the server's sections, their event numbers, the kind filter, the sort
// order, which rows may be deleted and the document that deletes them.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "client/core/records/client_records.h"
#include "common/records/dataset_writer.h"

namespace kx {

class XmlDocument;

struct TObjHistRow {
    TObjectHistoryData Data;
    bool IsCurrent = false;  // the last place: where the object is now
};

// The rows of the sections in document order; unknown sections are passed
// over. A content record with a key gives a second row at its stored
// last-update time by an unknown user "?".
std::vector<TObjHistRow> ReadObjHistRows(const XmlDocument& doc);

// The number of the row's event text (STR_OBJHISTEVENT_<n>), -1 for none.
int ObjHistEventNumber(const TObjHistRow& row);

// The kind buttons down (location, content, properties, relations, relation
// properties) as the mask of the kinds shown.
uint32_t ObjHistFilterMask(const std::array<bool, 5>& down);
bool ObjHistRowShown(const TObjHistRow& row, uint32_t mask);

// Whether a single selected row may be deleted.
bool ObjHistRowDeletable(const TObjHistRow& row);

// The eight sections, each present, with the selected rows their rules take.
void WriteObjHistDeleteDocument(TDataSetWriter& w, const std::vector<const TObjHistRow*>& rows);
std::string ObjHistDeleteDocument(const std::vector<const TObjHistRow*>& rows, TDataSetWriterOptions options);

// Sort order of two rows by a column (texts: what the column shows of each,
// unused for column 0): the texts, then the time, then for column 0 kind,
// state (higher first) and name.
// Whether the kind buttons show their captions after the bar's width changed:
// shown ones go when the buttons and a 12 pixel margin do not fit any more,
// hidden ones come back when the buttons, their captions and a 24 pixel
// margin fit (margins in pixels at 96 dpi, times scale).
bool ObjHistFilterCaptions(bool shown, int clientWidth, int buttonsWidth, int captionsWidth, double scale);

int CompareObjHistRows(const TObjHistRow& a, const TObjHistRow& b, int column, const std::string& textA,
                       const std::string& textB);

}  // namespace kx
