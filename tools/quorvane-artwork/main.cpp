// quorvane-artwork IMAGE_DIR SOUND_DIR: writes numbering.png, the plane_*.png pictures, the program's
// icons and button pictures, and the three answer sounds.
#include "Artwork.h"
#include "Sounds.h"
#include "domain/Translate.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTranslator>
#include <cstdio>
#include <functional>

namespace {
// Writes through a temporary name, so a reader never sees half a file.
bool writeFile(const QString& path, const std::function<bool(const QString&)>& write) {
    // The callback writes to PATH.tmp first; only when it succeeds is an existing file at PATH
    // removed and the temporary renamed, because QFile::rename refuses to replace an existing
    // file.
    const QString temporary = path + ".tmp";
    if (!write(temporary) || (QFile::exists(path) && !QFile::remove(path)) || !QFile::rename(temporary, path)) {
        std::fprintf(stderr, "quorvane-artwork: cannot write %s\n", path.toLocal8Bit().constData());
        return false;
    }
    return true;
}
} // namespace

int main(int argc, char* argv[]) {
    // The offscreen platform lets QGuiApplication start without a display; a platform already
    // named in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    // The names of pairs and time steps come from the program's own tables, in the translator's language.
    setTranslator(
        [](const char* context, const char* text) { return QCoreApplication::translate(context, text).toStdString(); });
    // Exit status 2 means a wrong call, and every failure to read or write below returns 1.
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: quorvane-artwork IMAGE_DIR SOUND_DIR [ENGLISH.qm]\n"
                             "The pictures with words are drawn in Japanese into IMAGE_DIR and, given the English\n"
                             "translation, in English into IMAGE_DIR/en.\n");
        return 2;
    }
    const QString images = QString::fromLocal8Bit(argv[1]);
    const QString sounds = QString::fromLocal8Bit(argv[2]);
    // Both output folders are made before anything is drawn; mkpath also succeeds when a folder
    // already exists.
    for (const QString& folder : {images, sounds}) {
        if (!QDir().mkpath(folder)) {
            std::fprintf(stderr, "quorvane-artwork: cannot create %s\n", folder.toLocal8Bit().constData());
            return 1;
        }
    }
    // makeArtwork is called again on each pass, so the words it draws follow whichever translator
    // is installed at that moment.
    auto writeArtwork = [](const QString& folder) {
        if (!QDir().mkpath(folder)) {
            return false;
        }
        for (const auto& [name, image] : makeArtwork()) {
            if (!writeFile(folder + "/" + name, [&](const QString& to) { return image.save(to, "PNG"); })) {
                return false;
            }
        }
        return true;
    };
    if (!writeArtwork(images)) {
        return 1;
    }
    if (argc == 4) {
        // The translator lives only in this block, so it is removed again before it is destroyed;
        // the English pass writes into the en subfolder.
        QTranslator english;
        if (!english.load(QString::fromLocal8Bit(argv[3]))) {
            std::fprintf(stderr, "quorvane-artwork: cannot read %s\n", argv[3]);
            return 1;
        }
        QCoreApplication::installTranslator(&english);
        const bool written = writeArtwork(images + "/en");
        QCoreApplication::removeTranslator(&english);
        if (!written) {
            return 1;
        }
    }
    for (const auto& [name, wave] : makeSounds()) {
        auto write = [&](const QString& to) {
            QFile file(to);
            // A sound counts as written only when every byte of it was written and then flushed.
            return file.open(QIODevice::WriteOnly) && file.write(wave) == wave.size() && file.flush();
        };
        if (!writeFile(sounds + "/" + name, write)) {
            return 1;
        }
    }
    return 0;
}
