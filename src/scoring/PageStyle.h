#pragma once
// The look the score board's drawn pages share: their colours, their font, a blank page, and numbers grouped
// by thousands.
#include "platform/Bitmap32.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

namespace PageStyle {
inline const QColor background(0x10, 0x14, 0x1C);
inline const QColor panel(0x1B, 0x22, 0x2E);
inline const QColor text(0xE8, 0xEC, 0xF2);
inline const QColor quiet(0x93, 0xA9, 0xC4);
inline const QColor grid(0x2E, 0x38, 0x48);
inline const QColor gain(0x4C, 0x9A, 0xFF);
inline const QColor loss(0xFF, 0x5A, 0x5A);
inline const QColor you(0xFF, 0xC8, 0x3C);

inline QFont font(int pixels, bool bold = false) {
    QFont f(QStringLiteral("ＭＳ ゴシック"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// The page at `width` × `height` on the background.
inline QImage& blankPage(TBitmap32& page, int width, int height) {
    page.setSize(width, height);
    page.image().fill(background);
    return page.image();
}

// Whole digits with a comma before every third from the right, a fraction after them kept: "1234567.5" →
// "1,234,567.5".
inline QString grouped(QString digits) {
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    for (qsizetype i = point < 0 ? digits.size() : point; i > 3;) {
        i -= 3;
        digits.insert(i, QLatin1Char(','));
    }
    return digits;
}
} // namespace PageStyle
