#include "client/ui/web_browser_ready.h"

#include <QEventLoop>
#include <QTimer>

#include "common/ui/kx_form_base.h"

namespace kx {

TWebBrowserReady::TWebBrowserReady(QObject* browser, int timeoutMs) : browser_(browser), timeoutMs_(timeoutMs) {
    started_.start();
}

bool TWebBrowserReady::Check(TBrowserWaitEnd& end) const {
    const auto* state = dynamic_cast<const IBrowserReadyState*>(browser_.data());
    if (!state) {
        end = TBrowserWaitEnd::Gone;
        return true;
    }
    try {
        const int ready = state->ReadyState();
        if (ready == 3 || ready == 4) {
            end = TBrowserWaitEnd::Ready;
            return true;
        }
    } catch (const EAbort&) {
        end = TBrowserWaitEnd::Aborted;
        return true;
    } catch (...) {
        // A browser between documents may fail to answer; ask again.
    }
    if (started_.elapsed() > timeoutMs_) {
        end = TBrowserWaitEnd::TimedOut;
        return true;
    }
    return false;
}

TBrowserWaitEnd TWebBrowserReady::WaitFor() {
    TBrowserWaitEnd end = TBrowserWaitEnd::Ready;
    if (Check(end)) return end;
    QEventLoop loop;
    QTimer tick;
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        if (Check(end)) loop.quit();
    });
    tick.start();
    loop.exec();
    return end;
}

}  // namespace kx
