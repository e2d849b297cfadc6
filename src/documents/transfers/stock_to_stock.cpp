// The stock-to-stock transfer: quantity leaves some stock cards and enters others, line by line.
#include "core/costs/cost_prices.h"
#include "core/data/queries.h"
#include "core/lookups/lookup_fields.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "documents/prices/cost_type_prices.h"
#include "documents/prices/line_amounts.h"
#include "documents/slips/document_slip.h"
#include "documents/slips/voucher_writing.h"
#include "documents/transfers/transfer_movements.h"
#include "platform/data/database.h"
#include "posting/vouchers/document_vouchers.h"
#include "stock/units/unit_conversion.h"

namespace kavrel {
namespace {

constexpr int StockToStock = 305;
enum Side { Entry = 3549, Exit = 3550 };

class TfrmStokVirman final : public TfrmFISCLASS {
    const int costType = GetSysParamInt("MALIYETTIPI_305");

    void define() override {
        Root.DetayCard = "STOCK";
        master({.table = "VE_STOCKVIRMAN", .key = "RECEIPTID", .lines = "VE_STOCKVIRMANITEM"});
        TfrmFISCLASS::define();
        Caption = "Stok Virman";
        MasterNoField = "RECEIPTNO";
        DefTransType = StockToStock;
        declareLookup(tmpDetail, "TRANSTYPE", {}, "TRANSTYPE_305");
        group(documentGroup, Edit{"DOCUMENTNO", "Evrak No"});
        group("Virman Bilgileri", Choice{"DEPOTID", "Depo"}.named("EDTDEPOTID"), Lookup{"ACTNO", "Cari No"},
              Lookup{"ACTNAME", "Cari Adı"});
        list({{"DOCUMENTNO", "Evrak No"}, Column{"DEPOTID", "Depo"}.choice(), {"ACTNAME", "Cari Adı"}});
        lines({Column{"TRANSTYPE", "Har. Tipi"}.choice().width(9),
               Column{"GRADENAME", "Nitelik Adı"}.lookup().hidden(),
               Column{"DEPOTID", "Depo"}.choice().width(12),
               {"QUANTITY", "Miktar"},
               Column{"UNITID", "Birim"}.choice().width(8),
               Column{"QUANTITY2", "Miktar 2"}.hidden(),
               Column{"QUANTITY3", "Miktar 3"}.hidden(),
               {"PRICE", "Fiyat"},
               {"TOTAL", "Tutar", Footer::Sum},
               Column{"CURRCODE", "Döviz"}.hidden(),
               Column{"CURRPRICE", "Döviz Fiyat"}.hidden(),
               Column{"CURRTOTAL", "Döviz Tutar"}.hidden(),
               Column{"PARTYNO", "Parti No"}.hidden(),
               Column{"BARCODE", "Barkod"}.hidden()},
              "DESCRIPTION");
        pmIslemler.item("miLotBilgisi", "Lot Bilgisi", [this] { askForLots(true); });
    }

    void upFormAfterCreate() override {
        TfrmFISCLASS::upFormAfterCreate();
        tmpDetail["STOCKID"].Required = false;
    }

    void qryMasterAfterInsert() override {
        TfrmFISCLASS::qryMasterAfterInsert();
        qryMaster["STATUS"] = 2;
    }

    void tmpDetailAfterInsert() override {
        TfrmFISCLASS::tmpDetailAfterInsert();
        if (OnLoadTmp)
            return;
        tmpDetail["DEPOTID"] = qryMaster["DEPOTID"].value();
        tmpDetail["TRANSTYPE"] = Entry;
    }

    void tmpDetailCARDIDChange(Field& Sender) override {
        TfrmFISCLASS::tmpDetailCARDIDChange(Sender);
        if (OnLoadTmp || !tmpDetail.editing() || tmpDetail["STOCKID"].AsInteger() < 1)
            return;
        BirimIdSet(tmpDetail);
        GetStockBilgi(tmpDetail["STOCKID"].AsInteger());
        tmpDetail["CURRCODE"] = qryStock["CURRCODE"].value();
    }

    void tmpDetailBeforePost() override {
        if (!OnLoadTmp) {
            if (tmpDetail["STOCKID"].AsInteger() < 1) {
                tmpDetail.Cancel();
                throw Abort();
            }
            const int side = tmpDetail["TRANSTYPE"].AsInteger();
            if (side != Entry && side != Exit)
                MessageAbort("Hareket Tipini Giriniz", mtWarning);
            if (tmpDetail["QUANTITY"].AsFloat() == 0)
                MessageAbort("Miktar Giriniz", mtWarning);
        }
        TfrmFISCLASS::tmpDetailBeforePost();
        if (!OnLoadTmp)
            askForLots(false);
    }

    /// An entry names the lot that it makes or adds to; an exit the lots that it takes from.
    void askForLots(bool fromMenu) {
        GetStockBilgi(tmpDetail["STOCKID"].AsInteger());
        if (!LotluTakip())
            return;
        if (tmpDetail["TRANSTYPE"].AsInteger() == Entry) {
            StokLotGirisForm(fromMenu);
        } else if (fromMenu || !exitLotsChosen()) {
            StokLotCikisForm(fromMenu);
            const double lots = sumOfLotsOfLine(2);
            if (lots > 0 && tmpDetail.editing())
                tmpDetail["QUANTITY"] = lots;
        }
    }

    bool exitLotsChosen() { return sumOfLotsOfLine(2) > 0; }

    double sumOfLotsOfLine(int side) {
        double sum = 0;
        for (DataRow lot : tmpStockLots.rows())
            if (lot["ROOTRECEIPTITEMNO"].AsInteger() == tmpDetail["ITEMNO"].AsInteger() &&
                lot["ENTRYEXIT"].AsInteger() == side)
                sum += lot["QUANTITY"].AsFloat();
        return sum;
    }

    void TmpDetailSatirAlanDegisti(Field& field) override {
        TfrmFISCLASS::TmpDetailSatirAlanDegisti(field);
        const QString& name = field.FieldName();
        if (OnLoadTmp || !qryMaster.editing() || !tmpDetail.editing())
            return;
        if (name == "BARCODE")
            return BarcodeDegisimi(field.AsString());
        const bool card = name == "STOCKID" || name == "STOCKNO" || name == "STOCKNAME";
        if ((card || name == "QUANTITY") && tmpDetail["STOCKID"].AsInteger() > 0) {
            if (costType == 0) {
                DetayTutarIslemleri(field);
                return;
            }
            tmpDetail["PRICE"] = costPrice();
            RecalcLineAmounts(tmpDetail["PRICE"]);
        }
        if (name == "QUANTITY" || name == "PRICE" || name == "TOTAL")
            RecalcLineAmounts(field);
    }

    double costPrice() {
        return priceByCostType(costType, {.stockId = tmpDetail["STOCKID"].AsInteger(),
                                          .gradeId = tmpDetail["GRADEID"].AsInteger(),
                                          .depotId = tmpDetail["DEPOTID"].AsInteger(),
                                          .root = StockToStock,
                                          .rootId = documentId(),
                                          .rootItemNo = tmpDetail["ITEMNO"].AsInteger(),
                                          .date = qryMaster["TRANSDATE"].AsDateTime().date(),
                                          .inserted = ServerNow()});
    }

    // Saving

    /// An entry line brings in the lots that it names, an exit line takes from its own (the kind's rules mark an exit
    /// line whose lots do not make up its quantity).
    void draftLots(DocumentDraft& document) override {
        const bool linesHaveDepots = tableHasColumn("STOCKVIRMANITEM", "DEPOTID");
        for (const Record& line : document.lines) {
            const int side = line["TRANSTYPE"].toInt(), itemNo = line["ITEMNO"].toInt();
            if (line["STOCKID"].toInt() < 1 || (side != Entry && side != Exit))
                continue;
            std::ranges::move(lotsOfLineAsWritten(tmpStockLots, itemNo, side == Entry ? 1 : 2,
                                                  document.header["TRANSDATE"],
                                                  linesHaveDepots ? line["DEPOTID"] : Value()),
                              std::back_inserter(document.lots));
        }
    }

    void btnMuhKayitAtClick() override {
        TfrmFISCLASS::btnMuhKayitAtClick();
        writeVoucher(*this, [this] {
            Root.RootId = documentId();
            Root.RootNo = qryMaster["RECEIPTNO"].AsString();
            Root.TransDate = qryMaster["TRANSDATE"].AsDateTime();
            Root.TransType = qryMaster["TRANSTYPE"].AsInteger();
            Root.TableMaster = &qryMaster;
            Root.TableDetail = &qryDetail;
            Root.SystemCurrCode = session().SystemDoviz;
            FisParaMuhasebe(Root, false);
        });
    }
};

const RegisterForm<TfrmStokVirman> stockToStock{"TfrmStokVirman"};

} // namespace
} // namespace kavrel
