// The company's budgets: an amount for a date range, split over the general periods, with targets per stock, income
// or expense card and ledger account, additions and reductions, and what the documents realised and hold of it.
#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/data/transactions.h"
#include "core/lists/temp_tables.h"
#include "core/messages/dialogs.h"
#include "core/numbers/currency.h"
#include "core/numbers/rounding.h"
#include "core/screens/abort.h"
#include "core/session/session.h"
#include "finance/budget/budget_realisation.h"
#include "forms/cards/card_form.h"
#include "platform/data/memory_data.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

constexpr int Reduction = 6502; ///< `BUDGETTRANSTYPE` that takes from the budget
constexpr int FromBudgetCard = -1;

QString targets(const char* cardColumn) {
    return QString("SELECT * FROM VE_BUDGETITEM WHERE COMPANYID = :COMPANYID AND BUDGETID = :BUDGETID AND %1 > 0 "
                   "ORDER BY ITEMNO")
        .arg(cardColumn);
}

class TfrmBUDGET final : public TfrmUpKartForm {
    TupMemoryData& tmpBudgetPeriod = detail("BudgetPeriod", R"(
        SELECT * FROM VE_BUDGETPERIOD WHERE COMPANYID = :COMPANYID AND BUDGETID = :BUDGETID ORDER BY ITEMNO)");
    TupMemoryData& tmpBudgetStock = detail("BudgetStock", targets("STOCKID"));
    TupMemoryData& tmpBudgetExprev = detail("BudgetExprev", targets("EXPREVID"));
    TupMemoryData& tmpBudgetAcc = detail("BudgetAcc", targets("ACCID"));
    TupMemoryData& tmpBudgetTrans = withRole(DataRole::History, detail("BudgetTrans", R"(
        SELECT * FROM BUDGETTRANS WHERE COMPANYID = :COMPANYID AND BUDGETID = :BUDGETID ORDER BY ITEMNO)"));
    /// What the documents realised of the budget, one row a document, in its currency.
    TupQuery& qryBudgetMovements = ownQuery("qryBudgetMovements");
    /// The open request and order lines that hold part of it.
    TupQuery& qryBudgetReserved = ownQuery("qryBudgetReserved");

    int targetNo_ = 0, additionNo_ = 0, periodNo_ = 0; ///< the last line numbers given
    bool inAmounts_ = false;

    void define() override {
        Caption = "Bütçe Tanımları";
        master({.table = "VE_BUDGET", .key = "BUDGETID"});
        list({"BUDGETNO", Column{"BUDGETNAME"}.width(28), Column{"BUDGETTYPE"}.choice(), "STARTDATE", "ENDDATE",
              "CURRCODE", "CURRTOTAL", "TOTAL", "TOTALACTUAL", "TOTALREZERVE", "REMTOTAL", "DEPARTMANNAME"});
        group("Bütçe", Edit{"BUDGETNO", "Bütçe No"}, Edit{"BUDGETNAME", "Bütçe Adı"},
              Edit{"BUDGETNAME2", "Bütçe Adı 2"}, Choice{"BUDGETTYPE", "Bütçe Tipi"}, Choice{"STATUS", "Durum"})
            .Weight = 12;
        group("Tarihler", DateEdit{"TRANSDATE", "Tarih"}, DateEdit{"STARTDATE", "Başlangıç"},
              DateEdit{"ENDDATE", "Bitiş"}, DateEdit{"CANCELDATE", "İptal Tarihi"})
            .Weight = 9;
        group("Bağlantılar", Choice{"DEPARTMANID", "Departman"}, Lookup{"PROJECTNO", "Proje"},
              Lookup{"ACCNO", "Muh.Hes.No"}, Lookup{"EMPLOYEENAME", "Sorumlu"}, Choice{"PARENTID", "Alt Ref."})
            .Weight = 12;
        const auto figure = [](const char* field, const char* caption) {
            return Number{field, caption}.readOnly().noTabStop();
        };
        group("Tutarlar", Choice{"CURRCODE", "Döviz"}, Number{"CURREXC", "Döviz Kuru"},
              Number{"CURRTOTAL", "Döviz Tutar"}, Number{"TOTAL", "Tutar"})
            .Weight = 9;
        group("Gerçekleşme", figure("ADDITIONTOTAL", "İlave Tutar"), figure("TOTALACTUAL", "Gerçekleşen"),
              figure("TOTALREZERVE", "Rezerve"), figure("REMTOTAL", "Kalan").bold());
        page("Diğer Bilgiler",
             Columns{Group{"Döviz", DateEdit{"CURRDATE", "Döviz Tarih"},
                           figure("ADDITIONCURRTOTAL", "İlave Döviz Tutar"),
                           figure("CURRTOTALACTUAL", "Gerçekleşen Döviz"), figure("CURRTOTALREZERVE", "Rezerve Döviz"),
                           figure("REMCURRTOTAL", "Kalan Döviz")},
                     Group{"Kodlar", Lookup{"GROUPCODE", "Grup Kodu"}, Lookup{"SPECCODE1", "Özel 1"},
                           Lookup{"SPECCODE2", "Özel 2"}},
                     Group{"Onaylar", Check{"OFFBUDGET", "Bütçesiz"}, Number{"TOLERANCE", "Bütçe Toleransı"},
                           Check{"APPROW1", "1. Onay"}, Check{"APPROW2", "2. Onay"}, Check{"APPROW3", "3. Onay"}}});
        qryMaster["PARENTID"].LookupKeyFields = "BUDGETID";
        defineDetails();
        wireBudget();
    }

    void defineDetails() {
        const auto amount = [](const char* field, const char* caption) {
            return Column{field, caption, Footer::Sum}.format("#,##0.00").width(16);
        };
        const auto realised = [](const char* field, const char* caption) {
            return Column{field, caption, Footer::Sum}.format("#,##0.00").readOnly().width(19);
        };
        tmpBudgetPeriod.calculated("DEVIATION", ftFloat).DisplayLabel = "Sapma";
        tmpBudgetPeriod.calculated("DIFFERENCEPERCENT", ftFloat).DisplayLabel = "Fark %";
        page("Dönem Bilgileri",
             Grid{tmpBudgetPeriod,
                  {Column{"GLBPERIODID", "Dönem"}.choice().required().width(22), amount("TOTAL", "Bütçe Tutar"),
                   amount("CURRTOTAL", "Bütçe Dvz.Tutar"), realised("TOTALACTUAL", "Gerçekleşen"),
                   realised("CURRTOTALACTUAL", "Gerçekleşen Döviz"), amount("ADDITIONTOTAL", "Ek Tutar"),
                   Column{"DEVIATION", "Sapma", Footer::Sum}.format("#,##0.00").readOnly(),
                   Column{"DIFFERENCEPERCENT", "Fark %"}.format("0.00").readOnly()}}
                 .named("grdBudgetPeriod"));
        const auto targetColumns = [&](std::vector<Column> card, const char* groupCaption) {
            std::vector<Column> columns{Column{"ITEMNO", "Sıra No"}.readOnly().width(6),
                                        Column{"GLBPERIODID", "Dönem"}.choice().width(16)};
            columns.insert(columns.end(), card.begin(), card.end());
            for (Column column : {Column{"COUNTRY", "Ülke"}, Column{"SPECCODE1", "Kurum Tipi"}.lookup(),
                                  Column{"GROUPCODE", groupCaption}.lookup(), Column{"QUANTITY", "Hedef Miktar"},
                                  Column{"PRICE", "Bütçe Fiyat"}.format("#,##0.00"), amount("TOTAL", "Hedef Tutar"),
                                  Column{"QUANTITYACTUAL", "Gerçekleşen Miktar"}.readOnly(),
                                  realised("TOTALACTUAL", "Gerçekleşen"), Column{"CURRCODE", "Döviz"}.choice(),
                                  amount("CURRTOTAL", "Döviz Tutar"), realised("CURRTOTALACTUAL", "Gerçekleşen Döviz")})
                columns.push_back(column);
            return columns;
        };
        page("Stok", Grid{tmpBudgetStock, targetColumns({Column{"STOCKNO", "Stok No"}.lookup().width(14),
                                                         Column{"STOCKNAME", "Stok Adı"}.lookup().width(24)},
                                                        "Grup Kodu")}
                         .named("grdBudgetStock"));
        page("Gelir/Gider",
             Grid{tmpBudgetExprev, targetColumns({Column{"EXPREVNO", "Gelir/Gider No"}.lookup().width(14),
                                                  Column{"EXPREVNAME", "Gelir/Gider Adı"}.lookup().width(24)},
                                                 "Hedef Pazar")}
                 .named("grdBudgetExprev"));
        page("Muh.Hesapları",
             Grid{tmpBudgetAcc,
                  {Column{"ITEMNO", "Sıra No"}.readOnly().width(6), Column{"ACCNO", "Hesap No"}.lookup().width(14),
                   Column{"ACCNAME", "Hesap Adı"}.lookup().width(24),
                   Column{"ACCCOSTCENTERNO", "Masraf Merk."}.lookup(), amount("TOTAL", "Hedef Tutar"),
                   Column{"QUANTITY", "Hedef Miktar"}, realised("TOTALACTUAL", "Gerçekleşen"),
                   Column{"QUANTITYACTUAL", "Gerçekleşen Miktar"}.readOnly(), Column{"CURRCODE", "Döviz"}.choice(),
                   amount("CURRTOTAL", "Döviz Tutar"), realised("CURRTOTALACTUAL", "Gerçekleşen Döviz")}}
                 .named("grdBudgetAcc"));
        page("Bütçe İlave ve Kısma",
             Grid{tmpBudgetTrans,
                  {Column{"ITEMNO", "Sıra No"}.readOnly().width(6), Column{"TRANSDATE", "Tarih"}.required(),
                   Column{"BUDGETTRANSTYPE", "Hareket Tipi"}.choice().required().width(16), amount("TOTAL", "Tutar"),
                   amount("CURRTOTAL", "Döviz Tutar"), Column{"DESCRIPTION", "Açıklama"}.width(30)}}
                 .named("grdBudgetTrans"));
        page("Bütçe Hareketleri",
             Columns{Grid{qryBudgetMovements,
                          {Column{"TIP", "Tip"}.width(12), Column{"ROOT", "Evrak Türü"}.width(10),
                           Column{"ROOTID", "Evrak Ref."}.width(9), Column{"TRANSDATE", "Tarih"}.width(10),
                           Column{"TOTAL", "Tutar", Footer::Sum}.format("#,##0.00"),
                           Column{"CURRTOTAL", "Döviz Tutar", Footer::Sum}.format("#,##0.00")}}
                         .readOnly()
                         .named("grdBudgetMovements"),
                     Group{"Sipariş ve Talepler",
                           Grid{qryBudgetReserved,
                                {Column{"TIP", "Tip"}.width(8), Column{"RECEIPTNO", "Fiş No"}.width(12),
                                 Column{"TRANSDATE", "Tarih"}, Column{"TOTAL", "Tutar", Footer::Sum}.format("#,##0.00"),
                                 Column{"CURRTOTAL", "Döviz Tutar", Footer::Sum}.format("#,##0.00")}}
                               .readOnly()
                               .named("grdBudgetReserved")}});
        for (DataSet* targets : {&tmpBudgetStock, &tmpBudgetExprev, &tmpBudgetAcc})
            targets->BeforePost += [this, targets] { targetBeforePost(*targets); };
    }

    void wireBudget() {
        const auto onMaster = [this](const char* name, std::function<void()> rule) {
            qryMaster[name].OnChange += [this, rule](Field&) {
                if (qryMaster.editing() && !OnLoadTmp && !inAmounts_)
                    rule();
            };
        };
        onMaster("CURRTOTAL", [this] { amountsFromCurrency(qryMaster); });
        onMaster("CURREXC", [this] {
            amountsFromCurrency(qryMaster);
            repostPeriods();
        });
        onMaster("TOTAL", [this] { currencyFromAmount(qryMaster); });
        tmpBudgetPeriod["CURRTOTAL"].OnChange += [this](Field&) {
            if (!OnLoadTmp && !inAmounts_ && tmpBudgetPeriod.editing())
                amountsFromCurrency(tmpBudgetPeriod);
        };
        tmpBudgetPeriod["TOTAL"].OnChange += [this](Field&) {
            if (!OnLoadTmp && !inAmounts_ && tmpBudgetPeriod.editing())
                currencyFromAmount(tmpBudgetPeriod);
        };
        tmpBudgetPeriod.BeforePost += [this] {
            if (!OnLoadTmp && tmpBudgetPeriod.State() == dsInsert)
                tmpBudgetPeriod["ITEMNO"] = ++periodNo_;
        };
        tmpBudgetPeriod.AfterPost += [this] {
            if (!OnLoadTmp && !inAmounts_ && qryMaster.editing())
                qryMaster["CURRTOTAL"] = tmpBudgetPeriod.sum("CURRTOTAL");
        };
        tmpBudgetPeriod.BeforeDelete += [this] {
            if (tmpBudgetPeriod["TOTALACTUAL"].AsFloat() > 0)
                MessageAbort("Bu Bütçe Kullanılmış Silemezsiniz.");
        };
        tmpBudgetPeriod.OnCalcFields += [this](DataSet&) { deviation(); };
        for (DataSet* targets : {&tmpBudgetStock, &tmpBudgetExprev}) {
            for (const char* name : {"PRICE", "QUANTITY", "TOTAL"})
                (*targets)[name].OnChange += [this, targets](Field& changed) { priceRule(*targets, changed); };
        }
        tmpBudgetStock["STOCKID"].OnChange += [this](Field& card) {
            if (!OnLoadTmp && card.AsInteger() > 0)
                tagForBudget("STOCK", card.AsInteger(), {});
        };
        tmpBudgetExprev["EXPREVID"].OnChange += [this](Field& card) {
            if (!OnLoadTmp && card.AsInteger() > 0)
                tagForBudget("EXPREV", card.AsInteger(), {});
        };
        tmpBudgetExprev.AfterDelete += [this] { ToplamHesapla(); };
        tmpBudgetTrans.BeforePost += [this] {
            if (!OnLoadTmp && tmpBudgetTrans.State() == dsInsert)
                tmpBudgetTrans["ITEMNO"] = ++additionNo_;
        };
        tmpBudgetTrans.AfterPost += [this] { ToplamHesapla(); };
        tmpBudgetTrans.AfterDelete += [this] { ToplamHesapla(); };
        for (TupQuery* stored : {&stored(tmpBudgetStock), &stored(tmpBudgetExprev), &stored(tmpBudgetAcc),
                                 &stored(tmpBudgetTrans), &stored(tmpBudgetPeriod)})
            stored->BeforePost += [this, stored] {
                (*stored)["COMPANYID"] = session().CompanyId;
                (*stored)["BUDGETID"] = masterKey().value();
                if (stored->has("CPERIODID"))
                    (*stored)["CPERIODID"] = session().CPeriodId;
            };
    }

    // Amounts

    /// The local amount follows the amount in the budget's currency.
    void amountsFromCurrency(DataSet& row) {
        const Override once(inAmounts_, true);
        row["TOTAL"] = row["CURRTOTAL"].AsFloat() * qryMaster["CURREXC"].AsFloat();
    }

    void currencyFromAmount(DataSet& row) {
        const double rate = qryMaster["CURREXC"].AsFloat();
        if (rate <= 0)
            return;
        const Override once(inAmounts_, true);
        row["CURRTOTAL"] = row["TOTAL"].AsFloat() / rate;
    }

    /// A new rate gives every period its local amount anew.
    void repostPeriods() {
        tmpBudgetPeriod.CheckBrowseMode();
        const Override once(inAmounts_, true);
        tmpBudgetPeriod.forEach([this] {
            tmpBudgetPeriod.Edit();
            tmpBudgetPeriod["TOTAL"] = tmpBudgetPeriod["CURRTOTAL"].AsFloat() * qryMaster["CURREXC"].AsFloat();
            tmpBudgetPeriod.Post();
        });
    }

    void priceRule(DataSet& targets, Field& changed) {
        if (OnLoadTmp || inAmounts_ || !targets.editing())
            return;
        const Override once(inAmounts_, true);
        if (changed.FieldName() == "TOTAL") {
            // A line without quantity keeps its price; the price is cut to the kuruş.
            if (const double quantity = targets["QUANTITY"].AsFloat(); quantity != 0)
                targets["PRICE"] = MyRound(targets["TOTAL"].AsFloat() / quantity, 2);
        } else {
            targets["TOTAL"] = targets["PRICE"].AsFloat() * targets["QUANTITY"].AsFloat();
        }
    }

    void ToplamHesapla() {
        if (OnLoadTmp || !qryMaster.editing())
            return;
        double total = 0, inCurrency = 0;
        for (const auto& row : tmpBudgetTrans.rows()) {
            const int sign = row["BUDGETTRANSTYPE"].AsInteger() == Reduction ? -1 : 1;
            total += sign * row["TOTAL"].AsFloat();
            inCurrency += sign * row["CURRTOTAL"].AsFloat();
        }
        qryMaster["ADDITIONTOTAL"] = total;
        qryMaster["ADDITIONCURRTOTAL"] = inCurrency;
    }

    /// While a period is typed, only an overrun shows, as a negative deviation.
    void deviation() {
        const double planned = tmpBudgetPeriod["TOTAL"].AsFloat(), actual = tmpBudgetPeriod["TOTALACTUAL"].AsFloat();
        if (tmpBudgetPeriod.editing()) {
            const double overrun = planned >= actual ? 0 : planned - actual;
            tmpBudgetPeriod["DEVIATION"] = overrun;
            tmpBudgetPeriod["DIFFERENCEPERCENT"] = overrun < 0 && planned != 0 ? overrun / planned * 100 : 0;
            return;
        }
        const double deviation = actual - planned;
        tmpBudgetPeriod["DEVIATION"] = deviation;
        tmpBudgetPeriod["DIFFERENCEPERCENT"] = planned != 0 ? deviation / planned * 100 : 0;
    }

    // Target lines

    void targetBeforePost(DataSet& targets) {
        if (OnLoadTmp)
            return;
        const auto refuse = [](const char* text) {
            MsgUyar(text);
            RollbackAndAbort();
        };
        if (&targets == &tmpBudgetStock && targets["STOCKID"].AsInteger() <= 0)
            refuse("Stok Seçiniz");
        if (&targets == &tmpBudgetExprev && targets["EXPREVID"].AsInteger() <= 0)
            refuse("Gelir/Gider Seçiniz.");
        if (&targets == &tmpBudgetAcc && targets["ACCID"].AsInteger() <= 0)
            refuse("Muhasebe Hesabı Seçiniz.");
        if (targets.State() == dsInsert)
            targets["ITEMNO"] = ++targetNo_;
    }

    /// Marks the card with the code "BÜTÇE", which the company must have defined for that special code; false,
    /// after the warning, when it has not.
    bool tagForBudget(const QString& kind, int cardId, const QString& cardNo) {
        const QString column = kind == "STOCK" ? "SPECCODE6" : "SPECCODE2";
        const QString code =
            db().scalar("SELECT " + column + " FROM " + kind + " WHERE " + CompanyCond() + " AND " + kind + "ID = :ID",
                        cardId)
                .toString()
                .trimmed();
        if (!code.isEmpty())
            return true;
        if (!TableHasRecord("GLBSPECDEF", CompanyCond() + " AND ROOT = :ROOT AND ROOTFIELD = :FIELD AND CODE = 'BÜTÇE'",
                            {"VE_" + kind, column})) {
            const QString number = column.right(1);
            MsgUyar("Bütçeye eklemeye çalıştığınız " + (cardNo.isEmpty() ? QString() : "\"" + cardNo + "\" Nolu ") +
                    (kind == "STOCK" ? "stoğun " : "gelir/giderin ") + " özel kod " + number + " alanında\r" +
                    "olması gereken BÜTÇE tanımı bulunamadı.\rStok kartından Özel Kod " + number +
                    " alanını tanımlayınız.");
            return false;
        }
        db().execute("UPDATE " + kind + " SET " + column + " = 'BÜTÇE' WHERE " + CompanyCond() + " AND " + kind +
                         "ID = :ID",
                     cardId);
        return true;
    }

    /// Every card of the lines, once a run of equal cards; the income and expense cards only when the stocks are.
    bool tagAllCards() {
        bool tagged = true;
        for (const auto& [lines, kind] : {std::pair{&tmpBudgetStock, "STOCK"}, std::pair{&tmpBudgetExprev, "EXPREV"}}) {
            int previous = 0;
            for (const auto& row : lines->rows()) {
                const int card = row[QString(kind) + "ID"].AsInteger();
                if (card > 0 && card != previous)
                    tagged = tagForBudget(kind, card, row[QString(kind) + "NO"].AsString()) && tagged;
                previous = card;
            }
            if (!tagged)
                break;
        }
        return tagged;
    }

    // The card

    void qryMasterAfterInsert() override {
        TfrmUpKartForm::qryMasterAfterInsert();
        targetNo_ = additionNo_ = periodNo_ = 0;
        qryMaster["STATUS"] = 2;
        qryMaster["CURREXC"] = 1;
    }

    void qryMasterAfterEdit() override {
        TfrmUpKartForm::qryMasterAfterEdit();
        targetNo_ =
            db().scalar("SELECT ISNULL(MAX(ITEMNO), 0) FROM BUDGETITEM WHERE " + CompanyCond() + " AND BUDGETID = :ID",
                        masterKey().value())
                .toInt();
        const auto last = [](const DataSet& rows) {
            return rows.IsEmpty() ? 0 : rows.valueAt(rows.rowCount() - 1, rows["ITEMNO"]).toInt();
        };
        additionNo_ = last(tmpBudgetTrans);
        periodNo_ = last(tmpBudgetPeriod);
    }

    void prepareSave() override {
        bool tagged = true;
        collectingWarnings([&] { tagged = tagAllCards(); });
        if (!tagged)
            throw Abort();
        for (const char* name : {"STARTDATE", "ENDDATE", "BUDGETTYPE", "BUDGETNO", "BUDGETNAME"})
            qryMaster[name].Required = true;
        TfrmUpKartForm::prepareSave();
    }

    void writeWithRecord() override {
        TfrmUpKartForm::writeWithRecord();
        dnUpdateBudget(FromBudgetCard, {masterKey().AsString()}, nullptr, false);
    }

    void afterSave() override {
        TfrmUpKartForm::afterSave();
        showRealisation();
    }

    bool mayDelete() override {
        for (const char* lines : {"REQUESTITEM", "PURCHOFFERITEM", "ORDERSITEM", "DELIVERYITEM", "INVOICEITEM"}) {
            if (TableHasRecord(lines, CompanyCond() + " AND BUDGETID = :ID", {masterKey().value()})) {
                MsgUyar("Hareket Görmüş. Silemezsiniz");
                return false;
            }
        }
        return TfrmUpKartForm::mayDelete();
    }

    void qryMasterBeforeDelete() override {
        for (const char* table : {"BUDGETITEM", "BUDGETTRANS", "BUDGETPERIOD"})
            db().execute(QString("DELETE FROM %1 WHERE ").arg(table) + CompanyCond() + " AND BUDGETID = :ID",
                         masterKey().value());
        TfrmUpKartForm::qryMasterBeforeDelete();
    }

    /// Opening a budget works out what it realised, and shows it with the documents behind it.
    void btnDetayAcClick() override {
        TfrmUpKartForm::btnDetayAcClick();
        if (!isDetailPageShown() || qryMaster.editing() || qryMaster.IsEmpty())
            return;
        inTransaction([this] { dnUpdateBudget(FromBudgetCard, {masterKey().AsString()}, nullptr, false); });
        qryMaster.Requery();
        for (DataSet* rows : {&tmpBudgetExprev, &tmpBudgetPeriod, &tmpBudgetStock}) {
            TupQuery& query = stored(*static_cast<TupMemoryData*>(rows));
            query.Requery();
            const Override loading(OnLoadTmp, true);
            LoadTempTable(query, *rows, true);
        }
        showRealisation();
    }

    void TableLoadAllTemp() override {
        TfrmUpKartForm::TableLoadAllTemp();
        showRealisation();
    }

    /// The documents of the budget's dates that realised it, and the open lines that hold part of it.
    void showRealisation() {
        // A budget in the system currency counts its currency amounts as they are.
        const QString currency = qryMaster.IsEmpty() ? QString() : qryMaster["CURRCODE"].AsString().trimmed();
        const QString inCurrency = currency.isEmpty() || isLocalCurrency(currency)
                                       ? QString("(%1)")
                                       : QString("dbo.GETCURRCONVERTSELL(%1, B.CURRCODE, I.CURRDATE)");
        const QString lineAmount = "I.NETPRICE * (ISNULL(I.QUANTITY, 0) - ISNULL(I.DQUANTITY, 0))";
        qryBudgetMovements.Close();
        qryBudgetMovements.sql(QString(R"(
            SELECT TIP, ROOT, ROOTID, TRANSDATE, SUM(TOTAL) TOTAL, SUM(CURRTOTAL) CURRTOTAL FROM (
                SELECT CASE WHEN H.TRANSTYPE IN (101, 201) THEN 'Fatura' ELSE 'IadeFatura' END TIP, H.TRANSTYPE ROOT,
                    H.RECEIPTID ROOTID, H.TRANSDATE,
                    CASE WHEN H.TRANSTYPE IN (101, 201) THEN 1 ELSE -1 END * CASE WHEN H.TRANSTYPE IN (101, 201)
                        THEN I.NETPRICE * ISNULL(I.QUANTITY, 0) ELSE %1 END TOTAL,
                    CASE WHEN H.TRANSTYPE IN (101, 201) THEN 1 ELSE -1 END * %2 CURRTOTAL
                FROM INVOICEITEM I JOIN INVOICE H ON H.COMPANYID = I.COMPANYID AND H.RECEIPTID = I.RECEIPTID
                    JOIN BUDGET B ON B.COMPANYID = I.COMPANYID AND B.BUDGETID = I.BUDGETID
                WHERE H.TRANSTYPE IN (101, 201, 104, 204) AND H.STATUS IN (2, 3)
                    AND H.TRANSDATE >= B.STARTDATE AND H.TRANSDATE <= B.ENDDATE
                    AND I.COMPANYID = :COMPANYID AND I.BUDGETID = :BUDGETID
                UNION ALL
                SELECT CASE WHEN H.TRANSTYPE IN (804, 806) THEN 'GelirGiderIade' ELSE 'Gelir-Gider' END, H.TRANSTYPE,
                    H.RECEIPTID, H.TRANSDATE, CASE WHEN H.TRANSTYPE IN (804, 806) THEN -1 ELSE 1 END * %1,
                    CASE WHEN H.TRANSTYPE IN (804, 806) THEN -1 ELSE 1 END * %3
                FROM EXPREVRECEIPTITEM I JOIN EXPREVRECEIPT H ON H.COMPANYID = I.COMPANYID AND H.RECEIPTID = I.RECEIPTID
                    JOIN BUDGET B ON B.COMPANYID = I.COMPANYID AND B.BUDGETID = I.BUDGETID
                WHERE H.TRANSTYPE IN (802, 803, 611, 613, 705, 709, 804, 806) AND H.STATUS IN (2, 3)
                    AND H.TRANSDATE >= B.STARTDATE AND H.TRANSDATE <= B.ENDDATE
                    AND I.COMPANYID = :COMPANYID AND I.BUDGETID = :BUDGETID
                UNION ALL
                SELECT 'SMM-Satis', S.TRANSTYPE, S.SMMID, S.TRANSDATE, S.TOTAL, S.TOTAL FROM SMMSALES S
                    JOIN BUDGET B ON B.COMPANYID = S.COMPANYID AND B.BUDGETID = S.BUDGETID
                WHERE S.STATUS IN (2, 3) AND S.TRANSDATE >= B.STARTDATE AND S.TRANSDATE <= B.ENDDATE
                    AND S.COMPANYID = :COMPANYID AND S.BUDGETID = :BUDGETID
                UNION ALL
                SELECT 'SMM-Satinalma', S.TRANSTYPE, S.SMMID, S.TRANSDATE, S.TOTAL, S.TOTAL FROM SMM S
                    JOIN BUDGET B ON B.COMPANYID = S.COMPANYID AND B.BUDGETID = S.BUDGETID
                WHERE S.STATUS IN (2, 3) AND S.TRANSDATE >= B.STARTDATE AND S.TRANSDATE <= B.ENDDATE
                    AND S.COMPANYID = :COMPANYID AND S.BUDGETID = :BUDGETID
                UNION ALL
                SELECT 'GenlFisIslem', 852, H.RECEIPTID, H.TRANSDATE, ISNULL(I.DEBIT, 0) + ISNULL(I.CREDIT, 0),
                    ISNULL(I.DEBIT, 0) + ISNULL(I.CREDIT, 0)
                FROM PUBLICRECEIPTITEM I JOIN PUBLICRECEIPT H ON H.COMPANYID = I.COMPANYID AND H.RECEIPTID = I.RECEIPTID
                    JOIN BUDGET B ON B.COMPANYID = I.COMPANYID AND B.BUDGETID = I.BUDGETID
                WHERE H.STATUS IN (2, 3) AND H.TRANSDATE >= B.STARTDATE AND H.TRANSDATE <= B.ENDDATE
                    AND I.COMPANYID = :COMPANYID AND I.BUDGETID = :BUDGETID) M
            GROUP BY TIP, ROOT, ROOTID, TRANSDATE ORDER BY TRANSDATE, ROOT, ROOTID)")
                                   .arg(lineAmount,
                                        inCurrency.arg("(CASE WHEN H.TRANSTYPE IN (101, 201) THEN "
                                                       "I.NETPRICE * ISNULL(I.QUANTITY, 0) ELSE " +
                                                       lineAmount + " END)"),
                                        inCurrency.arg(lineAmount)));
        qryBudgetReserved.Close();
        qryBudgetReserved.sql(QString(R"(
            SELECT 'Talep' TIP, H.RECEIPTNO, H.TRANSDATE, %1 TOTAL, %2 CURRTOTAL
            FROM REQUESTITEM I JOIN REQUEST H ON H.COMPANYID = I.COMPANYID AND H.RECEIPTID = I.RECEIPTID
                JOIN BUDGET B ON B.COMPANYID = I.COMPANYID AND B.BUDGETID = I.BUDGETID
            WHERE I.STATUS = 2 AND H.TRANSDATE >= B.STARTDATE AND H.TRANSDATE <= B.ENDDATE
                AND I.COMPANYID = :COMPANYID AND I.BUDGETID = :BUDGETID
            UNION ALL
            SELECT 'Siparis', H.RECEIPTNO, H.TRANSDATE, %1, %2
            FROM ORDERSITEM I JOIN ORDERS H ON H.COMPANYID = I.COMPANYID AND H.RECEIPTID = I.RECEIPTID
                JOIN BUDGET B ON B.COMPANYID = I.COMPANYID AND B.BUDGETID = I.BUDGETID
            WHERE I.STATUS = 2 AND H.TRANSTYPE IN (103, 203) AND H.TRANSDATE >= B.STARTDATE
                AND H.TRANSDATE <= B.ENDDATE AND I.COMPANYID = :COMPANYID AND I.BUDGETID = :BUDGETID
            ORDER BY 3, 2)")
                                  .arg(lineAmount, inCurrency.arg(lineAmount)));
        const Value budget = qryMaster.IsEmpty() ? Value(0) : masterKey().value();
        qryBudgetMovements.openWith({session().CompanyId, budget});
        qryBudgetReserved.openWith({session().CompanyId, budget});
    }
};

const RegisterForm<TfrmBUDGET> budgetCard{"TfrmBUDGET"};

} // namespace
} // namespace kavrel
