#include "client/ui/client_component_classes.h"

#include "client/ui/documents/doc_frame.h"
#include "client/ui/documents/doc_image.h"
#include "common/ui/components/component_registry.h"

namespace kx {

void RegisterClientComponentClasses() {
    // A frame made from a stored form shows nothing until its form binds
    // it to a value: creating it loads nothing.
    RegisterFormComponentClass("TfrmDocFrame", [] { return static_cast<QObject*>(new TfrmDocFrame); });
    RegisterFormComponentClass("TfrmDocImage", [] { return static_cast<QObject*>(new TfrmDocImage); });
}

}  // namespace kx
