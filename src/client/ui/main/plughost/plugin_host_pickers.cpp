// The picker requests of plug-ins (types 1 and 3 to 8): each needs the
// connections window and a connection of it; the icon and theme pickers and
// the icon index also the connection's ready session.
#include <QPoint>

#include "client/core/connections/connection_rec.h"
#include "client/core/session/open_databases.h"
#include "client/ui/main/main_form.h"
#include "client/ui/framework/requester_link.h"
#include "client/ui/main/plughost/plugin_host_requests.h"
#include "client/ui/pickers/cache_pickers.h"
#include "client/ui/pickers/class_popup.h"
#include "client/ui/pickers/object_popup.h"
#include "client/ui/pickers/prop_popup.h"
#include "client/ui/pickers/rel_popup.h"

namespace kx {

namespace {

// Picker answers: lines separated by CR LF, the last without a line break.
class TPickerAnswer {
public:
    // The line break goes in front of every pair but the first, which is why none trails: Add("A",
    // 1).Add("B", 2) gives "A=1", CR LF, "B=2". Returning the object lets the answers be built as
    // one chain.
    TPickerAnswer& Add(std::string_view name, const std::string& value) {
        if (!text_.empty()) text_ += "\r\n";
        text_.append(name).append("=").append(value);
        return *this;
    }
    TPickerAnswer& Add(std::string_view name, int64_t value) { return Add(name, std::to_string(value)); }
    // Writes a key as two lines: prefix Class_Key with DbID 3 and ID 42 gives Class_Key_DB=3 and
    // Class_Key_ID=42, the same pair of names that the requests use for their presets.
    TPickerAnswer& AddKey(std::string_view prefix, const TRPL_KEY& key) {
        return Add(std::string(prefix) + "_DB", key.DbID).Add(std::string(prefix) + "_ID", key.ID);
    }
    std::string Text() const { return text_; }

private:
    std::string text_;
};

// The top right corner of the bounds, for the pickers that take a point; those that take a whole
// rectangle use RectOf. A missing coordinate counts as 0.
QPoint PointOf(const TPlugInRequest& r) {
    return QPoint(static_cast<int>(r.Number("Bounds_Right")), static_cast<int>(r.Number("Bounds_Top")));
}

TPickerRect RectOf(const TPlugInRequest& r) {
    return {static_cast<int>(r.Number("Bounds_Left")), static_cast<int>(r.Number("Bounds_Top")),
            static_cast<int>(r.Number("Bounds_Right")), static_cast<int>(r.Number("Bounds_Bottom"))};
}

// The key from the request goes in as the preset, and the picker writes its choice into the same
// object, so the fields are read only after it has reported success.
std::string SelectObjectAnswer(TConnectionRec* c, const TPlugInRequest& r) {
    TObjectData object;
    object.Key = r.Key("Object_Key_DB", "Object_Key_ID");
    // An accepted choice with an empty key is answered like a cancel, with an empty text.
    if (!SelectObjectKeyAt(c, PointOf(r), object, r.Text("Dialog_Title"), r.Text("DefaultPlace"),
                           r.Text("Filter_Places")) ||
        object.Key.IsEmpty())
        return {};
    return TPickerAnswer()
        .AddKey("Object_Key", object.Key)
        .AddKey("Object_Class", object.ClassKey)
        .AddKey("Object_Icon", object.IconKey)
        .Add("Object_ImageIndex", object.ImageIndex)
        .Add("Object_ClassesName", object.ClassName)
        // The display name of a 4.x database leads with the class name, which
        // the plug-in adds again from Object_ClassesName.
        .Add("Object_Name", object.OName.empty() ? object.Name : object.OName)
        .Text();
}

// Works in place like SelectObjectAnswer: data holds the preset key on the way in and the chosen
// class on the way out.
std::string SelectClassAnswer(TConnectionRec* c, const TPlugInRequest& r) {
    TClassData data;
    data.Key = r.Key("Class_Key_DB", "Class_Key_ID");
    if (!SelectClass(c, PointOf(r), data, r.Text("Dialog_Title"))) return {};
    return TPickerAnswer()
        .AddKey("Class_Key", data.Key)
        .AddKey("Class_Icon", data.IconKey)
        .Add("Class_ImageIndex", data.ImageIndex)
        .Add("Class_Name", data.Name)
        .Text();
}

// The preset stays apart from the result, because the key in data is what tells whether something
// was chosen. Put into data, the preset would come back as a choice after a cancel.
std::string SelectPropertyAnswer(TConnectionRec* c, const TPlugInRequest& r) {
    TPropertyData data;
    const TRPL_KEY preset = r.Key("Property_Key_DB", "Property_Key_ID");
    SelectPropertyOfClass(c, PointOf(r), &preset, nullptr, {}, data);
    if (IsEmptyKey(data.Key)) return {};
    return TPickerAnswer()
        .AddKey("Property_Key", data.Key)
        .Add("Property_Kind", data.Kind)
        .Add("Property_Special_Kind", data.SpecialKind)
        .Add("Property_Name", data.Name)
        .Text();
}

// Decides by the key of the result as SelectPropertyAnswer does, but hands the picker the full
// rectangle.
std::string SelectRelationAnswer(TConnectionRec* c, const TPlugInRequest& r) {
    TRelationData data;
    const TRPL_KEY preset = r.Key("Relation_Key_DB", "Relation_Key_ID");
    SelectRelation(c, RectOf(r), &preset, false, data);
    if (IsEmptyKey(data.Key)) return {};
    return TPickerAnswer().AddKey("Relation_Key", data.Key).Add("Relation_Name", data.Name).Text();
}

std::string SelectIconAnswer(TKartexOpenDatabase* session, const TPlugInRequest& r) {
    // The braces clear the preset's fields, of which only the key is then filled from the request.
    TIconData preset{}, icon;
    preset.Key = r.Key("Icon_Key_DB", "Icon_Key_ID");
    if (!SelectIcon(session, RectOf(r), &preset, icon)) return {};
    return TPickerAnswer()
        .AddKey("Icon_Key", icon.Key)
        .Add("Icon_ImageIndex", icon.ImageIndex)
        .Add("Icon_Name", icon.Name)
        .Text();
}

// Unlike the icon picker, this one takes the bare key as its preset.
std::string SelectThemeAnswer(TKartexOpenDatabase* session, const TPlugInRequest& r) {
    const TRPL_KEY preset = r.Key("Theme_Key_DB", "Theme_Key_ID");
    TThemeData theme;
    if (!SelectTheme(session, RectOf(r), &preset, theme)) return {};
    return TPickerAnswer()
        .AddKey("Theme_Key", theme.Key)
        .Add("Theme_ImageIndex", theme.ImageIndex)
        .Add("Theme_Name", theme.Name)
        .Text();
}

// Opens no picker; it looks up the image index of the icon key in the session.
std::string IconIndexAnswer(TKartexOpenDatabase* session, const TPlugInRequest& r) {
    const int index = session ? session->IconImageIndex(r.Key("Ico_DB", "Ico_ID")) : -1;
    // 0 is a valid index and gives "ImageIndex=0"; a negative one, which also stands for a missing
    // session, gives an empty answer.
    return index < 0 ? std::string() : "ImageIndex=" + std::to_string(index);
}

}  // namespace

// Turns the address in TCP_Connection into a record before anything is opened. An address that
// matches no record ends in an empty answer, whatever the type.
std::string PlugInPickerAnswer(TfrmMain& main, int32_t type, const TPlugInRequest& request) {
    TConnectionRec* connection = ConnectionAtAddress(main, static_cast<uint64_t>(request.Number("TCP_Connection")));
    if (!connection) return {};
    // May be null for a connection without a ready session. Types 1, 4, 5 and 6 work from the
    // connection alone, IconIndexAnswer checks for null itself, and types 7 and 8 are checked in
    // the switch.
    TKartexOpenDatabase* session = ReadySessionOf(connection);
    switch (type) {
        case 1: return SelectObjectAnswer(connection, request);
        case 3: return IconIndexAnswer(session, request);
        case 4: return SelectClassAnswer(connection, request);
        case 5: return SelectPropertyAnswer(connection, request);
        case 6: return SelectRelationAnswer(connection, request);
        case 7: return session ? SelectIconAnswer(session, request) : std::string();
        case 8: return session ? SelectThemeAnswer(session, request) : std::string();
        default: return {};
    }
}

}  // namespace kx
