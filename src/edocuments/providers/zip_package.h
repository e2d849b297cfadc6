#pragma once

#include <QByteArray>
#include <QString>

namespace kavrel {

/// A zip archive of one deflated file.
QByteArray zipOf(const QString& fileName, const QByteArray& content);

} // namespace kavrel
