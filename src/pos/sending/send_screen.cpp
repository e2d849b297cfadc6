// Sending products, prices, customers, cashiers and settings to the registers of the company's stores.
#include "core/data/conditions.h"
#include "core/messages/dialogs.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "forms/base/data_form.h"
#include "platform/data/database.h"
#include "platform/data/memory_data.h"
#include "platform/data/query.h"
#include "platform/os/code_pages.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/ui/screen.h"
#include "platform/ui/timer.h"
#include "pos/enpos/enpos_exchange.h"
#include "pos/files/record_fields.h"
#include "pos/files/register_files.h"
#include "pos/inter/inter_files.h"
#include "pos/registers/register_types.h"
#include "pos/sending/changed_products.h"
#include "pos/sending/store_send.h"

namespace kavrel::pos {
namespace {

const std::vector<FieldDef> registerFields{{"SUBEID", ftInteger, 0, "Şube"},
                                           {"YAZARKASANO", ftWideString, 10, "Kasa"},
                                           {"YAZARKASATIPI", ftWideString, 20, "Tipi"},
                                           {"SEC", ftBoolean, 0, "Seç"},
                                           {"DURUM", ftWideString, 200, "İşlem Durumu"},
                                           {"DOSYAUZANTISIKASA", ftBoolean},
                                           {"KASASICILNO", ftWideString, 20},
                                           {"BAGLI", ftInteger, 0, " "}};

const ChoiceItems productChoices = {
    {2, "Değişen Ürünler"}, {1, "Ürünler"}, {3, "Toptan Fiyatları"}, {4, "Taksitli Fiyatlar"}};

/// The company's registers, what to send them, and how far each got with the last send.
class TfrmYazarKasaVeriGonder final : public TfrmupDBForm {
    TupMemoryData& tmpYazarKasa = add<TupMemoryData>("tmpYazarKasa").with(registerFields);
    TupMemoryData& tmpTarih =
        add<TupMemoryData>("tmpTarih")
            .with({{"BASTARIH", ftDateTime, 0, "Başlanıç Tarihi"}, {"BITTARIH", ftDateTime, 0, "Bitiş Tarihi"}});
    TupPageControl& pcYazarKasaVG = add<TupPageControl>("pcYazarKasaVG");
    TupDBRadioGroup& rgUrunler = add<TupDBRadioGroup>("rgUrunler");
    TupDBRadioGroup& rgDosyaSecimi = add<TupDBRadioGroup>("rgDosyaSecimi");
    TupCheckBox &cbCari = add<TupCheckBox>("cbCari"), &cbEFaturaCari = add<TupCheckBox>("cbEFaturaCari"),
                &cbKasiyer = add<TupCheckBox>("cbKasiyer"), &cbPromosyon = add<TupCheckBox>("cbPromosyon"),
                &cbPuan = add<TupCheckBox>("cbPuan"), &cbRamazanPaketi = add<TupCheckBox>("cbRamazanPaketi"),
                &cbDoviz = add<TupCheckBox>("cbDoviz"), &cbTaksit = add<TupCheckBox>("cbTaksit"),
                &cbBilgiMesaj = add<TupCheckBox>("cbBilgiMesaj"), &cbTumunuSec = add<TupCheckBox>("cbTumunuSec"),
                &cbTumunuSecTolvane = add<TupCheckBox>("cbTumunuSecTolvane");
    TupMemo &memMusteriMesaj = add<TupMemo>("memMusteriMesaj"), &memHerkeseMesaj = add<TupMemo>("memHerkeseMesaj");
    Timer& tmrMesajKontrol = add<Timer>("tmrMesajKontrol");
    Timer& tmrKasaAktifPasifTimer = add<Timer>("tmrKasaAktifPasifTimer");

    Grid registerGrid(const QString& name) {
        return Grid{tmpYazarKasa,
                    {Column{"SEC"}.editable().width(4),
                     Column{"BAGLI"}.choice({{1, "", "link"}, {0, "", "error"}}).width(3),
                     Column{"SUBEID"}.choice().width(16), Column{"YAZARKASANO"}.width(8),
                     Column{"YAZARKASATIPI"}.choice(posTypeItems()).width(12), Column{"DURUM"}.width(40)}}
            .readOnly()
            .named(name);
    }

    void define() override {
        Caption = "Yazar Kasa Veri Gönder";
        layout({
            Toolbar{Button{"btnDorvGonder", "Gönder", [this] { btnDorvGonderClick(); }}.icon("send").shortcut("F2"),
                    Button{"btnKasaDurumKontrol", "Kasa İşlem Durum Kontrolü", [this] { btnKasaDurumKontrolClick(); }}
                        .icon("refresh"),
                    Button{"btnSonMsjGetir", "Son Bilgi Mesajlarını Getir", [this] { btnSonMsjGetirClick(); }}.icon(
                        "import"),
                    Stretch{}, closeButton(Button{"BTNKapat", "", [this] { Close(); }}.icon("close").hint("Kapat"))},
            Pages{Page{"Veri Gönder", Columns{Rows{Check{cbTumunuSec, "Tümünü Seç"}.onChange(
                                                       [this] { cbTumunuSecClick(cbTumunuSec); }),
                                                   registerGrid("grdYazarKasa")}
                                                  .weight(3),
                                              options().named("pnlSecenekler")}},
                  Page{"Tolvane", Rows{Check{cbTumunuSecTolvane, "Tümünü Seç"}.onChange(
                                           [this] { cbTumunuSecClick(cbTumunuSecTolvane); }),
                                       registerGrid("grdTolvane")}}}
                .as(pcYazarKasaVG),
        });
        pcYazarKasaVG.OnChange += [this] { pcYazarKasaVGChange(); };
        tmpYazarKasa["SEC"].OnChange += [this] { tmpYazarKasaSECChange(); };
        tmrMesajKontrol.OnTimer += [this] { btnKasaDurumKontrol().Enabled = true; };
        tmrKasaAktifPasifTimer.OnTimer += [this] { tmrKasaAktifPasifTimerTimer(); };
    }

    Rows options() {
        return Rows{
            Group{" Ürünler ", Radio{rgUrunler, "", productChoices}.noLabel().onChange(
                                   [this] { rgUrunlerPropertiesEditValueChanged(); })},
            Group{" Tarih Aralığı ", Fields{DateEdit{"BASTARIH", "Başlanıç Tarihi"}.kind(EditKind::DateTime),
                                            DateEdit{"BITTARIH", "Bitiş Tarihi"}.kind(EditKind::DateTime)}
                                         .on(tmpTarih)}
                .named("grpTarih"),
            Columns{Fields{Check{cbCari, "Cari Listesi"}.onChange([this] { cbCariClick(); }),
                           Check{cbEFaturaCari, "GIB EFatura Müşteri Listesi"}, Check{cbKasiyer, "Kasiyer Listesi"},
                           Check{cbPromosyon, "Promosyon"}, Check{cbPuan, "Puan"}},
                    Fields{Check{cbRamazanPaketi, "Ramazan Paketi"}, Check{cbDoviz, "Döviz"},
                           Check{cbTaksit, "Taksit Tanımları"}, Check{cbBilgiMesaj, "Bilgi Mesajları"}}},
            Group{" Dosya Seçimi ", Radio{rgDosyaSecimi, "", {{0, "Program"}, {1, "Program 2"}}, 2}.noLabel()},
            Memo{memMusteriMesaj, "Müşteri Bilgi Mesajı"}.height(3),
            Memo{memHerkeseMesaj, "Bilgi Mesajı-Herkese"}.height(3),
        };
    }

    TupFlatButton& btnKasaDurumKontrol() { return get<TupFlatButton>("btnKasaDurumKontrol"); }

    void FormCreate() override {
        TfrmupDBForm::FormCreate();
        tmpTarih.Append();
        tmpTarih.Post();
        grpTarih().Enabled = false;
        cbEFaturaCari.Enabled = false;
        pcYazarKasaVGChange();
        TablesAutoEdit(true); // ticks are typed into the list at once
        tmrMesajKontrol.start(10000);
        tmrKasaAktifPasifTimer.start(10000);
    }

    /// ENPOS registers show whether they signalled their server within the last minute; others count as connected.
    void tmrKasaAktifPasifTimerTimer() {
        tmrKasaAktifPasifTimer.stop();
        tmpYazarKasa.CheckBrowseMode();
        tmpYazarKasa.forEach([this] {
            int state = 1;
            if (tmpYazarKasa["YAZARKASATIPI"].AsString() == "ENPOS") {
                state = 0;
                try {
                    if (enposExchange().Baglan(tmpYazarKasa["YAZARKASANO"].AsString()))
                        state = enposExchange().registerState(tmpYazarKasa["KASASICILNO"].AsString());
                } catch (const std::exception&) {
                    // A server without its tables is a register that is not connected.
                }
            }
            tmpYazarKasa.Edit();
            tmpYazarKasa["BAGLI"] = state;
            tmpYazarKasa.Post();
        });
        tmrKasaAktifPasifTimer.start(10000);
    }

    Control& grpTarih() { return get<Control>("grpTarih"); }

    bool onTolvanePage() const { return pcYazarKasaVG.ActivePageIndex() == 1; }

    void pcYazarKasaVGChange() {
        QString text = "SELECT SUBEID, YAZARKASANO, YAZARKASATIPI, DOSYAUZANTISIKASA, KASASICILNO FROM YAZARKASA "
                       "WHERE COMPANYID = :COMPANYID";
        // A user who works in some branches only sees their registers.
        if (db().scalar("SELECT COUNT(*) FROM SUBEUSERS WHERE COMPANYID = :CI AND USERID = :USERID",
                        session().CompanyId, session().UserId)
                .toInt() > 0)
            text += " AND SUBEID IN (SELECT SUBEID FROM SUBEUSERS WHERE COMPANYID = :CI AND USERID = :USERID)";
        text += onTolvanePage() ? " AND YAZARKASATIPI = 'TOLVANE'" : " AND YAZARKASATIPI <> 'TOLVANE'";
        TupQuery registers(text + " ORDER BY SUBEID, YAZARKASANO", session().CompanyId, session().CompanyId,
                           session().UserId);
        tmpYazarKasa.EmptyTable();
        for (registers.First(); !registers.Eof(); registers.Next()) {
            tmpYazarKasa.Append();
            for (const char* name : {"SUBEID", "YAZARKASANO", "YAZARKASATIPI", "DOSYAUZANTISIKASA", "KASASICILNO"})
                tmpYazarKasa[name] = registers[name].value();
            tmpYazarKasa["SEC"] = false;
            tmpYazarKasa["BAGLI"] = 1;
            tmpYazarKasa.Post();
        }
        tmpYazarKasa.First();
    }

    void cbTumunuSecClick(const TupCheckBox& box) {
        const bool ticked = box.Checked();
        for (tmpYazarKasa.First(); !tmpYazarKasa.Eof(); tmpYazarKasa.Next()) {
            tmpYazarKasa.Edit();
            tmpYazarKasa["SEC"] = ticked;
            tmpYazarKasa.Post();
        }
        tmpYazarKasa.First();
    }

    /// The makes that take a fixed set of files have no options to choose.
    void tmpYazarKasaSECChange() {
        const QString type = tmpYazarKasa["YAZARKASATIPI"].AsString();
        if (type == "NCR-TERA" || type == "IBM")
            get<Control>("pnlSecenekler").Visible = !tmpYazarKasa["SEC"].AsBoolean();
    }

    void rgUrunlerPropertiesEditValueChanged() {
        const bool changed = rgUrunler.EditValue().toInt() == SendOptions::ChangedProducts;
        grpTarih().Enabled = changed;
        if (!changed)
            return;
        const QDate today = ServerDate();
        tmpTarih.Edit();
        tmpTarih["BASTARIH"] = QDateTime(today, QTime(0, 0));
        tmpTarih["BITTARIH"] = QDateTime(today, QTime(23, 59, 59, 999));
        tmpTarih.Post();
    }

    void cbCariClick() {
        cbEFaturaCari.Enabled = cbCari.Checked();
        if (!cbCari.Checked())
            cbEFaturaCari.setChecked(false);
    }

    SendOptions chosen() {
        tmpTarih.CheckBrowseMode();
        SendOptions options;
        options.products = rgUrunler.EditValue().toInt();
        options.from = tmpTarih["BASTARIH"].AsDateTime();
        options.to = tmpTarih["BITTARIH"].AsDateTime();
        options.customers = cbCari.Checked();
        options.eInvoiceCustomers = cbEFaturaCari.Checked();
        options.cashiers = cbKasiyer.Checked();
        options.promotions = cbPromosyon.Checked();
        options.points = cbPuan.Checked();
        options.mixedBoxes = cbRamazanPaketi.Checked();
        options.currencies = cbDoviz.Checked();
        options.instalments = cbTaksit.Checked();
        options.messages = cbBilgiMesaj.Checked();
        options.programFile =
            rgDosyaSecimi.EditValue().isNull() ? SendOptions::NoProgram : rgDosyaSecimi.EditValue().toInt();
        options.customerMessage = memMusteriMesaj.Text();
        options.messageToAll = memHerkeseMesaj.Text();
        return options;
    }

    std::vector<ListedRegister> listed() {
        tmpYazarKasa.CheckBrowseMode();
        std::vector<ListedRegister> registers;
        for (tmpYazarKasa.First(); !tmpYazarKasa.Eof(); tmpYazarKasa.Next())
            registers.push_back({tmpYazarKasa["YAZARKASANO"].AsString(), tmpYazarKasa["YAZARKASATIPI"].AsString(),
                                 tmpYazarKasa["SUBEID"].AsInteger(), tmpYazarKasa["SEC"].AsBoolean()});
        return registers;
    }

    void setEveryState(const std::function<QString(const QString& number, const QString& type)>& state) {
        tmpYazarKasa.CheckBrowseMode();
        tmpYazarKasa.forEach([&] {
            const QString text =
                state(tmpYazarKasa["YAZARKASANO"].AsString(), tmpYazarKasa["YAZARKASATIPI"].AsString());
            tmpYazarKasa.Edit();
            tmpYazarKasa["DURUM"] = text;
            tmpYazarKasa.Post();
        });
    }

    void btnDorvGonderClick() {
        tmrMesajKontrol.stop();
        tmrKasaAktifPasifTimer.stop(); // it would connect the exchange to another register during the send
        const auto restart = qScopeGuard([this] {
            tmrMesajKontrol.start(10000);
            tmrKasaAktifPasifTimer.start(10000);
            btnKasaDurumKontrol().Enabled = false;
        });
        const std::vector<ListedRegister> registers = listed();
        setEveryState([](const QString&, const QString&) { return QString(); });
        for (const ListedRegister& kasa : registers)
            if (kasa.type == "TOLVANE")
                flagTolvane(kasa.number);
        const SendOptions options = chosen();
        try {
            sendToRegisters(options, registers);
        } catch (const Abort&) {
            return;
        } catch (const std::exception& error) {
            ShowOneError(QString::fromUtf8(error.what()));
            return;
        }
        // The files' list when the send wrote any, else the server's.
        if (options.products == SendOptions::ChangedProducts)
            showChangedProducts(interFiles().changedProducts.empty() ? enposExchange().changedProducts
                                                                     : interFiles().changedProducts);
    }

    void btnKasaDurumKontrolClick() {
        tmrMesajKontrol.stop();
        tmrKasaAktifPasifTimer.stop();
        const auto restart = qScopeGuard([this] { tmrKasaAktifPasifTimer.start(10000); });
        btnKasaDurumKontrol().Enabled = false;
        setEveryState([this](const QString& number, const QString& type) {
            try {
                if (type == "INTER")
                    return interFiles().GetYazarKasaDurum(number);
                if (type == "ENPOS")
                    return enposExchange().GetYazarKasaDurum(number);
                if (type == "TOLVANE")
                    return tolvaneState(number);
            } catch (const std::exception& error) {
                return QString::fromUtf8(error.what());
            }
            return tmpYazarKasa["DURUM"].AsString();
        });
        tmrMesajKontrol.start(10000);
    }

    void btnSonMsjGetirClick() {
        const QString number = tmpYazarKasa.IsEmpty() ? QString() : tmpYazarKasa["YAZARKASANO"].AsString();
        if (number.isEmpty()) {
            MsgUyar("Lütfen Kasa Seçiniz");
            return;
        }
        try {
            const Register kasa = readRegister(number);
            const QString folder = GetPosGenelYol(kasa), extension = PosFileExtension(kasa);
            const auto load = [&](const QString& stem) {
                QString text = fromCodePage(readFile(folder + stem + "." + extension));
                if (text.endsWith("\r\n"))
                    text.chop(2);
                return DosCharsToTurkish(text);
            };
            memMusteriMesaj.setEditValue(load("DIPNOTM"));
            memHerkeseMesaj.setEditValue(load("DIPNOTH"));
        } catch (const std::exception&) {
            // A register that was never sent messages has none to show.
        }
    }
};

const RegisterForm<TfrmYazarKasaVeriGonder> sendScreen{"TfrmYazarKasaVeriGonder"};

} // namespace
} // namespace kavrel::pos
