// "Sipariş Durumu": what became of a sales order's line, from its production to its dispatches and invoices. It only
// reads; each page is read when it is shown, for the line at hand.

#include "documents/orders/order_status.h"

#include "core/data/conditions.h"
#include "core/documents/document_kinds.h"
#include "core/messages/translation.h"
#include "core/screens/dispatcher.h"
#include "core/session/session.h"
#include "documents/pickers/source_line_fields.h"
#include "platform/data/memory_data.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

/// The pages, each a statement over :COMPANYID, :CPERIODID and the line's :RECEIPTID and :ITEMNO. Each row names its
/// document in ROOT and ROOTID.
struct Trace {
    const char* name;
    const char* caption;
    const char* group; ///< the page that holds it, when it is a page within a page
    const char* sql;
};

constexpr auto ofProductionOrders = R"(
    JOIN PORDERS P ON P.COMPANYID = J.COMPANYID AND P.CPERIODID = J.CPERIODID AND P.PORDERSID = J.PORDERSID
    WHERE J.COMPANYID = :COMPANYID AND J.CPERIODID = :CPERIODID AND P.ORDERSID = :RECEIPTID
      AND P.ORDERSITEMNO = :ITEMNO)";

const std::vector<Trace>& traces() {
    static const std::vector<Trace> all{
        {"tsUretimDurumu", "Üretim Durumu", nullptr, R"(
            SELECT 8023 ROOT, R.RECEIPTID ROOTID, R.RECEIPTNO, R.TRANSDATE, R.STOCKNO, R.STOCKNAME,
                R.QUANTITY MIKTAR, R.QUANTITY2 MIKTAR2, R.QUANTITY3 MIKTAR3
            FROM VE_PRECEIPTOT R
            JOIN PJOBORDERPROT J ON J.COMPANYID = R.COMPANYID AND J.CPERIODID = R.CPERIODID
                AND J.RECEIPTID = R.PJOBORDERID)"},
        {"tsUretimSiparisleri", "Üretim Siparişleri", nullptr, R"(
            SELECT 8021 ROOT, P.PORDERSID ROOTID, P.PORDERSNO RECEIPTNO, P.TRANSDATE, P.STOCKNO, P.STOCKNAME,
                P.QUANTITY MIKTAR, P.QUANTITY2 MIKTAR2, P.QUANTITY3 MIKTAR3
            FROM VE_PORDERS P
            WHERE P.COMPANYID = :COMPANYID AND P.CPERIODID = :CPERIODID AND P.ORDERSID = :RECEIPTID
              AND P.ORDERSITEMNO = :ITEMNO)"},
        {"tsUretimIsemirleri", "Üretim İşemirleri", "İşemirleri", R"(
            SELECT 8022 ROOT, J.RECEIPTID ROOTID, J.RECEIPTNO, J.TRANSDATE, J.STOCKNO, J.STOCKNAME,
                J.QUANTITY MIKTAR, J.QUANTITY2 MIKTAR2, J.QUANTITY3 MIKTAR3
            FROM VE_PJOBORDERPROT J)"},
        {"tsFasonIsemirleri", "Fason İşemirleri", "İşemirleri", R"(
            SELECT 8024 ROOT, J.RECEIPTID ROOTID, J.RECEIPTNO, J.TRANSDATE, J.STOCKNO, J.STOCKNAME,
                J.QUANTITY MIKTAR, J.QUANTITY2 MIKTAR2, J.QUANTITY3 MIKTAR3
            FROM VE_PJOBORDERPROTE J)"},
        {"tsHammaddeler", "Kullanılan Hammaddeler", "Hammaddeler", R"(
            SELECT 8023 ROOT, R.RECEIPTID ROOTID, R.RECEIPTNO, M.STOCKNO, M.STOCKNAME, M.GRADENAME,
                SUM(M.QUANTITY) MIKTAR, SUM(M.QUANTITY2) MIKTAR2, SUM(M.QUANTITY3) MIKTAR3
            FROM VE_PRECEIPTOT R
            JOIN VE_PRECEIPTOM M ON M.COMPANYID = R.COMPANYID AND M.CPERIODID = R.CPERIODID
                AND M.RECEIPTID = R.RECEIPTID
            JOIN PJOBORDERPROT J ON J.COMPANYID = R.COMPANYID AND J.CPERIODID = R.CPERIODID
                AND J.RECEIPTID = R.PJOBORDERID)"},
        {"tsHammaddelerLotlu", "Kullanılan Hammaddeler [Lotlu]", "Hammaddeler", R"(
            SELECT 8023 ROOT, R.RECEIPTID ROOTID, R.RECEIPTNO, M.STOCKNO, M.STOCKNAME, M.GRADENAME, L.LOTNO,
                SUM(T.QUANTITY) MIKTAR, SUM(T.QUANTITY2) MIKTAR2, SUM(T.QUANTITY3) MIKTAR3
            FROM VE_PRECEIPTOT R
            JOIN VE_PRECEIPTOM M ON M.COMPANYID = R.COMPANYID AND M.CPERIODID = R.CPERIODID
                AND M.RECEIPTID = R.RECEIPTID
            JOIN STOCKLOTSTRANS T ON T.COMPANYID = M.COMPANYID AND T.ROOT = 8023 AND T.ROOTID = M.RECEIPTID
                AND T.ROOTRECEIPTITEMNO = M.ITEMNO
            JOIN STOCKLOTS L ON L.COMPANYID = T.COMPANYID AND L.STOCKLOTSID = T.STOCKLOTSID
            JOIN PJOBORDERPROT J ON J.COMPANYID = R.COMPANYID AND J.CPERIODID = R.CPERIODID
                AND J.RECEIPTID = R.PJOBORDERID)"},
        {"tsMalzemeTalepleri", "Malzeme Talepleri", "Hammaddeler", R"(
            SELECT Q.TRANSTYPE ROOT, Q.RECEIPTID ROOTID, Q.RECEIPTNO, Q.TRANSDATE, I.STOCKNO, I.STOCKNAME,
                I.QUANTITY MIKTAR, I.QUANTITY2 MIKTAR2, I.QUANTITY3 MIKTAR3
            FROM STOCKREQ Q
            JOIN VE_STOCKREQITEM I ON I.COMPANYID = Q.COMPANYID AND I.CPERIODID = Q.CPERIODID
                AND I.RECEIPTID = Q.RECEIPTID
            JOIN PJOBORDERPROT J ON J.COMPANYID = I.COMPANYID AND J.CPERIODID = I.CPERIODID
                AND J.RECEIPTID = I.PJOBORDERID)"},
        {"tsStokTransferleri", "Stok Transfer Fişleri", "Hammaddeler", R"(
            SELECT 304 ROOT, S.RECEIPTID ROOTID, S.RECEIPTNO, S.TRANSDATE, I.STOCKNO, I.STOCKNAME,
                I.QUANTITY MIKTAR, I.QUANTITY2 MIKTAR2, I.QUANTITY3 MIKTAR3
            FROM STOCKTRANSREC S
            JOIN VE_STOCKTRANSRECITEM I ON I.COMPANYID = S.COMPANYID AND I.CPERIODID = S.CPERIODID
                AND I.RECEIPTID = S.RECEIPTID
            JOIN STOCKREQTRANS L ON L.COMPANYID = I.COMPANYID AND L.CPERIODID = I.CPERIODID AND L.ROOT = 304
                AND L.ROOTID = I.RECEIPTID AND L.ROOTRECEIPTITEMNO = I.ITEMNO
            JOIN STOCKREQITEM Q ON Q.COMPANYID = L.COMPANYID AND Q.CPERIODID = L.CPERIODID
                AND Q.RECEIPTID = L.RECEIPTID AND Q.ITEMNO = L.ITEMNO
            JOIN PJOBORDERPROT J ON J.COMPANYID = Q.COMPANYID AND J.CPERIODID = Q.CPERIODID
                AND J.RECEIPTID = Q.PJOBORDERID)"},
        {"tsPaketler", "Oluşan Paketler", "Paketleme", R"(
            SELECT 8081 ROOT, K.PPACKAGEID ROOTID, K.PPACKAGENO RECEIPTNO, K.TRANSDATE, I.STOCKNO, I.STOCKNAME,
                I.QUANTITY MIKTAR, I.QUANTITY2 MIKTAR2, I.QUANTITY3 MIKTAR3
            FROM PPACKAGE K
            JOIN VE_PPACKAGEITEM I ON I.COMPANYID = K.COMPANYID AND I.CPERIODID = K.CPERIODID
                AND I.PPACKAGEID = K.PPACKAGEID
            JOIN PJOBORDERPROT J ON J.COMPANYID = I.COMPANYID AND J.CPERIODID = I.CPERIODID
                AND J.RECEIPTID = I.PJOBORDERID)"},
        {"tsCekiListeleri", "Oluşan Çeki Listeleri", "Paketleme", R"(
            SELECT DISTINCT 338 ROOT, D.PDELIVERYID ROOTID, D.PDELIVERYNO RECEIPTNO, D.TRANSDATE
            FROM VE_PDELIVERY D
            JOIN PDELIVERYPACK DP ON DP.COMPANYID = D.COMPANYID AND DP.CPERIODID = D.CPERIODID
                AND DP.PDELIVERYID = D.PDELIVERYID
            JOIN PPACKAGEITEM I ON I.COMPANYID = DP.COMPANYID AND I.CPERIODID = DP.CPERIODID
                AND I.PPACKAGEID = DP.PPACKAGEID
            JOIN PJOBORDERPROT J ON J.COMPANYID = I.COMPANYID AND J.CPERIODID = I.CPERIODID
                AND J.RECEIPTID = I.PJOBORDERID)"},
        {"tsIrsaliyeler", "İrsaliyeler", nullptr, R"(
            SELECT D.TRANSTYPE ROOT, D.RECEIPTID ROOTID, D.RECEIPTNO, D.TRANSDATE, I.STOCKNO, I.STOCKNAME,
                L.QUANTITY MIKTAR, I.PRICE, I.TOTAL
            FROM ORDERSTRANS L
            JOIN DELIVERY D ON D.COMPANYID = L.COMPANYID AND D.CPERIODID = L.CPERIODID AND D.RECEIPTID = L.ROOTID
            JOIN VE_DELIVERYITEM I ON I.COMPANYID = L.COMPANYID AND I.CPERIODID = L.CPERIODID
                AND I.RECEIPTID = L.ROOTID AND I.ITEMNO = L.ROOTRECEIPTITEMNO
            WHERE L.COMPANYID = :COMPANYID AND L.CPERIODID = :CPERIODID AND L.ROOT = 102
              AND L.RECEIPTID = :RECEIPTID AND L.ITEMNO = :ITEMNO)"},
        {"tsFaturalar", "Faturalar", nullptr, R"(
            SELECT F.TRANSTYPE ROOT, F.RECEIPTID ROOTID, F.RECEIPTNO, F.TRANSDATE, I.STOCKNO, I.STOCKNAME,
                T.QUANTITY MIKTAR, I.PRICE, I.TOTAL
            FROM ORDERSTRANS L
            JOIN DELIVERYTRANS T ON T.COMPANYID = L.COMPANYID AND T.CPERIODID = L.CPERIODID AND T.ROOT = 101
                AND T.RECEIPTID = L.ROOTID AND T.ITEMNO = L.ROOTRECEIPTITEMNO
            JOIN INVOICE F ON F.COMPANYID = T.COMPANYID AND F.CPERIODID = T.CPERIODID AND F.RECEIPTID = T.ROOTID
                AND F.TRANSTYPE = 101
            JOIN VE_INVOICEITEM I ON I.COMPANYID = T.COMPANYID AND I.CPERIODID = T.CPERIODID
                AND I.RECEIPTID = T.ROOTID AND I.ITEMNO = T.ROOTRECEIPTITEMNO
            WHERE L.COMPANYID = :COMPANYID AND L.CPERIODID = :CPERIODID AND L.ROOT = 102
              AND L.RECEIPTID = :RECEIPTID AND L.ITEMNO = :ITEMNO
            UNION ALL
            SELECT F.TRANSTYPE ROOT, F.RECEIPTID ROOTID, F.RECEIPTNO, F.TRANSDATE, I.STOCKNO, I.STOCKNAME,
                L.QUANTITY MIKTAR, I.PRICE, I.TOTAL
            FROM ORDERSTRANS L
            JOIN INVOICE F ON F.COMPANYID = L.COMPANYID AND F.CPERIODID = L.CPERIODID AND F.RECEIPTID = L.ROOTID
            JOIN VE_INVOICEITEM I ON I.COMPANYID = L.COMPANYID AND I.CPERIODID = L.CPERIODID
                AND I.RECEIPTID = L.ROOTID AND I.ITEMNO = L.ROOTRECEIPTITEMNO
            WHERE L.COMPANYID = :COMPANYID AND L.CPERIODID = :CPERIODID AND L.ROOT = 101
              AND L.RECEIPTID = :RECEIPTID AND L.ITEMNO = :ITEMNO)"},
    };
    return all;
}

/// The page and the pages that hold it are in front.
bool inFront(TabSheet& page) {
    for (Control* control = &page; control; control = control->parent()) {
        if (auto* sheet = dynamic_cast<TabSheet*>(control); sheet && sheet->pageControl()->ActivePage() != sheet)
            return false;
    }
    return true;
}

/// Statements that trace through work orders end in the condition on the line's production orders.
QString statementOf(const Trace& trace) {
    const QString sql = trace.sql;
    if (sql.contains("WHERE"))
        return sql;
    const QString grouping = sql.contains("SUM(") ? (QString(trace.name) == "tsHammaddelerLotlu"
                                                         ? " GROUP BY R.RECEIPTID, R.RECEIPTNO, M.STOCKNO, M.STOCKNAME,"
                                                           " M.GRADENAME, L.LOTNO"
                                                         : " GROUP BY R.RECEIPTID, R.RECEIPTNO, M.STOCKNO, M.STOCKNAME,"
                                                           " M.GRADENAME")
                                                  : QString();
    return sql + ofProductionOrders + grouping;
}

std::vector<Column> columnsOf(const Trace& trace) {
    std::vector<Column> columns{
        Column{"ROOT", "Tür"}.hidden(), Column{"ROOTID", "Ref."}.hidden(), {"RECEIPTNO", "Fiş No"}};
    const QString sql = trace.sql;
    if (sql.contains("TRANSDATE"))
        columns.emplace_back("TRANSDATE", "Tarih");
    if (sql.contains("STOCKNO")) {
        columns.emplace_back("STOCKNO", "Stok No");
        columns.emplace_back("STOCKNAME", "Stok Adı");
    }
    if (sql.contains("GRADENAME"))
        columns.emplace_back(Column{"GRADENAME", "Nitelik"});
    if (sql.contains("LOTNO"))
        columns.emplace_back("LOTNO", "Lot No");
    if (sql.contains("MIKTAR")) {
        columns.emplace_back(Column{"MIKTAR", "Miktar", Footer::Sum}.format("###,###.00"));
        if (sql.contains("MIKTAR2")) {
            columns.emplace_back(Column{"MIKTAR2", "Miktar 2", Footer::Sum}.format("###,###.00").hidden());
            columns.emplace_back(Column{"MIKTAR3", "Miktar 3", Footer::Sum}.format("###,###.00").hidden());
        }
    }
    if (sql.contains("I.PRICE")) {
        columns.emplace_back("PRICE", "Fiyat");
        columns.emplace_back(Column{"TOTAL", "Tutar", Footer::Sum});
    }
    return columns;
}

class TfrmSiparisDurum final : public Form {
public:
    TupMemoryData& tmpData = add<TupMemoryData>("tmpData").with({{"RECEIPTNO", ftWideString, 30},
                                                                 {"ACTID", ftInteger},
                                                                 {"ACTNO", ftWideString, 30},
                                                                 {"ACTNAME", ftWideString, 100},
                                                                 {"RECEIPTID", ftInteger},
                                                                 {"ITEMNO", ftInteger}});
    TupQuery& qrySiparisler = add<TupQuery>("qrySiparisler");

private:
    void define() override {
        Caption = "Sipariş Durumu";
        WindowSize = {1200, 640};
        tmpData.Open();
        tmpData.Append();
        tmpData["ITEMNO"] = 1;
        std::vector<Item> pages;
        std::map<QString, QString> holderOf;        ///< of a group, the pages named after its first trace
        std::map<QString, std::vector<Item>> inner; ///< by their holder
        std::vector<QString> order;
        for (const Trace& trace : traces()) {
            TupQuery& query = add<TupQuery>(QString("qry") + QString(trace.name).mid(2)).sql(statementOf(trace));
            queries_.emplace_back(trace.name, &query);
            Item page = Page{trace.caption, Grid{query, columnsOf(trace)}.readOnly().fitColumns().named(
                                                QString("dbg") + QString(trace.name).mid(2))}
                            .named(trace.name);
            if (!trace.group) {
                order.push_back(trace.name);
                pages.push_back(page);
                continue;
            }
            if (!holderOf.contains(trace.group)) {
                order.push_back(trace.group);
                holderOf[trace.group] = QString("pc") + trace.name;
                pages.push_back(
                    Page{trace.group, Pages{}.named(holderOf[trace.group])}.named(QString("tsGroup") + trace.name));
            }
            inner[holderOf[trace.group]].push_back(page);
        }
        layout({
            Inline{Edit{"RECEIPTNO", "Fiş No"}.on(tmpData).width(16).named("edtFisNo"),
                   Lookup{"ACTNO", "Müşteri No"}.on(tmpData).width(14), Edit{"ACTNAME"}.on(tmpData).readOnly(),
                   Button{"btnGetir", "Getir", [this] { SetSiparislerSqlText(); }}.icon("search"), Stretch{},
                   Label{""}.named("lblSipSayisi")},
            Columns{Grid{qrySiparisler,
                         {Column{"ACTID", "Cari Ref."}.hidden(),
                          Column{"ACTNO", "Cari No"}.hidden(),
                          {"ACTNAME", "Cari Adı"},
                          {"RECEIPTNO", "Fiş No"},
                          {"RECEIPTID", "Fiş Ref."},
                          {"ITEMNO", "Sıra No"},
                          Column{"STOCKNO", "Stok No"}.hidden(),
                          {"STOCKNAME", "Stok Adı"}}}
                        .readOnly()
                        .named("dbgSiparisler")
                        .weight(2),
                    Pages{}.named("pcMain").weight(5)},
        });
        fillPages(pages, inner);
        qrySiparisler.AfterScroll += [this](DataSet&) { pcMainChange(); };
    }

    /// The pages within a page are added once the page that holds them is there.
    void fillPages(const std::vector<Item>& pages, const std::map<QString, std::vector<Item>>& inner) {
        auto& main = get<TupPageControl>("pcMain");
        for (const Item& page : pages)
            main.append(page);
        for (const auto& [holder, held] : inner) {
            for (const Item& page : held)
                get<TupPageControl>(holder).append(page);
        }
        for (const Trace& trace : traces())
            get<TabSheet>(trace.name).OnShow += [this](TabSheet&) { pcMainChange(); };
        main.OnChange += [this](TupPageControl&) { pcMainChange(); };
    }

    void FormShow() override {
        SetSiparislerSqlText();
        pcMainChange();
    }

public:
    /// Starts the filter with this order line.
    void showLine(const QString& number, int accountId, int orderId, int itemNo) {
        tmpData.Edit();
        tmpData["RECEIPTNO"] = number;
        tmpData["ACTID"] = accountId;
        tmpData["RECEIPTID"] = orderId;
        tmpData["ITEMNO"] = itemNo;
        tmpData.Post();
    }

    /// Lists the sales order lines that the filter names.
    void SetSiparislerSqlText() {
        tmpData.CheckBrowseMode();
        // The fields that the company added to the lines are listed after them, under their captions.
        const SourceLineFields userFields = sourceLineFields(kind::SalesOrder);
        QString userColumns;
        for (const auto& [name, caption] : userFields.fields) {
            userColumns += ", U." + checkedName(name);
            Column{name, caption}.readOnly().build(get<TupAdvGrid>("dbgSiparisler").view());
        }
        const QString userJoin = userFields.fields.empty()
                                     ? QString()
                                     : " LEFT JOIN " + checkedName(userFields.table) +
                                           " U ON U.RECEIPTID = B.RECEIPTID AND U.ITEMNO = B.ITEMNO";
        QString sql = R"(
            SELECT A.RECEIPTID, A.ACTID, C.ACTNO, C.ACTNAME, A.RECEIPTNO, B.ITEMNO, S.STOCKNO, S.STOCKNAME)" +
                      userColumns + R"(
            FROM ORDERS A
            JOIN ORDERSITEM B ON B.COMPANYID = A.COMPANYID AND B.CPERIODID = A.CPERIODID
                AND B.RECEIPTID = A.RECEIPTID
            LEFT JOIN ACT C ON C.COMPANYID = A.COMPANYID AND C.ACTID = A.ACTID
            LEFT JOIN STOCK S ON S.COMPANYID = B.COMPANYID AND S.STOCKID = B.STOCKID)" +
                      userJoin + R"(
            WHERE A.TRANSTYPE = 103 AND )" +
                      AliasCompanyPeriodCond("A");
        Values values;
        if (tmpData["ACTID"].AsInteger() > 0) {
            sql += " AND A.ACTID = :ACTID";
            values.push_back(tmpData["ACTID"].AsInteger());
        }
        if (!tmpData["RECEIPTNO"].AsString().isEmpty()) {
            sql += " AND A.RECEIPTNO LIKE :NUMBER";
            values.push_back(likePrefix(tmpData["RECEIPTNO"].AsString()));
        }
        if (tmpData["RECEIPTID"].AsInteger() > 0) {
            sql += " AND A.RECEIPTID = :RECEIPTID";
            values.push_back(tmpData["RECEIPTID"].AsInteger());
        }
        if (tmpData["ITEMNO"].AsInteger() > 0) {
            sql += " AND B.ITEMNO = :ITEMNO";
            values.push_back(tmpData["ITEMNO"].AsInteger());
        }
        qrySiparisler.sql(sql + " ORDER BY A.ACTID, A.TRANSDATE, A.RECEIPTID, B.ITEMNO");
        qrySiparisler.setParams(values);
        qrySiparisler.Requery();
        get<TupLabel>("lblSipSayisi").Caption =
            TranslateText("İzlenebilir Kayıt Sayısı", ClassName(), Tag, -1, "lblSipSayisi1") + " : " +
            QString::number(qrySiparisler.RecordCount());
        pcMainChange();
    }

    /// Reads the page that is shown, the inner one where there is one, for the line at hand.
    void pcMainChange() {
        for (const auto& [name, query] : queries_) {
            if (!inFront(get<TabSheet>(name)))
                continue;
            query->open(session().CompanyId, session().CPeriodId, qrySiparisler["RECEIPTID"].AsInteger(),
                        qrySiparisler["ITEMNO"].AsInteger());
        }
    }

private:
    std::vector<std::pair<QString, TupQuery*>> queries_;
};

const RegisterForm<TfrmSiparisDurum> registration{"TfrmSiparisDurum"};

} // namespace

void showOrderStatus(Component& owner, const QString& number, int accountId, int orderId, int itemNo) {
    const Owned<> form = makeFormWithCode("TfrmSiparisDurum", OrderStatusCode, &owner);
    auto& window = dynamic_cast<TfrmSiparisDurum&>(*form);
    window.showLine(number, accountId, orderId, itemNo);
    window.ShowModal();
}

} // namespace kavrel
