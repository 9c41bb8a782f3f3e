#pragma once
// The program's texts in the user's language. Texts are written in Japanese, the source language; the
// program installs Qt's translator for the language it speaks, and the pure code reaches it through
// translate() (the command-line tools, which speak English of their own, install none: the texts stay as
// written). lupdate finds the texts by these names and keeps translations/quorvane_en.ts.
#include <functional>
#include <initializer_list>
#include <string>

#ifndef QT_TRANSLATE_NOOP
// Marks a text of a table for lupdate; the table's texts are translated where they are read.
#define QT_TRANSLATE_NOOP(scope, x) x
#endif

using TTranslator = std::function<std::string(const char* context, const char* text)>;
// None: every text as written.
void setTranslator(TTranslator translator);
// `text` of `context` in the user's language.
std::string translate(const char* context, const char* text);
// `text` with %1, %2, … replaced by the arguments in order (a translation may place them elsewhere).
std::string formatText(std::string text, std::initializer_list<std::string> args);
