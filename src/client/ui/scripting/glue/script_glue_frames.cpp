// The preview frame as scripts see it. The frame shows pages in the web
// engine and lives in a library above this one: it is reached through its
// published properties.

#include "client/ui/scripting/glue/script_glue_internal.h"
#include "common/script/script_binding.h"

namespace kx {

namespace {

using A = TScriptPropertyAccess;

// Checks the class by its name in Qt's meta-object, namespace included, because the C++ type is
// not available at this level; inherits() accepts derived classes as well. ScriptNotA must not
// return here, as frame may be null.
QObject& Preview(TScriptCall& c) {
    QObject* frame = ScriptHostAs<QObject>(c.Arg(0));
    if (!frame || !frame->inherits("kx::TfrmPreviewFrame")) ScriptNotA(c, "TfrmPreviewFrame");
    return *frame;
}

// Publishes a Qt property under its own name. The lambdas keep only the pointer to name, so it has
// to be a string literal or live as long as the binding.
void PreviewProperty(TScriptBinding& unit, const char* name, const char* type, bool writable) {
    const auto read = [name](TScriptCall& c) {
        const QVariant v = Preview(c).property(name);
        // The type the property holds at run time picks the script value: Boolean, Integer, and
        // text for anything else. It has to agree with the declared type.
        c.Result() = v.typeId() == QMetaType::Bool  ? TScriptValue::Bool(v.toBool())
                     : v.typeId() == QMetaType::Int ? TScriptValue::Int(v.toInt())
                                                    : TScriptValue::Str(v.toString().toStdString());
    };
    const auto write = [name](TScriptCall& c) {
        const TScriptValue& v = c.Arg(1);
        // Only Boolean and text values are carried over; the one Integer property, LocationsCount,
        // is declared read-only.
        Preview(c).setProperty(name, v.kind == TScriptValueKind::Boolean ? QVariant(v.i != 0)
                                                                          : QVariant(QString::fromStdString(v.s)));
    };
    if (writable) unit.Property("TfrmPreviewFrame", name, type, A::ReadWrite, read, write);
    else unit.Property("TfrmPreviewFrame", name, type, A::ReadOnly, read);
}

}  // namespace

void DeclarePreviewFrame(TScriptBinding& unit) {
    unit.Class("TfrmPreviewFrame", "TWINCONTROL");
    PreviewProperty(unit, "Location", "String", true);
    PreviewProperty(unit, "LocationsCount", "Integer", false);
    unit.Property("TfrmPreviewFrame", "Locations", "String Integer", A::ReadOnly, [](TScriptCall& c) {
        QString location;
        // A direct call runs the method before returning, so location is filled by the next line;
        // it stays empty if the frame has no such method.
        QMetaObject::invokeMethod(&Preview(c), "Locations", Qt::DirectConnection, Q_RETURN_ARG(QString, location),
                                  Q_ARG(int, static_cast<int>(c.Arg(1).i)));
        c.Result() = TScriptValue::Str(location.toStdString());
    });
    PreviewProperty(unit, "LocationListVisible", "Boolean", true);
    PreviewProperty(unit, "ToolBarVisible", "Boolean", true);
}

}  // namespace kx
