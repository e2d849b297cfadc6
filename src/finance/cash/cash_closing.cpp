#include "core/data/books_lock.h"
#include "core/data/conditions.h"
#include "core/documents/document_kinds.h"
#include "core/lookups/lookup_fields.h"
#include "core/messages/dialogs.h"
#include "core/numbers/rounding.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "documents/saving/document_save.h"
#include "documents/slips/closing_transfers.h"
#include "forms/base/data_form.h"
#include "forms/printing/named_reports.h"
#include "platform/data/database.h"

#include <map>

namespace kavrel {
namespace {

Record inLira(int cashId, double amount) {
    return {{"CASHID", cashId}, {"CURRCODE", session().SystemDoviz},
            {"CURREXC", 1},     {"CURRDATE", ServerDate()},
            {"TOTAL", amount},  {"CURRTOTAL", amount}};
}

/// Saves a transfer slip of today, in the caller's transaction: the source box in its header, the transfer box in its
/// line, and the movements that empty the one into the other.
void transferCash(int source, int target, double amount) {
    DocumentDraft slip{.kind = kind::CashTransfer};
    slip.header = inLira(source, amount);
    slip.header.set("TRANSDATE", ServerDate()).set("TRANSTYPE", kind::CashTransfer).set("STATUS", StatusOpen);
    Record line = inLira(target, amount);
    line.set("ITEMNO", 1).set("DESCRIPTION", "Kasa Kapatma");
    slip.lines.push_back(std::move(line));
    slip.makesVoucher = false; // nor does the closing make one of it
    postAsClosingTransfer(slip);
    saveDocument(slip);
}

} // namespace

/// Empties each cash box that names a transfer box into that one, by its balance in the books.
class TfrmKasaKapama final : public TfrmupDBForm {
    TupMemoryData& tmpKasaKapama = add<TupMemoryData>("tmpKasaKapama")
                                       .with({{"CASHID", ftInteger, 0, "Kaynak Kasa Ref."},
                                              {"CASHNO", ftWideString, 50, "Kaynak Kasa No"},
                                              {"CASHNAME", ftWideString, 100, "Kaynak Kasa Adı"},
                                              {"TOTAL", ftFloat, 0, "Borç Bakiye"},
                                              {"TCASHID", ftInteger, 0, "Hedef Kasa Ref."},
                                              {"TCASHNO", ftWideString, 50, "Hedef Kasa No"},
                                              {"TCASHNAME", ftWideString, 100, "Hedef Kasa Adı"}});
    TupFlatButton& BTNYaz = add<TupFlatButton>("BTNYaz");
    std::map<int, double> listedBalances; ///< of the boxes, as the list read them

    void define() override {
        Caption = "Kasa Kapatma";
        WindowSize = {900, 420};
        declareLookup(tmpKasaKapama, "TCASHID", {{"TCASHNO", "CASHNO"}, {"TCASHNAME", "CASHNAME"}}, "CASHID");
        layout({
            Grid{tmpKasaKapama,
                 {Column{"CASHID"}.readOnly().hidden(), Column{"CASHNO"}.readOnly().width(16),
                  Column{"CASHNAME"}.readOnly().width(30), Column{"TOTAL", {}, Footer::Sum}.width(16),
                  Column{"TCASHID"}.readOnly().hidden(), Column{"TCASHNO"}.lookup().width(16),
                  Column{"TCASHNAME"}.lookup().width(30)}}
                .fixedRows()
                .fitColumns()
                .named("grdKasaKapama"),
            Buttons{Button{BTNYaz, "Yazdır", [this] { BTNYazClick(); }}.icon("print").tag(RightPrint),
                    Button{"BTNOK", "Kasa Virman Fişi Oluştur", [this] { BTNOKClick(); }}.icon("transfer"),
                    CancelButton{"Kapat"}},
        });
    }

    void FormCreate() override {
        TfrmupDBForm::FormCreate();
        TupQuery boxes(R"(
            SELECT C.CASHID, C.CASHNO, C.CASHNAME, CASE WHEN C.REMTYPE = 551 THEN 0 ELSE ISNULL(C.REMTOTAL, 0) END TOTAL,
                   T.CASHID TCASHID, T.CASHNO TCASHNO, T.CASHNAME TCASHNAME
            FROM CASH C LEFT JOIN CASH T ON T.COMPANYID = C.COMPANYID AND T.CASHID = C.OPPOSITECASHID
            WHERE C.COMPANYID = :CI AND C.OPPOSITECASHID > 0 ORDER BY C.CASHNO)",
                       session().CompanyId);
        tmpKasaKapama.LoadFromDataSet(boxes);
        for (DataRow box : boxes.rows())
            listedBalances[box["CASHID"].AsInteger()] = box["TOTAL"].AsFloat();
        TablesAutoEdit(true);
    }

    /// Another closing, or any slip, may have moved the money of a box since the list was read.
    void requireListedBalances() {
        for (DataRow box : tmpKasaKapama.rows()) {
            const int id = box["CASHID"].AsInteger();
            const double now = db().scalar(R"(
                SELECT CASE WHEN REMTYPE = 551 THEN 0 ELSE ISNULL(REMTOTAL, 0) END FROM CASH
                WHERE COMPANYID = :CI AND CASHID = :ID)",
                                           session().CompanyId, id)
                                   .toDouble();
            if (SimpleRoundTo(now) != SimpleRoundTo(listedBalances[id]))
                throw Error(box["CASHNO"].AsString() +
                            " kasasının bakiyesi bu arada değişmiş. Ekranı kapatıp tekrar açınız.");
        }
    }

    void requireBoxes() {
        commit();
        tmpKasaKapama.CheckBrowseMode();
        if (tmpKasaKapama.IsEmpty())
            MessageAbort("Virman kasası tanımlanmış kasa yok.");
    }

    /// Stops on the row that is wrong.
    void checkRows() {
        for (DataSet& box : tmpKasaKapama) {
            const int target = box["TCASHID"].AsInteger();
            if (target == 0 || target == box["CASHID"].AsInteger())
                MessageAbort(box["CASHNO"].AsString() + " için kendisinden başka bir hedef kasa seçiniz.");
            if (box["TOTAL"].AsFloat() < 0)
                MessageAbort(box["CASHNO"].AsString() + " için tutar eksi olamaz.");
        }
    }

    void BTNOKClick() {
        requireBoxes();
        checkRows();
        if (!MsgSor("Kasa Virman İşlemi Yapılacak. Eminmisiniz.") || !MsgSor("İşlemi Gerçekleşecek. Eminmisiniz."))
            return;
        try {
            transact(Name, [this] {
                lockBooks();
                requireListedBalances();
                for (DataRow box : tmpKasaKapama.rows())
                    transferCash(box["CASHID"].AsInteger(), box["TCASHID"].AsInteger(),
                                 SimpleRoundTo(box["TOTAL"].AsFloat()));
            });
        } catch (const Error& error) {
            MsgUyar("Hata Oluştu. Tekrar deneyiniz.\rHata : " + error.message(), mtError);
            return;
        }
        MsgUyar("İşlem Başarı İle Tamamlandı.");
        Close();
    }

    void BTNYazClick() {
        YetkiKontrol(*this, BTNYaz, true);
        requireBoxes();
        QStringList ids;
        for (DataRow box : tmpKasaKapama.rows())
            ids << box["CASHID"].AsString();
        namedReports->RunReportByName({
            .fileName = "KasaVirman.fr3",
            .sql = "SELECT * FROM VT_KASAKARTI WHERE KASAKARTI_SIRKETID = :CI AND KASAKARTI_KASAID IN (" +
                   ids.join(u',') + ") ORDER BY KASAKARTI_KASANO",
            .parameters = {session().CompanyId},
            .id = tmpKasaKapama["CASHID"].value(),
        });
    }
};

const RegisterForm<TfrmKasaKapama> cashClosing{"TfrmKasaKapama"};

} // namespace kavrel
