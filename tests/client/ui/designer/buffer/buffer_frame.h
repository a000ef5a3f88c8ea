#pragma once
// A design buffer frame over a stored form on a page of its own, shown.
#include <QWidget>

#include <string>

#include "client/core/forms/code_gen_buffer.h"
#include "client/ui/client_component_classes.h"
#include "client/ui/designer/buffer/ufd_buffer.h"
#include "client/ui/designer/ufd_form_design_host.h"
#include "common/ui/designer/design_geometry.h"

namespace kx {

struct TBufferFrame {
    QWidget page;
    TfrmBuffer* Frame;

    explicit TBufferFrame(const std::string& stored) {
        RegisterClientComponentClasses();
        TTemplateStorage storage;
        storage.Location = "card";
        Frame = TfrmBuffer::CreateForTemplate(nullptr, &page, storage, stored);
        page.resize(1000, 700);
        page.show();
    }
    QObject* Find(const char* name) const { return FindDesignedComponent(Frame->DesignForm(), name); }
    TBuffer& Buffer() const { return *Frame->Buffer(); }
    TMapping* MappingOf(const char* name) const {
        TMapping* mapping = nullptr;
        Buffer().FindMapping(Frame->StoredComponent(Find(name)), mapping);
        return mapping;
    }
};

// A stored form of the definition with the parts after its MAIN.
inline std::string StoredFormOf(const std::string& definition, const std::string& parts) {
    return "<FORM name=\"Card\"><MAIN kind=\"dfm\" encoded=\"0\"><![CDATA[" + definition + "]]></MAIN>" + parts +
           "</FORM>";
}

}  // namespace kx
