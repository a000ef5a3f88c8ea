// The mapping grid on the frame's "Mapping" page: it shows the mapping of
// the one selected control and asks the server for a picked key's full name.
#include <QTabWidget>

#include "client/ui/designer/buffer/ufd_buffer.h"
#include "client/ui/designer/grids/ufd_mapping_grid.h"

namespace kx {

void TfrmBuffer::CreateGrids() {
    vstMapping = new TMappingGrid;
    vstMapping->setObjectName("vstMapping");
    SetMappingPage(vstMapping);
    connect(vstMapping, &TMappingGrid::Modified, this, [this] { SetModified(true); });
    connect(vstMapping, &TMappingGrid::FullNameWanted, this, [this](const QString& command, const QString& params) {
        if (!Connection) return;
        FAwaitingKeyName = true;
        SendCommand(command.toStdString(), params.toStdString());
    });
}

void TfrmBuffer::ShowSelectionInGrids() {
    if (!vstMapping || !FBuffer) return;
    vstMapping->SetBuffer(FBuffer.get());
    vstMapping->SetConnection(Connection);
    vstMapping->ShowSelectedMapping(SelectedStoredComponents(), FFormText.get());
}

// The full name of the key picked in the mapping grid.
bool TfrmBuffer::KeyNameReceived(const std::string& text) {
    if (!FAwaitingKeyName) return false;
    FAwaitingKeyName = false;
    if (vstMapping) vstMapping->SetKeyTitle(text);
    return true;
}

}  // namespace kx
