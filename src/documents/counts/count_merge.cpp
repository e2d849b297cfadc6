#include "documents/counts/count_merge.h"

#include "core/data/transactions.h"
#include "core/messages/dialogs.h"
#include "core/screens/dispatcher.h"
#include "core/session/session.h"
#include "forms/base/data_form.h"
#include "platform/data/database.h"
#include "platform/data/memory_data.h"
#include "platform/data/query.h"

#include <algorithm>

namespace kavrel {

int mergeCounts(const std::vector<int>& countIds) {
    if (countIds.empty())
        return 0;
    const int target = *std::ranges::min_element(countIds);
    QStringList ids;
    for (const int id : countIds)
        ids << QString::number(id);
    const QString chosen = ids.join(", "); // keys read from the database, not typed
    inTransaction([&] {
        const sql::Result summed = db().select(
            "SELECT ISNULL(STOCKID, 0), ISNULL(DEPOTID, 0), ISNULL(GRADEID, 0), ISNULL(STOCKLOTSID, 0), "
            "SUM(ISNULL(QUANTITYCOUNT, 0)), SUM(ISNULL(QUANTITYCOUNT2, 0)), SUM(ISNULL(QUANTITYCOUNT3, 0)) "
            "FROM STOCKCOUNTITEM WHERE COMPANYID = :CI AND STOCKCOUNTID IN (" +
                chosen +
                ") "
                "GROUP BY ISNULL(STOCKID, 0), ISNULL(DEPOTID, 0), ISNULL(GRADEID, 0), ISNULL(STOCKLOTSID, 0) "
                "ORDER BY 1, 2, 3, 4",
            session().CompanyId);
        db().execute("DELETE FROM STOCKCOUNTITEM WHERE COMPANYID = :CI AND STOCKCOUNTID IN (" + chosen + ")",
                     session().CompanyId);
        db().execute("DELETE FROM STOCKCOUNT WHERE COMPANYID = :CI AND STOCKCOUNTID IN (" + chosen +
                         ") AND STOCKCOUNTID <> :TARGET",
                     session().CompanyId, target);
        std::vector<Values> lines;
        const QDateTime now = QDateTime::currentDateTime();
        for (const Values& row : summed.rows)
            lines.push_back({session().CompanyId, target, static_cast<int>(lines.size()) + 1, row[0], row[1], row[2],
                             row[3], row[4], row[5], row[6], 0.0, session().UserId, now});
        if (!lines.empty())
            db().insertRows("STOCKCOUNTITEM",
                            {"COMPANYID", "STOCKCOUNTID", "ITEMNO", "STOCKID", "DEPOTID", "GRADEID", "STOCKLOTSID",
                             "QUANTITYCOUNT", "QUANTITYCOUNT2", "QUANTITYCOUNT3", "TOTAL", "INSERTUSERID",
                             "INSERTDATE"},
                            lines);
    });
    return target;
}

namespace {

/// "Stok Sayım Fiş Birleştir": the open counts, of which the ticked become one.
class TfrmStokSayimFisBirlestir final : public TfrmupDBForm {
    TupQuery& qryCounts = add<TupQuery>("qryCounts");
    TupMemoryData& tmpCounts = add<TupMemoryData>("tmpCounts");

    void define() override {
        Caption = "Stok Sayım Fiş Birleştir";
        WindowSize = {720, 480};
        qryCounts
            .sql("SELECT * FROM STOCKCOUNT WHERE COMPANYID = :CI AND ISNULL(APPROVE, 0) = 0 ORDER BY "
                 "STOCKCOUNTID")
            .open(session().CompanyId);
        tmpCounts.with({{"STOCKCOUNTID", ftInteger, 0, "Fiş Ref."},
                        {"TRANSDATE", ftDateTime, 0, "Tarih"},
                        {"DESCRIPTION", ftWideString, 100, "Açıklama"},
                        {"SEC", ftBoolean, 0, "Seç"}});
        tmpCounts.LoadFromDataSet(qryCounts);
        tmpCounts["SEC"].OnChange += [this] { tmpCounts.CheckBrowseMode(); };
        layout({
            Grid{tmpCounts,
                 {Column{"SEC", "Seç"}.editable(), Column{"STOCKCOUNTID", "Fiş Ref."}.readOnly(),
                  Column{"TRANSDATE", "Tarih"}.readOnly(), Column{"DESCRIPTION", "Açıklama"}.readOnly().width(40)}}
                .fixedRows()
                .named("dbgCounts"),
            Buttons{OkButton{[this] { merge(); }, "Seçili Fişleri Birleştir"}.named("btnBirlestir"),
                    CancelButton{"Kapat"}},
        });
    }

    void FormCreate() override {
        TfrmupDBForm::FormCreate();
        TablesAutoEdit(true);
    }

    void merge() {
        tmpCounts.CheckBrowseMode();
        std::vector<int> ticked;
        for (DataRow row : tmpCounts.rows())
            if (row["SEC"].AsBoolean())
                ticked.push_back(row["STOCKCOUNTID"].AsInteger());
        if (ticked.empty())
            return;
        try {
            const int target = mergeCounts(ticked);
            MsgUyar(QString::number(target) + " Ref. Nolu Fişte Birleşti");
        } catch (const Error& error) {
            ShowOneError(" Hata Oluştu. Tekrar deneyiniz.\rHata : " + QString::fromUtf8(error.what()));
        }
    }
};

const RegisterForm<TfrmStokSayimFisBirlestir> countMerge{"TfrmStokSayimFisBirlestir"};

} // namespace

void chooseAndMergeCounts(Component& opener) {
    const Owned<> form = makeFormWithCode("TfrmStokSayimFisBirlestir", 900077, &opener);
    form->ShowModal();
}

} // namespace kavrel
