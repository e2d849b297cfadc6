// The dimensions in which a stock has variants, and the assortments that mix them.
#include "core/data/conditions.h"
#include "core/data/keys.h"
#include "core/data/queries.h"
#include "core/messages/dialogs.h"
#include "forms/slips/slip_form.h"

namespace kavrel {
namespace {

/// Refuses when one of a table's three dimension columns holds the id.
void refuseWhenUsed(const QString& table, const QString& column, int id) {
    if (id != 0 &&
        TableHasRecord(
            table, CompanyCond() + QString(" AND :ID IN (%1, %2, %3)").arg(column, column + "2", column + "3"), {id}))
        MessageAbort("Bu Matris Tanımı Stoklarda Kullanılmış");
}

} // namespace

class TfrmMatrixInfo final : public TfrmupFisForm {
    void define() override {
        Caption = "Matris Oluştur";
        master({.table = "VE_MATRIX", .key = "MATRIXID", .lines = "VE_MATRIXITEM"});
        group("Matris", Edit{"MATRIXNAME", "Matris Adı"}.required(), Choice{"STATUS", "Durum"});
        list({{"MATRIXID", "Matris Ref."}, Column{"MATRIXNAME"}.width(40), "STATUS"});
        lines({Column{"ITEMNO", "Sıra No"}.readOnly(),
               Column{"MATRIXNO", "Adı"}.required().width(40),
               {"ORDBY", "Görünüm Sıra No"}});
    }

    bool mayDelete() override {
        refuseWhenUsed("STOCK", "MATRIXID", masterKey().AsInteger());
        return true;
    }

    void tmpDetailBeforeDelete() override {
        if (!OnLoadTmp)
            refuseWhenUsed("STOCKMATRIX", "MATRIXITEMID", tmpDetail["MATRIXUNIQID"].AsInteger());
    }

    /// The matrix's own rows are gone by now, so an id that is still stored came with a copy.
    void qryDetailBeforePost() override {
        TfrmupFisForm::qryDetailBeforePost();
        Field& id = qryDetail["MATRIXUNIQID"];
        if (id.AsInteger() == 0 ||
            TableHasRecord("MATRIXITEM", CompanyCond() + " AND MATRIXUNIQID = :ID", {id.value()}))
            id = GetMaxId("MATRIXITEM", "MATRIXUNIQID");
    }
};

class TfrmAsortiTanim final : public TfrmupFisForm {
    void define() override {
        Caption = "Asorti Tanımları";
        master({.table = "VE_ASORTI", .key = "ASORTIID", .lines = "VE_ASORTIITEM"});
        group("Asorti", Edit{"ASORTINO", "Asorti No"}, Edit{"DESCRIPTION", "Açıklama"});
        group("Diğer Bilgiler", Choice{"MATRIXID", "Boyut"}.required(), Choice{"STATUS", "Durum"});
        list({Column{"ASORTIID", "Asorti Ref."}.hidden(), "ASORTINO", Column{"DESCRIPTION"}.width(40), "MATRIXID",
              "STATUS"});
        lines({Column{"MATRIXUNIQID", "Boyut No"}.choice().required().width(30), {"QUANTITY", "Miktar", Footer::Sum}});
        qryMaster["MATRIXID"].OnChange += [this](Field& matrix) {
            if (matrix.editedByUser())
                MatrixOlustur();
        };
    }

    void MatrixOlustur() {
        const HoldControls hold(*this);
        tmpDetail.Cancel();
        tmpDetail.EmptyTable();
        TupQuery items("SELECT MATRIXUNIQID FROM MATRIXITEM WHERE MATRIXID = :ID AND " + CompanyCond() +
                           " ORDER BY MATRIXNO",
                       qryMaster["MATRIXID"].AsInteger());
        for (const DataSet& item : items)
            tmpDetail.append({{"MATRIXUNIQID", item["MATRIXUNIQID"].value()}});
        tmpDetail.First();
    }
};

const RegisterForm<TfrmMatrixInfo> matrices{"TfrmMatrixInfo"};
const RegisterForm<TfrmAsortiTanim> assortments{"TfrmAsortiTanim"};

} // namespace kavrel
