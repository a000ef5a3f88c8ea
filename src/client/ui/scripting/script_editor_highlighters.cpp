/*
 * Creates the lexers that colour SQL, Pascal, VBScript, JScript and XML in the code editors. SQL
 * and VBScript have lexer classes of their own that supply the word lists; the others use the
 * QScintilla lexers, with colours and fonts changed where wanted. Word lists and colours are tied
 * together by the number of the keyword set, so a list moved to another set takes on that set's
 * colour. Each lexer belongs to the parent it is created with.
 */
#include "client/ui/scripting/script_editor_highlighters.h"

#include <QColor>
#include <QFont>
#include <Qsci/qscilexerjavascript.h>
#include <Qsci/qscilexerpascal.h>
#include <Qsci/qscilexerxml.h>

#include <string>

#include "common/text/text_case.h"

namespace kx {
namespace {

// The system colours the highlighters use.
const QColor kLexerGray(0x80, 0x80, 0x80);
const QColor kLexerNavy(0x00, 0x00, 0x80);
const QColor kLexerPurple(0x80, 0x00, 0x80);
const QColor kLexerBlue(0x00, 0x00, 0xFF);
const QColor kLexerMaroon(0x80, 0x00, 0x00);
const QColor kLexerGreen(0x00, 0x80, 0x00);
const QColor kLexerBlack(0x00, 0x00, 0x00);

// The single source of the table names: SqlTableNames hands them out as they stand here, and
// SqlTableWords makes the lexer's lower-case list from them. A name added here reaches both.
const char* const kSqlTableNames[] = {
    "CLASSES", "CLASS_PROPS", "CLASS_RELS", "ICONS", "LOCATION_HISTORY", "MESSAGES", "OBJECTS", "OBJECT_PROPS",
    "OBJECT_RELS", "OBJ_REL_PROPS", "OBJ_REL_PROPS_HIST", "PROPERTIES", "PROPERTY_VALUES", "PROPS_HISTORY",
    "RELATIONS", "RELATION_PROPS", "RELATION_THEMES", "REPLICATION_BASE", "SECURITY_GROUPS", "SECURITY_MEMBERS",
    "SECURITY_OBJECTS", "SECURITY_THEMES", "SELECTIONS", "SPECIAL_ACTIONS", "TEMPLATES", "THEMES", "DBVERSION",
    "USER_IS_ADMIN", "OBJECT_RIGHTS", "USER_HAS_ACCESS", "CLASS_HAS_PARENT", "CLASS_IS_OF_CLASS", "IS_CLASS",
    "CLASS_CHILDREN", "CLASS_PARENTS", "CLASS_PATH", "CLASS_PATH_FULL", "CLASS_PROPS_ALL", "CLASS_PROPS_BY_KEY",
    "CLASSES_ALL", "CLASSES_BY_KEY", "CLASSES_BY_STATE", "CLASSES_TREE", "LOCATION_HISTORY_ALL",
    "LOCATION_HISTORY_BY_KEY", "LOCATION_HISTORY_FOR_OBJECT", "LOCATION_HISTORY_FOR_PARENT", "OBJ_REL_PROPS_ALL",
    "OBJ_REL_PROPS_BY_KEY", "OBJ_REL_PROPS_BY_STATE", "OBJ_REL_PROPS_FOR_OBJ_REL", "OBJ_REL_PROPS_FOR_OBJ_REL_THM",
    "OBJ_REL_PROPS_HIST_ALL", "OBJ_REL_PROPS_HIST_BY_KEY", "OBJ_REL_PROPS_HIST_FOR_ORP", "OBJECT_HAS_PARENT",
    "OBJECT_CHILDREN", "OBJECT_CHILDREN_BY_THEME", "OBJECT_PARENTS", "OBJECT_PATH", "OBJECT_PATH_UP_TO_PARENT",
    "OBJECT_FULL_NAME", "OBJECT_PROPS_ALL", "OBJECT_PROPS_BY_KEY", "OBJECT_PROPS_BY_STATE",
    "OBJECT_PROPS_FOR_OBJ_BY_THEME", "OBJECT_PROPS_FOR_OBJECT", "OBJECT_RELS_ALL", "OBJECT_RELS_BY_KEY",
    "OBJECT_RELS_BY_STATE", "OBJECT_RELS_DUPLICATE", "OBJECT_RELS_FOR_OBJECT", "OBJECT_RELS_FOR_OBJECT_BY_THEME",
    "OBJECTS_ALL", "OBJECTS_BY_KEY", "OBJECTS_BY_STATE", "OBJECTS_TREE", "PROPERTIES_ALL", "PROPERTIES_BY_KEY",
    "PROPERTIES_BY_STATE", "PROPERTIES_BY_THEME", "PROPERTIES_FOR_CLASS", "PROPERTIES_FOR_RELATION",
    "PROPERTY_THEMES_ALL", "PROPERTY_THEMES_BY_KEY", "PROPERTY_VALUES_ALL", "PROPERTY_VALUES_BY_KEY",
    "PROPERTY_VALUES_FOR_PROPERTY", "PROPS_HISTORY_ALL", "PROPS_HISTORY_BY_KEY", "PROPS_HISTORY_FOR_OBJ_PROP",
    "RELATION_PROPS_ALL", "RELATION_PROPS_BY_KEY", "RELATION_THEMES_ALL", "RELATION_THEMES_BY_KEY", "RELATIONS_ALL",
    "RELATIONS_BY_KEY", "RELATIONS_BY_STATE", "RELATIONS_BY_THEME", "RELATIONS_FOR_CLASS", "SECURITY_GROUPS_ALL",
    "SECURITY_GROUPS_BY_KEY", "SECURITY_MEMBERS_ALL", "SECURITY_MEMBERS_BY_KEY", "SECURITY_OBJECTS_ALL",
    "SECURITY_OBJECTS_BY_KEY", "SECURITY_THEMES_ALL", "SECURITY_THEMES_BY_KEY", "SET_OF_DAYS", "SET_OF_WEEKS",
    "SET_OF_MONTHS", "SET_OF_YEARS", "SET_OF_HOURS", "FLOAT_TO_DURATION", "FLOAT_TO_HOURS", "MAKE_NEW_OBJECT",
    "MAKE_NEW_RELATION", "CHANGE_OBJECT_CLASS", "CLASSES_TREE_EX", "OBJECTS_TREE_EX", "OBJECT_PARENT_OF_CLASS",
};

// Words of the InterBase 6 dialect, lower case as the lexer compares them.
constexpr const char* kSqlKeywords =
    "action active add admin after all alter and any as asc ascending at auto autoddl avg based basename "
    "base_name before begin between blobedit buffer by cache cascade check check_point_len close collate "
    "column commit committed compiletime computed conditional connect constraint containing continue create "
    "current current_date current_time current_timestamp cursor database db_key debug default delete desc "
    "descending describe descriptor disconnect distinct do domain drop echo edit else end entry_point escape "
    "event exception execute exists exit extern external extract fetch file filter first for foreign found "
    "free_it from full function gdscode generator global goto grant group group_commit_wait_time having help "
    "if immediate in inactive index indicator init inner input input_type insert into is isolation isql join "
    "key last left length lev level like logfile log_buffer_size log_buf_size long manual max_segment merge "
    "message minimum module_name names national natural nchar no noauto not null num_log_buffs "
    "num_log_buffers octet_length of on only open option or order outer output output_type overflow page "
    "pagelength pages page_size parameter password plan position post_event prepare procedure protected "
    "primary privileges public quit raw_partitions rdb$db_key read record_version recreate references release "
    "reserv reserving restrict retain return returning_values returns revoke right role rollback "
    "runtime schema segment select set shadow shared shell show singular size skip snapshot some sort "
    "sqlcode sqlerror sqlwarning stability starting starts statement static statistics sub_type suspend "
    "table terminator then to transaction translate translation trigger trim type uncommitted union unique "
    "update user using values variable view wait wait_time weekday when whenever where while with work write "
    "year yearday";
// Keyword set 5 of the SQL lexer, shown in navy. The words must be in lower case with one or more
// blanks between them, and each quoted line but the last needs its closing blank, or two words run
// together.
constexpr const char* kSqlDataTypes =
    "bigint blob char character cstring date decimal double float int integer numeric precision real "
    "smallint time timestamp varchar varying";
// Keyword set 6, shown in purple and not bold.
constexpr const char* kSqlFunctions =
    "avg cast coalesce count gen_id lower max min nullif substring sum upper";

// The table names once, lower case, separated by blanks.
const std::string& SqlTableWords() {
    // Built on the first call and kept until the program ends. TKxSqlLexer::keywords returns a
    // bare pointer into this string, so a local string would leave that pointer dangling. The
    // result starts "classes class_props class_rels".
    static const std::string words = [] {
        std::string all;
        for (const char* name : kSqlTableNames) {
            if (!all.empty()) all += ' ';
            all += AsciiLowerCase(name);
        }
        return all;
    }();
    return words;
}

// Styles of the VBScript lexer of the editor component.
enum TVBStyle { vbDefault, vbComment, vbNumber, vbKeyword, vbString, vbPreprocessor, vbOperator, vbIdentifier,
                vbDate, vbStringEol, vbKeyword2, vbKeyword3, vbKeyword4, vbConstant, vbAsm, vbLabel,
                vbError, vbHexNumber, vbBinNumber, vbStyleCount };

// The lexer compares words in lower case, so an entry with a capital letter would not be matched.
constexpr const char* kVBKeywords =
    "and as byref byval call case class const dim do each else elseif empty end eqv erase error exit explicit "
    "false for function get goto if imp in is let loop me mod new next not nothing null on option or "
    "preserve private property public randomize redim rem resume select set step sub then to true until "
    "wend while with xor";

}  // namespace

const char* const* SqlTableNames(int& count) {
    // The array has no closing null entry, so a caller must stop at count. It is static data that
    // the caller must not free.
    count = static_cast<int>(std::size(kSqlTableNames));
    return kSqlTableNames;
}

TKxSqlLexer::TKxSqlLexer(QObject* parent) : QsciLexerSQL(parent) {}

const char* TKxSqlLexer::keywords(int set) const {
    // Set 1 gets the keyword style, and sets 5, 6 and 7 get the styles KeywordSet5 to KeywordSet7
    // that CreateSqlHighlighter colours. nullptr means that a set has no words, which also drops
    // the lists QsciLexerSQL has for the other sets.
    switch (set) {
        case 1: return kSqlKeywords;
        case 5: return kSqlDataTypes;
        case 6: return kSqlFunctions;
        case 7: return SqlTableWords().c_str();
        default: return nullptr;
    }
}

TKxVBScriptLexer::TKxVBScriptLexer(QObject* parent) : QsciLexer(parent) {}

const char* TKxVBScriptLexer::language() const { return "VBScript"; }

// Scintilla finds its built-in lexer by this name, so it must be spelled exactly so; language() is
// only the name of the language.
const char* TKxVBScriptLexer::lexer() const { return "vbscript"; }

QString TKxVBScriptLexer::description(int style) const {
    // Indexed by TVBStyle, so the order must follow the enum: entry 6 is "Operator". The bracket
    // highlight looks for that word in the description, so renaming the entry would end the
    // highlight in VBScript text. A number outside 0 to 18 gives an empty string, which tells
    // QScintilla that the style is not used.
    static const char* const names[vbStyleCount] = {
        "Default", "Comment", "Number", "Keyword", "String", "Preprocessor", "Operator", "Identifier", "Date",
        "Unclosed string", "Keyword set 2", "Keyword set 3", "Keyword set 4", "Constant", "Inline assembler",
        "Label", "Error", "Hexadecimal number", "Binary number"};
    return style >= 0 && style < vbStyleCount ? QString::fromLatin1(names[style]) : QString();
}

// Only the first set has words, and they get the style vbKeyword.
const char* TKxVBScriptLexer::keywords(int set) const { return set == 1 ? kVBKeywords : nullptr; }

// VBScript takes Dim and DIM as the same word.
bool TKxVBScriptLexer::caseSensitive() const { return false; }

QColor TKxVBScriptLexer::defaultColor(int style) const {
    // These colours apply as long as no setColor call changes a style. An unclosed string looks
    // like a closed one, and the three number forms share a colour; styles not named here get the
    // base class's colour.
    switch (style) {
        case vbComment: return kLexerGreen;
        case vbKeyword: return kLexerBlue;
        case vbString:
        case vbStringEol: return kLexerMaroon;
        case vbNumber:
        case vbHexNumber:
        case vbBinNumber: return kLexerNavy;
        default: return QsciLexer::defaultColor(style);
    }
}

QsciLexer* CreateSqlHighlighter(QObject* parent) {
    auto* lexer = new TKxSqlLexer(parent);
    for (int style : {QsciLexerSQL::Comment, QsciLexerSQL::CommentLine, QsciLexerSQL::CommentDoc,
                      QsciLexerSQL::CommentLineHash, QsciLexerSQL::PlusComment}) {
        // The style argument matters in these calls: without it, setColor would change every style
        // of the lexer.
        lexer->setColor(kLexerGray, style);
    }
    lexer->setColor(kLexerNavy, QsciLexerSQL::KeywordSet5);
    lexer->setColor(kLexerPurple, QsciLexerSQL::KeywordSet6);
    // The font is read first and only its bold flag changed, so family and size stay as the lexer
    // had them.
    QFont plain = lexer->font(QsciLexerSQL::KeywordSet6);
    plain.setBold(false);
    lexer->setFont(plain, QsciLexerSQL::KeywordSet6);
    lexer->setColor(kLexerBlue, QsciLexerSQL::Number);
    lexer->setColor(kLexerMaroon, QsciLexerSQL::SingleQuotedString);
    lexer->setColor(kLexerMaroon, QsciLexerSQL::DoubleQuotedString);
    // Set 7 holds the table names from SqlTableWords.
    lexer->setColor(kLexerGreen, QsciLexerSQL::KeywordSet7);
    return lexer;
}

QsciLexer* CreatePascalHighlighter(QObject* parent) {
    auto* lexer = new QsciLexerPascal(parent);
    lexer->setColor(kLexerGreen, QsciLexerPascal::Asm);
    // Compiler directives share the gray of the comments, as they are written in the same kinds of
    // brackets.
    for (int style : {QsciLexerPascal::Comment, QsciLexerPascal::CommentParenthesis, QsciLexerPascal::CommentLine,
                      QsciLexerPascal::PreProcessor, QsciLexerPascal::PreProcessorParenthesis}) {
        lexer->setColor(kLexerGray, style);
    }
    lexer->setColor(kLexerBlue, QsciLexerPascal::Number);
    lexer->setColor(kLexerBlue, QsciLexerPascal::HexNumber);
    // An unclosed string and a character constant look like a normal string.
    for (int style : {QsciLexerPascal::SingleQuotedString, QsciLexerPascal::UnclosedString,
                      QsciLexerPascal::Character}) {
        lexer->setColor(kLexerMaroon, style);
    }
    lexer->setColor(kLexerBlue, QsciLexerPascal::Keyword);
    QFont bold = lexer->font(QsciLexerPascal::Keyword);
    bold.setBold(true);
    lexer->setFont(bold, QsciLexerPascal::Keyword);
    return lexer;
}

// Needs no colour calls here, because TKxVBScriptLexer::defaultColor supplies them.
QsciLexer* CreateVBScriptHighlighter(QObject* parent) { return new TKxVBScriptLexer(parent); }

QsciLexer* CreateJScriptHighlighter(QObject* parent) { return new QsciLexerJavaScript(parent); }

QsciLexer* CreateXmlHighlighter(QObject* parent) {
    auto* lexer = new QsciLexerXML(parent);
    // The style names come from QsciLexerHTML because the XML lexer is derived from it and uses
    // its style numbers.
    lexer->setColor(kLexerBlack, QsciLexerHTML::CDATA);
    lexer->setColor(kLexerPurple, QsciLexerHTML::Entity);
    lexer->setColor(kLexerGreen, QsciLexerHTML::XMLStart);
    lexer->setColor(kLexerGreen, QsciLexerHTML::XMLEnd);
    QFont italic = lexer->font(QsciLexerHTML::HTMLComment);
    italic.setItalic(true);
    lexer->setFont(italic, QsciLexerHTML::HTMLComment);
    // Gives comments the background of plain text, so that only the italic font and their colour
    // set them apart.
    lexer->setPaper(lexer->defaultPaper(QsciLexerHTML::Default), QsciLexerHTML::HTMLComment);
    // Template braces ({{ }}, ${ }) are plain text in our XML.
    lexer->setDjangoTemplates(false);
    lexer->setMakoTemplates(false);
    return lexer;
}

}  // namespace kx
