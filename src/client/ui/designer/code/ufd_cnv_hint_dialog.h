#pragma once
// TfrmUFDCnvHint: the conversion of a form's hint scripts into template
// scripts. The user ticks the simple scripts among the hints (plain hints
// stay unticked); PascalScript hints are converted without asking.
#include <QDialog>

#include <optional>
#include <vector>

#include "client/ui/designer/code/ufd_code_list.h"

class QLabel;
class QListWidget;

namespace kx {

class TfrmUFDCnvHint : public QDialog {
    Q_OBJECT
public:
    explicit TfrmUFDCnvHint(QWidget* parent = nullptr);
    void SetEntries(const std::vector<THintConversion>& entries);
    // The entries with the user's ticks.
    std::vector<THintConversion> Entries() const;
    void SetHead(const std::string& text);

private:
    QLabel* lbHead_;
    QLabel* lbInfo_;
    QListWidget* clb_;
    std::vector<THintConversion> entries_;
};

// The dialog (or, with no hint to tick, the question) shown modally; true
// when the user confirmed, the entries then ticked as the user left them.
bool AskHintConversion(QWidget* parent, std::vector<THintConversion>& entries);

// The whole conversion: asks, converts and tells the counts; nothing when
// the user cancels.
std::optional<TConversionCount> RunHintConversion(QWidget* parent, TBuffer& buffer);

}  // namespace kx
