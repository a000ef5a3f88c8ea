#pragma once
// The syntax highlighters the client's code and text editors attach: SQL of
// the database (with its tables, views and procedures), Pascal, VBScript,
// JavaScript and XML, each set up once with the program's colours.
#include <Qsci/qscilexer.h>
#include <Qsci/qscilexersql.h>

namespace kx {

// SQL of the InterBase 6 dialect: keywords, data types, functions and the
// database's own tables, views, procedures and functions.
class TKxSqlLexer : public QsciLexerSQL {
    Q_OBJECT
public:
    explicit TKxSqlLexer(QObject* parent = nullptr);
    const char* keywords(int set) const override;
};

// VBScript over the editor component's own Visual Basic lexer.
class TKxVBScriptLexer : public QsciLexer {
    Q_OBJECT
public:
    explicit TKxVBScriptLexer(QObject* parent = nullptr);
    const char* language() const override;
    const char* lexer() const override;
    QString description(int style) const override;
    const char* keywords(int set) const override;
    bool caseSensitive() const override;
    QColor defaultColor(int style) const override;
};

// The database's tables, views, stored procedures and functions, in the
// order the SQL highlighter lists them (upper case).
const char* const* SqlTableNames(int& count);

// Each creates a highlighter with the program's settings, owned by parent.
QsciLexer* CreateSqlHighlighter(QObject* parent);
QsciLexer* CreatePascalHighlighter(QObject* parent);
QsciLexer* CreateVBScriptHighlighter(QObject* parent);
QsciLexer* CreateJScriptHighlighter(QObject* parent);
QsciLexer* CreateXmlHighlighter(QObject* parent);

}  // namespace kx
