#pragma once
// Modal message boxes. Tests preset the answers (setNextAnswer) instead of clicking; with the
// environment variable QUORVANE_DIALOG_ECHO set, a box is printed to stdout and answered at once,
// which lets scripted runs of the real program go through its messages.
#include "platform/MessageKind.h"

#include <QString>
#include <QStringList>

class QWidget;

enum class DialogAnswer { Ok, Cancel, Yes, No };

class Dialogs {
public:
    // A box with one OK button.
    static DialogAnswer message(MessageKind kind, const QString& text, const QString& caption = QString(),
                                QWidget* parent = nullptr);
    // A question with one button for each of `choices`; the index of the one pressed (the last, the way
    // out, when the box is closed otherwise). Enter presses choice `defaultChoice`. The first when boxes are
    // printed instead.
    static int choose(const QString& text, const QStringList& choices, const QString& caption = QString(),
                      QWidget* parent = nullptr, int defaultChoice = 0);
    // Centres `dialog` on its owner with its top at the owner's inner top (the owner's title bar stays in
    // sight), kept on the owner's screen. Boxes with an owner are placed so.
    static void placeOver(QWidget* dialog, const QWidget* owner);
    // The next box is not shown and returns `answer` instead.
    static void setNextAnswer(DialogAnswer answer);
    // The next choose() is not shown and returns `index` instead.
    static void setNextChoice(int index);
    // The text and kind of the last box asked for, shown or answered in advance (tests).
    static QString lastText();
    static MessageKind lastKind();
};
