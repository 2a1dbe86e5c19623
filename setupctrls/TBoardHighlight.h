#pragma once

#include "Color.h"
#include "Control.h"
#include "GroupMember.h"
#include "HighlightKinds.h"
#include "RingLooks.h"
#include "TRadioPanel.h"

#include <QImage>
#include <QList>
#include <QPointer>

#include <functional>
#include <memory>

class QAction;
class QMenuBar;
class HighlightGroup;
class TBoardImage;
class TPopupForm;

// A hot spot over one part of the card's photograph: a coloured elliptical
// ring blended into the picture, in a strength that follows the mouse and the
// state of its popup. Highlights on one board image with equal Title and type
// are linked: they light, pin and unlight together and share one popup and
// one menu entry. What they share lives in their HighlightGroup; the
// highlight keeps its ring looks and its events, and forwards the rest.
class TBoardHighlight : public tk::Control, public GroupMember {
    Q_OBJECT
public:
    explicit TBoardHighlight(QWidget* parent = nullptr);
    ~TBoardHighlight() override;

    bool CreatePopup() const override { return m_createPopup; }
    void setCreatePopup(bool create) { m_createPopup = create; }
    THighlightType HighlightType() const override { return m_highlightType; }
    void setHighlightType(THighlightType type);
    TRadioPanel* RadioPanel() const { return m_radioPanel; }
    // The two ways to assign RadioPanel. setRadioPanel keeps the sharing
    // rule: refused (silently) when a highlight of the same parent that is
    // not linked with this one already presents the panel. assignRadioPanel
    // is the plain assignment without the rule, part of the published
    // interface for the synchronisation of linked highlights that a form
    // designer offers; the programs themselves do not call it.
    void setRadioPanel(TRadioPanel* panel);
    void assignRadioPanel(TRadioPanel* panel) { m_radioPanel = panel; }
    const QString& Title() const override { return m_title; }
    void setTitle(const QString& title);

    const QString& DisplayTitle() const override { return m_displayTitle; }
    const QString& IdentTitle() const { return m_identTitle; }
    static QString displayTitleOf(const QString& title);
    static QString identTitleOf(const QString& title);

    bool Lit() const override { return m_lit; }
    bool Active() const { return m_active; }
    // The group's popup stays when the pointer leaves the highlights.
    bool Pinned() const;
    // The group's mode (and the menu's check mark) alone, without moving
    // the focus: for programs and tests that drive the popup themselves.
    void setPinned(bool pinned);
    // The images are composed (at the first paint).
    bool Built() const { return !m_looks.isNull(); }
    // The popup that this highlight built; null for the other members.
    TPopupForm* Popup() const;
    QMenuBar* BoardMenu() const override { return m_boardMenu; }
    TColor RingColor() const { return m_ringColor; }
    float RestIntensity() const { return m_restIntensity; }
    float LitIntensity() const { return m_litIntensity; }
    float FocusIntensity() const { return m_focusIntensity; }
    const QImage& RestImage() const { return m_looks.rest(); }
    // The lit and focus looks are made on first need, or right after the
    // first frame, whichever comes first (buildLookImages).
    const QImage& LitImage() const { return m_looks.lit(); }
    const QImage& FocusImage() const { return m_looks.focus(); }

    // Blends the ring into the image in place; the image is Format_RGB32
    // (RingLooks::render).
    static void RenderRing(QImage& image, TColor color, float intensity, bool whiteCore);
    // Captures the board under the highlight and makes the rest look; the lit
    // and focus looks follow from the same capture in buildLookImages.
    void BuildImages();
    void buildLookImages() const;
    bool hasLookImages() const { return m_looks.hasAll(); }

    // Mouse enter and leave; `forwarded` marks a notification that a linked
    // highlight passed on, which concerns this highlight alone.
    void MouseEnter(bool forwarded);
    void MouseLeave(bool forwarded);
    void Click() override;
    void PinGroup();
    // The pointer moved from the group onto the popup: pinned until it
    // leaves the popup (CloseOnLeave).
    void pinUntilLeave();
    // Undoes the pinning that moving onto the popup made: the pointer came
    // back onto the group, and leaving it closes the popup again.
    void unpinGroup();
    // Whether `global` lies on this highlight or one linked with it (whether
    // another window stands in front is for the caller to know).
    bool groupContains(QPoint global) const;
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
    QList<TBoardHighlight*> linkedHighlights() const;
    TBoardImage* parentBoard() const;
    // The link group: the board's group of this title and type, or, off a
    // board, a group of this highlight alone.
    HighlightGroup& group() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    // GroupMember: what the link group asks of and sets on its members.
    QWidget* memberWidget() override { return this; }
    const QWidget* memberWidget() const override { return this; }
    bool lightUp() override;
    void unlight() override;
    void setActiveLook(bool active) override;
    TPopupForm* makePopup() override;
    void startGuide(int param) override;

    // Whether the toolkit's entering was made by no hand (ws::EnteringCheck).
    bool enteredByNoHand() const;
    TPopupForm* ownPopup() const;
    void changeKey(const std::function<void()>& change);

    RingLooks m_looks;
    float m_restIntensity = 0;
    float m_focusIntensity = 0;
    float m_litIntensity = 0;
    TColor m_ringColor = clNone;
    THighlightType m_highlightType = htOptions;
    bool m_lit = false;
    // Entered where no hand moved (see enteredByNoHand): the first motion enters.
    bool m_enterAwaitsMotion = false;
    QString m_title;
    QString m_displayTitle;
    QString m_identTitle;
    QMenuBar* m_boardMenu = nullptr;
    bool m_createPopup = true;
    QPointer<TRadioPanel> m_radioPanel;
    bool m_active = false;
    // The group of a highlight whose parent is not a board image.
    mutable std::unique_ptr<HighlightGroup> m_aloneGroup;
    // Between the two notices of a new parent: the group the popup served.
    HighlightGroup* m_groupBeforeMove = nullptr;
};
