#include "documents/weighbridge/ticket_queries.h"

#include "core/data/conditions.h"
#include "core/lookups/lookup_fields.h"
#include "core/messages/dialogs.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "platform/data/database.h"
#include "platform/data/memory_data.h"
#include "platform/data/query.h"
#include "platform/ui/grid/grid_column.h"
#include "platform/ui/grid/grid_view.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

ChoiceItems addresses() {
    ChoiceItems items{{"", ""}};
    const sql::Result rows = db().select(
        "SELECT DISTINCT ADDRESS FROM SCALESADDRESS WHERE COMPANYID = :CI AND ADDRESS > '' ORDER BY ADDRESS",
        session().CompanyId);
    for (const Values& row : rows.rows)
        items.push_back({row[0], row[0].toString()});
    return items;
}

/// The tickets that meet the conditions, with their plates; a ticket whose vehicle is gone shows no weights.
QString listOf(const QString& where) {
    return R"(
        SELECT T.STOCKSCALESID, C.NUMBERPLATE AS PLAKA,
               CASE WHEN C.CARSSCALESID IS NULL THEN NULL ELSE T.STARTWEIGHT END AS ILKTARTIM,
               CASE WHEN C.CARSSCALESID IS NULL THEN NULL ELSE T.STOPWEIGHT END AS SONTARTIM,
               CASE WHEN C.CARSSCALESID IS NULL THEN NULL ELSE T.NET END AS NET,
               T.STOCKNAME, T.ACTNAME, T.RECEIPTNO, T.CARSSCALESID, T.ADDRESS, T.INDATETIME, T.OUTDATETIME,
               T.RECEIPTID, T.ITEMNO, T.SPECCODE1, T.SPECCODE2, T.SPECCODE3, T.SPECCODE4, T.DELIVERYNO, T.METRE3,
               T.STARTWEIGHT, T.STOPWEIGHT
        FROM (SELECT * FROM VE_STOCKSCALES)" +
           where + R"() T
        LEFT JOIN CARSSCALES C ON C.COMPANYID = T.COMPANYID AND C.CARSSCALESID = T.CARSSCALESID
        ORDER BY T.OUTDATETIME)";
}

} // namespace

ChoiceItems weighbridgeCodes(const QString& field) {
    ChoiceItems items{{"", ""}};
    const sql::Result codes = db().select("SELECT CODE FROM GLBSPECDEF WHERE COMPANYID = :CI AND ROOT = "
                                          "'VE_STOCKSCALES' AND ROOTFIELD = :FIELD ORDER BY CODE",
                                          session().CompanyId, field);
    for (const Values& code : codes.rows)
        items.push_back({code[0], code[0].toString()});
    return items;
}

TicketQueries::TicketQueries(Form& form)
    : form(form), tmpSorgu(form.add<TupMemoryData>("tmpSorgu")
                               .with({{"BASTARIH", ftDateTime},
                                      {"BITISTARIH", ftDateTime},
                                      {"STOCKID", ftInteger},
                                      {"ACTID", ftInteger},
                                      {"SPECCODE1", ftWideString, 30},
                                      {"SPECCODE2", ftWideString, 30},
                                      {"SPECCODE3", ftWideString, 30},
                                      {"SPECCODE4", ftWideString, 30},
                                      {"ADDRESS", ftWideString, 500},
                                      {"BRUT", ftFloat},
                                      {"DARA", ftFloat},
                                      {"NET", ftFloat}})),
      tmpSorguListe(form.add<TupMemoryData>("tmpSorguListe")) {
    // The list is a copy: nothing typed into it can reach the tickets.
    TupQuery none(listOf(" WHERE 1 = 0"));
    tmpSorguListe.LoadFromDataSet(none);
}

Item TicketQueries::layout() {
    declareLookup(tmpSorgu, "STOCKID", {"STOCKNO", "STOCKNAME"});
    declareLookup(tmpSorgu, "ACTID", {"ACTNO", "ACTNAME"});
    return Rows{
        Columns{Fields{DateEdit{"BASTARIH", "Giriş Tarih / Saat"}, DateEdit{"BITISTARIH", "Çıkış Tarih / Saat"},
                       Lookup{"STOCKNO", "Stok No"}, Lookup{"ACTNO", "Cari No"}},
                Fields{Choice{"SPECCODE1", "Özel Kod 1"}.named("cbSpec1"),
                       Choice{"SPECCODE2", "Özel Kod 2"}.named("cbSpec2"),
                       Choice{"SPECCODE3", "Özel Kod 3"}.named("cbSpec3"),
                       Choice{"SPECCODE4", "Özel Kod 4"}.named("cbSpec4")},
                Fields{Choice{"ADDRESS", "Adres"}.named("cbSorguAdres"),
                       Number{"BRUT", "BRÜT"}.format("###,###.##").readOnly(),
                       Number{"DARA", "DARA"}.format("###,###.##").readOnly(),
                       Number{"NET", "NET"}.format("###,###.##").readOnly()}}
            .on(tmpSorgu),
        Inline{Button{"btnSorguIncele", " Sorgula", [this] { btnSorguInceleClick(); }}.icon("search"), Stretch{}},
        Grid{tmpSorguListe,
             {{"STOCKSCALESID", "Tartım Sıra No"},
              Column{"PLAKA", "Plaka", Footer::Count}.format("###"),
              Column{"ILKTARTIM", "İlk Tartım"}.format("###,###.##"),
              Column{"SONTARTIM", "Son Tartım"}.format("###,###.##"),
              Column{"NET", "Net", Footer::Sum}.format("###,###.###"),
              {"STOCKNAME", "Stok Adı"},
              {"ACTNAME", "Cari Adı"},
              {"RECEIPTNO", "Fiş No"},
              {"CARSSCALESID", "Araç Ref."},
              {"ADDRESS", "Adres"},
              {"INDATETIME", "Giriş Tarihi"},
              {"OUTDATETIME", "Çıkış Tarihi"},
              {"RECEIPTID", "Fiş Ref"},
              {"ITEMNO", "Sıra No"},
              {"SPECCODE1", "Özel Kod 1"},
              {"SPECCODE2", "Özel Kod 2"},
              {"SPECCODE3", "Özel Kod 3"},
              {"SPECCODE4", "Özel Kod 4"},
              {"DELIVERYNO", "İrsaliye No"},
              {"METRE3", "Mt³"},
              Column{"STARTWEIGHT", "İlk Tartım"}.format("###,###.##"),
              Column{"STOPWEIGHT", "Son Tartım"}.format("###,###.##")}}
            .readOnly()
            // The tickets by stock, each stock with its count of plates and its net.
            .withView([](GridView& view) {
                view.GroupFooters = true;
                view.groupBy({&view.column("STOCKNAME")});
            })
            .named("grdSorgu"),
    };
}

void TicketQueries::TabSheet1Show() {
    form.get<CustomEdit>("cbSorguAdres").Properties.setItems(addresses());
    for (int code = 1; code <= 4 && !codesWired; ++code) {
        // A box lists the codes as they are when it opens.
        EditProperties& box = form.get<CustomEdit>("cbSpec" + QString::number(code)).Properties;
        const QString field = "SPECCODE" + QString::number(code);
        box.OnInitPopup += [&box, field] { box.setItems(weighbridgeCodes(field)); };
        box.setItems(weighbridgeCodes(field));
    }
    codesWired = true;
    if (!tmpSorgu.Active())
        tmpSorgu.Open();
    tmpSorgu.Cancel();
    if (tmpSorgu.IsEmpty())
        tmpSorgu.Append();
    else
        tmpSorgu.Edit();
    tmpSorgu["BASTARIH"] = ServerDate().startOfDay();
    tmpSorgu["BITISTARIH"] = ServerDate().startOfDay();
}

QString TicketQueries::conditions(Values& parameters) const {
    const DataSet& filter = tmpSorgu;
    QString where = " WHERE COMPANYID = " + session().CompanyIdText() + " AND CPERIODID = " + session().PeriodIdText();
    for (const char* card : {"STOCKID", "ACTID"})
        if (const int id = filter[card].AsInteger(); id > 0)
            where += QString(" AND %1 = %2").arg(card).arg(id);
    where += " AND ISNULL(TRANSDATE, 0) >= :START AND ISNULL(TRANSDATE, 0) < :END";
    const QDate start = filter["BASTARIH"].AsDateTime().date();
    QDate end = filter["BITISTARIH"].AsDateTime().date();
    if (!end.isValid() || end <= start)
        end = start;
    parameters = {start.startOfDay(), end.addDays(1).startOfDay()};
    for (const char* code : {"ADDRESS", "SPECCODE1", "SPECCODE2", "SPECCODE3", "SPECCODE4"}) {
        if (const QString value = filter[code].AsString(); !value.isEmpty()) {
            where += QString(" AND %1 = :%1").arg(code);
            parameters.push_back(value);
        }
    }
    return where;
}

void TicketQueries::btnSorguInceleClick() {
    form.commit();
    if (tmpSorgu["BASTARIH"].IsNull())
        MessageAbort("Başlangıç Tarihi Giriniz.");
    Values parameters;
    const QString where = conditions(parameters);
    TupQuery sums("SELECT ISNULL(SUM(STARTWEIGHT), 0) DARA, ISNULL(SUM(STOPWEIGHT), 0) BRUT, ISNULL(SUM(NET), 0) NET "
                  "FROM VE_STOCKSCALES" +
                  where);
    sums.openWith(parameters);
    for (const char* total : {"DARA", "BRUT", "NET"})
        tmpSorgu[total] = sums[total].value();
    TupQuery tickets(listOf(where));
    tickets.openWith(parameters);
    tmpSorguListe.LoadFromDataSet(tickets);
}

} // namespace kavrel
