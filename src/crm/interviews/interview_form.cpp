// Interviews with CRM contacts: what was talked about, which products were asked for, and what followed.
#include "core/data/number_series.h"
#include "core/documents/document_kinds.h"
#include "core/lookups/lookup_fields.h"
#include "core/screens/dispatcher.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "crm/cards/record_card.h"
#include "documents/slips/document_requests.h"
#include "forms/cards/user_fields.h"
#include "platform/data/query.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

constexpr int Active = 2510210, OfferAwaited = 2550201;

const RecordCardRow interviews{
    .className = "TfrmCRMINTERVIEW",
    .caption = "Görüşme Formları",
    .table = {.table = "VE_CRMINTERVIEW", .key = "CRMINTERVIEWID", .order = "INTERVIEWDATE"},
    .list = {{"CRMINTERVIEWNO", "Görüşme No"},
             {"INTERVIEWDATE", "Tarih"},
             Column{"CRMCONTACTSFULLNAME", "Müşteri"}.width(26),
             Column{"INTERVIEWTYPE", "Görüşme Tipi"}.choice(),
             Column{"SUBJECT", "Konu"}.width(30),
             Column{"EMPLOYEEID", "Görüşen Pers."}.choice().width(18),
             Column{"CRMOFFERSTATUS", "Teklif Durumu"}.choice()},
    .header = {{"Görüşme",
                {Edit{"CRMINTERVIEWNO", "Görüşme No"}, Lookup{"CRMCONTACTSFULLNAME", "Müşteri"}.required(),
                 Inline{Lookup{"ACTNO", "Cari"}.readOnly().width(14), Lookup{"ACTNAME"}.readOnly()},
                 Choice{"ACTCONTACTID", "İlgili"}, Choice{"INTERVIEWTYPE", "Görüşme Tipi"},
                 Choice{"EMPLOYEEID", "Görüşen Pers."}, Edit{"SUBJECT", "Konu"}, Edit{"DESCRIPTION", "Açıklama"}}},
               {"Zaman ve Durum",
                {Inline{DateEdit{"INTERVIEWDATE", "Başlangıç"}.required(),
                        Edit{"INTERVIEWTIME"}.kind(EditKind::Time).width(8)},
                 Inline{DateEdit{"INTERVIEWENDDATE", "Bitiş"}, Edit{"INTERVIEWENDTIME"}.kind(EditKind::Time).width(8)},
                 Choice{"ASTATUS", "Durum"}, Choice{"CRMOFFERSTATUS", "Teklif Durumu"},
                 Lookup{"CRMRECEIPTNO", "Etkinlik No"}, Edit{"GROUPCODE", "Grup Kodu"}, Edit{"SPECCODE1", "Özel Kod 1"},
                 Edit{"SPECCODE2", "Özel Kod 2"}}}},
};

class TfrmCRMINTERVIEW final : public RecordCard {
public:
    TfrmCRMINTERVIEW() : RecordCard(interviews) {}

private:
    TupMemoryData& tmpProducts = recordLines("CRMINTERVIEWPRODUCT", "VE_CRMINTERVIEWPRODUCT");
    TupMemoryData& tmpProperties = recordLines("CRMINTERVIEWPROPERTY", "CRMINTERVIEWPROPERTY");

    void define() override {
        RecordCard::define();
        declareLookup(qryMaster, "CRMCONTACTSID", {"CRMCONTACTSFULLNAME"});
        declareLookup(qryMaster, "CRMACTIVITYID", {{"CRMRECEIPTNO", "RECEIPTNO"}});
        qryMaster["CRMCONTACTSID"].OnChange += [this] {
            takeAccountOfContact();
            offerPersons();
        };
        for (TupMemoryData* rows : {&tmpProducts, &tmpProperties})
            rows->BeforePost += [rows] {
                if ((*rows)["ITEMNO"].AsInteger() == 0)
                    (*rows)["ITEMNO"] = DetailMaxNoFromGrid(*rows, "ITEMNO");
            };
        pmIslemler.item("SonNoGetir1", "Son No Getir", [this] { SonNoGetir1Click(); });
        pmIslemler.item("miTeklifOlustur", "Teklif Oluştur", [this] { miTeklifOlusturClick(); });
        if (registeredForms().contains("TfrmDorvServis"))
            pmIslemler.item("miArizaKaydiOlustur", "Arıza Kaydı Oluştur", [this] { followUp("frmDorvServis"); });
    }

    void definePages() override {
        page("Talep Edilen Ürünler", Grid{tmpProducts,
                                          {Column{"ITEMNO", "Sıra No"}.readOnly(),
                                           Column{"STOCKNO", "Stok Kodu"}.lookup().width(14),
                                           Column{"STOCKNAME", "Stok Adı"}.lookup().width(26),
                                           Column{"QUANTITY", "Miktar"}.format("#,##0.###"),
                                           Column{"DESCRIPTION", "Açıklama"}.width(24),
                                           {"CURRCODE", "Döviz"},
                                           Column{"CURRPRICE", "Döviz Fiyat"}.format("#,##0.00##"),
                                           Column{"CURRTOTAL", "Döviz Tutar", Footer::Sum}.format("#,##0.00")}}
                                         .navigator()
                                         .named("grdProducts"));
        page("Ürün Özellikleri",
             Grid{tmpProperties, {Column{"ITEMNO", "Sıra No"}.readOnly(), Column{"DESCRIPTION", "Açıklama"}.width(50)}}
                 .navigator()
                 .named("grdProperties"));
        ContainerItem texts = Rows{}, choices = Rows{};
        for (int n = 1; n <= 5; ++n) {
            texts.add(Edit{QString("RESFIELDC%1").arg(n), QString("%1.Metin Alan").arg(n)});
            choices.add(Check{QString("RESFIELDB%1").arg(n), QString("%1. Seçim Alanı").arg(n)});
        }
        page("Ayrılmış Alanlar", Columns{texts, choices});
    }

    void qryMasterAfterInsert() override {
        RecordCard::qryMasterAfterInsert();
        qryMaster["ASTATUS"] = Active;
        qryMaster["CRMOFFERSTATUS"] = OfferAwaited;
        qryMaster["INTERVIEWDATE"] = ServerDate();
        offerPersons();
    }

    void OnAfterScroll(DataSet& data) override {
        RecordCard::OnAfterScroll(data);
        if (&data == &qryMaster)
            offerPersons();
    }

    /// The contact's current account, which the view also reads from the contact.
    void takeAccountOfContact() {
        const TupQuery contact("SELECT ACTID FROM CRMCONTACTS WHERE COMPANYID = :CI AND CRMCONTACTSID = :ID",
                               session().CompanyId, qryMaster["CRMCONTACTSID"].value());
        if (qryMaster.has("ACTID"))
            qryMaster["ACTID"] = contact.IsEmpty() ? Value() : contact["ACTID"].value();
    }

    /// "İlgili" offers the persons of the interview's contact.
    void offerPersons() {
        ChoiceItems persons{{0, ""}};
        const TupQuery found("SELECT ACTCONTACTID, NAME, SURNAME FROM ACTCONTACTS WHERE COMPANYID = :CI AND TRANST= 1 "
                             "AND ACTID = :ID ORDER BY NAME, SURNAME",
                             session().CompanyId, qryMaster["CRMCONTACTSID"].AsInteger());
        for (DataRow person : found.rows())
            persons.push_back(
                {person["ACTCONTACTID"].value(), person["NAME"].AsString() + " " + person["SURNAME"].AsString()});
        get<CustomEdit>("edtACTCONTACTID").Properties.setItems(persons);
    }

    QString nextNumber() const {
        const QString number = GetKartLastNo("CRMINTERVIEW", "CRMINTERVIEWNO", qryMaster["CRMINTERVIEWNO"].AsString());
        return number.isEmpty() ? QString("00001") : number;
    }

    void prepareSave() override {
        if (qryMaster.State() == dsInsert)
            qryMaster["CRMINTERVIEWNO"] = nextNumber();
        RecordCard::prepareSave();
    }

    void SonNoGetir1Click() {
        if (qryMaster.editing())
            qryMaster["CRMINTERVIEWNO"] = GetKartLastNo("CRMINTERVIEW", "CRMINTERVIEWNO");
    }

    /// Opens the interview's offer, or starts it with the products asked for.
    void miTeklifOlusturClick() {
        DetayKayitAc();
        if (masterKey().AsInteger() == 0)
            return;
        DocumentRequest offer{.screen = "frmTeklifler",
                              .entersLines = true,
                              .storedBy = std::pair{QString("CRMINTERVIEWID"), masterKey().value()}};
        DocumentDraft& draft = offer.draft;
        draft.kind = kind::SalesOffer;
        for (const char* field : {"EMPLOYEEID", "CRMCONTACTSID", "ACTID"})
            if (qryMaster.has(field) && qryMaster[field].AsInteger() != 0)
                draft.header[field] = qryMaster[field].value();
        draft.header["CRMINTERVIEWID"] = masterKey().value();
        if (DataSet* own = userFields().values(); own && !own->IsEmpty()) {
            offer.userFields = Record::of(*own);
            offer.userFields.remove(MasterAutoIncName);
        }
        const TupQuery products("SELECT STOCKID, QUANTITY, DESCRIPTION FROM CRMINTERVIEWPRODUCT WHERE COMPANYID = :CI "
                                "AND CRMINTERVIEWID = :ID ORDER BY ITEMNO",
                                session().CompanyId, masterKey().value());
        for (DataRow product : products.rows()) {
            Record line{{"STOCKID", product["STOCKID"].value()}, {"QUANTITY", product["QUANTITY"].value()}};
            if (!product["DESCRIPTION"].AsString().isEmpty())
                line["DESCRIPTION"] = product["DESCRIPTION"].value();
            draft.lines.push_back(std::move(line));
        }
        startDocument(*this, offer);
    }

    /// Opens the fault record that follows the interview, or starts it from the interview.
    void followUp(const QString& formName) {
        DetayKayitAc();
        if (masterKey().AsInteger() == 0)
            return;
        const Owned<> target = OpenCardFormByKey(this, formName, "CRMINTERVIEWID", false, masterKey().value());
        auto& card = roleOf<TfrmUpKartForm>(*target);
        if (card.qryMaster.IsEmpty()) {
            std::vector<std::pair<QString, Value>> values;
            for (const char* field : {"EMPLOYEEID", "CRMCONTACTSID", "ACTID"})
                if (qryMaster.has(field) && qryMaster[field].AsInteger() != 0)
                    values.emplace_back(field, qryMaster[field].value());
            values.emplace_back("CRMINTERVIEWID", masterKey().value());
            startRecord(card, values);
            copyUserFields(card);
        }
        target->ShowModal();
    }

    /// The fields that the company added to both forms go over by their names.
    void copyUserFields(TfrmUpKartForm& target) {
        DataSet* from = userFields().values();
        DataSet* to = target.userFields().values();
        if (!from || !to || from->IsEmpty())
            return;
        if (to->IsEmpty())
            to->Append();
        else if (!to->editing())
            to->Edit();
        for (const Field* field : from->Fields()) {
            if (sameName(field->FieldName(), MasterAutoIncName) ||
                sameName(field->FieldName(), target.MasterAutoIncName))
                continue;
            if (Field* same = to->FindField(field->FieldName()))
                *same = field->value();
        }
    }
};

const RegisterForm<TfrmCRMINTERVIEW> registration{"TfrmCRMINTERVIEW"};

} // namespace
} // namespace kavrel
