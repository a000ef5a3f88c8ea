#include "common/ui/dialogs/wait_dialog.h"

#include <QApplication>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>
#include <thread>

#include "common/language/language_manager.h"
#include "common/logging/errors.h"

namespace kx {
namespace {

// A call that ends sooner shows no dialog, so quick answers do not flash one.
constexpr int kShowAfterMs = 400;
// Storno is repeated while the call runs on: a request asked to end just as
// it was starting could miss the first one.
constexpr int kCancelAgainMs = 250;

bool waiting = false;

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

TfrmWaitDialog::TfrmWaitDialog(const TWaitTexts& texts, std::function<void()> cancel, QWidget* parent)
    : QDialog(parent), cancel_(std::move(cancel)), cancelling_(texts.Cancelling) {
    setObjectName("frmWaitDialog");
    setWindowTitle(Q(texts.Caption));
    setWindowModality(Qt::ApplicationModal);
    setMinimumWidth(380);
    lbText = new QLabel(Q(texts.Text), this);
    lbText->setObjectName("lbText");
    lbText->setWordWrap(true);
    pbBusy = new QProgressBar(this);
    pbBusy->setObjectName("pbBusy");
    pbBusy->setRange(0, 0);
    pbBusy->setTextVisible(false);
    pbBusy->setAccessibleName(Q(texts.Text));
    btnCancel = new QPushButton(Q(LangConst("STR_CANCEL", "Storno")), this);
    btnCancel->setObjectName("btnCancel");
    connect(btnCancel, &QPushButton::clicked, this, &TfrmWaitDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbText);
    layout->addWidget(pbBusy);
    layout->addLayout(buttons);
}

void TfrmWaitDialog::reject() {
    if (cancelled_) return;
    cancelled_ = true;
    btnCancel->setEnabled(false);
    if (!cancelling_.empty()) lbText->setText(Q(cancelling_));
    if (!cancel_) return;
    cancel_();
    auto* again = new QTimer(this);
    connect(again, &QTimer::timeout, this, [this] { cancel_(); });
    again->start(kCancelAgainMs);
}

bool RunBesideWithWait(const std::function<void()>& call, const TWaitTexts& texts,
                       const std::function<void()>& cancel) {
    if (waiting) throw EKxError("Another call is still being waited for.");
    waiting = true;
    struct TWaitingEnd {
        ~TWaitingEnd() { waiting = false; }
    } end;
    TfrmWaitDialog dialog(texts, cancel, QApplication::activeWindow());
    QTimer::singleShot(kShowAfterMs, &dialog, [&dialog] { dialog.show(); });
    QEventLoop loop;
    std::exception_ptr error;
    // Joined also when the loop raises, before what it uses goes.
    std::jthread worker([&] {
        try {
            call();
        } catch (...) {
            error = std::current_exception();
        }
        // Handled once the loop runs, also when the call ended before it did.
        QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();
    if (error) std::rethrow_exception(error);
    return dialog.Cancelled();
}

}  // namespace kx
