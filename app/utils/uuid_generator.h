#pragma once

#include <QString>

namespace UuidGenerator {

// A random (version 4) UUID in its 36-character lowercase text form.
QString v4();

} // namespace UuidGenerator
