// The company's position at a glance: what moved in a range of days, and what accounts, cash boxes, banks and papers
// hold at its end, in each currency and in the local one.

#include "core/messages/dialogs.h"
#include "core/screens/form_registry.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "forms/lists/list_form.h"
#include "platform/data/memory_data.h"
#include "platform/ui/screen.h"
#include "platform/ui/timer.h"
#include "shell/general/company_position.h"

namespace kavrel {
namespace {

constexpr auto Everyone = " 1=1 ", OneAccount = "  ACTID =@ACTID  ";
constexpr int DefaultInterval = 10, LongestInterval = 60;

/// Every query takes the same values, which it reads from variables.
const char* const declarations = R"(
    DECLARE @ACTID INT = :ACTID, @ITARIH DATETIME = :ITARIH, @STARIH DATETIME = :STARIH,
            @SONRAKI DATETIME = :SONRAKI, @COMPANYID INT = :COMPANYID, @CPERIODID INT = :CPERIODID,
            @YEREL NVARCHAR(5) = :YEREL, @BORCHARF NVARCHAR(1) = :BORCHARF, @ALACAKHARF NVARCHAR(1) = :ALACAKHARF
)";

QString countAndSum(const QString& name, const QString& condition, const QString& amount) {
    return QString("COUNT(CASE WHEN %1 THEN 1 END) AS %2ADET, ISNULL(SUM(CASE WHEN %1 THEN %3 END), 0) AS %2TOPLAM")
        .arg(condition, name, amount);
}

QString inRange(const QString& column) { return QString("%1 >= @ITARIH AND %1 < @SONRAKI").arg(column); }

QString documentsSummary() {
    QStringList sums;
    for (const auto& [name, kind] :
         {std::pair("SF", 101), {"AF", 201}, {"SI", 102}, {"AI", 202}, {"SS", 103}, {"AS", 203}})
        sums << countAndSum(name, QString("TRANSTYPE = %1").arg(kind), "TOTAL");
    QStringList sources;
    for (const char* table : {"DELIVERY", "ORDERS", "INVOICE"})
        sources << QString("SELECT ACTID, TRANSTYPE, TOTAL FROM %1 WHERE COMPANYID = @COMPANYID AND CPERIODID = "
                           "@CPERIODID AND STATUS = 2 AND %2")
                       .arg(table, inRange("TRANSDATE"));
    return "SELECT " + sums.join(",\n") + "\nFROM (" + sources.join("\nUNION ALL\n") + ") D WHERE" + Everyone;
}

QString cashSummary() {
    return "SELECT " + countAndSum("ODEME", "CURRDEBIT > 0", "CURRDEBIT") + ",\n" +
           countAndSum("TAHSIL", "CURRCREDIT > 0", "CURRCREDIT") + R"(
        FROM (SELECT ACTID, CURRDEBIT, CURRCREDIT FROM CASHTRANS
              WHERE COMPANYID = @COMPANYID AND CPERIODID = @CPERIODID AND ISNULL(ACTID, 0) = 0 AND )" +
           inRange("TRANSDATE") + R"(
              UNION ALL
              SELECT ACTID, CURRDEBIT, CURRCREDIT FROM ACTTRANS
              WHERE COMPANYID = @COMPANYID AND CPERIODID = @CPERIODID AND ISNULL(CASHID, 0) > 0 AND )" +
           inRange("TRANSDATE") + ") K WHERE" + Everyone;
}

/// A position of a paper that no later position of the same paper follows.
QString latestPosition(const QString& paper, const QString& date, const QString& item, const QString& upTo = {}) {
    return QString("NOT EXISTS (SELECT 1 FROM CSTRANS L WHERE L.COMPANYID = @COMPANYID AND L.CSID = %1 %4 AND "
                   "(L.TRANSDATE > %2 OR (L.TRANSDATE = %2 AND L.ITEMNO > %3)))")
        .arg(paper, date, item, upTo);
}

QString chequesSummary() {
    return "SELECT " + countAndSum("CEKGIRIS", "TIP = 502 AND POZ = 'Portföy'", "TUTAR") + ",\n" +
           countAndSum("CEKCIKIS", "TIP = 506 AND POZ = 'Satıcıda'", "TUTAR") + R"(
        FROM (SELECT K.CSKARTI_CEKSENETTIPI AS TIP, ISNULL(K.CSKARTI_DOVIZTUTARI, 0) AS TUTAR,
                     K.CSKARTI_CARIID AS ACTID, P.CSPOZISYON_SONPOZISYONADI AS POZ
              FROM VT_CSKARTI K
              JOIN VT_CSPOZISYON P ON P.CSPOZISYON_SIRKETID = K.CSKARTI_SIRKETID
                                  AND P.CSPOZISYON_CEKSENETID = K.CSKARTI_CEKSENETID
              WHERE K.CSKARTI_SIRKETID = @COMPANYID AND )" +
           inRange("P.CSPOZISYON_TARIH") + " AND " +
           latestPosition("K.CSKARTI_CEKSENETID", "P.CSPOZISYON_TARIH", "P.CSPOZISYON_PARCANO") + ") C WHERE" +
           Everyone;
}

QString bankSummary() {
    return "SELECT " + countAndSum("GELEN", "CURRDEBIT > 0", "CURRDEBIT") + ",\n" +
           countAndSum("GIDEN", "CURRCREDIT > 0", "CURRCREDIT") + R"(
        FROM (SELECT ACTID, CURRDEBIT, CURRCREDIT FROM BANKTRANS
              WHERE COMPANYID = @COMPANYID AND CPERIODID = @CPERIODID
                AND CAST(ISNULL(ROOT, 0) AS NVARCHAR(10)) NOT LIKE '5%' AND )" +
           inRange("TRANSDATE") + ") B WHERE" + Everyone;
}

QString papersInHand() {
    return "SELECT " + countAndSum("KASA", "POZ = 'Portföy'", "TUTAR") + ",\n" +
           countAndSum("BANKA", "POZ = 'Tahsilde' AND BANKID > 0", "TUTAR") + ",\n" +
           countAndSum("MUSTERI", "POZ = 'Ciro'", "TUTAR") + ",\n" + countAndSum("IADE", "POZ = 'İade'", "TUTAR") + R"(
        FROM (SELECT C.ACTID, ISNULL(C.CURRTOTAL, 0) AS TUTAR, T.LASTPOSITIONNAME AS POZ, ISNULL(T.BANKID, 0) AS BANKID
              FROM VE_CS C JOIN VE_CSTRANS T ON T.COMPANYID = C.COMPANYID AND T.CSID = C.CSID
              WHERE C.COMPANYID = @COMPANYID AND C.STATUS = 2 AND )" +
           latestPosition("C.CSID", "T.TRANSDATE", "T.ITEMNO") + ") P WHERE" + Everyone;
}

QString receivablesSummary() {
    const auto side = [](const char* name, const char* surplus) {
        const QString amount = QString("%1 * FARK").arg(surplus);
        const QString positive = amount + " > 0";
        return QString("ISNULL(SUM(CASE WHEN %1 AND %2 THEN %3 END), 0) AS GUNUGELEN%4, "
                       "ISNULL(SUM(CASE WHEN %1 AND %5 THEN %3 END), 0) AS TOPLAM%4, "
                       "ISNULL(SUM(CASE WHEN %1 AND DUEDATE >= @SONRAKI THEN %3 END), 0) AS VADELI%4")
            .arg(positive, inRange("DUEDATE"), amount, name, inRange("TRANSDATE"));
    };
    return "SELECT " + side("ALACAK", "1") + ",\n" + side("BORC", "-1") + R"(
        FROM (SELECT ACTID, DUEDATE, TRANSDATE, SUM(ISNULL(CURRDEBIT, 0) - ISNULL(CURRCREDIT, 0)) AS FARK
              FROM ACTTRANS WHERE COMPANYID = @COMPANYID AND CPERIODID = @CPERIODID
              GROUP BY ACTID, DUEDATE, TRANSDATE) R WHERE)" +
           Everyone;
}

/// Debit and credit summed in each currency, as surpluses and a balance with its letter, also in the local currency
/// at the value of the last day. A row that comes out even is left out.
QString balances(const QString& keys, const QString& source, const QString& names = {}, const QString& order = {}) {
    const QString rate = "CASE WHEN G.CURRCODE = @YEREL THEN 1 ELSE DBO.GETCURRVALUE(G.CURRCODE, @STARIH) END";
    return QString(R"(
        SELECT %1 G.CURRCODE,
               CASE WHEN G.D > G.C THEN G.D - G.C ELSE 0 END AS BORC,
               CASE WHEN G.C > G.D THEN G.C - G.D ELSE 0 END AS ALACAK,
               ABS(G.D - G.C) AS BAKIYE,
               CASE WHEN G.C > G.D THEN @ALACAKHARF ELSE @BORCHARF END AS BAKIYEADI,
               CASE WHEN G.D > G.C THEN (G.D - G.C) * %2 ELSE 0 END AS YTLBORC,
               CASE WHEN G.C > G.D THEN (G.C - G.D) * %2 ELSE 0 END AS YTLALACAK,
               ABS(G.D - G.C) * %2 AS YTLBAKIYE,
               CASE WHEN G.C > G.D THEN @ALACAKHARF ELSE @BORCHARF END AS YTLBAKIYEADI
        FROM (SELECT %3 ISNULL(NULLIF(CURRCODE, ''), @YEREL) AS CURRCODE, SUM(ISNULL(CURRDEBIT, 0)) AS D,
                     SUM(ISNULL(CURRCREDIT, 0)) AS C
              FROM %4 GROUP BY %3 ISNULL(NULLIF(CURRCODE, ''), @YEREL)) G
        WHERE G.D <> G.C
        ORDER BY %5 G.CURRCODE)")
        .arg(names, rate, keys, source, order);
}

QString papersOf(const QString& kinds, const QString& positions) {
    const QString upTo = "AND L.TRANSDATE < @SONRAKI";
    return QString(R"(
        SELECT X.CSTYPE,
               CASE X.CSTYPE WHEN 502 THEN 'Müşteri Çekleri' WHEN 510 THEN 'Müşteri Senetleri'
                             WHEN 506 THEN 'Firma Çekleri' WHEN 514 THEN 'Firma Senetleri' END AS CSTYPENAME,
               X.LASTPOSITION,
               DBO.GETTYPEVALUE(X.LASTPOSITION) AS LASTPOSITIONNAME, X.CURRCODE, SUM(X.CURRTOTAL) AS TOTAL,
               SUM(X.CURRTOTAL * CASE WHEN X.CURRCODE = @YEREL THEN 1 ELSE DBO.GETCURRVALUE(X.CURRCODE, @STARIH) END)
                   AS YTLTOTAL
        FROM (SELECT C.ACTID, C.CSTYPE, T.LASTPOSITION, ISNULL(NULLIF(C.CURRCODE, ''), @YEREL) AS CURRCODE,
                     ISNULL(C.CURRTOTAL, 0) AS CURRTOTAL
              FROM CS C JOIN CSTRANS T ON T.COMPANYID = C.COMPANYID AND T.CSID = C.CSID
              WHERE C.COMPANYID = @COMPANYID AND C.CSTYPE IN (%1) AND T.TRANSDATE < @SONRAKI AND %3) X
        WHERE X.LASTPOSITION IN (%2) AND)" +
                   QString(Everyone) + R"(
        GROUP BY X.CSTYPE, X.LASTPOSITION, X.CURRCODE
        ORDER BY X.CSTYPE, X.LASTPOSITION, X.CURRCODE)")
        .arg(kinds, positions, latestPosition("C.CSID", "T.TRANSDATE", "T.ITEMNO", upTo));
}

const std::vector<FieldDef> positionFields{{"CURRCODE", ftWideString, 5, "Döviz"},
                                           {"BORC", ftFloat, 0, "Borç"},
                                           {"ALACAK", ftFloat, 0, "Alacak"},
                                           {"BAKIYE", ftFloat, 0, "Bakiye"},
                                           {"YTLBORC", ftFloat},
                                           {"YTLALACAK", ftFloat},
                                           {"YTLBAKIYE", ftFloat},
                                           {"YTLBAKIYEADI", ftWideString, 1, "B/A"}};

class TfrmGenelDurum final : public TfrmUpListForm {
    TupDateEdit &ITarih = add<TupDateEdit>("ITarih"), &STarih = add<TupDateEdit>("STarih");
    TupDBCheckBox &cbCariDetayli = add<TupDBCheckBox>("cbCariDetayli"), &cbYenile = add<TupDBCheckBox>("cbYenile");
    TupTextEdit& seYenile = add<TupTextEdit>("seYenile");
    TupLabel& lblCari = add<TupLabel>("lblCari");
    Timer& tmrYenile = add<Timer>("tmrYenile");

    TupQuery &qryEvrak = add<TupQuery>("qryEvrak"), &qryKasaOzet = add<TupQuery>("qryKasaOzet"),
             &qryCek = add<TupQuery>("qryCek"), &qryBankaOzet = add<TupQuery>("qryBankaOzet"),
             &qryCekPozisyon = add<TupQuery>("qryCekPozisyon"), &qryAlacak = add<TupQuery>("qryAlacak");
    TupQuery &qryCariDetay = add<TupQuery>("qryCariDetay"), &qryCariGenel = add<TupQuery>("qryCariGenel"),
             &qryKasa = add<TupQuery>("qryKasa"), &qryBanka = add<TupQuery>("qryBanka"),
             &qryMusteriCek = add<TupQuery>("qryMusteriCek"), &qryFirmaCek = add<TupQuery>("qryFirmaCek");
    TupMemoryData& tmpSonDurum = add<TupMemoryData>("tmpSonDurum").with(positionFields);

    QString VBorcHarf, VAlacakHarf;
    bool OnClose = false;

    std::vector<TupQuery*> summaries() {
        return {&qryEvrak, &qryKasaOzet, &qryCek, &qryBankaOzet, &qryCekPozisyon, &qryAlacak};
    }
    std::vector<TupQuery*> details() {
        return {&qryCariDetay, &qryCariGenel, &qryKasa, &qryBanka, &qryMusteriCek, &qryFirmaCek};
    }

public:
    void define() override {
        Caption = "Şirket Genel Durumu";
        WindowSize = {1320, 720};
        master({.table = "VE_ACT", .key = "ACTID", .order = "ACTNAME"});
        list({Column{"ACTNO", "Cari No"}.width(14), Column{"ACTNAME", "Cari Adı"}.width(36)});
        const bool turkish = session().LangId == 1;
        VBorcHarf = turkish ? "B" : "D";
        VAlacakHarf = turkish ? "A" : "C";
        dbgSorgulaTv.Editing = dbgSorgulaTv.Inserting = dbgSorgulaTv.Deleting = false;
        for (Control* command : {&BTNYeni, &BTNDuzelt, &BTNSil, &BTNKaydet, &BTNVazgec})
            command->Visible = false;
        defineQueries();

        header(Inline{Edit{ITarih, "İlk"}.width(12), Edit{STarih, "Son"}.width(12),
                      Button{"btnBugun", "Bugün", [this] { setRange(Range::Today); }},
                      Button{"btnBuHafta", "Bu Hafta", [this] { setRange(Range::Week); }},
                      Button{"btnBuAy", "Bu Ay", [this] { setRange(Range::Month); }},
                      Button{"btnBuYil", "Bu Yıl", [this] { setRange(Range::Year); }},
                      Button{"btnYenile", "Yenile", [this] { Yenile(); }}.icon("refresh"),
                      Check{cbCariDetayli, "Cari Detaylı"}.onChange([this] { accountMode(); }),
                      Check{cbYenile, "Otomatik Yenile"}.onChange([this] { followTimer(); }),
                      Edit{seYenile, "Süre (sn)"}.kind(EditKind::Number).width(5).onChange([this] { followTimer(); }),
                      Label{lblCari, ""}.style(TextStyle::Heading), Stretch{}});
        footer(Pages{Page{"Özet", summaryPage()}, Page{"Detay", detailPage()}}.named("pcGenel"));
        tmrYenile.OnTimer += [this] { Yenile(); };
    }

private:
    void defineQueries() {
        const std::pair<TupQuery*, QString> texts[] = {
            {&qryEvrak, documentsSummary()},
            {&qryKasaOzet, cashSummary()},
            {&qryCek, chequesSummary()},
            {&qryBankaOzet, bankSummary()},
            {&qryCekPozisyon, papersInHand()},
            {&qryAlacak, receivablesSummary()},
            {&qryCariDetay,
             balances("ACTID,",
                      QString("ACTTRANS WHERE COMPANYID = @COMPANYID AND CPERIODID = @CPERIODID AND %1 AND ACTID IN "
                              "(SELECT ACTID FROM ACT WHERE COMPANYID = @COMPANYID AND STATUS = 2) AND")
                              .arg(inRange("TRANSDATE")) +
                          Everyone,
                      "G.ACTID, DBO.GETACTACTNO(@COMPANYID, G.ACTID) AS ACTNO, "
                      "DBO.GETACTACTNAME(@COMPANYID, G.ACTID) AS ACTNAME,",
                      "ACTNAME,")},
            {&qryCariGenel, balances({}, QString("ACTTRANS WHERE COMPANYID = @COMPANYID AND CPERIODID = @CPERIODID "
                                                 "AND TRANSDATE < @SONRAKI AND") +
                                             Everyone)},
            {&qryKasa, balances("CASHID,",
                                QString("CASHTRANS WHERE COMPANYID = @COMPANYID AND CPERIODID = @CPERIODID AND "
                                        "TRANSDATE < @SONRAKI AND CASHID IN (SELECT CASHID FROM CASH WHERE "
                                        "COMPANYID = @COMPANYID AND CASHTYPE = 700 AND STATUS = 2) AND") +
                                    Everyone,
                                "DBO.GETCASHCASHNO(@COMPANYID, G.CASHID) AS CASHNO, "
                                "DBO.GETCASHCASHNAME(@COMPANYID, G.CASHID) AS CASHNAME,",
                                "CASHNAME,")},
            {&qryBanka, balances("BANKID,",
                                 QString("BANKTRANS WHERE COMPANYID = @COMPANYID AND CPERIODID = @CPERIODID AND "
                                         "TRANSDATE < @SONRAKI AND BANKID IN (SELECT BANKID FROM BANK WHERE "
                                         "COMPANYID = @COMPANYID AND BILLTYPE IN (1400, 1401, 1402, 1403, 1404, "
                                         "1409, 1410)) AND") +
                                     Everyone,
                                 "DBO.GETBANKBANKNO(@COMPANYID, G.BANKID) AS BANKNO, "
                                 "DBO.GETBANKBANKNAME(@COMPANYID, G.BANKID) AS BANKNAME,",
                                 "BANKNAME,")},
            {&qryMusteriCek, papersOf("502, 510", "1500, 1503, 1504, 3300, 3303, 3304")},
            {&qryFirmaCek, papersOf("506, 514", "3100, 3400")},
        };
        for (const auto& [query, text] : texts)
            query->sql(declarations + text);
    }

    Item box(TupQuery& query, const QString& stem, const QString& caption) {
        const auto showText = [&query](CustomEdit& edit) {
            edit.OnDblClick += [&query](Control&) { MsgUyar(query.SQL, mtInformation); };
        };
        return Inline{
            Number{stem + "ADET", caption}.readOnly().noTabStop().format("0").width(6).with(showText),
            Number{stem + "TOPLAM"}.noLabel().readOnly().noTabStop().format("###,###.00").width(14).with(showText)}
            .on(query);
    }

    Item summaryPage() {
        return Columns{
            Group{"Satış", box(qryEvrak, "SF", "Satış Faturası"), box(qryEvrak, "SS", "Siparişler"),
                  box(qryEvrak, "SI", "İrsaliyeler"), box(qryKasaOzet, "TAHSIL", "Tahsil"),
                  box(qryCek, "CEKGIRIS", "Çek Girişleri"), box(qryBankaOzet, "GELEN", "Banka")},
            Group{"Alış", box(qryEvrak, "AF", "Alış Faturası"), box(qryEvrak, "AS", "Siparişler"),
                  box(qryEvrak, "AI", "İrsaliyeler"), box(qryKasaOzet, "ODEME", "Ödeme"),
                  box(qryCek, "CEKCIKIS", "Çek Çıkışları"), box(qryBankaOzet, "GIDEN", "Banka")},
            Rows{Group{"Var Olan Çeklerin Toplamı", box(qryCekPozisyon, "KASA", "Kasa"),
                       box(qryCekPozisyon, "BANKA", "Banka"), box(qryCekPozisyon, "MUSTERI", "Müşteri"),
                       box(qryCekPozisyon, "IADE", "İade")},
                 Group{"Alacak ve Borçlar", Fields{amount(qryAlacak, "GUNUGELENALACAK", "Günü Gelen Alacak "),
                                                   amount(qryAlacak, "TOPLAMALACAK", "Toplam Alacak"),
                                                   amount(qryAlacak, "VADELIALACAK", "Vadeli Alacak"),
                                                   amount(qryAlacak, "GUNUGELENBORC", "Günü Gelen Borç"),
                                                   amount(qryAlacak, "TOPLAMBORC", "Toplam Borç"),
                                                   amount(qryAlacak, "VADELIBORC", "Vadeli Borç")}}},
        };
    }

    Item amount(TupQuery& query, const QString& field, const QString& caption) {
        return Number{field, caption}
            .readOnly()
            .noTabStop()
            .format("###,###.00")
            .width(14)
            .on(query)
            .with([&query](CustomEdit& edit) {
                edit.OnDblClick += [&query](Control&) { MsgUyar(query.SQL, mtInformation); };
            });
    }

    /// A caption of an amount in the local currency, which the company names.
    static QString local(const QString& caption) { return session().CompanyCurrCode.trimmed() + " " + caption; }

    /// The balance in the local currency without its sign, and the letter of its side, which the footer follows.
    std::vector<Column> balanceColumns() {
        const auto money = [](const char* field, const QString& caption) {
            return Column{field, caption, Footer::Sum}.format("###,###.00").width(12);
        };
        return {Column{"CURRCODE", "Döviz"}.width(6),
                money("BORC", "Borç").hidden(),
                money("ALACAK", "Alacak").hidden(),
                Column{"BAKIYE", "Bakiye"}.format("###,###.00").width(12),
                Column{"BAKIYEADI", "B/A"}.width(4),
                money("YTLBORC", local("Borç")).hidden(),
                money("YTLALACAK", local("Alacak")).hidden(),
                money("YTLBAKIYE", local("Bakiye")).with([this](GridColumn& column) {
                    column.SummarySides = {{"YTLBAKIYEADI", VBorcHarf, VAlacakHarf}};
                }),
                Column{"YTLBAKIYEADI", "B/A", Footer::Sum}.width(4)};
    }

    Grid balanceGrid(TupQuery& rows, const char* name, std::vector<Column> first) {
        std::vector<Column> columns = std::move(first);
        for (const Column& column : balanceColumns())
            columns.push_back(column);
        return Grid{rows, columns}.readOnly().named(name).fitColumns();
    }

    Grid papersGrid(TupQuery& rows, const char* name) {
        return Grid{rows,
                    {Column{"CSTYPENAME", "Tip"}.width(14).grouped(), Column{"LASTPOSITIONNAME", "Pozisyon"}.width(12),
                     Column{"CURRCODE", "Döviz"}.width(6),
                     Column{"TOTAL", "Tutar", Footer::Sum}.format("###,###.00").width(12),
                     Column{"YTLTOTAL", local("Tutar"), Footer::Sum}.format("###,###.00").width(12)}}
            .readOnly()
            .named(name)
            .fitColumns();
    }

    Item detailPage() {
        return Rows{
            Inline{Button{"btnGuncelle", "Güncelle", [this] { Guncelle(); }}.icon("refresh"), Stretch{}},
            Columns{Group{"Cari Borç Alacak Durumu",
                          Pages{Page{"Genel Durum", balanceGrid(qryCariGenel, "grdCariGenel", {})},
                                Page{"Detay", balanceGrid(qryCariDetay, "grdCariDetay",
                                                          {Column{"ACTNO", "Cari No"}.width(10),
                                                           Column{"ACTNAME", "Cari Adı"}.width(18)})}}},
                    Group{"Kasa, Banka, Çek ve Senetler",
                          Pages{Page{"Kasa Durumu",
                                     balanceGrid(qryKasa, "grdKasa", {Column{"CASHNAME", "Kasa"}.width(14)})},
                                Page{"Banka Durumu",
                                     balanceGrid(qryBanka, "grdBanka", {Column{"BANKNAME", "Banka"}.width(14)})},
                                Page{"Müşteri Çek Senet Durumu", papersGrid(qryMusteriCek, "grdMusteriCek")},
                                Page{"Firma Çek Senet Durumu", papersGrid(qryFirmaCek, "grdFirmaCek")}}}},
            Group{" SON DURUM ", finalGrid()},
        };
    }

    Grid finalGrid() {
        const auto money = [](const char* field, const QString& caption, Footer footer = Footer::None) {
            return Column{field, caption, footer}.format("###,###.00").width(14);
        };
        return Grid{tmpSonDurum,
                    {Column{"CURRCODE", "Döviz"}.width(8), money("BORC", "Borç"), money("ALACAK", "Alacak"),
                     money("BAKIYE", "Bakiye"), money("YTLBORC", local("Borç"), Footer::Sum),
                     money("YTLALACAK", local("Alacak"), Footer::Sum),
                     money("YTLBAKIYE", local("Bakiye"), Footer::Sum).with([this](GridColumn& balance) {
                         balance.SummarySides = {{"YTLBAKIYEADI", VBorcHarf, VAlacakHarf}};
                     }),
                     Column{"YTLBAKIYEADI", "B/A", Footer::Sum}.width(5)}}
            .readOnly()
            .named("grdSonDurum")
            .fitColumns();
    }

    void FormCreate() override {
        for (DataSet* data : std::initializer_list<DataSet*>{&qryEvrak, &qryKasaOzet, &qryCek, &qryBankaOzet,
                                                             &qryCekPozisyon, &qryAlacak, &tmpSonDurum})
            for (Field* field : data->Fields())
                if (field->isNumber() && field->DataType != ftInteger)
                    field->DisplayFormat = "###,###.00";
        const QDateTime today = ServerDate().startOfDay();
        ITarih.setEditValue(today);
        STarih.setEditValue(today);
        TfrmUpListForm::FormCreate();
        showAccountMode(false);
        Yenile();
        Guncelle();
    }

    void FormClose(TCloseAction& action) override {
        OnClose = true;
        tmrYenile.stop();
        TfrmUpListForm::FormClose(action);
    }

    // Dates

    enum class Range { Today, Week, Month, Year };

    void setRange(Range range) {
        const QDate today = ServerDate();
        QDate first = today, last = today;
        if (range == Range::Week)
            first = today.addDays(1 - today.dayOfWeek());
        else if (range == Range::Month) {
            first = QDate(today.year(), today.month(), 1);
            last = first.addMonths(1).addDays(-1);
        } else if (range == Range::Year)
            first = QDate(today.year(), 1, 1);
        ITarih.setEditValue(first.startOfDay());
        STarih.setEditValue(last.startOfDay());
        Yenile();
    }

    // Refreshing

    Values parameters() {
        const QDate first = ITarih.EditValue().toDate(), last = STarih.EditValue().toDate();
        const int account = cbCariDetayli.Checked() && !qryMaster.IsEmpty() ? qryMaster["ACTID"].AsInteger() : 0;
        return {account,
                first.startOfDay(),
                last.startOfDay(),
                last.addDays(1).startOfDay(),
                session().CompanyId,
                session().CPeriodId,
                session().CompanyCurrCode,
                VBorcHarf,
                VAlacakHarf};
    }

    void reopen(TupQuery& query, const Values& values) {
        try {
            query.Close();
            query.openWith(values);
        } catch (const Error& error) {
            MsgUyar("Hata Mesajı:" + error.message() + query.Name + "  " + query.SQL, mtError);
        }
    }

    void Yenile() {
        commit();
        if (cbCariDetayli.Checked())
            lblCari.Caption = qryMaster.IsEmpty() ? QString() : qryMaster["ACTNAME"].AsString().trimmed();
        const Values values = parameters();
        for (TupQuery* query : summaries())
            reopen(*query, values);
        if (get<TupPageControl>("pcGenel").ActivePageIndex() == 1)
            Guncelle();
    }

    void Guncelle() {
        const Values values = parameters();
        for (TupQuery* query : details())
            reopen(*query, values);
        ToplamAl();
    }

    static std::vector<PositionAmounts> balancesOf(const TupQuery& rows) {
        std::vector<PositionAmounts> amounts;
        if (rows.Active())
            for (DataRow row : rows.rows())
                amounts.push_back({row["CURRCODE"].AsString().trimmed(), row["BORC"].AsFloat(), row["ALACAK"].AsFloat(),
                                   row["YTLBORC"].AsFloat(), row["YTLALACAK"].AsFloat()});
        return amounts;
    }

    static std::vector<PositionAmounts> papersHeld(const TupQuery& rows, bool given) {
        std::vector<PositionAmounts> amounts;
        if (rows.Active())
            for (DataRow row : rows.rows()) {
                const double total = row["TOTAL"].AsFloat(), local = row["YTLTOTAL"].AsFloat();
                amounts.push_back({row["CURRCODE"].AsString().trimmed(), given ? 0 : total, given ? total : 0,
                                   given ? 0 : local, given ? local : 0});
            }
        return amounts;
    }

    /// The final position, a row a currency, of the accounts, cash boxes, banks and papers.
    void ToplamAl() {
        if (OnLoadTmp)
            return;
        const std::vector<PositionRow> rows =
            finalPosition({balancesOf(qryCariDetay), balancesOf(qryKasa), balancesOf(qryBanka),
                           papersHeld(qryMusteriCek, false), papersHeld(qryFirmaCek, true)},
                          VBorcHarf, VAlacakHarf);
        const Quiet quiet(tmpSonDurum);
        tmpSonDurum.CloseOpen();
        for (const PositionRow& row : rows) {
            tmpSonDurum.Append();
            tmpSonDurum["CURRCODE"] = row.currency;
            tmpSonDurum["BORC"] = row.debit;
            tmpSonDurum["ALACAK"] = row.credit;
            tmpSonDurum["BAKIYE"] = row.balance;
            tmpSonDurum["YTLBORC"] = row.localDebit;
            tmpSonDurum["YTLALACAK"] = row.localCredit;
            tmpSonDurum["YTLBAKIYE"] = row.localBalance;
            tmpSonDurum["YTLBAKIYEADI"] = row.letter;
            tmpSonDurum.Post();
        }
        tmpSonDurum.First();
    }

    // The account mode and the timer

    void accountMode() {
        const bool on = cbCariDetayli.Checked();
        std::vector<TupQuery*> queries = summaries();
        for (TupQuery* query : details())
            queries.push_back(query);
        for (TupQuery* query : queries) {
            QString text = query->SQL;
            if (on && !text.contains(OneAccount))
                text.replace(Everyone, OneAccount);
            else if (!on)
                text.replace(OneAccount, Everyone);
            query->sql(text);
        }
        showAccountMode(on);
        Yenile();
        if (get<TupPageControl>("pcGenel").ActivePageIndex() != 1)
            Guncelle();
    }

    void showAccountMode(bool on) {
        dbgSorgula.Visible = on;
        lblCari.Visible = on;
        get<Control>("pnlSorgu1").Visible = on;
        cbYenile.Visible = on;
        seYenile.Visible = on;
        if (on && !qryMaster.Active())
            qryMaster.Open();
        else if (!on && qryMaster.Active())
            qryMaster.Close();
        if (!on) {
            cbYenile.setChecked(false);
            followTimer();
        }
    }

    void followTimer() {
        if (!cbYenile.Checked()) {
            tmrYenile.stop();
            return;
        }
        const int seconds = std::min(seYenile.Text().trimmed().toInt(), LongestInterval);
        tmrYenile.start((seconds > 0 ? seconds : DefaultInterval) * 1000);
    }

    void qryMasterAfterScroll() override {
        if (cbCariDetayli.Checked() && !OnClose)
            Yenile();
    }
};

const RegisterForm<TfrmGenelDurum> companyGeneralStatus{"TfrmGenelDurum"};

} // namespace
} // namespace kavrel
