#pragma once
// Driving the designer's grids as a user does: choosing an entry of a row's
// list, typing into a row's text, then letting the grid rebuild its rows.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>

#include "client/ui/designer/grids/ufd_grid_rows.h"

namespace kx::test {

inline void ChooseInGrid(TDesignGridRows& grid, int row, int entry) {
    auto* combo = qobject_cast<QComboBox*>(grid.Editor(row));
    ASSERT_TRUE(combo) << row;
    ASSERT_LT(entry, combo->count()) << row;
    combo->setCurrentIndex(entry);
    emit combo->activated(entry);
    QCoreApplication::processEvents();
}

inline void TypeInGrid(TDesignGridRows& grid, int row, const char* text) {
    QWidget* editor = grid.Editor(row);
    ASSERT_TRUE(editor) << row;
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        combo->setEditText(text);
        emit combo->lineEdit()->editingFinished();
    } else {
        auto* edit = qobject_cast<QLineEdit*>(editor);
        ASSERT_TRUE(edit) << row;
        edit->setText(text);
        emit edit->editingFinished();
    }
    QCoreApplication::processEvents();
}

}  // namespace kx::test
