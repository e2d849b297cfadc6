// The slips that bring cheques and notes in from customers, or give the company's own out to suppliers.
#include "core/data/conditions.h"
#include "core/data/field_copy.h"
#include "core/data/keys.h"
#include "core/data/number_series.h"
#include "core/data/standard_columns.h"
#include "core/lookups/lookup_fields.h"
#include "core/messages/dialogs.h"
#include "core/numbers/currency.h"
#include "core/numbers/rounding.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "documents/items/item_ports.h"
#include "documents/plans/payment_plan.h"
#include "finance/cheques/cheque_slip.h"
#include "finance/cheques/sequential_entry.h"
#include "forms/base/record_names.h"
#include "posting/engine/posting_engine.h"
#include "posting/engine/undo.h"
#include "posting/vouchers/stored_documents.h"

namespace kavrel {
namespace {

/// A kind of entry or issue slip.
struct EntryKind {
    int root;
    const char* caption;
    int cardKind;      ///< CSTYPE of its papers
    int position;      ///< that a new paper takes
    const char* party; ///< the card that holds the papers: "CASH" or "BANK"
    const char* word;  ///< "ÇEK" or "SENET"
    const char* noun;  ///< in captions
    int selfEndorse;   ///< of a new line
    const char* defaultCash;
    const char* source; ///< what the slip does, in descriptions and captions
};

constexpr EntryKind customerCheques{
    503, "Müşteri Çek Giriş Bordrosu", 502, 1500, "CASH", "ÇEK", "Çek", 1600, "CASHID_503", "Çek Girişi"};
constexpr EntryKind ownCheques{507, "Firma Çek Çıkış Bordrosu", 506, 3100, "BANK", "ÇEK", "Çek", 1600, "", "Çek Çıkış"};
constexpr EntryKind customerNotes{
    511, "Müşteri Senet Giriş Bordrosu", 510, 3300, "CASH", "SENET", "Senet", 3200, "CASHID_511"};
constexpr EntryKind ownNotes{515,          "Firma Senet Çıkış Bordrosu", 514, 3400, "CASH", "SENET", "Senet", 1600, "",
                             "Senet Çıkış"};

constexpr int LowestRisk = 1900;

bool hasMoved(int chequeId) {
    return chequeId > 0 &&
           db().scalar("SELECT COUNT(*) FROM CSTRANS WHERE" + CompanyCond() + " AND CSID = :ID", chequeId).toInt() >= 2;
}

/// Brings papers in, or gives them out; each line is one paper, whose card the save makes.
class TfrmCekSenetGirBrdClass : public ChequeSlip {
public:
    explicit TfrmCekSenetGirBrdClass(const EntryKind& kind) : ChequeSlip(kind.root, kind.word), kind(kind) {}

private:
    const EntryKind& kind;
    bool receives() const { return kind.cardKind == 502 || kind.cardKind == 510; }
    bool OnLineRule = false;

    void define() override {
        defineSlip(kind.caption, "VE_CSRECEIPT");
        get<Control>("EDTTRANSDATE").Caption = "Tarih/Evk.No";
        qryMasterList.sql("SELECT * FROM VE_CSRECEIPT WHERE" + CompanyPeriodCond() +
                          " AND TRANSTYPE = " + QString::number(kind.root));
        const bool byBank = QString(kind.party) == "BANK";
        group(receives() ? "Müşteri Bilgileri" : "Satıcı Bilgileri", Lookup{"ACTNO", "Cari No"}.required(),
              Lookup{"ACTNAME", "Cari Adı"},
              byBank ? Lookup{"BANKNO", "Banka No"}.required() : Lookup{"CASHNO", "Kasa No"}.required(),
              byBank ? Lookup{"BANKNAME", "Banka Adı"} : Lookup{"CASHNAME", "Kasa Adı"});
        group(otherGroup, Number{"INTERESTRATE", "Faiz Oranı"});
        list({{"ACTNO", "Cari No"}, Column{"ACTNAME", "Cari Adı"}.width(30)});
        defineLines();
        qryMaster["TRANSDATE"].OnChange += [this] { redateLines(); };
        qryMaster["CURREXC"].OnChange += [this] { spreadRate(); };
        qryMaster["CURRCODE"].OnChange += [this] {
            if (linesAreTyped() && isLocalCurrency(qryMaster["CURRCODE"].AsString()))
                qryMaster["CURREXC"] = 1;
        };
        tmpDetail.BeforeEdit += [this] { refuseMovedLine(false); };
        pmIslemler.item("miSiraliGiris", QString("Sıralı ") + kind.source, [this] { miSiraliGirisClick(); });
        pmIslemler.item("miSonNoGetir", "Son No Getir", [this] { miSonNoGetirClick(); });
        tmpDetail.BeforeDelete += [this] { refuseMovedLine(true); };
    }

    void defineLines() {
        const QString noun = kind.noun, possessive = noun == "Çek" ? "Çekin" : "Senetin";
        lines({Column{"ITEMNO", "Sıra No"}.readOnly().hidden(), Column{"CSID", noun + " Ref."}.readOnly().hidden(),
               Column{"CSNO", noun + " No"}.width(12), Column{"BANKCHEQUENO", "Banka " + noun + " No"}.width(15),
               Column{"DUEDATE", "Vade"}.width(11), Column{"DUEDAY", "Vade Gün"}.width(9),
               Column{"TOTAL", "Tutar", Footer::Sum}.width(13),
               Column{"CURRCODE", possessive + " Dövizi"}.choice().width(12),
               Column{"CURREXC", possessive + " Döviz Kuru"}.width(18),
               Column{"CURRTOTAL", possessive + " Döviz Tutarı"}.width(19)});
        if (kind.root == customerCheques.root)
            lines({Column{"KESIDECI", "Keşideci"}.width(18), Column{"IBANNO", "Iban No"}.hidden()});
        if (kind.root == ownCheques.root) {
            lines({Column{"CSBOOKID", "Çek Defteri"}.lookup().width(10)}, "CSNO");
            declareLookup(tmpDetail, "CSBOOKID");
            tmpDetail["CSBOOKID"].OnChange += [this] { takeFromChequeBook(); };
        }
        lines({Column{"BANKNAME", "Banka Adı"}.width(14), Column{"BANKBRANCH", "Banka Şube"}.width(10),
               Column{"BANKCITY", "Banka Şehir"}.hidden(), Column{"BANKBILLNO", "Banka Hesap No"}.hidden(),
               Column{"ACTIDENDORSE", "Cirocu Ref"}.hidden(), Column{"NAMEENDORSE", "Ciro Eden"}.hidden(),
               Column{"TAXNOENDORSE", "Ciro Eden Vergi No"}.hidden(),
               Column{"SELFENDORSE", "Kendi/Ciro"}.choice().width(10),
               Column{"REVRISK", "Tahsil Riski"}.choice().width(9), Column{"DUEOPSDATE", "Opsiyon Tarihi"}.hidden(),
               Column{"DESCRIPTION", "Açıklama"}.width(18)});
        tmpDetail["SELFENDORSE"].LookupKeyFields =
            kind.cardKind == customerNotes.cardKind ? "SELFENDORSESEN" : "SELFENDORSE";
        tmpDetail["REVRISK"].LookupKeyFields = "REVRISK";
        tmpDetail["CSID"].Required = false;
        tmpDetail["CSNO"].Required = false;
        for (const char* amount : {"TOTAL", "CURRTOTAL", "CURREXC"})
            tmpDetail[amount].OnChange += [this](Field& changed) { followAmount(changed); };
        tmpDetail["DUEDATE"].OnChange += [this] { followDueDate(); };
        tmpDetail["DUEDAY"].OnChange += [this] { followDueDays(); };
    }

    // Filling the lines

    void MainPopupMenuOnPopup() override {
        ChequeSlip::MainPopupMenuOnPopup();
        const bool onLines = currentView() == &DBGDetailBand;
        showMenuItem("miSiraliGiris", onLines);
        enableMenuItem("miSiraliGiris", qryMaster.editing());
        showMenuItem("miSonNoGetir", onLines && qryMaster.editing());
    }

    void miSiraliGirisClick() {
        if (!qryMaster.editing())
            return;
        enterPapersInSequence(tmpDetail, qryMaster["TRANSDATE"].AsDateTime().date(), QString("Sıralı ") + kind.source,
                              Tag);
    }

    void miSonNoGetirClick() {
        if (!qryMaster.editing() || tmpDetail.IsEmpty())
            return;
        if (!tmpDetail.editing())
            tmpDetail.Edit();
        tmpDetail["CSNO"] = GetKartLastNoNoLength("CS", "CSTYPE = " + QString::number(kind.cardKind), "CSNO",
                                                  tmpDetail["CSNO"].AsString());
    }

    // The header

    void qryMasterAfterInsert() override {
        ChequeSlip::qryMasterAfterInsert();
        qryMaster["TRANSTYPE"] = kind.root;
        qryMaster["CURRCODE"] = session().SystemDoviz;
        qryMaster["CURREXC"] = 1;
        qryMaster["CURRDATE"] = qryMaster["TRANSDATE"];
        if (const int cash = *kind.defaultCash ? GetSysParam(kind.defaultCash).trimmed().toInt() : 0; cash > 0)
            qryMaster["CASHID"] = cash;
    }

    void redateLines() {
        if (!linesAreTyped())
            return;
        const QDate date = qryMaster["TRANSDATE"].AsDateTime().date();
        const Override following(OnLineRule, true);
        tmpDetail.forEach([&] {
            if (!tmpDetail["DUEDATE"].IsNull()) {
                tmpDetail.Edit();
                tmpDetail["DUEDAY"] = date.daysTo(tmpDetail["DUEDATE"].AsDateTime().date());
                tmpDetail.Post();
            }
        });
    }

    /// Every line takes the header's currency and rate.
    void spreadRate() {
        if (!linesAreTyped() || tmpDetail.IsEmpty())
            return;
        if (tmpDetail.editing() && tmpDetail["TOTAL"].AsFloat() == 0)
            tmpDetail.Cancel();
        const double rate = qryMaster["CURREXC"].AsFloat();
        const Override following(OnLineRule, true);
        tmpDetail.forEach([&] {
            tmpDetail.Edit();
            tmpDetail["CURRCODE"] = qryMaster["CURRCODE"];
            tmpDetail["CURRDATE"] = qryMaster["CURRDATE"];
            tmpDetail["CURREXC"] = rate;
            tmpDetail["TOTAL"] = SimpleRoundTo(tmpDetail["CURRTOTAL"].AsFloat() * rate, -2);
            tmpDetail.Post();
        });
    }

    // The lines

    void tmpDetailAfterInsert() override {
        ChequeSlip::tmpDetailAfterInsert();
        if (!linesAreTyped() || !tmpDetail.editing())
            return;
        const Override following(OnLineRule, true);
        tmpDetail["DUEDATE"] = tmpDetail["DUEOPSDATE"] = qryMaster["TRANSDATE"];
        tmpDetail["DUEDAY"] = 0;
        tmpDetail["SELFENDORSE"] = kind.selfEndorse;
        tmpDetail["REVRISK"] = LowestRisk;
        tmpDetail["CURRCODE"] = qryMaster["CURRCODE"];
        tmpDetail["CURRDATE"] = qryMaster["CURRDATE"];
        tmpDetail["CURREXC"] = isLocalCurrency(qryMaster["CURRCODE"].AsString()) ? 1.0 : qryMaster["CURREXC"].AsFloat();
    }

    /// The next cheque of the book: its bank, its printed serial, which the book keeps at once, and its number.
    void takeFromChequeBook() {
        const int book = tmpDetail["CSBOOKID"].AsInteger();
        if (OnLoadTmp || book <= 0 || !tmpDetail.editing())
            return;
        const TupQuery data("SELECT CSBOOKNO, BANKNAME, BANKBRANCH, BANKCITY, BANKBILLNO, BANKCHEQUENO FROM VE_CSBOOK "
                            "WHERE" +
                                CompanyCond() + " AND CSBOOKID = :ID",
                            book);
        if (data.IsEmpty())
            return;
        const QString serial = nextSerialNumber(data["BANKCHEQUENO"].AsString().trimmed());
        db().execute("UPDATE CSBOOK SET BANKCHEQUENO = :SERIAL WHERE" + CompanyCond() + " AND CSBOOKID = :ID", serial,
                     book);
        tmpDetail["BANKCHEQUENO"] = serial;
        for (const char* column : {"BANKNAME", "BANKBRANCH", "BANKCITY", "BANKBILLNO"})
            tmpDetail[column] = data[column].value();
        tmpDetail["CSNO"] = incrementedNumber(data["CSBOOKNO"].AsString().trimmed());
    }

    void followAmount(Field& changed) {
        if (!linesAreTyped() || OnLineRule || !tmpDetail.editing())
            return;
        const Override following(OnLineRule, true);
        Iliskili3Alan(changed, changed.value(), tmpDetail["TOTAL"], tmpDetail["CURRTOTAL"], tmpDetail["CURREXC"]);
        tmpDetail["TOTAL"] = SimpleRoundTo(tmpDetail["TOTAL"].AsFloat(), -2);
    }

    void followDueDate() {
        if (!linesAreTyped() || OnLineRule || !tmpDetail.editing())
            return;
        const Override following(OnLineRule, true);
        const QDateTime due = tmpDetail["DUEDATE"].AsDateTime();
        tmpDetail["DUEOPSDATE"] = tmpDetail["DUEDATE"];
        tmpDetail["DUEDAY"] = due.isValid() ? qryMaster["TRANSDATE"].AsDateTime().date().daysTo(due.date()) : 0;
    }

    void followDueDays() {
        if (!linesAreTyped() || OnLineRule || !tmpDetail.editing())
            return;
        const Override following(OnLineRule, true);
        const QDate due = qryMaster["TRANSDATE"].AsDateTime().date().addDays(tmpDetail["DUEDAY"].AsInteger());
        tmpDetail["DUEDATE"] = tmpDetail["DUEOPSDATE"] = QDateTime(due, QTime());
    }

    /// A line on which nothing names a paper yet is a row the grid offered, and goes without a word.
    bool namesAPaper() const {
        return !tmpDetail["CSNO"].AsString().trimmed().isEmpty() ||
               !tmpDetail["BANKCHEQUENO"].AsString().trimmed().isEmpty() || tmpDetail["CURRTOTAL"].AsFloat() != 0;
    }

    void tmpDetailBeforePost() override {
        // A pasted line is a new paper, which takes a number of its own.
        if (InKayitYapistir) {
            tmpDetail["CSID"] = 0;
            tmpDetail["CSNO"] = QString();
        }
        if (!OnLoadTmp && qryMaster.editing()) {
            const bool isNew = tmpDetail.State() == dsInsert;
            if (isNew && tmpDetail["TOTAL"].AsFloat() == 0 && !namesAPaper()) {
                tmpDetail.Cancel();
                throw Abort();
            }
            refuseAmountBelowOneKurus();
            if (tmpDetail["CSNO"].AsString().trimmed().isEmpty())
                tmpDetail["CSNO"] = KartNoDuzenle("CSNO_" + QString::number(kind.cardKind));
            if (isNew && tmpDetail["DUEDATE"].AsDateTime().date() < ServerDate())
                MsgUyar("Vade Tarihi Geçmiş!");
        }
        ChequeSlip::tmpDetailBeforePost();
        // The book keeps the last number that it gave.
        if (!OnLoadTmp && tmpDetail.has("CSBOOKID") && tmpDetail["CSBOOKID"].AsInteger() > 0 &&
            !tmpDetail["CSNO"].AsString().trimmed().isEmpty())
            db().execute("UPDATE CSBOOK SET CSBOOKNO = :NO WHERE" + CompanyCond() + " AND CSBOOKID = :ID",
                         tmpDetail["CSNO"].AsString(), tmpDetail["CSBOOKID"].AsInteger());
    }

    /// A paper that a movement slip has moved on keeps its line.
    void refuseMovedLine(bool deleting) {
        if (OnLoadTmp || InKaydet || !qryMaster.editing() || mayChangeMovedPapers())
            return;
        if (!hasMoved(tmpDetail["CSID"].AsInteger()))
            return;
        MsgUyar(QString("%1 Nolu %2 Hareket Görmüş Değiştiremezsiniz!").arg(tmpDetail["CSNO"].AsString(), KartName));
        if (!deleting)
            tmpDetail.Cancel();
        throw Abort();
    }

    // Saving

    void prepareSave() override {
        if (tmpDetail.State() == dsInsert && tmpDetail["TOTAL"].AsFloat() == 0 && !namesAPaper())
            tmpDetail.Cancel();
        commit();
        Kaydet(tmpDetail);
        sumLines();
        if (QString(kind.party) == "BANK" ? qryMaster["BANKID"].AsInteger() < 1 : qryMaster["CASHID"].AsInteger() < 1)
            MessageAbort(QString(kind.party) == "BANK" ? "Banka Seçmek Zorundasınız" : "Kasa Seçiniz");
        if (kind.root == customerCheques.root)
            checkBlacklist();
        ChequeSlip::prepareSave();
    }

    void checkBlacklist() {
        const QString rule = GetSysParam("STOKMIKTARKONTROL_BLACKLIST").trimmed();
        if (rule.isEmpty())
            return;
        for (const DataRow line : tmpDetail.rows()) {
            const QString drawer = line["KESIDECI"].AsString().trimmed();
            if (drawer.isEmpty() || db().scalar("SELECT COUNT(*) FROM CSKESIDE WHERE" + CompanyCond() +
                                                    " AND KESIDECI = :DRAWER AND ISNULL(BLACKLIST, 0) = 1",
                                                drawer)
                                            .toInt() == 0)
                continue;
            const QString text = "Kara Listede Bulunan Keşideciye Ait Çek Girişi Yaptınız.\r\nKeşideci:" + drawer;
            if (rule == "921") {
                MsgUyar(text);
                throw Abort();
            }
            if (rule == "920" && !MsgSor(text + " \r\n"))
                throw Abort();
        }
    }

    /// A new paper's number is its kind's once: checked under the books' lock, so that two slips cannot both take it.
    void beforeWriting() override {
        QStringList taken;
        for (const DataRow line : tmpDetail.rows()) {
            if (line["CSID"].AsInteger() > 0)
                continue;
            if (db().scalar("SELECT COUNT(*) FROM CS WHERE" + CompanyCond() + " AND CSTYPE = :KIND AND CSNO = :NO",
                            kind.cardKind, line["CSNO"].AsString())
                    .toInt() > 0)
                taken << line["CSNO"].AsString();
        }
        if (!taken.isEmpty()) // told once the save's transaction has let the books go
            MessageAbort(taken.join(", ") + "\r\nNolu Evrak(lar) Var. Tekrar Giriniz.");
        ChequeSlip::beforeWriting();
    }

    /// The paper's card, made or brought up to date with its line.
    void qryDetailBeforePost() override {
        ChequeSlip::qryDetailBeforePost();
        TupQuery card("SELECT * FROM CS WHERE" + CompanyCond() + " AND CSID = :CSID", qryDetail["CSID"].AsInteger());
        const bool own = card.RecordCount() == 1 && card["ROOT"].AsInteger() == kind.root &&
                         card["ROOTID"].AsInteger() == masterKey().AsInteger() &&
                         card["ROOTRECEIPTITEMNO"].AsInteger() == qryDetail["ITEMNO"].AsInteger();
        if (own) {
            card.Edit();
        } else {
            card.Append();
            card["COMPANYID"] = session().CompanyId;
        }
        KarsilikliAlanYaz(qryDetail, card);
        if (!own) {
            card["CSID"] = GetMaxId("CS", "CSID");
            card["LASTPOSITION"] = kind.position;
        }
        for (const char* holder : {"ACTID", "CASHID", "BANKID"})
            card[holder] = qryMaster[holder].AsInteger();
        card["ROOT"] = kind.root;
        card["ROOTID"] = masterKey();
        card["ROOTRECEIPTNO"] = qryMaster["RECEIPTNO"];
        card["ROOTRECEIPTITEMNO"] = qryDetail["ITEMNO"];
        card["TRANSDATE"] = qryMaster["TRANSDATE"];
        card["STATUS"] = StatusOpen;
        card["CSTYPE"] = kind.cardKind;
        DNTableBeforePostEvent(card);
        card.Post();
        qryDetail["CSID"] = card["CSID"];
        remind();
    }

    /// The paper's due date in the scheduler, when the kind and the scheduler are switched on.
    void remind() {
        if (!documentCalendar || !isSwitchOn("YESNO_SCHEDULER_" + QString::number(kind.root)) ||
            !isSwitchOn("YESNO_SCHEDULERENABLED"))
            return;
        static const std::map<int, QString> captions{
            {503, "Müşteri Çek : "}, {507, "Firma Çek : "}, {511, "Müşteri Senet : "}, {515, "Firma Senet : "}};
        const QString caption = captions.at(kind.root) + qryMaster["RECEIPTNO"].AsString() + " " +
                                qryDetail["CURRTOTAL"].DisplayText() + " " + qryDetail["CURRCODE"].AsString() + " " +
                                qryMaster["ACTNAME"].AsString();
        documentCalendar->SaveDocSchedulerEvent(qryMaster, {.root = kind.root,
                                                            .rootId = masterKey().AsInteger(),
                                                            .itemNo = qryDetail["ITEMNO"].AsInteger(),
                                                            .date = qryDetail["DUEDATE"].AsDateTime(),
                                                            .caption = caption,
                                                            .message = caption,
                                                            .employeeId = qryMaster["EMPLOYEEID"].AsInteger()});
    }

    /// A stored line is written anew at each save: its paper goes only when no line carries it any more.
    void qryDetailBeforeDelete() override {
        ChequeSlip::qryDetailBeforeDelete();
        const int cheque = qryDetail["CSID"].AsInteger();
        if (cheque > 0 && (OnDelete || tmpDetail.findRow("CSID", {cheque}) < 0))
            db().execute("DELETE FROM CS WHERE" + CompanyCond() + " AND CSID = :ID", cheque);
        if (documentCalendar)
            documentCalendar->DeleteDocSchedulerEvents(kind.root, masterKey().AsInteger(),
                                                       qryDetail["ITEMNO"].AsInteger());
    }

    void writeWithRecord() override {
        ChequeSlip::writeWithRecord();
        fillRootRecord();
        const std::map<int, int> historyNumbers = storedHistoryNumbers();
        if (std::optional<DocumentMovements> movements = movementsFor(Root))
            movements->write();
        writeHistory(historyNumbers);
        writePlans();
        if (kind.root == customerCheques.root)
            addDrawers();
    }

    /// The ITEMNO of each paper's row of this slip, which it keeps.
    std::map<int, int> storedHistoryNumbers() {
        std::map<int, int> numbers;
        for (const Values& row : db().select("SELECT CSID, ITEMNO FROM CSTRANS WHERE" + CompanyCond() +
                                                 " AND ROOT = :ROOT AND ROOTID = :ID",
                                             kind.root, masterKey().AsInteger())
                                     .rows)
            numbers[row.at(0).toInt()] = row.at(1).toInt();
        return numbers;
    }

    /// The first row of each paper's history; posting has taken the former ones away.
    void writeHistory(const std::map<int, int>& numbers) {
        TupQuery history("SELECT * FROM CSTRANS WHERE 0 = 1");
        qryDetail.forEach([&] {
            const int cheque = qryDetail["CSID"].AsInteger();
            history.Append();
            KarsilikliAlanYaz(qryDetail, history);
            history["COMPANYID"] = session().CompanyId;
            history["CSID"] = cheque;
            const auto kept = numbers.find(cheque);
            history["ITEMNO"] = kept != numbers.end()
                                    ? kept->second
                                    : db().scalar("SELECT ISNULL(MAX(ITEMNO), 0) + 1 FROM CSTRANS WHERE" +
                                                      CompanyCond() + " AND CSID = :ID",
                                                  cheque)
                                          .toInt();
            history["ROOT"] = kind.root;
            history["ROOTID"] = masterKey();
            history["ROOTRECEIPTNO"] = qryMaster["RECEIPTNO"];
            history["ROOTRECEIPTITEMNO"] = qryDetail["ITEMNO"];
            history["TRANSDATE"] = qryMaster["TRANSDATE"];
            history["LASTPOSITION"] = kind.position;
            for (const char* holder : {"ACTID", "CASHID", "BANKID"})
                history[holder] = qryMaster[holder].AsInteger();
            DNTableBeforePostEvent(history);
            history.Post();
        });
    }

    /// Each paper is one instalment of the account's plan, due on its date. A plan keeps its payments.
    void writePlans() {
        const QString ofSlip = CompanyPeriodCond() + " AND ROOT = :ROOT AND ROOTID = :ID";
        QStringList kept{"0"};
        qryDetail.forEach([&] {
            TupQuery plan("SELECT * FROM DCPLAN WHERE" + ofSlip + " AND CSID = :CSID", kind.root,
                          masterKey().AsInteger(), qryDetail["CSID"].AsInteger());
            if (plan.IsEmpty()) {
                plan.Append();
                plan["COMPANYID"] = session().CompanyId;
                plan["CPERIODID"] = session().CPeriodId;
                plan["ITEMNO"] = 1;
            } else {
                plan.Edit();
            }
            plan["TRANSDATE"] = qryDetail["DUEDATE"];
            for (const char* column : {"TOTAL", "CSID", "CURRDATE", "CURRCODE", "CURREXC", "CURRTOTAL"})
                plan[column] = qryDetail[column];
            plan["DESCRIPTION"] =
                "Çek No : " + qryDetail["CSNO"].AsString() + "-" + qryDetail["DESCRIPTION"].AsString();
            PrepareDCPlanRecord(plan, qryMaster, kind.root);
            plan.Post();
            kept << plan["DCPLANID"].AsString();
        });
        db().execute("DELETE FROM DCPLAN WHERE" + ofSlip + " AND DCPLANID NOT IN (" + kept.join(",") + ")", kind.root,
                     masterKey().AsInteger());
    }

    void addDrawers() {
        qryDetail.forEach([&] {
            const QString drawer = qryDetail["KESIDECI"].AsString().trimmed();
            if (!drawer.isEmpty() &&
                db().scalar("SELECT COUNT(*) FROM CSKESIDE WHERE" + CompanyCond() + " AND KESIDECI = :DRAWER", drawer)
                        .toInt() == 0)
                db().execute("INSERT INTO CSKESIDE (COMPANYID, KESIDECI, BLACKLIST, INSERTUSERID, INSERTDATE) "
                             "VALUES (:CI, :DRAWER, 0, :USER, GETDATE())",
                             session().CompanyId, drawer, session().UserId);
        });
    }

    // Deleting

    void BTNSilClick() override {
        DetayKayitAc();
        if (!mayChangeMovedPapers()) {
            for (const DataRow line : tmpDetail.rows()) {
                if (hasMoved(line["CSID"].AsInteger())) {
                    MsgUyar(
                        QString("%1 Nolu %2 Hareket Görmüş Değiştiremezsiniz!").arg(line["CSNO"].AsString(), KartName));
                    return;
                }
            }
        }
        ChequeSlip::BTNSilClick();
    }

    void qryMasterBeforeDelete() override {
        ChequeSlip::qryMasterBeforeDelete();
        const int id = masterKey().AsInteger();
        EntegreGeriAl(kind.root, id, {"ACTTRANS", "CASHTRANS", "BANKTRANS", "CSTRANS"});
        db().execute("DELETE FROM DCPLAN WHERE" + CompanyPeriodCond() + " AND ROOT = :ROOT AND ROOTID = :ID", kind.root,
                     id);
        db().execute("DELETE FROM CS WHERE" + CompanyCond() + " AND ROOT = :ROOT AND ROOTID = :ID", kind.root, id);
    }

    bool makeVoucher() override { return chequeVouchers->CSGirisMuhasebe(Root, TopluIslem); }
};

// One screen a kind of paper, each opened by its own class name.
const RegisterFormAs registrations[] = {
    {"TfrmCekMusGiris", [] { return std::make_unique<TfrmCekSenetGirBrdClass>(customerCheques); }},
    {"TfrmCekFirCik", [] { return std::make_unique<TfrmCekSenetGirBrdClass>(ownCheques); }},
    {"TfrmSenMusGir", [] { return std::make_unique<TfrmCekSenetGirBrdClass>(customerNotes); }},
    {"TfrmSenFirCik", [] { return std::make_unique<TfrmCekSenetGirBrdClass>(ownNotes); }},
};

} // namespace
} // namespace kavrel
