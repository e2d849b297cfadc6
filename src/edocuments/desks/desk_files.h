#pragma once
// The files that the outgoing desks fetch back from the integrator.

#include <QByteArray>
#include <QString>

#include <functional>

namespace kavrel {

/// Of the file's content; empty when there is no file.
QByteArray FileTextHash(const QString& path);

/// Whether the PDF is there: one that is present already counts, else `download`, which answers 0 on success. A
/// download that raises is shown as "Hata : " and its text.
bool fetchPdf(const std::function<int()>& download, const QString& pdf);

} // namespace kavrel
