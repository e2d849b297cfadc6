#include "documents/pickers/source_line_fields.h"

#include "core/data/conditions.h"
#include "core/screens/rights.h"
#include "core/session/session.h"
#include "documents/slips/document_slip.h"
#include "forms/cards/user_fields.h"
#include "platform/data/query.h"

namespace kavrel {
namespace {

/// The kind of source whose fields a line of this kind takes from that table; empty where it takes none.
QString sourceKind(int root, const QString& table) {
    struct Source {
        const char *table, *kind;
        int from, to;
    };
    static const Source sources[] = {
        {"USRVE_SALESOFFERITEM", "111", 101, 103}, {"USRVE_PURCHOFFERITEM", "213", 201, 203},
        {"USRVE_STOCKREQITEM", "315", 201, 203},   {"USRVE_REQUESTITEM", "322", 201, 203},
        {"USRVE_ORDERSITEM", "103", 101, 102},     {"USRVE_ORDERSITEM", "203", 201, 202},
        {"USRVE_DELIVERYITEM", "102", 101, 101},   {"USRVE_DELIVERYITEM", "202", 201, 201}};
    for (const Source& source : sources)
        if (table.compare(source.table, Qt::CaseInsensitive) == 0 && root >= source.from && root <= source.to)
            return source.kind;
    return {};
}

bool hasUserFields(const DataSet& line) {
    return std::ranges::any_of(line.Fields(), [](const Field* field) { return field->FieldName().startsWith("USR_"); });
}

} // namespace

SourceLineFields sourceLineFields(int sourceKind) {
    const QString prefix = sourceKind == 103 || sourceKind == 203   ? "VE_ORDERSITEM_"
                           : sourceKind == 102 || sourceKind == 202 ? "VE_DELIVERYITEM_"
                           : sourceKind == 111                      ? "VE_SALESOFFERITEM_"
                           : sourceKind == 213                      ? "VE_PURCHOFFERITEM_"
                                                                    : QString();
    if (prefix.isEmpty())
        return {};
    const QString defined = prefix + QString::number(sourceKind) + "_" + QString::number(session().CompanyId);
    SourceLineFields fields{.table = "USR" + defined, .fields = {}};
    if (cardCustomiser && DBObjectExists(fields.table))
        fields.fields = cardCustomiser->definedFields(defined);
    return fields;
}

QString SourceLineFields::columns() const {
    QString sql;
    for (const auto& [name, caption] : fields)
        sql += QString(", (SELECT U.%1 FROM %2 U WHERE U.RECEIPTID = I.RECEIPTID AND U.ITEMNO = I.ITEMNO) USR_%1")
                   .arg(checkedName(name), checkedName(table));
    return sql;
}

void DigerKayitlariAktar(TfrmFISCLASS& slip, const QString& HedefDosya, const Value& HedefReceiptId,
                         const Value& ItemNo) {
    const QString kind = sourceKind(slip.Root.Root, HedefDosya);
    DataSet& line = slip.tmpDetail;
    if (kind.isEmpty() || !hasUserFields(line))
        return;
    const QString table = HedefDosya + "_" + kind + "_" + QString::number(session().CompanyId);
    if (!DBObjectExists(table))
        return;
    // The fields are an extra: a line is taken over whole even where its source's fields cannot be read.
    try {
        const TupQuery values("SELECT * FROM " + checkedName(table) + " WHERE RECEIPTID = :ID AND ITEMNO = :ITEMNO",
                              HedefReceiptId, ItemNo);
        if (values.IsEmpty())
            return;
        line.Edit();
        for (const Field* value : values.Fields()) {
            const QString name = value->FieldName();
            if (!sameName(name, "RECEIPTID") && !sameName(name, "ITEMNO") && line.has("USR_" + name))
                line["USR_" + name] = value->value();
        }
        line.Post();
    } catch (const std::exception&) {
        if (line.editing())
            line.Cancel();
    }
}

} // namespace kavrel
