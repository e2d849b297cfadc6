// Seven checks of the ledger data of the company and period. They only read.

#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/screens/form_registry.h"
#include "core/session/session.h"
#include "forms/base/data_form.h"
#include "platform/data/memory_data.h"

#include <QScopeGuard>
#include <QSet>

namespace kavrel {
namespace {

struct DocumentTable {
    int root;
    QString table, key;
    bool hasType;
};

/// The master tables of the kinds of document that are marked when they have their voucher.
std::vector<DocumentTable> documentTables() {
    std::vector<DocumentTable> tables;
    const TupQuery roots("SELECT ROOT, MASTERTABLE, MASTERIDFIELD FROM TRANSROOT "
                         "WHERE ISNULL(MASTERTABLE, '') <> '' AND ISNULL(MASTERIDFIELD, '') <> '' ORDER BY ROOT");
    for (DataRow root : roots.rows()) {
        const QString table = root["MASTERTABLE"].AsString().trimmed().toUpper();
        const QString key = root["MASTERIDFIELD"].AsString().trimmed().toUpper();
        if (!db().tableInfo(table) || !tableHasColumn(table, "ACCCHECK") || !tableHasColumn(table, key))
            continue;
        tables.push_back({root["ROOT"].AsInteger(), table, key, tableHasColumn(table, "TRANSTYPE")});
    }
    return tables;
}

QString periodOf(const QString& table) {
    return tableHasColumn(table, "CPERIODID") ? CompanyPeriodCond() : CompanyCond();
}

class TfrmMuhKontrol final : public TfrmupDBForm {
    TupQuery& qryKontrol1 = add<TupQuery>("qryKontrol1").sql(R"(
        SELECT I.RECEIPTID, A.ACCNO, A.ACCNAME, I.DEBIT, I.CREDIT FROM ACCRECEIPTITEM I
        JOIN ACC A ON A.COMPANYID = I.COMPANYID AND A.CPERIODID = I.CPERIODID AND A.ACCID = I.ACCID
        WHERE I.COMPANYID = :COMPANYID AND I.CPERIODID = :CPERIODID
          AND (SELECT COUNT(*) FROM ACC S WHERE S.COMPANYID = A.COMPANYID AND S.CPERIODID = A.CPERIODID
                 AND LEFT(S.ACCNO, LEN(A.ACCNO)) = A.ACCNO) > 1
        ORDER BY A.ACCNO, I.RECEIPTID)");
    TupQuery& qryKontrol4 = add<TupQuery>("qryKontrol4").sql(R"(
        SELECT DISTINCT I.RECEIPTID FROM ACCRECEIPTITEM I
        WHERE I.COMPANYID = :COMPANYID AND I.CPERIODID = :CPERIODID AND NOT EXISTS (SELECT 1 FROM ACCRECEIPT H
            WHERE H.COMPANYID = I.COMPANYID AND H.CPERIODID = I.CPERIODID AND H.RECEIPTID = I.RECEIPTID)
        ORDER BY I.RECEIPTID)");
    TupQuery& qryKontrol5 = add<TupQuery>("qryKontrol5").sql(R"(
        SELECT DISTINCT I.RECEIPTID FROM ACCRECEIPTITEM I
        WHERE I.COMPANYID = :COMPANYID AND I.CPERIODID = :CPERIODID AND NOT EXISTS (SELECT 1 FROM ACC A
            WHERE A.COMPANYID = I.COMPANYID AND A.CPERIODID = I.CPERIODID AND A.ACCID = I.ACCID)
        ORDER BY I.RECEIPTID)");
    TupQuery& qryKontrol7 = add<TupQuery>("qryKontrol7").sql(R"(
        SELECT * FROM (SELECT H.RECEIPTID, H.TRANSTYPENAME, H.RECEIPTNO, H.TRANSDATE,
                              CAST(H.DEBIT AS DECIMAL(18, 2)) AS DEBIT, CAST(H.CREDIT AS DECIMAL(18, 2)) AS CREDIT,
                              CAST(SUM(I.DEBIT) AS DECIMAL(18, 2)) AS DDEBIT,
                              CAST(SUM(I.CREDIT) AS DECIMAL(18, 2)) AS DCREDIT
                       FROM VE_ACCRECEIPT H JOIN ACCRECEIPTITEM I ON I.COMPANYID = H.COMPANYID
                            AND I.CPERIODID = H.CPERIODID AND I.RECEIPTID = H.RECEIPTID
                       WHERE H.COMPANYID = :COMPANYID AND H.CPERIODID = :CPERIODID
                       GROUP BY H.RECEIPTID, H.TRANSTYPENAME, H.RECEIPTNO, H.TRANSDATE, H.DEBIT, H.CREDIT) V
        WHERE DEBIT <> DDEBIT OR CREDIT <> DCREDIT OR DDEBIT <> DCREDIT ORDER BY TRANSDATE, RECEIPTID)");
    TupMemoryData& tmpHata2 =
        add<TupMemoryData>("tmpHata2")
            .with({{"ACCID", ftInteger}, {"ACCNO", ftWideString, 50}, {"ACCNAME", ftWideString, 100}});
    TupMemoryData& tmpHata3 = add<TupMemoryData>("tmpHata3")
                                  .with({{"ROOT", ftInteger},
                                         {"TABLENAME", ftWideString, 50},
                                         {"RECEIPTID", ftInteger},
                                         {"RECEIPTNO", ftWideString, 50},
                                         {"TRANSDATE", ftDateTime},
                                         {"ACTID", ftInteger},
                                         {"ACTNO", ftWideString, 50},
                                         {"ACTNAME", ftWideString, 100}});
    TupMemoryData& tmpHata6 = add<TupMemoryData>("tmpHata6")
                                  .with({{"RECEIPTID", ftInteger},
                                         {"RECEIPTNO", ftWideString, 30},
                                         {"TRANSTYPENAME", ftWideString, 30},
                                         {"TRANSDATE", ftDateTime},
                                         {"DEBIT", ftFloat},
                                         {"CREDIT", ftFloat},
                                         {"ITEMNO", ftInteger},
                                         {"ROOT", ftInteger},
                                         {"ROOTID", ftInteger},
                                         {"ROOTRECEIPTITEMNO", ftInteger}});
    TupPageControl& pcKontrol = add<TupPageControl>("pcKontrol");
    TupLabel& lbBilgi = add<TupLabel>("lbBilgi");
    ProgressBar& progress = add<ProgressBar>("progress");

    void define() override {
        Caption = "Muhasebe Kontrol Programı";
        WindowSize = {1000, 600};
        const auto amount = [](const char* field, const char* caption) {
            return Column{field, caption}.format("#,##0.00").width(14);
        };
        const auto grid = [](DataSet& data, std::vector<Column> columns, const char* name) {
            return Grid{data, std::move(columns)}.readOnly().filterRow().named(name);
        };
        layout({
            Toolbar{Button{"btnKontrol", "Kontrol Et [Aktif Sayfayı Kontrol Eder]", [this] { btnKontrolClick(); }}.icon(
                        "search"),
                    Label{lbBilgi}, Stretch{}, progress,
                    closeButton(Button{"BTNKapat", "Kapat", [this] { Close(); }}.icon("close").cancels())},
            Pages{Page{"1. Çalışan Üst Hesaplar",
                       grid(qryKontrol1,
                            {Column{"RECEIPTID", "Fiş Ref."}, Column{"ACCNO", "Hesap No"}.width(16),
                             Column{"ACCNAME", "Hesap Adı"}.width(40), amount("DEBIT", "Borç"),
                             amount("CREDIT", "Alacak")},
                            "grdKontrol1")},
                  Page{"2. Hesap Planındaki Yanlış Tanımlamalar",
                       grid(tmpHata2,
                            {Column{"ACCID", "Hesap Ref."}, Column{"ACCNO", "Hesap No"}.width(20),
                             Column{"ACCNAME", "Hesap Adı"}.width(50)},
                            "grdKontrol2")},
                  Page{"3. Muhasebeleşmiş Görünüp Muhasebe Fişi Silinenler",
                       grid(tmpHata3,
                            {Column{"ROOT", "Kaynak"}, Column{"TABLENAME", "Dosya Adı"}.width(18),
                             Column{"RECEIPTID", "Fiş Ref."}, Column{"RECEIPTNO", "Fiş No"}.width(14),
                             Column{"TRANSDATE", "Tarih"}, Column{"ACTID", "Cari Ref."}.hidden(),
                             Column{"ACTNO", "Cari No"}.width(14), Column{"ACTNAME", "Cari Adı"}.width(30)},
                            "grdKontrol3")},
                  Page{"4. Başlık Fişi Silinip Detayı Silinmeyenler",
                       grid(qryKontrol4, {Column{"RECEIPTID", "Muhasebe Fiş Ref."}.width(18)}, "grdKontrol4")},
                  Page{"5. Hesap Silinmiş Hareketi Olanlar",
                       grid(qryKontrol5, {Column{"RECEIPTID", "Muhasebe Fiş Ref."}.width(18)}, "grdKontrol5")},
                  Page{"6. Muhasebe Fişi Görünüp Kaynağı Silinenler",
                       grid(tmpHata6,
                            {Column{"RECEIPTID", "Fiş Ref."}, Column{"RECEIPTNO", "Fiş No"}.width(12),
                             Column{"TRANSTYPENAME", "Tip"}.width(14), amount("DEBIT", "Borç"),
                             amount("CREDIT", "Alacak"), Column{"ITEMNO", "Sıra"}, Column{"ROOT", "Kaynak"},
                             Column{"ROOTID", "Kaynak Ref."}, Column{"ROOTRECEIPTITEMNO", "Kaynak Sıra No"}},
                            "grdKontrol6")},
                  Page{"7. Bakiyesi Tutmayan Muhasebe Fişleri",
                       grid(qryKontrol7,
                            {Column{"RECEIPTID", "Fiş Ref."}, Column{"TRANSTYPENAME", "Tipi"}.width(14),
                             Column{"RECEIPTNO", "Fiş No"}.width(12), Column{"TRANSDATE", "Tarih"},
                             amount("DEBIT", "Borç"), amount("CREDIT", "Alacak"),
                             amount("DDEBIT", "Detay Borç Toplamı").width(18),
                             amount("DCREDIT", "Detay Alacak Toplamı").width(18)},
                            "grdKontrol7")}}
                .as(pcKontrol),
        });
        progress.Max = 6;
    }

    void FormShow() override {
        TfrmupDBForm::FormShow();
        const QString code = QString("[%1]").arg(Tag);
        if (Tag > 0 && !Caption().contains(code))
            Caption = Caption() + "  " + code;
    }

    void btnKontrolClick() {
        static const char* names[] = {"Çalışan Üst Hesaplar",
                                      "Hesap Planındaki Yanlış Tanımlamalar",
                                      "Muhasebeleşmiş Görünüp Muhasebe Fişi Silinenler",
                                      "Başlık Fişi Silinip Detayı Silinmeyenler",
                                      "Hesap Silinmiş Hareketi Olanlar",
                                      "Muhasebe Fişi Görünüp Kaynağı Silinenler",
                                      "Bakiyesi Tutmayan Muhasebe Fişleri"};
        const int check = pcKontrol.ActivePageIndex();
        const BusyCursor busy;
        const auto finishing = qScopeGuard([this] {
            lbBilgi.Caption = "";
            progress.Position = 0;
        });
        lbBilgi.Caption = names[check];
        progress.Position = progress.Position() + 1;
        QApplication::processEvents();
        switch (check) {
        case 0:
            openCheck(qryKontrol1);
            break;
        case 1:
            misdefinedAccounts();
            break;
        case 2:
            postedWithoutVoucher();
            break;
        case 3:
            openCheck(qryKontrol4);
            break;
        case 4:
            openCheck(qryKontrol5);
            break;
        case 5:
            voucherWithoutSource();
            break;
        default:
            openCheck(qryKontrol7);
            break;
        }
    }

    static void openCheck(TupQuery& query) { query.open(session().CompanyId, session().CPeriodId); }

    /// Numbers of fewer than four characters with a dot, and sub-accounts of one account whose numbers differ in
    /// length.
    void misdefinedAccounts() {
        tmpHata2.CloseOpen();
        QStringList added;
        const auto add = [&](const DataRow& account) {
            if (added.contains(account["ACCNO"].AsString()))
                return;
            added += account["ACCNO"].AsString();
            tmpHata2.Append();
            for (const char* column : {"ACCID", "ACCNO", "ACCNAME"})
                tmpHata2[column] = account[column].value();
            tmpHata2.Post();
        };
        const TupQuery accounts("SELECT ACCID, ACCNO, ACCNAME FROM ACC WHERE" + CompanyPeriodCond() +
                                " ORDER BY ACCNO");
        std::vector<DataRow> all;
        for (DataRow account : accounts.rows()) {
            all.push_back(account);
            const QString number = account["ACCNO"].AsString();
            if (number.size() < 4 && number.contains(u'.'))
                add(account);
        }
        // Siblings: the numbers under one parent P that have no further level have one length.
        int start = 4;
        for (const DataRow& account : all) {
            const QString number = account["ACCNO"].AsString();
            if (number.size() <= 3)
                continue;
            const int dot = number.indexOf(u'.', start); // 0-based: position D - 1
            if (dot < 0) {
                start = 0;
                continue;
            }
            const QString parent = number.left(dot);
            const auto sibling = [&](const QString& other, int least) {
                return other.startsWith(parent) && other.size() >= least && other.indexOf(u'.', dot + 2) < 0;
            };
            QSet<int> lengths;
            for (const DataRow& other : all)
                if (sibling(other["ACCNO"].AsString(), dot + 1))
                    lengths.insert(other["ACCNO"].AsString().size());
            if (lengths.size() > 1)
                for (const DataRow& other : all)
                    if (sibling(other["ACCNO"].AsString(), parent.size() + 1))
                        add(other);
            start = dot + 1;
        }
        tmpHata2.setSort("ACCNO");
    }

    /// Documents marked as posted whose voucher lines are gone.
    void postedWithoutVoucher() {
        tmpHata3.CloseOpen();
        for (const DocumentTable& kind : documentTables()) {
            const QString card = [&] {
                for (const char* prefix : {"ACT", "CASH", "BANK", "EXPREV"})
                    if (tableHasColumn(kind.table, QString(prefix) + "ID"))
                        return QString(prefix);
                return QString();
            }();
            const TupQuery found("SELECT * FROM " + checkedName(kind.table) + " WHERE" + periodOf(kind.table) +
                                     (kind.hasType ? QString(" AND TRANSTYPE = %1").arg(kind.root) : QString()) +
                                     " AND ACCCHECK = 1 AND " + checkedName(kind.key) +
                                     " NOT IN (SELECT ROOTID FROM ACCRECEIPTITEM WHERE" + CompanyPeriodCond() +
                                     " AND ROOT = :ROOT)",
                                 kind.root);
            for (DataRow row : found.rows()) {
                tmpHata3.Append();
                tmpHata3["ROOT"] = kind.root;
                tmpHata3["TABLENAME"] = kind.table;
                if (kind.key == "RECEIPTID")
                    tmpHata3["RECEIPTID"] = row["RECEIPTID"].value();
                for (const char* column : {"RECEIPTNO", "TRANSDATE"})
                    if (found.has(column))
                        tmpHata3[column] = row[column].value();
                for (const char* ending : {"ID", "NO", "NAME"})
                    if (!card.isEmpty() && found.has(card + ending))
                        tmpHata3[QString("ACT") + ending] = row[card + ending].value();
                tmpHata3.Post();
            }
        }
    }

    /// Voucher lines whose document is no longer marked as posted, or gone.
    void voucherWithoutSource() {
        tmpHata6.CloseOpen();
        for (const DocumentTable& kind : documentTables()) {
            const TupQuery found(
                R"(SELECT DISTINCT H.RECEIPTID, H.RECEIPTNO, H.TRANSTYPENAME, H.TRANSDATE, I.DEBIT, I.CREDIT, I.ITEMNO,
                          I.ROOT, I.ROOTID, I.ROOTRECEIPTITEMNO
                   FROM VE_ACCRECEIPT H JOIN ACCRECEIPTITEM I ON I.COMPANYID = H.COMPANYID
                        AND I.CPERIODID = H.CPERIODID AND I.RECEIPTID = H.RECEIPTID
                   WHERE)" +
                    AliasCompanyPeriodCond("H") + " AND I.ROOT = :ROOT AND I.ROOTID NOT IN (SELECT " +
                    checkedName(kind.key) + " FROM " + checkedName(kind.table) +
                    " WHERE ACCCHECK = 1) ORDER BY H.RECEIPTID, I.ITEMNO",
                kind.root);
            for (DataRow row : found.rows()) {
                tmpHata6.Append();
                for (const char* column : {"RECEIPTID", "RECEIPTNO", "TRANSTYPENAME", "TRANSDATE", "DEBIT", "CREDIT",
                                           "ITEMNO", "ROOT", "ROOTID", "ROOTRECEIPTITEMNO"})
                    tmpHata6[column] = row[column].value();
                tmpHata6.Post();
            }
        }
    }
};

const RegisterForm<TfrmMuhKontrol> accountingChecks{"TfrmMuhKontrol"};

} // namespace
} // namespace kavrel
