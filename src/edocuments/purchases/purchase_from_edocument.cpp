// An incoming e-document entered into the books through the purchase document form of its kind.
#include "edocuments/purchases/purchase_from_edocument.h"

#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/messages/dialogs.h"
#include "core/screens/dispatcher.h"
#include "core/screens/form_making.h"
#include "core/screens/screen_roles.h"
#include "core/session/session.h"
#include "documents/items/item_document.h"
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

void setWhereHas(DataSet& table, const QString& field, const Value& value) {
    if (Field* found = table.FindField(field))
        *found = value;
}

/// Fills the header and the lines of a new document from the e-document.
class DocumentFilling {
public:
    DocumentFilling(TfrmFISPARAMIKTARCLASS& form, DocumentTables& tables, int kind, bool dispatchDesk,
                    const QString& uuid)
        : form(form), tables(tables), kind(kind), dispatchDesk(dispatchDesk), uuid(uuid) {
        LoadVergiListFromDataSet(taxes, tables.qDetayVergi_);
    }

    void FisiDoldur() {
        fillHeader();
        try {
            fillLines();
        } catch (...) {
            if (dispatchDesk)
                form.BaslikHesapla();
            throw;
        }
        form.BaslikHesapla();
    }

private:
    TfrmFISPARAMIKTARCLASS& form;
    DocumentTables& tables;
    const int kind;
    const bool dispatchDesk;
    const QString uuid;
    tVergiList taxes;
    QDateTime rateDate;
    double rate = 1;

    void fillHeader() {
        DataSet& master = form.qryMaster;
        DataSet& header = tables.qBaslik_;
        const QString guidColumn = dispatchDesk ? "EDESGUID" : "EINVGUID";
        setWhereHas(master, guidColumn, uuid);
        form.headerCard() = sellerAccountOf(tables.qSatici_);
        const QString currency = localCurrencyOf(header["paraBirimi"].AsString());
        if (!currency.isEmpty())
            setWhereHas(master, "CURRCODE", currency);
        const QDateTime issued = issueDateOf(header["faturaTarihi"].AsString());
        rateDate = rateDateOf(header["dovizTarih"].AsString(), issued);
        setWhereHas(master, "CURRDATE", rateDate);
        if (!header["dovizCarpan"].AsString().trimmed().isEmpty()) {
            rate = SayiCoz(header["dovizCarpan"].AsString());
            setWhereHas(master, "CURREXC", rate);
        } else {
            rate = FieldValueOr(master, "CURREXC", 1.0);
        }
        master["DOCUMENTNO"] = header["faturaNo"].AsString();
        setWhereHas(master, guidColumn, header["faturaId"].AsString());
        master["TRANSDATE"] = issued;
        if (!dispatchDesk)
            setWhereHas(master, "ROTATETOTAL", -SayiCoz(header["yuvarlamaTutari"].AsString()));
    }

    static double FieldValueOr(DataSet& table, const QString& field, double otherwise) {
        const Field* found = table.FindField(field);
        return found && !found->IsNull() ? found->AsFloat() : otherwise;
    }

    void fillLines() {
        DataSet& detail = form.tmpDetail;
        int position = 0;
        for (DataSet& line : tables.qDetay_) {
            ++position;
            detail.Append();
            if (!dispatchDesk)
                setWhereHas(detail, "isEfaturaLine", true);
            copySameNamed(line, detail);
            takeLineCard(line, detail);
            detail["DESCRIPTION"] =
                (line["urunAdi"].AsString() + " " + line["Tanim"].AsString() + " " + line["not"].AsString()).trimmed();
            if (rateDate.isValid())
                setWhereHas(detail, "CURRDATE", rateDate);
            setWhereHas(detail, "CURREXC", rate);
            // A line left unmatched has no card to take its unit, price and VAT from.
            if (line["STOCKID"].AsInteger() > 0 && lineKindOf(line) == "STOCK") {
                detail["STOCKID"] = line["STOCKID"].AsInteger();
                form.TmpDetailSatirAlanDegisti(detail["STOCKID"]);
            }
            if (!line["ureticiUrunKodu"].AsString().trimmed().isEmpty())
                setWhereHas(detail, "BARCODE", line["ureticiUrunKodu"].AsString());
            setWhereHas(detail, "UNITID", localUnitOf(line["birimKodu"].AsString()));
            if (dispatchDesk) {
                change(detail, "QUANTITY", SayiCoz(line["miktar"].AsString()));
            } else {
                pricesAndTaxes(line, detail, line.has("UNIID") ? line["UNIID"].AsInteger() : position);
            }
            detail.Post();
        }
        if (kind == PurchaseInvoice && !tables.qIrsaliyeler_.IsEmpty())
            setAsideForDispatches();
    }

    static QString lineKindOf(DataSet& line) {
        const QString code = line["ACTIONCODE"].AsString().trimmed();
        return code.isEmpty() ? QString("STOCK") : code;
    }

    /// The fields that the line and the document line share by name.
    static void copySameNamed(DataSet& line, DataSet& detail) {
        static const QStringList leftToTheForm{"STOCKID", "UNIID", "CARDID", "CARDNO", "CARDNAME", "DESCRIPTION"};
        for (const Field* field : line.Fields()) {
            const Field& from = *field;
            if (leftToTheForm.contains(from.FieldName()) || from.IsNull())
                continue;
            if (Field* to = detail.FindField(from.FieldName()))
                *to = from.value();
        }
    }

    static void takeLineCard(DataSet& line, DataSet& detail) {
        const QString code = lineKindOf(line);
        if (code != "EXPREV" && code != "FIXTURE")
            return;
        setWhereHas(detail, "ACTIONCODE", code);
        setWhereHas(detail, "CARDID", line[code + "ID"].AsInteger());
        setWhereHas(detail, "CARDNO", line[code + "NO"].AsString());
        setWhereHas(detail, "CARDNAME", line[code + "NAME"].AsString());
    }

    void change(DataSet& detail, const QString& field, const Value& value) {
        Field* found = detail.FindField(field);
        if (!found)
            return;
        *found = value;
        form.TmpDetailSatirAlanDegisti(*found);
    }

    void pricesAndTaxes(DataSet& line, DataSet& detail, int parent) {
        const double price = SayiCoz(line["birimFiyat"].AsString());
        const double quantity = SayiCoz(line["miktar"].AsString());
        change(detail, "CURRPRICE", price);
        change(detail, "QUANTITY", quantity);
        const double gross = price * quantity;
        const double rate = SayiCoz(line["iskontoOrani"].AsString());
        const double discount = SayiCoz(line["iskontoTutari"].AsString());
        // A rate of 1 or less is a fraction that the amount states more exactly.
        setWhereHas(detail, "DISCOUNT1", rate > 1 || gross <= 0 ? rate : discount * 100 / gross);
        change(detail, "DISCOUNTTOTAL", discount);
        const double net = gross - discount;
        specialConsumptionTax(detail, parent, net);
        if (const tVergiItem* vat = taxes.GetByKod(ValueAddedTax, parent)) {
            change(detail, "VAT", vat->oran);
            setWhereHas(detail, "VATTOTAL", vat->vergiTutari);
        }
        setWhereHas(detail, "VATINOUT", false);
        if (const tVergiItem* withheld = taxes.GetByKod(Withholding, parent); withheld && withheld->oran > 0) {
            const auto [numerator, denominator] = withholdingShareOf(withheld->oran);
            setWhereHas(detail, "TAKEUPDIVITEM", denominator);
            change(detail, "TAKEUPMULTITEM", numerator);
        }
    }

    void specialConsumptionTax(DataSet& detail, int parent, double net) {
        double amount = 0;
        bool present = false;
        for (const QString& code : SpecialConsumptionTaxes)
            if (const tVergiItem* tax = taxes.GetByKod(code, parent)) {
                amount += tax->vergiTutari;
                present = true;
            }
        if (!present)
            return;
        setWhereHas(detail, "TAXPRIVATE", net > 0 ? amount * 100 / net : 0.0);
        change(detail, "TAXPRIVATETOTAL", amount);
    }

    /// An invoice that names its dispatches takes its lines over from them: its own wait beside the form.
    void setAsideForDispatches() {
        auto* aside = dynamic_cast<TupMemoryData*>(form.FindComponent("_tmpDetail"));
        if (!aside)
            aside = &form.add<TupMemoryData>("_tmpDetail");
        aside->LoadFromDataSet(form.tmpDetail);
        form.tmpDetail.EmptyTable();
    }
};

/// The dispatches that the lines were picked from become the document's dispatch links.
void linkDispatches(TfrmFISPARAMIKTARCLASS& form, DataSet& lines) {
    if (lines.IsEmpty())
        return;
    TupMemoryData& links = form.tmpDeliveryTrans;
    links.EmptyTable();
    if (!lines.has("SelectedIrsaliyeList"))
        return;
    for (const DataRow line : lines.rows()) {
        const TIrsRecList references = ParseIrsRecList(line["SelectedIrsaliyeList"].AsString());
        int position = 0;
        for (const TIrsRec& reference : references)
            links.append({{"RECEIPTID", reference.fReceiptID},
                          {"ITEMNO", reference.fItemNo},
                          {"QUANTITY", reference.fQuantity},
                          {"ROOT", DispatchRoot},
                          {"ROOTID", form.documentId()},
                          {"ROOTRECEIPTITEMNO", ++position}});
    }
}

bool isOk(TModalResult result) { return result == mrOk; }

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
    const Owned<> made = Dispatch(formNameOf(kind), kind).make(owner);
    auto& form = roleOf<TfrmFISPARAMIKTARCLASS>(*made);
    if (kind == PurchaseInvoice)
        for (const DataRow dispatch : tables.qIrsaliyeler_.rows())
            form.eInvWithDespatches.push_back(dispatch[*tables.qIrsaliyeler_.Fields().front()].value());
    form.isFromInComingEDoc = true;
    form.BTNKaydet.ModalResult = mrOk;
    // The e-document's PDF is kept with the document once it is saved.
    // Of a dispatch among the dispatch's documents, of an invoice among the invoice's.
    form.OnRecSave += [uuid, pdfFile, root = desk.attachmentRoot](int id) {
        if (id >= 0)
            SaveDocumentAttachment(uuid, pdfFile, root, id);
    };
    if (existing > 0) {
        reopenList(form, {"RECEIPTID = :REFID"}, "REFID", existing);
        if (form.qryMasterList.RecordCount() != 1) {
            MsgUyar(desk.notFound);
            return -1;
        }
        form.btnDetayAcClick();
        editRecord(form);
        form.ShowModal();
        return existing;
    }
    form.loadingIncomingEDocument(true);
    collectingWarnings([&] {
        form.BTNYeniClick();
        form.IslemsizKayitYok = false;
        form.IslemsizEvrakYok = false;
        DocumentFilling(form, tables, kind, dispatchDesk, uuid).FisiDoldur();
        form.tmpNotes.append({{"NOTES", tables.qNotlar_["Notlar"].value()}});
        form.BaslikHesapla();
        // The form names the e-document's PDF, which is kept with it once saved.
        form.Hint = pdfFile;
        linkDispatches(form, tables.qDetay_);
    });
    form.loadingIncomingEDocument(false);
    if (!isOk(form.ShowModal()) || form.qryMaster.editing() || form.documentId() <= 0)
        return -1;
    return form.documentId();
}

} // namespace kavrel
