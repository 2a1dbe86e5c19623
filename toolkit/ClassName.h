#pragma once

#include <QObject>
#include <cstring>

namespace tk {

// The controls find their partners by exact class name: a derived class does
// not match. Every T-class carries Q_OBJECT so its meta-object has its name.
inline bool isExactClass(const QObject* object, const char* className) {
    return object && std::strcmp(object->metaObject()->className(), className) == 0;
}

} // namespace tk
