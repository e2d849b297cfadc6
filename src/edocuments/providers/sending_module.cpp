#include "edocuments/providers/sending_module.h"

namespace kavrel {

QString TdataModuleSending::SendeDocumentData(int receiptId, const QString&, const QString& alias,
                                              const QString& scenario, TDocumentType kind, bool offline) {
    return send({.receiptId = receiptId, .kind = kind, .scenario = scenario, .offline = offline, .alias = alias});
}

QString TdataModuleSending::SendEArchiveData(int receiptId, const QString& scenario, bool offline,
                                             const QString& existingEttn, TDocumentType kind) {
    return send(
        {.receiptId = receiptId, .kind = kind, .scenario = scenario, .offline = offline, .existingEttn = existingEttn});
}

} // namespace kavrel
