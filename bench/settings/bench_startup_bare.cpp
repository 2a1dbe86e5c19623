// The reference for the settings program's start-up: a bare Qt window that
// shows maximised and paints once; prints "painted NS" (wall clock) and ends.
#include "WallClock.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QWidget>

namespace {

class PaintOnceWindow : public QWidget {
public:
    bool painted() const { return m_painted; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), Qt::white);
        m_painted = true;
    }

private:
    bool m_painted = false;
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    PaintOnceWindow window;
    window.setGeometry(window.screen()->availableGeometry());
    window.showMaximized();

    bench::reportWhenPainted([&] { return window.painted(); });
    return QApplication::exec();
}
