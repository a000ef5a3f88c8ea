#pragma once
// What pickers get from windows built elsewhere: the main window fills the
// places bar and the second list of a picker; the plug-in cache prepares
// and releases the picker windows of plug-ins. Until those install their
// hooks nothing is filled and nothing happens.
#include <functional>

class QWidget;

namespace kx {

class TOutlookBar;
struct TConnectionRec;

// The list a picker shows besides its tree (favourites, recent records,
// search results), as the places filler sees it.
class TPickerSecondList {
public:
    virtual ~TPickerSecondList() = default;
};

// TfrmDM.OnFillPlaces: (window, its places bar, connection, second list).
using TFillPlacesHook = std::function<void(QWidget* form, TOutlookBar* places, TConnectionRec* connection,
                                           TPickerSecondList* second)>;
void SetFillPlacesHook(TFillPlacesHook hook);
// True when a hook ran.
bool FillPlaces(QWidget* form, TOutlookBar* places, TConnectionRec* connection, TPickerSecondList* second);

// TPlugInCache.InitForm / DeInitForm.
using TPlugInFormHook = std::function<void(QWidget* form)>;
void SetPlugInFormHooks(TPlugInFormHook init, TPlugInFormHook deinit);
void PlugInInitForm(QWidget* form);
void PlugInDeInitForm(QWidget* form);

}  // namespace kx
