#include "template.h"

#include "Announcer.h"
#include "BoardPhoto.h"
#include "CheckBox.h"
#include "Fonts.h"
#include "JpegDecoder.h"
#include "Tag.h"

#include "TSetupSupporter.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

namespace {

// ---------------------------------------------------------------------------
// The board page of the Tarvik-16, as data. Coordinates are pixels relative to
// the parent's client area at 96 dpi.
// ---------------------------------------------------------------------------

struct BoardContent {
    const char* name;
    QRect bounds;
    bool stretch;
    bool autoSize;
    const char* first;
    const char* accessibleName;
};

// The photograph fills the image at its own size; the image centres itself.
const BoardContent kBoard{"BoardImage1", {150, 74, 600, 435}, true,
                          false,         "FilterHighlight1",  "Tarvik-16 card"};

struct HighlightContent {
    const char* name;
    QRect bounds; // in photograph pixels
    THighlightType type;
    const char* title;
    const char* panel;
};

// The filter jumper headers at the left (filters 8 … 15) and right (0 … 7)
// edges share one title, type and panel, so they act as one group.
const HighlightContent kHighlights[] = {
    {"FilterHighlight1", {0, 192, 40, 145}, htSettings, "Manual &Filter Selection", "FilterPanel"},
    {"ConnectorHighlight", {64, 0, 465, 161}, htOptions, "&Connector", "ConnectorPanel"},
    {"FilterHighlight0",
     {560, 192, 40, 145},
     htSettings,
     "Manual &Filter Selection",
     "FilterPanel"},
};

struct PanelContent {
    const char* name;
    QRect bounds;
    QStringList lines;
};

const PanelContent kFilterPanel{
    "FilterPanel",
    {328, 192, 216, 305},
    {QStringLiteral("Select which manual filters to enable, then set the filter jumpers to match "
                    "the ones to the sides."),
     QString(),
     QStringLiteral("The filters reject input signals above 200 Hz. They're needed for AC inputs. "
                    "They're also useful with slow DC inputs in a noisy environment.")}};

const PanelContent kConnectorPanel{
    "ConnectorPanel",
    {328, 40, 194, 9},
    {QStringLiteral("All I/O signals are on the 37-pin male D-sub connector.")}};

// The filter page: filters 0 … 7 are the right-hand column of jumpers and
// 8 … 15 the left-hand one, mirroring the card, with the boxes between them.
struct FilterLabel {
    int left;
    int top;
    const char* caption;
};
constexpr FilterLabel kFilterLabels[] = {
    {168, 80, "FLT0"}, {168, 224, "FLT7"}, {0, 80, "FLT8"}, {0, 224, "FLT15"}};
constexpr QSize kFilterLabelSize{48, 17};
constexpr QSize kFilterCheckSize{73, 17};
constexpr QSize kFilterJumperSize{32, 16};
constexpr QPoint kFilterAllPosition{80, 280};

constexpr QPoint filterCheckPosition(int i) {
    return {80, i < 8 ? 8 + 16 * i : 144 + 16 * (i - 8)};
}
constexpr QPoint filterJumperPosition(int i) {
    return i < 8 ? QPoint(176, 96 + 16 * i) : QPoint(8, 96 + 16 * (i - 8));
}

// The setup supporter: which card and which maker the guide is about. No
// card-string provider: the program lists no cards and never loads the driver.
struct SupporterContent {
    const char* companyName;
    const char* cardNameA;
    const char* cardNameB;
    const char* callHow;
    quint8 channels;
    bool changeButtons;
    bool bSeries;
};

const SupporterContent kSetSup{
    "Velmora",
    "Tarvik-16",
    "Tarvik-16",
    "Monday through Friday from 8 a.m. to 5 p.m. (Central European Time) at +49 30 5550 1620",
    0,
    true,
    false};

// Components numbered past 9 take hexadecimal digits: FilterCheckA … FilterCheckF.
QString seriesName(const char* stem, int i) {
    return QLatin1String(stem) + QString::number(i, 16).toUpper();
}

} // namespace

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent), m_client(new QWidget(this)) {
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Setup"));
    setFont(tk::designFont(QStringLiteral("MS Sans Serif"), 11));
    setCentralWidget(m_client);
    m_client->setObjectName(QStringLiteral("MainFormClient"));
    QPalette white = m_client->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_client->setPalette(white);
    m_client->setAutoFillBackground(true);
    // Design bounds; the window opens maximised and never keeps them.
    setGeometry(351, 96, 831, 645);
    createContent();
}

void TMainForm::createContent() {
    createBoard();
    const auto createPanel = [this](const PanelContent& content) {
        auto* panel = new TRadioPanel(m_client);
        panel->setObjectName(QLatin1String(content.name));
        panel->setGeometry(content.bounds);
        panel->setBevelOuter(bvNone);
        panel->setLines(content.lines);
        return panel;
    };
    FilterPanel = createPanel(kFilterPanel);
    createFilterPage();
    ConnectorPanel = createPanel(kConnectorPanel);
    createMenu();
    createSupporter();

    // References between components, resolved once all of them exist.
    for (const HighlightContent& content : kHighlights) {
        auto* highlight = m_client->findChild<TBoardHighlight*>(QLatin1String(content.name));
        auto* panel = m_client->findChild<TRadioPanel*>(QLatin1String(content.panel));
        highlight->setRadioPanel(panel);
        panel->setAccessibleName(highlight->DisplayTitle()); // the page of that subject
    }
    BoardImage1->setFirst(m_client->findChild<TBoardHighlight*>(QLatin1String(kBoard.first)));
    BoardImage1->setMenu(menuBar());
}

void TMainForm::createSupporter() {
    SetSup = new TSetupSupporter(this);
    SetSup->setObjectName(QStringLiteral("SetSup"));
    SetSup->setCompanyName(QLatin1String(kSetSup.companyName));
    SetSup->setCardNameA(QLatin1String(kSetSup.cardNameA));
    SetSup->setCardNameB(QLatin1String(kSetSup.cardNameB));
    SetSup->setCallHow(QLatin1String(kSetSup.callHow));
    SetSup->setChannels(kSetSup.channels);
    SetSup->setChangeButtons(kSetSup.changeButtons);
    SetSup->setbSeries(kSetSup.bSeries);
}

void TMainForm::createBoard() {
    BoardImage1 = new TBoardImage(m_client);
    BoardImage1->setObjectName(QLatin1String(kBoard.name));
    BoardImage1->setAutoSize(kBoard.autoSize);
    BoardImage1->setGeometry(kBoard.bounds);
    BoardImage1->setStretch(kBoard.stretch);
    BoardImage1->setAccessibleName(QLatin1String(kBoard.accessibleName));
    const formats::JpegDecodeResult photo =
        formats::JpegDecoder().decode(boardPhotoSequentialJpeg());
    if (photo.ok())
        BoardImage1->setPicture(photo.image);
    else
        qWarning("The board photograph cannot be shown: %s", qPrintable(photo.error));
    BoardImage1->setHighDensityPicture([] {
        return formats::JpegDecoder().decode(boardPhotoJpeg2x()).image; // none if it fails
    });

    for (const HighlightContent& content : kHighlights) {
        auto* highlight = new TBoardHighlight(BoardImage1);
        highlight->setObjectName(QLatin1String(content.name));
        highlight->setGeometry(content.bounds);
        highlight->setHighlightType(content.type);
        highlight->setTitle(QLatin1String(content.title));
    }
}

void TMainForm::createFilterPage() {
    for (const FilterLabel& content : kFilterLabels) {
        auto* label = new QLabel(QLatin1String(content.caption), FilterPanel);
        label->setGeometry(QRect(QPoint(content.left, content.top), kFilterLabelSize));
        label->setAlignment(Qt::AlignCenter);
    }
    // FilterJumpers and FilterChecks are filled in filter order as the
    // controls are made, before FormCreate runs.
    for (int i = 0; i < 16; ++i) {
        auto* jumper = new TTwoJumper(FilterPanel);
        FilterJumpers[i] = jumper;
        jumper->setObjectName(seriesName("FilterJumper", i));
        jumper->setGeometry(QRect(filterJumperPosition(i), kFilterJumperSize));
        tk::setTag(jumper, i);
        // Named as the labels beside the columns count them (FLT0 … FLT15);
        // the state follows.
        jumper->setAccessibleName(QStringLiteral("Jumper FLT%1").arg(i));
        jumper->OnClick = [this](QObject* sender) { FilterJumperClick(sender); };
    }
    // In the main window: the page's popup is a dialog, whose notifications a
    // reader prefixes with the dialog's and the page's names.
    auto* announcer = new a11y::Announcer(m_client);
    QWidget* previous = nullptr;
    const auto chainFocus = [&previous](QWidget* next) {
        if (previous)
            QWidget::setTabOrder(previous, next);
        previous = next;
    };
    for (int i = 0; i < 16; ++i) {
        auto* check = new tk::CheckBox(FilterPanel);
        FilterChecks[i] = check;
        check->setObjectName(seriesName("FilterCheck", i));
        check->setText(QStringLiteral("Filter %1").arg(i));
        check->setGeometry(QRect(filterCheckPosition(i), kFilterCheckSize));
        tk::setTag(check, i);
        // A listener hears the jumper to set with the box, as a viewer sees it.
        check->setDescribedBy(FilterJumpers[i], announcer);
        check->OnClick = [this](QObject* sender) { FilterCheckClick(sender); };
        chainFocus(check);
    }
    FilterAllCheck = new tk::CheckBox(FilterPanel);
    FilterAllCheck->setObjectName(QStringLiteral("FilterAllCheck"));
    FilterAllCheck->setText(QStringLiteral("Filter All"));
    FilterAllCheck->setTristate(true);
    FilterAllCheck->setGeometry(QRect(kFilterAllPosition, kFilterCheckSize));
    FilterAllCheck->OnClick = [this](QObject* sender) { FilterAllCheckClick(sender); };
    chainFocus(FilterAllCheck);
}

void TMainForm::createMenu() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("File1"));
    QAction* exit = file->addAction(QStringLiteral("&Exit"), this, &TMainForm::Exit2Click);
    exit->setObjectName(QStringLiteral("Exit2"));

    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("Help1"));
    help->addAction(QStringLiteral("H&ow to use this program"), this,
                    &TMainForm::Howtousethisprogram1Click)
        ->setObjectName(QStringLiteral("Howtousethisprogram1"));
    help->addAction(QStringLiteral("&Technical Support"), this, &TMainForm::TechnicalSupport1Click)
        ->setObjectName(QStringLiteral("TechnicalSupport1"));
}

void TMainForm::FormCreate() {
    // The supporter completes the window at the first idle moment and then
    // detaches itself: the idle event is never pointed anywhere else.
    SetSup->attachToIdle();
    // FilterChecks and FilterJumpers hold the filter page in filter order
    // already: createFilterPage keeps each control as it makes it.
}

void TMainForm::FilterCheckClick(QObject* sender) {
    const int i = tk::tag(sender);
    FilterJumpers[i]->setClosed(FilterChecks[i]->state() == Qt::Checked);
    if (FilterUpdating)
        return;
    Qt::CheckState s = FilterChecks[0]->state();
    for (int k = 1; k < 16; ++k) {
        if (FilterChecks[k]->state() != s) {
            s = Qt::PartiallyChecked;
            break;
        }
    }
    FilterUpdating = true;
    FilterAllCheck->setState(s);
    FilterUpdating = false;
}

void TMainForm::FilterAllCheckClick(QObject*) {
    if (FilterUpdating)
        return;
    int n = 0;
    for (const tk::CheckBox* check : FilterChecks)
        n += check->state() == Qt::Checked ? 1 : 0;
    // Exactly half on counts as few: a click then switches all of them on.
    FilterAllCheck->setState(n <= 8 ? Qt::Checked : Qt::Unchecked);
    const Qt::CheckState v = FilterAllCheck->state() == Qt::Checked ? Qt::Checked : Qt::Unchecked;
    FilterUpdating = true;
    for (tk::CheckBox* check : FilterChecks)
        check->setState(v);
    FilterUpdating = false;
}

void TMainForm::FilterJumperClick(QObject* sender) {
    const int i = tk::tag(sender);
    FilterChecks[i]->setState(FilterJumpers[i]->Closed() ? Qt::Checked : Qt::Unchecked);
}

void TMainForm::Exit2Click() {
    close();
}

void TMainForm::Howtousethisprogram1Click() {
    SetSup->showHelp();
}

void TMainForm::TechnicalSupport1Click() {
    SetSup->showTechSupport();
}

void TMainForm::closeEvent(QCloseEvent* event) {
    QMainWindow::closeEvent(event);
    if (event->isAccepted())
        QCoreApplication::quit();
}
