// How large a popup is and where its parts stand, as values: its page (or
// none), the memo's height and the window system's frame in, sizes and
// rectangles out.
#include "PopupLayout.h"

#include <QTest>

#include <optional>

using Page = std::optional<QSize>;
// Qt has to know this type before a test table can hold it in a column. An empty Page stands for a
// popup without a page.
Q_DECLARE_METATYPE(Page)

class TestPopupLayout : public QObject {
    Q_OBJECT
private slots:
    void sizes_data();
    void sizes();
    void parts_data();
    void parts();
};

namespace {
// Adds 8 to a width and 27 to a height.
const QMargins kFrame(4, 23, 4, 4); // a window manager's: borders and a title bar
}

void TestPopupLayout::sizes_data() {
    QTest::addColumn<Page>("page");
    QTest::addColumn<int>("memoHeight");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QSize>("client");
    QTest::newRow("no page: its outer size, frame included")
        << Page() << 58 << kFrame << QSize(186, 114);
    QTest::newRow("no page, no frame") << Page() << 58 << QMargins() << QSize(194, 141);
    // Page, 1-pixel gap, memo, 6 pixels, buttons (25), status bar (19).
    QTest::newRow("a page larger than the minimum")
        << Page(QSize(300, 200)) << 58 << kFrame << QSize(300, 309);
    // The parts need 9 + 1 + 20 + 6 + 25 + 19 = 80, or 107 with the frame. The outer height is
    // raised to 122, which leaves 95 for the client; the outer width goes from 108 to 194, which
    // leaves 186.
    QTest::newRow("a page below the minimum: grown to it, frame included")
        << Page(QSize(100, 9)) << 20 << kFrame << QSize(186, 95);
    QTest::newRow("a page below the minimum, no frame")
        << Page(QSize(100, 9)) << 20 << QMargins() << QSize(194, 122);
    // 180 + 8 = 188 falls short of the outer 194, so the client becomes 186 wide. Each axis is
    // raised on its own.
    QTest::newRow("narrow only: the width grows, the height stays")
        << Page(QSize(180, 200)) << 58 << kFrame << QSize(186, 309);
    QTest::newRow("a memo of its own height")
        << Page(QSize(300, 200)) << 100 << kFrame << QSize(300, 351);
}

void TestPopupLayout::sizes() {
    QFETCH(Page, page);
    QFETCH(int, memoHeight);
    QFETCH(QMargins, frame);
    QFETCH(QSize, client);
    const QSize wanted = PopupLayout::wanted(page, memoHeight, frame);
    QCOMPARE(PopupLayout::client(wanted, frame), client);
    // The minimum holds for the outer size, so the frame is put back first: 186 × 95 becomes 194 ×
    // 122.
    const QSize outer = client.grownBy(frame);
    QVERIFY(outer.width() >= PopupLayout::kMinimumWidth);
    QVERIFY(outer.height() >= PopupLayout::kMinimumHeight);
    // Grown only where the page wanted less than the minimum.
    QVERIFY(client.width() >= wanted.width() && client.height() >= wanted.height());
}

void TestPopupLayout::parts_data() {
    QTest::addColumn<QSize>("client");
    QTest::addColumn<int>("memoHeight");
    QTest::addColumn<QRect>("previous");
    QTest::addColumn<QRect>("next");
    QTest::addColumn<QRect>("done");
    QTest::addColumn<QRect>("memo");
    QTest::addColumn<QRect>("status");
    // Worked from the bottom up: status bar at 114 - 19 = 95, buttons at 95 - 25 = 70, memo at 70
    // - 6 - 58 = 6.
    QTest::newRow("the smallest") << QSize(186, 114) << 58 << QRect(6, 70, 58, 25)
                                  << QRect(64, 70, 58, 25) << QRect(122, 70, 58, 25)
                                  << QRect(6, 6, 174, 58) << QRect(0, 95, 186, 19);
    QTest::newRow("below a page 200 high")
        << QSize(300, 309) << 58 << QRect(6, 265, 58, 25) << QRect(121, 265, 58, 25)
        << QRect(236, 265, 58, 25) << QRect(6, 201, 288, 58) << QRect(0, 290, 300, 19);
    // (301 - 58) / 2 is 121.5 and rounds down to 121, while Done and the memo's right edge follow
    // the extra pixel.
    QTest::newRow("an odd width centres Next to the left")
        << QSize(301, 309) << 58 << QRect(6, 265, 58, 25) << QRect(121, 265, 58, 25)
        << QRect(237, 265, 58, 25) << QRect(6, 201, 289, 58) << QRect(0, 290, 301, 19);
}

void TestPopupLayout::parts() {
    QFETCH(QSize, client);
    QFETCH(int, memoHeight);
    const PopupLayout layout(client, memoHeight);
    // QTEST fetches the expected value from the named column itself, so these columns need no
    // QFETCH.
    QTEST(layout.previous(), "previous");
    QTEST(layout.next(), "next");
    QTEST(layout.done(), "done");
    QTEST(layout.memo(), "memo");
    QTEST(layout.status(), "status");
    // Stacked without gaps or overlaps: memo, 6 pixels, buttons, status bar at the bottom.
    QCOMPARE(layout.memo().bottom() + 1 + 6, layout.done().top());
    // QRect::bottom() is the last row inside the rectangle, hence the + 1.
    QCOMPARE(layout.status().bottom() + 1, client.height());
    QVERIFY(!layout.done().intersects(layout.status()));
}

QTEST_APPLESS_MAIN(TestPopupLayout)
#include "test_popuplayout.moc"
