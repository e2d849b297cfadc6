#include "edocuments/incoming/document_tables.h"

#include "core/data/conditions.h"
#include "edocuments/routines/texts.h"
#include "platform/data/formats.h"
#include "platform/data/query.h"

namespace kavrel {
namespace {

constexpr int OpenStatus = 2, ClosedStatus = 3;

/// Fields of one type, named in a list separated by blanks. Texts have no limit: a title or an alias that is cut
/// is a wrong one.
struct FieldGroup {
    FieldType type;
    const char* names;
};

void define(TupMemoryData& table, std::initializer_list<FieldGroup> groups) {
    for (const auto& [type, names] : groups) {
        for (const QString& name : QString(names).split(' '))
            table.declare(name, type);
    }
    table.Open();
}

void defineList(TupMemoryData& table, const char* ownTexts, const char* flags) {
    define(table, {{ftInteger, "RowNo ROOT ROOTID StatusCode ACTID"},
                   {ftString, "ReceiverPostBoxName SenderPostBoxName Partyname Sendertaxid Receivertaxid UUID "
                              "Profileid Currency"},
                   {ftString, ownTexts},
                   {ftDateTime, "Issuedate"},
                   {ftCurrency, "ChargeTotal"},
                   {ftBoolean, flags}});
}

double numberIn(const QString& text) {
    bool valid = text.isEmpty();
    const double number = valid ? 0 : QString(text).replace(',', '.').toDouble(&valid);
    if (valid && std::isfinite(number))
        return number;
    const std::optional<double> grouped = readNumber(NormalizeDecimalText(text));
    if (!grouped || !std::isfinite(*grouped))
        throw Error(QString("'%1' geçerli bir sayı değil.").arg(text));
    return *grouped;
}

Value valueFor(const Field& field, const QString& text, const QString& dateMask) {
    const QString trimmed = text.trimmed();
    if (field.isNumber())
        return numberIn(trimmed);
    if (field.DataType == ftBoolean)
        return trimmed.toUpper() == "TRUE";
    if (field.isDate())
        return trimmed.isEmpty() ? Null : dateMask.isEmpty() ? Value(trimmed) : StrToDateByMask(trimmed, dateMask);
    if (trimmed == "TRL" && (sameName(field.FieldName(), "paraBirimi") || sameName(field.FieldName(), "Currency")))
        return "TRY";
    return field.Size > 0 ? trimmed.left(field.Size) : trimmed;
}

} // namespace

DocumentTables::DocumentTables() {
    qBaslik_.declare("faturaZamani", ftString, 8); // without fractions and a zone
    define(qBaslik_,
           {{ftString, "faturaId faturaNo faturaTarihi faturaTipi faturaTuru paraBirimi dovizTarih faturaNot1 "
                       "faturaNot2 faturaNot3 faturaNot4 faturaNot5 faturaNot6 faturaNot7 faturaNot8 faturaNot9"},
            {ftFloat, "toplamMalHizmetMiktari toplamIskontoTutari toplamArtirimTutari vergiHaricToplam "
                      "vergiDahilTutar yuvarlamaTutari odenecekTutar toplamVergiTutari dovizCarpan"}});

    const FieldGroup party{ftString, "vergiNo vergiDairesi subeAdi unvan ulke sehir ilce caddeSokak kasabaKoy binaAdi "
                                     "binaNo kapiNo postaKodu tel fax webSitesi eposta adi soyadi etiket"};
    define(qAlici_, {party, {ftBoolean, "sahis"}});
    define(qSatici_, {party, {ftBoolean, "sahis"}, {ftInteger, "saticiACTID"}});

    const FieldGroup taxTexts{ftString, "ad kod muafiyetSebebi"}, taxAmounts{ftFloat, "matrah oran vergiTutari"};
    define(qBaslikVergi_, {taxTexts, taxAmounts});
    define(qDetayVergi_, {taxTexts, taxAmounts, {ftInteger, "hesapOnceligi parent_id"}});

    define(qDetay_,
           {{ftInteger, "siraNo UNIID STOCKID EXPREVID FIXTUREID"},
            {ftString, "aliciUrunKodu saticiUrunKodu ureticiUrunKodu markaAdi modelAdi urunAdi Tanim birimKodu "
                       "iskontoArtirimNedeni not STOCKNO STOCKNAME EXPREVNO EXPREVNAME FIXTURENO FIXTURENAME "
                       "STOCKDONUSUM IRSALIYENO ACTIONCODE SelectedIrsaliyeList SIPARISNO"},
            {ftFloat, "birimFiyat miktar malHizmetMiktari iskontoOrani iskontoTutari toplamVergiTutari "
                      "DETAYMIKTARTOPLAM"}});

    for (TupMemoryData* references : {&qSiparisler_, &qIrsaliyeler_, &qMalKabul_, &qIadeFatura_})
        define(*references,
               {{ftString, "ID"}, {ftDate, "ISSUEDATE"}, {ftBoolean, "RECORDED"}, {ftInteger, "RECEIPTID"}});
    define(qNotlar_, {{ftMemo, "Notlar"}});
}

void DocumentTables::emptyDocumentTables() {
    for (TupMemoryData* table : {&qBaslik_, &qSatici_, &qAlici_, &qBaslikVergi_, &qDetay_, &qDetayVergi_, &qSiparisler_,
                                 &qIrsaliyeler_, &qNotlar_, &qMalKabul_, &qIadeFatura_})
        table->CloseOpen();
}

IncomingLists::IncomingLists() {
    defineList(tmpGelenFaturalar, "Invoicetypecode InvoiceId", "KAYITLI SendMail");
    defineList(TempInBox, "Invoicetypecode InvoiceId", "KAYITLI");
    defineList(tmpGelenIrsaliyeler, "Despatchtypecode DespatchId", "KAYITLI SendMail");
    define(tmpGelenOnceki, {{ftString, "UUID"}, {ftBoolean, "SendMail"}});
}

int findSenderAccount(const QString& taxNo, const QString& title) {
    // An empty number or title would match every account that lacks one.
    const QString select = "SELECT TOP 1 ACTID, STATUS FROM ACT WHERE " + CompanyCond() + " AND :KEY <> '' AND ";
    TupQuery account(select + "(TAXNO = :KEY OR TCNO = :KEY) ORDER BY ACTTYPE DESC, STATUS, ACTID", taxNo.trimmed());
    if (account.IsEmpty())
        account.sql(select + "UPPER(ACTNAME) = UPPER(:KEY) ORDER BY STATUS, ACTID").open(title.trimmed());
    const int status = account["STATUS"].AsInteger();
    return status == OpenStatus     ? account["ACTID"].AsInteger()
           : status == ClosedStatus ? ClosedSenderAccount
                                    : NoSenderAccount;
}

void SetFieldFromText(DataSet& table, const QString& field, const QString& text, const QString& dateMask) {
    if (Field* target = table.FindField(field); target && table.editing())
        *target = valueFor(*target, text, dateMask);
}

void SetFieldFromXMLChild(DataSet& table, const QString& field, const QString& child, XmlNode node,
                          const QString& dateMask) {
    if (const XmlNode found = node[child])
        SetFieldFromText(table, field, found.text(), dateMask);
}

void SetFieldFromSameNamedChild(DataSet& table, const QString& field, XmlNode node) {
    SetFieldFromXMLChild(table, field, field, node);
}

void SetFieldFromXMLChildByAttribute(DataSet& table, const QString& field, const QString& child, XmlNode node,
                                     const QString& attribute, const QString& value) {
    for (const XmlNode sibling : node.parent().children(node.name())) {
        if (sibling[child] && sibling[child].attribute(attribute) == value)
            return SetFieldFromXMLChild(table, field, child, sibling);
    }
}

void SetFieldFromXMLAttribute(DataSet& table, const QString& field, const QString& attribute, XmlNode node,
                              const QString& child) {
    if (node[child])
        SetFieldFromText(table, field, node[child].attribute(attribute));
}

void NANtonumericZero(XmlNode node) {
    if (node.text().trimmed().toUpper() == "NAN")
        node.setText("0");
}

void ReadPartyDetails(DataSet& table, XmlNode party) {
    constexpr std::pair<const char*, const char*> paths[] = {
        {"unvan", "PartyName"},
        {"subeAdi", "AgentParty/Identifications/Identification/PartyName"},
        {"ulke", "Address/Country"},
        {"sehir", "Address/CityName"},
        {"ilce", "Address/CitySubdivisionName"},
        {"caddeSokak", "Address/StreetName"},
        {"kasabaKoy", "Address/Region"},
        {"binaAdi", "Address/BuildingName"},
        {"binaNo", "Address/BuildingNumber"},
        {"kapiNo", "Address/Room"},
        {"postaKodu", "Address/PostalZone"},
        {"tel", "CommunicationChannels/Telephone"},
        {"fax", "CommunicationChannels/Telefax"},
        {"eposta", "CommunicationChannels/ElectronicMail"},
        {"webSitesi", "WebURL"},
        {"adi", "Person/FirstName"},
        {"soyadi", "Person/FamilyName"},
    };
    for (const auto& [field, path] : paths)
        SetFieldFromXMLChild(table, field, path, party);
    if (table["unvan"].AsString().isEmpty())
        SetFieldFromText(table, "unvan", (table["adi"].AsString() + ' ' + table["soyadi"].AsString()).trimmed());
}

} // namespace kavrel
