#pragma once
// The client's main window as a plug-in finds it: by its class name, with the
// four menus of its MainMenu and, where a test asks, images of the menu's own.
#include <QAction>
#include <QByteArray>
#include <QVariant>
#include <QWidget>

#include <string>
#include <vector>

#include "common/ui/components/component_factory.h"

namespace kx {

class TfrmMain : public QWidget {
    Q_OBJECT
public:
    explicit TfrmMain(int menuImages = 0) {
        setObjectName("frmMain");
        LoadComponentText(this, "object frmMain: TfrmMain\r\n  object MainMenu: TMainMenu\r\n"
                                "    object miFile: TMenuItem\r\n      Caption = 'Soubor'\r\n    end\r\n"
                                "    object miView: TMenuItem\r\n      Caption = 'Zobrazit'\r\n    end\r\n"
                                "    object miWindows: TMenuItem\r\n      Caption = 'Okna'\r\n    end\r\n"
                                "    object miHelp: TMenuItem\r\n      Caption = 'Nápověda'\r\n    end\r\n"
                                "  end\r\nend");
        if (menuImages > 0) Menu()->setProperty("images", QVariantList(menuImages, QByteArray()));
    }
    QWidget* Menu() const { return findChild<QWidget*>("MainMenu"); }
    QAction* Item(const char* name) const { return findChild<QAction*>(name); }
    std::vector<std::string> TopLevelNames() const {
        std::vector<std::string> names;
        for (QAction* action : Menu()->actions()) names.push_back(action->objectName().toStdString());
        return names;
    }
};

}  // namespace kx
