#pragma once
// The locale every program of ours sets up first thing.
namespace kx {

// Takes the locale from the environment (LC_ALL ""). Texts in memory are
// UTF-8 and so are the file names handed to libraries (Firebird converts
// them by the locale's character set): when the environment gives no locale
// with UTF-8 characters (none set, "C", or one not installed here), the
// character classes (LC_CTYPE) become those of C.UTF-8 and the other
// categories stay. Answers whether the character set is UTF-8 afterwards.
bool SetUpProgramLocale();

// True when the current locale's character set is UTF-8.
bool LocaleIsUtf8();

}  // namespace kx
