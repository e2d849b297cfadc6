#pragma once

#include "core/documents/root_record.h"

#include <map>

namespace kavrel {

/// The company's formula for the descriptions that a kind of document writes into a table, read once.
class DescriptionFormula {
public:
    /// `TransTable` is a movement table or "ACCRECEIPTITEM".
    DescriptionFormula(const TRootRecord& document, const QString& TransTable);

    /// For the document's current line; empty without a formula. `BA` takes only the pieces of that side.
    QString text(const QString& BA = {});

private:
    struct Piece {
        QString side;
        QString column;
        bool ofHeader = false;
        int length = 0;
    };

    QString headerText(const QString& column);

    DataSet* header;
    DataSet* line;
    std::vector<Piece> pieces;
    std::map<QString, QString> typeNames;
};

/// The same for a single row.
QString GetHareketAciklama(const TRootRecord& ROOT, const QString& TransTable, const QString& BA = {});

/// The name of a kind of document in descriptions, in the user's language.
QString documentKindName(int root);

/// By the kind's template in TRANSROOT, "ACTNAME,20;RECEIPTNO;ACCNAME": for the current line, or for the header.
QString GetLineDesc(const TRootRecord& ROOT, bool DetayYaz);

} // namespace kavrel
