#include "crm/service/service_columns.h"

namespace kavrel {

std::vector<Column> furtherServiceColumns() {
    std::vector<Column> columns;
    for (int n = 2; n <= 4; ++n)
        columns.push_back(Column{QString("DESCRIPTION%1").arg(n), QString("Açıklama %1").arg(n)}.hidden());
    columns.push_back(Column{"OTHERWORKTIME", "Diğer Süreler"}.hidden());
    columns.push_back(Column{"FORMNO", "Servis Form No"}.hidden());
    for (int n = 1; n <= 4; ++n)
        columns.push_back(Column{QString("EMPLOYEEID%1").arg(n), QString("Personel %1").arg(n)}.choice().hidden());
    for (int n = 1; n <= 5; ++n) {
        const QString suffix = n == 1 ? QString() : QString::number(n);
        columns.push_back(Column{"TAGNO" + suffix, n == 1 ? QString("Modül") : "Modül " + suffix}.hidden());
        columns.push_back(Column{"TAGNOTIME" + suffix, "Süre" + suffix + " [dk]"}.hidden());
    }
    return columns;
}

} // namespace kavrel
