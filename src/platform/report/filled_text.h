#pragma once

#include "platform/script/script.h"

namespace kavrel::report {

/// A text with [expression] and [expression|format] in it.
class FilledText {
public:
    FilledText() = default;
    FilledText(const QString& source, const script::Program& program,
               const script::Expression::Interceptor& interceptor);

    const QString& source() const { return written; }

    /// `whole` receives the number or date when that is all the text.
    QString filled(script::Host& host, const QString& format = {}, bool hideZero = false, Value* whole = nullptr) const;
    /// With each value written as a literal, for a text that is itself an expression.
    QString asScript(script::Host& host) const;

private:
    /// A fixed text, then an expression; the last piece has none.
    struct Piece {
        QString text;
        std::optional<script::Expression> expression;
        QString format;
    };

    QString written;
    std::vector<Piece> pieces;
};

} // namespace kavrel::report
