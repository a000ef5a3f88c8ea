#pragma once
// The places of the class, property and object pickers and the rows of
// their second lists, made from the lists the client keeps: favourites and
// record history of the connection, bookmarks, object templates, the
// session's views, the saved search results of the connection and the
// session's reminders that point to an object.
class QWidget;

namespace kx {

class TOutlookBar;
class TPickerSecondList;
struct TConnectionRec;

void FillPickerPlacesLeast(QWidget* form, TOutlookBar* places, TConnectionRec* connection, TPickerSecondList* second);

}  // namespace kx
