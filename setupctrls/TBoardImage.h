#pragma once

#include "Control.h"
#include "EnteringCheck.h"
#include "GroupMember.h"
#include "HighlightKinds.h"

#include <QImage>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QMenuBar;
class HighlightGroup;

// The card's photograph, carrying the highlights as children at fixed places
// over it. It keeps itself centred on its parent (at every paint, and as soon
// as the parent is resized), remembers where it stood before it first moved
// there (the popups are placed from that), and names the first highlight of
// the guided tour and the menu bar that the highlights enter themselves into.
class TBoardImage : public tk::Control {
    Q_OBJECT
public:
    explicit TBoardImage(QWidget* parent = nullptr);
    ~TBoardImage() override;

    const QImage& Picture() const { return m_picture; }
    void setPicture(const QImage& picture);
    // The same picture at twice the size, for screens whose device pixel
    // ratio is above 1; loaded when such a screen first needs it.
    void setHighDensityPicture(std::function<QImage()> load);
    // What is drawn on a surface of this device pixel ratio: the picture, or
    // its high-density form (device pixel ratio 2) where there is one.
    const QImage& pictureFor(qreal devicePixelRatio) const;
    bool Stretch() const { return m_stretch; }
    void setStretch(bool stretch);
    bool Center() const { return m_center; }
    void setCenter(bool center);
    bool Transparent() const { return m_transparent; }
    void setTransparent(bool transparent);
    bool AutoSize() const { return m_autoSize; }
    void setAutoSize(bool autoSize);
    bool CenterOnForm() const { return m_centerOnForm; }
    void setCenterOnForm(bool center) { m_centerOnForm = center; }
    GroupMember* First() const { return m_first; }
    void setFirst(GroupMember* first) { m_first = first; }
    QMenuBar* Menu() const { return m_menu; }
    void setMenu(QMenuBar* menu) { m_menu = menu; }

    // Whether a hot spot's entering was made by a hand: windows that go
    // away can make the window system tell the ones below that the pointer
    // entered them, though no hand moved.
    ws::EnteringCheck& entering() { return m_entering; }

    // The link group of the highlights on this board with this title and
    // type, made on first need and kept while the board lives.
    HighlightGroup& groupOf(const QString& title, THighlightType type);

    int OriginLeft() const { return m_originLeft; }
    int OriginTop() const { return m_originTop; }

    // Published with the component for a form designer, where Scale makes
    // the height follow the width by the picture's aspect ratio; the running
    // programs are never edited in one, so at run time Scale is only stored
    // (a change still runs the picture-change step) and CanAutoSize always
    // agrees, proposing the picture's size (0 × 0 without one).
    bool Scale() const { return m_scale; }
    void setScale(bool scale);
    double aspectRatio() const { return m_aspectRatio; }
    bool CanAutoSize(int& newWidth, int& newHeight) const;
    // Where the picture goes: Stretch wins over Center.
    QRect destinationRect() const;
    // Draws what the control shows in `area` (control coordinates) without
    // children, exactly as its paint does; the highlights take their
    // background from here.
    void renderArea(QPainter& painter, const QRect& area) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What renderArea draws, at `area`'s own place on the painter.
    void drawArea(QPainter& painter, const QRect& area) const;
    void recordOrigin();
    void pictureChanged();
    void centerOnParent();
    void startGuide(int param);
    QSize parentOuterSize() const;

    QImage m_picture;
    mutable std::function<QImage()> m_loadHighDensity;
    mutable QImage m_highDensity;
    bool m_stretch = false;
    bool m_center = false;
    bool m_transparent = false;
    bool m_drawing = false;
    double m_aspectRatio = 1.0;
    bool m_scale = true;
    QMenuBar* m_menu = nullptr;
    bool m_centerOnForm = true;
    bool m_positionRecorded = false;
    GroupMember* m_first = nullptr;
    int m_originLeft = 0;
    int m_originTop = 0;
    bool m_autoSize = true;
    ws::EnteringCheck m_entering;
    std::vector<std::unique_ptr<HighlightGroup>> m_groups;
};
