#pragma once
// The expression tester: expressions with named parameters tried in both
// evaluator dialects side by side, and regular expressions tried on a sample
// text. The class and property editors open it on a check expression and
// take the edited pattern back.
#include <QDialog>

#include <memory>
#include <string>

class QCheckBox;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QWidget;

namespace kx {

class TExprEvaluator;

class TfrmExpressionEval : public QDialog {
public:
    // Reads the settings file (parameters, expression, evaluator choices).
    explicit TfrmExpressionEval(QWidget* parent = nullptr, std::string settingsFile = {});
    ~TfrmExpressionEval() override;

    // Shows the window modally; on Yes expression takes the edited text
    // (a pattern without line breaks in regular-expression mode).
    bool Execute(std::string& expression, const std::string& params, bool useExprParser, bool useFrParser,
                 bool regExpMode);
    // Prepares the window as Execute does, without showing it.
    void Prepare(const std::string& expression, const std::string& params, bool useExprParser, bool useFrParser,
                 bool regExpMode);
    // The text Execute hands back for the active page.
    std::string ResultExpression() const;
    // Recomputes the result memos of the active page.
    void Evaluate();
    // Yes: writes the settings and closes.
    void AcceptWithSettings();
    void SaveSettings() const;

    QTabWidget* PageControl1;
    QWidget* tsExpression;
    QWidget* tsRegExp;
    QWidget* tsParams;
    QLineEdit* Edit1;
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
    QWidget* Panel3;
    QWidget* Panel4;
    QPlainTextEdit* Memo1;
    QPlainTextEdit* Memo2;
    QLineEdit* Edit2;
    QPlainTextEdit* mRegExp;
    QPushButton* btnSpeedExpr;
    QMenu* mSpeedExpr;
    QPushButton* btnLangHelp;
    QMenu* mLangHelp;
    QPlainTextEdit* mRegExpInfo;
    QTableWidget* sg1;
    QPushButton* btnYes;
    QPushButton* btnNo;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildExpressionPage();
    void BuildRegExpPage();
    void BuildParamsPage();
    void FillParams(const std::string& list);
    void LoadSettings();

    std::string settingsFile_;
    std::unique_ptr<TExprEvaluator> number_, general_;
};

}  // namespace kx
