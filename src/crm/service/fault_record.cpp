// Fault records of products brought in for repair, and the short card of a service visit.
#include "core/data/keys.h"
#include "core/messages/dialogs.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "crm/cards/record_card.h"
#include "platform/data/query.h"
#include "platform/ui/screen.h"

#include <cmath>

namespace kavrel {
namespace {

constexpr int FaultRecord = 7525;
constexpr int NoRequestOfAFault = 13000;
constexpr int ActiveFault = 2;

const ChoiceItems faultStates{{0, ""}, {2, "Aktif"}, {3, "Pasif"}, {4, "Beklemede"}, {5, "Sevkiyat Bekliyor"}};
const ChoiceItems charges{
    {"", ""}, {"Ücretli", "Ücretli"}, {"Ücretsiz", "Ücretsiz"}, {"Garantili", "Garantili"}, {"Anlaşmalı", "Anlaşmalı"}};

/// The text of an expired warranty: whose, which product, since when and how many days ago.
QString expiredWarranty(const QString& customer, const QString& stock, const QDate& end, int daysLeft) {
    return "\"" + customer + "\" cari ve \"" + stock +
           "\" stok için garanti bitmiş. \n Garanti Bitiş Tarihi:" + end.toString("dd.MM.yyyy") + " (" +
           QString::number(std::abs(daysLeft)) + ") Gün Geçmiş!";
}

const RecordCardRow faults{
    .className = "TfrmDorvServis",
    .caption = "Arıza Kaydı",
    .table = {.table = "VE_DORVSERVICE", .key = "DORVSERVICEID", .where = "ROOT = 7525", .order = "TRANSDATE"},
    .list = {{"DORVSERVICENO", "Servis No"},
             {"TRANSDATE", "Tarih"},
             {"ACTNO", "Cari No"},
             Column{"ACTNAME", "Cari Adı"}.width(24),
             {"STOCKSERIESNO", "Seri No"},
             Column{"DEFECTSTOCK", "Arızalı Ürün"}.width(20),
             Column{"UGY", "Ü/G/Y"}.choice(charges),
             Column{"DEFECTPRICE", "Fiyat"}.format("#,##0.00"),
             Column{"STATUS", "Durum"}.choice(faultStates)},
    .header = {{"Arıza",
                {Edit{"DORVSERVICENO", "Servis No"}, DateEdit{"TRANSDATE", "Tarih"}.required(),
                 Edit{"TIME", "Saat"}.kind(EditKind::Time),
                 Inline{Lookup{"ACTNO", "Cari No"}.width(14), Lookup{"ACTNAME", "Cari Adı"}}, Edit{"CONTACT", "İlgili"},
                 Edit{"TEL1", "Telefon"}, Edit{"BRINGME", "Getiren"}, Choice{"EMPLOYEEID", "Personel"},
                 Choice{"STATUS", "Durum", faultStates}, Check{"SERVICEWAIT", "Beklemede"}}},
               {"Ürün",
                {Edit{"STOCKSERIESNO", "Seri No"},
                 Inline{Lookup{"STOCKNO", "Stok No"}.width(14), Lookup{"STOCKNAME", "Stok Adı"}},
                 Edit{"DEFECTSTOCK", "Arızalı Ürün"}, Memo{"DEFECTDESC", "Arıza"}.height(3),
                 Edit{"DEFECTCAUSE", "Arıza Nedeni"}, Choice{"UGY", "Ü/G/Y", charges},
                 Number{"DEFECTPRICE", "Fiyat"}.format("#,##0.00")}},
               {"Garanti ve Anlaşma",
                {DateEdit{"WARRANTYSTART", "Garanti Başlangıç"}.readOnly(),
                 DateEdit{"WARRANTYEND", "Garanti Bitiş"}.readOnly(), Choice{"DORVACTCONTTYPE", "Anlaşma Tipi"},
                 DateEdit{"AGREEMENTSTART", "Anlaşma Başlangıç"}.readOnly(),
                 DateEdit{"AGREEMENTSTOP", "Anlaşma Bitiş"}.readOnly(),
                 Edit{"DORVACTSPECCODE1", "Ant.Özel Kod 1"}.readOnly(), Choice{"PROGRAMID", "Program"},
                 Choice{"WHOISERROR", "Servis Nedeni"}}}},
    .pages = {{"Diğer",
               {Columns{Rows{Edit{"DESCRIPTION", "Açıklama"}, Edit{"DESCRIPTION2", "Açıklama 2"},
                             Edit{"DESCRIPTION3", "Açıklama 3"}, Edit{"DESCRIPTION4", "Açıklama 4"}},
                        Rows{Choice{"EMPLOYEEID1", "Personel 1"}, Choice{"EMPLOYEEID2", "Personel 2"},
                             Choice{"EMPLOYEEID3", "Personel 3"}, Choice{"EMPLOYEEID4", "Personel 4"}}}}}},
};

/// A product brought in for repair: its serial gives its customer and warranty, its customer the agreement.
class TfrmDorvServis final : public RecordCard {
public:
    TfrmDorvServis() : RecordCard(faults) {}

private:
    bool followingCustomer_ = false;
    /// The agreement last read, for a customer and the type asked for.
    struct Agreement {
        int account = -1;
        QString typeAsked;
        bool found = false;
        Value type, start, stop, code;
    } agreementRead_;
    Value programBefore_;
    /// The addresses of the customer of the record shown.
    TupQuery& qryAddress = add<TupQuery>("qryAddress").sql(R"(
        SELECT * FROM VE_GLBADDRESS WHERE COMPANYID = :COMPANYID AND CARDTYPE = 1 AND CARDID = :ACTID
        ORDER BY GLBADDRESSID)");
    TabSheet* addressPage_ = nullptr;

    void definePages() override {
        addressPage_ = &page("Adres", Grid{qryAddress,
                                           {Column{"GLBADDRESSTYPE", "Adres Tipi"}.choice().width(14),
                                            {"GLBADDRESSNO", "Adres No"},
                                            Column{"GLBADDRESSNAME", "Adres Adı"}.width(16),
                                            Column{"ADDRESS1", "Adres 1"}.width(28),
                                            Column{"ADDRESS2", "Adres 2"}.width(20),
                                            {"TOWN", "İlçe"},
                                            {"CITY", "İl"},
                                            {"PHONE1", "Telefon"},
                                            {"CONTACTNAME", "Yetkili"}}}
                                          .readOnly()
                                          .named("grdAddress"));
        addressPage_->OnShow += [this] { lookUpAddress(); };
    }

    /// Read when the page is shown, and again while it is, for each record and customer.
    void lookUpAddress() {
        if (!addressPage_ || addressPage_->pageControl()->ActivePage() != addressPage_)
            return;
        qryAddress.ParamByName("COMPANYID") = session().CompanyId;
        qryAddress.ParamByName("ACTID") = qryMaster["ACTID"].AsInteger();
        qryAddress.Requery();
    }

    void OnAfterScroll(DataSet& data) override {
        RecordCard::OnAfterScroll(data);
        if (&data == &qryMaster)
            lookUpAddress();
    }

    void define() override {
        RecordCard::define();
        for (const char* box : {"WARRANTYSTART", "WARRANTYEND", "AGREEMENTSTART", "AGREEMENTSTOP"})
            qryMaster.calculated(box, ftDateTime);
        qryMaster.calculated("DORVACTSPECCODE1", ftString, 20);
        for (const char* code : {"PROGRAMID", "WHOISERROR", "DORVACTCONTTYPE"})
            qryMaster[code].LookupKeyFields = "SPECCODE";
        // The types are those of the agreements' own cards.
        qryMaster["DORVACTCONTTYPE"].ConstraintErrorMessage = "VE_DORVACTCONT";
        qryMaster.OnCalcFields += [this](DataSet& row) { showAgreement(row); };
        qryMaster["ACTID"].OnChange += [this] { customerChanged(); };
        qryMaster["DORVACTCONTTYPE"].OnChange += [this] { customerChanged(); };
        qryMaster["STOCKSERIESNO"].OnChange += [this] { serialChanged(); };
        qryMaster.BeforeInsert += [this] { programBefore_ = qryMaster["PROGRAMID"].value(); };
    }

    void qryMasterAfterInsert() override {
        RecordCard::qryMasterAfterInsert();
        qryMaster["PROGRAMID"] = programBefore_;
        qryMaster["SERVICEWHR"] = QString("2");
        qryMaster["EMPLOYEEID"] = 0;
        qryMaster["ROOT"] = FaultRecord;
        qryMaster["TIME"] = ServerNow();
        qryMaster["TRANSDATE"] = ServerDate();
    }

    void qryMasterAfterEdit() override {
        RecordCard::qryMasterAfterEdit();
        if (qryMaster["TIME"].IsNull())
            qryMaster["TIME"] = ServerDate();
    }

    void customerChanged() {
        if (followingCustomer_)
            return;
        const Override following(followingCustomer_, true);
        const int customer = qryMaster["ACTID"].AsInteger();
        if (qryMaster.State() == dsInsert &&
            !TupQuery(
                 "SELECT TOP 1 DORVSERVICEID FROM DORVSERVICE WHERE COMPANYID = :CI AND ACTID = :ID AND STATUS = :STATUS",
                 session().CompanyId, customer, ActiveFault)
                 .IsEmpty())
            MsgUyar(" Bu cariye ait aktif arızalı ürün bulunmaktadır.");
        const TupQuery account("SELECT CONTACTNAME FROM ACT WHERE COMPANYID = :CI AND ACTID = :ID", session().CompanyId,
                               customer);
        if (!account.IsEmpty())
            qryMaster["CONTACT"] = account["CONTACTNAME"].value();
        readAgreement();
        lookUpAddress();
    }

    /// The customer's agreement, of the chosen type when one is chosen; read again only when either changes.
    const Agreement& agreementOf(int account, const QString& type) {
        if (account == agreementRead_.account && type == agreementRead_.typeAsked)
            return agreementRead_;
        const TupQuery agreement("SELECT DORVACTCONTTYPE, STARTDATE, STOPDATE, SPECCODE1 FROM DORVACTCONT WHERE "
                                 "ACTID = :ID AND (:TYPE = '' OR DORVACTCONTTYPE = :TYPE) ORDER BY DORVACTCONTID",
                                 account, type);
        agreementRead_ = {.account = account, .typeAsked = type, .found = !agreement.IsEmpty()};
        if (agreementRead_.found)
            agreementRead_ = {account,
                              type,
                              true,
                              agreement["DORVACTCONTTYPE"].value(),
                              agreement["STARTDATE"].value(),
                              agreement["STOPDATE"].value(),
                              agreement["SPECCODE1"].value()};
        return agreementRead_;
    }

    /// A new customer takes the type of the agreement found.
    void readAgreement() {
        const Agreement& agreement =
            agreementOf(qryMaster["ACTID"].AsInteger(), qryMaster["DORVACTCONTTYPE"].AsString().trimmed());
        if (agreement.found)
            qryMaster["DORVACTCONTTYPE"] = agreement.type;
    }

    /// The boxes of the agreement show that of the record's customer and type.
    void showAgreement(DataSet& row) {
        const Agreement& agreement = agreementOf(row["ACTID"].AsInteger(), row["DORVACTCONTTYPE"].AsString().trimmed());
        row["AGREEMENTSTART"] = agreement.start;
        row["AGREEMENTSTOP"] = agreement.stop;
        row["DORVACTSPECCODE1"] = agreement.code;
    }

    /// The serial gives the product, and its sale the customer and the warranty.
    void serialChanged() {
        qryMaster["WARRANTYSTART"].Clear();
        qryMaster["WARRANTYEND"].Clear();
        const QString serial = qryMaster["STOCKSERIESNO"].AsString().trimmed();
        const TupQuery series("SELECT STOCKID, STOCKSERIESID FROM STOCKSERIES WHERE COMPANYID = :CI AND SERIESNO = :NO",
                              session().CompanyId, serial);
        if (serial.isEmpty() || series.IsEmpty())
            return;
        qryMaster["STOCKID"] = series["STOCKID"].value();
        const TupQuery sale(R"(
            SELECT TOP 1 T.ACTID, T.WARRANTYSTART, T.WARRANTYEND, A.ACTNAME, S.STOCKNAME FROM STOCKSERIESTRANS T
            LEFT JOIN ACT A ON A.COMPANYID = T.COMPANYID AND A.ACTID = T.ACTID
            LEFT JOIN STOCK S ON S.COMPANYID = T.COMPANYID AND S.STOCKID = T.STOCKID
            WHERE T.COMPANYID = :CI AND T.STOCKID = :STOCKID AND T.STOCKSERIESID = :SERIESID
              AND T.ROOT IN (101, 102) AND T.ENTRYEXIT = 2
            ORDER BY T.TRANSDATE DESC)",
                            session().CompanyId, series["STOCKID"].value(), series["STOCKSERIESID"].value());
        if (sale.IsEmpty())
            return;
        qryMaster["ACTID"] = sale["ACTID"].value();
        qryMaster["WARRANTYSTART"] = sale["WARRANTYSTART"].value();
        qryMaster["WARRANTYEND"] = sale["WARRANTYEND"].value();
        const QDateTime end = sale["WARRANTYEND"].AsDateTime();
        const int daysLeft = end.isValid() ? static_cast<int>(ServerNow().secsTo(end) / 86400) : 0;
        if (daysLeft < 1)
            MsgUyar(expiredWarranty(sale["ACTNAME"].AsString(), sale["STOCKNAME"].AsString(), end.date(), daysLeft));
    }

    void prepareSave() override {
        RecordCard::prepareSave();
        if (masterKey().AsInteger() == 0)
            masterKey() = GetMaxId("DORVSERVICE", "DORVSERVICEID");
        if (qryMaster["DORVSERVICENO"].AsString().trimmed().isEmpty())
            qryMaster["DORVSERVICENO"] = masterKey().AsString();
        if (qryMaster["DORVREQID"].AsInteger() == 0) {
            qryMaster["DORVREQID"] = NoRequestOfAFault;
            qryMaster["ITEMNO"] = masterKey().value();
        }
    }
};

const RecordCardRow visits{
    .className = "TfrmHizmet",
    .caption = "Hizmet Girişleri",
    .table = {.table = "VE_DORVSERVICE", .key = "DORVSERVICEID", .order = "TRANSDATE"},
    .list = {{"TRANSDATE", "Tarih"},
             {"ACTNO", "Cari No"},
             Column{"ACTNAME", "Cari Adı"}.width(26),
             Column{"CONTACT", "Hizmet Alan"}.width(20),
             {"HOUR", "Saat"},
             {"MIN", "Dakika"},
             Column{"SERVICESUBJECT", "Yapılanlar"}.width(30)},
    .header = {{"Hizmet",
                {DateEdit{"TRANSDATE", "Tarih"}.required(), Lookup{"ACTNO", "Cari No"}, Lookup{"ACTNAME", "Cari Adı"},
                 Edit{"CONTACT", "Hizmet Alan"}, Choice{"EMPLOYEEID", "Personel"}, Choice{"PROGRAMID", "Program"},
                 Choice{"WHOISERROR", "Hizmet Nedeni"}}},
               {"Süre",
                {Edit{"STARTTIME", "Başlangıç"}.kind(EditKind::DateTime),
                 Edit{"FINISHTIME", "Bitiş"}.kind(EditKind::DateTime), Number{"HOUR", "Saat"}.readOnly(),
                 Number{"MIN", "Dakika"}.readOnly(), Memo{"SERVICESUBJECT", "Yapılanlar"}.height(3)}},
               {" Anket Sonuçları ", {Choice{"SERVICEWHR", "Anket"}, Edit{"DESCRIPTION", "Düşünceler"}}}},
};

/// A service visit with what the customer thought of it.
class TfrmHizmet final : public RecordCard {
public:
    TfrmHizmet() : RecordCard(visits) {}

private:
    Value programBefore_;

    void define() override {
        RecordCard::define();
        for (const char* code : {"PROGRAMID", "WHOISERROR", "SERVICEWHR"})
            qryMaster[code].LookupKeyFields = "SPECCODE";
        qryMaster.BeforeInsert += [this] { programBefore_ = qryMaster["PROGRAMID"].value(); };
        qryMaster["ACTID"].OnChange += [this] {
            const TupQuery account("SELECT CONTACTNAME FROM ACT WHERE COMPANYID = :CI AND ACTID = :ID",
                                   session().CompanyId, qryMaster["ACTID"].AsInteger());
            if (!account.IsEmpty())
                qryMaster["CONTACT"] = account["CONTACTNAME"].value();
        };
        qryMaster["FINISHTIME"].OnChange += [this] {
            const qint64 seconds = qryMaster["STARTTIME"].AsDateTime().secsTo(qryMaster["FINISHTIME"].AsDateTime());
            const QTime span = QTime(0, 0).addSecs(static_cast<int>(seconds % 86400 + 86400) % 86400);
            qryMaster["HOUR"] = span.hour();
            qryMaster["MIN"] = span.minute();
        };
    }

    void qryMasterAfterInsert() override {
        RecordCard::qryMasterAfterInsert();
        const QDate today = ServerDate();
        qryMaster["TRANSDATE"] = today;
        qryMaster["STARTTIME"] = QDateTime(today, QTime(0, 0));
        qryMaster["FINISHTIME"] = QDateTime(today, QTime(0, 0));
        qryMaster["PROGRAMID"] = programBefore_;
        qryMaster["SERVICEWHR"] = QString("2");
    }

    void prepareSave() override {
        RecordCard::prepareSave();
        if (masterKey().AsInteger() == 0)
            masterKey() = GetMaxId("DORVSERVICE", "DORVSERVICEID");
    }
};

const RegisterFormAs registrations[] = {
    {faults.className, [] { return std::make_unique<TfrmDorvServis>(); }},
    {visits.className, [] { return std::make_unique<TfrmHizmet>(); }},
};

} // namespace
} // namespace kavrel
