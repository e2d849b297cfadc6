// The cards of cheques and notes: a paper each, with its position and its history.
#include "core/data/conditions.h"
#include "core/data/field_copy.h"
#include "core/data/standard_columns.h"
#include "core/messages/dialogs.h"
#include "core/numbers/currency.h"
#include "core/numbers/rounding.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "stock/cards/card_class.h"

namespace kavrel {
namespace {

/// A card screen: the papers of one kind.
struct CardKind {
    int cardKind;
    const char* caption;
    const char* positions; ///< the lookup of their positions
    const char* noun;      ///< "Çek" or "Senet"
    const char* possessive;
    int selfEndorse; ///< of a new card; 0 for the company's own papers
};

constexpr CardKind customerCheques{502, "Müşteri Çek Kartları", "LASTPOSITIONCC", "Çek", "Çekin", 1600};
constexpr CardKind ownCheques{506, "Firma Çek Kartları", "LASTPOSITIONCCO", "Çek", "Çekin", 0};
constexpr CardKind customerNotes{510, "Müşteri Senet Kartları", "LASTPOSITIONCS", "Senet", "Senetin", 3200};
constexpr CardKind ownNotes{514, "Firma Senet Kartları", "LASTPOSITIONCSO", "Senet", "Senetin", 0};

class TfrmCekKartClass : public TfrmCardParaClass {
public:
    explicit TfrmCekKartClass(const CardKind& kind) : kind(kind) {}

private:
    const CardKind& kind;
    TupQuery& qryHistory = add<TupQuery>("qryHistory");
    double OldTotal = 0;
    bool OnAmount = false;

    bool received() const { return kind.selfEndorse != 0; }

    void define() override {
        Caption = kind.caption;
        MasterCardType = QString::number(kind.cardKind);
        card({.table = "VE_CS",
              .key = "CSID",
              .noun = kind.noun,
              .where = "CSTYPE = " + QString::number(kind.cardKind),
              .number = "CSNO",
              .name = "CSNAME",
              .type = "CSKIND"});
        qryMaster["CSNAME"].Required = false;
        const QString own = kind.possessive;
        group("Tutar Bilgileri", Lookup{"ACTNO", "Cari No"}, Lookup{"ACTNAME", "Cari Adı"},
              DateEdit{"TRANSDATE", "Tarih"}.required(), DateEdit{"DUEDATE", "Vade"}.required(),
              Number{"DUEOPSDAY", "Opsiyon Gün"}, DateEdit{"DUEOPSDATE", "Opsiyon Tarih"},
              Number{"TOTAL", "Tutar"}.required());
        group("Döviz Bilgileri", DateEdit{"CURRDATE", own + " Döviz Tarihi"}, Number{"CURREXC", own + " Döviz Kuru"},
              Number{"CURRTOTAL", own + " Döviz Tutarı"}, Edit{"DOCUMENTNO", "Evrak No"},
              Choice{"REVRISK", received() ? "Tahsil Riski" : "Ödeme Riski"});
        get<Control>("EDTCURRCODE").Caption = own + " Para Birimi";
        header(Group{"Pozisyon", Columns{Choice{"LASTPOSITION", "Pozisyonu"}.named("EDTLASTPOSITION"),
                                         Lookup{"CASHNO", "Kasa No"}.named("EDTCASHNO"),
                                         Lookup{"BANKNO", "Banka No"}.named("EDTBANKNO"),
                                         Lookup{"BANKNAME", "Banka Adı"}.named("EDTBANKNAME")}}
                   .named("pnlPosition"));
        if (received())
            page("Ciro ve Banka",
                 Columns{Fields{Edit{"NAMEENDORSE", "Cirocu Adı Soyadı"}, Edit{"TAXNOENDORSE", "Cirocu Vergi No"},
                                Edit{"TAXOFFICEENDORSE", "Cirocu Vergi Dairesi"},
                                Edit{"ADDRESSENDORSE", "Cirocu Adresi"}, Choice{"SELFENDORSE", "Şahsi /  Ciro"}},
                         Fields{Edit{"BANKBRANCH", "Banka Şube"}, Edit{"BANKCITY", "Banka Şehir"},
                                Edit{"BANKBILLNO", "Banka Hesap No"}, Edit{"BANKCHEQUENO", "Banka Çek No"},
                                Edit{"IBANNO", "Iban No"}, Check{"LIABLE", "Zimmetli"},
                                Choice{"LIABLEEMPLOYEEID", "Zimmetli Personel"}}});
        else
            group("Döviz Bilgileri", Edit{"BANKCHEQUENO", "Banka Çek No"});
        list({Column{"TOTAL", "Tutar", Footer::Sum},
              {"DUEDATE", "Vade"},
              Column{"LASTPOSITION", "Pozisyonu"}.choice(),
              {"ACTNO", "Cari No"},
              Column{"ACTNAME", "Cari Adı"}.width(28)});
        qryMaster["LASTPOSITION"].LookupKeyFields = kind.positions;
        qryMaster["REVRISK"].LookupKeyFields = "REVRISK";
        qryMaster["SELFENDORSE"].LookupKeyFields =
            kind.cardKind == customerNotes.cardKind ? "SELFENDORSESEN" : "SELFENDORSE";
        qryMaster["LIABLEEMPLOYEEID"].LookupKeyFields = "EMPLOYEEID";

        qryHistory
            .sql("SELECT * FROM VE_CSTRANS WHERE COMPANYID = :COMPANYID AND CSID = :CSID ORDER BY TRANSDATE, "
                 "ROOT, ROOTID")
            .detailOf(qryMaster);
        page("Hareket Bilgisi", Grid{qryHistory,
                                     {{"ITEMNO", "Sıra No"},
                                      {"TRANSDATE", "Tarih"},
                                      Column{"LASTPOSITION", "Pozisyonu"}.choice(),
                                      {"TOTAL", "Tutar"},
                                      {"CURRDATE", "Döviz Tarih"},
                                      {"CURREXC", "Döviz Kur"},
                                      {"CURRCODE", "Döviz"},
                                      {"CURRTOTAL", "Döviz Tutar"},
                                      {"ROOT", "Kaynak"},
                                      {"ROOTID", "Kaynak Ref"},
                                      {"ROOTRECEIPTNO", "Kaynak Fiş No"},
                                      {"ROOTRECEIPTITEMNO", "Kaynak Sıra"},
                                      {"ACTNO", "Cari No"},
                                      Column{"ACTNAME", "Cari Adı"}.width(24),
                                      {"BANKNO", "Banka No"},
                                      {"CASHNO", "Kasa No"}}}
                                    .readOnly()
                                    .named("grdHistory"));
        qryHistory["LASTPOSITION"].LookupKeyFields = kind.positions;

        qryMaster["TRANSDATE"].OnChange += [this] { fillDates(); };
        qryMaster["DUEOPSDAY"].OnChange += [this] {
            if (qryMaster.editing() && !qryMaster["DUEDATE"].IsNull())
                qryMaster["DUEOPSDATE"] = QDateTime(
                    qryMaster["DUEDATE"].AsDateTime().date().addDays(qryMaster["DUEOPSDAY"].AsInteger()), QTime());
        };
        qryMaster["TOTAL"].OnChange += [this](Field& changed) { followAmount(changed); };
        qryMaster["CURREXC"].OnChange += [this](Field& changed) { followAmount(changed); };
        qryMaster["CURRTOTAL"].OnChange += [this] {
            if (!qryMaster.editing() || OnAmount)
                return;
            const Override following(OnAmount, true);
            qryMaster["TOTAL"] = RoundTo(qryMaster["CURRTOTAL"].AsFloat() * qryMaster["CURREXC"].AsFloat(), -2);
        };
        qryMaster["LASTPOSITION"].OnChange += [this] { showBank(); };
    }

    void FormShow() override {
        TfrmCardParaClass::FormShow();
        // The position is the documents' to set; only a user with the right sets it by hand.
        get<Control>("EDTLASTPOSITION").Enabled = session().glbCSAccess;
    }

    void qryMasterAfterInsert() override {
        TfrmCardParaClass::qryMasterAfterInsert();
        qryMaster["TRANSDATE"] = QDateTime(ServerDate(), QTime());
        qryMaster["CURRCODE"] = session().SystemDoviz;
        qryMaster["CURREXC"] = 1;
        qryMaster["CSTYPE"] = kind.cardKind;
        qryMaster["LASTPOSITION"] =
            std::map<int, int>{{502, 1500}, {506, 3100}, {510, 3300}, {514, 3400}}[kind.cardKind];
        if (received()) {
            qryMaster["SELFENDORSE"] = kind.selfEndorse;
            qryMaster["REVRISK"] = 1900;
        }
        OldTotal = 0;
    }

    void qryMasterAfterEdit() override {
        TfrmCardParaClass::qryMasterAfterEdit();
        OldTotal = qryMaster["TOTAL"].AsFloat();
    }

    void qryMasterListAfterScroll() override {
        TfrmCardParaClass::qryMasterListAfterScroll();
        showBank();
    }

    void fillDates() {
        if (!qryMaster.editing())
            return;
        for (const auto& [empty, from] :
             {std::pair{"DUEDATE", "TRANSDATE"}, {"DUEOPSDATE", "DUEDATE"}, {"CURRDATE", "TRANSDATE"}})
            if (qryMaster[empty].IsNull())
                qryMaster[empty] = qryMaster[from].value();
    }

    void followAmount(Field& changed) {
        if (!qryMaster.editing() || OnAmount)
            return;
        const Override following(OnAmount, true);
        Iliskili3Alan(changed, changed.value(), qryMaster["TOTAL"], qryMaster["CURRTOTAL"], qryMaster["CURREXC"]);
    }

    /// Whether the bank holds the paper in its position, and so must be named.
    bool atBank() const {
        const int position = qryMaster["LASTPOSITION"].AsInteger();
        if (kind.cardKind == customerCheques.cardKind)
            return position == 1503 || position == 1504;
        return kind.cardKind == customerNotes.cardKind && position == 3303;
    }

    void showBank() {
        if (kind.cardKind != customerCheques.cardKind && kind.cardKind != customerNotes.cardKind)
            return;
        for (const char* edit : {"EDTBANKNO", "EDTBANKNAME"})
            get<Control>(edit).Visible = atBank();
    }

    // History

    struct History {
        int rows = 0, firstRoot = 0, firstRootId = 0;
    };

    History historyOf(int cheque) {
        const sql::Result rows = db().select("SELECT ROOT, ROOTID FROM CSTRANS WHERE" + CompanyCond() +
                                                 " AND CSID = :ID ORDER BY TRANSDATE, ITEMNO",
                                             cheque);
        History history{static_cast<int>(rows.rows.size())};
        if (!rows.rows.empty()) {
            history.firstRoot = rows.rows[0][0].toInt();
            history.firstRootId = rows.rows[0][1].toInt();
        }
        return history;
    }

    bool enteredHere(const History& history) {
        return history.firstRoot == kind.cardKind && history.firstRootId == masterKey().AsInteger();
    }

    void prepareSave() override {
        commit();
        if (kind.cardKind == customerCheques.cardKind && qryMaster["CASHID"].AsInteger() < 1)
            MessageAbort("Kasa Seçiniz");
        if (atBank() && qryMaster["BANKID"].AsInteger() < 1)
            MessageAbort("Banka Seçmek Zorundasınız");
        if (InEditMode || qryMaster.State() == dsEdit) {
            const History history = historyOf(masterKey().AsInteger());
            if (RoundTo(qryMaster["TOTAL"].AsFloat(), -2) != RoundTo(OldTotal, -2) &&
                !(history.rows == 1 && enteredHere(history)))
                MessageAbort("Çek Tutarını değiştiremezsiniz");
        }
        TfrmCardParaClass::prepareSave();
    }

    /// A paper entered here has one history row of this screen, which follows the card.
    void writeWithRecord() override {
        TfrmCardParaClass::writeWithRecord();
        const int cheque = masterKey().AsInteger();
        const History history = historyOf(cheque);
        if (history.rows > 1 || (history.rows == 1 && !enteredHere(history)))
            return;
        TupQuery row("SELECT * FROM CSTRANS WHERE" + CompanyCond() + " AND CSID = :ID", cheque);
        if (row.IsEmpty())
            row.Append();
        else
            row.Edit();
        KarsilikliAlanYaz(qryMaster, row);
        row["COMPANYID"] = session().CompanyId;
        row["CSID"] = cheque;
        row["ITEMNO"] = 1;
        row["ROOT"] = kind.cardKind;
        row["ROOTID"] = cheque;
        DNTableBeforePostEvent(row);
        row.Post();
    }

    void BTNSilClick() override {
        DetayKayitAc();
        const History history = historyOf(masterKey().AsInteger());
        if (history.rows > 0 && !enteredHere(history)) {
            MsgUyar("Kartın Kaynağı Burası Değil Kartı Kaynağından Geri Alınız ");
            return;
        }
        if (history.rows >= 2) {
            MsgUyar("Çek Hareket Görmüş Silemezsiniz");
            return;
        }
        TfrmCardParaClass::BTNSilClick();
    }

    void qryMasterBeforeDelete() override {
        TfrmCardParaClass::qryMasterBeforeDelete();
        db().execute("DELETE FROM CSTRANS WHERE" + CompanyCond() + " AND CSID = :ID", masterKey().AsInteger());
    }
};

// One screen a kind of paper, each opened by its own class name.
const RegisterFormAs registrations[] = {
    {"TfrmCekMus", [] { return std::make_unique<TfrmCekKartClass>(customerCheques); }},
    {"TfrmCekFirma", [] { return std::make_unique<TfrmCekKartClass>(ownCheques); }},
    {"TfrmSenMus", [] { return std::make_unique<TfrmCekKartClass>(customerNotes); }},
    {"TfrmSenFirma", [] { return std::make_unique<TfrmCekKartClass>(ownNotes); }},
};

} // namespace
} // namespace kavrel
