#include "platform/report/filled_text.h"

#include "platform/data/formats.h"
#include "platform/sql/error.h"

namespace kavrel::report {
namespace {

/// The places of the bar before the format (or else of the end) and of the closing bracket.
std::pair<qsizetype, qsizetype> expressionEnd(const QString& source, qsizetype open) {
    bool quoted = false;
    for (qsizetype place = open, depth = 0; place < source.size(); ++place) {
        quoted ^= source[place] == '\'';
        if (quoted)
            continue;
        depth += (source[place] == '[') - (source[place] == ']');
        if (depth == 0 || (source[place] == '|' && source.indexOf(']', place) > 0))
            return {place, source.indexOf(']', place)};
    }
    throw Error("']' eksik.");
}

QString formatted(const Value& value, const QString& format, bool hideZero) {
    if (value.kind() == Value::Kind::DateTime)
        return formatDate(value.toDateTime(), format.isEmpty() || format.contains('0') ? "dd.mm.yyyy" : format);
    if (value.kind() == Value::Kind::Boolean)
        return value.toBool() ? "Evet" : "Hayır";
    if (!value.isNumber())
        return value.kind() == Value::Kind::Bytes ? QString() : value.toString();
    if (hideZero && value.toDouble() == 0)
        return {};
    if (format.isEmpty() && value.kind() == Value::Kind::Integer)
        return value.toString();
    const QString pattern = format.isEmpty() ? "#,##0.00" : format;
    const QString text = formatNumber(value.toDouble(), pattern);
    // A remainder too small for the format is printed as a zero, and hidden as one.
    return hideZero && text == formatNumber(0, pattern) ? QString() : text;
}

} // namespace

FilledText::FilledText(const QString& source, const script::Program& program,
                       const script::Expression::Interceptor& interceptor)
    : written(source), pieces(1) {
    for (qsizetype place = 0; place < source.size(); ++place) {
        if (source[place] != '[' || QStringView(source).mid(place).startsWith(u"[[")) {
            pieces.back().text += source[place];
            place += source[place] == '[';
            continue;
        }
        const auto [end, close] = expressionEnd(source, place);
        pieces.back().expression.emplace(source.mid(place + 1, end - place - 1), program, interceptor);
        pieces.back().format = source.mid(end, close - end).mid(1);
        pieces.emplace_back();
        place = close;
    }
}

QString FilledText::filled(script::Host& host, const QString& format, bool hideZero, Value* whole) const {
    QString text;
    for (const Piece& piece : pieces) {
        text += piece.text;
        if (!piece.expression)
            break;
        const Value value = piece.expression->evaluate(host);
        text += formatted(value, piece.format.isEmpty() ? format : piece.format, hideZero);
        const bool alone = pieces.size() == 2 && pieces[0].text.isEmpty() && pieces[1].text.isEmpty();
        if (whole && alone && value.kind() != Value::Kind::Boolean &&
            (value.isNumber() || value.kind() == Value::Kind::DateTime))
            *whole = value;
    }
    return text;
}

QString FilledText::asScript(script::Host& host) const {
    QString text;
    for (const Piece& piece : pieces)
        text += piece.text + (piece.expression ? script::literalOf(piece.expression->evaluate(host)) : "");
    return text;
}

} // namespace kavrel::report
