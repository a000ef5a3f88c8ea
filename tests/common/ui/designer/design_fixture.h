#pragma once
// A stored form loaded into a design host on the offscreen screen, with a
// designer attached that records what it tells, and mouse helpers that
// press, drag and release at points of a widget.
#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "common/ui/components/component_factory.h"
#include "common/ui/designer/design_geometry.h"
#include "common/ui/designer/design_host.h"
#include "common/ui/designer/form_designer.h"
#include "common/ui/model/component_model.h"

namespace kx::design_test {

inline const char* kPlainForm = R"(object frmTest: TForm
  Left = 0
  Top = 0
  ClientWidth = 400
  ClientHeight = 300
  object btnOK: TButton
    Left = 16
    Top = 200
    Width = 75
    Height = 25
    Caption = 'OK'
    TabOrder = 0
    OnClick = PostChanges
  end
  object edtName: TEdit
    Left = 16
    Top = 16
    Width = 121
    Height = 21
    TabOrder = 1
  end
  object pnlBox: TPanel
    Left = 200
    Top = 16
    Width = 160
    Height = 120
    Caption = ''
    TabOrder = 2
    object edtInner: TEdit
      Left = 8
      Top = 8
      Width = 80
      Height = 21
      Tag = 7
      TabOrder = 0
    end
  end
end
)";

struct TDesigned {
    std::unique_ptr<QWidget> Root;
    std::unique_ptr<TFormDesigner> Designer;
    std::vector<std::string> Events;
    std::string InsertClass;

    explicit TDesigned(const std::string& text = kPlainForm, QWidget* host = nullptr)
        : Root(host ? host : new TDesignHost) {
        LoadComponentText(Root.get(), text);
        Root->resize(400, 300);
        Root->show();
        Designer = std::make_unique<TFormDesigner>(Root.get());
        Designer->OnInserting = [this](std::string& cls) {
            Events.push_back("inserting");
            cls = InsertClass;
        };
        QObject::connect(Designer.get(), &TFormDesigner::Notification, [this](QObject* c, bool inserted) {
            Events.push_back(std::string(inserted ? "insert " : "remove ") + FromQString(c->objectName()));
        });
        QObject::connect(Designer.get(), &TFormDesigner::ControlInserted,
                         [this](QObject* c) { Events.push_back("inserted " + FromQString(c->objectName())); });
        QObject::connect(Designer.get(), &TFormDesigner::Modified, [this] { Events.push_back("modified"); });
    }
    ~TDesigned() { Designer.reset(); }

    QWidget* W(const char* name) const { return qobject_cast<QWidget*>(FindDesignedComponent(Root.get(), name)); }
    std::string Text() const { return SaveComponentText(Root.get()); }
};

// The widget a press at a point of w reaches: the deepest one there that
// takes mouse events.
inline QWidget* WidgetAt(QWidget* w, const QPoint& at) {
    QWidget* child = w->childAt(at);
    return child ? child : w;
}

// Sends a mouse event at a global point to w, as the window system would.
inline void SendMouse(QWidget* w, QEvent::Type type, const QPoint& global, Qt::KeyboardModifiers mods = {}) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, QPointF(w->mapFromGlobal(global)), QPointF(global), button, buttons, mods);
    QApplication::sendEvent(w, &e);
}

// Press at from, move in two steps to to, release there (points of w);
// the widget pressed takes the whole drag.
inline void Drag(QWidget* w, const QPoint& from, const QPoint& to, Qt::KeyboardModifiers mods = {}) {
    QWidget* grabber = WidgetAt(w, from);
    const QPoint a = w->mapToGlobal(from), b = w->mapToGlobal(to);
    SendMouse(grabber, QEvent::MouseButtonPress, a, mods);
    SendMouse(grabber, QEvent::MouseMove, (a + b) / 2, mods);
    SendMouse(grabber, QEvent::MouseMove, b, mods);
    SendMouse(grabber, QEvent::MouseButtonRelease, b, mods);
}

inline void Click(QWidget* w, const QPoint& at, Qt::KeyboardModifiers mods = {}) { Drag(w, at, at, mods); }

// The text with the lines that hold any of parts left out.
inline std::string WithoutLines(const std::string& text, const std::vector<std::string>& parts) {
    std::string out, line;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '\n') {
            line += text[i];
            continue;
        }
        bool drop = false;
        for (const auto& p : parts) drop = drop || line.find(p) != std::string::npos;
        if (!drop) out += line + "\n";
        line.clear();
    }
    return out;
}

}  // namespace kx::design_test
