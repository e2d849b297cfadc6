#include "edocuments/outgoing/stored_document.h"

#include "core/data/conditions.h"
#include "core/documents/document_kinds.h"
#include "core/edocuments/checks.h"
#include "core/settings/settings.h"
#include "edocuments/outgoing/builder.h"
#include "platform/os/files.h"

namespace kavrel {
namespace {

const QString SettingsSection = "eBelge";
constexpr int CommercialInvoiceType = 2;

bool isExportType(int documentTypeId) {
    return db()
        .scalar("SELECT INVEXPORT FROM DOCUMENTTYPE WHERE " + CompanyCond() +
                    " AND ROOT = :ROOT AND DOCUMENTTYPEID = :ID",
                kind::SalesInvoice, documentTypeId)
        .toBool();
}

} // namespace

StoredEDocument::StoredEDocument(TDocumentType kind, int receiptId) : kind(kind), receiptId(receiptId) {
    const QString& view = kindOf(kind).view;
    qryBaslik
        .sql("SELECT A.*, B.NOTES, B.NOTES2 FROM " + view +
             " A LEFT OUTER JOIN NOTES B ON A.COMPANYID = B.COMPANYID AND A.NOTEID = B.NOTESID WHERE " +
             AliasCompanyPeriodCond("A") + " AND A.RECEIPTID = :ID")
        .open(receiptId);
    if (qryBaslik.IsEmpty())
        throw Error(QString("%1 bulunamadı. (Fiş Ref. : %2)").arg(kindOf(kind).displayName).arg(receiptId));
    qryDetay_
        .sql("SELECT * FROM " + view + "ITEM WHERE " + CompanyPeriodCond() + " AND RECEIPTID = :ID ORDER BY ITEMNO")
        .open(receiptId);
    qryAct.sql("SELECT * FROM ACT WHERE " + CompanyCond() + " AND ACTID = :ID").open(qryBaslik["ACTID"].value());

    if (hasManualReceiver(qryBaslik)) {
        isUseManualAddreInv = !qryBaslik["RECEIVER_GIBINVTAG"].AsString().isEmpty();
        isUseManualAddreArch = !isUseManualAddreInv;
    }
}

const Value& StoredEDocument::optional(const char* column) const {
    return qryBaslik.has(column) ? qryBaslik[column].value() : Null;
}

QString StoredEDocument::receiverTaxNo() const {
    if (isUseManualAddreArch || isUseManualAddreInv)
        return qryBaslik["RECEIVER_TAXNO"].AsString();
    return outgoing::firstFilled({qryAct["TAXNO"].AsString(), qryAct["TCNO"].AsString(), outgoing::UnknownTaxNo});
}

QString SgkTaxNo() { return IniReadString(SettingsSection, "SgkTaxNo", "7750409379"); }

QString SpecialBuyerTaxNo() { return IniReadString(SettingsSection, "SpecialBuyerTaxNo"); }

Value DetectProFileID(const DataSet& header, const QString& fieldName) {
    if (!header.Active())
        return Null;
    const Field* field = header.FindField(fieldName);
    if (!field) {
        if (!fieldName.contains(SgkTaxNo()))
            return Null;
        return fieldName.section(';', 0, 0) == SgkTaxNo() ? "TEMELFATURA" : "";
    }
    if (sameName(fieldName, "EINVTYPE"))
        return field->AsInteger() == CommercialInvoiceType ? "TICARIFATURA" : "TEMELFATURA";
    if (sameName(fieldName, "ISGOVINVOICE"))
        return field->AsBoolean() ? "KAMU" : "";
    if (sameName(fieldName, "RECEIPTTYPE"))
        return isExportType(field->AsInteger());
    return Null;
}

QString scenarioOf(const StoredEDocument& document) {
    const DataSet& header = document.qryBaslik;
    switch (document.kind) {
    case dteArchiveInvoice:
        return "EARSIVFATURA";
    case dteDespatch:
        return "TEMELIRSALIYE";
    case dteGrowers:
        return "EARSIVBELGE";
    case dteInvoice:
        break;
    }
    if (header["ISGOVINVOICE"].AsBoolean())
        return "KAMU";
    if (DetectProFileID(header, "RECEIPTTYPE").toBool())
        return header["EXWITHPASSENGER"].AsBoolean() ? "YOLCUBERABERFATURA" : "IHRACAT";
    return document.receiverTaxNo() == SgkTaxNo() ? "TEMELFATURA" : DetectProFileID(header, "EINVTYPE").toString();
}

void writeEDocumentFile(TDocumentType kind, int receiptId, const QString& file) {
    StoredEDocument document(kind, receiptId);
    const ProviderRef provider = GetDefaultEProvider(kind);
    const TUBLDocument model =
        buildUblDocument(document, provider ? *provider : companyAsSender(), requireScenario(scenarioOf(document)));
    writeFile(file, WriteUBLDocument(model, ublSettingsOf(kind)));
}

} // namespace kavrel
