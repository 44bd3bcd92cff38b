// Turns the window's pictures, at build time, into the raw pixels the
// program carries: the title picture drawn at a ratio of 1, and an icon read
// from its PNG file. The program shows raw pixels straight from its own
// bytes, where a PNG would need the image plugins looked up and decoded at
// every start.
//
//   picture_maker title OUTPUT          (RGB32, kTitlePictureWidth x kTitlePictureHeight)
//   picture_maker icon INPUT.png OUTPUT (ARGB32, the icon's own size)
#include "window/RawPicture.h"
#include "window/TitlePicture.h"

#include <QFile>
#include <QGuiApplication>

#include <cstdio>
#include <cstring>

namespace {

bool WriteRaw(const QImage& image, const char* path) {
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::WriteOnly)) return false;
    for (int row = 0; row < image.height(); ++row) {
        const auto* line = reinterpret_cast<const char*>(image.constScanLine(row));
        const qint64 bytes = static_cast<qint64>(image.width()) * 4;
        if (file.write(line, bytes) != bytes) return false;
    }
    return file.flush();
}

}  // namespace

int main(int argc, char* argv[]) {
    QGuiApplication application(argc, argv);
    QImage image;
    const char* output = nullptr;
    if (argc == 3 && std::strcmp(argv[1], "title") == 0) {
        image = kolvane::DrawTitlePicture(1.0).convertToFormat(kolvane::kRawTitleFormat);
        output = argv[2];
    } else if (argc == 4 && std::strcmp(argv[1], "icon") == 0) {
        image = QImage(QString::fromLocal8Bit(argv[2])).convertToFormat(kolvane::kRawIconFormat);
        output = argv[3];
    } else {
        std::fputs("usage: picture_maker title OUTPUT | icon INPUT.png OUTPUT\n", stderr);
        return 2;
    }
    if (image.isNull() || !WriteRaw(image, output)) {
        std::fprintf(stderr, "picture_maker: cannot make %s\n", output);
        return 1;
    }
    return 0;
}
