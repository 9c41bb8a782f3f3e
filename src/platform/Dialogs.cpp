/*
 * Shows modal Qt message boxes and multiple-choice questions, or answers them without showing
 * anything. Every request first records its text and kind for lastText and lastKind. It then
 * checks a one-shot preset answer or choice, which the next call consumes. Next, when
 * QUORVANE_DIALOG_ECHO is set, it prints the box and returns a fixed answer. Only when neither
 * applies is a QMessageBox built and run through exec. All of this shared state lives in
 * function-local statics that every call reads and writes.
 */
#include "platform/Dialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {
// Holds at most one answer, from setNextAnswer, until the next message() takes it.
std::optional<DialogAnswer>& presetAnswer() {
    static std::optional<DialogAnswer> answer;
    return answer;
}

// Information, and any value outside the listed cases, falls through to the Information icon.
QMessageBox::Icon iconOf(MessageKind kind) {
    switch (kind) {
    case MessageKind::Error:
        return QMessageBox::Critical;
    case MessageKind::Warning:
        return QMessageBox::Warning;
    case MessageKind::Confirmation:
        return QMessageBox::Question;
    case MessageKind::Information:
        break;
    }
    return QMessageBox::Information;
}
} // namespace

namespace {
// Set before any preset or echo check, so a box that is answered in advance still leaves its text
// here.
QString& lastTextShown() {
    static QString text;
    return text;
}
MessageKind& lastKindShown() {
    static MessageKind kind = MessageKind::Information;
    return kind;
}
} // namespace

QString Dialogs::lastText() {
    return lastTextShown();
}
MessageKind Dialogs::lastKind() {
    return lastKindShown();
}

namespace {
// The answer of a box that is not shown: the one preset by a test, or in scripted runs (printed) `echoed`.
std::optional<DialogAnswer> scriptedAnswer(MessageKind kind, const QString& text, const QString& caption,
                                           const char* tag, DialogAnswer echoed) {
    lastTextShown() = text;
    lastKindShown() = kind;
    // The preset is reset once read, so it answers exactly one box; the box after it is handled
    // normally again.
    if (auto& preset = presetAnswer()) {
        const DialogAnswer answer = *preset;
        preset.reset();
        return answer;
    }
    if (std::getenv("QUORVANE_DIALOG_ECHO") != nullptr) {
        // Flushed at once so that a script reading stdout sees the line before the program
        // continues.
        std::printf("[%s] %s: %s\n", tag, caption.toUtf8().constData(), text.toUtf8().constData());
        std::fflush(stdout);
        return echoed;
    }
    // No answer means the caller must build and show the box itself.
    return std::nullopt;
}

int exec(QMessageBox& box) {
    // A path or an error in a box can be selected and copied.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (box.parentWidget() == nullptr) {
        // Nothing owns it: above the program's always-on-top windows, or nobody would see it.
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    } else {
        // Polishing and adjustSize give the box its final size first, because placeOver centres by
        // dialog->size().
        box.ensurePolished();
        box.adjustSize();
        Dialogs::placeOver(&box, box.parentWidget());
    }
    return box.exec();
}

// An empty caption is replaced by the program's fixed title.
QString captionOr(const QString& caption) {
    return caption.isEmpty() ? QStringLiteral("Quorvane") : caption;
}
} // namespace

DialogAnswer Dialogs::message(MessageKind kind, const QString& text, const QString& caption, QWidget* parent) {
    if (const auto answer = scriptedAnswer(kind, text, caption, "dialog", DialogAnswer::Ok)) {
        return *answer;
    }
    QMessageBox box(iconOf(kind), captionOr(caption), text, QMessageBox::Ok, parent);
    exec(box);
    // The box has only an OK button, so however it closes the answer is Ok.
    return DialogAnswer::Ok;
}

namespace {
std::optional<int>& presetChoice() {
    static std::optional<int> choice;
    return choice;
}
} // namespace

void Dialogs::setNextChoice(int index) {
    presetChoice() = index;
}

int Dialogs::choose(const QString& text, const QStringList& choices, const QString& caption, QWidget* parent,
                    int defaultChoice) {
    // The same recording as scriptedAnswer; a choice is always recorded as a Confirmation.
    lastTextShown() = text;
    lastKindShown() = MessageKind::Confirmation;
    if (auto& preset = presetChoice()) {
        const int index = *preset;
        preset.reset();
        return index;
    }
    if (std::getenv("QUORVANE_DIALOG_ECHO") != nullptr) {
        std::printf("[choice] %s: %s (%s)\n", caption.toUtf8().constData(), text.toUtf8().constData(),
                    choices.join(QStringLiteral(" / ")).toUtf8().constData());
        std::fflush(stdout);
        // When echoing, the first choice is taken.
        return 0;
    }
    QMessageBox box(QMessageBox::Question, captionOr(caption), text, QMessageBox::NoButton, parent);
    std::vector<QAbstractButton*> buttons;
    // Only the last button gets RejectRole. For example, with {"Save", "Discard", "Cancel"}, Save
    // and Discard accept and Cancel rejects.
    for (int i = 0; i < choices.size(); ++i) {
        buttons.push_back(
            box.addButton(choices[i], i + 1 == choices.size() ? QMessageBox::RejectRole : QMessageBox::AcceptRole));
    }
    // defaultChoice must index choices, or at() throws; buttons.back() below needs at least one
    // choice.
    box.setDefaultButton(static_cast<QPushButton*>(buttons.at(static_cast<size_t>(defaultChoice))));
    box.setEscapeButton(buttons.back());
    exec(box);
    // clickedButton is null or foreign when the box was closed without a button. The result is
    // then the last index, for example 2 of three choices.
    const auto pressed = std::find(buttons.begin(), buttons.end(), box.clickedButton());
    return pressed == buttons.end() ? static_cast<int>(choices.size()) - 1
                                    : static_cast<int>(pressed - buttons.begin());
}

void Dialogs::placeOver(QWidget* dialog, const QWidget* owner) {
    // Before the window manager has framed the owner, its frame is not known yet: a title bar's height then.
    const QRect frame = owner->frameGeometry();
    // The title bar height is the larger of the measured frame offset and the style's metric. An
    // owner that is not yet framed has frame.top() equal to geometry().top(), so the metric wins.
    const int titleBar = std::max(owner->geometry().top() - frame.top(),
                                  owner->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, owner));
    QRect place(QPoint(), dialog->size());
    // Centred on the frame, for example a frame at left 100 and 800 wide with a 300-wide dialog
    // gives left 350. The top is then set just below the title bar.
    place.moveCenter(frame.center());
    place.moveTop(frame.top() + titleBar);
    if (const QScreen* screen = owner->screen()) {
        const QRect area = screen->availableGeometry();
        // The max keeps clamp's lower bound at or below its upper bound when the dialog is wider
        // or taller than the screen area; it is then pinned to the area's left or top.
        place.moveLeft(std::clamp(place.left(), area.left(), std::max(area.left(), area.right() - place.width())));
        place.moveTop(std::clamp(place.top(), area.top(), std::max(area.top(), area.bottom() - place.height())));
    }
    dialog->move(place.topLeft());
}

void Dialogs::setNextAnswer(DialogAnswer answer) {
    presetAnswer() = answer;
}
