#include "forms/library/source_links.h"

#include "core/data/conditions.h"
#include "core/lookups/definitions.h"
#include "core/session/session.h"
#include "platform/data/query.h"
#include "platform/ui/grid/grid_view.h"

namespace kavrel {

void TopRootAd(DataSet& TransTablo, const QString& TransDosyaAdi, int ROOT, int ROOTID, int ROOTITEMNO) {
    TupQuery link("SELECT TOP 1 TOPROOT, TOPROOTID, TOPROOTITEMNO FROM " + checkedName(TransDosyaAdi) +
                      " WHERE COMPANYID = :CI AND ROOT = :ROOT AND ROOTID = :ID AND ROOTRECEIPTITEMNO = :ITEMNO",
                  session().CompanyId, ROOT, ROOTID, ROOTITEMNO);
    if (!link.IsEmpty())
        TransTablo.copyRecordFrom(link);
}

void KaynakKullaniciTanimliAlanOlustur(GridView& view, DataSet& Kaynak, const QString& MasterAutoIncName,
                                       const QString& UsrTblName) {
    TupQuery definitions("SELECT ALANADI, ETIKET FROM KULLANICIALANLAR WHERE TABLOADI = :NAME", UsrTblName);
    if (definitions.IsEmpty())
        return;
    TupQuery values;
    values.sql("SELECT * FROM " + checkedName("USR" + UsrTblName)).describe();

    const Quiet quiet(Kaynak);
    for (const Field* value : values.Fields()) {
        const QString& name = value->FieldName();
        if (value->Index() == 0 || sameName(name, "ITEMNO") || sameName(name, MasterAutoIncName) ||
            Kaynak.has("USR_" + name))
            continue;
        const bool keepsType = value->isNumber() || value->isDate() || value->DataType == ftBoolean;
        Field& field = Kaynak.declare("USR_" + name, keepsType ? value->DataType : ftWideString, value->Size);
        field.DisplayLabel = definitions.Locate("ALANADI", name) ? definitions["ETIKET"].AsString() : name;
        field.LookupKeyFields = GetKeyFieldName(*value);
        view.addColumn(field.FieldName());
    }
}

} // namespace kavrel
