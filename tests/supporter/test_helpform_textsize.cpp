// The help window grows with the desktop's text size: the same lines of help
// show at 96 dpi and at larger font DPIs or scale factors. The process runs
// once per text size (QT_FONT_DPI, QT_SCALE_FACTOR), on a 1920 x 1080 screen.
#include "THelpForm.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QMainWindow>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

class TestHelpFormTextSize : public QObject {
    Q_OBJECT
private slots:
    void textSizedScreen_data();
    void textSizedScreen();
    void firstParagraphsShowWithoutScrolling();
    void keptWholeOnTheMonitor();
};

void TestHelpFormTextSize::textSizedScreen_data() {
    QTest::addColumn<QSize>("logical");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<qreal>("dpi");
    QTest::addColumn<QSize>("sized");
    QTest::newRow("96 dpi, ratio 1: the screen")
        << QSize(1920, 1080) << 1.0 << 96.0 << QSize(1920, 1080);
    QTest::newRow("ratio 1.5: its device pixels")
        << QSize(1280, 720) << 1.5 << 96.0 << QSize(1920, 1080);
    QTest::newRow("ratio 1.25") << QSize(1536, 864) << 1.25 << 96.0 << QSize(1920, 1080);
    QTest::newRow("144 dpi fonts without scaling")
        << QSize(1920, 1080) << 1.0 << 144.0 << QSize(2880, 1620);
    QTest::newRow("ratio 2 and 120 dpi") << QSize(1280, 1024) << 2.0 << 120.0 << QSize(3200, 2560);
}

void TestHelpFormTextSize::textSizedScreen() {
    QFETCH(QSize, logical);
    QFETCH(qreal, ratio);
    QFETCH(qreal, dpi);
    QFETCH(QSize, sized);
    QCOMPARE(THelpForm::textSizedScreen(logical, ratio, dpi), sized);
}

void TestHelpFormTextSize::firstParagraphsShowWithoutScrolling() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    qInfo("screen %dx%d, ratio %.2f, font dpi %.0f", screen->geometry().width(),
          screen->geometry().height(), screen->devicePixelRatio(), screen->logicalDotsPerInch());
    QMainWindow main;
    main.setGeometry(screen->availableGeometry().adjusted(20, 40, -20, -20));
    main.show();
    THelpForm form(&main, THelpForm::helpText(QStringLiteral("Velmora"),
                                              QStringLiteral("Tarvik-16"), false, false, false));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(screen->availableGeometry().contains(form.frameGeometry()));

    // What a reader sees first at 96 dpi on this screen: the heading, the
    // introduction and the yellow and blue circles' lines, down to "product
    // family.", with the view at its top.
    QTextEdit* rich = form.HelpRich;
    QCOMPARE(rich->verticalScrollBar()->value(), 0);
    const QTextDocument* document = rich->document();
    const QTextBlock blue =
        document->find(QStringLiteral("features of the product family")).block();
    QVERIFY(blue.isValid());
    const qreal bottom = document->documentLayout()->blockBoundingRect(blue).bottom();
    QVERIFY2(bottom <= rich->viewport()->height(),
             qPrintable(QStringLiteral("the blue circles' lines end at %1, the view is %2 high")
                            .arg(bottom)
                            .arg(rich->viewport()->height())));
}

// On a small monitor (its own runs: a 1024 x 600 screen at font DPI 144, and
// one 300 wide, narrower than the window, and tall), the window still stands
// whole on it, frame included.
void TestHelpFormTextSize::keptWholeOnTheMonitor() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen->availableGeometry();
    qInfo("screen %dx%d, ratio %.2f, font dpi %.0f", screen->geometry().width(),
          screen->geometry().height(), screen->devicePixelRatio(), screen->logicalDotsPerInch());
    QMainWindow main;
    main.setGeometry(area.adjusted(20, 40, -20, -20));
    main.show();
    THelpForm form(&main, THelpForm::helpText(QStringLiteral("Velmora"),
                                              QStringLiteral("Tarvik-16"), false, false, false));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    qInfo("help window %dx%d", form.frameGeometry().width(), form.frameGeometry().height());
    QVERIFY2(area.contains(form.frameGeometry()),
             qPrintable(QStringLiteral("the help window stands at %1,%2 %3x%4 on %5x%6")
                            .arg(form.frameGeometry().x())
                            .arg(form.frameGeometry().y())
                            .arg(form.frameGeometry().width())
                            .arg(form.frameGeometry().height())
                            .arg(area.width())
                            .arg(area.height())));
}

QTEST_MAIN(TestHelpFormTextSize)
#include "test_helpform_textsize.moc"
