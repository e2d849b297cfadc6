// The dispatches and orders that an outgoing document refers to, and its notes.
#include "core/session/session.h"
#include "edocuments/outgoing/builder.h"
#include "platform/data/formats.h"

namespace kavrel::outgoing {
namespace {

const QString LinkedDispatches = R"(
    SELECT D.RECEIPTNO, D.TRANSDATE, D.TRANSTYPE, D.RECEIPTID FROM DELIVERY D
    WHERE D.COMPANYID = :CI AND D.CPERIODID = :CPI AND D.RECEIPTID IN (
        SELECT RECEIPTID FROM DELIVERYTRANS WHERE COMPANYID = :CI AND CPERIODID = :CPI AND ROOT = :ROOT AND ROOTID = :ID))";

/// Those that the document fulfils, itself or through its dispatches.
const QString LinkedOrders = R"(
    SELECT O.DOCUMENTNO, O.RECEIPTNO, O.TRANSDATE FROM ORDERS O
    WHERE O.COMPANYID = :CI AND O.CPERIODID = :CPI AND O.RECEIPTID IN (
        SELECT T.RECEIPTID FROM ORDERSTRANS T
        JOIN (SELECT CAST(:ROOT AS INT) ROOT, CAST(:ID AS INT) ROOTID
              UNION ALL SELECT TRANSTYPE, RECEIPTID FROM ()" +
                             LinkedDispatches + R"() L) S ON S.ROOT = T.ROOT AND S.ROOTID = T.ROOTID
        WHERE T.COMPANYID = :CI AND T.CPERIODID = :CPI))";

/// Those that a return takes lines of. A supplier's invoice is known by its own number.
const QString ReturnedInvoices = R"(
    SELECT I.DOCUMENTNO, I.RECEIPTNO, I.TRANSDATE FROM INVOICE I
    WHERE I.COMPANYID = :CI AND I.CPERIODID = :CPI AND I.RECEIPTID IN (
        SELECT RECEIPTID FROM INVOICETRANS WHERE COMPANYID = :CI AND CPERIODID = :CPI AND ROOT = :ROOT AND ROOTID = :ID))";

QStringList linesOf(QString text) { return text.isEmpty() ? QStringList() : text.remove('\r').split('\n'); }

QString addressLine(const Address& address) {
    QStringList places{address["TOWN"].AsString(), address["CITY"].AsString(), address["COUNTRY"].AsString()};
    places.removeAll("");
    return (address.street() + ' ' + address["POSTALCODE"].AsString() + ' ' + places.join('/')).simplified();
}

void addExemptionNote(QStringList& notes, const Source& source) {
    const QString code = source.text("EXCLUDEREASON"), reason = describeCode("EXCLUDEREASON", code);
    if (code.isEmpty())
        notes.prepend("Vergi İstisna Nedeni : 350 - Diğerleri");
    else if (!reason.isEmpty())
        notes.prepend("Vergi İstisna Nedeni :  " + code + " - " + reason);
}

void addExportNotes(TUBLDocument& doc, const Source& source) {
    if (source.flag("EXWITHPASSENGER")) {
        doc.Notlar.prepend("PASAPORT NO      : " + source.text("PASSPORTNO"));
        doc.Notlar.prepend("PASAPORT TARİHİ  : " + source.stored.qryBaslik["PASSPORTDATE"].AsString());
    }
    for (const auto& [label, amount] : {std::pair("NAVLUN  : ", doc.Navlun), {"SİGORTA  : ", doc.Sigorta}}) {
        if (amount > 0)
            doc.Notlar.prepend(label + formatNumber(amount) + ' ' + source.text("CURRCODE"));
    }
}

void addInvoiceNotes(TUBLDocument& doc, const Source& source) {
    QStringList& notes = doc.Notlar;
    if (!doc.isEIhracat && source.id("DELIVERYADDRESSID") != source.id("ADDRESSID")) {
        if (const Address address(source, source.id("DELIVERYADDRESSID")); !address.IsEmpty())
            notes << "TESLİMAT ADRESİ : " + addressLine(address);
    }
    if (doc.forFinansbank) {
        for (const TUBLSiparis& order : doc.Siparisler) {
            notes.prepend("Sipariş No     : " + order.EvrakNo);
            notes.prepend("Sipariş Tarihi : " + order.Tarih.toString("dd/MM/yyyy"));
        }
    }
    if (doc.Tipi == TBelgeTipi::IHRACKAYITLI)
        notes.prepend("İhracat Nedeni : " + GetIhracatKayitString(source.stored.qryBaslik));
    if (doc.isEArchive && doc.Vergiler.ToplamVergi() == 0)
        addExemptionNote(notes, source);
    if (doc.isEIhracat)
        addExportNotes(doc, source);
}

/// What stands between "<" and ">" in a dispatch's description is for its second QR code.
void addDispatchNotes(TUBLDocument& doc, const Source& source) {
    QString& description = doc.MasterDescription1;
    if (const qsizetype from = description.indexOf('<'), to = description.indexOf('>'); from >= 0 && to > from) {
        doc.DescriptionToQRCodeValue = description.mid(from + 1, to - from - 1).trimmed();
        description = (description.left(from).trimmed() + ' ' + description.mid(to + 1).trimmed()).trimmed();
        doc.Notlar.prepend(description);
    }
    doc.MasterDescription2 = source.text("DESCRIPTION2");
}

} // namespace

void fillReferences(TUBLDocument& doc, const Source& source) {
    const Values keys{session().CompanyId, session().CPeriodId, source.id("TRANSTYPE"), source.stored.receiptId};
    const QString byDate = " ORDER BY TRANSDATE, RECEIPTID";
    TupQuery linked;
    if (source.stored.isInvoice()) {
        for (DataSet& dispatch : linked.sql(LinkedDispatches + byDate).openWith(keys))
            doc.Irsaliyeler.push_back({dispatch["RECEIPTNO"].AsString(), dispatch["TRANSDATE"].AsDate()});
    }
    if (source.stored.isInvoice() && (doc.Tipi == TBelgeTipi::IADE || doc.Tipi == TBelgeTipi::TEVKIFATIADE)) {
        for (DataSet& invoice : linked.sql(ReturnedInvoices + byDate).openWith(keys))
            doc.ReturnedInvoices.push_back(
                {firstFilled({invoice["DOCUMENTNO"].AsString(), invoice["RECEIPTNO"].AsString()}),
                 invoice["TRANSDATE"].AsDate()});
    }
    for (DataSet& order : linked.sql(LinkedOrders + byDate).openWith(keys)) {
        doc.Siparisler.push_back({firstFilled({order["DOCUMENTNO"].AsString(), order["RECEIPTNO"].AsString()}),
                                  order["TRANSDATE"].AsDate()});
    }
}

void fillNotes(TUBLDocument& doc, const Source& source) {
    doc.Notlar = linesOf(source.text("NOTES"));
    doc.Not2 = linesOf(source.text("NOTES2"));
    if (doc.DokumanTipi != dteGrowers)
        doc.MasterDescription1 = source.text("DESCRIPTION1");
    if (source.stored.isInvoice())
        addInvoiceNotes(doc, source);
    else if (doc.DokumanTipi == dteDespatch)
        addDispatchNotes(doc, source);
    if (!source.text("DESCRIPTION").isEmpty())
        doc.Notlar.prepend(source.text("DESCRIPTION"));
}

} // namespace kavrel::outgoing
