#pragma once
// Writes runs of the versions pages at the end of a rich text edit: Arial in
// the run's size, its colour and left indent.
#include "client/core/updates/version_pages.h"

class QColor;
class QTextEdit;

namespace kx {

QColor RunColour(TRunColour colour);
void AppendRuns(QTextEdit& edit, const TRichRuns& runs);

}  // namespace kx
