// draw-board: draws the Tarvik-16 board photograph and writes it as the
// progressive JPEG the settings program shows, and beside it, as
// OUTPUT@2x.jpg, the same scene at twice the size for high-density screens.
//
//   QT_QPA_PLATFORM=offscreen draw-board OUTPUT.jpg [PREVIEW.png]

#include "BoardDrawing.h"
#include "JpegFileWriter.h"
#include "PhotoFinish.h"
#include "SrgbIccProfile.h"

#include <QGuiApplication>
#include <QSaveFile>
#include <QTextStream>

#include <utility>

namespace {
constexpr quint64 kSeed = 0x7A4B16;
constexpr int kQuality = 90;
} // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream err(stderr);
    if (args.size() < 2 || args.size() > 3) {
        err << "usage: draw-board OUTPUT.jpg [PREVIEW.png]\n";
        return 2;
    }

    const QImage scene = BoardDrawing(kSeed).render();
    const PhotoFinish finish(kSeed);
    const QImage photo = finish.apply(scene);
    const JpegFileWriter writer(kQuality, SrgbIccProfile::bytes());
    QString doubled = args[1];
    doubled.insert(doubled.endsWith(QLatin1String(".jpg")) ? doubled.size() - 4 : doubled.size(),
                   QLatin1String("@2x"));
    for (const auto& [path, image] :
         {std::pair{args[1], photo}, {doubled, finish.apply(scene, 2)}}) {
        const QByteArray jpeg = writer.encode(image);
        QSaveFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(jpeg) != jpeg.size() || !out.commit()) {
            err << "draw-board: cannot write " << path << ": " << out.errorString() << "\n";
            return 1;
        }
    }
    if (args.size() == 3 && !photo.save(args[2], "PNG")) {
        err << "draw-board: cannot write " << args[2] << "\n";
        return 1;
    }
    return 0;
}
