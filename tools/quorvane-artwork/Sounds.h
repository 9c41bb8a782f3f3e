#pragma once
// Our three answer sounds as 16-bit PCM mono wave files at 44.1 kHz.
#include <QByteArray>
#include <QString>
#include <map>

// "correct.wav" (a bright two-note chime), "wrong.wav" (a low soft buzz), "stay.wav" (a neutral tick).
std::map<QString, QByteArray> makeSounds();
