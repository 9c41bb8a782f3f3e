// quorvane-artwork IMAGE_DIR SOUND_DIR: writes numbering.png, the plane_*.png pictures, the program's
// icons and button pictures, and the three answer sounds.
#include "Artwork.h"
#include "Sounds.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <cstdio>
#include <functional>

namespace {
// Writes through a temporary name, so a reader never sees half a file.
bool writeFile(const QString& path, const std::function<bool(const QString&)>& write) {
    const QString temporary = path + ".tmp";
    if (!write(temporary) || (QFile::exists(path) && !QFile::remove(path)) || !QFile::rename(temporary, path)) {
        std::fprintf(stderr, "quorvane-artwork: cannot write %s\n", path.toLocal8Bit().constData());
        return false;
    }
    return true;
}
} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: quorvane-artwork IMAGE_DIR SOUND_DIR\n");
        return 2;
    }
    const QString images = QString::fromLocal8Bit(argv[1]);
    const QString sounds = QString::fromLocal8Bit(argv[2]);
    for (const QString& folder : {images, sounds}) {
        if (!QDir().mkpath(folder)) {
            std::fprintf(stderr, "quorvane-artwork: cannot create %s\n", folder.toLocal8Bit().constData());
            return 1;
        }
    }
    for (const auto& [name, image] : makeArtwork()) {
        if (!writeFile(images + "/" + name, [&](const QString& to) { return image.save(to, "PNG"); })) {
            return 1;
        }
    }
    for (const auto& [name, wave] : makeSounds()) {
        auto write = [&](const QString& to) {
            QFile file(to);
            return file.open(QIODevice::WriteOnly) && file.write(wave) == wave.size() && file.flush();
        };
        if (!writeFile(sounds + "/" + name, write)) {
            return 1;
        }
    }
    return 0;
}
