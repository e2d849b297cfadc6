#pragma once

#include "documents/saving/document_save.h"

#include <QString>
#include <QStringList>

/// Documents read from text files by an import definition, written as documents entered by hand.
namespace kavrel {

class DataSet;

/// Where the read rows go.
struct ImportedDocuments {
    int kind = 0;        ///< the document kind (`TRANSTYPE`)
    QString headerTable; ///< without "VE_"
    QString lineTable;   ///< likewise
    DataSet* headers;    ///< one row a document
    DataSet* lines;      ///< the lines of all of them; those of a document share its `RECEIPTID`
    /// The header rows are the lines too, read from one file: the first row of each `RECEIPTID` heads its document.
    bool oneFile = false;
};

/// What is wrong with the rows, one reason a line ("Başlık 2: ..." or "Satır 5: ..."), before anything is written:
/// several documents whose lines carry no `RECEIPTID` to tell them apart, lines that belong to no document, and
/// codes that the company does not have.
QStringList problemsOf(const ImportedDocuments& documents);

/// Writes each header row with its lines as a document of the kind: numbered, totalled and, with `STATUS` 2, posted.
/// Refuses, writing nothing, when `problemsOf` lists anything. Run it in one transaction: a failure raises, and the
/// caller's rollback then takes back every document of the file. Answers the documents, whose commit the caller
/// follows with `afterDocumentCommit`.
std::vector<SavedDocument> ImportDataDorvFis(const ImportedDocuments& documents);

} // namespace kavrel
