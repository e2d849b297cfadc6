#include "core/data/field_copy.h"
#include "core/lookups/lookup_fields.h"
#include "core/messages/dialogs.h"
#include "core/screens/dispatcher.h"
#include "core/screens/screen_roles.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "documents/slips/document_slip.h"
#include "documents/transfers/material_requests.h"
#include "forms/base/data_form.h"
#include "platform/data/database.h"
#include "platform/data/memory_data.h"
#include "platform/data/query.h"

namespace kavrel {
namespace {

constexpr int MatchingCode = 900023;

const QString requestLines = R"(
    SELECT I.*, T.RECEIPTNO, T.TRANSDATE, T.DOCUMENTNO, I.DEPOTID BDEPOTID, I.REQUIREDDATE BDUEDATE
    FROM VE_STOCKREQ T
    JOIN VE_STOCKREQITEM I ON I.COMPANYID = T.COMPANYID AND I.CPERIODID = T.CPERIODID AND I.RECEIPTID = T.RECEIPTID)";

/// "Malzeme Talep Eşleştir": the open request lines beside the transfer's lines, and the links made between them.
class TfrmMalzemeTalepMatch final : public TfrmupDBForm {
public:
    int SenderRoot = 0;
    // The shapes of the three tables
    TupQuery& qryKaynak = add<TupQuery>("qryKaynak").sql(requestLines + " WHERE 0 = 1");
    TupQuery& qryDetail = add<TupQuery>("qryDetail").sql("SELECT * FROM VE_STOCKTRANSRECITEM WHERE 0 = 1");
    TupQuery& qryTrans = add<TupQuery>("qryTrans").sql("SELECT * FROM STOCKREQTRANS WHERE 0 = 1");
    TupMemoryData& TblKaynak = add<TupMemoryData>("TblKaynak").like(qryKaynak);
    TupMemoryData& tmpDetail = add<TupMemoryData>("tmpDetail").like(qryDetail);
    TupMemoryData& tmpTrans = add<TupMemoryData>("tmpTrans").like(qryTrans);

    void DosyaHazirla(const QDateTime& date, DataSet& lines, DataSet& links) {
        TupQuery open(requestLines + R"(
            WHERE T.COMPANYID = :CI AND T.CPERIODID = :PI AND T.STATUS = 2 AND I.STATUS = 2 AND T.TRANSDATE <= :DATE
              AND ISNULL((SELECT NOTINVOICE FROM DOCUMENTTYPE D WHERE D.COMPANYID = T.COMPANYID
                          AND D.DOCUMENTTYPEID = T.RECEIPTTYPE), 0) <> 1
            ORDER BY T.RECEIPTNO, I.ITEMNO)",
                      session().CompanyId, session().CPeriodId, date);
        {
            const Override loading(OnLoadTmp, true);
            TblKaynak.LoadFromDataSet(open);
            tmpDetail.LoadFromDataSet(lines);
            tmpTrans.LoadFromDataSet(links);
            takeExistingLinks();
            TblKaynak.First();
            tmpDetail.First();
        }
        tmpDetailAfterScroll(); // the dialog opens on the first line
    }

private:
    void define() override {
        Caption = "Malzeme Talep Eşleştir";
        WindowSize = {1200, 640};
        TblKaynak.with({{"SQUANTITY", ftFloat, 0, "Karşılanan"}, {"MANUELCLOSE", ftBoolean, 0, "Sipariş Kapat"}});
        TblKaynak.calculated("REMQTY", ftFloat).DisplayLabel = "Bakiye";
        TblKaynak.OnCalcFields +=
            [this] { TblKaynak["REMQTY"] = TblKaynak["QUANTITY"].AsFloat() - TblKaynak["DQUANTITY"].AsFloat(); };
        TblKaynak["MANUELCLOSE"].OnChange += [this] { manualCloseChanged(); };
        for (const char* name : {"STOCKNO", "STOCKNAME"})
            tmpTrans.calculated(name, ftWideString, 100);
        tmpTrans.OnCalcFields += [this] {
            const int row =
                TblKaynak.findRow("RECEIPTID;ITEMNO", {tmpTrans["RECEIPTID"].value(), tmpTrans["ITEMNO"].value()});
            for (const char* name : {"STOCKNO", "STOCKNAME"})
                tmpTrans[name] = row < 0 ? Value() : TblKaynak.valueAt(row, TblKaynak[name]);
        };
        tmpDetail.AfterScroll += [this](DataSet&) { tmpDetailAfterScroll(); };
        declareLookup(TblKaynak, "BDEPOTID", {}, "DEPOTID");
        layout({
            Columns{Group{"Transfer Satırları", Grid{tmpDetail,
                                                     {{"ITEMNO", "Sıra No"},
                                                      {"STOCKNO", "Stok No"},
                                                      {"STOCKNAME", "Stok Adı"},
                                                      {"QUANTITY", "Miktar"}}}
                                                    .readOnly()
                                                    .multiSelect()
                                                    .named("dbgDetail")},
                    Group{"Malzeme Talepleri", Grid{TblKaynak,
                                                    {{"RECEIPTNO", "Fiş No"},
                                                     {"TRANSDATE", "Tarih"},
                                                     {"ITEMNO", "SiraNo"},
                                                     {"STOCKNO", "Stok No"},
                                                     {"STOCKNAME", "Stok Adı"},
                                                     {"QUANTITY", "Miktar"},
                                                     {"DQUANTITY", "Teslim Edilen"},
                                                     {"REMQTY", "Bakiye"},
                                                     {"SQUANTITY", "Karşılanan"},
                                                     Column{"BDEPOTID", "İstenen Depo"}.choice(),
                                                     {"BDUEDATE", "İstenen Tarih"},
                                                     {"DOCUMENTNO", "Karşı Evrak No"},
                                                     Column{"MANUELCLOSE", "Sipariş Kapat"}.editable()}}
                                                   .readOnly()
                                                   .multiSelect()
                                                   .named("dbgKaynak")}},
            Inline{Button{"btnSecAktar", "Eşleştir", [this] { btnSecAktarClick(); }}.icon("link"),
                   Button{"BtnSecSil", "Sil", [this] { BtnSecSilClick(); }}.icon("delete"), Stretch{}},
            Grid{tmpTrans,
                 {{"RECEIPTID", "Fiş Ref."},
                  {"ITEMNO", "Sıra No"},
                  {"STOCKNO", "Stok No"},
                  {"STOCKNAME", "Stok Adı"},
                  {"ROOTRECEIPTITEMNO", "Kaynak Sıra No"},
                  {"QUANTITY", "Miktar"},
                  Column{"MANUELCLOSE", "Sipariş Kapat"}}}
                .readOnly()
                .named("dbgTrans"),
            Buttons{OkButton{}, CancelButton{}},
        });
    }

    void FormCreate() override {
        TfrmupDBForm::FormCreate();
        TablesAutoEdit(true);
    }

    /// What the transfer has linked already counts as delivered by it; a line that has closed since comes back.
    void takeExistingLinks() {
        for (DataRow link : tmpTrans.rows()) {
            const Values key{link["RECEIPTID"].value(), link["ITEMNO"].value()};
            if (!TblKaynak.Locate("RECEIPTID;ITEMNO", key)) {
                TupQuery closed(requestLines + " WHERE T.COMPANYID = :CI AND T.CPERIODID = :PI AND T.RECEIPTID = :ID "
                                               "AND I.ITEMNO = :ITEMNO",
                                session().CompanyId, session().CPeriodId, key[0], key[1]);
                if (closed.IsEmpty())
                    continue;
                TblKaynak.Append();
                TblKaynak.copyRecordFrom(closed);
                TblKaynak["BDEPOTID"] = db().scalar("SELECT DEPOTID FROM STOCKREQ WHERE COMPANYID = :CI AND "
                                                    "CPERIODID = :PI AND RECEIPTID = :ID",
                                                    session().CompanyId, session().CPeriodId, key[0]);
                TblKaynak["SQUANTITY"] = 0;
                TblKaynak.Post();
            }
            TblKaynak.Edit();
            TblKaynak["SQUANTITY"] = TblKaynak["SQUANTITY"].AsFloat() + link["QUANTITY"].AsFloat();
            TblKaynak["MANUELCLOSE"] = link["MANUELCLOSE"].AsBoolean();
            TblKaynak.Post();
        }
    }

    /// The requests of the focused transfer line's stock.
    void tmpDetailAfterScroll() {
        if (OnLoadTmp || tmpDetail.IsEmpty())
            return;
        const int stock = tmpDetail["STOCKID"].AsInteger();
        TblKaynak.filterBy([this, stock] { return TblKaynak["STOCKID"].AsInteger() == stock; });
    }

    void btnSecAktarClick() {
        GridView& lines = get<TupAdvGrid>("dbgDetail").view();
        GridView& requests = get<TupAdvGrid>("dbgKaynak").view();
        std::vector<int> chosenLines = lines.selectedRecords(), chosenRequests = requests.selectedRecords();
        if (chosenLines.size() > 1 && chosenRequests.size() > 1) {
            MsgUyar("İki Bölümde birden fazla satır seçtiniz.", mtWarning);
            return;
        }
        if (chosenLines.empty() && !tmpDetail.IsEmpty())
            chosenLines.push_back(tmpDetail.RecNo() - 1);
        if (chosenRequests.empty() && !TblKaynak.IsEmpty())
            chosenRequests.push_back(TblKaynak.RecNo() - 1);
        for (const int line : chosenLines)
            for (const int request : chosenRequests)
                link(tmpDetail.valueAt(line, tmpDetail["ITEMNO"]), tmpDetail.valueAt(line, tmpDetail["QUANTITY"]),
                     request);
    }

    void link(const Value& lineNo, const Value& quantity, int request) {
        TblKaynak.moveTo(request);
        const Values key{TblKaynak["RECEIPTID"].value(), TblKaynak["ITEMNO"].value(), lineNo};
        if (tmpTrans.Locate("RECEIPTID;ITEMNO;ROOTRECEIPTITEMNO", key))
            return;
        tmpTrans.Append();
        tmpTrans["RECEIPTID"] = key[0];
        tmpTrans["ITEMNO"] = key[1];
        tmpTrans["ROOT"] = SenderRoot;
        tmpTrans["ROOTRECEIPTITEMNO"] = lineNo;
        tmpTrans["TRANSDATE"] = QDateTime(ServerDate(), QTime());
        tmpTrans["QUANTITY"] = quantity;
        tmpTrans["MANUELCLOSE"] = TblKaynak["MANUELCLOSE"].AsBoolean();
        tmpTrans.Post();
        TblKaynak.Edit();
        TblKaynak["SQUANTITY"] = TblKaynak["SQUANTITY"].AsFloat() + quantity.toDouble();
        TblKaynak.Post();
    }

    void BtnSecSilClick() {
        if (tmpTrans.IsEmpty() || !MsgSor(" Eminmisiniz?"))
            return;
        if (TblKaynak.Locate("RECEIPTID;ITEMNO", {tmpTrans["RECEIPTID"].value(), tmpTrans["ITEMNO"].value()})) {
            TblKaynak.Edit();
            TblKaynak["SQUANTITY"] = TblKaynak["SQUANTITY"].AsFloat() - tmpTrans["QUANTITY"].AsFloat();
            TblKaynak.Post();
        }
        tmpTrans.Delete();
    }

    /// Closing a request line by hand goes with every link to it.
    void manualCloseChanged() {
        if (OnLoadTmp)
            return;
        const Value closes = TblKaynak["MANUELCLOSE"].value();
        const Value receipt = TblKaynak["RECEIPTID"].value(), item = TblKaynak["ITEMNO"].value();
        tmpTrans.forEach([&] {
            if (tmpTrans["RECEIPTID"].value() != receipt || tmpTrans["ITEMNO"].value() != item)
                return;
            tmpTrans.Edit();
            tmpTrans["MANUELCLOSE"] = closes;
            tmpTrans.Post();
        });
    }
};

const RegisterForm<TfrmMalzemeTalepMatch> requestMatching{"TfrmMalzemeTalepMatch"};

} // namespace

void matchMaterialRequests(TfrmFISCLASS& transfer) {
    const Owned<> form = makeFormWithCode("TfrmMalzemeTalepMatch", MatchingCode, &transfer);
    auto& dialog = roleOf<TfrmMalzemeTalepMatch>(*form);
    dialog.SenderRoot = transfer.Root.Root;
    transfer.tmpDetail.CheckBrowseMode();
    dialog.DosyaHazirla(transfer.qryMaster["TRANSDATE"].AsDateTime(), transfer.tmpDetail, transfer.tmpStokTalepTrans);
    if (dialog.ShowModal() != mrOk)
        return;
    TupMemoryData& links = transfer.tmpStokTalepTrans;
    links.EmptyTable();
    for (DataSet& link : dialog.tmpTrans) {
        links.Append();
        links.copyRecordFrom(link);
        links["ROOTID"] = transfer.documentId();
        links.Post();
    }
}

} // namespace kavrel
