// Drops onto the filters window's sheet reach the window; a class from a
// class tree dropped on an object row of another class changes the
// object's class once the user agrees; the server's answer refreshes the row.
#include <QDragMoveEvent>
#include <QDropEvent>

#include "client/core/records/record_keys.h"
#include "client/core/records/record_readers.h"
#include "client/ui/filters/filters_window.h"
#include "client/ui/records_mime_data.h"
#include "common/language/language_manager.h"
#include "common/xml/xml_document.h"

namespace kx {

namespace {

// The viewport's drag events go to the window.
class TSheetDropFilter : public QObject {
public:
    TSheetDropFilter(QObject* owner, std::function<bool(QEvent*)> handle) : QObject(owner), handle_(std::move(handle)) {}
    bool eventFilter(QObject*, QEvent* e) override {
        const QEvent::Type t = e->type();
        return (t == QEvent::DragEnter || t == QEvent::DragMove || t == QEvent::Drop) && handle_(e);
    }

private:
    std::function<bool(QEvent*)> handle_;
};

}  // namespace

void TfrmFilters4::InstallSheetDrops() {
    vstSheet->setAcceptDrops(true);
    vstSheet->viewport()->setAcceptDrops(true);
    vstSheet->viewport()->installEventFilter(new TSheetDropFilter(this, [this](QEvent* e) { return SheetDragEvent(e); }));
    // The sheet's rows drag as objects (onto the designer's key fields, other lists, the sheet itself).
    OfferObjectsDrag(*vstSheet, vstSheet->property("Tag").toInt(), [this] { return Connection; }, [this] {
        std::vector<TObjectData> objects;
        for (PVirtualNode node : SelectedObjectRows()) objects.push_back(SheetRow(node)->Object);
        return objects;
    });
    TimerChangeClass.setSingleShot(true);
    TimerChangeClass.setInterval(200);
    connect(&TimerChangeClass, &QTimer::timeout, this, [this] { ChangeClassTick(); });
}

void TfrmFilters4::DropClassOnRow(const TRPL_KEY& object, const TRPL_KEY& classKey) {
    PVirtualNode node = FindSheetNode(object);
    const TSheetRowData* row = SheetRow(node);
    // The same class asks nothing.
    if (!row || row->Object.ClassKey == classKey) return;
    if (!ConfirmChange || !ConfirmChange(LangConst("MT_CHANGEOBJECTCLASS", "Opravdu chcete změnit třídu objektu?")))
        return;
    changeClassObject_ = object;
    changeClassKey_ = classKey;
    TimerChangeClass.start();
}

void TfrmFilters4::ChangeClassTick() {
    TimerChangeClass.stop();
    if (!Connection || !FindSheetNode(changeClassObject_) || changeClassKey_.IsEmpty()) return;
    ClearCurrentDetail();
    AwaitedKey = changeClassObject_;
    std::string sol;
    AddSolIdParam(0, sol);
    SendCommand("changeObjectClass",
                "\"key=" + KeyToStr(changeClassObject_) + "\",\"classesKey=" + KeyToStr(changeClassKey_) + "\"" + sol);
}

void TfrmFilters4::LoadObjectFromStream(const std::string& stream) {
    const TRPL_KEY awaited = AwaitedKey;
    AwaitedKey = {};
    try {
        const XmlDocument doc = XmlDocument::LoadMemory(stream, "object");
        const XmlNode answer = doc.root().child("R");
        const int gen = GetDbVersion();
        TRPL_KEY key = awaited;
        if (key.IsEmpty() && answer) ReadRplKey(answer, key, KeyNames(ktOBJECTS, gen));
        PVirtualNode node = key.IsEmpty() ? vstSheet->FocusedNode() : FindSheetNode(key);
        TSheetRowData* row = SheetRow(node);
        if (!row) return;
        if (!answer) {
            RemoveObjectRow(row->Object.Key);
            return;
        }
        // The record is read anew; the cells stay as the filter gave them.
        ReadObjectData(gen, answer, &row->Object);
        if (row->Object.StateFlag == 1) {
            RemoveObjectRow(row->Object.Key);
            return;
        }
        vstSheet->viewport()->update();
        if (Sheet && Sheet->CurrentGroupColumn > 0) GroupSheet();
    } catch (const std::exception&) {
        // A reply that cannot be read leaves the row as it was.
    }
}

}  // namespace kx
