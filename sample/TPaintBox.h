#pragma once

#include "Color.h"

#include <QWidget>

#include <functional>

class QPainter;

// A window-less drawing surface whose owner paints it in its OnPaint event,
// through Canvas() while the paint lasts. Takes no focus and no input.
class TPaintBox : public QWidget {
    Q_OBJECT
public:
    using PaintEvent = std::function<void(QObject* Sender)>;

    explicit TPaintBox(QWidget* parent);

    PaintEvent OnPaint;

    // Valid only inside OnPaint.
    QPainter* Canvas() const { return m_canvas; }

    // Colour of the text the owner draws (the box's font colour).
    TColor FontColor() const { return m_fontColor; }
    void SetFontColor(TColor color) { m_fontColor = color; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPainter* m_canvas = nullptr;
    TColor m_fontColor = clWindowText;
};
