#include "forms/selections/tick_list_form.h"

#include "core/data/field_copy.h"
#include "core/messages/translation.h"
#include "core/session/session.h"
#include "forms/base/row_editing_form.h"
#include "forms/selections/candidate_query.h"

namespace kavrel {
namespace {

std::vector<int> recordsWhere(const DataSet& data, const std::function<bool(int)>& accept) {
    std::vector<int> records;
    for (int record = 0; record < data.rowCount(); ++record) {
        if (accept(record))
            records.push_back(record);
    }
    return records;
}

} // namespace

TfrmUpSecimClass::TfrmUpSecimClass() {
    Caption = "Seçim ";
    WindowSize = {940, 540};
    tmpSecilen.Tag = ManagedByScreen;
    tmpSecilen.with({{"SEC", ftBoolean, 0, "Seç"}});
    tmpSecilen["SEC"].OnChange += [this](Field& ticked) {
        const int id = tmpSecilen[KeyField].AsInteger();
        lstFisId.removeOne(id);
        if (ticked.AsBoolean())
            lstFisId << id;
    };
    layout({
        dbgSecilen,
        Inline{Edit{edtFisNo, "Fiş No"}.width(24).hint("Numarayı yazıp Enter'a basın; 12* ile başlayanları seçer"),
               // The program's key for saving takes what is ticked, as a grid leaves no Enter for the button.
               Stretch{},
               OkButton{[this] { tmpSecilen.CheckBrowseMode(); }, "Tamam [F6]"}.shortcut("F6").named("BtnTamam"),
               CancelButton{}.named("BtnVazgec")}
            .named("pnlButtons"),
    });
    dbgSecilenBand.OnCellDblClick += [this] { tick(!tmpSecilen["SEC"].AsBoolean()); };
    dbgSecilen.OnExit += [this] { tmpSecilen.CheckBrowseMode(); };
    edtFisNo.OnKeyDown += [this](Control&, KeyEvent& key) {
        if (key.is("Enter")) {
            key.swallow();
            tickByNumber();
        }
    };
    addMenuItems();
}

void TfrmUpSecimClass::addMenuItems() {
    PMIslemler.item("miCariNoSec", "Carinin Tüm Kayıtlarını Seç", [this] { tickAlike("ACTNO"); });
    PMIslemler.item("miFisNoSec", "Faturanın Tüm Kayıtlarını Seç", [this] { tickAlike(numberField_); });
    PMIslemler.item("miSeciliKayitlar", "Seçili Kayıtları Seç",
                    [this] { tickRecords(dbgSecilenBand.selectedRecords()); });
    PMIslemler.separator();
    PMIslemler.item("mSeimpal1", "Tüm Seçimi İptal Et",
                    [this] { tickRecords(recordsWhere(tmpSecilen, [](int) { return true; }), false); });
    PMIslemler.item("miTumunuSec", "Tümünü Seç", [this] { tickRecords(dbgSecilenBand.records()); });
}

void TfrmUpSecimClass::candidates(const Candidates& source) {
    qrySecilen.SQL = source.sql;
    qryGetKapaliItem.SQL = source.byId;
    KeyField = source.key;
    numberField_ = source.number;
    tmpSecilen.like(qrySecilen).describe();
}

void TfrmUpSecimClass::list(const std::vector<Column>& columns) {
    std::vector<Column> shown{Column{"SEC"}.editable().fixed()};
    shown.insert(shown.end(), columns.begin(), columns.end());
    insertBefore(get<Control>("pnlButtons"), Grid{tmpSecilen, shown}.readOnly().as(dbgSecilen));
}

void TfrmUpSecimClass::offerDispatches() {
    candidates({.sql = R"(
        SELECT T.* FROM VE_DELIVERY T
        WHERE T.ACTID = :QACTID AND T.TRANSTYPE = :QTT AND T.COMPANYID = :QCID AND T.CPERIODID = :QCPID
          AND T.STATUS = 2 AND T.TRANSDATE <= :QTD
          AND ISNULL((SELECT NOTINVOICE FROM DOCUMENTTYPE
                      WHERE COMPANYID = T.COMPANYID AND DOCUMENTTYPEID = T.RECEIPTTYPE), 0) <> 1
        ORDER BY T.TRANSDATE, T.RECEIPTID)",
                .byId = R"(
        SELECT T.* FROM VE_DELIVERY T
        WHERE T.COMPANYID = :COMPANYID AND T.CPERIODID = :CPERIODID AND T.RECEIPTID = :RECEIPTID)"});
    list({Column{"RECEIPTID", "İrsaliye Ref."}.hidden(),
          {"RECEIPTNO", "İrsaliye No"},
          {"TRANSDATE", "Tarih"},
          Column{"ACTNO", "Cari No"}.hidden(),
          {"ACTNAME", "Cari Adı"},
          {"DOCUMENTNO", "Evrak No"},
          {"DESCRIPTION", "Açıklama"},
          Column{"EMPLOYEEID", "Personel"}.choice().hidden()});
}

void TfrmUpSecimClass::FormCreate() {
    if (qrySecilen.SQL.isEmpty())
        offerDispatches();
    joinGridMenu(*this, PMIslemler);
    TfrmupDBForm::FormCreate();
    tmpSecilen.Open();
    TablesAutoEdit(true);
    dbgSecilenBand.Navigator = false;
    if (const GridColumn* number = dbgSecilenBand.findColumn(numberField_))
        edtFisNo.Caption = number->caption();
}

void TfrmUpSecimClass::FormShow() {
    TfrmupDBForm::FormShow();
    dbgSecilen.SetFocus();
}

void TfrmUpSecimClass::FormClose(TCloseAction& action) {
    TfrmupDBForm::FormClose(action);
    const Quiet quiet(tmpSecilen);
    tmpSecilen.CheckBrowseMode();
    for (int record = tmpSecilen.rowCount() - 1; record >= 0; --record) {
        tmpSecilen.moveTo(record);
        if (!tmpSecilen["SEC"].AsBoolean())
            tmpSecilen.Delete();
    }
    tmpSecilen.First();
}

// Loading

void TfrmUpSecimClass::DosyaHazirla(int ACTID, int TRANSTYPE, const QDateTime& TRANSDATE) {
    const Quiet quiet(tmpSecilen);
    const Override loading(OnLoadTmp, true);
    openCandidates(qrySecilen, ACTID, TRANSTYPE, TRANSDATE);
    tmpSecilen.LoadFromDataSet(qrySecilen);
    lstFisId.clear();
    KayitHazirla();
    tmpSecilen.First();
}

void TfrmUpSecimClass::KayitHazirla() {
    if (RootId.isEmpty())
        RootId = KeyField;
    if (!tmpTrans)
        return;
    for (int row = 0; row < tmpTrans->rowCount(); ++row) {
        if (findOrFetch(tmpTrans->valueAt(row, (*tmpTrans)[RootId])))
            tick();
    }
    // What the saved document had taken, and the user has removed since, comes back as a choice.
    qryTrans = tmpTrans->Owner() ? tmpTrans->Owner()->find<DataSet>("qry" + tmpTrans->Name.mid(3)) : nullptr;
    for (int row = 0; qryTrans && row < qryTrans->rowCount(); ++row)
        findOrFetch(qryTrans->valueAt(row, (*qryTrans)[RootId]));
}

/// Makes a record current, and first adds it when it is no candidate any more. False when it is gone.
bool TfrmUpSecimClass::findOrFetch(const Value& id) {
    if (tmpSecilen.Locate(KeyField, id))
        return true;
    if (qryGetKapaliItem.SQL.isEmpty())
        return false;
    for (const QString& name : qryGetKapaliItem.ParamNames())
        qryGetKapaliItem.ParamByName(name) = name == "COMPANYID"   ? Value(session().CompanyId)
                                             : name == "CPERIODID" ? Value(session().CPeriodId)
                                                                   : id;
    qryGetKapaliItem.Requery();
    if (qryGetKapaliItem.IsEmpty())
        return false;
    tmpSecilen.Append();
    KarsilikliAlanYazNotCalcKeyFields(qryGetKapaliItem, tmpSecilen);
    tmpSecilen.Post();
    return true;
}

// Ticking

void TfrmUpSecimClass::tick(bool ticked) {
    if (tmpSecilen.IsEmpty() || tmpSecilen["SEC"].AsBoolean() == ticked)
        return;
    tmpSecilen.Edit();
    tmpSecilen["SEC"] = ticked;
    tmpSecilen.Post();
}

void TfrmUpSecimClass::tickRecords(const std::vector<int>& records, bool ticked) {
    dbgSecilenBand.forEach(records, [&] { tick(ticked); });
}

void TfrmUpSecimClass::tickAlike(const QString& fieldName) {
    const Field& field = tmpSecilen[fieldName];
    tickRecords(
        recordsWhere(tmpSecilen, [&](int record) { return tmpSecilen.valueAt(record, field) == field.value(); }));
}

/// A whole number ticks its record, "12*" those that begin so, and "*12*" only finds one.
void TfrmUpSecimClass::tickByNumber() {
    const QString typed = edtFisNo.Text();
    if (typed.isEmpty())
        return get<Control>("BtnTamam").SetFocus();
    const auto numberAt = [this](int record) {
        return tmpSecilen.valueAt(record, tmpSecilen[numberField_]).toString();
    };
    const std::vector<int> exact = recordsWhere(tmpSecilen, [&](int record) { return numberAt(record) == typed; });
    const bool anywhere = typed.startsWith('*') && typed.endsWith('*');
    const QString pattern = lowerTurkish(QString(typed).remove('*'));
    const std::vector<int> matching = recordsWhere(tmpSecilen, [&](int record) {
        const QString number = lowerTurkish(numberAt(record));
        return (exact.empty() || record >= exact.front()) &&
               (anywhere ? number.contains(pattern) : number.startsWith(pattern));
    });

    const bool ticksPrefix = typed.endsWith('*') && !anywhere;
    if (!exact.empty() || ticksPrefix)
        tickRecords(matching);
    if (!matching.empty() && !ticksPrefix)
        tmpSecilen.moveTo(matching.front());
    if (!exact.empty())
        edtFisNo.Clear();
}

void TfrmUpSecimClass::FormKeyDown(KeyEvent& key) {
    if (key.Key != Qt::Key_Space || ActiveControl() != &dbgSecilen || dbgSecilenBand.IsEditing())
        return TfrmupDBForm::FormKeyDown(key);
    key.swallow();
    tick(!tmpSecilen["SEC"].AsBoolean());
}

void TfrmUpSecimClass::MainPopupMenuOnPopup() {
    TfrmupDBForm::MainPopupMenuOnPopup();
    const auto offer = [this](const QString& name, const QString& field, const QString& text) {
        showMenuItem(name, tmpSecilen.has(field) && !tmpSecilen.IsEmpty());
        get<MenuItem>(name).Caption = "'" + FieldValueOrDefault(tmpSecilen, field, "").toString() + "' " +
                                      TranslateText(text, ClassName(), Tag, -1, name + "1");
    };
    offer("miCariNoSec", "ACTNO", "Nolu Carinin Tüm Kayıtlarını Seç");
    offer("miFisNoSec", numberField_, "Nolu Faturanın Tüm Kayıtlarını Seç");
    showMenuItem("miSeciliKayitlar", dbgSecilenBand.MultiSelect);
    enableMenuItem("miSeciliKayitlar", dbgSecilenBand.selectedRecords().size() > 1);
    showMenuItem("miGridKayitKopyala", false);
}

} // namespace kavrel
