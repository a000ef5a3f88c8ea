#pragma once
// What the user form runtime reads and sets on the controls of a form
// definition, by the stored class name ("TEDIT") of each: the change mark
// (Tag), the hint, the colour, an edit's modified flag, captions and texts.
#include <QObject>
#include <QWidget>

#include <string>
#include <string_view>

#include "common/text/colour_utils.h"

namespace kx {

// The stored class name upper-cased; for a widget not made by reading, the
// class its Qt type stands for ("TEDIT" for a line edit).
std::string ControlClass(const QObject* control);
bool IsControlClass(const QObject* control, std::initializer_list<std::string_view> classes);

// The change mark: 0 unchanged, 1 changed; starts as the stored Tag.
int ControlTag(const QObject* control);
void SetControlTag(QObject* control, int tag);
// The stored hint (also when it is not shown as a tool tip).
std::string ControlHint(const QObject* control);
void SetControlHint(QObject* control, const std::string& hint);

// Colours: the window colour, the colour of the parent, a given colour. The
// colour set last is kept (ControlColour) for checks and for drawing.
void SetControlColour(QObject* control, TColor colour);
TColor ControlColour(const QObject* control);
TColor ParentColour(const QObject* control);

bool EditModified(const QObject* control);
void SetEditModified(QObject* control, bool modified);
bool IsReadOnlyEdit(const QObject* control);
void SetReadOnly(QObject* control, bool readOnly);

std::string ControlText(const QObject* control);   // edit, memo, rich edit (plain), combo text
void SetControlText(QObject* control, const std::string& text);
void SetControlCaption(QObject* control, const std::string& text);
std::string ControlCaption(const QObject* control);

}  // namespace kx
