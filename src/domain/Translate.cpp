/*
 * Keeps one installed translator, empty until setTranslator, and expands numbered placeholders in
 * texts.
 */
#include "domain/Translate.h"

#include <vector>

namespace {
TTranslator& installed() {
    static TTranslator translator;
    return translator;
}
} // namespace

void setTranslator(TTranslator translator) {
    installed() = std::move(translator);
}

std::string translate(const char* context, const char* text) {
    // With no translator installed, the text comes back as written.
    return installed() ? installed()(context, text) : std::string(text);
}

std::string formatText(std::string text, std::initializer_list<std::string> args) {
    const std::vector<std::string> values(args);
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Only one digit is read: %1 takes the first argument, %10 reads as %1 followed by 0, and
        // %0 or a %N with no Nth argument is copied as it stands.
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
            const size_t n = static_cast<size_t>(text[i + 1] - '1');
            if (n < values.size()) {
                out += values[n];
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}
