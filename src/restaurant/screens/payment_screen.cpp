// The payment screen of a restaurant order: lines to pay, the amount taken, and the payments so far.
#include "restaurant/screens/payment_screen.h"

#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "platform/data/database.h"
#include "platform/data/memory_data.h"
#include "platform/data/query.h"
#include "platform/os/error.h"
#include "platform/ui/controls/buttons.h"
#include "platform/ui/controls/displays.h"
#include "platform/ui/edits/edits.h"
#include "platform/ui/forms/forms.h"
#include "platform/ui/grid/grid_view.h"
#include "platform/ui/layout.h"
#include "restaurant/payments/fiscal_register.h"
#include "restaurant/payments/restaurant_invoice.h"
#include "restaurant/printing/restaurant_printing.h"
#include "restaurant/screens/payment_dialogs.h"
#include "restaurant/screens/touch_dialogs.h"

#include <QLocale>

namespace kavrel::restaurant {
namespace {

/// The account of a number; a table's only when `tablesToo`. 0 when there is none.
int accountOfNumber(const QString& number, bool tablesToo = false) {
    return db()
        .scalar(R"(SELECT ACTID FROM ACT WHERE COMPANYID = :CI AND ACTNO = :NO
                AND (:TABLES = 1 OR ISNULL(SPECCODE4, '') <> 'MASA'))",
                session().CompanyId, number.trimmed(), tablesToo)
        .toInt();
}

/// The cash box of a table's payment is the default of the sales order's document type, which is set in the back
/// office.
const QString NoCashBox = "Kasa Seçiniz\r\nNakit tahsilatın kasası, satış siparişinin evrak türünden gelir: "
                          "Satış Yönetimi > Tanımlar > Tanımlar, \"Evrak Türleri\", \"Satış Siparişi\" sayfasında "
                          "varsayılan evrak türüne \"Kasa\" seçiniz.";

QString amountText(double amount) {
    QLocale plain;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    return plain.toString(amount, 'f', 2);
}

class TfrmRestFastTahsil final : public Form {
public:
    bool YazarKasaKullan = false, usePrintServer = false, FaturaOlustu = false;

    /// Opens the screen on an order's bill.
    void Acilis(int RID) {
        // The sales settings as the back office has them now, not as they were at the log-on.
        LoadSysParams();
        bill = BillPayment::open(RID);
        showBill();
    }

    /// The amount taken, as the keypad and the quick amounts leave it.
    double toTake() { return tmpBaslik["TAHSILEDILECEK"].AsFloat(); }

private:
    TupMemoryData& tmpDetay = add<TupMemoryData>("tmpDetay")
                                  .with({{"LINE", ftInteger},
                                         {"ITEMNO", ftInteger, 0, "Sıra"},
                                         {"DESCRIPTION", ftWideString, 200, "Stok Adı"},
                                         {"QUANTITY", ftFloat, 0, "Miktar"},
                                         {"PRICE", ftFloat, 0, "Fiyat"},
                                         {"DQUANTITY", ftFloat, 0, "Ödenen"},
                                         {"OLDDQUANTITY", ftFloat, 0, "Önceden Ödenen"},
                                         {"FQUANTITY", ftFloat, 0, "Kalan"},
                                         {"TOTAL", ftFloat, 0, "Toplam"}});
    TupMemoryData& qryTahsilatlar = add<TupMemoryData>("qryTahsilatlar")
                                        .with({{"ITEMNO", ftInteger, 0, "Sıra No"},
                                               {"INSERTDATE", ftDateTime, 0, "Saat"},
                                               {"ACIKLAMA", ftWideString, 20, "Açıklama"},
                                               {"TOTAL", ftFloat, 0, "Tutar"}});
    TupMemoryData& tmpBaslik = add<TupMemoryData>("tmpBaslik")
                                   .with({{"ACTID", ftInteger},
                                          {"ACTNO", ftWideString, 30, "Müşteri No"},
                                          {"ACTNAME", ftWideString, 100, "Müşteri"},
                                          {"GROUPCODE", ftWideString, 30, "Grup Kodu"},
                                          {"SPECCODE1", ftWideString, 20, "Özel Kod"},
                                          {"DESCRIPTION", ftWideString, 200, "Açıklama"},
                                          {"DISCOUNTTOTAL1", ftFloat, 0, "İnd. Tutar"},
                                          {"DISCOUNT1", ftFloat, 0, "İnd. %"},
                                          {"TAHSILEDILECEK", ftFloat, 0, "ALINAN PARA"},
                                          {"KALANTUTAR", ftFloat, 0, "KALAN TUTAR"},
                                          {"ODENMESIGEREKEN", ftFloat, 0, "SEÇİLEN TOPLAM"},
                                          {"PARAUSTU", ftFloat, 0, "Para Üstü"},
                                          {"SHOWPARAUSTU", ftFloat, 0, "PARA ÜSTÜ"}});
    TupFlatButton& pnlOdenmesiGereken = add<TupFlatButton>("pnlOdenmesiGereken");
    TupFlatButton& pnlKalanTutar = add<TupFlatButton>("pnlKalanTutar");
    TupFlatButton& pnlKisiBasi = add<TupFlatButton>("pnlKisiBasi");
    TupLabel& lblParaUstu = add<TupLabel>("lblParaUstu");

    BillPayment bill;
    QString typed;                    ///< the amount as typed on the keypad
    bool KisayolClick = false;        ///< the last amount came from a quick-amount button
    bool BolumRakamiBekliyor = false; ///< "1/..." waits for its divisor
    QString perPerson;
    bool KayitYaparkenAdisyonYaz = false, eBelgeOlustur = false;
    bool showing = false;

    void define() override {
        Caption = "Tahsil Et";
        WindowSize = {1000, 720};
        const QString separator = QLocale().decimalPoint();
        const auto key = [this](const QString& caption) {
            return Button{"btnKey" + QString(caption == QLocale().decimalPoint() ? "Ayrac" : caption), caption,
                          [this, caption] { pnl1Click(caption); }};
        };
        const auto quick = [this](int amount) {
            return Button{"pnl" + QString::number(amount), QString::number(amount),
                          [this, amount] { pnl5Click(amount); }};
        };
        layout({Columns{
            Rows{Grid{tmpDetay,
                      {Column{"DESCRIPTION", "Stok Adı"}.width(26), Column{"QUANTITY", "Miktar"}.format("0.##"),
                       Column{"PRICE", "Fiyat"}.format("#,##0.00"), Column{"DQUANTITY", "Ödenen"}.format("0.##"),
                       Column{"FQUANTITY", "Kalan"}.format("0.##"),
                       Column{"TOTAL", "Toplam", Footer::Sum}.format("#,##0.00")}}
                     .named("grdDetay")
                     .readOnly()
                     .fitColumns()
                     .weight(3)
                     .onDrawCell([](GridCell& cell) { greyPaid(cell); })
                     .withView(
                         [this](GridView& view) { view.OnCellClick += [this](GridColumn&) { grdDetayMouseUp(); }; }),
                 Inline{Button{"btnSatirSil", "Satır Sil", [this] { btnSatirSilClick(); }},
                        Button{"btnIslemlerIptal", "İŞLEMLER İPTAL", [this] { btnIslemlerIptalClick(); }},
                        Button{"btnAdisyon", "Hesap Yaz", [this] { btnAdisyonClick(); }}, Stretch{}},
                 Group{"Önceki Tahsilatlar",
                       Columns{Grid{qryTahsilatlar,
                                    {Column{"ITEMNO", "Sıra No"}, Column{"INSERTDATE", "Saat"}.format("hh:nn"),
                                     Column{"ACIKLAMA", "Açıklama"}.width(14),
                                     Column{"TOTAL", "Tutar", Footer::Sum}.format("#,##0.00")}}
                                   .named("grdTahsilatlar")
                                   .readOnly()
                                   .fitColumns()
                                   .weight(3),
                               Button{"btnTahsilatSil", "Tahsilatı\nİptal Et", [this] { btnTahsilatSilClick(); }}}}
                     .weight(2),
                 Columns{Rows{Edit{"GROUPCODE", "Grup Kodu"}, Edit{"SPECCODE1", "Özel Kod"},
                              Edit{"DESCRIPTION", "Açıklama"}},
                         Rows{Edit{"ACTNO", "Müşteri No"}, Edit{"ACTNAME", "Müşteri"}.readOnly(),
                              Inline{Number{"DISCOUNTTOTAL1", "İnd. Tutar"}.format("#,##0.00").readOnly(),
                                     Number{"DISCOUNT1", "İnd. %"}.format("0.##").readOnly()}}}
                     .on(tmpBaslik)}
                .weight(3),
            Rows{Inline{Button{pnlOdenmesiGereken, "SEÇİLEN TOPLAM", [this] { takeSelected(); }},
                        Button{pnlKalanTutar, "KALAN TUTAR", [this] { takeRemaining(); }},
                        Button{pnlKisiBasi, "KİŞİ BAŞI", [this] { takePerPerson(); }}},
                 Rows{Number{"TAHSILEDILECEK", "ALINAN PARA"}.format("#,##0.00").named("edtTahsilTutar")}.on(tmpBaslik),
                 Label{lblParaUstu, "PARA ÜSTÜ : 0,00"}.style(TextStyle::Title),
                 Columns{quick(5), quick(10), quick(20), quick(50), quick(100)},
                 Columns{key("7"), key("8"), key("9"), Button{"btnTumu", "TÜMÜ", [this] { takeRemaining(); }}},
                 Columns{key("4"), key("5"), key("6"), Button{"btnYarim", "1/2", [this] { split(2); }}},
                 Columns{key("1"), key("2"), key("3"), Button{"btnUcte", "1/3", [this] { split(3); }}},
                 Columns{key("0"), key(separator), Button{"btnSil", "Sil", [this] { btnSilClick(); }},
                         Button{"btnBolum", "1/...", [this] { BolumRakamiBekliyor = true; }}},
                 Columns{Button{"btnNakit", "NAKİT", [this] { btnNakitClick(); }},
                         Button{"btnKrediKarti", "KREDİ\nKARTI", [this] { btnKrediKartiClick(); }},
                         Button{"btnDovizTahsilat", "DÖVİZ\nTahsilat", [this] { btnDovizTahsilatClick(); }}},
                 Columns{Button{"btnAcikKaydet", "Kalan Tutarı\nBorçlandır", [this] { BTNTamamClick(true); }},
                         Button{"btnKaydetFaturaYaz", "Kaydet &\nFatura Yaz", [this] { btnKaydetFaturaYazClick(); }},
                         Button{"BTNTamam", "TAMAM", [this] { BTNTamamClick(false); }}.primary()}}
                .weight(2)}});
        for (Control* control : descendants())
            if (auto* button = dynamic_cast<TupFlatButton*>(control)) {
                button->Height = 2;
                button->FontSize = 12;
            }
        for (const char* name : {"btnNakit", "btnKrediKarti", "btnDovizTahsilat", "btnAcikKaydet", "btnKaydetFaturaYaz",
                                 "BTNTamam", "btnTahsilatSil", "btnSatirSil", "btnIslemlerIptal", "btnAdisyon"})
            get<TupFlatButton>(name).Height = 3;
        for (TupFlatButton* panel : {&pnlOdenmesiGereken, &pnlKalanTutar, &pnlKisiBasi}) {
            panel->Height = 3;
            panel->FontSize = 13;
        }
        tmpDetay.Open();
        qryTahsilatlar.Open();
        tmpBaslik.Open();
        tmpBaslik["TAHSILEDILECEK"].OnChange += [this](Field&) { headerChanged(); };
        for (const char* name : {"ACTID", "GROUPCODE", "SPECCODE1", "DESCRIPTION"})
            tmpBaslik[name].OnChange += [this](Field&) { headerChanged(); };
        tmpBaslik["ACTNO"].OnChange += [this](Field&) { customerTyped(); };
        giveKeyboards(*this);
    }

    /// A typed or scanned account number chooses the customer whom the invoice goes to.
    void customerTyped() {
        if (showing)
            return;
        const int actId = accountOfNumber(tmpBaslik["ACTNO"].AsString(), true);
        if (actId == 0 && !tmpBaslik["ACTNO"].AsString().trimmed().isEmpty())
            MsgUyar("Cari Kart Bulunamadı");
        tmpBaslik["ACTID"] = actId > 0 ? actId : bill.header.actId;
        showCustomer();
    }

    void showCustomer() {
        const bool wasShowing = std::exchange(showing, true);
        const auto rows = db().select("SELECT ACTNO, ACTNAME FROM ACT WHERE COMPANYID = :CI AND ACTID = :ID",
                                      session().CompanyId, tmpBaslik["ACTID"].AsInteger())
                              .rows;
        tmpBaslik["ACTNO"] = rows.empty() ? QString() : rows[0][0].toString();
        tmpBaslik["ACTNAME"] = rows.empty() ? QString() : rows[0][1].toString();
        showing = wasShowing;
        headerChanged();
    }

    void FormShow() override {
        KayitYaparkenAdisyonYaz = GetSysParam("YESNO_TAHSILKAYITADISYONSOR") == "20";
        eBelgeOlustur = GetSysParam("YESNO_EBELGEOLUSTUR") == "20";
        // Told before any money is taken: without a cash box the table could be paid but never closed.
        if (bill.header.cashId <= 0)
            MsgUyar(NoCashBox);
    }

    // What the screen shows

    void showBill() {
        showing = true;
        {
            const Quiet quiet{tmpDetay};
            tmpDetay.EmptyTable();
            for (size_t n = 0; n < bill.lines.size(); ++n) {
                const BillLine& line = bill.lines[n];
                if (!line.shown())
                    continue;
                tmpDetay.Append();
                tmpDetay["LINE"] = int(n);
                tmpDetay["ITEMNO"] = line.itemNo;
                tmpDetay["DESCRIPTION"] = line.description;
                tmpDetay["QUANTITY"] = line.quantity;
                tmpDetay["PRICE"] = line.price;
                tmpDetay["DQUANTITY"] = line.selected;
                tmpDetay["OLDDQUANTITY"] = line.paid;
                tmpDetay["FQUANTITY"] = line.remaining();
                tmpDetay["TOTAL"] = line.total;
                tmpDetay.Post();
            }
            tmpDetay.First();
        }
        {
            const Quiet quiet{qryTahsilatlar};
            qryTahsilatlar.EmptyTable();
            for (const Payment& payment : bill.payments) {
                qryTahsilatlar.Append();
                qryTahsilatlar["ITEMNO"] = payment.itemNo;
                qryTahsilatlar["INSERTDATE"] = payment.inserted;
                qryTahsilatlar["ACIKLAMA"] = payment.isCard() ? "KREDI KARTI" : "NAKIT";
                qryTahsilatlar["TOTAL"] = payment.total;
                qryTahsilatlar.Post();
            }
            qryTahsilatlar.Last();
        }
        const PaymentHeader& h = bill.header;
        if (tmpBaslik.IsEmpty())
            tmpBaslik.Append();
        else if (!tmpBaslik.editing())
            tmpBaslik.Edit();
        tmpBaslik["ACTID"] = h.actId;
        showCustomer();
        showing = true;
        tmpBaslik["GROUPCODE"] = h.groupCode;
        tmpBaslik["SPECCODE1"] = h.specCode1;
        tmpBaslik["DESCRIPTION"] = h.description;
        tmpBaslik["DISCOUNTTOTAL1"] = h.discountTotal1;
        tmpBaslik["DISCOUNT1"] = h.discount1;
        tmpBaslik["TAHSILEDILECEK"] = h.toTake;
        showing = false;
        showTotals();
    }

    /// The header's worked-out amounts follow every change of what is selected, taken or paid.
    void showTotals() {
        const bool wasShowing = std::exchange(showing, true);
        // A payment posts the header; a dialog cancelled after it leaves the header posted.
        if (!tmpBaslik.editing())
            tmpBaslik.Edit();
        tmpBaslik["KALANTUTAR"] = bill.remaining();
        tmpBaslik["ODENMESIGEREKEN"] = bill.selectedTotal();
        tmpBaslik["PARAUSTU"] = bill.change();
        tmpBaslik["SHOWPARAUSTU"] = bill.shownChange();
        showing = wasShowing;
        pnlOdenmesiGereken.Caption = "SEÇİLEN TOPLAM\n" + amountText(tmpBaslik["ODENMESIGEREKEN"].AsFloat());
        pnlKalanTutar.Caption = "KALAN TUTAR\n" + amountText(tmpBaslik["KALANTUTAR"].AsFloat());
        pnlKisiBasi.Caption = "KİŞİ BAŞI\n" + perPerson;
        lblParaUstu.Caption = "PARA ÜSTÜ : " + amountText(tmpBaslik["SHOWPARAUSTU"].AsFloat());
    }

    /// A line paid whole is drawn grey.
    static void greyPaid(GridCell& cell) {
        if (cell["QUANTITY"].toDouble() <= cell["DQUANTITY"].toDouble())
            cell.background = QColor(0xE0, 0xE0, 0xE0);
    }

    void headerChanged() {
        if (showing)
            return;
        PaymentHeader& h = bill.header;
        h.toTake = tmpBaslik["TAHSILEDILECEK"].AsFloat();
        h.actId = tmpBaslik["ACTID"].AsInteger();
        h.groupCode = tmpBaslik["GROUPCODE"].AsString();
        h.specCode1 = tmpBaslik["SPECCODE1"].AsString();
        h.description = tmpBaslik["DESCRIPTION"].AsString();
        showTotals();
    }

    void setToTake(double amount) { tmpBaslik["TAHSILEDILECEK"] = amount; }

    int currentLine() { return tmpDetay.IsEmpty() ? -1 : tmpDetay["LINE"].AsInteger(); }

    // Selecting what is paid

    void grdDetayMouseUp() {
        const int line = currentLine();
        if (line < 0)
            return;
        bill.selectLine(size_t(line));
        showSelection(line);
    }

    void btnSatirSilClick() {
        const int line = currentLine();
        if (line < 0)
            return;
        bill.unselectLine(size_t(line));
        showSelection(line);
    }

    void btnIslemlerIptalClick() {
        bill.clearSelection();
        showSelection(currentLine());
        setToTake(0);
    }

    void showSelection(int current) {
        showBill();
        if (current >= 0)
            tmpDetay.Locate("LINE", current);
    }

    // The amount taken

    void pnl1Click(const QString& caption) {
        if (BolumRakamiBekliyor) {
            BolumRakamiBekliyor = false;
            bool whole = false;
            const int divisor = caption.toInt(&whole);
            if (whole && divisor > 0)
                split(divisor);
            return;
        }
        QLocale locale;
        if (typed.isEmpty())
            typed = "0";
        if (locale.toDouble(typed) != toTake())
            typed = locale.toString(toTake(), 'f', 2).remove(locale.groupSeparator());
        typed = KisayolClick ? caption : typed + caption;
        if (typed.startsWith('0') && typed.size() > 1 && typed[1] != locale.decimalPoint().front())
            typed.remove(0, 1);
        KisayolClick = false;
        bool number = false;
        const double amount = locale.toDouble(typed, &number);
        setToTake(number ? amount : 0);
    }

    void pnl5Click(int amount) {
        setToTake(toTake() + amount);
        KisayolClick = true;
    }

    void btnSilClick() {
        QLocale locale;
        QString text = locale.toString(toTake(), 'f', 2).remove(locale.groupSeparator());
        if (!typed.isEmpty() && locale.toDouble(typed) == toTake())
            text = typed;
        typed = text.left(std::max<qsizetype>(text.size() - 1, 0));
        setToTake(typed.isEmpty() ? 0 : locale.toDouble(typed));
    }

    void takeRemaining() { setToTake(bill.remaining()); }
    void takeSelected() { setToTake(bill.selectedTotal()); }
    void takePerPerson() {
        if (!perPerson.isEmpty())
            setToTake(QLocale().toDouble(perPerson));
    }

    void split(int parts) {
        const double base = bill.selectedTotal() > 0 ? bill.selectedTotal() : bill.remaining();
        perPerson = amountText(std::floor(base / parts * 100 + 1e-9) / 100);
        showTotals();
    }

    // Payments

    void afterPayment() {
        typed.clear();
        if (!perPerson.isEmpty() && QLocale().toDouble(perPerson) > bill.remaining())
            perPerson = amountText(bill.remaining());
        showBill();
    }

    void btnNakitClick() {
        if (toTake() == 0)
            return;
        tmpBaslik.CheckBrowseMode();
        bill.payCash();
        afterPayment();
    }

    void btnKrediKartiClick() {
        if (toTake() == 0)
            return;
        tmpBaslik.CheckBrowseMode();
        const auto card = chooseCardBank(toTake());
        if (!card)
            return;
        const QString kept = perPerson;
        bill.payCard(card->bankId, card->amount, card->partCount);
        afterPayment();
        perPerson = kept; // a card payment leaves the share per person as it was
        showTotals();
    }

    void btnDovizTahsilatClick() {
        if (toTake() == 0)
            return;
        tmpBaslik.CheckBrowseMode();
        bill.checkCurrencyAllowed();
        const auto cash = takeForeignCash(toTake());
        if (!cash)
            return;
        bill.payCurrency(*cash);
        afterPayment();
    }

    void btnTahsilatSilClick() {
        if (qryTahsilatlar.IsEmpty())
            return;
        bill.deletePayment(qryTahsilatlar["ITEMNO"].AsInteger());
        afterPayment();
    }

    void btnAdisyonClick() {
        if (!OnayMesajGoster("Hesap Yazdırılsın mı?"))
            return;
        printBill(bill.receiptId(), usePrintServer);
    }

    // Finishing

    /// Makes the invoice; a refusal or a failure is shown, and everything stays stored.
    std::optional<int> invoice(InvoiceSource source) {
        // The bill is printed from the open order, which the invoice then archives.
        if (KayitYaparkenAdisyonYaz)
            printBill(bill.receiptId(), usePrintServer);
        try {
            const int invoiceId = FaturaOlustur(bill, source, YazarKasaKullan, eBelgeOlustur);
            FaturaOlustu = true;
            return invoiceId;
        } catch (const Error& error) {
            FaturaOlustu = false;
            const bool refused = !error.message().startsWith("Entegrasyon");
            MsgUyar(error.message(), refused ? mtInformation : mtError);
            if (error.message() == "Cari Kart Seçiniz")
                focus(&get<Control>("edtACTNO"));
            return std::nullopt;
        }
    }

    void saveHeader() {
        tmpBaslik.CheckBrowseMode();
        bill.saveHeader();
    }

    void BTNTamamClick(bool remainderToAccount) {
        try {
            saveHeader();
        } catch (const Error& error) {
            MsgUyar(error.message(), mtError);
            ModalResult = mrCancel;
        }
        if (remainderToAccount) {
            if (invoice(InvoiceSource::RemainderToAccount))
                return void(ModalResult = mrOk);
        }
        if (MyRoundKurus(bill.remaining()) == 0) {
            if (bill.cashTotal() > 0 && bill.header.cashId <= 0)
                return void(MsgUyar(NoCashBox));
            if (invoice(InvoiceSource::Settled))
                return void(ModalResult = mrOk);
        }
        ModalResult = mrCancel;
    }

    static double MyRoundKurus(double amount) { return std::round(amount * 100) / 100; }

    void btnKaydetFaturaYazClick() {
        if (bill.remaining() > 0)
            return;
        saveHeader();
        if (isTableAccount(bill.header.actId)) {
            MsgUyar("Cari Kart Seçiniz");
            focus(&get<Control>("edtACTNO"));
            return;
        }
        const auto invoiceId = invoice(InvoiceSource::SaveAndPrint);
        if (invoiceId)
            printInvoice(*invoiceId);
        ModalResult = invoiceId ? mrOk : mrCancel;
    }
};

/// For guests who pay from the credit of their account card: the whole bill is charged to the account read.
class TfrmRestFastTahsilKartli final : public Form {
public:
    bool YazarKasaKullan = false, FaturaOlustu = false;

    void Acilis(int RID) {
        // The sales settings as the back office has them now, not as they were at the log-on.
        LoadSysParams();
        bill = BillPayment::open(RID);
        pnlToplam.Caption = "TOPLAM TUTAR : " + amountText(bill.orderTotal());
    }

private:
    TupMemoryData& tmpCari = add<TupMemoryData>("tmpCari").with(
        {{"ACTID", ftInteger}, {"ACTNO", ftWideString, 30, "Müşteri"}, {"ACTNAME", ftWideString, 100, "Müşteri Adı"}});
    TupLabel& pnlToplam = add<TupLabel>("pnlToplam");
    TupLabel& pnlMusteriAdi = add<TupLabel>("pnlMusteriAdi");
    TupLabel& pnlBakiye = add<TupLabel>("pnlBakiye");
    BillPayment bill;
    double balance = 0;
    QString balanceType;

    void define() override {
        Caption = "Tahsilat";
        WindowSize = {560, 380};
        tmpCari.Open();
        layout({Label{pnlToplam}.style(TextStyle::Title), Label{"KART OKUTUNUZ"}.style(TextStyle::Heading),
                Rows{Edit{"ACTNO", "Müşteri"}.named("edtCari")}.on(tmpCari), Label{pnlMusteriAdi},
                Label{pnlBakiye}.style(TextStyle::Heading),
                Buttons{Button{"btnKartliKaydet", "Kaydet", [this] { btnKartliKaydetClick(); }}.primary(),
                        CancelButton{}}});
        for (const char* name : {"btnKartliKaydet", "btnCancel"})
            get<TupFlatButton>(name).Height = 3;
        tmpCari["ACTNO"].OnChange += [this](Field&) {
            tmpCari["ACTID"] = accountOfNumber(tmpCari["ACTNO"].AsString());
            accountChosen();
        };
        giveKeyboards(*this);
    }

    void FormShow() override {
        const Quiet quiet{tmpCari};
        tmpCari.EmptyTable();
        tmpCari.Append();
        pnlMusteriAdi.Caption = "";
        pnlBakiye.Caption = "";
        balance = 0;
        balanceType.clear();
        focus(&get<Control>("edtCari"));
    }

    void accountChosen() {
        const auto rows = db().select(R"(SELECT ACTNAME, ISNULL(REMTOTAL, 0), REMTYPENAME FROM VE_ACT
                WHERE COMPANYID = :CI AND ACTID = :ID AND ISNULL(SPECCODE4, '') <> 'MASA')",
                                      session().CompanyId, tmpCari["ACTID"].AsInteger())
                              .rows;
        if (rows.empty()) {
            pnlMusteriAdi.Caption = "";
            pnlBakiye.Caption = "";
            balance = 0;
            balanceType.clear();
            return;
        }
        balance = rows[0][1].toDouble();
        balanceType = rows[0][2].toString();
        pnlMusteriAdi.Caption = rows[0][0].toString();
        pnlBakiye.Caption = "BAKİYE : " + amountText(balance) + " " + balanceType;
        focus(&get<Control>("btnKartliKaydet"));
    }

    void btnKartliKaydetClick() {
        tmpCari.CheckBrowseMode();
        if (balanceType != "Alacak" || bill.orderTotal() > balance)
            return void(MsgUyar("Yetersiz Bakiye"));
        bill.header.actId = tmpCari["ACTID"].AsInteger();
        bill.saveHeader();
        try {
            FaturaOlustur(bill, InvoiceSource::RemainderToAccount, YazarKasaKullan);
        } catch (const Error& error) {
            MsgUyar(error.message(), mtError);
            return;
        }
        FaturaOlustu = true;
        ModalResult = mrOk;
    }
};

const RegisterForm<TfrmRestFastTahsil> registration{"TfrmRestFastTahsil"};
const RegisterForm<TfrmRestFastTahsilKartli> prepaid{"TfrmRestFastTahsilKartli"};

} // namespace

bool takePayment(int receiptId, const PaymentSettings& settings) {
    if (settings.prepaidCards) {
        auto screen = makeForm<TfrmRestFastTahsilKartli>();
        screen->YazarKasaKullan = settings.fiscalRegister;
        screen->Acilis(receiptId);
        return screen->ShowModal() == mrOk && screen->FaturaOlustu;
    }
    if (settings.fiscalRegister && ProcessCountByExeName(fiscalProgram()) == 0)
        throw Error("Yazarkasa Servis Exe Çalışmıyor!");
    auto screen = makeForm<TfrmRestFastTahsil>();
    screen->YazarKasaKullan = settings.fiscalRegister;
    screen->usePrintServer = settings.usePrintServer;
    screen->Acilis(receiptId);
    return screen->ShowModal() == mrOk && screen->FaturaOlustu;
}

} // namespace kavrel::restaurant
