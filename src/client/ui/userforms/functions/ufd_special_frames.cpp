/*
 * Shows a file on a user form in a frame that fits the file's format. UpdateSpecialFrame reloads
 * the present frame when its format already fits; otherwise TakeUfdFramePlace gives up the old
 * control and PlaceUfdFileFrame builds the new frame in the place and under the name it got back.
 * The format is kept on the new frame as a dynamic property, so the next update can compare it
 * without the old file. File and format are checked before the old control is given up, because
 * that step is not undone.
 */
#include "client/ui/userforms/functions/ufd_special_frames.h"

#include <QLayout>
#include <QVBoxLayout>
#include <QWidget>

#include <filesystem>

#include "client/ui/documents/doc_frame_classes.h"
#include "client/ui/documents/doc_kind_frame.h"
#include "client/ui/documents/doc_kind_frames.h"
#include "client/ui/documents/doc_view_settings.h"
#include "client/ui/userforms/ufd_controls.h"

namespace kx {

namespace {

constexpr const char* kFrameClassProperty = "kxUfdFrameClass";

bool FileExists(const std::string& fileName) {
    std::error_code ec;
    // With the error_code overload a path that cannot be examined counts as no file instead of
    // throwing.
    return !fileName.empty() && std::filesystem::is_regular_file(fileName, ec);
}

// The format class of a frame this code made; frames of the definition by their class name.
TDocFrameClass FrameClassOf(QWidget* frame) {
    const QVariant made = frame->property(kFrameClassProperty);
    if (made.isValid()) return static_cast<TDocFrameClass>(made.toInt());
    // className() carries the namespace, so "kx::TfrmDocImage" is cut to "TfrmDocImage" before the
    // lookup.
    const QString name = QString::fromLatin1(frame->metaObject()->className()).section("::", -1);
    static const std::pair<const char*, TDocFrameClass> kNames[] = {
        {"TfrmDocImage", TDocFrameClass::Image}, {"TfrmDocText", TDocFrameClass::Text},
        {"TfrmDocRtf", TDocFrameClass::Rtf},     {"TfrmDocHtml", TDocFrameClass::Html},
        {"TfrmDocMedia", TDocFrameClass::Media}, {"TfrmDocOle", TDocFrameClass::Ole},
        {"TfrmDocCmm", TDocFrameClass::Cmm}};
    for (const auto& [cls, frameClass] : kNames)
        if (name == cls) return frameClass;
    return TDocFrameClass::None;
}

void FillPlace(QWidget* place, QWidget* frame) {
    // A place that already has a layout keeps it and its margins; the frame is added to what is
    // there.
    if (!place->layout()) {
        auto* layout = new QVBoxLayout(place);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    place->layout()->addWidget(frame);
    frame->show();
}

}  // namespace

QWidget* UfdKindFrameOf(QObject* control) {
    auto* widget = qobject_cast<QWidget*>(control);
    // A null control and a widget of another kind both end as nullptr.
    return widget && dynamic_cast<TDocKindFrame*>(widget) ? widget : nullptr;
}

TUfdFramePlace TakeUfdFramePlace(QObject* control) {
    if (QWidget* frame = UfdKindFrameOf(control)) {
        TUfdFramePlace place{frame->parentWidget(), frame->objectName()};
        // The name is free at once; the frame goes when control returns to the loop.
        frame->setObjectName({});
        frame->hide();
        frame->deleteLater();
        return place;
    }
    if (ControlClass(control) == "TPANEL") {
        auto* panel = qobject_cast<QWidget*>(control);
        const QString name = panel->objectName();
        // A panel "pnlDoc" becomes "_pnlDoc", and "pnlDoc" is returned as the name for the frame.
        panel->setObjectName("_" + name);
        return {panel, name};
    }
    return {};
}

QWidget* PlaceUfdFileFrame(const TUfdFramePlace& place, const std::string& fileName) {
    if (!place.Place || !FileExists(fileName)) return nullptr;
    const TDocFrameClass frameClass = GetDocumentFrameClass(fileName, true);
    if (!IsDocFrameClassAvailable(frameClass)) return nullptr;
    const TDocKindFrameParts parts = CreateDocKindFrame(frameClass, place.Place);
    if (!parts.Frame) return nullptr;
    parts.Widget->setObjectName(place.Name);
    // FrameClassOf reads this property on the next update.
    parts.Widget->setProperty(kFrameClassProperty, static_cast<int>(frameClass));
    ApplyDocViewSettings(*parts.Frame);
    FillPlace(place.Place, parts.Widget);
    PreviewDocumentFile(*parts.Frame, fileName);
    return parts.Widget;
}

void UpdateSpecialFrame(QObject* control, const std::string& fileName) {
    QWidget* frame = UfdKindFrameOf(control);
    if (!FileExists(fileName)) {
        // Without a file the frame shows nothing.
        if (frame) ClearDocumentFrame(*dynamic_cast<TDocKindFrame*>(frame));
        return;
    }
    if (!frame && ControlClass(control) != "TPANEL") return;
    const TDocFrameClass frameClass = GetDocumentFrameClass(fileName, true);
    if (!IsDocFrameClassAvailable(frameClass)) return;
    // With the same format the widget stays, so pointers to it, its name and its place remain
    // valid.
    if (frame && FrameClassOf(frame) == frameClass) {
        PreviewDocumentFile(*dynamic_cast<TDocKindFrame*>(frame), fileName);
        return;
    }
    PlaceUfdFileFrame(TakeUfdFramePlace(control), fileName);
}

}  // namespace kx
