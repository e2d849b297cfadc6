// The lines of a slip: their grid, defaults, numbers and checks.
#include "forms/slips/slip_form.h"
#include "forms/slips/slip_ports.h"

#include "core/data/field_copy.h"
#include "core/data/select_text.h"
#include "core/lists/grid_layouts.h"
#include "core/lookups/definitions.h"
#include "core/messages/dialogs.h"
#include "core/screens/shortcuts.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "forms/base/form_rules.h"
#include "forms/base/record_checks.h"
#include "forms/cards/user_fields.h"

namespace kavrel {
namespace {

void setIfPresent(DataSet& row, const QString& name, const Value& value) {
    if (Field* field = row.FindField(name))
        *field = value;
}

int numberIn(const DataSet& row, const QString& name) { return FieldValueOrDefault(row, name, 0).toInt(); }

} // namespace

TfrmupFisForm::TfrmupFisForm() {
    upFis = true;
    pnlDETAYUST1.Visible = false;
    page("Detay Bilgileri", pnlDETAYUST1, Grid{dsDetail}.multiSelect().navigator().as(DBGDetail));
    DBGDetailBand.AutoColumns = false;
    DBGDetailBand.NewItemRowText = "Satır Eklemek İçin Buraya Tıklayınız. Veya Insert Tuşuna Basınız";

    pmIslemler.item("miRafaYerletir", "Raf'a Yerleştir", [this] { moveOnShelves(false); }).hidden();
    pmIslemler.item("miRafCik", "Raf Çık", [this] { moveOnShelves(true); }).hidden();
    pmIslemler.item("miBakiyeKapama", "Bakiye Kapama").hidden();
    wireLines();
}

void TfrmupFisForm::focusLine(int itemNo) {
    // A grid without a selection counts its focused record as the selected one.
    DBGDetailBand.ClearSelection();
    if (tmpDetail.has("ITEMNO"))
        tmpDetail.Locate("ITEMNO", itemNo);
}

void TfrmupFisForm::wireLines() {
    tmpDetail.BeforeInsert += [this] { tmpDetailBeforeInsert(); };
    tmpDetail.AfterInsert += [this] { tmpDetailAfterInsert(); };
    tmpDetail.AfterEdit += [this] { tmpDetailAfterEdit(); };
    tmpDetail.BeforePost += [this] { tmpDetailBeforePost(); };
    tmpDetail.AfterPost += [this] { tmpDetailAfterPost(); };
    tmpDetail.BeforeCancel += [this] { tmpDetailBeforeCancel(); };
    tmpDetail.BeforeDelete += [this] { tmpDetailBeforeDelete(); };
    tmpDetail.AfterDelete += [this] { tmpDetailAfterDelete(); };
    qryDetail.BeforePost += [this] { qryDetailBeforePost(); };
    qryDetail.BeforeDelete += [this] { qryDetailBeforeDelete(); };
    // Not when the header is posted: the save may still fail after that.
    OnRecSave += [this] { DetayYedekSil(); };
    DBGDetail.OnExit += [this] {
        if (tmpDetail.editing())
            tmpDetail.CheckBrowseMode();
    };
    DBGDetailBand.OnNavigatorButtonClick += [this](GridView::NavigatorButton button, bool& done) {
        if (button == GridView::NavigatorButton::Edit)
            done = UserWizardFormDetailShow();
    };
}

void TfrmupFisForm::lines(const std::vector<Column>& columns, const QString& before) {
    for (const Column& column : columns) {
        const size_t count = DBGDetailBand.columns().size();
        GridColumn& built = column.build(DBGDetailBand);
        if (!before.isEmpty() && DBGDetailBand.columns().size() > count)
            built.setIndex(DBGDetailBand.column(before).Index());
    }
}

void TfrmupFisForm::prepareQueries() {
    TfrmUpKartForm::prepareQueries();
    if (DetailTblName.isEmpty() && DBObjectExists(MasterTblName + "ITEM"))
        DetailTblName = MasterTblName + "ITEM";
    if (DetailTblName.isEmpty())
        return;
    DetailUserTable = QString("%1_%2_%3").arg(DetailTblName).arg(Tag).arg(session().CompanyId);

    if (qryDetail.SQL.isEmpty()) {
        qryDetail.sql("SELECT * FROM " + DetailTblName).describe();
        SelectText select(qryDetail.SQL);
        for (const QString& key : qryMaster.ParamNames()) {
            if (qryDetail.has(key))
                select.addCondition(key + " = :" + key);
        }
        select.order = qryDetail.has(DetailItemField) ? DetailItemField : QString();
        qryDetail.SQL = select.text();
    }
    tmpDetail.like(qryDetail).describe();
}

void TfrmupFisForm::FormCreate() {
    DetayYedekAlinmasin = !isSwitchOn("YESNO_DETAYYEDEKAL");
    completeQueries();
    KullaniciTanimliAlanOlustur();
    TfrmUpKartForm::FormCreate();
    if (DBGDetailBand.findColumn("ITEMNO"))
        DBGDetailBand.sortBy("ITEMNO");
}

void TfrmupFisForm::KullaniciTanimliAlanOlustur() {
    try {
        userFields().addLineFields();
    } catch (const Error& error) {
        MsgUyar("Firma Tanımlı Alanlarda \rHata : " + error.message(), mtError);
    }
}

// The header

void TfrmupFisForm::BTNYeniClick() {
    TfrmUpKartForm::BTNYeniClick();
    if (Showing() && !InKayitYapistir && qryMaster.State() == dsInsert)
        DetayYedegeDon();
}

void TfrmupFisForm::qryMasterAfterEdit() {
    TfrmUpKartForm::qryMasterAfterEdit();
    DetailItemNo = qryDetail.has("ITEMNO") ? DetailMaxNoFromGrid(qryDetail, "ITEMNO") - 1 : 0;
}

void TfrmupFisForm::qryMasterAfterCancel() {
    TfrmUpKartForm::qryMasterAfterCancel();
    DetayYedekSil();
}

void TfrmupFisForm::TableSaveAllTemp() {
    if (OnKaydet)
        userFields().removeLines();
    TfrmUpKartForm::TableSaveAllTemp();
}

// The lines

void TfrmupFisForm::tmpDetailBeforeInsert() {
    if (!OnLoadTmp)
        SatirKopyalaRowIndex = DBGDetailBand.FocusedRowIndex() > 0 ? DBGDetailBand.FocusedRowIndex() : -1;
}

void TfrmupFisForm::tmpDetailAfterInsert() {
    setIfPresent(tmpDetail, "MULTIPLIER", 1);
    DetayEskiMiktar = DetayEskiKartId = DetayEskiNitelik = DetayEskiDepo = 0;
    if (OnLoadTmp)
        return;
    giveLineDefaults();
    UserWizardFormDetailShow();
}

void TfrmupFisForm::giveLineDefaults() {
    if (tmpDetail.RecordCount() == 0)
        DetailItemNo = 0;
    if (Field* number = tmpDetail.FindField("ITEMNO"); number && number->AsInteger() == 0)
        *number = ++DetailItemNo;
    setIfPresent(tmpDetail, "STATUS", StatusOpen);
    if (hasRule(Tag, FormRule::CarriesLineDescription))
        setIfPresent(tmpDetail, "DESCRIPTION", tmpAciklama);
    {
        // The header's rate is copied, and must not be looked up or asked for on the way.
        const Override copying(tmpDetail.Tag, TagFilledByCode);
        for (const char* name : {"CURRCODE", "CURRDATE", "CURREXC"}) {
            if (qryMaster.has(name))
                setIfPresent(tmpDetail, name, qryMaster[name]);
        }
        if (Field* date = tmpDetail.FindField("CURRDATE"); date && date->IsNull() && qryMaster.has("TRANSDATE"))
            *date = qryMaster["TRANSDATE"];
    }
    if (numberIn(qryMaster, "PROJECTID") != 0)
        setIfPresent(tmpDetail, "PROJECTID", qryMaster["PROJECTID"]);
}

void TfrmupFisForm::tmpDetailAfterEdit() {
    DetayEskiKartId = numberIn(tmpDetail, "STOCKID");
    DetayEskiNitelik = numberIn(tmpDetail, "GRADEID");
    DetayEskiDepo = numberIn(tmpDetail, "DEPOTID");
    DetayEskiItemNo = numberIn(tmpDetail, "ITEMNO");
    DetayEskiMiktar = FieldValueOrDefault(tmpDetail, "QUANTITY", 0).toDouble();
    // Passes over all lines, which hold the controls, would otherwise read a card for each.
    if (tmpDetail.has("STOCKID") && !tmpDetail.ControlsDisabled())
        GetStockBilgi(DetayEskiKartId);
}

void TfrmupFisForm::tmpDetailBeforePost() {
    DetailItemNo = std::max(DetailItemNo, numberIn(tmpDetail, "ITEMNO"));
    if (OnLoadTmp)
        return userFields().loadLine();

    const bool typed = !BeforeShowOnloadEBelge && !session().pastingFromExcel;
    if (hasRule(Tag, FormRule::DropsLineWithoutOtherStock) && typed && tmpDetail.has("STOCKIDOTHER") &&
        numberIn(tmpDetail, "STOCKIDOTHER") == 0) {
        tmpDetail.Cancel();
        throw Abort();
    }
    if (tmpDetail.Modified() && !tmpDetail.ControlsDisabled()) {
        setIfPresent(tmpDetail, "EDITUSERID", session().UserId);
        setIfPresent(tmpDetail, "EDITDATE", ServerNow());
        CalcFormulaField(userFields().applyLineFormulas());
    }
    checkLine();
    const bool remembers = hasRule(Tag, FormRule::RemembersLineDescription);
    tmpAciklama = remembers ? FieldValueOrDefault(tmpDetail, "DESCRIPTION", "").toString() : QString();
}

void TfrmupFisForm::checkLine() {
    if (!IsUniqueGridRow(DetailUniqeField, tmpDetail)) {
        const QString name = splitNames(DetailUniqeField).front();
        const GridColumn* column = DBGDetailBand.findColumn(name);
        MsgUyar("Bu Alan Eklenmiş. Alan Adı : " + (column ? column->caption() : tmpDetail[name].DisplayLabel));
        tmpDetail.Cancel();
        throw Abort();
    }
    if (dsDetail.AutoEdit && !tmpDetail.ControlsDisabled() && PDetailBosKontrol && !BosKontrol(tmpDetail))
        throw Abort();
}

void TfrmupFisForm::tmpDetailBeforeCancel() {
    // A line that never came to be leaves no gap in the numbers.
    if (tmpDetail.State() == dsInsert && DetailItemNo > 0 && numberIn(tmpDetail, "ITEMNO") == DetailItemNo)
        --DetailItemNo;
}

void TfrmupFisForm::tmpDetailAfterPost() {
    if (!OnLoadTmp && !OnBaslikHesapla)
        DetayYedekAl();
}

void TfrmupFisForm::tmpDetailAfterDelete() {
    if (!OnLoadTmp && !OnBaslikHesapla)
        DetayYedekAl();
}

void TfrmupFisForm::qryDetailBeforePost() {
    if (Field* key = qryDetail.FindField(MasterAutoIncName); key && key->AsInteger() == 0)
        *key = masterKey();
    userFields().saveLine();
}

void TfrmupFisForm::qryDetailBeforeDelete() { userFields().removeLine(); }

void TfrmupFisForm::CalcFormulaField(const QStringList& VFieldList) {
    for (const QString& name : VFieldList) {
        if (Field* field = tmpDetail.FindField(name))
            TmpDetailSatirAlanDegisti(*field);
    }
}

bool TfrmupFisForm::UserWizardFormDetailShow() {
    const WizardResult result = InKayitYapistir ? WizardResult::NotDefined : userFields().showLineWizard();
    if (result == WizardResult::Accepted)
        Kaydet(tmpDetail);
    else if (result == WizardResult::Cancelled)
        Vazgec(tmpDetail);
    return result != WizardResult::NotDefined;
}

// Keys and menu

void TfrmupFisForm::FormKeyDown(KeyEvent& key) {
    const QString command = commandOfKey(key);
    if (command != "UstPanel" && command != "AltPanel")
        return TfrmUpKartForm::FormKeyDown(key);
    key.swallow();
    // From the list, the keys go to the header or the lines of the document that the list stands on.
    if (!isDetailPageShown())
        MyButtonClick(&btnDetayAc);
    if (command == "UstPanel")
        BaslikFocus();
    else if (DBGDetail.usable())
        DBGDetail.SetFocus();
}

void TfrmupFisForm::MainPopupMenuOnPopup() {
    TfrmUpKartForm::MainPopupMenuOnPopup();
    const bool onLines = currentView() == &DBGDetailBand;
    const bool onList = currentView() == &dbgSorgulaTv;
    showMenuItem("miBakiyeKapama", onLines && hasRule(Tag, FormRule::OffersBalanceClosing));
    enableMenuItem("miBakiyeKapama", !qryMaster.editing());
    showMenuItem("miRafaYerletir", onList && hasRule(Tag, FormRule::OffersShelfPlacement));
    showMenuItem("miRafCik", onList && hasRule(Tag, FormRule::OffersShelfExit));
    for (const char* shelves : {"miRafaYerletir", "miRafCik"})
        enableMenuItem(shelves, bool(shelfChooser));

    // The lots and serial numbers of a line are not copied with it.
    if (onLines && tmpDetail.has("STOCKID")) {
        GetStockBilgi(tmpDetail["STOCKID"].AsInteger());
        if (qryStock["FOLLOWLOT"].AsBoolean() || qryStock["FOLLOWSERIAL"].AsBoolean())
            enableMenuItem("miGridKayitKopyala", false);
    }
}

void TfrmupFisForm::miFirmaTanimliAlanlarClick() {
    if (currentView() != &DBGDetailBand)
        return TfrmUpKartForm::miFirmaTanimliAlanlarClick();
    if (qryMaster.editing())
        MessageAbort("Düzeltme veya Ekleme Modundan Çıktıktan Sonra Tekrar Deneyiniz");
    cardCustomiser->defineLineFields(*this, DetailItemField);
}

} // namespace kavrel
