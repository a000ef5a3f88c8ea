#pragma once
// The places an object picker of a link control offers, read from the
// mapping's sel_place: "default;filter" gives both; otherwise the text is the
// filter and the default is its first place that is not "##".
#include <string>

class QObject;

namespace kx {

struct TUfdPickerPlaces {
    std::string DefaultPlace, FilterPlaces;
};

TUfdPickerPlaces UfdPickerPlaces(const std::string& selPlace);

// The control a popup menu's item acts on (the one the menu was opened
// for); any other sender is its own control.
QObject* UfdPopupComponentOf(QObject* sender);

class TfrmUFDForm;
// The controls whose stored OnDragDrop names TargetDragDrop take drops of
// one object; the reader's notes of those two handlers are no errors.
void InstallUfdLinkDropTargets(TfrmUFDForm& form);
bool IsUfdLinkDropNote(const std::string& note);

}  // namespace kx
