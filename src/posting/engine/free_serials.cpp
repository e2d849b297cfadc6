#include "posting/engine/free_serials.h"

#include "core/data/conditions.h"
#include "core/data/field_copy.h"
#include "core/data/keys.h"
#include "core/data/standard_columns.h"
#include "core/data/transactions.h"
#include "platform/data/query.h"
#include "posting/engine/undo.h"

namespace kavrel {
namespace {

constexpr int SerialIssued = 3;
constexpr int SerialExit = 2;

/// Answers the serial's id.
int issueSerial(DataSet& entered) {
    TupQuery serial("SELECT * FROM STOCKSERIES WHERE" + CompanyCond() + " AND STOCKID = :STOCKID AND SERIESNO = :NO",
                    entered["STOCKID"].AsInteger(), entered["SERIESNO"].AsString());
    serial.Edit();
    if (serial.State() == dsInsert) {
        serial["STOCKID"] = entered["STOCKID"];
        serial["SERIESNO"] = entered["SERIESNO"];
        AssignFieldValue(serial["DESCRIPTION1"], entered["DESCRIPTION"]);
        TableMaxValue(serial, "STOCKSERIES", "STOCKSERIESID");
        DNTableBeforePostEvent(serial);
    }
    serial["STATUS"] = SerialIssued;
    serial.Post();
    return serial["STOCKSERIESID"].AsInteger();
}

} // namespace

void SerbestStokSeriKayit(const QDateTime& VTarih, int VTRoot, int VTRootId, int VActId, const QString& FisNo,
                          DataSet& Data) {
    inTransaction([&] {
        EntegreGeriAl(VTRoot, VTRootId, {"STOCKSERIESTRANS"});
        TupQuery movement("SELECT * FROM STOCKSERIESTRANS WHERE 0 = 1");
        Data.forEach([&] {
            const int serialId = issueSerial(Data);
            movement.Append();
            KarsilikliAlanYaz(Data, movement, "ID");
            movement["ROOT"] = VTRoot;
            movement["ROOTID"] = VTRootId;
            movement["ROOTRECEIPTITEMNO"] = Data["ITEMNO"];
            movement["ROOTRECEIPTNO"] = FisNo;
            movement["ACTID"] = VActId;
            movement["ENTRYEXIT"] = SerialExit;
            movement["STOCKSERIESID"] = serialId;
            movement["TRANSDATE"] = VTarih;
            DNTableBeforePostEvent(movement);
            movement.Post();
        });
    });
}

} // namespace kavrel
