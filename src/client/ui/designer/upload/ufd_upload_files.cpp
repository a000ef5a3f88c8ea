/*
 * Takes template files dropped on a target widget and uploads them one after another, showing each
 * file's state as a coloured line. The event filter opens the panel on a drag and starts a run on
 * the drop; StartRun checks and lists the files, and UploadNext sends the current one. The run
 * then waits until ProcessCommand receives the server's answer, and Finish records it and
 * schedules the next file. files_ and the list widget share their indexes, and current_ ties an
 * answer to its file. The panel shown, hidden and resized is the frame's parent widget.
 */
#include "client/ui/designer/upload/ufd_upload_files.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include "client/core/net/prc_response.h"
#include "client/core/plugins/plugin_host_callbacks.h"
#include "common/files/file_utils.h"
#include "common/files/version_info.h"
#include "common/language/language_manager.h"
#include "common/templates/template_header.h"
#include "common/templates/template_parser.h"
#include "common/text/str_utils.h"

namespace kx {

namespace {

QString UploadText(const std::string& text) { return QString::fromStdString(text); }

// "7,2" and "7.2" both give 7, 2, 0, 0. Digits at the start of a part count, so "3b" gives 3.
std::vector<int> VersionNumbers(const std::string& text) {
    std::string dotted = text;
    std::replace(dotted.begin(), dotted.end(), ',', '.');
    std::vector<int> numbers;
    for (const std::string& part : SplitStr(dotted, ".", true)) {
        int value = 0;
        try {
            value = part.empty() ? 0 : std::stoi(part);
        } catch (...) {
            // std::stoi throws on a part without leading digits or out of range; such a part
            // counts as 0.
            value = 0;
        }
        numbers.push_back(value);
    }
    // Pads or cuts to four numbers, so callers can index the result without checking its size.
    numbers.resize(4, 0);
    return numbers;
}

// URLs that are not local files are left out, so a drag of web links alone gives an empty list and
// is not taken.
std::vector<std::string> DroppedFiles(const QMimeData* data) {
    std::vector<std::string> files;
    if (!data) return files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) files.push_back(url.toLocalFile().toStdString());
    return files;
}

// The files are only read: taken as a copy whenever the source offers one,
// so that a file manager never removes what it moved here.
void AcceptAsCopy(QDropEvent* e) {
    if (e->possibleActions() & Qt::CopyAction) {
        e->setDropAction(Qt::CopyAction);
        e->accept();
    } else {
        e->acceptProposedAction();
    }
}

}  // namespace

TfrmUploadFiles::TfrmUploadFiles(QWidget* dropTarget, QWidget* parent) : TQVC_Frame(parent), dropTarget_(dropTarget) {
    setObjectName("frmUploadFiles");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    lblMessage_ = new QLabel(this);
    lblMessage_->setObjectName("lblMessage");
    lblMessage_->setAlignment(Qt::AlignCenter);
    layout->addWidget(lblMessage_, 1);
    lbFiles_ = new QListWidget(this);
    lbFiles_->setObjectName("lbFiles");
    lbFiles_->setFrameShape(QFrame::NoFrame);
    // The panel widens to the longest name instead.
    lbFiles_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(lbFiles_, 1);
    pnlBottom_ = new QWidget(this);
    pnlBottom_->setObjectName("pnlBottom");
    pnlBottom_->setFixedHeight(28);
    auto* bottom = new QHBoxLayout(pnlBottom_);
    bottom->setContentsMargins(2, 2, 2, 2);
    bottom->addStretch();
    btnClose_ = new QPushButton(pnlBottom_);
    btnClose_->setObjectName("btnClose");
    bottom->addWidget(btnClose_);
    layout->addWidget(pnlBottom_);
    connect(btnClose_, &QPushButton::clicked, this, &TfrmUploadFiles::HidePanel);
    // It shows over the main window's own controls: opaque, with a border.
    setAutoFillBackground(true);
    setFrameShape(QFrame::Box);
    // Sets the texts of the label, the button and the list, so it has to come after all three are
    // created.
    LanguageChanged();
    lbFiles_->hide();
    pnlBottom_->hide();
    // The target must accept drops to receive drag events at all; the filter then sees them before
    // the target does.
    if (dropTarget_) {
        dropTarget_->setAcceptDrops(true);
        dropTarget_->installEventFilter(this);
    }
}

void TfrmUploadFiles::LanguageChanged() {
    lblMessage_->setText(UploadText(LangConst("STR_UPLOAD_DROPHERE", "Sem pretahnete soubory k nacteni")));
    btnClose_->setText(UploadText(LangConst("STR_UPLOAD_CLOSE", "Close")));
    btnClose_->setAccessibleName(btnClose_->text());
    lbFiles_->setAccessibleName(UploadText(LangConst("STR_UPLOAD_FILES", "Soubory k nahrání")));
}

void TfrmUploadFiles::ShowForDrop() {
    lbFiles_->clear();
    files_.clear();
    QWidget* panel = parentWidget();
    if (panel) panel->raise();
    // Takes back the widening FitWidth made for an earlier run. A remembered width of 0 means
    // there is none to restore.
    if (rememberedWidth_ > 0 && panel) panel->resize(rememberedWidth_, panel->height());
    rememberedWidth_ = 0;
    pnlBottom_->hide();
    lbFiles_->hide();
    lblMessage_->show();
    if (panel) panel->show();
}

void TfrmUploadFiles::HidePanel() {
    if (parentWidget()) parentWidget()->hide();
}

bool TfrmUploadFiles::eventFilter(QObject* watched, QEvent* event) {
    // False lets the event go on to its receiver; true, below, keeps it from the drop target.
    if (watched != dropTarget_) return false;
    switch (event->type()) {
        case QEvent::DragEnter: {
            auto* e = static_cast<QDragEnterEvent*>(event);
            // Without a connection or a local file the drag is left to the target's own handling
            // and the panel stays as it is.
            if (!Connection || DroppedFiles(e->mimeData()).empty()) return false;
            ShowForDrop();
            AcceptAsCopy(e);
            return true;
        }
        case QEvent::DragMove: {
            auto* e = static_cast<QDragMoveEvent*>(event);
            QWidget* panel = parentWidget();
            // The panel's geometry is in its parent's coordinates and the event position in the
            // drop target's, so the test relies on the two sharing an origin, as when the panel is
            // a direct child of the target.
            const bool inside = panel && panel->geometry().contains(e->position().toPoint());
            if (inside) AcceptAsCopy(e);
            else e->ignore();
            return true;
        }
        case QEvent::DragLeave: HidePanel(); return true;
        case QEvent::Drop: {
            auto* e = static_cast<QDropEvent*>(event);
            const std::vector<std::string> files = DroppedFiles(e->mimeData());
            if (!Connection || files.empty()) return false;
            AcceptAsCopy(e);
            // The run starts from the event loop, after the drop has been handled. The names are
            // captured by value because the event and its data are gone by then.
            QTimer::singleShot(0, this, [this, files] { StartRun(files); });
            return true;
        }
        default: return false;
    }
}

bool TfrmUploadFiles::SameProgramVersion(const std::string& version) {
    const TVersionRec program = ProgramVersionInfo().GetFileVersionRec();
    const std::vector<int> numbers = VersionNumbers(version);
    // MS holds the major number in its upper 16 bits and the minor in its lower 16: 0x00050003
    // matches "5.3" and also "5,3,1,9", as the last two numbers are not compared.
    return uint32_t(numbers[0]) == (program.MS >> 16) && uint32_t(numbers[1]) == (program.MS & 0xFFFF);
}

// False means the file is no usable template, also when the parser throws. A version difference is
// no failure: the result is still true and the note is filled.
bool TfrmUploadFiles::CheckTemplateFile(const std::string& fileName, std::string& note) {
    note.clear();
    try {
        const TTemplateHeader header = TTemplateParser::ForFile(fileName).GetHeader();
        if (header.Kind == tkNone) return false;
        if (!SameProgramVersion(header.Version)) {
            const TVersionRec program = ProgramVersionInfo().GetFileVersionRec();
            note = "Expected version " + std::to_string(program.MS) + ", found " + header.Version + " for " + fileName;
        }
        return true;
    } catch (...) {
        return false;
    }
}

QColor TfrmUploadFiles::LineColour(TUploadFile::TState state, bool selected) {
    switch (state) {
        case TUploadFile::Uploaded: return selected ? QColor(0x88, 0xBB, 0x88) : QColor(0x88, 0xFF, 0x88);
        case TUploadFile::Failed: return selected ? QColor(0xBB, 0x88, 0x88) : QColor(0xFF, 0x88, 0x88);
        // Yellow covers the files still waiting.
        default: return selected ? QColor(0xBB, 0xBB, 0x88) : QColor(0xFF, 0xFF, 0x88);
    }
}

void TfrmUploadFiles::Paint(size_t index) {
    QListWidgetItem* item = lbFiles_->item(int(index));
    // item() gives null for an index outside the list. The line must therefore be added before it
    // is painted, as StartRun does.
    if (!item) return;
    item->setBackground(LineColour(files_[index].State, item->isSelected()));
    item->setToolTip(UploadText(files_[index].Hint));
}

// The list must show: a list never laid out has a default width of its own.
void TfrmUploadFiles::FitWidth() {
    QWidget* panel = parentWidget();
    // Both layouts are brought up to date first, or the widths measured below could be stale.
    if (panel && panel->layout()) panel->layout()->activate();
    layout()->activate();
    // The widest line with the margins the list draws it in, against the room it has.
    const int listWidth = lbFiles_->viewport()->width();
    const int widest = lbFiles_->sizeHintForColumn(0);
    if (!panel || widest <= listWidth) return;
    // Kept from the first widening only, so that several runs in a row still lead back to the
    // width before them.
    if (rememberedWidth_ == 0) rememberedWidth_ = panel->width();
    // What surrounds the list keeps its width: with a panel of 200, a viewport of 180 and a widest
    // line of 300, the panel becomes 325.
    panel->resize(widest + panel->width() - listWidth + 5, panel->height());
}

void TfrmUploadFiles::StartRun(const std::vector<std::string>& fileNames) {
    // The user may have changed the solution since the database was opened.
    if (Connection) SetConnection(Connection);
    // Holds until a file fails, in the check here or later in Finish; Next reads it at the end of
    // the run.
    allUploaded_ = true;
    files_.clear();
    lbFiles_->clear();
    for (const std::string& name : fileNames) {
        TUploadFile file{name};
        if (!CheckTemplateFile(name, file.Hint)) {
            // UploadNext passes over a file marked here without sending it. A file with just a
            // version note is logged and still goes to the upload.
            file.State = TUploadFile::Failed;
            allUploaded_ = false;
        } else if (!file.Hint.empty()) {
            LogIFMActivity("TMPL", "UploadTemplates", file.Hint);
        }
        files_.push_back(file);
        lbFiles_->addItem(UploadText(name));
        Paint(files_.size() - 1);
    }
    lblMessage_->hide();
    lbFiles_->show();
    FitWidth();
    // With no files there is nothing to step through, and Next is not called.
    if (!files_.empty()) NextLater(0);
}

// Going through the event loop lets the caller return first, so a long row of skipped files does
// not nest calls, and the window can repaint in between.
void TfrmUploadFiles::NextLater(size_t index) {
    QTimer::singleShot(0, this, [this, index] { Next(index); });
}

void TfrmUploadFiles::Next(size_t index) {
    if (index < files_.size()) {
        current_ = index;
        UploadNext();
        return;
    }
    // The index has passed the last file. After a failure the panel stays open with its Close
    // button, so the red lines and their hints can be read.
    if (allUploaded_) HidePanel();
    else pnlBottom_->show();
}

void TfrmUploadFiles::UploadNext() {
    TUploadFile& file = files_[current_];
    // Files that failed the check in StartRun already have their state and hint, so the run just
    // moves on.
    if (file.State != TUploadFile::Waiting) return NextLater(current_ + 1);
    try {
        TTemplateParser parser = TTemplateParser::ForFile(file.FileName);
        // The file is parsed anew at the moment of sending, so one that no longer holds a template
        // since StartRun's check fails here.
        if (parser.GetHeader().Kind == tkNone) throw EKxError("Error in template definition.");
        TTemplateStorage storage = parser.GetStorage();
        std::string bytes;
        if (!LoadFileToString(bytes, file.FileName)) throw EKxError("Cannot read " + file.FileName);
        // Only the bare name is sent as the location; backslashes are turned into slashes before
        // the name is cut out.
        storage.Location = ExtractFileNameNoExt(BackslashToSlash(storage.Location));
        storage.AsNew = false;
        storage.Key.DbID = SolId;
        // After a successful send nothing more is scheduled here: the next file starts when
        // ProcessCommand gets the answer. A result other than 0 is thrown and ends as a failure of
        // this file.
        if (SendStream(bytes, "uploadTemplate", StorageToParams(storage, true)) != 0)
            throw EKxError(LangConst("STR_UPLOAD_NOTSENT", "Soubor nebylo možné odeslat."));
    } catch (const std::exception& e) {
        // Finish also schedules the next file, so one failure does not stop the rest.
        Finish(TUploadFile::Failed, e.what());
    }
}

void TfrmUploadFiles::Finish(TUploadFile::TState state, const std::string& hint) {
    // Covers an answer that arrives while there are no files, such as before the first run.
    if (current_ >= files_.size()) return;
    files_[current_].State = state;
    // An empty hint leaves the earlier one in place, so an uploaded file keeps its note on a
    // version difference as tooltip.
    if (!hint.empty()) files_[current_].Hint = hint;
    if (state == TUploadFile::Failed) allUploaded_ = false;
    Paint(current_);
    NextLater(current_ + 1);
}

void TfrmUploadFiles::ProcessCommand(TPrcResponse& response) {
    const std::string& event = response.Event;
    // The answer is not matched by file name but credited to the current file, which works because
    // one file is under way at a time. The general failure events count against it too, with their
    // parameters as its hint; other events are ignored.
    if (event == "templateUploaded") Finish(TUploadFile::Uploaded, {});
    else if (event == "templateUploadFail" || event == "commandFail" || event == "commandWarning" || event == "Error")
        Finish(TUploadFile::Failed, response.Params);
}

}  // namespace kx
