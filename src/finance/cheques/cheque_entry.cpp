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
#include "documents/saving/kind_rules.h"
#include "finance/cheques/cheque_slip.h"
#include "finance/cheques/sequential_entry.h"
#include "forms/base/record_names.h"
#include "posting/engine/posting_engine.h"
#include "posting/engine/undo.h"
#include "posting/vouchers/stored_documents.h"

namespace kavrel {
namespace {

/// Brings papers in, or gives them out; each line is one paper, whose card the save makes (entry_rules.cpp).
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
        takeChequeBookLeaf(book, tmpDetail, LeafTaking::Whole);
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
        QStringList drawers;
        for (const DataRow line : tmpDetail.rows())
            drawers << line["KESIDECI"].AsString();
        for (const SaveFinding& drawer : blacklistedDrawers(drawers)) {
            if (drawer.weight == SaveFinding::Weight::Refuses) {
                MsgUyar(drawer.text);
                throw Abort();
            }
            if (!MsgSor(drawer.text))
                throw Abort();
        }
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

    void deleteRecord() override { withdrawSlip(); }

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
