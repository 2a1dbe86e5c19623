#pragma once

#include "Anchors.h"
#include "Color.h"

#include <QStringList>
#include <QWidget>

#include <functional>

class JumperControl;

enum TBevelCut : unsigned char { bvNone, bvLowered, bvRaised };

using TRadioPanelChangeEvent = std::function<void(QObject* sender)>;
using TNotifyEvent = std::function<void(QObject* sender)>;

// One option page of the board guide: the controls for one group of card
// options plus their instruction text. It waits hidden on the main window
// until a highlight's popup takes it in. With RadioEnabled the jumpers placed
// directly on it form a radio group.
class TRadioPanel : public QWidget {
    Q_OBJECT
public:
    explicit TRadioPanel(QWidget* parent = nullptr);

    bool RadioEnabled() const { return m_radioEnabled; }
    void setRadioEnabled(bool enabled) { m_radioEnabled = enabled; }
    const QStringList& Lines() const { return m_lines; }
    void setLines(const QStringList& lines) { m_lines = lines; }
    int MemoHeight() const { return m_memoHeight; }
    void setMemoHeight(int height) { m_memoHeight = height; }
    TAnchors FinalAnchors() const { return m_finalAnchors; }
    void setFinalAnchors(TAnchors anchors);
    bool AnchorsFinal() const { return m_anchorsFinal; }
    void setAnchorsFinal(bool final) { m_anchorsFinal = final; }
    TColor Color() const { return m_color; }
    void setColor(TColor color);
    TBevelCut BevelOuter() const { return m_bevelOuter; }
    void setBevelOuter(TBevelCut bevel);

    // Closes J and opens every other jumper placed directly on the panel.
    void SelectJumper(JumperControl* J);

    TRadioPanelChangeEvent OnRadioChange;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_radioEnabled = false;
    QStringList m_lines;
    int m_memoHeight = 58;
    TAnchors m_finalAnchors = akLeft | akTop;
    bool m_anchorsFinal = false;
    TColor m_color = clBtnFace;
    TBevelCut m_bevelOuter = bvNone;
};
