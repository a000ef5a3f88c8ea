#pragma once
// TfrmLocks4: the objects that hold a lock in the open database, in the
// shared objects list beside a preview. Its refresh asks the server for the
// locked objects and replaces the list; the user may also put objects in by
// hand. Nothing in it is ever unsaved.
#include "client/ui/selections/objects_list_form.h"

class QToolButton;

namespace kx {

class TfrmLocks4 : public TObjectsListForm {
    Q_OBJECT
public:
    explicit TfrmLocks4(QWidget* parent = nullptr);
    ~TfrmLocks4() override;
    std::string ClassName() const override { return "TfrmLocks4"; }
    void GetDesktopProperties(StringList& paths, bool& isVisible) override;
    void SetConnection(TConnectionRec* connection) override;

    QToolButton* tbRefresh = nullptr;

protected:
    std::string TitleText() const override;
    bool RefreshEnabled() const override { return Connection != nullptr; }
};

}  // namespace kx
