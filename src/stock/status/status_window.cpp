#include "core/data/conditions.h"
#include "core/documents/document_kinds.h"
#include "core/lookups/lookup_fields.h"
#include "core/screens/dispatcher.h"
#include "core/screens/form_codes.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "core/settings/settings.h"
#include "forms/base/row_editing_form.h"
#include "platform/data/formats.h"
#include "stock/library/stock_facts.h"
#include "stock/status/status_analyses.h"
#include "stock/status/status_details.h"
#include "stock/status/stock_extracts.h"
#include "stock/status/stock_figures.h"

namespace kavrel {
namespace {

constexpr int defaultDays = 30;
constexpr auto daysSetting = "StokEktreGunSayisi";

/// What is still to be delivered on the open lines of open documents.
QString openQuantity(const QString& table, const QString& condition = "1 = 1") {
    return QString(R"((SELECT ISNULL(SUM(I.QUANTITY - ISNULL(I.DQUANTITY, 0)), 0)
        FROM %1 H JOIN %1ITEM I ON I.COMPANYID = H.COMPANYID AND I.CPERIODID = H.CPERIODID AND I.RECEIPTID = H.RECEIPTID
        WHERE I.STOCKID = :STOCKID AND ISNULL(I.GRADEID, 0) = 0 AND H.STATUS = 2 AND I.STATUS = 2 AND %2 AND %3))")
        .arg(table, AliasCompanyCond("I"), condition);
}

QString openQuantitiesSql() {
    const QString blocked = R"((SELECT ISNULL(SUM(B.QUANTITY - ISNULL(I.DQUANTITY, 0)), 0) FROM STOCKBLOCKAGE B
        JOIN ORDERSITEM I ON I.COMPANYID = B.COMPANYID AND I.CPERIODID = B.CPERIODID AND I.RECEIPTID = B.RECEIPTID AND I.ITEMNO = B.ITEMNO
        JOIN ORDERS H ON H.COMPANYID = B.COMPANYID AND H.CPERIODID = B.CPERIODID AND H.RECEIPTID = B.RECEIPTID
        WHERE B.STOCKID = :STOCKID AND H.STATUS = 2 AND I.STATUS = 2 AND B.QUANTITY > ISNULL(I.DQUANTITY, 0)
          AND ISNULL(B.LASTDATE, GETDATE()) >= GETDATE() AND )" +
                            AliasCompanyPeriodCond("B") + ")";
    const QString ofKind = "H.TRANSTYPE = %1";
    return "SELECT " + openQuantity("ORDERS", ofKind.arg(kind::SalesOrder)) + " SATIS, " +
           openQuantity("ORDERS", ofKind.arg(kind::PurchaseOrder)) + " ALIM, " + openQuantity("STOCKREQ") +
           " MALZEME, " + openQuantity("REQUEST") + " SATINALMA, " + blocked + " BLOK";
}

QString waitingTransfersSql() {
    return R"(
        SELECT H.TRANSDATE, I.DEPOTIDEXIT, I.DEPOTIDENTRY, SUM(I.QUANTITY) QUANTITY
        FROM STOCKTRANSREC H JOIN STOCKTRANSRECITEM I
          ON I.COMPANYID = H.COMPANYID AND I.CPERIODID = H.CPERIODID AND I.RECEIPTID = H.RECEIPTID
        WHERE I.STOCKID = :STOCKID AND ISNULL(H.APPROVE, 0) = 0 AND )" +
           AliasCompanyPeriodCond("H") + " GROUP BY H.TRANSDATE, I.DEPOTIDEXIT, I.DEPOTIDENTRY ORDER BY H.TRANSDATE";
}

/// A user who works in several periods sees each period apart; otherwise all of them make one row.
QString groupedSql(const QString& groups, const QString& figures, const QString& condition = "1 = 1") {
    const bool byPeriod = session().HasOtherPeriods();
    const QString keys = byPeriod ? groups + ", CPERIODID" : groups;
    return QString("SELECT %1%2, %3 FROM VE_STOCKTRANS T WHERE T.STOCKID = :STOCKID AND %4 AND %5 GROUP BY %2 "
                   "ORDER BY %2")
        .arg(byPeriod ? "" : "0 CPERIODID, ", keys, figures, AliasCompanyCond("T"), condition);
}

constexpr auto valueFigures = R"(
    SUM(QENTRY) QENTRY, SUM(QEXIT) QEXIT, SUM(QENTRY * PRICE) ENTRYTOTAL, SUM(QEXIT * PRICE) EXITTOTAL,
    MAX(PRICE) MAXPRICE, MIN(PRICE) MINPRICE, MAX(TRANSDATE) MAXTRANSDATE, MIN(TRANSDATE) MINTRANSDATE,
    CASE WHEN SUM(QEXIT) > 0 THEN SUM(QEXIT * PRICE) / SUM(QEXIT)
         WHEN SUM(QENTRY) > 0 THEN SUM(QENTRY * PRICE) / SUM(QENTRY) END AVGPRICE)";

std::vector<Column> withValueColumns(std::vector<Column> columns) {
    columns.insert(columns.end(), {{"TRANSTYPENAME", "Hareket Tip"},
                                   Column{"QENTRY", "Giriş Miktar", Footer::Sum}.format(quantityFormat),
                                   Column{"QEXIT", "Çıkış Miktar", Footer::Sum}.format(quantityFormat),
                                   Column{"ENTRYTOTAL", "Giriş Tutar", Footer::Sum}.format(amountFormat),
                                   Column{"EXITTOTAL", "Çıkış Tutar", Footer::Sum}.format(amountFormat),
                                   Column{"MAXPRICE", "Maks. Fiyat"}.format(priceFormat),
                                   Column{"MINPRICE", "Min. Fiyat"}.format(priceFormat),
                                   {"MAXTRANSDATE", "Son Hareket Tarihi"},
                                   {"MINTRANSDATE", "İlk Hareket Tarihi"},
                                   Column{"AVGPRICE", "Ortalama Fiyat"}.format(priceFormat)});
    return columns;
}

} // namespace

/// The whole state of one stock: its balances, open documents and movements.
class TfrmStokDurum final : public TfrmupDBForm, public StatementScreen {
    TupMemoryData& tmpCard = add<TupMemoryData>("tmpCard").with(
        {{"STOCKID", ftInteger}, {"STOCKNO", ftWideString, 50}, {"STOCKNAME", ftWideString, 150}});
    TupQuery& qryGenel =
        ownQuery("qryGenel", balancesSql({}, QString("ISNULL(T.ROOT, 0) <> %1").arg(kind::StockTransfer)));
    TupQuery& qryDepo = ownQuery("qryDepo", depotBalancesSql());
    TupQuery& qryAcik = ownQuery("qryAcik", openQuantitiesSql());
    TupQuery& qryTransfer = ownQuery("qryTransfer", waitingTransfersSql());
    TupQuery& qryTrans = ownQuery("qryTrans", movementsSql("T.TRANSDATE >= :D1 AND T.TRANSDATE < :D2"));
    TupQuery& qryNitelik = ownQuery("qryNitelik", groupedSql("GRADENAME, DEPOTNO", quantitySums()));
    TupQuery& qryTip = ownQuery("qryTip", groupedSql("GRADENAME, TRANSTYPE, TRANSTYPENAME", valueFigures));
    TupQuery& qryCari =
        ownQuery("qryCari", groupedSql("ACTNO, ACTNAME, TRANSTYPE, TRANSTYPENAME", valueFigures, "ACTNO IS NOT NULL"));

    TupPageControl& pcMain = add<TupPageControl>("pcMain");
    std::unique_ptr<StatusDetails> details_;
    std::unique_ptr<StatusAnalyses> analyses_;
    TupDateEdit &edtBaslangic = add<TupDateEdit>("edtBaslangic"), &edtBitis = add<TupDateEdit>("edtBitis");
    std::vector<std::vector<TupQuery*>> queriesOfPages;
    int StockId = 0;
    const bool YetkiVar = GetYetki(formcode::StockCard, Tag);
    const bool TransferOnayli = isSwitchOn("YESNO_STOCKTRANSAPP_304");

    void define() override {
        Caption = "Stok Durum";
        WindowSize = {1200, 680};
        declareLookup(tmpCard, "STOCKID", {"STOCKNO", "STOCKNAME"});
        tmpCard["STOCKID"].OnChange += [this](Field& id) {
            if (!OnLoadTmp && id.AsInteger() > 0)
                showStock(id.AsInteger());
        };
        layout({toolbar(), Inline{Lookup{"STOCKNO", "Stok No"}.width(24), Lookup{"STOCKNAME", "Stok Adı"}}.on(tmpCard),
                pcMain});

        tab("Genel Durum", {&qryGenel, &qryDepo, &qryAcik, &qryTransfer}, generalPage());
        tab("Stok Hareketleri", {&qryTrans}, movementsPage());
        tab("Nitelik Bilgileri", {&qryNitelik},
            list(qryNitelik,
                 withQuantityColumns(
                     {Column{"CPERIODID", "Dönem"}.choice().hidden(), {"GRADENAME", "Nitelik"}, {"DEPOTNO", "Depo No"}},
                     "Giriş Toplam", "Çıkış Toplam")));
        tab("Hareket Tipleri", {&qryTip},
            list(qryTip, withValueColumns({Column{"CPERIODID", "Dönem"}.choice(), {"GRADENAME", "Nitelik"}})));
        tab("Stok - Cari Bilgileri", {&qryCari},
            list(qryCari,
                 withValueColumns(
                     {Column{"CPERIODID", "Dönem"}.choice().hidden(), {"ACTNO", "Cari No"}, {"ACTNAME", "Cari Adı"}})));
        details_ =
            std::make_unique<StatusDetails>(*this, [this](const QString& caption, const std::vector<TupQuery*>& queries,
                                                          const Item& content) { tab(caption, queries, content); });
        analyses_ = std::make_unique<StatusAnalyses>(
            *this, [this](const QString& caption, const std::vector<TupQuery*>& queries, const Item& content) {
                tab(caption, queries, content);
            });
        pcMain.OnChange += [this] { pcMainChange(); };

        auto& operations = add<PopupMenu>("pmIslemler");
        operations.item("miLotBlokaj", "Lot Blokaj", [this] { details_->blockLotOfRow(); }).icon("lock");
        operations.item("miRezervasyonKaldir", "Rezervasyon Kaldır", [this] { details_->removeReservation(); })
            .icon("delete");
        operations.separator();
        operations.item("miBakiyeHesapla", "Bakiye Hesapla", [this] { addRunningBalance(); }).icon("sum").Visible =
            YetkiVar;
        joinGridMenu(*this, operations);
    }

    Item toolbar() {
        Toolbar bar{Button{"btnKartiniAc", "Kartını Aç", [this] { openCard(); }}.icon("card"),
                    Button{"btnYenile", "Yenile", [this] { showStock(StockId); }}.icon("refresh"), Separator{}};
        for (const StockExtract& extract : stockExtracts()) {
            Button button = Button{
                extract.button, extract.caption, [this, &extract] {
                    printExtract(extract, StockId, false);
                }}.icon("print");
            if (session().AdminMode || session().glbReportDesign) {
                auto& menu = add<PopupMenu>(QString("pm") + extract.button);
                menu.item(QString("miTasarla") + extract.button, "Tasarla",
                          [this, &extract] { printExtract(extract, StockId, true); });
                button.menu(menu);
            }
            bar.add(button.hidden(!YetkiVar));
        }
        return bar.add(Stretch{}).add(CancelButton{"Kapat"}.icon("close").named("BTNCLOSE"));
    }

    static Grid list(TupQuery& rows, const std::vector<Column>& columns) {
        rows.describe();
        return Grid{rows, columns}.readOnly().named("grd" + rows.Name.mid(3));
    }

    void tab(const QString& caption, const std::vector<TupQuery*>& queries, const Item& content) {
        TabSheet& page = pcMain.addPage("ts" + queries.front()->Name.mid(3), caption);
        page.append(content);
        page.TabVisible = YetkiVar || queriesOfPages.empty();
        queriesOfPages.push_back(queries);
    }

    Item generalPage() {
        const auto box = [](const char* field, const char* caption, const char* format = "###,##0.##") -> Item {
            return Edit{field, caption}.format(format).readOnly();
        };
        for (const char* depot : {"DEPOTIDEXIT", "DEPOTIDENTRY"})
            declareLookup(qryTransfer, depot, {}, "DEPOTID");
        qryAcik.calculated("SATILABILIR", ftFloat);
        qryAcik.OnCalcFields +=
            [this] { qryAcik["SATILABILIR"] = qryGenel.sum("QREMINDER") - qryAcik["BLOK"].AsFloat(); };
        qryAcik.describe();
        const Column period = Column{"CPERIODID", "Dönem"}.choice().hidden(!session().HasOtherPeriods());
        return Columns{Rows{Group{"Genel Durum", list(qryGenel, withQuantityColumns({period})).fitColumns().height(4)},
                            Group{"Depolar", list(qryDepo, depotColumns()).fitColumns()},
                            Group{"Onay Bekleyen Transferler",
                                  list(qryTransfer, {{"TRANSDATE", "Tarih"},
                                                     Column{"DEPOTIDEXIT", "Çıkış Depo"}.choice(),
                                                     Column{"DEPOTIDENTRY", "Giriş Depo"}.choice(),
                                                     Column{"QUANTITY", "Miktar"}.format(quantityFormat)})
                                      .fitColumns()}
                                .hidden(!TransferOnayli)}
                           .weight(3),
                       Group{"Açık Miktarlar", box("SATIS", "Satış Siparişi"),
                             box("ALIM", "Alım Siparişi", "###,##0.0#"), box("MALZEME", "Malzeme Talep"),
                             box("SATINALMA", "Satınalma Talep"), box("BLOK", "Blok Miktar"),
                             box("SATILABILIR", "Satılabilir Miktar"), Stretch{}}
                           .on(qryAcik)
                           .weight(1)};
    }

    Item movementsPage() {
        const int stored = IniReadInteger("Program", daysSetting);
        std::vector<Column> columns = movementColumns();
        columns.push_back(Column::unbound("colBakiye", "Bakiye", EditKind::Number).format(quantityFormat).hidden());
        return Rows{
            Inline{DateEdit{edtBaslangic, "Başlangıç"}.value(ServerDate().addDays(stored < 1 ? -defaultDays : -stored)),
                   DateEdit{edtBitis, "Bitiş"}.value(ServerDate()),
                   Button{"btnGetir", "Getir", [this] { read(qryTrans); }}.icon("search"), Stretch{}},
            list(qryTrans, columns).withView([](GridView& view) {
                view.OnSortingChanged += [&view] { view.setFocusedRowIndex(0); };
            })};
    }

    void FormCreate() override {
        TfrmupDBForm::FormCreate();
        sourceOf(tmpCard).AutoEdit = true;
    }

    void FormClose(TCloseAction& action) override {
        const qint64 days = edtBaslangic.EditValue().toDate().daysTo(edtBitis.EditValue().toDate());
        IniWriteString("Program", daysSetting, QString::number(days));
        analyses_->saveLayout();
        TfrmupDBForm::FormClose(action);
    }

    void MainPopupMenuOnPopup() override {
        TfrmupDBForm::MainPopupMenuOnPopup();
        showMenuItem("miGridKayitKopyala", false);
        showMenuItem("miStokExtre", false);
        showMenuItem("miLotBlokaj", currentViewIs("grdLotTv"));
        showMenuItem("miRezervasyonKaldir", currentViewIs("grdRezervTv") && session().AdminMode);
    }

    void ExtreDuzenle(const QString&, int id) override {
        {
            const Override loading(OnLoadTmp, true);
            tmpCard.LoadFromDataSet(StokBilgi(id));
        }
        showStock(id);
    }

    void showStock(int id) {
        StockId = id;
        for (const std::vector<TupQuery*>& queries : queriesOfPages) {
            for (TupQuery* query : queries)
                query->Close();
        }
        showFurtherUnits();
        details_->showStock(id, StokBilgi(id), YetkiVar);
        pcMainChange();
    }

    /// The balances in the second and third unit show for a stock that has these units.
    void showFurtherUnits() {
        const sql::Result units = db().select("SELECT UNITNAME FROM VE_STOCKUNITS WHERE STOCKID = :ID AND " +
                                                  CompanyCond() + " ORDER BY ITEMNO",
                                              StockId);
        for (const TupQuery* balances : {&qryGenel, &qryDepo, &qryNitelik}) {
            for (const size_t place : {0, 1}) {
                GridColumn& column = viewOf(*balances)->column(QString("QREM%1").arg(place + 2));
                column.Visible = place == 0 ? !units.rows.empty() : units.rows.size() == 2;
                if (column.Visible)
                    column.Caption = "Bakiye (" + units.rows[place][0].toString() + ")";
            }
        }
    }

    void pcMainChange() {
        for (TupQuery* query : queriesOfPages.at(pcMain.ActivePageIndex())) {
            const bool again =
                details_->readOnEachShowing().contains(query) || analyses_->readOnEachShowing().contains(query);
            if ((again || !query->Active()) && (query != &qryTransfer || TransferOnayli))
                read(*query);
        }
    }

    void read(TupQuery& query) {
        if (query.hasParam("STOCKID"))
            query.ParamByName("STOCKID") = StockId;
        if (&query == &qryTrans) {
            const QDate from = edtBaslangic.EditValue().toDate(), to = edtBitis.EditValue().toDate();
            query.ParamByName("D1") = from.isValid() ? from : QDate(1900, 1, 1);
            query.ParamByName("D2") = to.isValid() ? to.addDays(1) : QDate(2079, 1, 1);
            viewOf(qryTrans)->column("colBakiye").Visible = false;
        }
        query.Requery();
        details_->afterReading(query);
        analyses_->afterReading(query);
    }

    /// Over the rows that are shown, in their order.
    void addRunningBalance() {
        pcMain.setActivePage(get<TabSheet>("tsTrans"));
        GridView& view = *viewOf(qryTrans);
        GridColumn& column = view.column("colBakiye");
        double balance = 0;
        for (int record : view.records()) {
            balance += view.value(record, "QENTRY").toDouble() - view.value(record, "QEXIT").toDouble();
            view.setValue(record, column, roundDecimal(balance, 6));
        }
        column.setIndex(view.column("QEXIT").Index() + 1);
        column.Visible = true;
    }

    void openCard() { OpenCardFormByKey(this, "frmStokKart", "STOCKID", true, StockId)->ShowModal(); }
};

const RegisterForm<TfrmStokDurum> stockStatus{"TfrmStokDurum"};

} // namespace kavrel
