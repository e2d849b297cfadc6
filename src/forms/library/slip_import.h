#pragma once

#include <QString>

/// Reading documents, a header with lines, from text files by an import definition.
namespace kavrel {

class DataSet;

/// The n-th item of `text` split at `separator`, counted from 1; the whole text when it has fewer items.
QString ExtractDelimitedItem(const QString& text, QChar separator, int n);

/// Reads `DosyaYolu` into `tmpDisVeri` by the company's definition `Id`, whose fields are given anew from the
/// document's views. With separate files, `BD` "B" reads the header file by the definition's header fields and "D" the
/// lines file by its line fields; with one file, both lists are read from it. Delimited fields are taken by their
/// number, translated through their condition and dates read by it as a mask. A definition that names no column of its
/// tables leaves `tmpDisVeri` untouched; a value that a column refuses stays empty. Raises when the file is unreadable.
void ImportDataScreenFis(int Id, DataSet& tmpDisVeri, const QString& DosyaYolu, bool ViewTable, bool AyriDosya,
                         const QString& BD);

} // namespace kavrel
