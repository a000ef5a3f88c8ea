#pragma once
// The window classes a desktop may name. The main window's table lists every
// class the client knows; a class whose window is not built yet has no
// factory and is then an unknown class. Windows register their factories as
// they come.
#include <functional>
#include <map>
#include <string>

class QWidget;

namespace kx {

// How a desktop name becomes a window.
enum class TFormClassKind {
    NewWindow,     // a new window every time
    SingleWindow,  // one window for the process, reused
    Nothing,       // never restored by name
};

struct TFormClass {
    TFormClassKind Kind = TFormClassKind::NewWindow;
    // owner, and the text after the class name for plug-in hosts, or
    // "first|second" identifiers for views.
    std::function<QWidget*(QWidget* owner, const std::string& detail)> Create;
};

class TFormClassRegistry {
public:
    // The client's table, without factories.
    TFormClassRegistry();
    // Sets the factory of a class of the table (or adds a class).
    void Register(const std::string& className, std::function<QWidget*(QWidget*, const std::string&)> create);
    // Null when the name is not a class of the table.
    const TFormClass* Find(const std::string& className) const;

private:
    std::map<std::string, TFormClass> classes_;
};

}  // namespace kx
