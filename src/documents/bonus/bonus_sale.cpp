// A one-line counter sale that spends and earns a customer's bonus points, the customer named by card number.

#include "core/data/conditions.h"
#include "core/data/transactions.h"
#include "core/documents/document_kinds.h"
#include "core/messages/dialogs.h"
#include "core/screens/dispatcher.h"
#include "core/session/session.h"
#include "documents/saving/document_save.h"
#include "forms/base/data_form.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

class TfrmBonusSatis final : public TfrmupDBForm {
public:
    TupMemoryData& tmpBonus = add<TupMemoryData>("tmpBonus")
                                  .with({{"ACTNO", ftWideString, 50, "Kart No"},
                                         {"ACTID", ftInteger},
                                         {"ACTNAME", ftWideString, 100, "Müşteri Bilgisi"},
                                         {"ELDEKIBONUS", ftFloat, 0, "Toplam Bonusu"},
                                         {"SATISTUTAR", ftFloat, 0, "SATIŞ TUTAR"},
                                         {"HARCANANBONUS", ftFloat, 0, "KULLANILAN BONUS"},
                                         {"KAZANILANBONUS", ftFloat, 0, "Bu Satıştan Kazanılan Bonus"},
                                         {"RECEIPTID", ftInteger}});

private:
    bool starting_ = false;

    void define() override {
        Caption = "Bonus Sistem";
        WindowSize = {720, 420};
        tmpBonus.Tag = ManagedByScreen;
        tmpBonus.Open();
        const auto money = [this](const char* field, const char* caption) {
            return Number{field, caption}.format("#,##0.00").on(tmpBonus);
        };
        layout({
            Fields{Edit{"ACTNO", "Kart No"}.on(tmpBonus).width(20).named("edtACTNO"),
                   Edit{"ACTNAME", "Müşteri Bilgisi"}.on(tmpBonus).readOnly(),
                   money("ELDEKIBONUS", "Toplam Bonusu").readOnly(), money("SATISTUTAR", "SATIŞ TUTAR"),
                   money("HARCANANBONUS", "KULLANILAN BONUS"),
                   money("KAZANILANBONUS", "Bu Satıştan Kazanılan Bonus").readOnly()},
            Inline{
                Button{"btnYeniSatis", "YENİ SATIŞ [F5]", [this] { btnYeniSatisClick(); }}.shortcut("F5"),
                Button{"btnKaydet", "KAYDET  [F6]", [this] { btnKaydetClick(); }}.shortcut("F6").primary(),
                Button{"btnMusteriBilgi", "Müşteri Bilgisini Getir [F7]", [this] { btnMusteriBilgiClick(); }}.shortcut(
                    "F7"),
                Button{"btnYeniMusteri", "Yeni Müşteri Aç [F8]", [] { ExecuteFormNewRecord("frmCariKart"); }}.shortcut(
                    "F8"),
                Stretch{}, closeButton(Button{"btnKapat", " Kapat", [this] { Close(); }}.shortcut("Esc"))},
        });
        tmpBonus["ACTNO"].OnChange += [this] { tmpBonusACTNOChange(); };
        tmpBonus["HARCANANBONUS"].OnChange += [this] { tmpBonusHARCANANBONUSChange(); };
    }

    void FormShow() override {
        TfrmupDBForm::FormShow();
        btnYeniSatisClick();
    }

    void btnYeniSatisClick() {
        const Override starting(starting_, true);
        Vazgec(tmpBonus);
        tmpBonus.EmptyTable();
        tmpBonus.Append();
        if (auto& card = get<Control>("edtACTNO"); card.CanFocus())
            card.SetFocus();
    }

    void tmpBonusACTNOChange() {
        const QString number = tmpBonus["ACTNO"].AsString().trimmed();
        if (starting_ || number.isEmpty())
            return;
        TupQuery account("SELECT * FROM ACT WHERE COMPANYID = :CI AND ACTNO = :ACTNO", session().CompanyId, number);
        if (account.IsEmpty()) {
            MsgUyar("Tanımlı Kayıt Bulunamadı.");
            later([form = Watched(this)] {
                if (form)
                    form->btnYeniSatisClick();
            });
            return;
        }
        tmpBonus["ELDEKIBONUS"] = account["BONUS"].AsFloat();
        tmpBonus["ACTID"] = account["ACTID"].value();
        tmpBonus["ACTNAME"] = account["ACTNAME"].value();
    }

    void tmpBonusHARCANANBONUSChange() {
        const double spent = tmpBonus["HARCANANBONUS"].AsFloat();
        if (spent != 0 && spent > tmpBonus["ELDEKIBONUS"].AsFloat())
            MessageAbort("Toplam Bonus'tan fazla harcayamazsınız");
    }

    void btnMusteriBilgiClick() {
        if (tmpBonus["ACTID"].AsInteger() < 1)
            return;
        const Owned<> card = OpenCardFormByKey(this, "frmCariKart", "ACTID", true, tmpBonus["ACTID"].value());
        if (card)
            card->ShowModal();
    }

    void btnKaydetClick() {
        tmpBonus.CheckBrowseMode();
        if (tmpBonus["RECEIPTID"].AsInteger() >= 1)
            MessageAbort("Bu Fatura Kayıt Edilmiş.");
        try {
            Transaction save{db()};
            SavedDocument sale = writeSale();
            const int id = sale.id;
            tmpBonus.Edit();
            tmpBonus["RECEIPTID"] = id;
            double earned = 0;
            for (DataSet& row : TupQuery("SELECT GETPOINT FROM BONUSTRANS WHERE " + CompanyCond() +
                                             " AND ROOT = :ROOT AND ROOTID = :ID",
                                         kind::SalesInvoice, id))
                earned += row["GETPOINT"].AsFloat();
            tmpBonus["KAZANILANBONUS"] = earned;
            tmpBonus.Post();
            save.commit();
            afterDocumentCommit(sale);
        } catch (const Error& error) {
            tmpBonus.Cancel();
            MsgUyar(" Hata Oluştu. Tekrar deneyiniz.\r\nHata : " + error.message());
        }
    }

    /// The invoice of one placeholder line, posted as a retail sale paid in cash.
    SavedDocument writeSale() {
        const QDate today = QDate::currentDate();
        const double amount = tmpBonus["SATISTUTAR"].AsFloat();
        DocumentDraft sale{.kind = kind::SalesInvoice, .origin = DraftOrigin::BonusCounter};
        // Without a number the save gives the next of the sales invoices' series.
        sale.header = {{"ACTID", tmpBonus["ACTID"].value()},
                       {"PAYMENTTYPE", 5001},
                       {"CASHID", db().scalar("SELECT MIN(CASHID) AS CASHID FROM CASH WHERE " + CompanyCond())},
                       {"DESCRIPTION", QString::number(session().UserId) + " Nolu Kasa Satışı"},
                       {"TRANSTYPE", kind::SalesInvoice},
                       {"TRANSDATE", today},
                       {"DUEDATE", today},
                       {"CURRDATE", today},
                       {"CURRCODE", session().SystemDoviz},
                       {"CURREXC", 1},
                       {"BONUS", tmpBonus["HARCANANBONUS"].AsFloat()}};
        sale.lines.push_back(
            {{"ITEMNO", 1},
             {"STOCKID", db().scalar("SELECT MIN(STOCKID) AS STOCKID FROM STOCK WHERE " + CompanyCond())},
             {"QUANTITY", 1},
             {"PRICE", amount},
             {"TOTAL", amount},
             {"CURRTOTAL", amount},
             {"NETPRICE", amount},
             {"CURRPRICE", amount},
             {"VAT", 0},
             {"CURRCODE", session().SystemDoviz},
             {"CURRDATE", today},
             {"CURREXC", 1}});
        return saveDocument(sale);
    }
};

const RegisterForm<TfrmBonusSatis> registration{"TfrmBonusSatis"};

} // namespace
} // namespace kavrel
