// The slips that move cheques and notes on from the position they hold: endorsed, sent to a bank, collected,
// returned, bounced, protested, paid.
#include "core/data/conditions.h"
#include "core/data/keys.h"
#include "core/data/standard_columns.h"
#include "core/lookups/lookup_fields.h"
#include "core/messages/dialogs.h"
#include "core/numbers/currency.h"
#include "core/numbers/rounding.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "documents/invoices/invoice_requests.h"
#include "finance/cheques/cheque_picker.h"
#include "finance/cheques/cheque_slip.h"
#include "finance/cheques/movement_postings.h"
#include "platform/data/formats.h"
#include "posting/cheques/cheque_rules.h"
#include "posting/cheques/last_place.h"
#include "posting/engine/undo.h"
#include "posting/vouchers/stored_documents.h"

namespace kavrel {
namespace {

using namespace movement_kind;

/// A kind of movement slip: the papers of one kind, and the kinds of movement that they may make.
struct MovementSlipKind {
    int root;
    const char* caption;
    int cardKind;
    int firstKind, lastKind;
    const char* kindList;   ///< the lookup of its kinds of movement
    const char* cardLookup; ///< the lookup of its papers
    const char* positions;  ///< the lookup of their positions
    const char* word;
    const char* noun;
};

constexpr MovementSlipKind customerChequeMoves{
    504, "Müşteri Çek Hareket Bordrosu", 502, 2300, 2399, "CSTRANSTYPECC", "CSIDCC", "LASTPOSITIONCC", "ÇEK", "Çek"};
constexpr MovementSlipKind ownChequeMoves{
    508, "Firma Çek Hareket Bordrosu", 506, 2400, 2499, "CSTRANSTYPECCO", "CSIDCCO", "LASTPOSITIONCCO", "ÇEK", "Çek"};
constexpr MovementSlipKind customerNoteMoves{
    512,    "Müşteri Senet Hareket Bordrosu", 510, 2500, 2599, "CSTRANSTYPECS", "CSIDCS", "LASTPOSITIONCS", "SENET",
    "Senet"};
constexpr MovementSlipKind ownNoteMoves{
    516,    "Firma Senet Hareket Bordrosu", 514, 2600, 2699, "CSTRANSTYPECSO", "CSIDCSO", "LASTPOSITIONCSO", "SENET",
    "Senet"};

bool askedWhenNotDue(int kind) {
    for (const int collecting : {2303, 2304, 2400, 2401, 2503, 2504, 2601})
        if (kind == collecting)
            return true;
    return false;
}

/// Moves papers of one kind, a line each, to the position of the slip's kind of movement.
class TfrmCekSenHarClass : public ChequeSlip {
public:
    explicit TfrmCekSenHarClass(const MovementSlipKind& kind) : ChequeSlip(kind.root, kind.word), kind(kind) {}

private:
    const MovementSlipKind& kind;
    TCSTRANSTYPE CSTRANSTYPE; ///< the rule of the header's kind of movement
    QString OldMasterCurr;
    QDateTime OldTransDate;
    bool OnLineRule = false;
    bool CekSecim = false; ///< lines are being added from the picker
    QList<int> CekNoList;  ///< the papers of the lines as the slip was saved before this edit
    QString CariDoviz;     ///< the currency of the account of the paper being valued

    int movementKind() const { return qryMaster["TRANSTYPE"].AsInteger(); }
    /// Only a paper endorsed to an account adds to its risk.
    bool checksCreditRisk() const override { return movementKind() == CustomerChequeEndorsed; }
    AverageDays averageDays() const override { return AverageDays::HalvesToEven; }

    void define() override {
        defineSlip(kind.caption, "VE_CSRECEIPTTRANS");
        qryMasterList.sql("SELECT * FROM VE_CSRECEIPTTRANS WHERE" + CompanyPeriodCond() +
                          QString(" AND TRANSTYPE >= %1 AND TRANSTYPE <= %2").arg(kind.firstKind).arg(kind.lastKind));
        insertBefore(get<Control>("EDTTRANSDATE"), Choice{"TRANSTYPE", "Tip"}.required().named("EDTTRANSTYPE"));
        qryMaster["TRANSTYPE"].LookupKeyFields = kind.kindList;
        group("Hareket Bilgileri", Lookup{"ACTNO", "Cari No"}.named("EDTACTNO"),
              Lookup{"ACTNAME", "Cari Adı"}.named("EDTACTNAME"), Lookup{"CASHNO", "Kasa No"}.named("EDTCASHNO"),
              Lookup{"CASHNAME", "Kasa Adı"}.named("EDTCASHNAME"), Lookup{"BANKNO", "Banka No"}.named("EDTBANKNO"),
              Lookup{"BANKNAME", "Banka Adı"}.named("EDTBANKNAME"),
              Number{"PARTCOUNT", "Taksit Sayısı"}.named("EDTPARTCOUNT"));
        list({Column{"TRANSTYPE", "Tip"}.choice()});
        defineLines();

        qryMaster["TRANSTYPE"].OnChange += [this] { kindChanged(); };
        qryMaster["TRANSDATE"].OnChange += [this] { redated(); };
        qryMaster["CURREXC"].OnChange += [this] { spreadRate(); };
        for (const char* card : {"ACT", "CASH", "BANK"})
            qryMaster[QString(card) + "ID"].OnChange += [this, card] { takeCurrencyOf(card); };
        qryMaster["BANKID"].OnChange += [this] {
            if (linesAreTyped())
                takeTheBankThatHoldsThePapers();
        };
        tmpDetail.BeforeDelete += [this] {
            if (!OnLoadTmp && qryMaster.editing() && !InKaydet && Silinmez())
                throw Abort();
        };
    }

    void defineLines() {
        const QString noun = kind.noun;
        lines({Column{"ITEMNO", "Sıra No"}.readOnly().hidden(), Column{"CSID", noun + " Ref."}.readOnly().hidden(),
               Column{"CSNO", noun + " No"}.lookup().onButton([this] { pickPapers(); }).width(12),
               Column{"BANKCHEQUENO", "Banka " + noun + " No"}.onButton([this] { pickPapers(); }).width(12),
               Column{"DUEDATE", "Vade"}.readOnly().width(11),
               Column{"LASTPOSITION", "Pozisyonu"}.choice().readOnly().width(12),
               Column{"CSCURRCODE", noun + " Döviz Kodu"}.readOnly().width(7),
               Column{"CSCURRTOTAL", noun + " Döviz Tutarı"}.readOnly().width(12),
               Column{"CURREXC", "Döviz Kuru"}.width(9), Column{"TOTAL", "Tutar", Footer::Sum}.width(13),
               Column{"BANKNAME", "Banka Adı"}.readOnly().width(14), Column{"DESCRIPTION", "Açıklama"}.width(18)});
        declareLookup(tmpDetail, "CSID", {{"CSNO", "CSNO"}, {"BANKCHEQUENO", "BANKCHEQUENO"}}, kind.cardLookup);
        tmpDetail["LASTPOSITION"].LookupKeyFields = kind.positions;
        tmpDetail["CSID"].OnChange += [this] { cardChosen(); };
        tmpDetail["CURREXC"].OnChange += [this] {
            if (linesAreTyped() && !OnLineRule && tmpDetail.editing())
                tmpDetail["TOTAL"] = RoundTo(tmpDetail["CSCURRTOTAL"].AsFloat() * tmpDetail["CURREXC"].AsFloat(), -2);
        };
    }

    // The kind of movement

    /// Loads the rule of the header's kind, and shows the cards that it asks for.
    void TransTypeAyarla() {
        ReadCSEntDetail(movementKind(), CSTRANSTYPE);
        const std::tuple<const char*, bool> cards[] = {
            {"ACT", CSTRANSTYPE.ACTVISIBLE}, {"CASH", CSTRANSTYPE.CASHVISIBLE}, {"BANK", CSTRANSTYPE.BANKVISIBLE}};
        for (const auto& [card, shown] : cards) {
            for (const char* part : {"NO", "NAME"})
                get<Control>(QString("EDT") + card + part).Visible = shown;
            Field& id = qryMaster[QString(card) + "ID"];
            id.Required = shown;
            if (!shown && qryMaster.editing() && id.AsInteger() != 0)
                id = 0;
        }
        const bool instalments = movementKind() == ChequeByCard || movementKind() == NoteByCard;
        get<Control>("EDTPARTCOUNT").Visible = instalments;
        if (!instalments && qryMaster.editing() && qryMaster["PARTCOUNT"].AsInteger() != 0)
            qryMaster["PARTCOUNT"] = 0;
        QStringList admitted{"-1"};
        for (const int position : CSTRANSTYPE.positions())
            admitted << QString::number(position);
        // The picker offers only the papers that the movement may take.
        for (const char* field : {"CSNO", "BANKCHEQUENO", "CSID"})
            tmpDetail[field].Origin = "LASTPOSITION IN (" + admitted.join(", ") + ")";
        DBGDetailBand.column("TOTAL").Editing = movementKind() == NoteCollectedInCash;
    }

    void kindChanged() {
        if (OnLoadTmp)
            return;
        TransTypeAyarla();
        if (linesAreTyped())
            takeTheBankThatHoldsThePapers();
    }

    /// A paper sent for collection is still a paper until the bank has collected it: it goes to the bank's account
    /// of papers in collection, not to the deposit account that the header may name.
    void takeTheBankThatHoldsThePapers() {
        const int bank = qryMaster["BANKID"].AsInteger(), taken = bankThatHoldsThePapers(movementKind(), bank);
        if (taken != bank)
            qryMaster["BANKID"] = taken;
    }

    void refuseBankThatCannotHoldThePapers() {
        takeTheBankThatHoldsThePapers();
        if (const QString why = whyBankCannotHoldThePapers(movementKind(), qryMaster["BANKID"].AsInteger(), KartName);
            !why.isEmpty())
            refuseAt(qryMaster["BANKID"], why);
    }

    void qryMasterAfterInsert() override {
        ChequeSlip::qryMasterAfterInsert();
        qryMaster["TRANSTYPE"] = 0;
        qryMaster["CURRCODE"] = session().SystemDoviz;
        qryMaster["CURREXC"] = 1;
        qryMaster["CURRDATE"] = qryMaster["TRANSDATE"];
        OldMasterCurr.clear();
        OldTransDate = {};
        CekNoList.clear();
        TransTypeAyarla();
    }

    void qryMasterAfterEdit() override {
        ChequeSlip::qryMasterAfterEdit();
        OldMasterCurr = qryMaster["CURRCODE"].AsString();
        OldTransDate = qryMaster["TRANSDATE"].AsDateTime();
        CekNoList.clear();
        for (int row = 0; row < tmpDetail.rowCount(); ++row)
            CekNoList << tmpDetail.valueAt(row, tmpDetail["CSID"]).toInt();
        TransTypeAyarla();
    }

    void qryMasterListAfterScroll() override {
        ChequeSlip::qryMasterListAfterScroll();
        if (!qryMaster.IsEmpty())
            ReadCSEntDetail(movementKind(), CSTRANSTYPE);
    }

    void takeCurrencyOf(const QString& card) {
        const int id = qryMaster[card + "ID"].AsInteger();
        if (!linesAreTyped() || id == 0)
            return;
        const QString currency =
            db().scalar("SELECT CURRCODE FROM " + card + " WHERE" + CompanyCond() + " AND " + card + "ID = :ID", id)
                .toString()
                .trimmed();
        if (currency.isEmpty() || currency == qryMaster["CURRCODE"].AsString())
            return;
        qryMaster["CURRCODE"] = currency;
        qryMaster["CURREXC"] =
            isLocalCurrency(currency) ? 1.0 : storedRate(qryMaster["CURRDATE"].AsDateTime(), currency);
    }

    /// Lines in the header's former currency take its rate.
    void spreadRate() {
        if (!linesAreTyped())
            return;
        const Override following(OnLineRule, true);
        tmpDetail.forEach([&] {
            if (tmpDetail["CSCURRCODE"].AsString() != OldMasterCurr)
                return;
            tmpDetail.Edit();
            tmpDetail["CURRDATE"] = qryMaster["CURRDATE"];
            tmpDetail["CURREXC"] = qryMaster["CURREXC"];
            tmpDetail["TOTAL"] = RoundTo(tmpDetail["CSCURRTOTAL"].AsFloat() * qryMaster["CURREXC"].AsFloat(), -2);
            tmpDetail.Post();
        });
        OldMasterCurr = qryMaster["CURRCODE"].AsString();
    }

    // The lines

    void tmpDetailBeforeInsert() override {
        if (qryMaster.editing() && !OnLoadTmp && movementKind() == 0) {
            MsgUyar("Tip Seçiniz");
            throw Abort();
        }
        ChequeSlip::tmpDetailBeforeInsert();
    }

    /// Why the paper may not make this movement on the slip's date; empty when it may.
    QString whyNotMoved(int cheque, const QString& number) {
        const QString paper = number.isEmpty() ? QString() : number + " Nolu " + KartName + ": ";
        const int later =
            db().scalar("SELECT COUNT(*) FROM CSTRANS WHERE" + CompanyCond() +
                            " AND CSID = :ID AND TRANSDATE > :DATE AND NOT (ROOT = :ROOT AND ROOTID = :RID)",
                        cheque, qryMaster["TRANSDATE"].value(), kind.root, masterKey().AsInteger())
                .toInt();
        if (later > 0)
            return paper + "Çekin İleri Tarihlerde İşlemleri Var İşlem Yapamazsınız";
        const int position =
            lastPlaceOf(qryMaster, kind.root, cheque, "POZİSYON", ExcludedDocument{kind.root, masterKey().AsInteger()});
        if (!CSTRANSTYPE.admits(position))
            return paper + "Pozisyon uygun değil";
        return {};
    }

    /// Whether the paper may make this movement on the slip's date; says why not.
    bool mayMove(int cheque, const QString& number) {
        const QString why = whyNotMoved(cheque, number);
        if (!why.isEmpty())
            MsgUyar(why);
        return why.isEmpty();
    }

    void cardChosen() {
        const int cheque = tmpDetail["CSID"].AsInteger();
        if (!linesAreTyped() || OnLineRule || !tmpDetail.editing() || cheque == 0)
            return;
        const Override following(OnLineRule, true);
        if (!mayMove(cheque, {})) {
            tmpDetail["CSID"] = 0;
            return;
        }
        const TupQuery card("SELECT * FROM VE_CS WHERE" + CompanyCond() + " AND CSID = :ID", cheque);
        const std::pair<const char*, const char*> taken[] = {
            {"CSNO", "CSNO"},           {"BANKCHEQUENO", "BANKCHEQUENO"},
            {"DUEDATE", "DUEDATE"},     {"LASTPOSITION", "LASTPOSITION"},
            {"CSCURRCODE", "CURRCODE"}, {"CSCURRTOTAL", "CURRTOTAL"},
            {"CSCURREXC", "CURREXC"},   {"CSCURRDATE", "CURRDATE"},
            {"CSTOTAL", "TOTAL"},       {"BANKNAME", "BANKNAME"},
            {"ACTID", "ACTID"}};
        for (const auto& [line, column] : taken)
            if (tmpDetail.has(line))
                tmpDetail[line] = card[column].value();
        const QString currency = card["CURRCODE"].AsString();
        tmpDetail["CURRDATE"] = QDateTime(ServerDate(), QTime());
        const double rate = isLocalCurrency(currency) ? 1.0 : storedRate(tmpDetail["CURRDATE"].AsDateTime(), currency);
        tmpDetail["CURREXC"] = rate;
        tmpDetail["TOTAL"] = RoundTo(card["CURRTOTAL"].AsFloat() * rate, -2);
        const QDate due = card["DUEDATE"].AsDateTime().date();
        if (!CekSecim && askedWhenNotDue(movementKind()) && due > qryMaster["TRANSDATE"].AsDateTime().date() &&
            !MsgSor(QString("Bu %1 in Vadesi Gelmemiş Eminmisiniz?").arg(KartName))) {
            tmpDetail["CSID"] = 0;
            return;
        }
    }

    // The exchange difference

    void afterSaveCommitted() override {
        ChequeSlip::afterSaveCommitted();
        if (!OnDelete)
            guarded([this] { KurFarkiOlustur(); });
    }

    /// A paper in the system currency, collected for an account kept in another, leaves the account with the
    /// difference between the rates of its entry and of its collection. Each paper is offered its invoice once: when
    /// it comes onto the slip, not again when the slip is edited.
    void KurFarkiOlustur() {
        const int kind = movementKind();
        if (kind != 2303 && kind != 2304 && kind != 2503 && kind != 2504 && kind != 2313)
            return;
        const QDateTime slipDate = qryMaster["TRANSDATE"].AsDateTime();
        for (int row = 0; row < tmpDetail.rowCount(); ++row) {
            const int cheque = tmpDetail.valueAt(row, tmpDetail["CSID"]).toInt();
            if (CekNoList.contains(cheque))
                continue;
            const QString card = QString::number(cheque);
            CariDoviz =
                db().scalar("SELECT CURRCODE FROM ACT WHERE" + CompanyCond() +
                            " AND ACTID = (SELECT ACTID FROM CS WHERE" + CompanyCond() + " AND CSID = " + card + ")")
                    .toString()
                    .trimmed();
            if (CariDoviz.isEmpty() || isLocalCurrency(CariDoviz) ||
                !isLocalCurrency(tmpDetail.valueAt(row, tmpDetail["CSCURRCODE"]).toString()))
                continue;
            double oldRate =
                db().scalar("SELECT B.CURREXC FROM CSTRANS A, CSRECEIPT B WHERE A.COMPANYID = B.COMPANYID AND" +
                            AliasCompanyCond("A") +
                            " AND A.ROOT = B.TRANSTYPE AND A.ROOTID = B.RECEIPTID AND B.TRANSTYPE = 503"
                            " AND A.CSID = " +
                            card)
                    .toDouble();
            if (oldRate == 0)
                oldRate = storedRate(
                    db().scalar("SELECT TRANSDATE FROM CS WHERE" + CompanyCond() + " AND CSID = " + card).toDateTime(),
                    CariDoviz);
            const double newRate = storedRate(slipDate, CariDoviz);
            if (oldRate <= 0 || newRate <= 0 || oldRate == newRate)
                continue;
            const double total = tmpDetail.valueAt(row, tmpDetail["TOTAL"]).toDouble();
            const double difference = newRate * (total / oldRate - total / newRate);
            // The invoice is of whole kuruş: a difference that rounds to none leaves nothing to invoice or to ask.
            const double amount = MyRound(difference, RoundToKurus);
            if (amount == 0)
                continue;
            if (!MsgSor(QString("%1 Kur Farkı Oluştu. ").arg(formatNumber(difference, "###,###.00")) + "\r\n" +
                        "Kur Farkı Faturası Kesilsinmi"))
                continue;
            FaturaOlustur(difference > 0 ? 101 : 201,
                          tmpDetail.valueAt(row, tmpDetail["BANKCHEQUENO"]).toString() + " - Banka Çek Nolu Kayıt",
                          amount, cheque, newRate);
        }
    }

    void FaturaOlustur(int invoiceKind, const QString& description, double amount, int cheque, double rate) {
        startInvoice(
            {.kind = invoiceKind,
             .accountId = db().scalar("SELECT ACTID FROM CS WHERE" + CompanyCond() + " AND CSID = :ID", cheque).toInt(),
             .description = description,
             .lineDescription = "Kur Farkı Faturası",
             .rate = rate,
             .amount = amount});
    }

    /// Offers the papers that stand where the kind of movement takes them from and are not on the slip yet, and puts
    /// the ticked ones on lines of their own.
    void pickPapers() {
        if (!linesAreTyped())
            return;
        if (movementKind() == 0) {
            MsgUyar("Tip Seçiniz");
            return;
        }
        tmpDetail.Cancel();
        QStringList positions;
        for (const int position : CSTRANSTYPE.positions())
            positions << " LASTPOSITION = " + QString::number(position);
        QStringList onSlip{"0"};
        for (int row = 0; row < tmpDetail.rowCount(); ++row)
            onSlip << QString::number(tmpDetail.valueAt(row, tmpDetail["CSID"]).toInt());
        const QString sql = "SELECT * FROM VE_CS WHERE (" + (positions.isEmpty() ? "1 = 0" : positions.join(" OR ")) +
                            ") AND" + CompanyCond() + " AND CSTYPE = " + QString::number(kind.cardKind) +
                            " AND CSID NOT IN (" + onSlip.join(", ") + ") ORDER BY DUEDATE, CSNO";
        const Owned<> form = makeForm("TfrmCekSenetSecim", this);
        auto& picker = dynamic_cast<TfrmCekSenetSecim&>(*form);
        if (kind.cardKind == 510 || kind.cardKind == 514)
            picker.forNotes();
        picker.KartName = KartName;
        picker.Listele(sql, qryMaster["TRANSDATE"].AsDateTime(), movementKind());
        if (picker.ShowModal() != mrOk)
            return;
        const Override picking(CekSecim, true);
        for (const DataSet& paper : picker.tmpSecilen) {
            try {
                tmpDetail.Append();
                tmpDetail["CSID"] = paper["CSID"].value();
                tmpDetail.Post();
            } catch (const Abort&) {
                tmpDetail.Cancel();
            }
        }
    }

    void tmpDetailBeforePost() override {
        if (!OnLoadTmp && qryMaster.editing()) {
            if (tmpDetail["CSID"].AsInteger() == 0) {
                tmpDetail.Cancel();
                throw Abort();
            }
            if (isLocalCurrency(tmpDetail["CSCURRCODE"].AsString()) && tmpDetail["CURREXC"].AsFloat() != 1) {
                tmpDetail["CURREXC"] = 1;
                MsgUyar("Çek " + session().SystemDoviz + " Çeki olduğu için Döviz Kuru 1 Yapıldı");
            }
            if (movementKind() == NoteCollectedInCash && isLocalCurrency(tmpDetail["CSCURRCODE"].AsString()))
                limitPartialPayment();
            refuseAmountBelowOneKurus();
        }
        ChequeSlip::tmpDetailBeforePost();
    }

    /// A note is paid in part up to what is left of it.
    void limitPartialPayment() {
        const double left = RoundTo(
            tmpDetail["CSCURREXC"].AsFloat() * tmpDetail["CSCURRTOTAL"].AsFloat() -
                MovementPostings::partialPayments(tmpDetail["CSID"].AsInteger(), kind.root, masterKey().AsInteger()),
            -2);
        if (tmpDetail["TOTAL"].AsFloat() <= left)
            return;
        tmpDetail["TOTAL"] = left;
        MsgUyar("Kalan Ödeme Tutarından Büyük Tutar Girdiniz\r\n" +
                QString("Tutar : %1 Olarak Değiştirildi.").arg(formatNumber(left, "###,###.00")));
        throw Abort();
    }

    // Moved papers

    /// The paper of the current line has moved on since this slip, and the user may not change that.
    bool Silinmez() {
        if (mayChangeMovedPapers())
            return false;
        const int cheque = tmpDetail["CSID"].AsInteger();
        int expected = CSTRANSTYPE.LastPosition;
        const bool partial = movementKind() == NoteCollectedInCash &&
                             RoundTo(tmpDetail["CSCURRTOTAL"].AsFloat() * tmpDetail["CURREXC"].AsFloat(), -2) !=
                                 RoundTo(tmpDetail["TOTAL"].AsFloat(), -2);
        if (partial && MovementPostings::partialPayments(cheque) <
                           RoundTo(tmpDetail["CSCURRTOTAL"].AsFloat() * tmpDetail["CURREXC"].AsFloat(), -2))
            expected = lastPlaceOf(qryMaster, kind.root, cheque, "POZİSYON",
                                   ExcludedDocument{kind.root, masterKey().AsInteger()});
        const int now =
            db().scalar("SELECT LASTPOSITION FROM CS WHERE" + CompanyCond() + " AND CSID = :ID", cheque).toInt();
        if (now <= 0 || now == expected)
            return false;
        MsgUyar(
            QString("%1 Nolu %2 Hareket Görmüş Bordroyu Silemezsiniz!").arg(tmpDetail["CSNO"].AsString(), KartName));
        return true;
    }

    /// A later slip of this kind has moved the paper of the current line.
    bool movedByLaterSlip() {
        const sql::Result slips = db().select("SELECT ROOTID FROM CSTRANS WHERE" + CompanyCond() +
                                                  " AND CSID = :ID AND ROOT = :ROOT ORDER BY ROOTID",
                                              tmpDetail["CSID"].AsInteger(), kind.root);
        const int own = masterKey().AsInteger();
        for (size_t row = 0; row < slips.rows.size(); ++row)
            if (slips.rows[row][0].toInt() == own)
                return row + 1 < slips.rows.size() && slips.rows[row + 1][0].toInt() != own;
        return false;
    }

    bool anyLineRefuses(bool laterSlips, const char* message) {
        bool refused = false;
        tmpDetail.forEach([&] {
            if (refused)
                return;
            if (Silinmez())
                refused = true;
            else if (laterSlips && movedByLaterSlip()) {
                MsgUyar(QString(message).arg(tmpDetail["CSNO"].AsString(), KartName));
                refused = true;
            }
        });
        return refused;
    }

    void BTNDuzeltClick() override {
        DetayKayitAc();
        ReadCSEntDetail(movementKind(), CSTRANSTYPE);
        if (anyLineRefuses(false, ""))
            return;
        ChequeSlip::BTNDuzeltClick();
    }

    void BTNSilClick() override {
        DetayKayitAc();
        ReadCSEntDetail(movementKind(), CSTRANSTYPE);
        if (anyLineRefuses(true, "%1 Nolu %2 Hareket Görmüş Bordroyu Silemezsiniz!"))
            return;
        ChequeSlip::BTNSilClick();
    }

    void redated() {
        if (OnLoadTmp || !qryMaster.editing() || masterKey().AsInteger() <= 0 || !OldTransDate.isValid() ||
            qryMaster["TRANSDATE"].AsDateTime() == OldTransDate)
            return;
        if (anyLineRefuses(true, "%1 Nolu %2 Hareket Görmüş Değiştiremezsiniz!"))
            qryMaster["TRANSDATE"] = OldTransDate;
    }

    // Saving

    void prepareSave() override {
        commit();
        Kaydet(tmpDetail);
        TransTypeAyarla();
        sumLines();
        if (movementKind() == 0)
            MessageAbort("Tip Seçiniz");
        const std::tuple<const char*, bool, const char*> cards[] = {
            {"ACTID", CSTRANSTYPE.ACTVISIBLE, "Cari Seçiniz"},
            {"CASHID", CSTRANSTYPE.CASHVISIBLE, "Kasa Seçiniz"},
            {"BANKID", CSTRANSTYPE.BANKVISIBLE, "Banka Seçmek Zorundasınız"}};
        for (const auto& [field, asked, message] : cards)
            if (asked && qryMaster[field].AsInteger() < 1)
                MessageAbort(message);
        refuseBankThatCannotHoldThePapers();
        ChequeSlip::prepareSave();
    }

    // The papers' rules, which refuse a paper that another workstation moved since its line was typed, are the
    // kind's (movement_rules.cpp).

    void deleteRecord() override { withdrawSlip(); }

    bool makeVoucher() override { return chequeVouchers->CSHareketMuhasebe(Root, TopluIslem); }
};

// One screen a kind of paper, each opened by its own class name.
const RegisterFormAs registrations[] = {
    {"TfrmCekMusHar", [] { return std::make_unique<TfrmCekSenHarClass>(customerChequeMoves); }},
    {"TfrmCekFirHar", [] { return std::make_unique<TfrmCekSenHarClass>(ownChequeMoves); }},
    {"TfrmSenMusHar", [] { return std::make_unique<TfrmCekSenHarClass>(customerNoteMoves); }},
    {"TfrmSenFirmaHar", [] { return std::make_unique<TfrmCekSenHarClass>(ownNoteMoves); }},
};

} // namespace
} // namespace kavrel
