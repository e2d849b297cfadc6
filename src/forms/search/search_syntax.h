#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace kavrel {

enum class SearchKind { Text, Number, Date, Boolean };

/// The SQL condition for what the user typed into a list's search box:
///
///     abc*  a%c     * and % match any characters
///     <>5  >5  <5   numbers and dates
///     1..9          between, both ends included
///
/// Wildcards alone give an empty condition. There is no result when the value does not suit the kind.
std::optional<QString> searchCondition(const QString& column, SearchKind kind, const QString& typed);

bool matchesEverything(const QString& typed);

/// The words of a multi-word search; double quotes keep words together.
QStringList searchWords(const QString& typed);

} // namespace kavrel
