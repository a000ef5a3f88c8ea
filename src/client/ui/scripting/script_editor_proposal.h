#pragma once
// The completion list of one code editor: the display texts of the script
// function catalogue and of the declarations in the edited text. Choosing
// an entry replaces the word at the caret by the entry's insert text.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <Qsci/qsciscintilla.h>

#include "client/ui/scripting/script_catalogue.h"

namespace kx {

class TScriptProposal : public QObject {
    Q_OBJECT
public:
    TScriptProposal(Tscr_func_dm& owner, QsciScintilla* editor);

    QsciScintilla* Editor() const { return editor_; }
    // The listed display texts; each entry's index is its place here.
    const QStringList& ItemList() const { return items_; }
    void ClearList() { items_.clear(); }
    void AddItem(const QString& text) { items_.append(text); }
    // How many entries came from the catalogue (they come first).
    int CatalogueCount() const { return catalogueCount_; }
    void SetCatalogueCount(int count) { catalogueCount_ = count; }

    // Opens the list in the editor at the caret.
    void Activate();
    // What choosing text does: asks the owner for the insert text and puts
    // it in place of the word at the caret.
    void Choose(const QString& text);

private:
    QPointer<Tscr_func_dm> owner_;
    QPointer<QsciScintilla> editor_;
    QStringList items_;
    int catalogueCount_ = 0;
};

}  // namespace kx
