#include "client/ui/client_component_classes.h"

#include "client/ui/admin/security/security_rights_frame.h"
#include "client/ui/documents/doc_frame.h"
#include "client/ui/documents/doc_cmm.h"
#include "client/ui/documents/doc_image.h"
#include "client/ui/documents/doc_text.h"
#include "client/ui/documents/media/doc_media.h"
#include "client/ui/documents/media/media_player.h"
#include "client/ui/documents/ole/doc_ole.h"
#include "client/ui/documents/rtf/doc_rtf.h"
#include "client/ui/documents/values/barcode_component.h"
#include "client/ui/pickers/object_select_edit.h"
#include "common/ui/components/component_registry.h"

namespace kx {

void RegisterClientComponentClasses() {
    // A frame made from a stored form shows nothing until its form binds
    // it to a value: creating it loads nothing.
    RegisterFormComponentClass("TfrmDocFrame", [] { return static_cast<QObject*>(new TfrmDocFrame); });
    RegisterFormComponentClass("TfrmDocImage", [] { return static_cast<QObject*>(new TfrmDocImage); });
    RegisterFormComponentClass("TfrmDocText", [] { return static_cast<QObject*>(new TfrmDocText); });
    RegisterFormComponentClass("TfrmDocRtf", [] { return static_cast<QObject*>(new TfrmDocRtf); });
    RegisterFormComponentClass("TfrmDocCmm", [] { return static_cast<QObject*>(new TfrmDocCmm); });
    RegisterFormComponentClass("TfrmDocMedia", [] { return static_cast<QObject*>(new TfrmDocMedia); });
    RegisterFormComponentClass("TfrmDocOle", [] { return static_cast<QObject*>(new TfrmDocOle); });
    RegisterFormComponentClass("TMediaPlayer2", [] { return static_cast<QObject*>(new TMediaPlayer2); });
    RegisterFormComponentClass("TBarcode", [] { return static_cast<QObject*>(new TBarcode); });
    // The object selector edit drops the object picker down; it finds its
    // connection on the window it stands on.
    RegisterFormComponentClass("TSelectObjectEdit", [] { return static_cast<QObject*>(new TSelectObjectEdit); });
    // The rights frame of object pages loads when its form initialises it.
    RegisterFormComponentClass("TfrmSecurityRights4",
                               [] { return static_cast<QObject*>(new TfrmSecurityRights4); });
}

}  // namespace kx
