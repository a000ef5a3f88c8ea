#pragma once
// The Mapping page of the design buffer frame: how the one selected control
// is bound to data. The frame hands it the buffer and, at every change of
// the designer's selection, the selected components; the grid edits the
// buffer's mapping of that component and says when the form is modified
// and when a picked key's full name is wanted from the server.
#include <functional>
#include <vector>

#include "client/ui/designer/grids/ufd_grid_rows.h"
#include "client/ui/designer/grids/ufd_mapping_pickers.h"

namespace kx {

class TBuffer;
class TMapping;
struct TComponentText;
struct TConnectionRec;

class TMappingGrid : public TDesignGridRows {
    Q_OBJECT
public:
    explicit TMappingGrid(QWidget* parent = nullptr);

    void SetBuffer(TBuffer* buffer);
    void SetConnection(TConnectionRec* connection) { connection_ = connection; }
    // No mapping unless exactly one component is selected and it is not
    // the form; else that component's mapping, created when missing.
    void ShowSelectedMapping(const std::vector<TComponentText*>& selection, const TComponentText* form);
    TMapping* CurrentMapping() const { return current_; }
    void BuildMappingRows();
    // The key row's button: the picker of the source, then the key.
    void PickMappingKey();
    // The full name the server gave for a picked class or object.
    void SetKeyTitle(const std::string& title);

    // Opens the picker; the real pickers unless replaced.
    using TKeyPicker = std::function<bool(TMappingPicker, const TRPL_KEY&, const QRect&, TPickedKey&)>;
    void SetKeyPicker(TKeyPicker picker) { picker_ = std::move(picker); }

signals:
    void Modified();
    // getClassFullName or getObjectFullName with its parameters.
    void FullNameWanted(const QString& command, const QString& params);

protected:
    void RowEntryChosen(int kind, int entry, const std::string& text) override;
    void RowButtonClicked(int kind) override;
    void Rebuild() override;

private:
    void Changed();
    TBuffer* buffer_ = nullptr;
    TConnectionRec* connection_ = nullptr;
    TMapping* current_ = nullptr;
    TKeyPicker picker_;
};

}  // namespace kx
