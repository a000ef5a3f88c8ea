#pragma once
// The component model that language files, saved window settings, user
// scripts and stored component texts address by name, over Qt's property
// system:
// - components: the objects of a window found by object name (ignoring
//   case) among all its descendants, as the form owned them;
// - properties: Qt properties (any case) plus the stored names the texts
//   use (Caption, Hint, Left, Top, Width, Height, Text, ...) mapped onto the
//   widgets' own properties;
// - object properties: QObject-valued Qt properties and the adapters that
//   stand for value parts of widgets: Font, Lines and Items (string lists),
//   Columns (the header columns of item views, a collection);
// - collections with items that keep an identifier (ID) apart from their
//   position, and string lists with a whole Text.
#include <QObject>
#include <QMetaProperty>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/logging/errors.h"

class QWidget;

namespace kx {

// A property path or name that leads nowhere, a property that cannot be set.
class EComponentError : public EKxError {
public:
    using EKxError::EKxError;
};

// The class name the stored texts use: the dynamic property "kxClassName"
// when set (components made from stored texts), else the C++ class name
// without its namespace.
std::string ComponentClassName(const QObject* object);
// The descendant of owner with that object name, ignoring case; null when
// none (or the name is empty).
QObject* FindComponent(const QObject* owner, std::string_view name);

QString ToQString(std::string_view text);
std::string FromQString(const QString& text);

// The object is a T (or of a class derived from it).
template <class T>
bool Is(const QObject* o) {
    return qobject_cast<const T*>(o) != nullptr;
}
// A component the caller knows to be a widget, as one.
QWidget* AsWidget(QObject* o);
const QWidget* AsWidget(const QObject* o);

class TCollectionItem : public QObject {
    Q_OBJECT
    Q_PROPERTY(int ID READ ID)
    Q_PROPERTY(int Index READ Index)
public:
    TCollectionItem(int id, QObject* parent) : QObject(parent), id_(id) {}
    int ID() const { return id_; }
    int Index() const;

private:
    int id_;
};

// Items in order; each new item gets the next identifier, so after a
// delete the identifiers and the positions differ.
class TCollection : public QObject {
    Q_OBJECT
    Q_PROPERTY(int Count READ Count)
public:
    explicit TCollection(QObject* parent = nullptr) : QObject(parent) {}
    int Count() const { return static_cast<int>(items_.size()); }
    // Null when out of range.
    TCollectionItem* Item(int index) const;
    TCollectionItem* FindItemID(int id) const;
    int IndexOf(const TCollectionItem* item) const;
    TCollectionItem* Add();
    void Delete(int index);
    void Clear();

protected:
    virtual TCollectionItem* CreateItem(int id) { return new TCollectionItem(id, this); }

private:
    std::vector<TCollectionItem*> items_;
    int nextID_ = 0;
};

// A list of text lines with its whole text.
class TStrings : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(int Count READ Count)
public:
    explicit TStrings(QObject* parent = nullptr) : QObject(parent) {}
    virtual QStringList Lines() const = 0;
    virtual void SetLines(const QStringList& lines) = 0;
    QString Text() const;
    // Split at CR LF, LF or CR; a final line break adds no empty line.
    void SetText(const QString& text);
    int Count() const { return static_cast<int>(Lines().size()); }
};

// A string list that owns its lines.
class TStringList : public TStrings {
    Q_OBJECT
public:
    explicit TStringList(QObject* parent = nullptr) : TStrings(parent) {}
    QStringList Lines() const override { return lines_; }
    void SetLines(const QStringList& lines) override { lines_ = lines; }

private:
    QStringList lines_;
};

// One named property of one object: a Qt property or a stored name mapped
// onto the widget.
class TPropertyRef {
public:
    struct Virtual;
    TPropertyRef(QObject* object, QMetaProperty meta) : object_(object), meta_(meta) {}
    TPropertyRef(QObject* object, const Virtual* virt) : object_(object), virtual_(virt) {}

    QObject* Object() const { return object_; }
    QMetaType Type() const;
    bool IsEnum() const { return meta_.isValid() && meta_.isEnumType() && !meta_.isFlagType(); }
    bool IsFlags() const { return meta_.isValid() && meta_.isFlagType(); }
    QMetaEnum Enum() const { return meta_.enumerator(); }
    bool Writable() const;
    QVariant Read() const;
    // False when the property is read-only or refused the value.
    bool Write(const QVariant& value) const;

private:
    QObject* object_;
    QMetaProperty meta_;
    const Virtual* virtual_ = nullptr;
};

std::optional<TPropertyRef> FindProperty(QObject* object, std::string_view name);
// The object held by an object property (or adapter) named name; null when
// there is none. exists tells whether such a property exists at all.
QObject* ObjectProperty(QObject* object, std::string_view name, bool* exists = nullptr);

// Result of SetPropertyFromText.
enum TSetPropertyStatus { kPropertySet = 0, kNoProperty = 1, kNoTypeInfo = 2, kNotFromText = 3 };
// Sets one property from a text by the property's kind: whole numbers read
// as numbers (either decimal separator), truncated and clamped into the
// type's range (with clamp; else out of range is an error); enumerations
// and booleans by name; sets as "[a,b]"; texts as they are; colours by
// identifier or number. A text that does not convert raises EConvertError;
// a read-only property raises EComponentError.
int SetPropertyFromText(QObject* object, std::string_view name, std::string_view text, bool clamp = true);
// The value as a text in the same notation (enumerations and sets by name).
std::string PropertyText(const TPropertyRef& property);
// The value with enumerations and sets as their names.
QVariant PropertyValue(const TPropertyRef& property);

// The names of the properties a component stores (see component_text.h):
// its writable Qt properties of its own classes and the stored names mapped
// onto its widget class.
std::vector<std::string> StoredPropertyNames(QObject* object);

}  // namespace kx
