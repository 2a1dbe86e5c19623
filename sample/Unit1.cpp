#include "Unit1.h"

#include "AccessibleRole.h"
#include "Announcer.h"
#include "Canvas.h"
#include "Color.h"
#include "DriverDiagnosis.h"
#include "Fonts.h"
#include "ORVANE.h"
#include "TPaintBox.h"
#include "Tag.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

std::uint32_t CardIndex = kNoCard;

namespace {

const QString kDesignSans = QStringLiteral("MS Sans Serif");
const QString kSegoe = QStringLiteral("Segoe UI");
constexpr int kFontPixels = 11;

// LVTTL line → its bit in the data register (two lines of each 4-bit group).
constexpr std::array<int, 4> kLvttlBit{0, 1, 4, 5};
constexpr std::array<int, 4> kLvttlPin{10, 11, 28, 29};

struct InputRow {
    const char* text;
    int top;
};
constexpr std::array<InputRow, 16> kInputRows{{
    {"IN 0 [pins 8 && 27]", 16},
    {"IN 1 [pins 7 && 26]", 32},
    {"IN 2 [pins 6 && 25]", 48},
    {"IN 3 [pins 5 && 24]", 64},
    {"IN 4 [pins 4 && 23]", 80},
    {"IN 5 [pins 3 && 22]", 96},
    {"IN 6 [pins 2 && 21]", 112},
    {"IN 7 [pins 1 && 20]", 128},
    {"IN 8 [pins 19 && 37]", 160},
    {"IN 9 [pins 18 && 36]", 176},
    {"IN 10 [pins 17 && 35]", 192},
    {"IN 11 [pins 16 && 34]", 208},
    {"IN 12 [pins 15 && 33]", 224},
    {"IN 13 [pins 14 && 32]", 240},
    {"IN 14 [pins 13 && 31]", 256},
    {"IN 15 [pins 12 && 30]", 272},
}};

// Caption text as shown: "&&" is one "&", a single "&" only marks an accelerator.
QString shownText(const QString& caption) {
    QString shown;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size())
            ++i;
        shown += caption[i];
    }
    return shown;
}

// A panel is heard by its caption, as a group of the controls on it.
QFrame* createPanel(QWidget* parent, const char* name, const QRect& geometry,
                    const QString& caption) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(QLatin1String(name));
    panel->setAccessibleName(caption);
    a11y::setAccessibleRole(panel, QAccessible::Grouping);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(1);
    panel->setGeometry(geometry);
    return panel;
}

// How wide `text` is drawn at `ratio` device pixels per pixel, in pixels: the
// face is rendered at the device size, whose hinting can make it wider.
qreal drawnWidth(QFont font, const QString& text, qreal ratio) {
    font.setPointSizeF(font.pixelSize() * ratio * 0.75); // 0.75 pt a pixel at 96 dpi
    return QFontMetricsF(font).horizontalAdvance(text) / ratio;
}

// Sets the label's letters closer as far as its text needs to fit in `room`
// pixels. (A face of a whole number of pixels narrows only by whole pixels a
// letter when stretched: far too much, or not at all.)
void fitOnScreen(QLabel* label, int room, qreal ratio) {
    QFont font = label->font();
    for (int spacing = 99; spacing >= 80 && drawnWidth(font, label->text(), ratio) > room;
         --spacing)
        font.setLetterSpacing(QFont::PercentageSpacing, spacing);
    if (font != label->font())
        label->setFont(font);
}

QLabel* createLabel(QWidget* parent, const QString& caption, const QFont& font, int left, int top,
                    int width = -1) {
    auto* label = new QLabel(shownText(caption), parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->move(left, top);
    // Sizes itself to its text; a label with a design width keeps at least
    // that, but is never cut short where the substitute face runs wider.
    const int textWidth = label->fontMetrics().horizontalAdvance(label->text());
    width = std::max(width, textWidth);
    if (parent) {
        // Where the face runs wider than the design's (a substitute, or a
        // high-density screen, which draws it wider than it measures here),
        // it is narrowed as far as the text needs to end two pixels clear of
        // the panel's frame, whole.
        const int room = parent->contentsRect().right() - 1 - left;
        fitOnScreen(label, room, label->devicePixelRatio());
        width = std::min(width, room);
    }
    label->resize(width, 13);
    return label;
}

// The caption is only "1" or "0"; the accessible name says what the button does.
QPushButton* createLineButton(QWidget* parent, const char* text, const QString& action, int left,
                              int top, int tag) {
    auto* button = new QPushButton(QLatin1String(text), parent);
    button->setAccessibleName(action);
    button->setFont(tk::designFont(kSegoe, kFontPixels, true));
    button->setAutoDefault(false);
    button->setGeometry(left, top, 17, 17);
    tk::setTag(button, tag);
    return button;
}

TSpeedButton* createSpeedButton(QWidget* parent, const QString& name, const char* text, int left,
                                int group) {
    auto* button = new TSpeedButton(parent);
    button->setObjectName(name);
    button->setText(QLatin1String(text));
    // Both groups have the same two captions: the name says which group.
    button->setAccessibleName(QStringLiteral("Group %1: %2").arg(group).arg(button->text()));
    button->setGeometry(left, 56, 75, 25);
    button->SetGroupIndex(group + 1); // the two buttons of a group are a pair
    return button;
}

void showMessageBox(const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QCoreApplication::applicationName(), text,
                    QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText); // keeps both blanks before "The"
    box.exec();
}

} // namespace

TForm1::TForm1(QWidget* parent, ShowMessageFn showMessage)
    : QWidget(parent), m_showMessage(showMessage ? std::move(showMessage) : showMessageBox) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Tarvik Family Sample Program"));
    // The client area that an outer size of 362 × 361 leaves inside a sizeable
    // frame; the window manager adds its own frame around it.
    resize(346, 322);
    setFont(tk::designFont(kDesignSans, kFontPixels));
    QPalette face = palette();
    face.setColor(QPalette::Window, tk::toQColor(clBtnFace));
    face.setColor(QPalette::WindowText, tk::toQColor(clWindowText));
    setPalette(face);
    setAutoFillBackground(true);
    a11y::setAccessibleRole(this, QAccessible::Window);

    createGroupPanel(0);
    createGroupPanel(1);
    createIsolatedInputPanel();
    // Tab visits the eight line buttons group by group, then the direction
    // buttons, so a keyboard reaches everything a mouse can.
    QList<QWidget*> order;
    for (int line = 0; line < 4; ++line)
        order << lvttlSetButton[line] << lvttlClearButton[line];
    for (int group = 0; group < 2; ++group)
        order << IOGroupOutputButton[group] << IOGroupInputButton[group];
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);

    InputReadTimer = new QTimer(this);
    InputReadTimer->setObjectName(QStringLiteral("InputReadTimer"));
    InputReadTimer->setInterval(1000);
    connect(InputReadTimer, &QTimer::timeout, this,
            [this] { InputReadTimerTimer(InputReadTimer); });

    FormCreate(this);
}

TForm1::~TForm1() = default;

void TForm1::createGroupPanel(int group) {
    const QString caption = QStringLiteral("LVTTL I/O Group %1").arg(group);
    QFrame* panel = createPanel(this, group == 0 ? "IOGroupPanel0" : "ioGroupPanel1",
                                QRect(168, group == 0 ? 10 : 106, 169, 92), caption);
    (group == 0 ? IOGroupPanel0 : ioGroupPanel1) = panel;
    const QFont windowFont = font();
    const QFont segoe = tk::designFont(kSegoe, kFontPixels);

    createLabel(panel, caption, windowFont, 4, 1, 93);
    for (int row = 0; row < 2; ++row) {
        const int line = group * 2 + row;
        const int top = 16 + row * 16;
        const int bit = kLvttlBit[line];
        const QString lineName = QStringLiteral("LVTTL %1").arg(line);
        lvttlSetButton[line] =
            createLineButton(panel, "1", lineName + QStringLiteral(": set to 1"), 8, top, bit);
        connect(lvttlSetButton[line], &QPushButton::clicked, this,
                [this, line] { lvttlSetButtonClick(lvttlSetButton[line]); });
        lvttlPaintBox[line] =
            createLamp(panel, 37, top, bit, QStringLiteral("lvttlPaintBox%1").arg(line),
                       &TForm1::lvttlPaintBoxPaint);
        lvttlPaintBox[line]->setAccessibleName(QStringLiteral("LVTTL %1: 0").arg(line));
        lvttlClearButton[line] =
            createLineButton(panel, "0", lineName + QStringLiteral(": clear to 0"), 64, top, bit);
        connect(lvttlClearButton[line], &QPushButton::clicked, this,
                [this, line] { lvttlClearButtonClick(lvttlClearButton[line]); });
        createLabel(panel, QStringLiteral("LVTTL %1 / Pin %2").arg(line).arg(kLvttlPin[line]),
                    segoe, 88, top, 76);
    }

    IOGroupOutputButton[group] = createSpeedButton(
        panel, QStringLiteral("IOGroupOutputButton%1").arg(group), "Set as Output", 8, group);
    IOGroupInputButton[group] = createSpeedButton(
        panel, QStringLiteral("IOGroupInputButton%1").arg(group), "Set As Input", 88, group);
    IOGroupInputButton[group]->setChecked(true);
    auto* announcer = new a11y::Announcer(panel);
    for (TSpeedButton* button : {IOGroupOutputButton[group], IOGroupInputButton[group]}) {
        button->setAnnouncer(announcer);
        connect(button, &QToolButton::clicked, this,
                [this, button] { IOGroupOutputButtonClick(button); });
    }
}

void TForm1::createIsolatedInputPanel() {
    const QString caption = QStringLiteral("Isolated Inputs");
    IsolatedInputPanel = createPanel(this, "IsolatedInputPanel", QRect(8, 10, 153, 303), caption);
    createLabel(IsolatedInputPanel, caption, font(), 4, 1, 69);
    const QFont segoe = tk::designFont(kSegoe, kFontPixels);
    for (int n = 0; n < 16; ++n) {
        const int top = kInputRows[n].top;
        IIPaintBox[n] = createLamp(IsolatedInputPanel, 8, top, n,
                                   QStringLiteral("IIPaintBox%1").arg(n), &TForm1::IIPaintBoxPaint);
        IIPaintBox[n]->setAccessibleName(QStringLiteral("IN %1: 0").arg(n));
        IILabel[n] =
            createLabel(IsolatedInputPanel, QLatin1String(kInputRows[n].text), segoe, 40, top);
    }
}

TPaintBox* TForm1::createLamp(QWidget* parent, int left, int top, int tag, const QString& name,
                              void (TForm1::*paint)(QObject*)) {
    auto* box = new TPaintBox(parent);
    box->setObjectName(name);
    box->setGeometry(left, top, 17, 17);
    box->setFont(tk::designFont(kSegoe, kFontPixels));
    box->SetFontColor(clWhite);
    // A lamp reads as an indicator whose name carries the state it shows.
    a11y::setAccessibleRole(box, QAccessible::Indicator);
    tk::setTag(box, tag);
    box->OnPaint = [this, paint](QObject* sender) { (this->*paint)(sender); };
    return box;
}

void TForm1::FormCreate(QObject*) {
    const std::uint32_t count = GetNumCards();
    const QString expects = QStringLiteral(
        "This Tarvik Family sample expects a single Tarvik Family device to be installed, but ");
    if (count == 0)
        m_showMessage(expects + QStringLiteral("Zero (0) were detected. ") + whereToLook() +
                      QStringLiteral("  The sample's GUI will now open, but will be "
                                     "non-functional."));
    else if (count > 1)
        m_showMessage(expects + QString::number(count) +
                      QStringLiteral(" were detected. Using first device."));
    CardIndex = count > 0 ? 0 : kNoCard;
    InputReadTimer->start();
}

// What the person can check: the driver's own reason where it gives one (a
// tool of another system would be no help here), else the usual advice.
QString TForm1::whereToLook() {
    const QString reason = DriverDiagnosis::noCardReason();
    if (reason.isEmpty())
        return QStringLiteral("Check Device Manager for issues.");
    return QStringLiteral("The driver library reports: %1. Check the simulated card's state "
                          "file; orvane-sim status reports on it.")
        .arg(reason);
}

void TForm1::InputReadTimerTimer(QObject*) {
    if (CardIndex == kNoCard)
        return;
    const std::uint16_t previousInputs = m_inputs;
    const std::uint8_t previousLvttl = m_lvttl;
    m_inputs = RelInPort(CardIndex, 0);
    m_lvttl = RelInPortB(CardIndex, 16);
    showInputs(previousInputs);
    showLvttl(previousLvttl);
}

// Repaints the lamps whose state changed; the others already show it.
void TForm1::showInputs(std::uint16_t previous) {
    for (int n = 0; n < 16; ++n) {
        const bool lit = m_inputs >> n & 1;
        if (lit == bool(previous >> n & 1))
            continue;
        IIPaintBox[n]->setAccessibleName(QStringLiteral("IN %1: %2").arg(n).arg(int(lit)));
        IIPaintBox[n]->update();
    }
}

void TForm1::showLvttl(std::uint8_t previous) {
    for (int line = 0; line < 4; ++line) {
        const int bit = kLvttlBit[line];
        const bool lit = m_lvttl >> bit & 1;
        if (lit == bool(previous >> bit & 1))
            continue;
        lvttlPaintBox[line]->setAccessibleName(
            QStringLiteral("LVTTL %1: %2").arg(line).arg(int(lit)));
        lvttlPaintBox[line]->update();
    }
}

void TForm1::IOGroupOutputButtonClick(QObject*) {
    if (CardIndex == kNoCard)
        return;
    const std::uint8_t directions = (IOGroupOutputButton[0]->isChecked() ? 1 : 0) |
                                    (IOGroupOutputButton[1]->isChecked() ? 2 : 0);
    RelOutPortB(CardIndex, 17, directions);
}

void TForm1::lvttlSetButtonClick(QObject* Sender) {
    writeLvttl(Sender, true);
}

void TForm1::lvttlClearButtonClick(QObject* Sender) {
    writeLvttl(Sender, false);
}

void TForm1::writeLvttl(QObject* Sender, bool set) {
    const std::uint8_t mask = std::uint8_t(1u << tk::tag(Sender));
    const std::uint8_t value = set ? std::uint8_t(m_lvttl | mask) : std::uint8_t(m_lvttl & ~mask);
    if (CardIndex != kNoCard)
        RelOutPortB(0, 16, value);
    // The next click starts from what was written, so two clicks within one
    // poll both land; the poll still reads the register back. Without a card
    // the lamps simulate the lines.
    const std::uint8_t previous = m_lvttl;
    m_lvttl = value;
    showLvttl(previous);
}

void TForm1::IIPaintBoxPaint(QObject* Sender) {
    auto* box = static_cast<TPaintBox*>(Sender);
    drawLamp(box, m_inputs >> tk::tag(box) & 1);
}

void TForm1::lvttlPaintBoxPaint(QObject* Sender) {
    auto* box = static_cast<TPaintBox*>(Sender);
    drawLamp(box, m_lvttl >> tk::tag(box) & 1);
}

// A lit lamp is green with "1"; an unlit one has the fill "no colour", which
// here leaves the panel's face showing inside the outline and behind the "0".
void TForm1::drawLamp(TPaintBox* box, bool lit) const {
    QPainter& painter = *box->Canvas();
    // The whole box, also when only part of it is being repainted, so an
    // exposed corner never draws a shrunken lamp.
    const int left = 0, top = 0, right = box->width(), bottom = box->height();
    const TColor fill = lit ? clGreen : clNone;

    tk::Canvas canvas(painter);
    canvas.setPen(clBtnShadow);
    canvas.setBrush(fill);
    canvas.roundRect(left + 1, top + 1, right - 1, bottom - 1, 8, 8);

    const QString text = lit ? QStringLiteral("1") : QStringLiteral("0");
    // Crisp like the outline: an antialiased white digit blurs into the fill.
    QFont font = box->font();
    font.setStyleStrategy(QFont::NoAntialias);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const int w = metrics.horizontalAdvance(text);
    const int h = metrics.height();
    const int x = (left + right) / 2 - w / 2 + 1;
    const int y = (top + bottom) / 2 - h / 2 - 1;
    if (const QColor background = tk::toQColor(fill); background.isValid())
        painter.fillRect(x, y, w, h, background);
    painter.setPen(tk::toQColor(box->FontColor()));
    painter.drawText(x, y + metrics.ascent(), text);
}
