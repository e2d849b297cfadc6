// The lines of a package as the packer fills them: from a lot, a serial number, a production receipt or another
// package, each checked before it is taken. Nothing is written until the package is saved.
#include "production/packages/package_form.h"

#include "core/data/conditions.h"
#include "core/data/field_copy.h"
#include "core/lookups/definitions.h"
#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "forms/library/card_facts.h"
#include "platform/data/database.h"
#include "stock/library/stock_facts.h"
#include "stock/units/unit_conversion.h"

namespace kavrel {
namespace {

constexpr int SerialActive = 2;
constexpr int ProducedByReceipt = 8120;
constexpr int FinalControl = 8050;

/// A production receipt with the columns that a line takes of it; none when there is no such receipt.
std::optional<Values> receiptRow(const QString& condition, const Values& parameters) {
    const auto outcome =
        db().run("SELECT TOP 1 RECEIPTID, RECEIPTNO, PJOBORDERID, PJOBORDERRECEIPTNO, STOCKID, STOCKNO, STOCKNAME, "
                 "ISNULL(GRADEID, 0), GRADENAME, STOCKLOTSID, LOTNO, QUANTITY, QUANTITY2, QUANTITY3, BATCHNO "
                 "FROM VE_PRECEIPTOT WHERE " +
                     CompanyCond() + " AND " + condition + " ORDER BY RECEIPTID",
                 parameters);
    if (outcome.results.empty() || outcome.results.front().rows.empty())
        return std::nullopt;
    return outcome.results.front().rows.front();
}

enum ReceiptColumn {
    Id,
    No,
    JobOrder,
    JobOrderNo,
    Stock,
    StockNo,
    StockName,
    Grade,
    GradeName,
    Lot,
    LotNo,
    Quantity,
    Quantity2,
    Quantity3,
    BatchNo
};

} // namespace

void TfrmPPackage::wireLineEntry() {
    for (const char* quantity : {"QUANTITY", "QUANTITY2", "QUANTITY3"})
        tmpDetail[quantity].OnChange += [this](Field& field) { quantityChanged(field.FieldName()); };
    tmpDetail["STOCKID"].OnChange += [this] { stockChanged(); };
    tmpDetail["STOCKLOTSID"].OnChange += [this] { lotChanged(); };
    tmpDetail["PJOBENTRYID"].OnChange += [this] { receiptChosen(); };
    tmpDetail["STOCKSERIESID"].OnChange += [this] { serialChanged(); };
    tmpDetail["PPACKAGEIDSOURCE"].OnChange += [this] { sourcePackageChosen(); };
}

bool TfrmPPackage::typing() const { return !OnLoadTmp && tmpDetail.editing(); }

// A new line that names neither a stock nor a package to repack is dropped once it is posted, so that whatever the
// packer did next goes on.
void TfrmPPackage::tmpDetailBeforePost() {
    droppingLine_ = !OnLoadTmp && tmpDetail.State() == dsInsert && tmpDetail["STOCKID"].AsInteger() == 0 &&
                    tmpDetail["PPACKAGEIDSOURCE"].AsInteger() == 0;
    if (!droppingLine_)
        DraftedSlip::tmpDetailBeforePost();
}

void TfrmPPackage::tmpDetailAfterPost() {
    if (std::exchange(droppingLine_, false)) {
        const Override dropping(deletingSourceLines_, true);
        return tmpDetail.Delete();
    }
    DraftedSlip::tmpDetailAfterPost();
}

void TfrmPPackage::tmpDetailBeforeDelete() {
    DraftedSlip::tmpDetailBeforeDelete();
    sourceBeingDeleted_ = deletingSourceLines_ ? 0 : tmpDetail["PPACKAGEIDSOURCE"].AsInteger();
}

// The lines of a repacked package go together.
void TfrmPPackage::tmpDetailAfterDelete() {
    if (const int source = std::exchange(sourceBeingDeleted_, 0); source > 0 && !OnLoadTmp) {
        const Override together(deletingSourceLines_, true);
        for (int row; (row = tmpDetail.findRow("PPACKAGEIDSOURCE", {source})) >= 0;) {
            tmpDetail.moveTo(row);
            tmpDetail.Delete();
        }
    }
    DraftedSlip::tmpDetailAfterDelete();
}

// Quantities and units

void TfrmPPackage::quantityChanged(const QString& field) {
    if (convertingUnits_ || OnLoadTmp || !tmpDetail.editing() || tmpDetail["STOCKID"].AsInteger() <= 0)
        return;
    const Override converting(convertingUnits_, true);
    if (field == "QUANTITY2" && !linesFromSource_ && secondQuantityTyped())
        return;
    BirimCevrimleri(tmpDetail, field);
}

/// A job order that follows a second quantity gives the ratio of the two: that of the job order, of its production
/// receipt of the lot, or of the lot's other production, the most particular that exists.
bool TfrmPPackage::secondQuantityTyped() {
    const auto order = db().select("SELECT ISNULL(PFOLLOWID, 0), ISNULL(QUANTITY, 0), ISNULL(QUANTITY2, 0) FROM "
                                   "PJOBORDERPROT WHERE " +
                                       CompanyCond() + " AND RECEIPTID = :ID",
                                   tmpDetail["PJOBORDERID"].AsInteger());
    if (order.rows.empty() || order.rows[0][0].toInt() <= 0)
        return false;
    if (order.rows[0][2].toDouble() <= 0) {
        MsgUyar("İşemrinde Miktar 2 Alanı Girilmemiş");
        tmpDetail.Cancel();
        throw Abort();
    }
    double quantity = order.rows[0][1].toDouble(), quantity2 = order.rows[0][2].toDouble();
    const auto better = [&](const QString& text, const Values& parameters) {
        const auto outcome = db().run(text, parameters);
        // A receipt without a second quantity says nothing of the ratio.
        if (!outcome.results.empty() && !outcome.results[0].rows.empty() &&
            outcome.results[0].rows[0][1].toDouble() > 0) {
            quantity = outcome.results[0].rows[0][0].toDouble();
            quantity2 = outcome.results[0].rows[0][1].toDouble();
        }
    };
    const int lot = tmpDetail["STOCKLOTSID"].AsInteger();
    better("SELECT TOP 1 ISNULL(QUANTITY, 0), ISNULL(QUANTITY2, 0) FROM PRECEIPTOT WHERE " + CompanyCond() +
               " AND PJOBORDERID = :ORDER AND STOCKLOTSID = :LOT",
           {tmpDetail["PJOBORDERID"].AsInteger(), lot});
    better("SELECT TOP 1 ISNULL(QUANTITY, 0), ISNULL(QUANTITY2, 0) FROM PRECEIPTOTHERPRO WHERE " + CompanyCond() +
               " AND RECEIPTID = :RECEIPT AND STOCKLOTSID = :LOT",
           {tmpDetail["PJOBENTRYID"].AsInteger(), lot});
    tmpDetail["QUANTITY"] = quantity * tmpDetail["QUANTITY2"].AsFloat() / quantity2;
    return true;
}

void TfrmPPackage::showUnits(int stock) {
    tmpDetail["UNITNAME"] = stock >= 1 ? GetStokUnitName(stock, 0) : QString();
    tmpDetail["UNIT2NAME"] = stock >= 1 ? GetStokUnitName(stock, 1) : QString();
    tmpDetail["UNIT3NAME"] = stock >= 1 ? GetStokUnitName(stock, 2) : QString();
}

void TfrmPPackage::stockChanged() {
    if (!typing())
        return;
    const int stock = tmpDetail["STOCKID"].AsInteger();
    showUnits(stock);
    if (stock <= 0)
        return;
    TupQuery& card = StokBilgi(stock);
    if (transfers_ && card["FOLLOWLOT"].AsBoolean() && !linesFromSource_ && tmpDetail["STOCKLOTSID"].AsInteger() == 0) {
        MsgUyar("Seçtiğini Stok Lot Takipli\rLütfen LotNo alanından giriş yapınız!");
        // The line is left without the stock, for its lot to be typed.
        tmpDetail.Cancel();
        DBGDetailBand.setFocusedColumn(DBGDetailBand.column("LOTNO"));
        throw Abort();
    }
    tmpDetail["UNITID"] = card["UNITID"].value();
    if (qryMaster.editing() && qryMaster["STOCKPACKAGEID"].AsInteger() <= 0 && card.has("STOCKPACKAGEID") &&
        card["STOCKPACKAGEID"].AsInteger() > 0)
        qryMaster["STOCKPACKAGEID"] = card["STOCKPACKAGEID"].value();
}

// Lots and receipts

void TfrmPPackage::takeReceipt(const Values& receipt, bool withQuantities) {
    const Override taking(linesFromSource_, true);
    // The receipt names what its numbers show: nothing is looked up again.
    const Override filling(tmpDetail.Tag, TagFilledByCode);
    tmpDetail["STOCKID"] = receipt[Stock];
    tmpDetail["STOCKNO"] = receipt[StockNo];
    tmpDetail["STOCKNAME"] = receipt[StockName];
    tmpDetail["GRADEID"] = receipt[Grade];
    tmpDetail["GRADENAME"] = receipt[GradeName];
    tmpDetail["PJOBORDERID"] = receipt[JobOrder];
    tmpDetail["PJOBORDERNO"] = receipt[JobOrderNo];
    tmpDetail["PJOBENTRYID"] = receipt[Id];
    tmpDetail["PJOBENTRYNO"] = receipt[No];
    if (tmpDetail["STOCKLOTSID"].AsInteger() != receipt[Lot].toInt()) {
        tmpDetail["STOCKLOTSID"] = receipt[Lot];
        tmpDetail["LOTNO"] = receipt[LotNo];
        tmpDetail["BATCHNO"] = receipt[BatchNo];
    }
    if (withQuantities) {
        const Override converting(convertingUnits_, true);
        tmpDetail["QUANTITY"] = receipt[Quantity];
        tmpDetail["QUANTITY2"] = receipt[Quantity2];
        tmpDetail["QUANTITY3"] = receipt[Quantity3];
    }
    showUnits(receipt[Stock].toInt());
}

void TfrmPPackage::lotChanged() {
    if (!typing() || linesFromSource_ || byReceipt_)
        return;
    const int lot = tmpDetail["STOCKLOTSID"].AsInteger();
    if (lot == 0) {
        const Override clearing(linesFromSource_, true);
        tmpDetail["STOCKID"] = 0;
        tmpDetail["GRADEID"] = 0;
        tmpDetail["QUANTITY"] = 0;
        return;
    }
    if (isSwitchOn("YESNO_PAKETLEMEDEFINALKONTROL") &&
        db().scalar("SELECT ISNULL(MAX(RECEIPTID), 0) FROM PPROTECCONTT WHERE " + CompanyCond() +
                        " AND CPERIODID = :CPI AND STOCKLOTSID = :LOT AND TRANSTYPE = :TYPE",
                    session().CPeriodId, lot, FinalControl)
                .toInt() == 0) {
        MsgUyar("Lotun Final Kontrolü Yapılmamış. İşlem Yapamazsınız.");
        // The line goes back to what it was before the lot was typed.
        tmpDetail.Cancel();
        throw Abort();
    }
    const auto receipt = receiptRow("STOCKLOTSID = :LOT", {lot});
    const int grade = receipt ? (*receipt)[Grade].toInt() : GetLotBilgi(lot)["GRADEID"].AsInteger();
    if (ungradedOnly_ && grade > 0) {
        MsgUyar("Nitelikli Malzeme Paketleyemezsiniz");
        tmpDetail.Cancel();
        throw Abort();
    }
    if (receipt)
        return takeReceipt(*receipt, false);
    // A lot that no production receipt made, as one bought in: its card names the stock.
    TupQuery& card = GetLotBilgi(lot);
    const Override taking(linesFromSource_, true);
    tmpDetail["STOCKID"] = card["STOCKID"].value();
    tmpDetail["GRADEID"] = card["GRADEID"].value();
    showUnits(card["STOCKID"].AsInteger());
}

void TfrmPPackage::receiptChosen() {
    if (!typing() || !byReceipt_ || linesFromSource_ || InKayitYapistir)
        return;
    if (const auto receipt = receiptRow("RECEIPTID = :ID", {tmpDetail["PJOBENTRYID"].AsInteger()}))
        takeReceipt(*receipt, true);
}

// Serial numbers

void TfrmPPackage::serialScanned() {
    const QString number = edtSeriNo.Text().trimmed();
    if (number.isEmpty() || !qryMaster.editing())
        return;
    const auto readyForNext = [this] {
        edtSeriNo.SetFocus();
        edtSeriNo.SelectAll();
    };
    if (tmpDetail.findRow("SERIESNO", {number}) >= 0) {
        MsgUyar("Bu Seri Daha Önce Okutulmuş");
        return readyForNext();
    }
    tmpDetail.CheckBrowseMode();
    const Override scanning(linesFromSource_, true);
    tmpDetail.Append();
    tmpDetail["SERIESNO"] = number;
    const auto refuse = [&](const QString& why) {
        MsgUyar(why);
        tmpDetail.Cancel();
        readyForNext();
    };
    const int serial =
        db().scalar("SELECT STOCKSERIESID FROM STOCKSERIES WHERE " + CompanyCond() + " AND SERIESNO = :NO", number)
            .toInt();
    if (serial <= 0)
        return refuse("Seri Noya ulaşılamadı");
    const auto status = db().select(
        "SELECT STOCKID, STATUS FROM STOCKSERIES WHERE " + CompanyCond() + " AND STOCKSERIESID = :ID", serial);
    if (status.rows.empty())
        return refuse("Seri Bilgilerine Ulaşılamadı.");
    if (status.rows[0][1].toInt() != SerialActive)
        return refuse("Seri Aktif Değil.");
    if (const int package = packageHoldingSerial(serial); package > 0)
        return refuse("Bu Seri " + QString::number(package) + " Referanslı Pakette Okutulmuş");
    tmpDetail["STOCKSERIESID"] = serial;
    if (tmpDetail["STOCKSERIESID"].AsInteger() < 1)
        return refuse(QString());
    tmpDetail.Post();
    readyForNext();
}

/// The saved package, other than this one, that holds the serial as a line of its own; 0 when none does.
int TfrmPPackage::packageHoldingSerial(int serial) {
    return db()
        .scalar("SELECT TOP 1 PPACKAGEID FROM PPACKAGEITEM WHERE " + CompanyCond() +
                    " AND STOCKSERIESID = :SERIAL AND ISNULL(PPACKAGEIDSOURCE, 0) = 0 AND PPACKAGEID <> :OWN "
                    "ORDER BY PPACKAGEID",
                serial, masterKey().AsInteger())
        .toInt();
}

void TfrmPPackage::serialChanged() {
    const int serial = tmpDetail["STOCKSERIESID"].AsInteger();
    if (OnLoadTmp || !tmpDetail.editing() || serial == 0)
        return;
    const auto drop = [this](const QString& why) {
        MsgUyar(why);
        tmpDetail["STOCKSERIESID"] = 0;
    };
    const auto status = db().select(
        "SELECT STOCKID, STATUS FROM STOCKSERIES WHERE " + CompanyCond() + " AND STOCKSERIESID = :ID", serial);
    if (status.rows.empty())
        return drop("Seri Bilgilerine Ulaşılamadı.");
    if (status.rows[0][1].toInt() != SerialActive)
        return drop("Seri Aktif Değil.");
    if (const int package = packageHoldingSerial(serial); package > 0)
        return drop("Bu Seri " + QString::number(package) + " Referans Nolu Pakette Okutulmuş");

    const Override taking(linesFromSource_, true);
    tmpDetail["STOCKID"] = status.rows[0][0];
    {
        const Override converting(convertingUnits_, true);
        tmpDetail["QUANTITY"] = 1;
        BirimCevrimleri(tmpDetail, "QUANTITY");
    }
    showUnits(status.rows[0][0].toInt());
    const int root = db().scalar("SELECT TOP 1 ROOT FROM STOCKSERIESTRANS WHERE " + CompanyCond() +
                                     " AND STOCKSERIESID = :ID AND ENTRYEXIT = 1 ORDER BY TRANSDATE",
                                 serial)
                         .toInt();
    if (root != ProducedByReceipt)
        return;
    const auto made = db().select(R"(
        SELECT TOP 1 R.RECEIPTID, R.PJOBORDERID, R.RECEIPTNO, R.PJOBORDERRECEIPTNO, R.STOCKLOTSID, R.LOTNO
        FROM PPROSERIESITEM I
        JOIN PPROSERIES S ON S.COMPANYID = I.COMPANYID AND S.PPROSERIESID = I.PPROSERIESID
        JOIN VE_PRECEIPTOT R ON R.COMPANYID = S.COMPANYID AND R.RECEIPTID = S.PRECEIPTID
        WHERE I.COMPANYID = :CI AND I.STOCKSERIESID = :ID)",
                                  session().CompanyId, serial);
    if (made.rows.empty())
        return;
    const Values& receipt = made.rows.front();
    tmpDetail["PJOBORDERID"] = receipt[1];
    tmpDetail["PJOBORDERNO"] = receipt[3];
    tmpDetail["PJOBENTRYNO"] = receipt[2];
    tmpDetail["PJOBENTRYID"] = receipt[0];
    tmpDetail["STOCKLOTSID"] = receipt[4];
    tmpDetail["LOTNO"] = receipt[5];
    tmpDetail["QUANTITY"] = 1;
}

// Repacking: a package chosen as the source brings all its lines.

void TfrmPPackage::sourcePackageChosen() {
    const int source = tmpDetail["PPACKAGEIDSOURCE"].AsInteger();
    if (!typing() || linesFromSource_ || source == 0)
        return;
    const Override copying(linesFromSource_, true);
    TupQuery qryPackItem("SELECT * FROM VE_PPACKAGEITEM WHERE COMPANYID = :CI AND PPACKAGEID = :ID ORDER BY ITEMNO",
                         session().CompanyId, source);
    const QString sourceNo = tmpDetail["SOURCEPPACKAGENO"].AsString();
    bool first = true;
    for (DataSet& line : qryPackItem) {
        if (!first || !tmpDetail.editing())
            tmpDetail.Append();
        first = false;
        const int number = tmpDetail["ITEMNO"].AsInteger();
        KarsilikliAlanYaz(line, tmpDetail);
        tmpDetail["PPACKAGEID"] = masterKey().value();
        tmpDetail["ITEMNO"] = number;
        tmpDetail["PPACKAGEIDSOURCE"] = source;
        tmpDetail["SOURCEPPACKAGENO"] = sourceNo;
        tmpDetail["UNITID"] = StokBilgi(line["STOCKID"].AsInteger())["UNITID"].value();
        tmpDetail.Post();
    }
}

} // namespace kavrel
