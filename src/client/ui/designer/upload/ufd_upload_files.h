#pragma once
// TfrmUploadFiles: template files dropped on the main window are checked,
// listed and stored in the open database one after the other with
// uploadTemplate; each line turns green (stored) or red (refused, with the
// reason as its hint). The panel shows while files are dragged over its
// drop target and hides when every file was stored; otherwise its Close
// button stays.
#include <QColor>

#include <string>
#include <vector>

#include "client/ui/framework/qvc_frame.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace kx {

struct TUploadFile {
    enum TState { Waiting = 0, Uploaded = 1, Failed = 2 };
    std::string FileName;
    TState State = Waiting;
    std::string Hint;  // why it failed, or a version note
};

class TfrmUploadFiles : public TQVC_Frame {
    Q_OBJECT
public:
    // Drops on dropTarget are taken; the panel shows in its parent, which it
    // shows and hides.
    TfrmUploadFiles(QWidget* dropTarget, QWidget* parent);
    std::string ClassName() const override { return "TfrmUploadFiles"; }

    void ShowForDrop();
    void HidePanel();
    // A run over dropped files (local paths).
    void StartRun(const std::vector<std::string>& fileNames);
    void LanguageChanged();

    // Passes when its header names a template kind; a template of another
    // program version passes with a note.
    static bool CheckTemplateFile(const std::string& fileName, std::string& note);
    // Major and minor of "a.b.c.d" (or ",") against the program's.
    static bool SameProgramVersion(const std::string& version);
    static QColor LineColour(TUploadFile::TState state, bool selected);

    const std::vector<TUploadFile>& Files() const { return files_; }
    bool AllUploaded() const { return allUploaded_; }
    QListWidget* List() const { return lbFiles_; }
    QWidget* BottomPanel() const { return pnlBottom_; }

    void ProcessCommand(TPrcResponse& response) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void NextLater(size_t index);
    void Next(size_t index);
    void UploadNext();
    void Finish(TUploadFile::TState state, const std::string& hint);
    void Paint(size_t index);
    void FitWidth();

    QWidget* dropTarget_;
    QLabel* lblMessage_;
    QListWidget* lbFiles_;
    QWidget* pnlBottom_;
    QPushButton* btnClose_;
    std::vector<TUploadFile> files_;
    size_t current_ = 0;
    bool allUploaded_ = true;
    int rememberedWidth_ = 0;  // the panel's width before it was widened for long names
};

}  // namespace kx
