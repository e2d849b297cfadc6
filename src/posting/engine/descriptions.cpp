#include "posting/engine/descriptions.h"

#include "core/data/kept_select.h"
#include "core/data/queries.h"
#include "core/messages/translation.h"
#include "core/session/session.h"
#include "posting/record_values.h"

namespace kavrel {
namespace {

constexpr int DefaultPieceLength = 200;

} // namespace

DescriptionFormula::DescriptionFormula(const TRootRecord& document, const QString& TransTable)
    : header(document.TableMaster), line(document.TableDetail) {
    // Kept by company, kind and table until the formulas change (KeptSelect): a save reads them for three tables.
    thread_local KeptSelect formulas({"DESCFORMULA", "DESCFORMULAITEM"}, R"(
        SELECT I.BA, I.FIELDNAME, I.[LENGTH] FROM DESCFORMULA F
        JOIN DESCFORMULAITEM I ON I.COMPANYID = F.COMPANYID AND I.DESCFORMULAID = F.DESCFORMULAID
        WHERE F.COMPANYID = :CI AND F.FORMID = :ROOT AND F.TRANSTABLE = :TRANSTABLE ORDER BY I.ITEMNO)");
    const sql::Result& stored = formulas.rows({session().CompanyId, document.Root, TransTable});
    for (const Values& row : stored.rows) {
        const QString name = row[1].toString().trimmed(); // such as "ACTNAME-B"
        const int length = row[2].toInt();
        pieces.push_back(
            {row[0].toString(), name.left(name.size() - 2), name.endsWith(u'B'), length ? length : DefaultPieceLength});
    }
}

QString DescriptionFormula::text(const QString& BA) {
    QStringList parts;
    for (const Piece& piece : pieces) {
        const DataSet* record = piece.ofHeader ? header : line;
        if ((BA.isEmpty() || BA == piece.side) && record && record->has(piece.column))
            parts +=
                (piece.ofHeader ? headerText(piece.column) : (*record)[piece.column].AsString()).left(piece.length);
    }
    return parts.join(u'-');
}

QString DescriptionFormula::headerText(const QString& column) {
    const bool ofKind = column == "TRANSTYPENAME";
    if (!ofKind && column != "RECEIPTTYPENAME")
        return (*header)[column].AsString();
    if (!typeNames.contains(column))
        typeNames[column] =
            (ofKind ? SqlLookupField("TRANSROOT", "DESCRIPTION", "ROOT", {optionalId(*header, "TRANSTYPE")})
                    : GetDocumentTypeValue(optionalId(*header, "RECEIPTTYPE"), "DESCRIPTION"))
                .toString();
    return typeNames[column];
}

QString GetHareketAciklama(const TRootRecord& ROOT, const QString& TransTable, const QString& BA) {
    return DescriptionFormula(ROOT, TransTable).text(BA);
}

QString documentKindName(int root) {
    const QString name = IslemlerQuery(root)["ACCNAME"].AsString();
    return TranslateText(name, "TfrmEntegrasyon", 0, -1, "KaynakAdi" + QString::number(root));
}

QString GetLineDesc(const TRootRecord& ROOT, bool DetayYaz) {
    const DataSet &header = *ROOT.TableMaster, &line = *ROOT.TableDetail;
    const auto valueOf = [&](const QString& column) {
        if (column == "ACCNAME")
            return documentKindName(ROOT.Root);
        const bool fromLine = DetayYaz ? !optionalText(line, column).isEmpty() : !header.has(column);
        return optionalText(fromLine ? line : header, column);
    };

    const Value items = SqlLookupField("TRANSROOT", DetayYaz ? "DETAILDES" : "MASTERDES", "ROOT", {ROOT.Root});
    QStringList parts;
    for (const QString& item : items.toString().split(u';', Qt::SkipEmptyParts)) {
        const QString value = valueOf(item.section(u',', 0, 0).trimmed());
        const int length = item.section(u',', 1).toInt();
        if (!value.isEmpty())
            parts += length > 0 ? value.left(length) : value;
    }
    return parts.join(u'-');
}

} // namespace kavrel
