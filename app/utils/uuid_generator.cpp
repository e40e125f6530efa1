#include "uuid_generator.h"

#include <QUuid>

namespace UuidGenerator {

QString v4()
{
    // QUuid::createUuid() draws a random (version 4) UUID.
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

} // namespace UuidGenerator
