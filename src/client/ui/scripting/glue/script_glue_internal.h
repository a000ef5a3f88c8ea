#pragma once
// The pieces the glue's files share.
#include <QObject>
#include <QVariant>

#include <string>

#include "common/script/script_binding.h"
#include "common/script/script_engine.h"
#include "common/script/script_nodes.h"

namespace kx {

void DeclareGlueFunctions(TScriptEngine& engine);
void DeclareGlueFormatVariables(TScriptEngine& engine);
// TCOMMONCALENDAR, the date pickers and the month calendar.
void DeclareDateControls(TScriptEngine& engine, TScriptBinding& unit);
void DeclarePreviewFrame(TScriptBinding& unit);

// A program object as a script value (nil for none), alive while it lives.
TScriptValue GlueObjectValue(TScriptCall& c, QObject* object);
// 0 enabled, 1 update, 2 execute: true when Sender is an action and it answers true.
bool GlueActionState(QObject* sender, int what);
// The folder the user chose; empty when he cancelled.
std::string GlueSelectFolder(const std::string& title, const std::string& initial);
// The error box of a document that could not be opened.
void GlueShellError(const std::string& file, const std::string& params, const std::string& verb);

// Property paths from a global component (forms by name) or the application.
void WriteGlobalProperty(const std::string& path, const QVariant& value);
QVariant ReadGlobalProperty(const std::string& path);
QObject* FindGlobalObject(const std::string& path);
QObject* FindGlobalComponent(const std::string& name);

}  // namespace kx
