// The fair baseline for hovering on the settings program's filter hot spot: a
// plain Qt program written the ordinary way. Its main window shows the board
// photograph; entering the rectangle of the left filter hot spot shows a tool
// window built at start, of the popup's size and with the filter page's
// widgets in their places: sixteen check boxes, a three-state box, four
// labels, sixteen jumper drawings (painted directly, each time), a memo,
// three buttons and a status bar. Timed as bench_hover is (HoverTiming).
#include "BoardPhoto.h"
#include "HoverTiming.h"

#include <QBuffer>
#include <QCheckBox>
#include <QEnterEvent>
#include <QImageReader>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QVBoxLayout>

#include <cstdio>

namespace {

// The filter page's size and the photograph's rectangle of the left hot spot.
constexpr QSize kPopupSize(216, 414);
constexpr QRect kHotSpot(0, 192, 40, 145);

// A two-pin jumper as an ordinary program draws it: a grey base, two pins.
class Jumper : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().window());
        painter.setPen(Qt::black);
        painter.setBrush(Qt::gray);
        painter.drawRoundedRect(rect().adjusted(1, 1, -1, -1), height() / 2, height() / 2);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::yellow);
        painter.drawEllipse(QPoint(10, height() / 2), 3, 3);
        painter.drawEllipse(QPoint(width() - 10, height() / 2), 3, 3);
    }
};

class FilterWindow : public QWidget {
public:
    explicit FilterWindow(QWidget* owner) : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint) {
        setWindowTitle(QStringLiteral("Manual Filter Selection"));
        resize(kPopupSize);
        const struct {
            int left, top;
            const char* caption;
        } labels[] = {{168, 80, "FLT0"}, {168, 224, "FLT7"}, {0, 80, "FLT8"}, {0, 224, "FLT15"}};
        for (const auto& label : labels) {
            auto* text = new QLabel(QLatin1String(label.caption), this);
            text->setAlignment(Qt::AlignCenter);
            text->setGeometry(label.left, label.top, 48, 17);
        }
        for (int i = 0; i < 16; ++i)
            (new Jumper(this))->setGeometry(i < 8 ? 176 : 8, 96 + 16 * (i % 8), 32, 16);
        for (int i = 0; i < 16; ++i) {
            auto* box = new QCheckBox(QStringLiteral("Filter %1").arg(i), this);
            box->setGeometry(80, (i < 8 ? 8 : 144) + 16 * (i % 8), 73, 17);
        }
        auto* all = new QCheckBox(QStringLiteral("Filter All"), this);
        all->setTristate(true);
        all->setGeometry(80, 280, 73, 17);
        auto* memo = new QPlainTextEdit(this);
        memo->setReadOnly(true);
        memo->setPlainText(QStringLiteral(
            "Select which manual filters to enable, then set the filter jumpers to match."));
        memo->setGeometry(6, 306, 204, 58);
        const char* captions[] = {"Previous", "Next", "Done"};
        for (int i = 0; i < 3; ++i)
            (new QPushButton(QLatin1String(captions[i]), this))
                ->setGeometry(6 + i * 73, 370, 58, 25);
        (new QStatusBar(this))->setGeometry(0, 395, 216, 19);
    }
};

class HotSpot : public QWidget {
public:
    HotSpot(QWidget* parent, QWidget* window) : QWidget(parent), m_window(window) {
        setGeometry(kHotSpot);
    }

protected:
    void enterEvent(QEnterEvent*) override {
        m_window->show();
        m_window->raise();
        m_window->activateWindow();
    }

private:
    QWidget* m_window;
};

class PhotoView : public QWidget {
public:
    explicit PhotoView(QImage photo) : m_photo(std::move(photo)) { setFixedSize(m_photo.size()); }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(0, 0, m_photo); }

private:
    QImage m_photo;
};

} // namespace

int main(int argc, char* argv[]) {
    bench::HoverApplication application(argc, argv);
    bench::parkPointer();
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Setup"));
    auto* client = new QWidget;
    auto* layout = new QVBoxLayout(client);
    QByteArray jpeg = boardPhotoSequentialJpeg();
    QBuffer buffer(&jpeg);
    QImageReader reader(&buffer, "jpeg");
    auto* photo = new PhotoView(reader.read());
    layout->addWidget(photo, 1, Qt::AlignCenter);
    window.setCentralWidget(client);
    FilterWindow filters(&window);
    auto* hotSpot = new HotSpot(photo, &filters);
    window.setGeometry(window.screen()->availableGeometry());
    window.showMaximized();
    if (!bench::processUntil([photo] { return photo->isVisible() && photo->width() > 0; }, 10000)) {
        std::fprintf(stderr, "the photograph was not shown\n");
        return 1;
    }
    bench::processUntil([] { return false; }, 400);
    // Where the settings program puts its popup: the page's place on the
    // main window, taken as a screen position.
    filters.move(photo->pos() + QPoint(328 - 150, 192 - 74));
    bench::HoverSubject subject;
    subject.hotSpot = hotSpot;
    subject.inside = QPoint(20, 72);
    subject.away = window.mapToGlobal(QPoint(window.width() - 2, window.height() - 2));
    subject.opened = [&filters]() -> QWidget* { return &filters; };
    subject.close = [&filters] { filters.close(); };
    return application.reportHover(subject);
}
