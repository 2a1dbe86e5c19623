// draw-board: draws the Tarvik-16 board photograph and writes it as the
// progressive JPEG the settings program shows.
//
//   QT_QPA_PLATFORM=offscreen draw-board OUTPUT.jpg [PREVIEW.png]

#include "BoardDrawing.h"
#include "JpegFileWriter.h"
#include "PhotoFinish.h"
#include "SrgbIccProfile.h"

#include <QGuiApplication>
#include <QSaveFile>
#include <QTextStream>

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

    const QImage photo = PhotoFinish(kSeed).apply(BoardDrawing(kSeed).render());
    const QByteArray jpeg = JpegFileWriter(kQuality, SrgbIccProfile::bytes()).encode(photo);

    QSaveFile out(args[1]);
    if (!out.open(QIODevice::WriteOnly) || out.write(jpeg) != jpeg.size() || !out.commit()) {
        err << "draw-board: cannot write " << args[1] << ": " << out.errorString() << "\n";
        return 1;
    }
    if (args.size() == 3 && !photo.save(args[2], "PNG")) {
        err << "draw-board: cannot write " << args[2] << "\n";
        return 1;
    }
    return 0;
}
