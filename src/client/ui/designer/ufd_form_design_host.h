#pragma once
// TfrmUFDFormD: the window a user form is loaded into while it is designed.
// The surface's host already offers every handler name stored forms bind
// to, each doing nothing; this one also takes the focus when activated, so
// the designer's keys reach it.
#include "common/ui/designer/design_host.h"

namespace kx {

class TfrmUFDFormD : public TDesignHost {
    Q_OBJECT
public:
    explicit TfrmUFDFormD(QWidget* parent = nullptr);

protected:
    // An activation (the window activated, a click on it) gives the host the
    // focus when it can take it.
    bool event(QEvent* event) override;

private:
    bool CanTakeFocus() const;
};

}  // namespace kx
