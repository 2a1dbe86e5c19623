#pragma once

#include "Color.h"
#include "Control.h"
#include "TRadioPanel.h"

#include <QImage>
#include <QList>
#include <QPointer>

class QAction;
class QMenuBar;
class TBoardImage;
class TPopupForm;

enum THighlightType : unsigned char { htOptions = 0, htSettings = 1, htCalibration = 2 };

// A hot spot over one part of the card's photograph: a coloured elliptical
// ring blended into the picture, in a strength that follows the mouse and the
// state of its popup. Highlights on one board image with equal Title and type
// are linked: they light, pin and unlight together and share one popup and
// one menu entry.
class TBoardHighlight : public tk::Control {
    Q_OBJECT
public:
    explicit TBoardHighlight(QWidget* parent = nullptr);
    ~TBoardHighlight() override;

    bool CreatePopup() const { return m_createPopup; }
    void setCreatePopup(bool create) { m_createPopup = create; }
    THighlightType HighlightType() const { return m_highlightType; }
    void setHighlightType(THighlightType type);
    TRadioPanel* RadioPanel() const { return m_radioPanel; }
    // Refused (silently) when a highlight of the same parent that is not
    // linked with this one already presents the panel.
    void setRadioPanel(TRadioPanel* panel);
    // Assignment without the sharing rule.
    void assignRadioPanel(TRadioPanel* panel) { m_radioPanel = panel; }
    const QString& Title() const { return m_title; }
    void setTitle(const QString& title);

    const QString& DisplayTitle() const { return m_displayTitle; }
    const QString& IdentTitle() const { return m_identTitle; }
    static QString displayTitleOf(const QString& title);
    static QString identTitleOf(const QString& title);

    bool Lit() const { return m_lit; }
    bool Active() const { return m_active; }
    bool Pinned() const { return m_pinned; }
    void setPinned(bool pinned) { m_pinned = pinned; }
    bool Built() const { return m_built; }
    TPopupForm* Popup() const;
    QMenuBar* BoardMenu() const { return m_boardMenu; }
    TColor RingColor() const { return m_ringColor; }
    float RestIntensity() const { return m_restIntensity; }
    float LitIntensity() const { return m_litIntensity; }
    float FocusIntensity() const { return m_focusIntensity; }
    const QImage& RestImage() const { return m_restImage; }
    // The lit and focus looks are made on first need, or right after the
    // first frame, whichever comes first (BuildLookImages).
    const QImage& LitImage() const {
        BuildLookImages();
        return m_litImage;
    }
    const QImage& FocusImage() const {
        BuildLookImages();
        return m_focusImage;
    }

    // Blends the ring into the image in place; the image is Format_RGB32.
    static void RenderRing(QImage& image, TColor color, float intensity, bool whiteCore);
    // Captures the board under the highlight and makes the rest look; the lit
    // and focus looks follow from the same capture in BuildLookImages.
    void BuildImages();
    void BuildLookImages() const;
    bool hasLookImages() const { return !m_litImage.isNull(); }

    // Mouse enter and leave; `forwarded` marks a notification that a linked
    // highlight passed on, which is not passed on again.
    void MouseEnter(bool forwarded);
    void MouseLeave(bool forwarded);
    void Click() override;
    void PinGroup();
    // Undoes the pinning that moving onto the popup made: the pointer came
    // back onto the group, and leaving it closes the popup again.
    void UnpinGroup();
    // Whether `global` lies on this highlight or one linked with it (whether
    // another window stands in front is for the caller to know).
    bool GroupContains(QPoint global) const;
    bool isLinkedWith(const QObject* other) const;
    void SetActive(bool active, bool propagate);
    void PopupClosed();

    void ShowPopup();
    void RegisterMenu();
    void SetMenuCheck(bool checked);
    void MenuClick(QObject* sender);
    void ShowPrevious();
    void ShowNext();

    // The highlights of the link group, in child order, itself included;
    // empty when the parent is not a board image.
    QList<TBoardHighlight*> LinkedHighlights() const;
    TBoardImage* ParentBoard() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    bool EnteredByNoHand() const;
    void Step(int direction);

    QImage m_restImage;
    // Made from m_lookBackground, which is released once they exist.
    mutable QImage m_focusImage;
    mutable QImage m_litImage;
    mutable QImage m_lookBackground;
    float m_restIntensity = 0;
    float m_focusIntensity = 0;
    float m_litIntensity = 0;
    TColor m_ringColor = clNone;
    THighlightType m_highlightType = htOptions;
    bool m_lit = false;
    // Entered where no hand moved (see EnteredByNoHand): the first motion enters.
    bool m_enterAwaitsMotion = false;
    QPointer<TPopupForm> m_popup;
    QString m_title;
    QString m_displayTitle;
    QString m_identTitle;
    QMenuBar* m_boardMenu = nullptr;
    bool m_built = false;
    bool m_createPopup = true;
    bool m_pinned = false;
    QPointer<TRadioPanel> m_radioPanel;
    bool m_active = false;
};
