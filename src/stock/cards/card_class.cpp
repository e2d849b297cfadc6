#include "stock/cards/card_class.h"

#include "core/data/conditions.h"
#include "core/data/keys.h"
#include "core/data/number_series.h"
#include "core/data/standard_columns.h"
#include "core/lookups/lookup_fields.h"
#include "core/messages/translation.h"
#include "forms/base/form_rules.h"

namespace kavrel {

TfrmCardClass::TfrmCardClass() {
    tmpSubeCards.Tag = ManagedByScreen;
    tmpSubeCards
        .with({{"SUBEID", ftInteger},
               {"SUBENO", ftWideString, 200, "Şube No"},
               {"SUBEADI", ftWideString, 200, "Şube Adı"},
               {"STATUS", ftInteger},
               {"SEC", ftBoolean, 0, "Şeç"},
               {"SUBEPRICE", ftFloat, 0, "Şube Fiyatı"}})
        .Open();
}

// The standard look

void TfrmCardClass::card(const CardTable& table) {
    master({.table = table.table, .key = table.key, .where = table.where});
    const auto named = [&](const QString& given, const char* ending) {
        return given.isEmpty() ? table.key.chopped(2) + ending : given;
    };
    fields_ = table;
    fields_.number = named(table.number, "NO");
    fields_.name = named(table.name, "NAME");
    fields_.type = named(table.type, "TYPE");

    const auto offer = [this](const char* groupCaption, const QString& field, const Item& edit, bool listed) {
        if (!qryMaster.has(field))
            return;
        group(groupCaption, edit);
        list({Column{field}.hidden(!listed)});
    };
    offer(cardGroup, fields_.number, Edit{fields_.number, table.noun + " Kodu"}.required().as(EDTNO), true);
    offer(cardGroup, fields_.name, Edit{fields_.name, table.noun + " Adı"}.required().named("EDTNAME"), true);
    offer(cardGroup, fields_.type, Choice{fields_.type, table.noun + " Tipi"}.required().named("EDTTYPE"), true);
    offer(codesGroup, "GROUPCODE", Choice{"GROUPCODE", "Grup Kodu"}, true);
    offer(codesGroup, "SPECCODE1", Choice{"SPECCODE1", "Özel Kod 1"}, false);
    offer(codesGroup, "SPECCODE2", Choice{"SPECCODE2", "Özel Kod 2"}, false);
    offer(otherGroup, "DESCRIPTION", Edit{"DESCRIPTION", "Açıklama"}, true);
    if (table.key != "EMPLOYEEID" && qryMaster.has("EMPLOYEEID")) {
        offer(otherGroup, "EMPLOYEEID", Choice{"EMPLOYEEID", "Personel"}, false);
        qryMaster["EMPLOYEEID"].Origin = "ISNULL(STATUS, 0) = 2";
    }
    offer(otherGroup, "STATUS", Choice{"STATUS", "Durum"}.required(), true);
    offer(otherGroup, "CANCELDATE", DateEdit{"CANCELDATE", "İptal Tarihi"}, false);
    if (Field* number = qryMaster.FindField(fields_.number))
        number->Code = true;
    addNumberMenu();
}

void TfrmCardParaClass::card(const CardTable& table) {
    TfrmCardClass::card(table);
    group(cardGroup, Choice{"CURRCODE", "Para Birimi"});
    list({"CURRCODE"});
}

void TfrmCardClass::addNumberMenu() {
    PopupMenu& menu = add<PopupMenu>("pmGetMaxNo");
    menu.item("SonNoGetir1", "Son No Getir",
              [this] { EDTNO.setEditValue(GetKartLastNo(MasterTblName, fields_.number, EDTNO.Text())); });
    menu.item("SonNoGetirUzunlukBamsz1", "Son No Getir (Uzunluk Bağımsız)", [this] {
        EDTNO.setEditValue(GetKartLastNoNoLength(MasterTblName, MasterWhereNoStartSql, fields_.number, EDTNO.Text()));
    });
    menu.OnPopup += [this, &menu] {
        for (MenuItem* item : menu.Items())
            item->Enabled = qryMaster.editing();
    };
    EDTNO.Menu = &menu;
}

void TfrmCardClass::FormCreate() {
    addBranchPage();
    addNotePage();
    addLanguagePage();
    TfrmUpKartForm::FormCreate();
}

void TfrmCardClass::addBranchPage() {
    page("Kullanılacak Şubeler", Grid{tmpSubeCards,
                                      {"SEC", Column{"SUBENO"}.readOnly(), Column{"SUBEADI"}.readOnly().width(40),
                                       Column{"SUBEPRICE"}.hidden(!ShowsBranchPrice)}}
                                     .fixedRows()
                                     .as(grdSubeCards));
}

void TfrmCardClass::addNotePage() {
    TupQuery& qryNotes = stored(tmpNotes);
    if (!qryMaster.has("NOTEID")) {
        qryNotes.Tag = tmpNotes.Tag = ManagedByScreen;
        return;
    }
    qryNotes.SQL = "SELECT * FROM NOTES WHERE COMPANYID = :COMPANYID AND NOTESID = :NOTEID";
    qryNotes.BeforePost += [this, &qryNotes] {
        if (qryNotes["NOTESID"].AsInteger() == 0)
            qryNotes["NOTESID"] = GetMaxId("NOTES", "NOTESID");
        NoteID = qryNotes["NOTESID"].AsInteger();
    };
    tmpNotes.like(qryNotes).describe();
    page("Notlar", Memo{"NOTES"}.maxLength(10000).on(tmpNotes).named("memoNot"));
}

void TfrmCardClass::addLanguagePage() {
    TupQuery& qryGlbLangDef = stored(tmpGlbLangDef);
    if (!hasRule(Tag, FormRule::HasLanguageNames)) {
        qryGlbLangDef.Tag = tmpGlbLangDef.Tag = ManagedByScreen;
        return;
    }
    const QString root = QString::number(Tag);
    qryGlbLangDef.SQL = "SELECT * FROM GLBLANGDEF WHERE COMPANYID = :COMPANYID AND ROOT = " + QuoteStr(root) +
                        " AND ROOTID = :" + MasterAutoIncName;
    qryGlbLangDef.BeforePost += [&qryGlbLangDef, root] { qryGlbLangDef["ROOT"] = root; };
    tmpGlbLangDef.like(qryGlbLangDef).describe();
    const Column language =
        Column{"CODE", "Dil Kodu"}.kind(EditKind::Choice).required().width(20).with([](GridColumn& column) {
            FillLanguageCombo(column.Properties);
        });
    page("Dil Tanımları",
         Grid{tmpGlbLangDef, {language, Column{"DESCRIPTION", "Açıklaması"}.width(60)}}.named("grdGlbLangDef"));
}

void TfrmCardClass::BaslikFocus() {
    EDTNO.parent() && EDTNO.CanFocus() ? EDTNO.SetFocus() : TfrmUpKartForm::BaslikFocus();
}

// The record

QString TfrmCardClass::counterName() const {
    const QString number = GetOrgTblName(MasterTblName) + "NO";
    return MasterCardType.isEmpty() ? number : number + "_" + MasterCardType;
}

/// The first choice after the empty one.
void TfrmCardClass::presetFromList(const QString& fieldName) {
    for (const CustomEdit* edit : all<CustomEdit>()) {
        const ChoiceItems& items = edit->Properties.Items();
        if (edit->dataSet() == &qryMaster && edit->DataField() == fieldName && items.size() > 1)
            qryMaster[fieldName] = items[1].value;
    }
}

void TfrmCardClass::qryMasterAfterInsert() {
    TfrmUpKartForm::qryMasterAfterInsert();
    NoteID = 0;
    EskiNo.clear();
    presetFromList("STATUS");
    presetFromList(fields_.type);
    if (Field* number = qryMaster.FindField(GetOrgTblName(MasterTblName) + "NO"))
        *number = EskiNo = KartNoDuzenle(counterName());
}

void TfrmCardClass::BTNYeniClick() {
    TfrmUpKartForm::BTNYeniClick();
    tmpSubeCards.forEach([this] {
        tmpSubeCards.Edit();
        tmpSubeCards["SEC"] = true;
        tmpSubeCards.Post();
    });
}

void TfrmCardClass::qryMasterAfterEdit() {
    TfrmUpKartForm::qryMasterAfterEdit();
    NoteID = 0;
}

void TfrmCardClass::qryMasterBeforePost() {
    if (qryMaster.has("NOTEID") && OnKaydet)
        qryMaster["NOTEID"] = NoteID;
    TfrmUpKartForm::qryMasterBeforePost();
    const Field* cancelled = qryMaster.FindField("CANCELDATE");
    if (cancelled && !cancelled->IsNull() && qryMaster.has("STATUS") && qryMaster["STATUS"].AsInteger() == StatusOpen)
        qryMaster["STATUS"] = StatusClosed;
}

void TfrmCardClass::aroundSave(const std::function<void()>& save) { reportingFailure(*this, save); }

void TfrmCardClass::FormClose(TCloseAction& action) {
    if (qryMaster.State() == dsInsert && !EskiNo.isEmpty())
        KartNoDuzenle(counterName(), EskiNo);
    TfrmUpKartForm::FormClose(action);
}

// The branches

void TfrmCardClass::TableLoadAllTemp() {
    TupQuery branches(R"(
        SELECT S.SUBEID, S.SUBENO, S.SUBEADI, CAST(CASE WHEN C.SUBEID IS NULL THEN 0 ELSE 1 END AS BIT) SEC,
               ISNULL(C.SUBEPRICE, 0) SUBEPRICE
        FROM SUBE S LEFT JOIN SUBECARDS C
          ON C.COMPANYID = S.COMPANYID AND C.SUBEID = S.SUBEID AND C.ROOT = :ROOT AND C.CARDID = :CARDID
        WHERE )" + AliasCompanyCond("S") +
                          " ORDER BY S.SUBEID",
                      Tag, masterKey().AsInteger());
    tmpSubeCards.LoadFromDataSet(branches);
    TfrmUpKartForm::TableLoadAllTemp();
}

void TfrmCardClass::TableSaveAllTemp() {
    NoteID = 0;
    removeBranchRows();
    TupQuery rows("SELECT * FROM SUBECARDS WHERE 0 = 1");
    tmpSubeCards.forEach([&] {
        if (!tmpSubeCards["SEC"].AsBoolean())
            return;
        rows.Append();
        rows["ROOT"] = Tag;
        rows["CARDID"] = masterKey();
        rows["SUBEID"] = tmpSubeCards["SUBEID"];
        rows["SUBEPRICE"] = tmpSubeCards["SUBEPRICE"];
        DNTableBeforePostEvent(rows);
        rows.Post();
    });
    TfrmUpKartForm::TableSaveAllTemp();
}

void TfrmCardClass::qryMasterBeforeDelete() {
    TfrmUpKartForm::qryMasterBeforeDelete();
    removeBranchRows();
}

void TfrmCardClass::removeBranchRows() {
    db().execute("DELETE FROM SUBECARDS WHERE ROOT = :ROOT AND CARDID = :CARDID AND " + CompanyCond(), Tag,
                 masterKey().AsInteger());
}

} // namespace kavrel
