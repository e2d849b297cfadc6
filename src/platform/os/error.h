#pragma once

#include <QString>
#include <stdexcept>

namespace kavrel {

/// Any failure whose text is fit to show to the user.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message) : std::runtime_error(message.toStdString()) {}

    QString message() const { return QString::fromUtf8(what()); }
};

} // namespace kavrel
