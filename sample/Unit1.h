#pragma once

#include "TSpeedButton.h"

#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>

class QFrame;
class QLabel;
class QPushButton;
class QTimer;
class TPaintBox;

// Index of the card in use: 0 when at least one card was found, -1 (all bits
// set) when none was.
extern std::uint32_t CardIndex;
constexpr std::uint32_t kNoCard = 0xFFFFFFFF;

// The sample program's window: finds the card, polls its sixteen isolated
// inputs and four LVTTL lines once a second and shows them as lamps, sets
// each LVTTL group's direction and sets or clears single lines.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    // How FormCreate shows its modal messages; a message box by default.
    using ShowMessageFn = std::function<void(const QString& text)>;

    explicit TForm1(QWidget* parent = nullptr, ShowMessageFn showMessage = {});
    ~TForm1() override;

    // Event handlers, each taking the control that raised the event.
    void FormCreate(QObject* Sender);
    void InputReadTimerTimer(QObject* Sender);
    void IIPaintBoxPaint(QObject* Sender);
    void lvttlPaintBoxPaint(QObject* Sender);
    void IOGroupOutputButtonClick(QObject* Sender);
    void lvttlSetButtonClick(QObject* Sender);
    void lvttlClearButtonClick(QObject* Sender);

    std::uint16_t Inputs() const { return m_inputs; }
    std::uint8_t Lvttl() const { return m_lvttl; }

    // The window's controls, by their component names.
    QFrame* IOGroupPanel0 = nullptr;
    QFrame* ioGroupPanel1 = nullptr;
    QFrame* IsolatedInputPanel = nullptr;
    std::array<TSpeedButton*, 2> IOGroupOutputButton{};
    std::array<TSpeedButton*, 2> IOGroupInputButton{};
    std::array<QPushButton*, 4> lvttlSetButton{};   // by LVTTL line 0 … 3
    std::array<QPushButton*, 4> lvttlClearButton{}; // by LVTTL line 0 … 3
    std::array<TPaintBox*, 4> lvttlPaintBox{};
    std::array<TPaintBox*, 16> IIPaintBox{};
    std::array<QLabel*, 16> IILabel{};
    QTimer* InputReadTimer = nullptr;

private:
    void createGroupPanel(int group);
    void createIsolatedInputPanel();
    TPaintBox* createLamp(QWidget* parent, int left, int top, int tag, const QString& name,
                          void (TForm1::*paint)(QObject*));
    void drawLamp(TPaintBox* box, bool lit) const;
    void writeLvttl(QObject* Sender, bool set);
    void showInputs(std::uint16_t previous);
    void showLvttl(std::uint8_t previous);
    static QString whereToLook();

    ShowMessageFn m_showMessage;
    std::uint16_t m_inputs = 0;
    std::uint8_t m_lvttl = 0;
};
