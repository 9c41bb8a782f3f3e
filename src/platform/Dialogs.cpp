#include "platform/Dialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {
std::optional<DialogAnswer>& presetAnswer() {
    static std::optional<DialogAnswer> answer;
    return answer;
}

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
    if (auto& preset = presetAnswer()) {
        const DialogAnswer answer = *preset;
        preset.reset();
        return answer;
    }
    if (std::getenv("QUORVANE_DIALOG_ECHO") != nullptr) {
        std::printf("[%s] %s: %s\n", tag, caption.toUtf8().constData(), text.toUtf8().constData());
        std::fflush(stdout);
        return echoed;
    }
    return std::nullopt;
}

int exec(QMessageBox& box) {
    if (box.parentWidget() == nullptr) {
        // Nothing owns it: above the program's always-on-top windows, or nobody would see it.
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    }
    return box.exec();
}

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
    return DialogAnswer::Ok;
}

DialogAnswer Dialogs::question(const QString& text, const QString& caption, QWidget* parent) {
    if (const auto answer = scriptedAnswer(MessageKind::Confirmation, text, caption, "question", DialogAnswer::Yes)) {
        return *answer;
    }
    QMessageBox box(QMessageBox::Question, captionOr(caption), text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::Yes);
    return exec(box) == QMessageBox::Yes ? DialogAnswer::Yes : DialogAnswer::No;
}

void Dialogs::setNextAnswer(DialogAnswer answer) {
    presetAnswer() = answer;
}
