#include "documents/transfers/transfer_lines.h"

#include "core/lookups/lookup_fields.h"
#include "core/screens/dispatcher.h"
#include "core/screens/form_making.h"
#include "core/screens/screen_roles.h"
#include "documents/items/item_document.h"
#include "documents/pickers/quantity_picker.h"
#include "documents/pickers/taken_lines.h"

namespace kavrel {
namespace {

constexpr int TransferKind = 304, TransferPickerCode = 900007;

/// The open lines of the account's open transfers up to the document's date.
class TfrmStokTransferSec final : public TfrmUpMiktarSecimClass {
    void define() override {
        const QString select = R"(
            SELECT I.*, T.RECEIPTNO, T.DOCUMENTNO, T.TRANSDATE, T.ACTID, I.CURRCODE BCURRCODE, T.DEPOTIDENTRY BDEPOTID,
                   I.DEPOTIDENTRY DEPOTID, I.STOCKNO CARDNO, I.STOCKNAME CARDNAME
            FROM VE_STOCKTRANSREC T
            JOIN VE_STOCKTRANSRECITEM I ON I.COMPANYID = T.COMPANYID AND I.CPERIODID = T.CPERIODID
                                       AND I.RECEIPTID = T.RECEIPTID)";
        candidates({.sql = select + R"(
            WHERE T.ACTID = :QACTID AND T.TRANSTYPE = :QTT AND T.COMPANYID = :QCID AND T.CPERIODID = :QCPID
              AND T.STATUS = 2 AND ISNULL(I.STATUS, 2) = 2 AND T.TRANSDATE <= :QTD
            ORDER BY T.RECEIPTNO, I.ITEMNO)",
                    .byId = select + R"(
            WHERE T.COMPANYID = :COMPANYID AND T.CPERIODID = :CPERIODID AND T.RECEIPTID = :RECEIPTID
              AND I.ITEMNO = :ITEMNO)"});
        TfrmUpMiktarSecimClass::define();
        Caption = "Stok Transfer Fişleri";
        declareLookup(tmpSecilen, "BDEPOTID", {}, "DEPOTID");
        // Laid out again, the list would lose the editable cells of the quantities to take.
        for (const Column& column : {Column{"DOCUMENTNO", "Evrak No"}, Column{"BDEPOTID", "Giriş Depo"}.choice()})
            column.build(dbgSecilenBand);
    }
};

const RegisterForm<TfrmStokTransferSec> transferPicker{"TfrmStokTransferSec"};

} // namespace

void takeTransferLines(TfrmFISPARAMIKTARCLASS& document) {
    const Owned<> form = makeFormWithCode("TfrmStokTransferSec", TransferPickerCode, &document);
    auto& picker = roleOf<TfrmStokTransferSec>(*form);
    picker.tmpTrans = &document.tmpStockTransRecTrans;
    picker.DosyaHazirla(document.accountId(), TransferKind, document.qryMaster["TRANSDATE"].AsDateTime());
    if (picker.ShowModal() != mrOk)
        return;
    takeChosenLines(document, picker,
                    {.joinsEqualLines = document.DefMergeSameStockOrd,
                     .lineMissing = "Transfer Detayına Ait Satır Bulunamadı İşlemleri yeniden yapınız",
                     .beforeNewLine = [&] { document.qryMaster["DEPOTID"] = picker.tmpSecilen["BDEPOTID"].value(); }});
    document.DBGDetail.SetFocus();
}

} // namespace kavrel
