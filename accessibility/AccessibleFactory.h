#pragma once

#include <QAccessible>
#include <QLatin1StringView>
#include <QWidget>

namespace a11y {

// Gives every widget of the class `Interface::kWidgetClass` (and of classes
// derived from it) the accessible interface `Interface`, constructed from the
// widget. Qt asks the factories by class name, most derived class first.
template <typename Interface> class AccessibleFactory {
public:
    // Installs the factory the first time; later calls do nothing.
    static void install() {
        // Qt keeps one list of interface factories for the process.
        static const bool installed = (QAccessible::installFactory(&create), true);
        Q_UNUSED(installed);
    }

private:
    static QAccessibleInterface* create(const QString& className, QObject* object) {
        if (!object || !object->isWidgetType() ||
            className != QLatin1StringView(Interface::kWidgetClass))
            return nullptr;
        return new Interface(static_cast<QWidget*>(object));
    }
};

} // namespace a11y
