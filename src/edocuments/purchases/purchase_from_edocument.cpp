// An incoming e-document entered into the books on the screen of the purchase document of its kind, through the
// request of the documents' screens.
#include "edocuments/purchases/purchase_from_edocument.h"

#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "documents/items/received_document_requests.h"
#include "edocuments/incoming/dispatch_references.h"
#include "edocuments/incoming/tax_list.h"
#include "edocuments/providers/provider_module.h"

#include <QLocale>
#include <cmath>

namespace kavrel {
namespace {

constexpr int PurchaseInvoice = 201, SalesReturnInvoice = 104, PurchaseDispatch = 202, SalesReturnDispatch = 120;
constexpr int DispatchRoot = 201; ///< the links of a purchase invoice's lines to its dispatches

const QString ValueAddedTax = "0015", Withholding = "9015";
/// The special consumption taxes, in the order in which the first present names the line's.
const QStringList SpecialConsumptionTaxes{"0071", "0073", "0074", "0075", "0076", "0077", "0078", "9077"};

/// What tells the two desks' documents apart.
struct DeskTables {
    QString table, guidColumn, kinds, attachmentRoot, notFound;
};

DeskTables deskTablesOf(TDocumentType deskKind) {
    if (deskKind == dteDespatch)
        return {"DELIVERY", "EDESGUID", "202, 120", "VE_DELIVERY",
                "Kayıt Bulunamadı. Satınalma İrsaliyelerinin Açılış Sorgusu Olabilir."};
    return {"INVOICE", "EINVGUID", "104, 204, 201", "VE_INVOICE",
            "Kayıt Bulunamadı. Satınalma Faturalarının Açılış Sorgusu Olabilir."};
}

QString formNameOf(int kind) {
    switch (kind) {
    case PurchaseInvoice:
        return "frmFaturalar_201";
    case PurchaseDispatch:
        return "frmFISPARAMIKTARCLASS_202";
    default:
        return "frmFatIrsIade_" + QString::number(kind);
    }
}

/// The document of the desk's kind that already holds this GUID; 0 when none does.
int KayitliFisBul(const DeskTables& desk, const QString& guid) {
    if (guid.trimmed().isEmpty())
        return 0;
    return SqlSelectInt("SELECT TOP 1 RECEIPTID FROM " + desk.table + " WHERE " + CompanyPeriodCond() +
                            " AND TRANSTYPE IN (" + desk.kinds + ") AND " + desk.guidColumn +
                            " = :GUID ORDER BY RECEIPTID",
                        {guid.trimmed()});
}

/// The open supplier account of a tax or identity number; 0 when none.
int SaticiCariBul(const QString& taxNo) {
    if (taxNo.trimmed().isEmpty())
        return 0;
    return SqlSelectInt("SELECT TOP 1 ACTID FROM ACT WHERE " + CompanyCond() +
                            " AND (TAXNO = :NO OR TCNO = :NO) AND STATUS = 2 AND ACTTYPE <> 500 ORDER BY ACTTYPE DESC",
                        {taxNo.trimmed()});
}

int sellerAccountOf(DataSet& seller) {
    const int account = seller["saticiACTID"].AsInteger();
    if (account >= 1)
        return account;
    MsgUyar("Cari bilgisi eksik görünüyor.\r\nDoğru Cariyi seçtiğinizden emin olunuz!");
    return SaticiCariBul(seller["vergino"].AsString());
}

QString localCurrencyOf(const QString& code) {
    const TupQuery found("SELECT TOP 1 CURRCODE FROM GLBCURR WHERE UNICODE = :CODE", code.trimmed());
    return found["CURRCODE"].AsString();
}

int localUnitOf(const QString& code) {
    if (code.trimmed().isEmpty())
        return -1;
    const int unit = SqlSelectInt("SELECT TOP 1 UNITID FROM STOCKUNIT WHERE " + CompanyCond() + " AND UNITCODE = :CODE",
                                  {code.trimmed()});
    return unit > 0 ? unit : -1;
}

QDateTime rateDateOf(const QString& text, const QDateTime& issued) {
    if (text.trimmed().isEmpty())
        return issued;
    if (text.contains('-'))
        return QDateTime(QDate::fromString(text.trimmed().left(10), "yyyy-MM-dd"), {});
    return QDateTime(QLocale().toDate(text.trimmed(), QLocale::ShortFormat), {});
}

/// The draft of the new document, made from the e-document.
class DocumentFilling {
public:
    DocumentFilling(DocumentTables& tables, int kind, bool dispatchDesk, const QString& uuid)
        : tables(tables), kind(kind), dispatchDesk(dispatchDesk), uuid(uuid) {
        LoadVergiListFromDataSet(taxes, tables.qDetayVergi_);
    }

    ReceivedDocumentDraft FisiDoldur() {
        ReceivedDocumentDraft draft{.typedLineColumns = {"STOCKID", "QUANTITY", "CURRPRICE", "DISCOUNTTOTAL",
                                                         "TAXPRIVATETOTAL", "VAT", "TAKEUPMULTITEM"},
                                    .totalsOnRefusedLine = dispatchDesk,
                                    .notes = tables.qNotlar_["Notlar"].value()};
        fillHeader(draft);
        fillLines(draft);
        draft.dispatchLinks = dispatchLinks();
        return draft;
    }

private:
    DocumentTables& tables;
    const int kind;
    const bool dispatchDesk;
    const QString uuid;
    tVergiList taxes;
    QDateTime rateDate;
    Value rate; ///< null while it is the one that the screen holds

    void fillHeader(ReceivedDocumentDraft& draft) {
        DataSet& header = tables.qBaslik_;
        EnteredColumns& master = draft.header;
        const QString guidColumn = dispatchDesk ? "EDESGUID" : "EINVGUID";
        master.emplace_back(guidColumn, uuid);
        draft.account = sellerAccountOf(tables.qSatici_);
        const QString currency = localCurrencyOf(header["paraBirimi"].AsString());
        if (!currency.isEmpty())
            master.emplace_back("CURRCODE", currency);
        const QDateTime issued = issueDateOf(header["faturaTarihi"].AsString());
        rateDate = rateDateOf(header["dovizTarih"].AsString(), issued);
        master.emplace_back("CURRDATE", rateDate);
        if (!header["dovizCarpan"].AsString().trimmed().isEmpty()) {
            rate = SayiCoz(header["dovizCarpan"].AsString());
            master.emplace_back("CURREXC", rate);
        }
        master.emplace_back("DOCUMENTNO", header["faturaNo"].AsString());
        master.emplace_back(guidColumn, header["faturaId"].AsString());
        master.emplace_back("TRANSDATE", issued);
        if (!dispatchDesk)
            master.emplace_back("ROTATETOTAL", -SayiCoz(header["yuvarlamaTutari"].AsString()));
    }

    void fillLines(ReceivedDocumentDraft& draft) {
        int position = 0;
        for (DataSet& line : tables.qDetay_) {
            ++position;
            EnteredColumns& detail = draft.lines.emplace_back();
            if (!dispatchDesk)
                detail.emplace_back("isEfaturaLine", true);
            copySameNamed(line, detail);
            takeLineCard(line, detail);
            detail.emplace_back(
                "DESCRIPTION",
                (line["urunAdi"].AsString() + " " + line["Tanim"].AsString() + " " + line["not"].AsString()).trimmed());
            if (rateDate.isValid())
                detail.emplace_back("CURRDATE", rateDate);
            detail.emplace_back("CURREXC", rate);
            // A line left unmatched has no card to take its unit, price and VAT from.
            if (line["STOCKID"].AsInteger() > 0 && lineKindOf(line) == "STOCK")
                detail.emplace_back("STOCKID", line["STOCKID"].AsInteger());
            if (!line["ureticiUrunKodu"].AsString().trimmed().isEmpty())
                detail.emplace_back("BARCODE", line["ureticiUrunKodu"].AsString());
            detail.emplace_back("UNITID", localUnitOf(line["birimKodu"].AsString()));
            if (dispatchDesk)
                detail.emplace_back("QUANTITY", SayiCoz(line["miktar"].AsString()));
            else
                pricesAndTaxes(line, detail, line.has("UNIID") ? line["UNIID"].AsInteger() : position);
        }
        draft.linesWaitForDispatches = kind == PurchaseInvoice && !tables.qIrsaliyeler_.IsEmpty();
    }

    static QString lineKindOf(DataSet& line) {
        const QString code = line["ACTIONCODE"].AsString().trimmed();
        return code.isEmpty() ? QString("STOCK") : code;
    }

    /// The fields of the line that a document line may share by name.
    static void copySameNamed(DataSet& line, EnteredColumns& detail) {
        static const QStringList leftToTheForm{"STOCKID", "UNIID", "CARDID", "CARDNO", "CARDNAME", "DESCRIPTION"};
        for (const Field* field : line.Fields())
            if (!leftToTheForm.contains(field->FieldName()) && !field->IsNull())
                detail.emplace_back(field->FieldName(), field->value());
    }

    static void takeLineCard(DataSet& line, EnteredColumns& detail) {
        const QString code = lineKindOf(line);
        if (code != "EXPREV" && code != "FIXTURE")
            return;
        detail.emplace_back("ACTIONCODE", code);
        detail.emplace_back("CARDID", line[code + "ID"].AsInteger());
        detail.emplace_back("CARDNO", line[code + "NO"].AsString());
        detail.emplace_back("CARDNAME", line[code + "NAME"].AsString());
    }

    void pricesAndTaxes(DataSet& line, EnteredColumns& detail, int parent) {
        const double price = SayiCoz(line["birimFiyat"].AsString());
        const double quantity = SayiCoz(line["miktar"].AsString());
        detail.emplace_back("CURRPRICE", price);
        detail.emplace_back("QUANTITY", quantity);
        const double gross = price * quantity;
        const double rate = SayiCoz(line["iskontoOrani"].AsString());
        const double discount = SayiCoz(line["iskontoTutari"].AsString());
        // A rate of 1 or less is a fraction that the amount states more exactly.
        detail.emplace_back("DISCOUNT1", rate > 1 || gross <= 0 ? rate : discount * 100 / gross);
        detail.emplace_back("DISCOUNTTOTAL", discount);
        const double net = gross - discount;
        specialConsumptionTax(detail, parent, net);
        if (const tVergiItem* vat = taxes.GetByKod(ValueAddedTax, parent)) {
            detail.emplace_back("VAT", vat->oran);
            detail.emplace_back("VATTOTAL", vat->vergiTutari);
        }
        detail.emplace_back("VATINOUT", false);
        if (const tVergiItem* withheld = taxes.GetByKod(Withholding, parent); withheld && withheld->oran > 0) {
            const auto [numerator, denominator] = withholdingShareOf(withheld->oran);
            detail.emplace_back("TAKEUPDIVITEM", denominator);
            detail.emplace_back("TAKEUPMULTITEM", numerator);
        }
    }

    void specialConsumptionTax(EnteredColumns& detail, int parent, double net) {
        double amount = 0;
        bool present = false;
        for (const QString& code : SpecialConsumptionTaxes)
            if (const tVergiItem* tax = taxes.GetByKod(code, parent)) {
                amount += tax->vergiTutari;
                present = true;
            }
        if (!present)
            return;
        detail.emplace_back("TAXPRIVATE", net > 0 ? amount * 100 / net : 0.0);
        detail.emplace_back("TAXPRIVATETOTAL", amount);
    }

    /// The dispatches that the lines were picked from become the document's dispatch links; nothing where the
    /// e-document has no lines.
    std::optional<std::vector<EnteredColumns>> dispatchLinks() {
        DataSet& lines = tables.qDetay_;
        if (lines.IsEmpty())
            return std::nullopt;
        std::vector<EnteredColumns> links;
        if (!lines.has("SelectedIrsaliyeList"))
            return links;
        // Each dispatch line is linked to the document's line that bills it, the line made from this one.
        int billing = 0;
        for (const DataRow line : lines.rows()) {
            ++billing;
            for (const TIrsRec& reference : ParseIrsRecList(line["SelectedIrsaliyeList"].AsString()))
                links.push_back({{"RECEIPTID", reference.fReceiptID},
                                 {"ITEMNO", reference.fItemNo},
                                 {"QUANTITY", reference.fQuantity},
                                 {"ROOT", DispatchRoot},
                                 {"ROOTRECEIPTITEMNO", billing}});
        }
        return links;
    }
};

} // namespace

int purchaseKindOf(const QString& typeCode, TDocumentType deskKind) {
    const QString code = typeCode.trimmed().toUpper();
    if (deskKind == dteDespatch)
        return code == "SEVK" ? PurchaseDispatch : code == "IADE" ? SalesReturnDispatch : 0;
    static const QStringList purchases{"SATIS", "ISTISNA", "IHRACKAYITLI", "OZELMATRAH", "TEVKIFAT"};
    return purchases.contains(code) ? PurchaseInvoice : code == "IADE" ? SalesReturnInvoice : 0;
}

QDateTime issueDateOf(const QString& text) {
    if (!text.left(5).contains('-'))
        return QDateTime(QLocale().toDate(text.trimmed(), QLocale::ShortFormat), {}).isValid()
                   ? QDateTime(QLocale().toDate(text.trimmed(), QLocale::ShortFormat), {})
                   : Value(text).toDateTime();
    QString digits;
    for (const QChar c : text)
        if (c.isDigit())
            digits += c;
    digits = digits.leftJustified(14, '0', true);
    const auto part = [&digits](int from, int size) { return digits.mid(from, size).toInt(); };
    return QDateTime(QDate(part(0, 4), part(4, 2), part(6, 2)), QTime(part(8, 2), part(10, 2), part(12, 2)));
}

double SayiCoz(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0;
    bool ok = false;
    const double number = QString(trimmed).replace(',', '.').toDouble(&ok);
    if (!ok)
        throw Error("\"" + text + "\" bir sayı değil.");
    return number;
}

std::pair<int, int> withholdingShareOf(double rate) {
    if (rate > 33 && rate < 34)
        return {1, 3};
    if (std::abs(rate - 50) < 1e-9)
        return {1, 2};
    return {static_cast<int>(std::lround(rate / 10)), 10};
}

int BelgeyiFiseAktar(DocumentTables& tables, TDocumentType deskKind, const QString& pdfFile, const QString& uuid,
                     Component* owner) {
    const bool dispatchDesk = deskKind == dteDespatch;
    const DeskTables desk = deskTablesOf(deskKind);
    const int existing = KayitliFisBul(desk, tables.qBaslik_["faturaId"].AsString());
    if (existing > 0)
        MsgUyar(QString::number(existing) + " Fiş Ref İle Sisteme Kayıtlıdır. \rFatura Düzenleme Modunda Açılıyor.");
    const QString typeCode = tables.qBaslik_["faturaTipi"].AsString();
    const int kind = purchaseKindOf(typeCode, deskKind);
    if (kind == 0) {
        MsgUyar("\"" + typeCode + "\" fatura Tipi Algılanamadı");
        return -1;
    }
    ReceivedDocumentRequest request{
        .kind = kind,
        .screen = formNameOf(kind),
        .storedId = existing,
        .notFound = desk.notFound,
        .pdfFile = pdfFile,
        // The e-document's PDF is kept with the document once it is saved.
        // Of a dispatch among the dispatch's documents, of an invoice among the invoice's.
        .onSaved =
            [uuid, pdfFile, root = desk.attachmentRoot](int id) {
                if (id >= 0)
                    SaveDocumentAttachment(uuid, pdfFile, root, id);
            },
        .draft = [&] { return DocumentFilling(tables, kind, dispatchDesk, uuid).FisiDoldur(); }};
    if (kind == PurchaseInvoice)
        for (const DataRow dispatch : tables.qIrsaliyeler_.rows())
            request.dispatches.push_back(dispatch[*tables.qIrsaliyeler_.Fields().front()].value());
    return openReceivedDocument(owner, request);
}

} // namespace kavrel
