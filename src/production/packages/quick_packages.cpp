// A lot packed into many equal packages at once: "Hızlı Paket Oluştur" of the packaging form.
#include "production/packages/package_form.h"

#include "core/data/conditions.h"
#include "core/data/keys.h"
#include "core/data/number_series.h"
#include "core/data/transactions.h"
#include "core/lookups/lookup_fields.h"
#include "core/messages/dialogs.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "documents/saving/document_save.h"
#include "forms/base/data_form.h"
#include "forms/library/card_facts.h"
#include "platform/data/database.h"
#include "platform/data/memory_data.h"
#include "platform/ui/screen.h"
#include "production/packages/package_rules.h"
#include "production/packages/package_saving.h"
#include "production/packages/package_stock.h"
#include "stock/library/stock_facts.h"
#include "stock/units/unit_conversion.h"

namespace kavrel {
namespace {

using namespace production;

/// "Hızlı Paket Girişleri": the lot, the quantity of each package and their number.
class TfrmPPackageFast final : public TfrmupDBForm {
public:
    TupMemoryData& tmpRow = add<TupMemoryData>("tmpRow").with({{"ACTID", ftInteger},
                                                               {"ACTNO", ftString, 30},
                                                               {"ACTNAME", ftString, 100},
                                                               {"STOCKID", ftInteger},
                                                               {"STOCKNO", ftString, 30},
                                                               {"STOCKNAME", ftString, 100},
                                                               {"STOCKTYPE", ftInteger},
                                                               {"GRADEID", ftInteger},
                                                               {"GRADENAME", ftString, 50},
                                                               {"STOCKLOTSID", ftInteger},
                                                               {"LOTNO", ftString, 50},
                                                               {"QUANTITY", ftFloat},
                                                               {"QUANTITYPACK", ftFloat},
                                                               {"PACKCOUNT", ftInteger},
                                                               {"PJOBORDERID", ftInteger},
                                                               {"PJOBORDERNO", ftString, 30},
                                                               {"PJOBENTRYID", ftInteger},
                                                               {"PJOBENTRYNO", ftString, 30},
                                                               {"STOCKPACKAGEID", ftInteger}});
    TupTextEdit& EdtPaketNo = add<TupTextEdit>("EdtPaketNo");

private:
    bool fillingLot = false;

    void define() override {
        Caption = "Hızlı Paket Girişleri";
        tmpRow.Open();
        tmpRow.Append();
        tmpRow["QUANTITY"] = tmpRow["QUANTITYPACK"] = 0;
        tmpRow["PACKCOUNT"] = 0;
        declareLookup(tmpRow, "ACTID", {"ACTNO", "ACTNAME"});
        declareLookup(tmpRow, "STOCKID", {"STOCKNO", "STOCKNAME", "STOCKTYPE"});
        declareLookup(tmpRow, "GRADEID", {"GRADENAME"});
        declareLookup(tmpRow, "STOCKLOTSID", {"LOTNO"});
        declareLookup(tmpRow, "PJOBORDERID", {{"PJOBORDERNO", "RECEIPTNO"}}, "PJOBORDERIDO");
        declareLookup(tmpRow, "PJOBENTRYID", {{"PJOBENTRYNO", "RECEIPTNO"}, "QUANTITY"}, "PPACKAGEJR");
        for (const char* field : {"PJOBENTRYID", "PJOBENTRYNO"})
            tmpRow[field].Origin = "PJOBORDERID = :PJOBORDERID";
        layout({Columns{Fields{Lookup{"ACTNO", "Müşteri No"}, Lookup{"ACTNAME", "Müşteri Adı"}.width(30),
                               Lookup{"STOCKNO", "Stok No"}, Lookup{"STOCKNAME", "Stok Adı"}.width(30),
                               Lookup{"GRADENAME", "Nitelik"}, Lookup{"LOTNO", "Lot No"}.named("edtLOTNO")},
                        Fields{Lookup{"PJOBORDERNO", "İşemri No"}, Lookup{"PJOBENTRYNO", "Üretim Fiş No"},
                               Choice{"STOCKPACKAGEID", "Paket Tipi"}, Number{"QUANTITY", "Toplam Miktar"},
                               Number{"QUANTITYPACK", "Paket İçi Miktar"}, Number{"PACKCOUNT", "Paket Sayısı"},
                               Edit{EdtPaketNo, "Baş. Paket No"}.width(20)}}
                    .on(tmpRow),
                Buttons{OkButton{[this] { check(); }}, CancelButton{}}});
        tmpRow["STOCKLOTSID"].OnChange += [this] { lotChosen(); };
    }

    void FormKeyDown(KeyEvent& key) override {
        if (key.is("Enter")) {
            key.swallow();
            return SelectNext();
        }
        TfrmupDBForm::FormKeyDown(key);
    }

    void lotChosen() {
        if (fillingLot)
            return;
        const Override filling(fillingLot, true);
        const int lot = tmpRow["STOCKLOTSID"].AsInteger();
        const auto receipt = db().select(R"(
            SELECT TOP 1 STOCKID, STOCKNO, STOCKNAME, ISNULL(GRADEID, 0), GRADENAME, RECEIPTID, RECEIPTNO, PJOBORDERID,
                PJOBORDERRECEIPTNO, QUANTITY
            FROM VE_PRECEIPTOT WHERE COMPANYID = :CI AND STOCKLOTSID = :LOT ORDER BY RECEIPTID)",
                                         session().CompanyId, lot);
        const auto take = [this](const Values& row) {
            tmpRow["STOCKID"] = row[0];
            tmpRow["STOCKNO"] = row[1];
            tmpRow["STOCKNAME"] = row[2];
            tmpRow["GRADEID"] = row[3];
            tmpRow["GRADENAME"] = row[4];
        };
        if (!receipt.rows.empty()) {
            const Values& row = receipt.rows[0];
            take(row);
            tmpRow["PJOBORDERID"] = row[7];
            tmpRow["PJOBORDERNO"] = row[8];
            tmpRow["PJOBENTRYID"] = row[5];
            tmpRow["PJOBENTRYNO"] = row[6];
            tmpRow["QUANTITY"] = row[9];
            return;
        }
        const auto entry = db().select(R"(
            SELECT TOP 1 STOCKID, STOCKNO, STOCKNAME, ISNULL(GRADEID, 0), GRADENAME
            FROM VE_STOCKTRANS WHERE COMPANYID = :CI AND STOCKLOTSID = :LOT ORDER BY TRANSDATE, ITEMNO)",
                                       session().CompanyId, lot);
        if (!entry.rows.empty())
            take(entry.rows[0]);
    }

    void check() {
        tmpRow.UpdateRecord();
        const double count = tmpRow["PACKCOUNT"].AsFloat(), each = tmpRow["QUANTITYPACK"].AsFloat();
        if (count < 0 || each < 0)
            MessageAbort("Paket Sayısı ve Paket İçi Miktar Sıfırdan Küçük Olamaz");
        // Three packages of 0,1 make up 0,3, though their product in binary is a little more.
        if (count * each > tmpRow["QUANTITY"].AsFloat() + 1e-9)
            MessageAbort("Yazdığınız Paket içi Miktar ve Paket Sayısı Miktardan Fazla");
    }
};

/// What each quick package takes of the packaging form's current package: the warehouse its goods enter.
struct QuickRun {
    int actId = 0, stockId = 0, gradeId = 0, lotId = 0, jobOrderId = 0, receiptId = 0, packageType = 0;
    int count = 0;
    double quantity = 0;
    QString firstNo;
    int entryDepot = 0, exitDepot = 0, productionOrder = 0;
};

QString firstNumber(const QString& typed, const QDate& day) {
    if (!typed.trimmed().isEmpty())
        return typed.trimmed();
    if (!isSwitchOn("YESNO_PACKNOAUTOINC"))
        return GetKartLastNoTarih("VE_PPACKAGE", "PPACKAGENO", day);
    const QString number = GetKartLastNo("VE_PPACKAGE", "PPACKAGENO");
    return number.trimmed().isEmpty() ? QString("00000001") : number;
}

/// Saves the packages, each a draft of one line saved as the packaging screen `formCode` saves its own, with its
/// movements: all of them or, when one fails, none.
void writeQuickPackages(const QuickRun& run, int formCode) {
    const QDate day = ServerDate();
    const std::vector<StockUnit> units = stockUnits(run.stockId);
    const Quantities quantities = convertQuantity(units, 1, run.quantity);
    inTransaction([&] {
        QString number = run.firstNo;
        for (int package = 1; package <= run.count; ++package) {
            if (package > 1)
                number = nextPackageNo(number);
            DocumentDraft draft{.formCode = formCode};
            draftAsPackage(draft);
            draft.header = {{"PPACKAGENO", number},
                            {"TRANSDATE", day},
                            {"ACTID", run.actId},
                            {"STOCKPACKAGEID", run.packageType},
                            {"STATUS", PackageOpen},
                            {"DEPOTIDEXIT", run.exitDepot},
                            {"DEPOTIDENTRY", run.entryDepot},
                            {"PORDERSID", run.productionOrder},
                            {"EMPLOYEEID", session().EmployeeId}};
            draft.lines = {{{"ITEMNO", 1},
                            {"STOCKID", run.stockId},
                            {"GRADEID", run.gradeId},
                            {"STOCKLOTSID", run.lotId},
                            {"PJOBORDERID", run.jobOrderId},
                            {"PJOBENTRYID", run.receiptId},
                            {"QUANTITY", quantities.base},
                            {"QUANTITY2", quantities.second},
                            {"QUANTITY3", quantities.third},
                            {"STATUS", PackageOpen}}};
            saveDocument(draft);
        }
    });
}

} // namespace

void TfrmPPackage::btnFastPackageClick() {
    if (qryMaster.editing())
        return;
    const Owned<TfrmPPackageFast> form = makeForm<TfrmPPackageFast>(this);
    TfrmPPackageFast& dialog = *form;
    if (dialog.ShowModal() != mrOk)
        return;
    DataSet& row = dialog.tmpRow;
    QuickRun run{.actId = row["ACTID"].AsInteger(),
                 .stockId = row["STOCKID"].AsInteger(),
                 .gradeId = row["GRADEID"].AsInteger(),
                 .lotId = row["STOCKLOTSID"].AsInteger(),
                 .jobOrderId = row["PJOBORDERID"].AsInteger(),
                 .receiptId = row["PJOBENTRYID"].AsInteger(),
                 .packageType = row["STOCKPACKAGEID"].AsInteger(),
                 .count = row["PACKCOUNT"].AsInteger(),
                 .quantity = row["QUANTITYPACK"].AsFloat()};
    if (run.count == 0 || run.quantity == 0)
        return;
    // The goods enter the warehouse of the station's packages; they leave that of their production.
    const bool shown = qryMaster.Active() && !qryMaster.IsEmpty();
    run.entryDepot = shown ? qryMaster["DEPOTIDENTRY"].AsInteger() : 0;
    run.exitDepot = shown ? qryMaster["DEPOTIDEXIT"].AsInteger() : 0;
    if (run.receiptId > 0) {
        const auto receipt = db().select("SELECT ISNULL(DEPOTID, 0), ISNULL(PORDERSID, 0) FROM PRECEIPTOT WHERE " +
                                             CompanyCond() + " AND RECEIPTID = :ID",
                                         run.receiptId);
        if (!receipt.rows.empty()) {
            run.exitDepot = receipt.rows[0][0].toInt();
            run.productionOrder = receipt.rows[0][1].toInt();
        }
        if (isSwitchOn("YESNO_PRODUCTINQUALITYDEPOT") && run.gradeId == 0)
            run.exitDepot = StokBilgi(run.stockId)["DEPOTID"].AsInteger();
    }
    if (transfers_ && run.entryDepot == 0)
        MessageAbort("Giriş Depo Yazınız");
    if (transfers_ && run.exitDepot == 0)
        MessageAbort("Çıkış Depo Yazınız");
    run.firstNo = firstNumber(dialog.EdtPaketNo.Text(), ServerDate());
    writeQuickPackages(run, Tag);
    qryMasterListReOpen();
}

} // namespace kavrel
