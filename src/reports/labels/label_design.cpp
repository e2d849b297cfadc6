// The company's label definitions, with the printer commands of each, and the pictures that labels print.
#include "core/data/keys.h"
#include "core/data/standard_columns.h"
#include "core/devices/serial_devices.h"
#include "core/messages/dialogs.h"
#include "core/messages/small_windows.h"
#include "core/screens/window_services.h"
#include "core/session/session.h"
#include "forms/library/pictures.h"
#include "forms/lists/list_form.h"
#include "platform/ui/grid/grid_view.h"
#include "platform/ui/screen.h"
#include "stock/labels/label_printing.h"

#include <QPrinterInfo>

namespace kavrel {
namespace {

constexpr int highestCharacterCode = 127;
constexpr int EscapeCode = 27;

/// The codes 0 to 127, with the letter that each prints where it has one.
ChoiceItems characterCodes() {
    ChoiceItems codes;
    for (int code = 0; code <= highestCharacterCode; ++code) {
        const QChar character(code);
        codes.push_back({code, character.isPrint() && code != ' ' ? QString("%1  %2").arg(code).arg(character)
                                                                  : QString::number(code)});
    }
    return codes;
}

ChoiceItems texts(const QStringList& values) {
    ChoiceItems items;
    for (const QString& value : values)
        items.push_back({value, value});
    return items;
}

class TfrmBarkodDizayn final : public TfrmUpListForm {
    TupQuery& qryPictures = add<TupQuery>("qryPictures").sql(R"(
        SELECT * FROM LABELPRINTPICTURES WHERE COMPANYID = :COMPANYID ORDER BY PICTURENO)");
    TupQuery& qryDocuments = ownQuery("qryDocuments", R"(
        SELECT * FROM DOCUMENTS WHERE COMPANYID = :COMPANYID AND ROOT = 'LABELPRINT' AND ROOTID = :ROOTID)");
    TupDBMemo& memDizayn = add<TupDBMemo>("memDizayn");
    TupDBRichEdit& rchDizayn = add<TupDBRichEdit>("rchDizayn");
    TupDBCheckBox& chkRichText = add<TupDBCheckBox>("chkRichText");
    TupImageComboBox& cmbAscii = add<TupImageComboBox>("cmbAscii");

    void define() override {
        Caption = "Barkod Etiket Tasarımı";
        Icon = "barcode";
        WindowSize = {1280, 720};
        master({.table = "LABELPRINT", .key = "LABELNO", .order = "LABELNO"});
        qryMaster.Tag = 1; // every definition, not the first screenful
        list({Column{"LABELNO", "No"}.required().width(8), Column{"DESCRIPTION", "Açıklama"}.width(40),
              Column{"DEFAULTS", "Öndeğer"}.hidden(), Column{"REPORTNAME", "Rapor Adı"}.width(20).hidden(),
              Column{"NOTTHIRTEEN", "Not Check Digit"}.hidden(),
              Column{"PATH", "Dosya Yolu"}.width(40).hidden().onButton([this] { choosePath(); }),
              Column{"MACHINETYPE", "Makina Tipi"}.choice(texts({"", "TB440"})).hidden(),
              Column{"PRINTERNAME", "Yazıcı"}.kind(EditKind::Combo).width(24).hidden(),
              Column{"COMPORT", "Com Port"}
                  .choice(texts({"", "COM1", "COM2", "COM3", "COM4", "COM5", "USB"}))
                  .hidden()});
        toolbar(Button{"btnDokuman", "Bağlı Dökümanlar", [this] { showDocuments(); }}
                    .icon("attachment")
                    .hint("Bağlı Dökümanlar")
                    .tag(RightDocuments));
        memDizayn.Monospace = true;
        memDizayn.WordWrap = false;
        footer(Split{
            Rows{Inline{Check{chkRichText, "Rich Text Mod"}.onChange([this] { showEditor(); }), Stretch{},
                        Choice{cmbAscii, "ASCII Karakter", characterCodes()}.value(EscapeCode).width(10),
                        Button{"btnKarakterEkle", "Karakteri Ekle", [this] { insertCharacter(); }}.icon("add")},
                 Memo{memDizayn, "Düzeni"}.on(qryMaster).height(9), Edit{rchDizayn, "Düzeni"}.height(9).hidden(),
                 Memo{"SQLTEXT", "SQL sorgusu"}.on(qryMaster).height(4)}
                .weight(3),
            Group{
                "Etiket Resimler",
                Rows{Grid{qryPictures,
                          {Column{"PICTUREID", "Id"}.readOnly().width(6), Column{"PICTURENO", "No"}.readOnly().width(6),
                           Column{"DESCRIPTION", "Açıklama"}.width(24)}}
                         .navigator()
                         .height(5)
                         .named("grdPictures"),
                     Picture{"PICTURE", "Resim"}.on(qryPictures).height(6),
                     Inline{Stretch{},
                            Button{"btnSiyahBeyaz", "Siyah-Beyaz", [this] { makeMonochrome(); }}.icon("image")}}}
                .weight(2)});
        qryPictures.describe();
        qryPictures.BeforePost += [this] { numberPicture(); };
        for (auto* change : {&qryPictures.AfterInsert, &qryPictures.AfterEdit, &qryPictures.AfterPost,
                             &qryPictures.AfterCancel, &qryPictures.AfterDelete})
            *change += [this] { SetButtons(); };
        qryDocuments.describe();
        qryDocuments.BeforePost += [this] { placeDocument(); };
    }

    void FormCreate() override {
        TfrmUpListForm::FormCreate();
        dbgSorgulaTv.column("PRINTERNAME").Properties.setItems(texts(QPrinterInfo::availablePrinterNames()));
        qryPictures.open(session().CompanyId);
    }

    /// A picture being edited is saved or given up before a definition is worked on.
    void SetButtons() override {
        TfrmUpListForm::SetButtons();
        if (!qryPictures.editing())
            return;
        for (TupFlatButton* command : {&BTNYeni, &BTNDuzelt, &BTNSil, &BTNYaz})
            command->Enabled = false;
        BTNKaydet.Enabled = BTNVazgec.Enabled = true;
    }

    void BTNKaydetClick() override {
        if (!qryPictures.editing())
            return TfrmUpListForm::BTNKaydetClick();
        transact(Name, [this] { qryPictures.Post(); });
    }

    void BTNVazgecClick() override {
        if (!qryPictures.editing())
            return TfrmUpListForm::BTNVazgecClick();
        if (VazgecOnay())
            qryPictures.Cancel();
    }

    void FormShow() override {
        TfrmUpListForm::FormShow();
        showEditor();
    }

    /// Only the editor shown is bound to the layout, so that the other cannot write its own copy back.
    void showEditor() {
        const bool rich = chkRichText.Checked();
        (rich ? memDizayn : static_cast<CustomEdit&>(rchDizayn)).bind(nullptr, {});
        (rich ? static_cast<CustomEdit&>(rchDizayn) : memDizayn).bind(&dsMaster, "DIZANY");
        memDizayn.Visible = !rich;
        rchDizayn.Visible = rich;
    }

    /// A control character goes in at the cursor; what is selected stays.
    void insertCharacter() {
        if (cmbAscii.EditValue().isNull())
            return;
        if (qryMaster.IsEmpty() && !qryMaster.editing())
            MessageAbort("Önce bir etiket tanımı seçiniz.");
        YetkiKontrol(*this, BTNDuzelt, true);
        const QString character(QChar(cmbAscii.EditValue().toInt()));
        if (chkRichText.Checked()) {
            rchDizayn.SetFocus();
            rchDizayn.insertText(character, true);
        } else {
            memDizayn.SetFocus();
            memDizayn.insertText(character, true);
        }
    }

    void choosePath() {
        if (!qryMaster.editing())
            return;
        if (const QString chosen = SelectOpenFile(qryMaster["PATH"].AsString(), OpenFilter::Text); !chosen.isEmpty())
            qryMaster["PATH"] = chosen;
    }

    void numberPicture() {
        qryPictures["COMPANYID"] = session().CompanyId;
        if (qryPictures.State() == dsInsert) {
            const int id = GetMaxId("LABELPRINTPICTURES", "PICTUREID");
            qryPictures["PICTUREID"] = id;
            qryPictures["PICTURENO"] = id;
        }
    }

    void makeMonochrome() {
        if (qryPictures.IsEmpty() || qryPictures["PICTURE"].IsNull())
            return;
        if (!MsgSor("Seçili resmi Siyah-Beyaz formata dönüştürmek istiyormusunuz?"))
            return;
        qryPictures.Edit();
        ConvertMonochorome(qryPictures["PICTURE"]);
    }

    /// A test print: the definition's own row fills its layout, and goes to the workstation's label printer.
    void BTNYazClick() override {
        if (qryMaster.IsEmpty())
            return;
        if (!MsgSor("Yazdırma İşlemini onaylayınız."))
            return;
        const QString port = YaziciVar() ? serialSettings(SerialDevice::LabelPrinter).portName : QString();
        BarkodPrint(qryMaster, qryMaster["LABELNO"].AsInteger(), "LABELNO", port, false, {});
    }

    void showDocuments() {
        if (qryMaster.IsEmpty() || qryMaster.State() == dsInsert)
            return;
        YetkiKontrol(*this, get<TupFlatButton>("btnDokuman"), true);
        qryDocuments.open(session().CompanyId, qryMaster["LABELNO"].value());
        attachedDocuments->dokumanGirisi(qryMaster, qryDocuments);
    }

    void placeDocument() {
        if (qryDocuments["DESCRIPTION"].AsString().isEmpty() && qryDocuments["DOCUMENTPATH"].AsString().isEmpty()) {
            qryDocuments.Cancel();
            throw Abort();
        }
        qryDocuments["ROOT"] = QString("LABELPRINT");
        qryDocuments["ROOTID"] = qryMaster["LABELNO"];
        DNTableBeforePostEvent(qryDocuments);
        TableMaxValue(qryDocuments, "DOCUMENTS", "ITEMNO;ROOT;ROOTID");
    }
};

const RegisterForm<TfrmBarkodDizayn> registration{"TfrmBarkodDizayn"};

} // namespace
} // namespace kavrel
