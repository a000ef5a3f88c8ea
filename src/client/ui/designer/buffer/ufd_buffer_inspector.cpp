// What a change in the property inspector does beyond the changed value:
// a tab sheet given an image gets its page control the program's action
// images, and in a form whose scripts live in hints an emptied hint takes
// its script with it.
#include <QTabWidget>

#include "client/core/forms/code_gen_buffer.h"
#include "client/ui/designer/buffer/ufd_buffer.h"
#include "client/ui/designer/ufd_form_design_host.h"
#include "client/ui/designer/ufd_inspector_rules.h"
#include "common/text/text_case.h"
#include "common/ui/components/component_factory.h"
#include "common/ui/components/component_factory_state.h"
#include "common/ui/designer/design_values.h"
#include "common/ui/designer/property_inspector.h"

namespace kx {

namespace {

QObject* UfdPageControlOf(QObject* sheet) {
    for (QObject* up = sheet ? sheet->parent() : nullptr; up; up = up->parent())
        if (qobject_cast<QTabWidget*>(up)) return up;
    return nullptr;
}

// The reference names the program's list, not a component of the form, so
// it is kept as the stored value the form is written with.
void UfdGiveActionImages(QObject* pages) {
    TComponentState* state = TComponentState::Ensure(pages, StoredClassName(pages));
    const TComponentValue value = TComponentValue::MakeIdent(kActionImagesReference);
    state->Keep("Images", value);
    for (TComponentProperty& stored : state->Stored)
        if (SameTextAscii(stored.Name, "Images")) return void(stored.Value = value);
    state->Stored.push_back({"Images", value});
}

}  // namespace

void TfrmBuffer::InspectorChanged() {
    SyncStoredForm();
    vstCodes->BeginUpdate();
    const std::vector<QObject*> inspected = elInspector->Objects();
    if (inspected.size() == 1 && SameTextAscii(StoredClassName(inspected.front()), "TTabSheet")) {
        QObject* pages = UfdPageControlOf(inspected.front());
        if (pages && SheetNeedsActionImages(DesignValueText(inspected.front(), "ImageIndex").value_or(""),
                                            DesignValueText(pages, "Images").value_or(""))) {
            UfdGiveActionImages(pages);
            SyncStoredForm();
        }
    }
    for (QObject* control : FScriptsInTemplate ? std::vector<QObject*>{} : inspected) {
        TComponentText* stored = StoredComponent(control);
        TControlScript* script = nullptr;
        if (!stored || !DesignValueText(control, "Hint").value_or("").empty() || !FBuffer->FindControlScript(stored, script))
            continue;
        if (PVirtualNode node = FindCodeNode(stored)) {
            if (node == FCurrentCodeNode) {
                FCurrentCodeNode = nullptr;
                ClearCodeBinding();
            }
            DeleteCodeNode(node);
        }
        FBuffer->RemoveControlScript(script);
    }
    vstCodes->EndUpdate();
    SetModified(true);
}

}  // namespace kx
