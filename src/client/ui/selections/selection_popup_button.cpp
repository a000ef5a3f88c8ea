/*
 * Builds a tool button whose click runs SelectSelection for the connection active at that moment,
 * then shows the chosen name and caption. The button's text, tool tip and accessible name share
 * one language key.
 */
#include "client/ui/selections/selection_popup_button.h"

#include <QToolButton>

#include "client/ui/pickers/selections_tree.h"
#include "client/ui/main/main_form.h"
#include "client/ui/selections/selection_popup.h"
#include "common/language/language_manager.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/ui/model/lang_texts.h"

namespace kx {

QToolButton* CreateSelectionPopupButton(TfrmMain& main, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName("tbSelectSelection");
    const TLangKey caption = LangKey("STR_MAIN_SELECTSELECTION", "Vybrat výběr");
    BindLangText(button, caption);
    BindLangText(button, caption, "toolTip");
    BindLangText(button, caption, "accessibleName");
    QObject::connect(button, &QToolButton::clicked, &main, [&main, button] {
        TConnectionRec* connection = main.GetActiveConnection();
        // The popup opens under the button.
        const QPoint at = button->mapToGlobal(QPoint(0, button->height()));
        TSelection chosen;
        // Zero right and bottom edges ask for a point: a button whose lower left corner is at
        // (120, 64) opens the popup there. A cancelled popup or a null connection ends here
        // without a message.
        if (!SelectSelection(connection, at.x(), at.y(), 0, 0, chosen)) return;
        main.MessageBox(chosen.Name + "\n" + chosen.Caption, LangConst("MT_INFORMATION", "Informace"),
                        MB_ICONINFORMATION, {});
    });
    return button;
}

}  // namespace kx
