#pragma once
// The library's dialogs in any host: a QApplication is made for the call
// when the host has none; a host with only a core application cannot show
// widgets.
#include <memory>

class QApplication;

namespace kx::schemer {

class TWidgetHost {
public:
    TWidgetHost();
    ~TWidgetHost();
    TWidgetHost(const TWidgetHost&) = delete;
    TWidgetHost& operator=(const TWidgetHost&) = delete;
    // Widgets can be shown.
    bool Ok() const { return ok_; }

private:
    std::unique_ptr<QApplication> own_;
    bool ok_ = false;
};

}  // namespace kx::schemer
