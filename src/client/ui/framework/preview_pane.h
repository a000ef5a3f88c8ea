#pragma once
// The preview pane that windows of the window framework embed without
// linking the web engine: the preview frame registers its maker here at
// start-up, and a window without one keeps its preview page empty.
#include <functional>
#include <string>

#include "common/records/rpl_key.h"

class QWidget;

namespace kx {

struct TConnectionRec;
struct TClassData;
struct TObjectData;

// What the pane is asked to show: an object (kind 1) or a class (kind 8).
struct TPreviewTarget {
    int Kind = 0;
    const TObjectData* Object = nullptr;
    const TClassData* Class = nullptr;
};

class IPreviewPane {
public:
    virtual ~IPreviewPane() = default;
    virtual QWidget* PaneWidget() = 0;
    // Nil or another kind clears the pane.
    virtual void ShowObjectPreview(const TPreviewTarget* target) = 0;
    virtual void ClearPreview() = 0;
    // A page file the host made (its scripts may run).
    virtual void ShowPageFile(const std::string& fileName) = 0;
    // A page the host built; no script runs on it.
    virtual void ShowPageHtml(const std::string& html) = 0;
    virtual void SetPaneConnection(TConnectionRec* connection, int solId) = 0;
    // The pane's browser is loading.
    virtual bool PaneBusy() const = 0;
    // An in-program link of the page; the host decides what it does.
    std::function<void(QObject* browser, const std::string& url, bool& cancel)> OnNavigateLink;
};

// A preview placed on a user form: it shows the previews of the form's
// record.
class IUserFormPreview {
public:
    virtual ~IUserFormPreview() = default;
    virtual void SetupForUserForm(TConnectionRec* connection, const TRPL_KEY& objectKey) = 0;
};

// Makes a pane placed on parent (embedded: the page actions stay in its menu).
using TPreviewPaneMaker = std::function<IPreviewPane*(QWidget* parent, bool embedded)>;
void SetPreviewPaneMaker(TPreviewPaneMaker maker);
// nullptr while no maker is registered.
IPreviewPane* MakePreviewPane(QWidget* parent, bool embedded);

}  // namespace kx
