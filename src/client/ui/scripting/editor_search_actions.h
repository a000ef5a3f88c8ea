#pragma once
// Find, Find next and Replace of a code editor. They go through the
// program's one search service, so the search text and options are the same
// in every editor; a window without the main window's service gets its own.
#include <QList>
#include <QObject>

#include <functional>

class QAction;
class QMenu;
class QWidget;
class QsciScintilla;

namespace kx {

class Tscr_func_dm;

class TEditorSearchActions : public QObject {
public:
    // The actions are added to owner (their keys work while it has the
    // focus); editor names the editor they act on at the moment.
    TEditorSearchActions(QWidget* owner, std::function<QsciScintilla*()> editor);

    Tscr_func_dm* Services() const { return services_; }
    // Find next needs a remembered search text, replace a writable editor.
    void Update();
    void Find();
    void FindNext();
    void Replace();
    void ApplyLanguage();
    // The editor's pop-up menu: extra actions, then the three search actions.
    QMenu* AddPopupMenu(QsciScintilla* editor, const char* name, const QList<QAction*>& extra = {});

    QAction *acFind, *acFindNext, *acReplace;

private:
    QsciScintilla* Editor() const { return editor_ ? editor_() : nullptr; }
    std::function<QsciScintilla*()> editor_;
    Tscr_func_dm* services_;
};

}  // namespace kx
