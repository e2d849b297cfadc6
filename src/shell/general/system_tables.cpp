// Editors of the tables that drive the rest of the program: the value lists, the parameter types, the table
// descriptions, the default parameters and, in one editor, any table chosen from the list of tables.

#include "core/lookups/definitions.h"
#include "core/lookups/value_lists.h"
#include "core/session/connection.h"
#include "forms/lists/list_form.h"
#include "platform/data/memory_data.h"
#include "platform/ui/grid/grid_view.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

class TfrmCombo final : public TfrmUpListForm {
    void define() override {
        Caption = "Combo";
        master({.table = "COMBO", .order = "COMBOID"});
        list({Column{"COMBOID", "Ref."}.required(), Column{"COMBONAME", "Adı"}.width(20),
              Column{"COMBOSQL", "Sorgu"}.width(40), Column{"COMBOFORMNAME", "Form"}.width(16),
              Column{"COMBOFORMPARAM", "Form Parametresi"}.width(14), Column{"TABLENAME", "Tablo"}.width(16),
              Column{"RETURNFIELDNAME", "Dönen Alan"}.width(14), Column{"GRIDCOLUMNTYPE", "Tip"}.width(4),
              Column{"BAGLIALANLAR", "Bağlı Alanlar"}.width(20), Column{"BAGLIALANLAR2", "Bağlı Alanlar 2"}.width(20),
              Column{"COMPANYSELECT", "Şirket"}.width(4), Column{"PERIODSELECT", "Dönem"}.width(4),
              Column{"ORDERTEXT", "Sıralama"}.width(16), Column{"IMGNAME", "Resim"}.width(10)});
        footer(Fields{Memo{"COMBOSQL", "Sorgu"}}.on(qryMaster));
    }
};

class TfrmUpSysSpecType final : public TfrmUpListForm {
    void define() override {
        Caption = "USPSYSPECTYPE";
        master({.table = "UPSYSSPECTYPE", .order = "GROUPID, UPSYSSPECTYPEID"});
        list({Column{"UPSYSSPECTYPEID", "Ref."}.required(), Column{"GROUPID", "Grup"}.required(),
              Column{"REPORTNAME", "Rapor"}.width(10), Column{"DESCRIPTION", "Açıklama"}.width(36),
              Column{"LANGDESC", "Diğer Dilde"}.width(36)});
    }
};

class TfrmGlbTableDesc final : public TfrmUpListForm {
    void define() override {
        Caption = "Tablolar - GLBTABLEDESC";
        master({.table = "GLBTABLEDESC", .order = "LANGID, TABLENAME"});
        list({Column{"LANGID", "Dil"}.required(), Column{"TABLENAME", "Tablo"}.required().width(24),
              Column{"SHORTNAME", "Kısa Adı"}.width(24), Column{"CAPTION", "Başlık"}.width(24),
              Column{"DESCRIPTION", "Açıklama"}.width(36), Column{"MODGROUPID", "Modül Grubu"},
              Column{"MODGROUPNAME", "Modül Grubu Adı"}.width(20), Column{"GENGROUPID", "Genel Grup"}});
    }
};

/// The default parameters, of company 0 and period 0: a new one is numbered within the group of the row stood on.
class TfrmUpSysParam final : public TfrmUpListForm {
    QString GroupID;

    void define() override {
        Caption = "upSysParam";
        master({.table = "UPSYSPARAM",
                .key = "UPSYSPARAMID",
                .where = " COMPANYID = 0 AND CPERIODID = 0",
                .order = "GROUPID, UPSYSPARAMID"});
        list({Column{"GROUPID", "Grup"}, Column{"UPSYSPARAMID", "Ref."}.readOnly(), Column{"GROUPITEMID", "Sıra"},
              Column{"GROUPTYPE", "Grup Tipi"}, Column{"USERID", "Kullanıcı"},
              Column{"PARAMNAME", "Parametre"}.width(24), Column{"PARAMVALUE", "Değer"}.width(20),
              Column{"PARAMTYPE", "Tip"}, Column{"PARAMDESCRIPTION", "Açıklama"}.width(36),
              Column{"PARAMDEFAULT", "Varsayılan"}.width(14), Column{"CHANGEUSER", "Kullanıcı Değiştirir"},
              Column{"TABSHEETNAME", "Sayfa"}.width(16), Column{"NOTES", "Notlar"}.width(30),
              Column{"LANGNOTES", "Diğer Dilde Notlar"}.width(30)});
    }

    // Not the company's own rows: the list form's company condition would take them for its own.
    void openDataSets() override {
        qryMaster.sql("SELECT * FROM UPSYSPARAM WHERE COMPANYID = 0 AND CPERIODID = 0 ORDER BY GROUPID, UPSYSPARAMID")
            .Open();
        RowEditingForm::openDataSets();
    }

    void qryMasterAfterScroll() override {
        if (qryMaster.State() != dsInsert && !qryMaster["GROUPID"].IsNull())
            GroupID = qryMaster["GROUPID"].AsString();
    }

    void qryMasterBeforePost() override {
        TfrmUpListForm::qryMasterBeforePost();
        qryMaster["COMPANYID"] = 0;
        qryMaster["CPERIODID"] = 0;
        if (qryMaster.State() != dsInsert)
            return;
        if (qryMaster["GROUPID"].AsInteger() == 0)
            qryMaster["GROUPID"] = GroupID.toInt();
        qryMaster["UPSYSPARAMID"] =
            db().scalar("SELECT ISNULL(MAX(UPSYSPARAMID), 0) + 1 FROM UPSYSPARAM WHERE GROUPID = :G AND COMPANYID = 0 "
                        "AND CPERIODID = 0",
                        GroupID.toInt())
                .toInt();
    }
};

/// Any table of the list, with all its columns.
class TfrmDorvTablolar final : public TfrmUpListForm {
    TupMemoryData& tmpTable = add<TupMemoryData>("tmpTable").with({{"TABLENAME", ftWideString, 50, "Tablo Seçiniz"}});

    void define() override {
        Caption = "Kavrel Tabloları";
        master({.table = "COMBO"});
        dbgSorgulaTv.AutoColumns = true;
        tmpTable.Open();
        tmpTable.Append();
        tmpTable["TABLENAME"] = QString("COMBO");
        header(Fields{Choice{"TABLENAME", "Tablo Seçiniz"}.named("DBICTabloSeciniz").onChange([this] { chosen(); })}.on(
            tmpTable));
    }

    void FormCreate() override {
        TfrmUpListForm::FormCreate();
        ChoiceItems tables;
        const ValueListSource source = ComboSorgusuHazirla(lookupDefinition("TABLENAME"));
        const TupQuery names(source.SQL + " " + source.Order);
        for (const DataRow& row : names.rows())
            tables.push_back({row["TABLENAME"].value(),
                              row["TABLENAME"].AsString().trimmed() + " - " + row["CAPTION"].AsString().trimmed()});
        get<CustomEdit>("DBICTabloSeciniz").Properties.setItems(tables);
    }

    void chosen() {
        const QString table = tmpTable["TABLENAME"].AsString().trimmed();
        if (table.isEmpty() || !db().tableInfo(table))
            return;
        qryMaster.Close();
        MasterTblName = table;
        MasterAutoIncName.clear();
        while (!dbgSorgulaTv.columns().empty())
            dbgSorgulaTv.removeColumn(*dbgSorgulaTv.columns().back());
        openDataSets();
        dbgSorgulaTv.ApplyBestFit();
    }

    void openDataSets() override {
        qryMaster.sql("SELECT * FROM " + MasterTblName + " WHERE 1 = 1").Open();
        RowEditingForm::openDataSets();
    }
};

const RegisterForm<TfrmCombo> combo{"TfrmCombo"};
const RegisterForm<TfrmUpSysSpecType> specTypes{"TfrmUpSysSpecType"};
const RegisterForm<TfrmGlbTableDesc> tableDescriptions{"TfrmGlbTableDesc"};
const RegisterForm<TfrmUpSysParam> defaultParameters{"TfrmUpSysParam"};
const RegisterForm<TfrmDorvTablolar> anyTable{"TfrmDorvTablolar"};

} // namespace
} // namespace kavrel
