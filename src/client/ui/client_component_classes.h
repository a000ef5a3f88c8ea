#pragma once
// The client's own classes that stored forms may hold, registered with the
// form factory (common/ui/component_registry.h) in place of their
// placeholders. Called once at start-up, before any stored form loads.

namespace kx {

// The document host frame, the image document frame, the object selector
// edit and the rights frame.
void RegisterClientComponentClasses();

}  // namespace kx
