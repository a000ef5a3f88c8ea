#pragma once
// TQVC_Frame: the base of every embedded frame that talks to the server by
// itself. It registers on its connection as "class: component" with its own
// ProcessCommand and ProcessStream as handlers, so it sees exactly the
// answers routed to its requester id; it has no progress, bus or notifier.
#include <QFrame>

#include <string>
#include <string_view>

namespace kx {

struct TConnectionRec;
struct TPrcResponse;
class TKartexOpenDatabase;

class TQVC_Frame : public QFrame {
    Q_OBJECT
public:
    explicit TQVC_Frame(QWidget* parent = nullptr);
    ~TQVC_Frame() override;

    virtual std::string ClassName() const;
    virtual int GetRequesterFlag() const { return 0; }
    virtual int GetDbVersion() const;
    virtual TConnectionRec* GetConnection() const { return Connection; }
    // The same connection only refreshes SolId; another one unregisters from
    // the old connection before registering on the new one.
    virtual void SetConnection(TConnectionRec* connection);
    virtual int GetOptions() const { return 0; }
    // The frame must be attached.
    virtual int SendCommand(const std::string& command, const std::string& params,
                            const std::string& requesterId = {});
    virtual int SendStream(std::string_view stream, const std::string& command, const std::string& params,
                           const std::string& requesterId = {}, int kind = 0);
    virtual void ProcessCommand(TPrcResponse&) {}
    virtual void ProcessStream(TPrcResponse&) {}

    TConnectionRec* Connection = nullptr;  // not owned
    std::string RequesterId;
    int SolId = 0;
    TKartexOpenDatabase* OpenDatabase = nullptr;  // not owned

private:
    void Unregister();
};

// ",SOL_ID=n" (mode 0) or "SOL_ID=n," (mode 1) on a 4.x database.
void FrameAddSolIdParam(const TQVC_Frame& frame, int mode, std::string& fragment);

}  // namespace kx
