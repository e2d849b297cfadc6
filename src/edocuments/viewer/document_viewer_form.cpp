// The window that shows an e-document which was read from its file.
#include "core/components/mail_properties.h"
#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/messages/dialogs.h"
#include "core/messages/status.h"
#include "edocuments/incoming/document_viewer.h"
#include "edocuments/rendering/pdf_window.h"
#include "forms/base/data_form.h"
#include "platform/os/files.h"
#include "platform/ui/controls/pages.h"

namespace kavrel {
namespace {

constexpr int ViewerFormCode = 900096;
constexpr int Rejected = mrIgnore, Closed = mrCancel;
const QString ValueAddedTax = "0015";

/// An e-invoice or e-dispatch with its parties, taxes, notes, references and lines, beside its PDF.
class TfrmEBelgeGoster final : public TfrmupDBForm {
public:
    explicit TfrmEBelgeGoster(const EDocumentViewer::Request& request)
        : tables(request.tables), fUID(request.uuid), GidenOku(request.outgoing),
          DocumentType(request.desk && request.desk->kind == dteDespatch ? dteDespatch : dteInvoice),
          incomingDispatches(request.desk && request.desk->are(dteDespatch, edocIn)),
          outgoingDesk(request.desk && request.desk->direction == edocOut),
          HideDespatch(request.desk && request.desk->are(dteInvoice, edocIn)), mailed(request.mailed) {
        if (fileExists(request.pdfFile))
            fPDFFile = request.pdfFile;
    }

    bool MailSended = false;

private:
    DocumentTables& tables;
    const QString fUID;
    QString fPDFFile;
    const bool GidenOku;
    const TDocumentType DocumentType;
    const bool incomingDispatches, outgoingDesk;
    const bool HideDespatch; ///< the incoming invoice desk links no dispatches here
    bool* mailed;
    WidgetHost& pdfPage = add<WidgetHost>("PDFDoc");

    bool isDispatch() const { return DocumentType == dteDespatch; }
    /// "Fatura" in the captions becomes "İrsalye" for a dispatch, as the window has always written it.
    QString word(const QString& caption) const {
        return isDispatch() ? QString(caption).replace("Fatura", "İrsalye") : caption;
    }

    void define() override {
        Caption = isDispatch() ? "e-İrsaliye içeriği" : "e-Fatura içeriği";
        Tag = ViewerFormCode;
        WindowSize = {1340, 740};
        addVatPerLine();
        pdfPage.make = [this] { return PdfPages(fPDFFile).makeSheets(); };
        pdfPage.Weight = 1;
        const bool basic = tables.qBaslik_["faturaTuru"].AsString() == "TEMELFATURA";
        layout({
            Pages{Page{"Veri Görünümü", header(), details(), lines()}.named("tsVeri"),
                  Page{"PDF Görünümü", pdfPage}.named("tsPDF")}
                .named("pcMain"),
            Toolbar{Button{"BitBtnReddet", isDispatch() ? "İrsaliyeyi Reddet" : "Faturayı Reddet", [] {}}
                        .icon("cancel")
                        .result(TModalResult(Rejected))
                        .disabled(basic)
                        .hidden(GidenOku),
                    Button{"btnEposta", "Eposta ile Gönder", [this] { mail(); }}.icon("mail"),
                    Button{"btnYazdir", "Yazdır", [this] { PdfPages(fPDFFile).print(pdfPage.widget()); }}
                        .icon("print")
                        .disabled(),
                    Button{"btnStokGuncelle", "Stokları Güncelle", [] {}}.disabled(), Stretch{},
                    Button{"BitBtnKapat", "Kapat"}.icon("close").cancels().result(TModalResult(Closed))},
        });
        get<TupPageControl>("pcMain").OnChange +=
            [this](TupPageControl& pages) { get<TupFlatButton>("btnYazdir").Enabled = pages.ActivePageIndex() == 1; };
    }

    Item header() const {
        const auto shown = [](const char* field, const QString& caption) { return Edit{field, caption}.readOnly(); };
        return Group{word("   Fatura Başlığı"),
                     Columns{Fields{shown("faturaId", " UUID").width(36), shown("faturaNo", word("FaturaNo")),
                                    shown("faturaTarihi", word("Fatura Tarihi")), shown("faturaTipi", "Tipi / Türü"),
                                    shown("faturaTuru", "Türü"), shown("paraBirimi", "Para Birimi")},
                             Fields{shown("toplamMalHizmetMiktari", "Mal Hizmet"),
                                    shown("toplamIskontoTutari", "Iskonto"), shown("toplamArtirimTutari", "Artırım"),
                                    shown("vergiHaricToplam", "Vergi Hariç"), shown("vergiDahilTutar", "Vergi Dahil")},
                             Fields{shown("odenecekTutar", "Ödenecek"), shown("yuvarlamaTutari", "Yuvarlama"),
                                    shown("toplamVergiTutari", "Vergi"), shown("dovizCarpan", "Döviz Kur/Tarih"),
                                    shown("dovizTarih", "Döviz Tarihi")}}
                         .on(tables.qBaslik_)};
    }

    Item party(DataSet& party, bool seller) const {
        const auto shown = [](const char* field, const QString& caption) { return Edit{field, caption}.readOnly(); };
        const QString taxLabel = tables.qSatici_["sahis"].AsBoolean() ? "TC NO" : "VergiNo";
        return Columns{Fields{shown("unvan", "Ünvan").width(40), shown("vergiNo", taxLabel),
                              shown("vergiDairesi", "Vergidairesi"), shown("sehir", "Şehir"), shown("ilce", "İlçe"),
                              shown("caddeSokak", "Cadde Sokak")},
                       Fields{shown("kasabaKoy", "Kasaba/Köy"), shown("binaAdi", "Bina Adı"),
                              shown("binaNo", seller ? "Bina/Kapı No" : "Bina No"), shown("postaKodu", "Posta Kodu"),
                              shown("tel", "Telefon"), shown("fax", "Fax")},
                       Fields{shown("webSitesi", "Web Sitesi"), shown("eposta", "ePosta"), shown("etiket", "Etiket"),
                              shown("adi", "Yetkili Adı"), shown("soyadi", "Soyadı")}}
            .on(party);
    }

    Item details() {
        const std::vector<Column> references{Column{"ID", isDispatch() ? "e-İrsaliye No" : "Sipariş Numarası"},
                                             Column{"ISSUEDATE", "Tarih"}, Column{"RECORDED", "Kayıtlı"}};
        return Pages{
            Page{"  Alıcı Bilgileri  ", party(tables.qAlici_, false)}.named("tsAlici"),
            Page{"  Satıcı Bilgileri  ", party(tables.qSatici_, true)}.named("tsSatici"),
            Page{"  Vergiler  ", Grid{tables.qBaslikVergi_, taxColumns(false)}.readOnly().named("gridVergiler")},
            Page{"  Notlar  ", Group{word("  Faturaya ait Notlar (1..99) "),
                                     Memo{"Notlar", ""}.readOnly().height(4).on(tables.qNotlar_)}},
            Page{"Sipariş Bilgileri", Group{word("  Faturaya bağlı Sipariş Kayıtları"),
                                            Grid{tables.qSiparisler_, references}.readOnly().named("gridSiparisler")}}
                .named("tsSiparis"),
            Page{"İrsaliye Bilgileri",
                 Group{word("  Faturaya bağlı İrsaliye Kayıtları"),
                       Grid{tables.qIrsaliyeler_,
                            {Column{"ID", "e-İrsaliye No"}, Column{"ISSUEDATE", "İrsaliye Tarihi"}.hidden(HideDespatch),
                             Column{"RECORDED", "Kayıtlı"}.hidden(HideDespatch)}}
                           .readOnly()
                           .named("gridIrsaliyeler")}}
                .named("tsIrsaliye")
                .hidden(isDispatch()),
        }
            .named("pcDetay")
            .height(8);
    }

    std::vector<Column> taxColumns(bool ofLines) const {
        std::vector<Column> columns{Column{"ad", "Vergi Adı"}.width(16),
                                    Column{"kod", "Kodu"},
                                    Column{"matrah", "Matrah"}.format("#,##0.00"),
                                    Column{"oran", "Oran"},
                                    Column{"vergiTutari", "Vergi Tutarı"}.format("#,##0.00"),
                                    Column{"muafiyetSebebi", "Muafiyet Sebebi"}.width(16)};
        if (ofLines) {
            columns.push_back(Column{"hesapOnceligi", "Hesap Önceliği"});
            columns.push_back(Column{"parent_id", "Satır"});
        }
        return columns;
    }

    Item lines() {
        return Group{
            word("   Fatura Ayrıntı"),
            Split{Grid{tables.qDetay_,
                       {Column{"siraNo", "Sıra No"}.width(5), Column{"urunAdi", "Ürun Adı"}.width(26),
                        Column{"miktar", "Miktar"}.format("#,##0.###"), Column{"birimKodu", "Birim Kodu"}.width(6),
                        Column{"birimFiyat", "Birim Fiyat"}.format("#,##0.00###"),
                        Column{"malHizmetMiktari", "Mal Hizmet Tutarı"}.format("#,##0.00"),
                        Column{"aliciUrunKodu", "Alıcı ÜrünKodu"}, Column{"saticiUrunKodu", "Satıcı Ürün Kodu"},
                        Column{"ureticiUrunKodu", "Üretici Ürün Kodu"}, Column{"markaAdi", "Marka Adı"},
                        Column{"modelAdi", "Model Adı"}, Column{"iskontoOrani", "iskonto Oranı"},
                        Column{"iskontoTutari", "iskonto Tutarı"}.format("#,##0.00"),
                        Column{"iskontoArtirimNedeni", "iskonto Artırım Nedeni"}, Column{"Tanim", "Tanım"},
                        Column{"not", "Not"}, Column{"toplamVergiTutari", "Vergi Toplamı"}.format("#,##0.00"),
                        Column{isDispatch() ? "SIPARISNO" : "IRSALIYENO", isDispatch() ? "Sipariş" : "İrsaliye"}.hidden(
                            !isDispatch())}}
                      .readOnly()
                      .named("gridDetay")
                      .weight(3),
                  Grid{tables.qDetayVergi_, taxColumns(true)}.readOnly().named("gridDetayVergi").weight(2)}};
    }

    /// The references that name a dispatch or order of the seller's in the books are marked, with its id.
    void linkReferences(DataSet& references, const QString& table, const QString& failure) {
        if (references.IsEmpty())
            return;
        try {
            const int seller = tables.qSatici_["saticiACTID"].AsInteger();
            const TupQuery stored("SELECT RECEIPTNO, RECEIPTID FROM " + table + " WHERE " + CompanyCond() +
                                      " AND STATUS = 2" + (seller > 0 ? " AND ACTID = :ACTID" : QString()),
                                  seller);
            for (DataSet& reference : references) {
                const int found = stored.findRow("RECEIPTNO", {reference["ID"].value()});
                if (found < 0)
                    continue;
                reference.Edit();
                reference["RECORDED"] = true;
                reference["RECEIPTID"] = stored.valueAt(found, stored["RECEIPTID"]);
                reference.Post();
            }
        } catch (const Error& error) {
            MsgUyar(failure + "\n\r" + error.message(), mtError);
        }
    }

    /// A document that states its one VAT in its header only gets it on each line.
    void addVatPerLine() {
        DataSet &lineTaxes = tables.qDetayVergi_, &headerTaxes = tables.qBaslikVergi_;
        if (!lineTaxes.IsEmpty() || headerTaxes.RecordCount() != 1 || headerTaxes["kod"].AsString() != ValueAddedTax)
            return;
        for (const DataRow line : tables.qDetay_.rows()) {
            const double base = line["malHizmetMiktari"].AsFloat();
            lineTaxes.append({{"ad", headerTaxes["ad"].value()},
                              {"kod", headerTaxes["kod"].value()},
                              {"oran", headerTaxes["oran"].value()},
                              {"parent_id", line["siraNo"].value()},
                              {"matrah", base},
                              {"vergiTutari", base / 100 * headerTaxes["oran"].AsFloat()}});
        }
        tables.qDetay_.First();
    }

    void FormShow() override {
        TfrmupDBForm::FormShow();
        for (DataSet* table : std::initializer_list<DataSet*>{&tables.qBaslik_, &tables.qDetay_, &tables.qNotlar_})
            table->First();
        if (HideDespatch && !tables.qIrsaliyeler_.IsEmpty())
            notify("İrsaliye mevcut");
        warnOfSeller();
    }

    /// A seller that the books do not know, or no longer use, is named every time the window comes to the front.
    void warnOfSeller() {
        const int account = tables.qSatici_["saticiACTID"].AsInteger();
        if (GidenOku || account >= 1 || tables.qSatici_.IsEmpty())
            return;
        get<TupPageControl>("pcDetay").setActivePageIndex(1);
        const bool passive = account == ClosedSenderAccount;
        const QString partA = passive ? " sistemde <b><font color=red>pasif</font></b> duruma çekilmiştir."
                                      : "sistemde <b>kayıtlı</b> <font color=red>değildir!</font>";
        const QString partB =
            passive
                ? "Şayet sistemde kayıtlı cariyi kullanmayacaksanız, <br>Yukarıda bahsi geçen cari bilgisi ile "
                  "yeni <b><u>bir Cari kaydı</u><b> oluşturunuz!.<br>Ayrıca, cari kartın "
                  "'<font color=Red><b><u>satıcı</u></b></font>' türünde tanımlandığından emin olunuz."
                : "Cari kaydını oluşturunuz! <br>Benzer bir cari kart \"<font color=red><b><u>Alıcı</u></b></font>\" "
                  "olarak tanımlanmış olabilir.<br>Cari Kartların Satıcı türünde tanımlandığından emin olunuz";
        ShowCustomMessageDlg("Bu Faturada bildirilen <u>Satıcı(Cari)</u> bilgisi " + partA +
                                 "<br><br><b>Ünvan   :</b> " + tables.qSatici_["unvan"].AsString() +
                                 "<br><b>VK/TC No:</b> " + tables.qSatici_["vergiNo"].AsString() + "<br><br>" + partB,
                             mtWarning, {mrOk}, mrOk, {"Tamam, Anladım!"});
    }

    void mail() {
        MailSended = false;
        if (mailed)
            *mailed = false;
        const QString name = (outgoingDesk ? tables.qAlici_ : tables.qSatici_)["unvan"].AsString();
        const int account = outgoingDesk || incomingDispatches
                                ? SqlSelectInt("SELECT TOP 1 ACTID FROM ACT WHERE " + CompanyCond() +
                                                   " AND ACTNAME LIKE :NAME + '%' ORDER BY ACTID",
                                               {name})
                                : 0;
        reportMailer->ShowSendMailForm(
            fPDFFile, {.TableName = "ACT",
                       .SelectFields = "ACTID",
                       .WhereCondition = CompanyCond() + " AND ACTID = " + QString::number(std::max(account, 0))});
        MailSended = true;
        if (mailed)
            *mailed = true;
    }
};

class Viewer final : public EDocumentViewer {
    int show(const Request& request) override { return makeForm<TfrmEBelgeGoster>(nullptr, request)->ShowModal(); }
};

[[maybe_unused]] const auto& connected = eDocumentViewer.connect<Viewer>();

} // namespace
} // namespace kavrel
