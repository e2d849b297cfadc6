#include "documents/items/invoice_codes.h"

#include "platform/data/query.h"

namespace kavrel {

EditItem invoiceCodeChoice(const QString& fieldName, const QString& caption) {
    ChoiceItems codes{{"", ""}};
    for (DataSet& row : TupQuery(R"(SELECT CODE, DESCRIPTION FROM GLBSPECDEF
            WHERE COMPANYID = 0 AND ROOT = 'VE_INVOICE' AND ROOTFIELD = :FIELD ORDER BY ITEMNO, CODE)",
                                 fieldName))
        codes.push_back({row["CODE"].value(), row["CODE"].AsString() + " - " + row["DESCRIPTION"].AsString()});
    return Choice{fieldName, caption, codes};
}

} // namespace kavrel
