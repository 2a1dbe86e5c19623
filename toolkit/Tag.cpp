#include "Tag.h"

#include <QObject>
#include <QVariant>

namespace tk {

namespace {
constexpr const char* kTagProperty = "tag";
}

int tag(const QObject* object) {
    return object ? object->property(kTagProperty).toInt() : 0;
}

void setTag(QObject* object, int value) {
    if (object)
        object->setProperty(kTagProperty, value);
}

} // namespace tk
