#include "documents/slips/linked_documents.h"

#include "core/data/conditions.h"
#include "core/messages/translation.h"
#include "documents/slips/document_slip.h"
#include "documents/slips/slip_kinds.h"

#include <optional>

namespace kavrel {
namespace {

using namespace kind;

/// One SELECT of a union, over the link table A and the header table B. :KIND and :ID name the document shown.
struct Block {
    QString from;
    QString where;
    QString place = "DBO.GETROOTVALUE(A.ROOT)";
    QString number = "B.RECEIPTNO";
    QString documentNumber = "B.DOCUMENTNO";
    QString date = "B.TRANSDATE";
    QString root = "A.ROOT";
    QString rootId = "A.ROOTID";

    QString text() const {
        return QString("SELECT DISTINCT CAST(%1 AS NVARCHAR(30)) YERI, CAST(%2 AS NVARCHAR(30)) RECEIPTNO, "
                       "CAST(%3 AS NVARCHAR(50)) DOCUMENTNO, %4 TRANSDATE, %5 ROOT, %6 ROOTID FROM %7 WHERE %8 AND %9")
            .arg(place, number, documentNumber, date, root, rootId, from, AliasCompanyCond("A"), where);
    }
};

QString unionOf(const std::vector<Block>& blocks) {
    QStringList selects;
    for (const Block& block : blocks)
        selects << block.text();
    return selects.join("\nUNION ") + "\nORDER BY TRANSDATE, RECEIPTNO";
}

QString joined(const QString& links, const QString& header, const QString& condition) {
    return QString("%1 A JOIN %2 B ON B.COMPANYID = A.COMPANYID AND %3").arg(links, header, condition);
}

/// A table of links from this document to its sources.
struct Source {
    const char* label;
    const char* translationKey;
    const char* links;
    const char* header;
    const char* root = "B.TRANSTYPE";
    const char* number = "B.RECEIPTNO";
    const char* documentNumber = "B.DOCUMENTNO";
    const char* key = "RECEIPTID";     ///< of the header
    const char* linkKey = "RECEIPTID"; ///< its column in the link table
    bool perPeriod = true;
    const char* date = "B.TRANSDATE";
    const char* only = "1 = 1";
    std::optional<KindTrait> shownFor = {}; ///< the kinds that have the trait; all without one
};

const Source linkedSources[] = {
    {"İrsaliye", "baglievrak1", "DELIVERYTRANS", "DELIVERY"},
    {"Fatura", "baglievrak2", "INVOICETRANS", "INVOICE"},
    {"Sipariş", "baglievrak3", "ORDERSTRANS", "ORDERS"},
    {"Satış Teklifi", "baglievrak4", "SALESTRANS", "SALESOFFER"},
    {"Satınalma Teklifi", "baglievrak41", "PURCHTRANS", "PURCHOFFER"},
    {"Malzeme Talebi", "baglievrak5", "STOCKREQTRANS", "STOCKREQ", "315"},
    {"Satınalma Talebi", "baglievrak6", "REQUESTTRANS", "REQUEST"},
    {"Fason İşemri", "baglievrak7", "PJOBORDERTRANSE", "PJOBORDERPROTE", "8024", "B.RECEIPTNO", "B.RECEIPTNO"},
    {"Paket Sevkiyat", "baglievrak8", "PDELIVERYTRANS", "PDELIVERY", "8091", "B.PDELIVERYNO", "B.PDELIVERYNO",
     "PDELIVERYID"},
    {"Kalıp Üretim", "baglievrak9", "PMOULDSTRANS", "PMOULDS", "8034", "B.PMOULDSNO", "B.PMOULDSNO", "PMOULDSID",
     "PMOULDSID", false},
    {"Stok Transfer Fişeleri", "baglievrak91", "STOCKTRANSRECTRANS", "STOCKTRANSREC"},
    {.label = "Bakim Servisleri",
     .translationKey = "",
     .links = "MSERVICETRANS",
     .header = "VE_MSERVICE",
     .root = "2701",
     .number = "B.MSERVICEID",
     .documentNumber = "B.MUNITNO",
     .key = "MSERVICEID",
     .perPeriod = false,
     .date = "B.STARTDATE",
     .shownFor = KindTrait::TakesLinesFromMaintenance},
    {.label = "Üretim İşemri-Fason",
     .translationKey = "",
     .links = "PJOBORDERTRANSE",
     .header = "PJOBORDERPROT",
     .root = "8022",
     .documentNumber = "B.RECEIPTNO",
     .only = "B.RECEIPTTYPE = 15175",
     .shownFor = KindTrait::TakesLinesFromSubcontracting},
};

Block blockOf(const Source& source, const QString& label) {
    const QString samePeriod = source.perPeriod ? " AND B.CPERIODID = A.CPERIODID AND " + AliasPeriodInCond("A") : "";
    return {.from = joined(source.links, source.header, QString("B.%1 = A.%2").arg(source.key, source.linkKey)),
            .where = QString("A.ROOT = :KIND AND A.ROOTID = :ID AND ") + source.only + samePeriod,
            .place = label,
            .number = source.number,
            .documentNumber = source.documentNumber,
            .date = source.date,
            .root = source.root,
            .rootId = QString("B.") + source.key};
}

/// The table in which other documents note the lines that they took of this kind; null for one without.
const char* ownLinkTable(int root) {
    static const std::map<int, const char*> tables{
        {SalesOffer, "SALESTRANS"},        {PurchaseOffer, "PURCHTRANS"},  {MaterialRequest, "STOCKREQTRANS"},
        {PurchaseRequest, "REQUESTTRANS"}, {SalesInvoice, "INVOICETRANS"}, {PurchaseInvoice, "INVOICETRANS"},
        {SalesOrder, "ORDERSTRANS"},       {PurchaseOrder, "ORDERSTRANS"},
    };
    return tables.contains(root) ? tables.at(root) : nullptr;
}

TupQuery& linkedQuery(TfrmFISCLASS& slip, const QString& name) {
    TupQuery& query = slip.add<TupQuery>(name);
    query.Tag = ManagedByScreen;
    for (const char* text : {"YERI", "RECEIPTNO", "DOCUMENTNO"})
        query.declare(text, ftWideString);
    query.declare("TRANSDATE", ftDateTime);
    return query;
}

Item listOf(TupQuery& documents, const QString& name, bool showsDocumentNumber) {
    return Grid{documents,
                {Column{"YERI", "Evrak"}.width(24),
                 {"RECEIPTNO", "Fiş No"},
                 Column{"DOCUMENTNO", "Evrak No"}.hidden(!showsDocumentNumber),
                 {"TRANSDATE", "Tarih"}}}
        .readOnly()
        .fitColumns()
        .withView([](GridView& view) { view.ColumnSorting = false; })
        .named(name);
}

} // namespace

LinkedDocuments::LinkedDocuments(TfrmFISCLASS& slip, TabSheet& page)
    : slip(slip), page(page), targets(linkedQuery(slip, "qryBagliEvraklar")),
      sources(linkedQuery(slip, "qryBagliDosyalar")) {
    page.Name = "tsBagliEvrakDetayi";
    page.append(Columns{Group{"Fişin Bağlı Olduğu Evraklar", listOf(targets, "grdBagliEvrak", false)},
                        Group{"Fişi Oluşturan Evraklar", listOf(sources, "grdBagliDosya", true)}});
}

void LinkedDocuments::dropGridMenus() {
    for (const char* name : {"grdBagliEvrak", "grdBagliDosya"}) {
        auto& grid = slip.get<TupAdvGrid>(name);
        grid.Menu = nullptr;
        grid.OnEnter.clear();
    }
}

void LinkedDocuments::refresh() {
    targets.Close();
    sources.Close();
    if (slip.pcAyrinti.ActivePage() != &page || !slip.qryMaster.Active())
        return;
    const auto open = [this](TupQuery& query, const QString& statement) {
        query.SQL = statement;
        if (query.hasParam("KIND"))
            query.ParamByName("KIND") = slip.Root.Root;
        query.ParamByName("ID") = slip.documentId() == 0 ? -1 : slip.documentId();
        query.Open();
    };
    open(sources, sourcesStatement());
    open(targets, targetsStatement());
}

QString LinkedDocuments::sourcesStatement() const {
    const auto label = [this](const char* text, const QString& key) {
        return "N" + QuoteStr(key.isEmpty() ? text : TranslateText(text, slip.ClassName(), 0, -1, key));
    };
    std::vector<Block> blocks;
    for (const Source& source : linkedSources) {
        if (!source.shownFor || slip.kindHas(*source.shownFor))
            blocks.push_back(blockOf(source, label(source.label, source.translationKey)));
    }
    blocks.push_back({.from = joined("ROOTTRANS", "DORVSERVICE", "B.DORVSERVICEID = A.ROOTID"),
                      .where = "A.TROOT = :KIND AND A.TROOTID = :ID",
                      .number = "B.DORVSERVICENO",
                      .documentNumber = "''"});
    if (slip.kindHas(KindTrait::LinksProductionOrders))
        blocks.push_back(
            {.from = joined("REQUESTITEM", "PORDERS", "B.CPERIODID = A.CPERIODID AND B.PORDERSID = A.ROOTID"),
             .where = "A.ROOT = 8021 AND A.RECEIPTID = :ID AND " + AliasPeriodInCond("A"),
             .place = label("Üretim Siparişleri", "baglievrak9"),
             .number = "B.PORDERSNO",
             .documentNumber = "''"});
    if (const Field* interview = slip.qryMaster.FindField("CRMINTERVIEWID"))
        blocks.push_back({.from = "CRMINTERVIEW A",
                          .where = "A.CRMINTERVIEWID = " + QString::number(interview->AsInteger()),
                          .place = label("Görüşme Formları", "baglievrak10"),
                          .number = "A.CRMINTERVIEWNO",
                          .documentNumber = "''",
                          .date = "A.INTERVIEWDATE",
                          .root = "2502",
                          .rootId = "A.CRMINTERVIEWID"});
    return unionOf(blocks);
}

QString LinkedDocuments::targetsStatement() const {
    const int root = slip.Root.Root;
    const QString ofThis = "A.RECEIPTID = :ID AND " + AliasPeriodInCond("A");
    const auto invoicesBy = [&](const char* links, bool applies) {
        return Block{.from = joined(links, "INVOICE", "B.RECEIPTID = A.ROOTID"),
                     .where = ofThis + (applies ? "" : " AND 0 = 1")};
    };
    std::vector<Block> blocks{invoicesBy("DELIVERYTRANS", hasTrait(root, KindTrait::InvoicedLater))};
    if (hasTrait(root, KindTrait::LinksProductionApprovals))
        blocks.push_back({.from = "PMANAPPROWT A",
                          .where = "A.ROOT = :KIND AND A.ROOTID = :ID",
                          .place = "DBO.GETROOTVALUE(8046)",
                          .number = "A.RECEIPTNO",
                          .documentNumber = "''",
                          .date = "A.TRANSDATE",
                          .root = "8046",
                          .rootId = "A.RECEIPTID"});
    if (const char* links = ownLinkTable(root))
        blocks.push_back({.from = links + QString(" A"),
                          .where = ofThis,
                          .number = "A.ROOTRECEIPTNO",
                          .documentNumber = "A.ROOTRECEIPTNO",
                          .date = "A.TRANSDATE"});
    if (hasTrait(root, KindTrait::ReturnsInvoicedGoods))
        blocks.push_back(invoicesBy("INVOICETRANS", true));
    return unionOf(blocks);
}

} // namespace kavrel
