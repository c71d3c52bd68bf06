// Renders Nidarel's SVG icon as the PNG sizes of the hicolor icon theme:
//   nidarel_iconrender <icon.svg> <output folder> <size>...
// writes <output folder>/<size>x<size>/<name of the SVG>.png for each size.
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char *argv[])
{
    // Needs the SVG, the output folder and at least one size. Usage errors and bad sizes exit with
    // 2; an unreadable SVG or a failed write exits with 1.
    if (argc < 4) {
        std::fputs("usage: nidarel_iconrender <icon.svg> <output folder> <size>...\n", stderr);
        return 2;
    }
    const QString svg = QString::fromLocal8Bit(argv[1]);
    QSvgRenderer renderer(svg);
    if (!renderer.isValid()) {
        std::fprintf(stderr, "nidarel_iconrender: %s is not a valid SVG\n", argv[1]);
        return 1;
    }
    // completeBaseName keeps everything before the last dot, so app.icon.svg gives app.icon.png.
    const QString name = QFileInfo(svg).completeBaseName() + QStringLiteral(".png");
    for (int i = 3; i < argc; ++i) {
        bool ok = false;
        const int size = QString::fromLocal8Bit(argv[i]).toInt(&ok);
        // Stops at the first bad size; PNGs already written for earlier sizes stay on disk.
        if (!ok || size <= 0) {
            std::fprintf(stderr, "nidarel_iconrender: %s is not a size\n", argv[i]);
            return 2;
        }
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        // The image starts transparent so that parts the SVG leaves unpainted keep alpha 0.
        // render() without bounds scales the drawing to the whole square.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
        painter.end();
        const QString folder = QStringLiteral("%1/%2x%2").arg(QString::fromLocal8Bit(argv[2])).arg(size);
        // mkpath also succeeds when the folder already exists, so a rerun overwrites the PNGs in
        // place.
        if (!QDir().mkpath(folder) || !image.save(folder + QLatin1Char('/') + name, "PNG")) {
            std::fprintf(stderr, "nidarel_iconrender: cannot write %s\n", qPrintable(folder + '/' + name));
            return 1;
        }
    }
    return 0;
}
