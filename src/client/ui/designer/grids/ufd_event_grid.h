#pragma once
// The Events page of the design buffer frame: what a click on the one
// selected control does. The frame hands it the buffer, the client's script
// cache and the selection; the grid sets the control's click action and
// edits its event entry, and tells the frame when the form is modified,
// when a direct script's code tree node must go, and when the direct
// script is to be opened in the code editor.
#include <vector>

#include "client/ui/designer/grids/ufd_grid_rows.h"

namespace kx {

class TBuffer;
class TEventExtraData;
class TScriptCache;
struct TComponentText;

class TEventGrid : public TDesignGridRows {
    Q_OBJECT
public:
    explicit TEventGrid(QWidget* parent = nullptr);

    void SetBuffer(TBuffer* buffer);
    void SetScriptCache(const TScriptCache* cache) { cache_ = cache; }
    void ShowSelectedEventData(const std::vector<TComponentText*>& selection, const TComponentText* form);
    TEventExtraData* CurrentEventData() const { return current_; }
    void BuildEventRows();
    // Row 4's button: the entry's parameters become script code.
    void OpenDirectScript();

signals:
    void Modified();
    // The entry's code was cleared with its action: its node under the
    // event scripts goes.
    void EventScriptRemoved(TEventExtraData* entry);
    void DirectScriptOpened(TEventExtraData* entry);

protected:
    void RowEntryChosen(int kind, int entry, const std::string& text) override;
    void RowButtonClicked(int kind) override;
    void Rebuild() override { BuildEventRows(); }

private:
    std::string LangID() const;
    TBuffer* buffer_ = nullptr;
    const TScriptCache* cache_ = nullptr;
    TEventExtraData* current_ = nullptr;
};

}  // namespace kx
