// The fair reference for the settings program's start-up: a plain Qt program
// that shows what the settings program's first frame shows, written the
// ordinary way: a maximised "Setup" window with a menu bar of three menus, two
// lines of text in the design face (the Tahoma that the program uses for its
// design fonts) and the board photograph, read with QImageReader from the same
// bytes that the program decodes. Prints "painted NS RSS_KB" and ends.
#include "BoardPhoto.h"
#include "StartupApplication.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QImageReader>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

namespace {

class PhotoView : public QWidget {
public:
    explicit PhotoView(QImage photo) : m_photo(std::move(photo)) { setMinimumSize(m_photo.size()); }
    bool painted() const { return m_painted; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage((width() - m_photo.width()) / 2, (height() - m_photo.height()) / 2,
                          m_photo);
        m_painted = true;
    }

private:
    QImage m_photo;
    bool m_painted = false;
};

QFont designFace(int pixelSize, bool bold) {
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

} // namespace

int main(int argc, char* argv[]) {
    bench::StartupApplication application(argc, argv);
    QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/wine/fonts/tahoma.ttf"));
    QApplication::setFont(designFace(11, false));

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Setup"));
    QMenuBar* menus = window.menuBar();
    menus->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("&Exit"));
    menus->addMenu(QStringLiteral("&Settings"))
        ->addAction(QStringLiteral("Manual &Filter Selection"));
    QMenu* help = menus->addMenu(QStringLiteral("&Help"));
    help->addAction(QStringLiteral("H&ow to use this program"));
    help->addAction(QStringLiteral("&Technical Support"));

    auto* client = new QWidget;
    client->setAutoFillBackground(true);
    QPalette white = client->palette();
    white.setColor(QPalette::Window, Qt::white);
    client->setPalette(white);
    auto* layout = new QVBoxLayout(client);
    auto* title = new QLabel(QStringLiteral("Tarvik-16 Settings Program"));
    title->setFont(designFace(24, true));
    title->setAlignment(Qt::AlignHCenter);
    layout->addWidget(title);
    auto* line = new QLabel(QStringLiteral("Manual Filter Selection"));
    line->setAlignment(Qt::AlignHCenter);
    layout->addWidget(line);
    QByteArray jpeg = boardPhotoSequentialJpeg();
    QBuffer buffer(&jpeg);
    QImageReader reader(&buffer, "jpeg");
    auto* photo = new PhotoView(reader.read());
    layout->addWidget(photo, 1);
    window.setCentralWidget(client);

    window.setGeometry(window.screen()->availableGeometry());
    window.showMaximized();

    application.reportWhenPainted([&] { return photo->painted(); });
    return QApplication::exec();
}
