#include "core/data/conditions.h"
#include "core/data/keys.h"
#include "core/data/standard_columns.h"
#include "core/data/transactions.h"
#include "core/lookups/lookup_fields.h"
#include "core/messages/dialogs.h"
#include "core/numbers/rounding.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "documents/instalments/instalment_dialogs.h"
#include "documents/instalments/instalment_plan.h"
#include "documents/instalments/note_collections.h"
#include "forms/printing/named_reports.h"
#include "platform/data/database.h"
#include "platform/data/formats.h"
#include "platform/ui/screen.h"
#include "posting/engine/card_payments.h"

namespace kavrel {
namespace {

const QString amountFormat = "###,###.00";
constexpr int ByTransfer = 1, ByCard = 2;

const QString openNotes = R"(
    SELECT CSID, CSNO, CSTYPE, CASHID, DUEDATE, CURRCODE, TOTAL, CURRTOTAL, ISNULL(PAYMENTTOTAL, 0) AS PAYMENTTOTAL
    FROM CS WHERE COMPANYID = :CI AND ACTID = :ACTID AND CSTYPE = 510 AND LASTPOSITION = 3300
    AND TOTAL > ISNULL(PAYMENTTOTAL, 0) ORDER BY DUEDATE, TOTAL)";

/// The memory table of one kind of payment row, like its stored table.
void likeTable(TupMemoryData& table, const QString& view) {
    TupQuery model("SELECT * FROM " + view + " WHERE 0 = 1");
    table.copyFieldsFrom(model);
}

double amount(const DataSet& data, const char* name) { return data[name].AsFloat(); }

} // namespace

TfrmTaksitliSatisSntTahsil::TfrmTaksitliSatisSntTahsil(CollectionRequest request) : request(std::move(request)) {
    tmpSenetList.with({{"CSID", ftInteger},
                       {"CSNO", ftWideString, 30, "Senet No"},
                       {"CSTYPE", ftInteger},
                       {"CASHID", ftInteger},
                       {"DUEDATE", ftDateTime, 0, "Vade"},
                       {"CURRCODE", ftWideString, 5, "Döviz"},
                       {"TOTAL", ftFloat, 0, "Senet Tutar"},
                       {"CURRTOTAL", ftFloat, 0, "Döviz Tutar"},
                       {"PAYMENTTOTAL", ftFloat, 0, "Önceki Ödeme"},
                       {"NEWPAYTOTAL", ftFloat, 0, "Bu Ödeme"},
                       {"CALCVADEFARKI", ftFloat, 0, "Vade Farkı"},
                       {"CALCPAYTOTAL", ftFloat, 0, "Ödenen Tutar"},
                       {"REMTOTAL", ftFloat, 0, "Bakiye"},
                       {"TOPLAM", ftFloat, 0, "Toplam"}});
    likeTable(tmpNakit, "VE_INVOICEPAYSNT");
    likeTable(tmpHavale, "VE_INVOICEPAYSNTBANK");
    likeTable(tmpKredi, "VE_INVOICEPAYSNTBANK");
}

void TfrmTaksitliSatisSntTahsil::define() {
    Caption = "Taksitli Satış Tahsilatı";
    WindowSize = {1100, 640};
    declareLookup(tmpNakit, "CASHID", {"CASHNO", "CASHNAME"});
    declareLookup(tmpHavale, "BANKID", {"BANKNO", "BANKNAME"});
    declareLookup(tmpKredi, "BANKID", {"BANKNO", "BANKNAME"}, "BANKIDPOS");
    const auto money = [](const char* field, const QString& caption) {
        return Column{field, caption, Footer::Sum}.format(amountFormat);
    };
    layout({
        Columns{
            Group{" Nakit Tahsilat ", DateEdit{"TRANSDATE", "Ödeme Tarihi"}.named("edtOdemeTarihi"),
                  Number{"TOTAL", "Ödenen "}.format("#,##0.00").named("edtNakit"),
                  Inline{Lookup{"CASHNO", "Kasa"}.width(10), Edit{"CASHNAME"}.readOnly().width(16)}}
                .on(tmpNakit),
            Group{" Banka Havalesi İle Tahsilat ",
                  Inline{Lookup{"BANKNO", "Banka No"}.named("edtHavaleBanka").width(10),
                         Edit{"BANKNAME"}.readOnly().width(16)},
                  Number{"TOTAL", "Tutar"}.format("#,##0.00").named("edtHavale"), Edit{"DESCRIPTION", "Açıklama"}}
                .on(tmpHavale),
            Group{" Kredi Kartı İle Tahsilat ",
                  Grid{tmpKredi,
                       {Column{"BANKNO", "POS Hesap No"}.lookup().width(9),
                        Column{"BANKNAME", "POS Hesap Adı"}.readOnly().width(14), Column{"PARTCOUNT", "T.S"}.width(4),
                        money("TOTAL", "Tutar"), Column{"DESCRIPTION", "Açıklama"}.width(12)}}
                      .newItemRow()
                      .named("grdKredi")}
                .weight(2),
        },
        Inline{Edit{add<TupTextEdit>("edtOdenecek"), "ÖDENECEK TUTAR"}.readOnly().bold().width(14),
               Label{add<TupLabel>("lblVadeFarki")}},
        Pages{Page{"Ödenmemişler", Grid{tmpSenetList,
                                        {Column{"CSNO"}.width(10), Column{"DUEDATE"}, money("TOTAL", "Senet Tutar"),
                                         money("PAYMENTTOTAL", "Önceki Ödeme"), money("NEWPAYTOTAL", "Bu Ödeme"),
                                         money("CALCPAYTOTAL", "Ödenen Tutar"), money("CALCVADEFARKI", "Vade Farkı"),
                                         money("REMTOTAL", "Bakiye"), Column{"TOPLAM", "Toplam"}.format(amountFormat)}}
                                       .readOnly()
                                       .fitColumns()
                                       .onDblClick([this] {
                                           if (tmpSenetList.IsEmpty())
                                               return;
                                           tmpNakit["TOTAL"] =
                                               amount(tmpSenetList, "TOTAL") - amount(tmpSenetList, "PAYMENTTOTAL");
                                       })
                                       .named("grdSenetler")},
              Page{"Ödenenler",
                   Grid{qryOdenenler,
                        {Column{"CSNO", "Senet No"}.width(10), Column{"DUEDATE", "Vade"}, money("TOTAL", "Senet Tutar"),
                         money("PAYMENTTOTAL", "Ödenen Tutar"), money("REMTOTAL", "Bakiye")}}
                       .readOnly()
                       .fitColumns()
                       .named("grdOdenenler")},
              Page{"Tüm Senetler",
                   Grid{qryTumSenetler,
                        {Column{"CSNO", "Senet No"}.width(10), Column{"DUEDATE", "Vade"}, money("TOTAL", "Senet Tutar"),
                         money("PAYMENTTOTAL", "Ödenen Tutar"), Column{"LASTPOSITIONNAME", "Durum"}.width(16)}}
                       .readOnly()
                       .fitColumns()
                       .named("grdTumSenetler")}}
            .as(pcSenetler),
        Buttons{Button{"btnKaydet", "Kaydet [F6]", [this] { save(); }}.icon("save"),
                closeButton(Button{"btnKapat", "Kapat", [this] { Close(); }}.icon("close"))},
    });
    qryOdenenler.sql(R"(SELECT CSID, CSNO, DUEDATE, TOTAL, PAYMENTTOTAL, TOTAL - ISNULL(PAYMENTTOTAL, 0) AS REMTOTAL
        FROM CS WHERE COMPANYID = :CI AND ACTID = :ACTID AND CSTYPE = 510 AND PAYMENTTOTAL > 0
        ORDER BY DUEDATE, TOTAL)");
    qryTumSenetler.sql(R"(SELECT CSID, CSNO, DUEDATE, TOTAL, PAYMENTTOTAL, LASTPOSITIONNAME FROM VE_CS
        WHERE COMPANYID = :CI AND ACTID = :ACTID AND CSTYPE = 510 ORDER BY DUEDATE, TOTAL)");
    pcSenetler.OnChange += [this] {
        TupQuery* shown = pcSenetler.ActivePageIndex() == 1   ? &qryOdenenler
                          : pcSenetler.ActivePageIndex() == 2 ? &qryTumSenetler
                                                              : nullptr;
        if (shown)
            shown->open(session().CompanyId, request.actId);
    };
    tmpNakit["TOTAL"].OnChange += [this](Field&) { previewSpread(); };
    tmpHavale["TOTAL"].OnChange += [this](Field&) { previewSpread(); };
    tmpKredi.AfterPost += [this] { previewSpread(); };
    tmpKredi.AfterDelete += [this] { previewSpread(); };
    for (const char* name : {"PARTCOUNT", "TOTAL", "BANKID"})
        tmpKredi[name].OnChange += [this](Field&) {
            // What the bank keeps of the card payment.
            tmpKredi["DIFFTOTAL"] =
                amount(tmpKredi, "TOTAL") *
                db().scalar("SELECT ISNULL(RATE, 0) + ISNULL(OTHERRATE, 0) FROM BANKPOSINFO WHERE COMPANYID = :CI"
                            " AND BANKID = :ID AND [MONTH] = :MONTHS",
                            session().CompanyId, tmpKredi["BANKID"].AsInteger(), tmpKredi["PARTCOUNT"].AsInteger())
                    .toDouble() /
                100;
        };
    tmpKredi.AfterInsert += [this] {
        tmpKredi["TRANS"] = ByCard;
        tmpKredi["PARTCOUNT"] = 1;
        tmpKredi["CURRCODE"] = session().SystemDoviz;
        tmpKredi["CURREXC"] = 1;
    };
    tmpKredi.BeforePost += [this] {
        if (tmpKredi.State() == dsInsert && amount(tmpKredi, "TOTAL") == 0 && tmpKredi["BANKID"].AsInteger() == 0) {
            tmpKredi.Cancel();
            throw Abort();
        }
    };
}

void TfrmTaksitliSatisSntTahsil::FormShow() {
    TfrmupDBForm::FormShow();
    // The customer's own rate, else that of the sale's document type.
    VVadeFarki = db().scalar("SELECT ISNULL(DUERATE, 0) FROM ACT WHERE COMPANYID = :CI AND ACTID = :ID",
                             session().CompanyId, request.actId)
                     .toDouble();
    const sql::Result type =
        db().select("SELECT ISNULL(KOMISYONRATE, 0), ISNULL(CASHIDS, 0) FROM DOCUMENTTYPE WHERE COMPANYID = :CI"
                    " AND DOCUMENTTYPEID = :ID",
                    session().CompanyId, request.VDocumentType);
    if (!type.rows.empty()) {
        if (VVadeFarki <= 0)
            VVadeFarki = type.rows[0][0].toDouble();
        SenetCashId = type.rows[0][1].toInt();
    }
    get<TupLabel>("lblVadeFarki").Caption =
        VVadeFarki > 0 ? "Vade Farkı Hesaplamasında Oran % " + formatNumber(VVadeFarki) : QString();

    const QDateTime today(ServerDate(), QTime());
    TablesAutoEdit(true);
    for (TupMemoryData* table : {&tmpNakit, &tmpHavale, &tmpKredi})
        table->Open();
    tmpNakit.Append();
    tmpNakit["ACTID"] = request.actId;
    tmpNakit["ITEMNO"] = 1;
    tmpNakit["TRANSDATE"] = today;
    if (request.VCashId > 0)
        tmpNakit["CASHID"] = request.VCashId;
    tmpNakit["CURRCODE"] = session().SystemDoviz;
    tmpNakit["CURRDATE"] = today;
    tmpNakit["CURREXC"] = 1;
    tmpHavale.Append();
    tmpHavale["TRANS"] = ByTransfer;
    tmpHavale["CURRCODE"] = session().SystemDoviz;
    tmpHavale["CURREXC"] = 1;
    readNotes();
    get<TupTextEdit>("edtOdenecek").setText(formatNumber(dueNow(), amountFormat));
    pcSenetler.setActivePageIndex(0);
    focus(&get<Control>("edtNakit"));
}

void TfrmTaksitliSatisSntTahsil::FormKeyDown(KeyEvent& key) {
    if (key.is("F6")) {
        key.swallow();
        // F6 saves, and closes whatever the outcome.
        guarded([this] { save(); });
        Close();
        return;
    }
    TfrmupDBForm::FormKeyDown(key);
}

/// The notes that are due by today, and not yet paid.
double TfrmTaksitliSatisSntTahsil::dueNow() const {
    return db()
        .scalar("SELECT ISNULL(SUM(TOTAL - ISNULL(PAYMENTTOTAL, 0)), 0) FROM CS WHERE COMPANYID = :CI AND ACTID = :ID"
                " AND CSTYPE = 510 AND LASTPOSITION = 3300 AND DUEDATE <= :TODAY",
                session().CompanyId, request.actId, QDateTime(ServerDate(), QTime(23, 59, 59)))
        .toDouble();
}

void TfrmTaksitliSatisSntTahsil::readNotes() {
    const Override quiet(spreading, true);
    tmpSenetList.EmptyTable();
    const QDate today = ServerDate();
    for (DataSet& note : TupQuery(openNotes, session().CompanyId, request.actId)) {
        tmpSenetList.Append();
        for (Field* field : note.Fields())
            tmpSenetList[field->FieldName()] = field->value();
        const double open = amount(note, "TOTAL") - amount(note, "PAYMENTTOTAL");
        tmpSenetList["CALCVADEFARKI"] = noteDueDifference(open, note["DUEDATE"].AsDate(), today, VVadeFarki);
        tmpSenetList["NEWPAYTOTAL"] = 0;
        tmpSenetList.Post();
    }
    previewSpread();
}

/// Shows what the amounts entered would pay of each note.
void TfrmTaksitliSatisSntTahsil::previewSpread() {
    if (!tmpSenetList.Active())
        return;
    std::vector<OpenNote> notes;
    for (const DataRow row : tmpSenetList.rows())
        notes.push_back({.total = row["TOTAL"].AsFloat(),
                         .paid = row["PAYMENTTOTAL"].AsFloat(),
                         .dueDifference = row["CALCVADEFARKI"].AsFloat()});
    spreadCollection(notes, tmpKredi.sum("TOTAL") + amount(tmpHavale, "TOTAL") + amount(tmpNakit, "TOTAL"));
    const KeepPosition keep(tmpSenetList);
    double running = 0;
    size_t index = 0;
    for (DataSet& row : tmpSenetList) {
        const OpenNote& note = notes[index++];
        row.Edit();
        row["NEWPAYTOTAL"] = note.newPayment;
        row["CALCPAYTOTAL"] = note.paid + note.newPayment;
        row["REMTOTAL"] = note.remaining();
        running += note.remaining();
        row["TOPLAM"] = running;
        row.Post();
    }
}

void TfrmTaksitliSatisSntTahsil::save() {
    for (DataSet* table : {&tmpNakit, &tmpHavale, &tmpKredi})
        table->CheckBrowseMode();
    const double cash = amount(tmpNakit, "TOTAL"), transfer = amount(tmpHavale, "TOTAL");
    if (cash > 0 && tmpNakit["CASHID"].AsInteger() == 0)
        MessageAbort("Kasa Tanımlamak Zorundasınız");
    if (transfer > 0 && tmpHavale["BANKID"].AsInteger() == 0)
        MessageAbort("Banka Tanımlamak Zorundasınız");
    for (const DataRow card : tmpKredi.rows())
        if (card["TOTAL"].AsFloat() > 0 && card["BANKID"].AsInteger() == 0)
            MessageAbort("POS Hesap Tanımlamak Zorundasınız");

    previewSpread();
    double OdenecekVadeFarki = 0;
    bool overdue = false;
    for (const DataRow note : tmpSenetList.rows()) {
        if (note["NEWPAYTOTAL"].AsFloat() > 0)
            OdenecekVadeFarki += note["REMTOTAL"].AsFloat();
        overdue = overdue || note["CALCVADEFARKI"].AsFloat() > 0;
    }
    const bool VadeFarkiUygula = overdue && MsgSor("Ödemesi geçiken senetler var. Vade Farkı uygulansın mı?");

    const QDateTime date = tmpNakit["TRANSDATE"].AsDateTime();
    NoteCollection collection{.actId = request.actId,
                              .actName = request.actName,
                              .date = date,
                              .monthlyRate = VVadeFarki,
                              .dueDifference = VadeFarkiUygula,
                              .newNoteTotal = MyRound(OdenecekVadeFarki, RoundToKurus),
                              .noteCashId = SenetCashId};
    const auto payment = [](CollectionPayment::Kind kind, const DataSet& row, const char* card) {
        return CollectionPayment{.kind = kind,
                                 .cardId = row[card].AsInteger(),
                                 .instalments = row.has("PARTCOUNT") ? std::max(1, row["PARTCOUNT"].AsInteger()) : 1,
                                 .amount = row["TOTAL"].AsFloat(),
                                 .currency = row["CURRCODE"].AsString(),
                                 .rate = row["CURREXC"].AsFloat()};
    };
    collection.payments.push_back(payment(CollectionPayment::Cash, tmpNakit, "CASHID"));
    std::vector<CardPayment> cards;
    for (DataSet& card : tmpKredi) {
        collection.payments.push_back(payment(CollectionPayment::Card, card, "BANKID"));
        if (card["TOTAL"].AsFloat() > 0)
            cards.push_back(
                {card["BANKID"].AsInteger(), std::max(1, card["PARTCOUNT"].AsInteger()), card["TOTAL"].AsFloat()});
    }
    collection.payments.push_back(payment(CollectionPayment::Transfer, tmpHavale, "BANKID"));

    // The bank's instalments are checked before anything is locked.
    const PlansReviewedAhead reviewed(cards, date);
    try {
        inTransaction([&] {
            collection.id = GetMaxId("INVOICEPAYSNT", "RECEIPTID");
            const auto store = [&](const QString& table, DataSet& row, int itemNo) {
                TupQuery stored("SELECT * FROM " + table + " WHERE 0 = 1");
                stored.Append();
                for (Field* field : stored.Fields())
                    if (row.has(field->FieldName()) && !row[field->FieldName()].IsNull())
                        *field = row[field->FieldName()].value();
                stored["RECEIPTID"] = collection.id;
                stored["ITEMNO"] = itemNo;
                stored["TRANSDATE"] = date;
                DNTableBeforePostEvent(stored);
                stored.Post();
            };
            store("INVOICEPAYSNT", tmpNakit, 1);
            int item = 0;
            for (DataSet& card : tmpKredi)
                store("INVOICEPAYSNTBANK", card, ++item);
            if (transfer > 0)
                store("INVOICEPAYSNTBANK", tmpHavale, ++item);
            bookNoteCollection(collection);
        });
    } catch (const Abort&) {
        throw;
    } catch (const Error& error) {
        MsgUyar("İşlem Sırasında Hata oluştu. Tekrar deneyiniz. \r\nHata : \r\n" + error.message());
        Close();
        return;
    }
    if (MsgSor("Tahsilat Makbuzu Yazdırılsın mı?"))
        namedReports->RunReportByName({.fileName = "TSTahsilatMakbuzu.fr3",
                                       .sql = "SELECT * FROM INVOICE WHERE COMPANYID = :CI AND RECEIPTID = :ID",
                                       .parameters = {session().CompanyId, request.VMasterReceiptId},
                                       .id = request.VMasterReceiptId,
                                       .values = {{"edtTahsilatId", collection.id}}});
    Close();
}

} // namespace kavrel
