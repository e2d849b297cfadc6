#include "finance/cheques/cheque_picker.h"

#include "core/messages/dialogs.h"
#include "core/session/clock.h"
#include "platform/data/formats.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

constexpr int FormCode = 900024;

/// The collections and payments, which take a paper on its due date.
bool wantsDuePapers(int kind) {
    for (const int collecting : {2303, 2304, 2400, 2401, 2503, 2504, 2601})
        if (kind == collecting)
            return true;
    return false;
}

} // namespace

TfrmCekSenetSecim::TfrmCekSenetSecim() {
    Tag = FormCode;
    tmpSecilen.AfterPost += [this] { tmpListeAfterPost(); };
    tmpSecilen.BeforePost += [this] { tmpListeBeforePost(); };
}

void TfrmCekSenetSecim::define() {
    Caption = "Çek Senet Seçim";
    WindowSize = {980, 540};
    candidates({.sql = "SELECT * FROM VE_CS WHERE 1 = 0", .key = "CSID", .number = "CSNO"});
    list({Column{"CSID", "Ref."}.hidden(), Column{"CSNO", "Çek No"}.width(12),
          Column{"BANKCHEQUENO", "Seri No"}.width(12), Column{"DUEDATE", "Vade"}.width(11),
          Column{"CURRCODE", "Döviz"}.width(6), Column{"CURRTOTAL", "Döviz Tutarı"}.width(12),
          Column{"TOTAL", "Tutar", Footer::Sum}.width(13), Column{"ACTNO", "Cari No"}.width(10),
          Column{"ACTNAME", "Cari Adı"}.width(20), Column{"BANKNAME", "Banka Adı"}.width(14),
          Column{"BANKBRANCH", "Şube"}.width(10), Column{"LASTPOSITIONNAME", "Pozisyonu"}.width(14),
          Column{"DESCRIPTION", "Açıklama"}.width(18)});
    // A click on the tick is posted at once, as the space bar's is, so that the labels follow it.
    dbgSecilenBand.column("SEC").Properties.OnEditValueChanged += [this] {
        if (tmpSecilen.editing())
            tmpSecilen.Post();
    };
    get<Control>("edtFisNo").Visible = false;
    insertBefore(get<Control>("pnlButtons"),
                 Inline{Label{"Seçilen Adet :"}, Label(lblSecilenAdet, "0").style(TextStyle::Heading),
                        Label{"Seçilen Tutar :"}, Label(lblSecilenTutar, "0").style(TextStyle::Heading),
                        Label{"Ortalama Vade :"}, Label(lblOrtalamaVade).style(TextStyle::Heading), Stretch{}});
    insertBefore(get<Control>("pnlButtons"), Label{" * Aramak istediğiniz alanı seçip klavyeden aranacak değeri "
                                                   "tuşlamaya başladığınızda o kaydın üzerine gelir."}
                                                 .style(TextStyle::Muted));
}

void TfrmCekSenetSecim::forNotes() {
    Caption = "Senet Seçim";
    dbgSecilenBand.column("CSNO").Caption = "Senet No";
    dbgSecilenBand.column("BANKCHEQUENO").Hidden = true;
}

void TfrmCekSenetSecim::Listele(const QString& sql, const QDateTime& date, int kind) {
    IslemTarihi = date;
    IslemTipi = kind;
    const Quiet quiet(tmpSecilen);
    const Override loading(OnLoadTmp, true);
    qrySecilen.Close();
    qrySecilen.SQL = sql;
    qrySecilen.Open();
    tmpSecilen.EmptyTable();
    tmpSecilen.LoadFromDataSet(qrySecilen);
    lstFisId.clear();
    tmpSecilen.First();
    tmpListeAfterPost();
}

/// A paper that is not due yet is ticked for a collection or a payment only when the user says so.
void TfrmCekSenetSecim::tmpListeBeforePost() {
    if (OnLoadTmp || !tmpSecilen["SEC"].AsBoolean() || tmpSecilen["SEC"].OldValue().toBool())
        return;
    const QDateTime due = tmpSecilen["DUEDATE"].AsDateTime();
    if (!wantsDuePapers(IslemTipi) || !due.isValid() || due.date() <= IslemTarihi.date())
        return;
    if (MsgSor(tmpSecilen["CSNO"].AsString() + " Nolu " + KartName + " in Vadesi Gelmemiş Eminmisiniz?"))
        return;
    {
        const Override quiet(OnLoadTmp, true);
        tmpSecilen["SEC"] = false;
    }
    throw Abort();
}

/// The count, total and average due date of the ticked papers that the list shows.
void TfrmCekSenetSecim::tmpListeAfterPost() {
    const QDate today = QDate::currentDate();
    int count = 0;
    SecilenTutar = 0;
    VadeToplam = 0;
    for (const int record : dbgSecilenBand.records()) {
        if (!tmpSecilen.valueAt(record, tmpSecilen["SEC"]).toBool())
            continue;
        const double total = tmpSecilen.valueAt(record, tmpSecilen["TOTAL"]).toDouble();
        const QDateTime due = tmpSecilen.valueAt(record, tmpSecilen["DUEDATE"]).toDateTime();
        ++count;
        SecilenTutar += total;
        VadeToplam += (due.isValid() ? today.daysTo(due.date()) : 0) * total;
    }
    OrtalamaVade = SecilenTutar > 0 ? VadeToplam / SecilenTutar : 0;
    lblSecilenTutar.Caption = formatNumber(SecilenTutar, "###,##0.##");
    lblSecilenAdet.Caption = QString::number(count);
    lblOrtalamaVade.Caption =
        OrtalamaVade == 0 ? QString() : ServerNow().addMSecs(qint64(OrtalamaVade * 86400000.0)).toString("dd.MM.yyyy");
}

void TfrmCekSenetSecim::FormKeyDown(KeyEvent& key) {
    if (key.is("Enter")) {
        key.swallow();
        tmpSecilen.CheckBrowseMode();
        ModalResult = mrOk;
        return;
    }
    if (key.is("Escape")) {
        key.swallow();
        tmpSecilen.Cancel();
        ModalResult = mrCancel;
        return;
    }
    TfrmUpSecimClass::FormKeyDown(key);
}

/// The list ticks papers one by one.
void TfrmCekSenetSecim::MainPopupMenuOnPopup() {
    TfrmUpSecimClass::MainPopupMenuOnPopup();
    for (const char* item : {"miCariNoSec", "miFisNoSec", "miSeciliKayitlar"})
        showMenuItem(item, false);
}

namespace {
const RegisterForm<TfrmCekSenetSecim> picker{"TfrmCekSenetSecim"};
} // namespace

} // namespace kavrel
