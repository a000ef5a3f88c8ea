// The answer searchResult in the filters window: no request of the window
// asks for it (its find works on the sheet's cells), but one that reaches it
// is kept as the connection's last search result, and the find goes on.
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

#include "client/core/records/record_readers.h"
#include "client/ui/filters/filters_window.h"
#include "client/ui/search/search_result_file.h"
#include "common/language/language_manager.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/xml/xml_document.h"

namespace kx {

void TfrmFilters4::LoadSearchResult(const std::string& stream) {
    const XmlDocument doc = XmlDocument::LoadMemory(stream, "searchResult");
    std::vector<TObjectData> found;
    for (const XmlNode& row : doc.root().children("R")) {
        TObjectData data;
        ReadObjectData(GetDbVersion(), row, &data);
        found.push_back(data);
    }
    SearchResultKeys.clear();
    std::vector<const TObjectData*> rows;
    for (const TObjectData& data : found) {
        SearchResultKeys.push_back(data.Key);
        rows.push_back(&data);
    }
    SaveSearchResultFile(SearchResultFileName(Connection, GetSolId()), rows, GetDbVersion() >= 4);
    if (found.empty()) {
        LookupTag = -1;
        if (ShowMessage)
            ShowMessage(mtInformation,
                        LangFormat("MT_NOSEARCHRESULT", {edLookup->text().toStdString()},
                                   "Hledaný řetězec \"%s\" nebyl nalezen."),
                        {});
        return;
    }
    LookupTag = 0;
    QTimer::singleShot(0, this, [this] {
        if (tbLookUp->isEnabled()) tbLookUp->click();
    });
}

}  // namespace kx
