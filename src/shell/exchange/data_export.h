#pragma once

#include <QString>

/// Lines of fixed-width text files, written from the rows of a query.
namespace kavrel {

/// How one column of a text export is written.
struct ExportColumn {
    int width = 0;
    QString endChar, leftChar, rightChar;
};

/// The value cut to the width, filled up on the left with `leftChar` when given, else on the right with `rightChar`,
/// and followed by `endChar`.
QString exportPiece(const QString& value, const ExportColumn& column);

/// Turkish letters as their plain Latin neighbours, for programs that read only those.
QString withoutTurkishLetters(QString text);

} // namespace kavrel
