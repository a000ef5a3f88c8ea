#pragma once
// TfrmPlugInMDI: an empty child window whose content a plug-in supplies. The
// desktop stores it with its ExecutedBy text and reopens it; each time it is
// created or restored it is offered to the plug-ins with "ExecutedBy=" and
// that text, and the plug-in that takes it fills it from the form text it
// returns. It hands its connection to the plug-ins and withdraws itself
// when it goes.
#include <QString>

#include "client/ui/framework/qvc_form.h"

namespace kx {

class TPlugInCache;

class TfrmPlugInMDI : public TQVC_Form {
    Q_OBJECT
    Q_PROPERTY(QString ExecutedBy READ GetExecutedBy WRITE SetExecutedBy)
    Q_PROPERTY(bool Desktop_SaveAsVisible READ GetSaveAsVisible WRITE SetSaveAsVisible)
public:
    // cache: the plug-ins it is offered to (the program's when null).
    explicit TfrmPlugInMDI(QWidget* parent = nullptr, TPlugInCache* cache = nullptr);
    ~TfrmPlugInMDI() override;

    std::string ClassName() const override { return "TfrmPlugInMDI"; }
    int GetOpenSecurityLevel() const override { return 0; }
    int GetEditSecurityLevel() const override { return 0; }
    void GetDesktopProperties(StringList& paths, bool& isVisible) override;
    void SetConnection(TConnectionRec* connection) override;

    // Offers the window to the plug-ins ("ExecutedBy=" + ExecutedBy), as
    // the main window does after the desktop created or restored it.
    void OfferToPlugIns();

    QString GetExecutedBy() const { return executedBy_; }
    void SetExecutedBy(const QString& value) { executedBy_ = value; }
    bool GetSaveAsVisible() const { return saveAsVisible_; }
    void SetSaveAsVisible(bool value) { saveAsVisible_ = value; }

private:
    TPlugInCache* Cache() const;

    TPlugInCache* cache_;
    QString executedBy_;
    bool saveAsVisible_ = true;
    bool offered_ = false;
};

}  // namespace kx
