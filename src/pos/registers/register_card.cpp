// The store registers of the company, and the settings that its INTER and ENPOS registers receive.
#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "forms/cards/card_form.h"
#include "platform/data/query.h"
#include "pos/library/pos_library.h"
#include "pos/registers/register_types.h"
#include "pos/registers/stored_secret.h"
#include "pos/server/pos_server.h"

namespace kavrel::pos {
namespace {

/// A register: its kind, branch and folders, and for those that work through a POS server, the way there.
class TfrmYazarKasa final : public TfrmUpKartForm {
    // The company has one settings row, shown on the card of each of its INTER and ENPOS registers.
    TupMemoryData& tmpPosAyar = detail("PosAyar", "SELECT * FROM VE_POSAYAR WHERE COMPANYID = :COMPANYID");

    void define() override {
        Caption = "Yazar Kasa Tanımları";
        master({.table = "VE_YAZARKASA", .key = "YAZARKASAID", .order = "YAZARKASANO"});
        list({{"YAZARKASAID", "Yazar Kasa Ref."},
              {"YAZARKASANO", "Yazar Kasa No"},
              Column{"YAZARKASATIPI", "Tipi"}.choice(posTypeItems()),
              {"SUBEID", "Şube"},
              Column{"ACIKLAMA", "Açıklama"}.width(30)});
        group("Yazar Kasa", Edit{"YAZARKASANO", "Yazar Kasa No"}.required(),
              Choice{"YAZARKASATIPI", "Yazar Kasa Tipi", posTypeItems()}.required(),
              Choice{"SUBEID", "Şube"}.required(), Edit{"ACIKLAMA", "Açıklama"},
              Check{"DOSYAUZANTISIKASA", "Dosya Uzantıları Kasa No Olacak"});
        TsTabAyrinti1.Caption = "Ayarlar";
        TsTabAyrinti1.append(settingsPages());
        page("NCR - Tera Ayarlar", filesFor("Ncr"));
        page("EN POS", Columns{Fields{Edit{"SQLSERVER", "Sql Server Adı"}, Edit{"SQLDATA", "Sql Veritabanı"},
                                      Edit{"SQLUSER", "Sql Kullanıcı"}, Edit{"SQLPASS", "Sql Şifre"}.password(),
                                      Edit{"KASASICILNO", "Kasa Sicil No"},
                                      Button{"btnTest", "Test", [this] { btnTestClick(); }}.icon("link")}});
        page("IBM", filesFor("Ibm"));
        page("TOSHIBA", filesFor("Toshiba"));
        qryMaster["YAZARKASATIPI"].OnChange += [this] { typeChanged(); };
    }

    Item settingsPages() {
        const auto message = [](int line) { return Edit{QString("MUSMESAJ%1").arg(line)}.noLabel().width(30); };
        return Pages{
            Page{"Müşteri Göstergesi Mesajları",
                 Fields{Label{"Müşteri Karşılama Mesajı"}, message(1), message(2), Label{"Müşteri Uğurlama Mesajı"},
                        message(3), message(4), Label{"Kasa Kapalı Mesajı"}, message(5), message(6)}},
            Page{"Koordinatlar",
                 Columns{
                     Group{"Koordinatlar",
                           Columns{Fields{Edit{"FATKORX1", "X 1"}, Edit{"FATKORX2", "X 2"}, Edit{"FATKORX3", "X 3"}},
                                   Fields{Edit{"FATKORY1", "Y 1"}, Edit{"FATKORY2", "Y 2"}, Edit{"FATKORY3", "Y 3"}}}},
                     Group{"Sürekli Form",
                           Fields{Edit{"FATKORST", "Aktarma Satır Adedi"}, Check{"FATKORSBT", "Elle Beslemeli"}}}}},
            Page{"Kod Tanımları", Fields{Edit{"KODGRAMAJ1", "Kod Gramaj 1"}, Edit{"KODGRAMAJ2", "Kod Gramaj 2"},
                                         Edit{"KODGRAMAJ3", "Kod Gramaj 3"}, Edit{"KODADET1", "Kod Adet"},
                                         Edit{"KODTUTAR1", "Kod Tutar"}}},
            Page{"Diğer",
                 Columns{Fields{Number{"FISLIMIT", "Fiş Limiti"}, Edit{"ONLINEFISYOLU", "Online Fiş Yazma Yolu"},
                                Edit{"MKSABIT", "Müşteri kartı başlangıç karakteri"},
                                Edit{"PUANTUS", "Puan tuş numarası"}, Edit{"PCEKTUS", "Çek tuş numarası"}},
                         Fields{Check{"CDOFF", "Check Digit kontrolü yapma"},
                                Check{"GPSOFF", "Gider pusulasında fiyat sorma"},
                                Check{"KAMPANYA", "Menü işleminde kampanya seçeneği aç"},
                                Check{"KTAKSITSOR", "Kredi kartında taksit sor"},
                                Check{"SERISIRA", "Fiş haricindeki belgelerde seri sırano sor"},
                                Check{"PPUANSQL", "Puan ve sorgulama İnter puan adaptör ile yap"},
                                Check{"PBARKOD", "Etiketli tuşlara PLU yerine barkod ata"},
                                Check{"PFGR", "Fiyat gör işlemlerinin hareket dosyasına yaz"}}}},
            Page{"Dosya Yolları",
                 Fields{Edit{"DOSYAYOLU", "Dosya Yolu (Pos Genel)"}.on(dsMaster).onButton(picker("DOSYAYOLU")),
                        Edit{"PROGRAMDOSYAYOLU", "Program Dosya Yolu (Pos Kon)"}.on(dsMaster).onButton(
                            picker("PROGRAMDOSYAYOLU")),
                        Edit{"UYGULAMAYOLU", "Uygulama Dosya Yolu"}.on(dsMaster).onButton(picker("UYGULAMAYOLU")),
                        Edit{"PUANYOLU", "Puan Yolu"}.on(dsMaster).onButton(picker("PUANYOLU"))}}}
            .on(tmpPosAyar);
    }

    std::function<void()> picker(const char* column) {
        return [this, column] { FindPath(qryMaster[column]); };
    }

    /// The folders of the makes that send and read files only.
    Item filesFor(const QString& make) {
        return Fields{
            Edit{"DOSYAYOLU", "Gönderilecek Dosya Yolu"}.named("edtDOSYAYOLU" + make).onButton(picker("DOSYAYOLU")),
            Edit{"PROGRAMDOSYAYOLU", "Satış Dosya Yolu"}
                .named("edtPROGRAMDOSYAYOLU" + make)
                .onButton(picker("PROGRAMDOSYAYOLU"))};
    }

    // A new register shows the settings that the company's other registers have.
    void qryMasterAfterInsert() override {
        TfrmUpKartForm::qryMasterAfterInsert();
        TupQuery settings("SELECT * FROM VE_POSAYAR WHERE COMPANYID = :COMPANYID", session().CompanyId);
        tmpPosAyar.EmptyTable();
        tmpPosAyar.LoadFromDataSet(settings);
        tmpPosAyar.First();
    }

    void OnAfterScroll(DataSet& data) override {
        TfrmUpKartForm::OnAfterScroll(data);
        if (&data == &qryMaster)
            typeChanged();
    }

    void typeChanged() {
        const QString type = qryMaster["YAZARKASATIPI"].AsString();
        TsTabAyrinti1.TabVisible = type == "INTER" || type == "ENPOS";
        page("NCR - Tera Ayarlar").TabVisible = type == "NCR-TERA";
        page("EN POS").TabVisible = type == "ENPOS";
        page("IBM").TabVisible = type == "IBM";
        page("TOSHIBA").TabVisible = type == "TOSHIBA";
    }

    // Saving replaces the company's settings row in the save's own transaction, so a failed save keeps the old one.
    void prepareSave() override {
        tmpPosAyar.First();
        while (tmpPosAyar.RecordCount() > 1) {
            tmpPosAyar.Last();
            tmpPosAyar.Delete();
        }
        TfrmUpKartForm::prepareSave();
    }

    void qryMasterBeforePost() override {
        TfrmUpKartForm::qryMasterBeforePost();
        encipherField(qryMaster["SQLPASS"]);
    }

    void btnTestClick() {
        PosServerAddress address{qryMaster["SQLSERVER"].AsString(), qryMaster["SQLDATA"].AsString(),
                                 qryMaster["SQLUSER"].AsString(), decipheredSecret(qryMaster["SQLPASS"].AsString())};
        if (canReach(address))
            MsgUyar("Bağlantı <Başarılı>");
        else
            MsgUyar("Bağlantı <Başarısız>!!!");
    }
};

const RegisterForm<TfrmYazarKasa> registerCard{"TfrmYazarKasa"};

} // namespace
} // namespace kavrel::pos
