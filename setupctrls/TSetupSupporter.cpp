/*
 * Builds the header, card list, help and support windows around a main window in two stages. The
 * idle handler detaches itself and runs the first stage; the second follows at once, or after the
 * owner's first paint, which an event filter on the owner detects. One flag records that the owner
 * has painted, another that the second stage is waiting for that. The second stage ends by arming
 * a timer whose tick raises the help window and then stops itself. Names, texts and the
 * card-string provider are read while the stages run, so they must be set beforehand.
 */
#include "TSetupSupporter.h"

#include "Anchors.h"
#include "Application.h"
#include "Fonts.h"
#include "LLORVANE.h"
#include "THelpForm.h"
#include "TPCIForm.h"
#include "TTechForm.h"

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTimerEvent>

#include <cstdint>
#include <stdexcept>

TSetupSupporter::TSetupSupporter(QMainWindow* owner) : QObject(owner) {}

// The tick ends with the object; its timer needs no stopping here.
TSetupSupporter::~TSetupSupporter() = default;

QString TSetupSupporter::cardName() const {
    return m_useCardNameB ? m_cardNameB : m_cardNameA;
}

QMainWindow* TSetupSupporter::owner() const {
    return qobject_cast<QMainWindow*>(parent());
}

// Falls back to the window itself when it has no central widget; null only when there is no owner.
QWidget* TSetupSupporter::clientArea() const {
    QMainWindow* window = owner();
    if (!window)
        return nullptr;
    return window->centralWidget() ? window->centralWidget() : window;
}

void TSetupSupporter::attachToIdle() {
    m_windowsAfterFirstFrame = true;
    if (QMainWindow* window = owner())
        window->installEventFilter(this);
    // The application's handler can outlive this object, so it holds a QPointer, which turns null
    // on destruction and makes a late call do nothing.
    tk::Application::instance().setOnIdle(
        [self = QPointer<TSetupSupporter>(this)](QObject* sender, bool& done) {
            if (self)
                self->AppIdle(sender, done);
        });
}

void TSetupSupporter::AppIdle(QObject* /*sender*/, bool& /*done*/) {
    // Detached first, so that a completion that fails is not tried again.
    tk::Application::instance().setOnIdle({});
    tk::Application::instance().runGuarded([this] {
        CompleteFirstFrame();
        // An owner that is not shown paints no frame to wait for.
        const QMainWindow* window = owner();
        // Waits only if a paint is still to come: an owner that painted before the first idle
        // moment has already dropped the filter, and waiting then would never end.
        if (m_windowsAfterFirstFrame && !m_ownerPainted && window && window->isVisible())
            m_windowsWaiting = true;
        else
            CompleteWindows();
    });
}

bool TSetupSupporter::eventFilter(QObject* watched, QEvent* event) {
    // Counts the first paint of the owner only. If it comes before AppIdle has run,
    // m_windowsWaiting is still false, so the paint is just recorded and AppIdle builds the
    // windows itself.
    if (event->type() == QEvent::Paint && watched == owner() && !m_ownerPainted) {
        m_ownerPainted = true;
        watched->removeEventFilter(this);
        // A zero timer runs once this frame's painting and flush are done.
        if (m_windowsWaiting)
            QTimer::singleShot(0, this, [this] {
                m_windowsWaiting = false;
                tk::Application::instance().runGuarded([this] { CompleteWindows(); });
            });
    }
    // The base returns false, so the paint event still reaches the window.
    return QObject::eventFilter(watched, event);
}

void TSetupSupporter::CompleteSetup() {
    CompleteFirstFrame();
    CompleteWindows();
}

void TSetupSupporter::CompleteWindows() {
    QMainWindow* window = owner();
    HelpForm =
        new THelpForm(window, THelpForm::helpText(m_companyName, cardName(), m_bSeries, m_multiPort,
                                                  static_cast<bool>(OnGetCardString)));
    TechForm = new TTechForm(window, TTechForm::supportText(m_companyName, m_callHow));
    // The clicked signal carries no sender, so the lambda hands the button over; HideOwnerWindow
    // finds the window to hide from it.
    connect(TechForm->CloseButton, &QPushButton::clicked, this,
            [this, button = TechForm->CloseButton] { HideOwnerWindow(button); });
    // Must be set before UpdateTick, which starts no timer while nothing is pending.
    m_helpPending = true;
    UpdateTick();
}

// The label is made first because setHeaderText writes into it, but its text comes last, since it
// depends on whether listCards found a card.
void TSetupSupporter::CompleteFirstFrame() {
    QMainWindow* window = owner();
    const QString card = cardName();

    createHeaderLabel();

    // Stays true without a provider, so the header names the card. Only the provider branch can
    // clear it, which is why PCIForm is known to exist where "No Card Found" is written.
    bool found = true;
    if (OnGetCardString) {
        addCardListEntry(card);
        // Has to exist before listCards, which fills its memo.
        PCIForm = new TPCIForm(window, card);
        connect(PCIForm->CloseButton, &QPushButton::clicked, this,
                [this, button = PCIForm->CloseButton] { HideOwnerWindow(button); });
        found = listCards();
    }

    QString header;
    if (found) {
        // For a card "X" with the series flag set this gives "X Series Settings Program", or "No X
        // Series Card Found" below; without the flag, "X Settings Program" or "No X Found".
        header = card + (m_bSeries ? QStringLiteral(" Series") : QString()) +
                 QStringLiteral(" Settings Program");
    } else {
        PCIForm->PCIMemo->setPlainText(QStringLiteral("No Card Found"));
        header = QStringLiteral("No ") + card +
                 (m_bSeries ? QStringLiteral(" Series Card") : QString()) +
                 QStringLiteral(" Found");
    }
    setHeaderText(header);
}

void TSetupSupporter::createHeaderLabel() {
    QWidget* client = clientArea();
    HeaderLabel = new QLabel(client);
    HeaderLabel->setObjectName(QStringLiteral("HeaderLabel"));
    HeaderLabel->setTextFormat(Qt::PlainText); // a card name is shown, never read as markup
    HeaderLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    HeaderLabel->setFont(tk::designFont(QStringLiteral("Tahoma"), tk::pointsToPixels(18), true));
    QPalette palette = HeaderLabel->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    HeaderLabel->setPalette(palette);
    HeaderLabel->setGeometry(0, 0, client ? client->width() : 0, HeaderLabel->sizeHint().height());
    tk::Anchors::set(HeaderLabel, akLeft | akTop | akRight);
    // A child added to a window that is already visible stays hidden until it is shown explicitly.
    HeaderLabel->show();
}

void TSetupSupporter::setHeaderText(const QString& text) {
    HeaderLabel->setText(text);
    // The label is as tall as its text; the anchors take the new height.
    HeaderLabel->resize(HeaderLabel->width(), HeaderLabel->sizeHint().height());
}

void TSetupSupporter::addCardListEntry(const QString& cardName) {
    QMainWindow* window = owner();
    // Uses menuWidget() because menuBar() would create an empty bar in a window that has none.
    auto* menuBar = window ? qobject_cast<QMenuBar*>(window->menuWidget()) : nullptr;
    if (!menuBar)
        return;
    QMenu* fileMenu = nullptr;
    for (QAction* item : menuBar->actions()) {
        // Matched by the exact text, ampersand included; a menu under another caption gets no
        // entry.
        if (item->text() == QLatin1String("&File")) {
            fileMenu = item->menu();
            if (!fileMenu) {
                // An entry without items becomes a menu once it gets one.
                fileMenu = new QMenu(menuBar);
                item->setMenu(fileMenu);
            }
            break;
        }
    }
    if (!fileMenu)
        return;
    auto* entry = new QAction(
        QStringLiteral("Display ") + cardName + QStringLiteral(" Cards Installed"), fileMenu);
    entry->setObjectName(QStringLiteral("DisplayPCI"));
    connect(entry, &QAction::triggered, this, [this, entry] { ShowCardList(entry); });
    // The entry goes to the top of the menu; with no items yet, the null position makes
    // insertAction append it.
    const QList<QAction*> items = fileMenu->actions();
    fileMenu->insertAction(items.isEmpty() ? nullptr : items.first(), entry);
}

// Returns true once at least one card gave a non-empty line. The caller must have checked
// OnGetCardString, since calling an empty std::function throws.
bool TSetupSupporter::listCards() {
    LLORVANE::LoadORVANE();
    // Without the library, or without GetNumCards in it, there is nothing to
    // ask: the list shows the same as for a count of 0.
    if (!LLORVANE::GetNumCards)
        return false;
    // Held as a signed number, so a negative value skips the loop and counts as no card.
    const auto count = static_cast<std::int32_t>(LLORVANE::GetNumCards());

    bool found = false;
    if (count > 0)
        PCIForm->PCIMemo->clear();
    for (std::int32_t i = 0; i < count; ++i) {
        const QString line = OnGetCardString(this, i);
        // A card without text leaves no blank line: of three cards with an empty second, two lines
        // are shown.
        if (line.isEmpty())
            continue;
        PCIForm->PCIMemo->appendPlainText(line);
        found = true;
    }
    return found;
}

void TSetupSupporter::bringToFront(QWidget* window) {
    if (!window)
        return;
    // A window the user minimised comes back as it was before.
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

void TSetupSupporter::showHelp() {
    bringToFront(HelpForm);
}

void TSetupSupporter::showTechSupport() {
    bringToFront(TechForm);
}

void TSetupSupporter::ShowCardList(QObject* /*sender*/) {
    bringToFront(PCIForm);
}

void TSetupSupporter::HideOwnerWindow(QObject* sender) {
    // Hides the top-level window around the control instead of destroying it, so the stored form
    // pointer stays valid and the menu can show it again.
    if (auto* control = qobject_cast<QWidget*>(sender))
        control->window()->hide();
}

int TSetupSupporter::startTick() {
    return startTimer(kTickMilliseconds);
}

// Kills a running timer before starting another, so at most one is alive. An id of 0 means no
// timer, both here and in what startTick returns on failure.
void TSetupSupporter::UpdateTick() {
    if (m_tickId != 0) {
        killTimer(m_tickId);
        m_tickId = 0;
    }
    if (!m_helpPending)
        return;
    m_tickId = startTick();
    if (m_tickId == 0)
        throw std::runtime_error("Not enough timers available");
}

void TSetupSupporter::Tick() {
    if (!m_helpPending)
        return;
    bringToFront(HelpForm);
    // Cleared before UpdateTick, which then kills the timer without starting a new one; this is
    // what makes the help window appear by itself just once.
    m_helpPending = false;
    UpdateTick();
}

void TSetupSupporter::timerEvent(QTimerEvent* event) {
    // Timers with other ids belong to the base class.
    if (event->timerId() != m_tickId) {
        QObject::timerEvent(event);
        return;
    }
    tk::Application::instance().runGuarded([this] { Tick(); });
}
