// The lower reference for the settings program's start-up: a bare Qt window
// that shows maximised and paints once, with no text; prints "painted NS
// RSS_KB" and ends.
#include "StartupApplication.h"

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
    bench::StartupApplication application(argc, argv);
    PaintOnceWindow window;
    window.setGeometry(window.screen()->availableGeometry());
    window.showMaximized();

    application.reportWhenPainted([&] { return window.painted(); });
    return QApplication::exec();
}
