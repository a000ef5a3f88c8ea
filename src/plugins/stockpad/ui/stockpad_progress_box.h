#pragma once
// The wizard's progress animation: an orange block that runs to and fro in
// a framed box while the manager works.
#include <QWidget>

namespace kx::stockpad {

class TStockpadProgressBox : public QWidget {
    Q_OBJECT
public:
    explicit TStockpadProgressBox(QWidget* parent = nullptr);
    // The step becomes positive and the block starts at the left edge.
    void Restart();
    // One tick: the block moves by the step and turns at the edges.
    void Advance();
    int Position() const { return position_; }
    int StepSize() const { return step_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int position_ = 0;
    int step_ = 10;
};

}  // namespace kx::stockpad
