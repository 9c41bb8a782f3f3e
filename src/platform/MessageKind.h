#pragma once
// The kinds of message a user is shown: an error, a warning, an information or a question.
enum class MessageKind { Error, Warning, Information, Confirmation };
