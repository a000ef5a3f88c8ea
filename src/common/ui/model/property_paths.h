#pragma once
// Properties addressed by a dotted path from a root object, as saved window
// settings and user scripts (WriteProperty, ReadProperty) use them:
// "pnlTop.btnSave.Font.Size", "grdList.Columns[2].Width" (the item at
// position 2), "memNotes.Lines.Text". Every part but the last names a
// component of the object reached so far or an object property of it.
#include <QObject>
#include <QVariant>

#include <string>
#include <string_view>

namespace kx {

// False only when root or path is missing. A path that leads nowhere raises
// EComponentError ("Property ‹part›, ‹Path› not found.", "Collection property
// ‹NAME›, ‹Path› not found.", "... is not TCollection descendant."); an index
// that is no number raises EConvertError.
bool ResolvePropertyPath(QObject* root, std::string_view path, QObject*& target, std::string& propName);
// Sets the property; a string list's "Text" takes the whole text. Returns
// the target, null when root or path is missing.
QObject* SetPropertyByPath(QObject* root, std::string_view path, const QVariant& value);
inline void WriteProperty(QObject* root, std::string_view path, const QVariant& value) {
    SetPropertyByPath(root, path, value);
}
QObject* SetPropertyByPathStr(QObject* root, std::string_view path, std::string_view value);
// The value (enumerations and sets as their names); null when root or path
// is missing.
QVariant ReadProperty(QObject* root, std::string_view path);
// The value as text; empty when root or path is missing.
void GetPropertyByPath(QObject* root, std::string_view path, std::string& value);
// As GetPropertyByPath; a missing root or path raises
// "Property Path "‹Path›" not found.".
void GetPropertyByPathEx(QObject* root, std::string_view path, std::string& value);

}  // namespace kx
