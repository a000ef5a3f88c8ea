/*
 * Builds the host's main window from a form text: the constructor loads the text into the widget,
 * finds the menu this created and hands it one image for each of its four top menus.
 */
#include "kxplughost_window.h"

#include <QBuffer>
#include <QPixmap>
#include <QVariant>

#include "common/ui/components/component_factory.h"

namespace kx::plughost {

namespace {
// The constructor looks the menu up by the object name MainMenu, so that name has to stay the same
// in both places.
constexpr char kMainWindowText[] = R"(object frmMain: TfrmMain
  Caption = 'Kartex'
  object MainMenu: TMainMenu
    object miDatabases: TMenuItem
      Caption = 'Databáze'
      object acConnections: TMenuItem
        Caption = 'Připojení k databázím'
      end
      object acExit: TMenuItem
        Caption = 'Konec'
        ShortCut = 32883
      end
    end
    object miView: TMenuItem
      Caption = 'Zobrazit'
      object acSaveDesktop: TMenuItem
        Caption = 'Uložit plochu jako...'
      end
    end
    object miWindows: TMenuItem
      Caption = 'Okna'
      object acWindowCloseAll: TMenuItem
        Caption = 'Zavřít všechna okna'
      end
    end
    object miHelp: TMenuItem
      Caption = 'Nápověda'
      object acAbout: TMenuItem
        Caption = 'O programu'
      end
    end
  end
end
)";
}  // namespace

TfrmMain::TfrmMain() {
    LoadComponentText(this, kMainWindowText);
    // The menu's image list (PNG images): one per menu of the window's own.
    if (QObject* menu = findChild<QObject*>("MainMenu")) {
        QVariantList images;
        // One colour for each top menu in the text above; a fifth menu needs a fifth colour.
        // QPixmap needs a running QApplication, so the window must be created after it.
        for (Qt::GlobalColor colour : {Qt::darkBlue, Qt::darkGreen, Qt::darkCyan, Qt::darkRed}) {
            QPixmap pixmap(16, 16);
            pixmap.fill(colour);
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            pixmap.save(&buffer, "PNG");
            images << png;
        }
        menu->setProperty("images", images);
    }
}

}  // namespace kx::plughost
