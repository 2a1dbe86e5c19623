#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QLabel;
class QMainWindow;
class QTimerEvent;
class THelpForm;
class TPCIForm;
class TTechForm;

// The non-visual component that completes the settings program's main
// window at the first idle moment: the header line naming the card, the help
// and technical support windows, and, with a card-string provider, a File
// menu entry and the list of installed cards read through the driver
// library. A 100 ms tick then shows the help window once.
//
// The first idle moment comes before the main window's first frame. What
// that frame shows (the header, and the card list it depends on) is made
// then; the hidden help and support windows, and the tick that shows the
// help window, follow once the owner's first frame is on screen, where the
// supporter was attached to the idle event (attachToIdle).
class TSetupSupporter : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString CompanyName READ CompanyName WRITE setCompanyName)
    Q_PROPERTY(QString CardNameA READ CardNameA WRITE setCardNameA)
    Q_PROPERTY(QString CardNameB READ CardNameB WRITE setCardNameB)
    Q_PROPERTY(bool UseCardNameB READ UseCardNameB WRITE setUseCardNameB)
    Q_PROPERTY(QString CallHow READ CallHow WRITE setCallHow)
    Q_PROPERTY(bool MultiPort READ MultiPort WRITE setMultiPort)
    Q_PROPERTY(quint8 Channels READ Channels WRITE setChannels)
    Q_PROPERTY(bool ChangeButtons READ ChangeButtons WRITE setChangeButtons)
    Q_PROPERTY(bool bSeries READ bSeries WRITE setbSeries)
public:
    using TNotifyEvent = std::function<void(QObject* sender)>;
    using TPCIEvent = std::function<QString(QObject* sender, qint32 cardIndex)>;
    using TCalibEvent = std::function<QString(QObject* sender, quint8 channel, bool& itsAllBad)>;

    // The defaults that stored window content leaves out. ChangeButtons is the
    // one that construction does not give (it starts true).
    static constexpr bool kDefaultUseCardNameB = false;
    static constexpr bool kDefaultMultiPort = false;
    static constexpr quint8 kDefaultChannels = 8;
    static constexpr bool kDefaultChangeButtons = false;
    static constexpr bool kDefaultbSeries = true;

    static constexpr int kTickMilliseconds = 100;

    explicit TSetupSupporter(QMainWindow* owner);
    ~TSetupSupporter() override;

    QString CompanyName() const { return m_companyName; }
    void setCompanyName(const QString& value) { m_companyName = value; }
    QString CardNameA() const { return m_cardNameA; }
    void setCardNameA(const QString& value) { m_cardNameA = value; }
    QString CardNameB() const { return m_cardNameB; }
    void setCardNameB(const QString& value) { m_cardNameB = value; }
    bool UseCardNameB() const { return m_useCardNameB; }
    void setUseCardNameB(bool value) { m_useCardNameB = value; }
    QString CallHow() const { return m_callHow; }
    void setCallHow(const QString& value) { m_callHow = value; }
    bool MultiPort() const { return m_multiPort; }
    void setMultiPort(bool value) { m_multiPort = value; }
    quint8 Channels() const { return m_channels; }
    void setChannels(quint8 value) { m_channels = value; }
    bool ChangeButtons() const { return m_changeButtons; }
    void setChangeButtons(bool value) { m_changeButtons = value; }
    bool bSeries() const { return m_bSeries; }
    void setbSeries(bool value) { m_bSeries = value; }

    // Stored with the component; it never calls them.
    TNotifyEvent OnBeginCalib;
    TCalibEvent OnGetCalibString;
    TNotifyEvent OnStopButtonClick;
    TNotifyEvent OnStartButtonClick;
    // The card-string provider: with it the completion lists the installed cards.
    TPCIEvent OnGetCardString;

    // CardNameB when UseCardNameB is set, else CardNameA.
    QString cardName() const;

    // Made by the completion, owned by the main window; empty before it.
    QLabel* HeaderLabel = nullptr;
    THelpForm* HelpForm = nullptr;
    TTechForm* TechForm = nullptr;
    TPCIForm* PCIForm = nullptr; // stays empty without a provider

    bool HelpPending() const { return m_helpPending; }
    bool tickRunning() const { return m_tickId != 0; }

    // Points the application's idle event at AppIdle, and lets the windows
    // that the first frame does not show wait for it.
    void attachToIdle();
    // The idle handler: detaches itself, then completes the window once.
    void AppIdle(QObject* sender, bool& done);
    // Both steps at once.
    void CompleteSetup();
    // What the owner's first frame shows: the header, and, with a provider,
    // the card list the header's text depends on.
    void CompleteFirstFrame();
    // The help and technical support windows, then the tick for the help window.
    void CompleteWindows();
    // For the main window's Help menu: show the window built at completion
    // (it is only ever one) and bring it to the front; nothing before then.
    void showHelp();
    void showTechSupport();
    // Click handler of the "DisplayPCI" menu entry.
    void ShowCardList(QObject* sender);
    // Click handler of the Close buttons: hides the window holding `sender`.
    void HideOwnerWindow(QObject* sender);
    // Stops the tick, then starts it again while HelpPending is set.
    void UpdateTick();
    void Tick();

protected:
    // Starts the 100 ms tick; the timer's id, or 0 when the platform refuses one.
    virtual int startTick();
    void timerEvent(QTimerEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static void bringToFront(QWidget* window);
    QMainWindow* owner() const;
    QWidget* clientArea() const;
    void createHeaderLabel();
    void setHeaderText(const QString& text);
    void addCardListEntry(const QString& cardName);
    bool listCards();

    QString m_companyName;
    QString m_cardNameA;
    QString m_cardNameB;
    bool m_useCardNameB = false;
    QString m_callHow;
    bool m_multiPort = false;
    quint8 m_channels = 8;
    bool m_changeButtons = true;
    bool m_bSeries = true;

    bool m_helpPending = false;
    int m_tickId = 0;
    // Set by attachToIdle: the windows wait for the owner's first frame.
    bool m_windowsAfterFirstFrame = false;
    bool m_ownerPainted = false;
    bool m_windowsWaiting = false;
};
