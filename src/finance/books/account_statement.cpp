#include "core/data/conditions.h"
#include "core/messages/small_windows.h"
#include "core/session/session.h"
#include "core/settings/settings.h"
#include "finance/books/book_statements.h"
#include "finance/ledger/amount_column.h"
#include "forms/base/data_form.h"
#include "forms/printing/named_reports.h"
#include "platform/data/formats.h"

namespace kavrel {
namespace {

constexpr auto FromKey = "MuhasebeExtreBaslangicTar", ToKey = "MuhasebeExtreBitisTar";

/// The columns `name`, the size of a balance (debit less credit), and `sideName`, its side.
QString balanceColumns(const QString& balance, const QString& name, const QString& sideName) {
    return QString("ABS(%1) AS %2, CASE SIGN(%1) WHEN 1 THEN 'Borç' WHEN -1 THEN 'Alacak' ELSE '' END AS %3")
        .arg(balance, name, sideName);
}

/// The balance after each line, on its side. A line with both amounts counts its debit.
QString runningColumns(const QString& currency) {
    const QString balance =
        QString("SUM(CASE WHEN %1DEBIT > 0 THEN %1DEBIT ELSE -ISNULL(%1CREDIT, 0) END) OVER (ORDER BY "
                "TRANSDATE, FISTURU, FISNO, RECEIPTID, ITEMNO)")
            .arg(currency);
    return QString(
               "CASE WHEN %1 > 0 THEN %1 ELSE 0 END AS REM%2DEBIT, CASE WHEN %1 < 0 THEN -%1 ELSE 0 END AS REM%2CREDIT")
        .arg(balance, currency);
}

/// A ledger account with its sub-accounts: its totals, its months and its lines.
class TfrmMuhDurum final : public TfrmupDBForm, public StatementScreen {
    TupQuery &qryToplam = ownQuery("qryToplam"), &qryAylik = ownQuery("qryAylik"),
             &qryGetFisler = ownQuery("qryGetFisler");
    TupDateEdit &edtBasTar = add<TupDateEdit>("edtBasTar"), &edtBitTar = add<TupDateEdit>("edtBitTar");
    TupPageControl& pcMain = add<TupPageControl>("pcMain");
    TupLabel& lbHesap = add<TupLabel>("lbHesap");
    int AccId = 0;
    QString VAccNo;

    void define() override {
        Caption = "Hesap Ekstre";
        WindowSize = {1120, 640};
        const auto total = [](const char* field, const char* caption) {
            return Number{field, caption}.format(AmountFormat).readOnly();
        };
        const auto amount = [](const char* field, const char* caption, Footer footer = Footer::None) {
            return amountColumn(field, caption, footer).width(14);
        };
        qryToplam.declare("DEBIT", ftFloat);
        qryToplam.declare("CREDIT", ftFloat);
        qryToplam.declare("BAKIYE", ftFloat);
        qryToplam.declare("BAKIYENAME", ftWideString);
        layout({
            Toolbar{printButton("BTNYaz", "Ekstre", "MuhExtre.fr3"),
                    printButton("BTNYazDovizli", "Ekstre Dövizli", "MuhDvzExtre.fr3"),
                    printButton("BTNYazTLDovizli", "Ekstre TL + Dövizli", "MuhDvzYtlExtre.fr3"), Stretch{},
                    closeButton(Button{"btnKapat", "Kapat", [this] { Close(); }}.icon("close").cancels())},
            Label{lbHesap}.style(TextStyle::Heading),
            Inline{total("DEBIT", "Toplam Borç"), total("CREDIT", "Toplam Alacak"), total("BAKIYE", "Bakiye"),
                   Edit{"BAKIYENAME"}.readOnly().width(8)}
                .on(qryToplam),
            Inline{DateEdit{edtBasTar, "Başlangıç"}.value(rememberedDate(FromKey, session().glbPeriodStart)),
                   DateEdit{edtBitTar, "Bitiş"}.value(rememberedDate(ToKey, session().glbPeriodFinish)),
                   Button{"btnGetir", "Getir", [this] { fetch(); }}.icon("search"), Stretch{}},
            Pages{Page{"Aylık Döküm",
                       Grid{qryAylik,
                            {Column{"DONEM", "Dönem"}.width(10), amount("BORC", "Borç", Footer::Sum),
                             amount("ALACAK", "Alacak", Footer::Sum), amount("BAKIYE", "Bakiye"),
                             Column{"BAKIYEADI", "Bakiye Tipi"}.width(11), amount("CALCBAKIYE", "Kümüle Bakiye"),
                             Column{"CALCBAKIYEADI", "Kümüle Tipi"}.width(11), amount("DBORC", "Döviz Borç").hidden(),
                             amount("DALACAK", "Döviz Alacak").hidden(), amount("DBAKIYE", "Döviz Bakiye").hidden(),
                             Column{"DBAKIYEADI", "Döviz Bakiye Tipi"}.hidden()}}
                           .named("grdAylik")
                           .readOnly()},
                  Page{"Hareketler", Grid{qryGetFisler,
                                          {{"TRANSDATE", "Tarih"},
                                           Column{"FISTURU", "Fiş Türü"}.width(9),
                                           Column{"FISNO", "Fiş No"}.width(10),
                                           Column{"DESCRIPTION", "Açıklama"}.width(34),
                                           amount("DEBIT", "Borç", Footer::Sum),
                                           amount("CREDIT", "Alacak", Footer::Sum),
                                           amount("REMDEBIT", "Borç Bakiye"),
                                           amount("REMCREDIT", "Alacak Bakiye"),
                                           amount("CURRDEBIT", "Döviz Borç"),
                                           amount("CURRCREDIT", "Döviz Alacak"),
                                           amount("REMCURRDEBIT", "Dvz. Borç Bakiye"),
                                           amount("REMCURRCREDIT", "Dvz. Alacak Bakiye"),
                                           Column{"GROUPCODE"}.hidden(),
                                           Column{"SPECCODE1"}.hidden(),
                                           Column{"SPECCODE2"}.hidden(),
                                           Column{"ACCCOSTCENTERNO"}.hidden(),
                                           Column{"ACCCOSTCENTERNAME"}.hidden(),
                                           Column{"INSERTDATE"}.hidden(),
                                           Column{"INSERTUSERID"}.hidden(),
                                           Column{"EDITDATE"}.hidden(),
                                           Column{"EDITUSERID"}.hidden()}}
                                         .named("grdFisler")
                                         .readOnly()}}
                .as(pcMain),
        });
        pcMain.OnChange += [this] {
            if (showsLines() && !qryGetFisler.Active())
                readLines();
        };
    }

    Item printButton(const QString& name, const QString& caption, const QString& fileName) {
        PopupMenu& menu = add<PopupMenu>("pm" + name);
        menu.item("miTasarla" + name, "Tasarla", [this, fileName] { print(fileName, true); }).Visible =
            session().AdminMode || session().glbReportDesign;
        return Button{name, caption, [this, fileName] { print(fileName, false); }}
            .icon("print")
            .tag(RightPrint)
            .menu(menu);
    }

    static QDateTime rememberedDate(const char* key, const QDateTime& otherwise) {
        return readDate(ReadSystemIni("Program", key)).value_or(otherwise);
    }

    void FormClose(TCloseAction& action) override {
        for (const auto& [key, edit] : {std::pair(FromKey, &edtBasTar), {ToKey, &edtBitTar}})
            WriteSystemIni("Program", key,
                           edit->EditValue().isNull() ? QString() : formatDate(edit->EditValue().toDateTime()));
        TfrmupDBForm::FormClose(action);
    }

    void ExtreDuzenle(const QString&, int id) override {
        AccId = id;
        const TupQuery account("SELECT ACCNO, ACCNAME FROM ACC WHERE" + CompanyPeriodCond() + " AND ACCID = :ID", id);
        VAccNo = account["ACCNO"].AsString();
        lbHesap.Caption = VAccNo + "  " + account["ACCNAME"].AsString();
        fetch();
    }

    bool showsLines() { return pcMain.ActivePageIndex() == 1; }
    BookRange dates() { return {edtBasTar.EditValue().toDate(), edtBitTar.EditValue().toDate()}; }

    QString linesOfAccount(BookStatement& statement, const BookRange& range) {
        // Without an account, the beginning of a number would match all.
        const QString numbers = VAccNo.isEmpty() ? "0 = 1" : "ACCNO LIKE " + statement.parameter(likePrefix(VAccNo));
        return voucherLines(statement, range) + " AND I.ACCID IN (SELECT ACCID FROM ACC WHERE" + CompanyPeriodCond() +
               " AND " + numbers + u')';
    }

    void fetch() {
        const BusyCursor busy;
        readTotals();
        readMonths();
        if (showsLines())
            readLines();
        else
            qryGetFisler.Close();
    }

    void readTotals() {
        BookStatement statement;
        statement.text = "SELECT DEBIT, CREDIT, " + balanceColumns("DEBIT - CREDIT", "BAKIYE", "BAKIYENAME") +
                         " FROM (SELECT ISNULL(SUM(I.DEBIT), 0) AS DEBIT, ISNULL(SUM(I.CREDIT), 0) AS CREDIT" +
                         linesOfAccount(statement, {}) + ") TOTALS";
        statement.openIn(qryToplam);
    }

    void readMonths() {
        BookStatement statement;
        const QString& startFilter = session().AcilisKosulu;
        statement.text = "SELECT *, CONCAT(RIGHT(CONCAT('0', AY), 2), '/', YIL) AS DONEM, " +
                         balanceColumns("BORC - ALACAK", "BAKIYE", "BAKIYEADI") + ", " +
                         balanceColumns("DBORC - DALACAK", "DBAKIYE", "DBAKIYEADI") + ", " +
                         balanceColumns("SUM(BORC - ALACAK) OVER (ORDER BY YIL, AY)", "CALCBAKIYE", "CALCBAKIYEADI") +
                         R"(
            FROM (SELECT MONTH(H.TRANSDATE) AS AY, YEAR(H.TRANSDATE) AS YIL,
                         ISNULL(SUM(I.DEBIT), 0) AS BORC, ISNULL(SUM(I.CREDIT), 0) AS ALACAK,
                         ISNULL(SUM(I.CURRDEBIT), 0) AS DBORC, ISNULL(SUM(I.CURRCREDIT), 0) AS DALACAK)" +
                         linesOfAccount(statement, dates()) + (startFilter.isEmpty() ? "" : " AND " + startFilter) +
                         " GROUP BY YEAR(H.TRANSDATE), MONTH(H.TRANSDATE)) MONTHS ORDER BY YIL, AY";
        statement.openIn(qryAylik);
    }

    void readLines() {
        BookStatement statement;
        const QString costCentre = R"(LEFT JOIN ACCCOSTCENTER M
            ON M.COMPANYID = L.COMPANYID AND M.ACCCOSTCENTERID = L.ACCCOSTCENTERID)";
        statement.text = "SELECT L.*, M.ACCCOSTCENTERNO, M.ACCCOSTCENTERNAME FROM (SELECT *, " + runningColumns("") +
                         ", " + runningColumns("CURR") + R"(
            FROM (SELECT H.TRANSDATE, dbo.GETTYPEVALUE(H.TRANSTYPE) AS FISTURU, H.RECEIPTNO AS FISNO, I.*)" +
                         linesOfAccount(statement, dates()) + ") LINES) L " + costCentre +
                         " ORDER BY L.TRANSDATE, L.FISTURU, L.FISNO, L.RECEIPTID, L.ITEMNO";
        statement.openIn(qryGetFisler);
    }

    void print(const QString& fileName, bool design) {
        requireRight(Tag, RightPrint);
        const auto range = askDateRange();
        if (!range)
            return;
        const int company = session().CompanyId, period = session().CPeriodId;
        namedReports->RunReportByName(
            {.fileName = fileName,
             .sql = "SELECT * FROM VT_HESAPPLANI WHERE HESAPPLANI_SIRKETID = :CI AND HESAPPLANI_DONEMID = :CPI "
                    "AND HESAPPLANI_HESAPID = :ID",
             .parameters = {company, period, AccId},
             .id = AccId,
             .values = {{"edStartDate", range->from},
                        {"edtBaslangicTarih", range->from},
                        {"edEndDate", range->to},
                        {"edtBitisTarih", range->to},
                        {"EDSIRKETID", company},
                        {"EDDONEMID", period}},
             .design = design});
    }
};

const RegisterForm<TfrmMuhDurum> accountStatement{"TfrmMuhDurum"};

} // namespace
} // namespace kavrel
