// The documents of the current account that a CRM contact became, read only.
#include "core/session/session.h"
#include "forms/cards/card_form.h"
#include "platform/data/query.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

/// One kind of document, with its sales and purchase sides.
struct DocumentKind {
    QString name, caption;
    QString salesHeaders, purchaseHeaders; ///< views of the headers
    QString salesTable, purchaseTable;     ///< tables that the lines of all periods join
    int salesType = 0, purchaseType = 0;   ///< 0 for headers that are told apart by their table
    QString pages[4];
};

const DocumentKind documentKinds[] = {
    {"Fatura",
     "Faturalar",
     "VE_INVOICE",
     "VE_INVOICE",
     "INVOICE",
     "INVOICE",
     101,
     201,
     {"Satış Faturaları", "Satış Fatura Detaylar", "Satınalma Faturaları", "Satınalma Fatura Detayları"}},
    {"Irsaliye",
     "İrsaliyeler",
     "VE_DELIVERY",
     "VE_DELIVERY",
     "DELIVERY",
     "DELIVERY",
     102,
     202,
     {"Satış İrsaliyeleri", "Satış İrsaliye Detaylar", "Satınalma İrsaliyeleri", "Satınalma İrsaliye Detayları"}},
    {"Siparis",
     "Siparişler",
     "VE_ORDERS",
     "VE_ORDERS",
     "ORDERS",
     "ORDERS",
     103,
     203,
     {"Satış Siparişleri", "Satış Sipariş Detaylar", "Satınalma Siparişleri", "Satınalma Sipariş Detayları"}},
    {"Teklif",
     "Teklifler",
     "VE_SALESOFFER",
     "VE_PURCHOFFER",
     "SALESOFFER",
     "PURCHOFFER",
     0,
     0,
     {"Satış Teklifleri", "Satış Teklif Detaylar", "Satınalma Teklifleri", "Satınalma Teklif Detayları"}},
};

constexpr int ReadWhenShown = 1;

class TfrmCRMContactsIslem final : public TfrmupDBForm {
    TupLabel& lblAccount = add<TupLabel>("lblAccount");
    int accountId = 0;

    /// The queries of one side of a kind: its headers of this period, the lines of the chosen header, and the
    /// lines of all periods.
    struct Side {
        TupQuery *headers, *lines, *all;
    };

    void define() override {
        Caption = "Müşteri İşlemleri";
        if (auto* card = dynamic_cast<TfrmUpKartForm*>(Owner()))
            accountId = card->qryMaster["ACTID"].AsInteger();
        const TupQuery account("SELECT ACTNO, ACTNAME FROM ACT WHERE COMPANYID = :CI AND ACTID = :ID",
                               session().CompanyId, accountId);
        ContainerItem outer = Pages{};
        for (const DocumentKind& kind : documentKinds)
            outer.add(pageOf(kind));
        layout({Toolbar{Label{lblAccount, account.IsEmpty()
                                              ? QString("Cari kartı açılmamış")
                                              : account["ACTNO"].AsString() + " " + account["ACTNAME"].AsString()}
                            .style(TextStyle::Heading),
                        Stretch{}, closeButton(Button{"btnKapat", "Kapat", [this] { Close(); }}.icon("close"))},
                outer.named("pcKinds")});
    }

    Side side(const DocumentKind& kind, bool sales) {
        const QString prefix = "qry" + kind.name + (sales ? "Satis" : "Alis");
        const QString view = sales ? kind.salesHeaders : kind.purchaseHeaders;
        const QString table = sales ? kind.salesTable : kind.purchaseTable;
        const int type = sales ? kind.salesType : kind.purchaseType;
        const QString typed = type ? QString(" AND TRANSTYPE = %1").arg(type) : QString();
        auto& headers = add<TupQuery>(prefix).sql("SELECT * FROM " + view +
                                                  " WHERE COMPANYID = :CI AND CPERIODID = :CPI AND ACTID = :ACTID" +
                                                  typed + " ORDER BY TRANSDATE, RECEIPTID");
        auto& lines = add<TupQuery>(prefix + "Detay")
                          .sql("SELECT * FROM " + view +
                               "ITEM WHERE COMPANYID = :COMPANYID AND CPERIODID = "
                               ":CPERIODID AND RECEIPTID = :RECEIPTID ORDER BY ITEMNO")
                          .detailOf(headers);
        auto& all =
            add<TupQuery>(prefix + "Tum")
                .sql(
                    "SELECT I.* FROM " + view + "ITEM I JOIN " + table +
                    " H ON H.COMPANYID = I.COMPANYID AND H.CPERIODID = I.CPERIODID AND H.RECEIPTID = I.RECEIPTID WHERE "
                    "H.ACTID = :ACTID" +
                    (type ? QString(" AND H.TRANSTYPE = %1").arg(type) : QString()) +
                    " ORDER BY I.RECEIPTID, I.ITEMNO");
        // They are read when their pages are first shown, not with the window.
        for (TupQuery* query : {&headers, &lines, &all})
            query->Tag = ReadWhenShown;
        return {&headers, &lines, &all};
    }

    static std::vector<Column> headerColumns() {
        return {{"RECEIPTNO", "Fiş No"},
                Column{"RECEIPTTYPENAME", "Evrak Tipi"}.width(16),
                {"TRANSDATE", "Tarih"},
                Column{"GROUPCODE", "Grup Kodu"}.hidden(),
                Column{"SPECCODE1", "Özel Kod 1"}.hidden(),
                Column{"SPECCODE2", "Özel Kod 2"}.hidden(),
                Column{"EMPLOYEEID", "Personel"}.choice().width(18),
                Column{"STATUS", "Durum"}.hidden(),
                Column{"DESCRIPTION", "Açıklama"}.width(24),
                {"DOCUMENTNO", "Evrak No"},
                Column{"TOTAL", "Toplam", Footer::Sum}.format("#,##0.00"),
                {"CURRCODE", "Döviz"},
                Column{"CURRTOTAL", "Döviz Toplam"}.format("#,##0.00"),
                {"DUEDATE", "Vade Tarihi"},
                Column{"PAYMENTTYPENAME", "Ödeme Tipi"}.hidden(),
                Column{"DISCOUNT1", "İndirim 1 %"}.hidden(),
                Column{"DISCOUNTTOTAL1", "İndirim 1"}.format("#,##0.00").hidden(),
                Column{"DISCOUNT2", "İndirim 2 %"}.hidden(),
                Column{"DISCOUNTTOTAL2", "İndirim 2"}.format("#,##0.00").hidden(),
                Column{"PRODUCTSUM", "Mal Toplamı", Footer::Sum}.format("#,##0.00").hidden(),
                Column{"DISCOUNTSUM", "İndirim Toplamı", Footer::Sum}.format("#,##0.00").hidden(),
                Column{"VATSUM", "KDV Toplamı", Footer::Sum}.format("#,##0.00").hidden(),
                Column{"CASHNAME", "Kasa"}.hidden(),
                Column{"BANKNAME", "Banka"}.hidden(),
                Column{"BANKTOTAL", "Banka Tutarı"}.format("#,##0.00").hidden(),
                Column{"PARTCOUNT", "Taksit Sayısı"}.hidden()};
    }

    static std::vector<Column> lineColumns() {
        return {{"RECEIPTID", "Fiş Ref."},
                {"ITEMNO", "Sıra No"},
                {"STOCKNO", "Stok Kodu"},
                Column{"STOCKNAME", "Stok Adı"}.width(26),
                {"UNITNAME", "Birim"},
                Column{"DESCRIPTION", "Açıklama"}.width(20).hidden(),
                Column{"GROUPCODE", "Grup Kodu"}.hidden(),
                Column{"SPECCODE1", "Özel Kod 1"}.hidden(),
                Column{"SPECCODE2", "Özel Kod 2"}.hidden(),
                Column{"QUANTITY", "Miktar", Footer::Sum}.format("#,##0.###"),
                Column{"PRICE", "Fiyat"}.format("#,##0.00##"),
                Column{"DISCOUNT1", "İndirim 1 %"}.hidden(),
                Column{"DISCOUNT2", "İndirim 2 %"}.hidden(),
                Column{"DISCOUNT3", "İndirim 3 %"}.hidden(),
                Column{"NETPRICE", "Net Fiyat"}.format("#,##0.00##").hidden(),
                {"VAT", "KDV"},
                Column{"TOTAL", "Tutar", Footer::Sum}.format("#,##0.00"),
                Column{"CURRCODE", "Döviz"}.hidden(),
                Column{"CURRPRICE", "Döviz Fiyat"}.format("#,##0.00##").hidden(),
                Column{"CURRTOTAL", "Döviz Tutar"}.format("#,##0.00").hidden(),
                Column{"DEPOTNAME", "Depo"}.width(14),
                Column{"EMPLOYEENAME", "Personel"}.width(16).hidden()};
    }

    Item pageOf(const DocumentKind& kind) {
        const Side sales = side(kind, true), purchase = side(kind, false);
        const QString page = "ts" + kind.name;
        const auto headerGrid = [](TupQuery& query, const QString& name) {
            return Group{"Başlık Kayıtları", Grid{query, headerColumns()}.readOnly().named(name)};
        };
        const auto lineGrid = [](TupQuery& query, const QString& name) {
            return Group{"Detay Kayıtları", Grid{query, lineColumns()}.readOnly().named(name)};
        };
        opening_.push_back({page + "0", {sales.headers, sales.lines}});
        opening_.push_back({page + "1", {sales.all}});
        opening_.push_back({page + "2", {purchase.headers, purchase.lines}});
        opening_.push_back({page + "3", {purchase.all}});
        return Page{
            kind.caption,
            Pages{
                Page{kind.pages[0], SplitRows{headerGrid(*sales.headers, "grd" + kind.name + "Satis"),
                                              lineGrid(*sales.lines, "grd" + kind.name + "SatisDetay")}}
                    .named(page + "0"),
                Page{kind.pages[1], Grid{*sales.all, lineColumns()}.readOnly().named("grd" + kind.name + "SatisTum")}
                    .named(page + "1"),
                Page{kind.pages[2], SplitRows{headerGrid(*purchase.headers, "grd" + kind.name + "Alis"),
                                              lineGrid(*purchase.lines, "grd" + kind.name + "AlisDetay")}}
                    .named(page + "2"),
                Page{kind.pages[3], Grid{*purchase.all, lineColumns()}.readOnly().named("grd" + kind.name + "AlisTum")}
                    .named(page + "3")}
                .named("pc" + kind.name)};
    }

    /// Each query is read when its page is first shown, and only once.
    void FormCreate() override {
        TfrmupDBForm::FormCreate();
        auto& kinds = get<TupPageControl>("pcKinds");
        // Each kind opens on its sales headers.
        kinds.OnChange += [this](TupPageControl& shown) {
            get<TupPageControl>("pc" + documentKinds[std::max(0, shown.ActivePageIndex())].name).setActivePageIndex(0);
            openShown();
        };
        for (const DocumentKind& kind : documentKinds)
            get<TupPageControl>("pc" + kind.name).OnChange += [this](TupPageControl&) { openShown(); };
        openShown();
    }

    void openShown() {
        const int kind = std::max(0, get<TupPageControl>("pcKinds").ActivePageIndex());
        const int page = std::max(0, get<TupPageControl>("pc" + documentKinds[kind].name).ActivePageIndex());
        for (TupQuery* query : opening_[kind * 4 + page].second)
            if (!query->Active())
                open(*query);
    }

    void open(TupQuery& query) {
        Values values;
        for (const QString& name : query.ParamNames())
            if (name == "CI" || name == "COMPANYID")
                values.push_back(session().CompanyId);
            else if (name == "CPI" || name == "CPERIODID")
                values.push_back(session().CPeriodId);
            else if (name == "ACTID")
                values.push_back(accountId);
            else
                values.push_back(query.master() ? (*query.master())[name].value() : Value());
        query.openWith(values);
    }

    std::vector<std::pair<QString, std::vector<TupQuery*>>> opening_;
};

const RegisterForm<TfrmCRMContactsIslem> registration{"TfrmCRMContactsIslem"};

} // namespace
} // namespace kavrel
