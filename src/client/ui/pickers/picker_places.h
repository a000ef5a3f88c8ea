#pragma once
// The places of the class, property and object pickers and the rows of
// their second lists, made from what the client keeps for the connection:
// favourites and record history, object templates, search results (of an
// open search window, else the saved ones), bookmarks with their categories,
// the session's reminders that point to an object and its universal views.
// Nothing is filled for a connection without a session.
class QWidget;

namespace kx {

class TOutlookBar;
class TPickerSecondList;
struct TConnectionRec;

void FillPickerPlaces(QWidget* form, TOutlookBar* places, TConnectionRec* connection, TPickerSecondList* second);

}  // namespace kx
