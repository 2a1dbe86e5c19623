#pragma once

#include <QPointer>
#include <QPushButton>
#include <QWidget>

// What the setup supporter's three small windows share: a resizable
// stay-on-top window owned by the main window that hides when closed, a
// button that Esc clicks (and one that Enter clicks), and a single fitting
// of the client area to the controls once they are placed.
class SupporterWindow : public QWidget {
    Q_OBJECT
public:
    // The outer size of a freshly made window, before code sizes it.
    static constexpr QSize kInitialOuterSize{320, 240};

    // Esc clicks the cancel button, Enter the default button; either may be empty.
    void setCancelButton(QPushButton* button) { m_cancelButton = button; }
    void setDefaultButton(QPushButton* button);
    QPushButton* cancelButton() const { return m_cancelButton; }
    QPushButton* defaultButton() const { return m_defaultButton; }

    // Resizes the client area; the anchored controls follow at once, even
    // while the window is hidden (Qt would only tell them when it is shown).
    void setClientSize(QSize size);

    // Moves the shown controls so that their bounding box starts at the client
    // area's corner and makes the client area exactly that box.
    void fitToControls();

protected:
    SupporterWindow(QWidget* owner, const QString& name, const QString& caption);

    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QPointer<QPushButton> m_cancelButton;
    QPointer<QPushButton> m_defaultButton;
};
