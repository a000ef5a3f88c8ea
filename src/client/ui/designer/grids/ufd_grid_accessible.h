#pragma once
// What assistive tools see of the designer's grids. Qt's tree interface
// lists only the cells and leaves the widgets set into them out of reach;
// the grid answers as a plain pane instead, whose viewport lists the rows'
// caption labels and editors in reading order, each caption the label of
// its editor.
namespace kx {

// Makes the grids answer as above.
void InstallDesignGridAccessibility();

}  // namespace kx
