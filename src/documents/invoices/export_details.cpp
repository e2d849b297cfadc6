#include "documents/invoices/export_details.h"

#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/documents/document_kinds.h"
#include "core/edocuments/checks.h"
#include "core/lookups/lookup_fields.h"
#include "core/lookups/value_lists.h"
#include "core/messages/dialogs.h"
#include "core/numbers/numbers.h"
#include "documents/invoices/export_freight.h"
#include "documents/invoices/invoice_form.h"
#include "documents/invoices/sale_checks.h"
#include "documents/items/invoice_codes.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

const QString exemptAsExport = "301";
constexpr int transportModes = 165; ///< a group of the system types

/// The delivery terms under which the seller pays the freight.
bool bearsFreight(const QString& term) {
    static const QStringList terms = QString("CFR CIF CPT CIP CIT DAF DDP DDU DEQ DES DAT DAP").split(' ');
    return terms.contains(term);
}

constexpr std::pair<const char*, const char*> exportColumns[] = {{"PACKINGTYPECODE", "Eşya Kap Cinsi"},
                                                                 {"PACKINGID", "Kap No"},
                                                                 {"PQUANTITY", "Kap Adet"},
                                                                 {"FOBTOTAL", "Fob Tutar"}};

} // namespace

ExportDetails::ExportDetails(TfrmFaturalar& invoice, TabSheet& exportPage, TabSheet& payerPage)
    : invoice(invoice), exportPage(exportPage), payerPage(payerPage) {
    DataSet& header = invoice.qryMaster;
    declareLookup(header, "ACTIDBROKER", {{"ACTNOBROKER", "ACTNO"}, {"ACTNAMEBROKER", "ACTNAME"}}, "ACTID");
    declareLookup(header, "ACTID_GOV", {{"ACTNO_GOV", "ACTNO"}, {"ACTNAME_GOV", "ACTNAME"}}, "ACTID");
    layOut();
    wire();
}

void ExportDetails::layOut() {
    payerPage.Name = "tsKamuOYK";
    payerPage.append(Columns{Group{"Ödeme Yapacak Kurum", Lookup{"ACTNO_GOV", "Kart No"},
                                   Lookup{"ACTNAME_GOV", "Kart Adı"}, Edit{"TAXNO_GOV", "Vergi No"}.readOnly()},
                             Fields{}});
    exportPage.append(Columns{
        Group{"Başlık Bilgisi", invoiceCodeChoice("INCOTERMS", "Teslim Şartı"),
              Choice{"TRANSPORTMODE", "Gönderilme Şekli"}.with(
                  [](CustomEdit& edit) { FillSpecTypeCombo(edit.Properties, {transportModes}); }),
              Number{"TRANSPORTAMOUNT", "Navlun"}, Number{"INSURANCEAMOUNT", "Sigorta Tutarı"},
              Check{"EXWITHPASSENGER", "Yolcu Beraber Fatura"}}
            .named("gbIhracat"),
        Columns{
            Group{"Yolcu Bilgisi", Edit{"PASSANGERFIRSTNAME", "Adı "}, Edit{"PASSANGERFAMILYNAME", "Soyadı"},
                  Edit{"NATIONALITYID", "Uyruğu"}, Edit{"PASSPORTNO", "Pasaport No"},
                  DateEdit{"PASSPORTDATE", "Pasaport Tarihi"}},
            Group{"Aracı Kurum Bilgileri ", Lookup{"ACTNOBROKER", "Aracı No"}, Lookup{"ACTNAMEBROKER", "Aracı Adı"}}}
            .named("gbYolcu")
            .weight(2),
    });
    invoice.get<Container>("gbFatura")
        .append({Check{"ISGOVINVOICE", "Kamu Faturası"}, invoiceCodeChoice("IHRACATREASON", "İhraç Kayıt Şekli"),
                 Edit{"FILENUMBER", "SGK Dosya No"}});
    for (const auto& [name, caption] : exportColumns)
        Column{name, caption}.hidden().build(invoice.DBGDetailBand);
    exportPage.TabVisible = false;
    payerPage.TabVisible = false;
}

void ExportDetails::wire() {
    DataSet& header = invoice.qryMaster;
    for (const char* name : {"ISGOVINVOICE", "TAXNO"})
        invoice.whenEdited(name, [this] { IhracatAyarla(); });
    invoice.whenEdited("INCOTERMS", [this] { TeslimSartiAyarla(); });
    for (const char* name : {"TRANSPORTAMOUNT", "INSURANCEAMOUNT"})
        invoice.whenEdited(name, [this] { FobHesapla(); });
    invoice.whenEdited("EXWITHPASSENGER", [this, &header] {
        IhracatAyarla();
        if (header["EXWITHPASSENGER"].AsBoolean() && header["EXWITHPASSENGER"].editedByUser())
            invoice.get<Control>("edtPASSANGERFIRSTNAME").SetFocus();
    });
    invoice.whenEdited("ACTIDBROKER", [this, &header] {
        if (header["ACTIDBROKER"].AsInteger() > 0)
            AraciKurumKontrol();
    });
    invoice.whenEdited("ACTID_GOV", [&header] {
        header["TAXNO_GOV"] =
            db().scalar("SELECT ISNULL(NULLIF(TAXNO, ''), TCNO) FROM ACT WHERE " + CompanyCond() + " AND ACTID = :ID",
                        header["ACTID_GOV"]);
    });
}

void ExportDetails::enableHeader(bool enabled) {
    for (const char* name : {"gbIhracat", "gbYolcu"})
        invoice.get<Control>(name).Enabled = enabled;
}

void ExportDetails::IhracatAyarla() {
    const DataSet& header = invoice.qryMaster;
    const bool isExport = invoice.Exportentry = invoice.documentType().exportInvoice;
    exportPage.TabVisible = isExport;
    payerPage.TabVisible = header["ISGOVINVOICE"].AsBoolean();
    invoice.get<Control>("gbYolcu").Visible = header["EXWITHPASSENGER"].AsBoolean();
    invoice.get<Control>("edtFILENUMBER").Visible = goesToSocialSecurity(invoice.qryMaster);
    for (const auto& [name, caption] : exportColumns) {
        GridColumn& column = invoice.DBGDetailBand.column(name);
        column.Visible = isExport;
        column.Hidden = !isExport;
    }
    TeslimSartiAyarla();
}

void ExportDetails::takeDocumentType() {
    DataSet& header = invoice.qryMaster;
    if (invoice.documentType().exportInvoice)
        header["EXCLUDEREASON"] = exemptAsExport;
    else if (header.State() == dsInsert)
        header["EXCLUDEREASON"].Clear();
    header["ISGOVINVOICE"] = invoice.documentType().governmentInvoice;
}

void ExportDetails::TeslimSartiAyarla() {
    DataSet& header = invoice.qryMaster;
    const bool applies = invoice.Exportentry && bearsFreight(header["INCOTERMS"].AsString());
    for (const QString name : {"TRANSPORTAMOUNT", "INSURANCEAMOUNT"}) {
        invoice.get<Control>("edt" + name).Visible = applies;
        if (!applies && header.editing() && header[name].AsFloat() != 0)
            header[name] = 0;
    }
}

/// Shares freight and insurance among the lines, by their totals.
void ExportDetails::FobHesapla() {
    const DataSet& header = invoice.qryMaster;
    DataSet& line = invoice.tmpDetail;
    const double charges = header["TRANSPORTAMOUNT"].AsFloat() + header["INSURANCEAMOUNT"].AsFloat();
    if (charges == 0 && line.sum("FOBTOTAL") == 0)
        return;
    const double goods = line.sum("TOTAL");
    invoice.changeEachLine([&] { line["FOBTOTAL"] = freightShareOf(header, line["TOTAL"].AsFloat(), goods); });
}

// Saving

void ExportDetails::prepareSave() {
    askAboutDomesticExport();
    if (invoice.qryMaster["ISGOVINVOICE"].AsBoolean())
        KamuSiniflandirmaKontrol();
    if (IsEDocCompany()) {
        DataSet& header = invoice.qryMaster;
        if (const std::optional<SaleFinding> finding = saleFinding(header, invoice.tmpDetail, invoice.Exportentry))
            invoice.refuseAt(header[finding->column], finding->text);
    }
    FobHesapla();
}

/// An export's exemption (11/1-a of the VAT law) on a sales type that is not an export's: the sales go to the
/// domestic sales accounts, as the type says, unless the user stops to choose the export type.
void ExportDetails::askAboutDomesticExport() {
    const DataSet& header = invoice.qryMaster;
    const QString code = header["EXCLUDEREASON"].AsString().trimmed();
    if (invoice.Root.Root != kind::SalesInvoice || invoice.Exportentry || code.isEmpty())
        return;
    const TupQuery reason("SELECT DESCRIPTION FROM GLBSPECDEF WHERE COMPANYID = 0 AND ROOT = 'VE_INVOICE' AND "
                          "ROOTFIELD = 'EXCLUDEREASON' AND CODE = :CODE AND DESCRIPTION LIKE '11/1-a %'",
                          code);
    if (reason.IsEmpty())
        return;
    if (!MsgSor(QString("%1 %2 bir ihracat istisnasıdır, ancak faturanın türü yurt içi satış türüdür: satış 600 "
                        "Yurt İçi Satışlar hesaplarına işlenecek.\r\nYine de kaydedilsin mi?")
                    .arg(code, reason["DESCRIPTION"].AsString())))
        throw Abort();
}

void ExportDetails::KamuSiniflandirmaKontrol() {
    const QStringList findings = unclassifiedLines(invoice.tmpDetail);
    if (findings.isEmpty())
        return;
    TopluMsgUyarGoster(findings.join('\n'));
    throw Abort();
}

void ExportDetails::AraciKurumKontrol() {
    if (const std::optional<SaleFinding> finding = intermediaryFinding(invoice.qryMaster))
        invoice.refuseAt(invoice.qryMaster[finding->column], finding->text);
}

} // namespace kavrel
