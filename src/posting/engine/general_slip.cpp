#include "posting/engine/general_slip.h"

#include "core/data/field_copy.h"
#include "core/data/standard_columns.h"
#include "core/data/transactions.h"
#include "core/documents/document_kinds.h"
#include "posting/engine/movement_rows.h"
#include "posting/engine/movement_types.h"
#include "posting/engine/undo.h"

#include <map>

namespace kavrel {
namespace {

void addMovement(MovementRows& row, DataSet& header, DataSet& line) {
    const int type = line["TRANSTYPE"].AsInteger();
    row.Append();
    KarsilikliAlanYaz(line, row);
    row[row.card + "ID"] = line["CARDID"];
    row["ROOT"] = kind::GeneralSlip;
    row["ROOTID"] = header["RECEIPTID"];
    row["ROOTRECEIPTNO"] = header["RECEIPTNO"];
    row["ROOTRECEIPTITEMNO"] = line["ITEMNO"];
    row["TRANSTYPE"] = type > 0 ? type : movement::GeneralSlip;
    if (row["TRANSDATE"].IsNull())
        row["TRANSDATE"] = header["TRANSDATE"];
    DNTableBeforePostEvent(row);
    row.Post();
}

} // namespace

void GenelFisEntegrasyonu(DataSet& qryMaster, DataSet& qryDetail) {
    std::map<QString, MovementRows> ledgers;
    qryDetail.forEach([&] {
        if (const QString card = qryDetail["TRANSCODE"].AsString().trimmed(); card != "ACC")
            addMovement(ledgers.try_emplace(card, card).first->second, qryMaster, qryDetail);
    });
    inTransaction([&] {
        EntegreGeriAl(kind::GeneralSlip, qryMaster["RECEIPTID"].AsInteger(),
                      {"ACTTRANS", "CASHTRANS", "EXPREVTRANS", "BANKTRANS", "WORKERTRANS"});
        for (auto& [card, rows] : ledgers)
            rows.write();
    });
}

} // namespace kavrel
