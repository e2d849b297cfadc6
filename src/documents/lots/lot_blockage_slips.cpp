// Slips that keep a lot out of use, one at a time or for all lots of a production order, a job order or a stock.
#include "core/data/conditions.h"
#include "core/lookups/lookup_fields.h"
#include "core/messages/dialogs.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "forms/base/data_form.h"
#include "forms/cards/card_form.h"
#include "platform/data/database.h"
#include "platform/ui/screen.h"
#include "stock/lots/lot_blockage.h"

namespace kavrel {
namespace {

constexpr int Active = 2, Cancelled = 3;
constexpr int ProductionOrders = 8021, JobOrders = 8022, OfAStock = 100;

const ChoiceItems sourceKinds{
    {ProductionOrders, "Üretim  Siparişleri"}, {JobOrders, "Üretim İş Emirleri"}, {OfAStock, "Stok"}};

/// Where the lots of a bulk blockage come from.
class TfrmStockLotsBlockKaynak final : public TfrmupDBForm {
public:
    TupMemoryData& tmpKaynak = add<TupMemoryData>("tmpKaynak")
                                   .with({{"STOCKID", ftInteger},
                                          {"STOCKNO", ftWideString, 30, "Stok No"},
                                          {"STOCKNAME", ftWideString, 50, "Stok Adı"},
                                          {"GRADEID", ftInteger},
                                          {"GRADENAME", ftWideString, 100, "Nitelik"},
                                          {"GRADEALL", ftBoolean, 0, "Tüm Nitelikleri Bloke Et"},
                                          {"ACIKLAMA", ftWideString, 50, "Blokaj Nedeni?"},
                                          {"KIND", ftInteger, 0, "Kaynak"},
                                          {"SOURCENO", ftWideString, 30, "Kaynak No"}});

private:
    void define() override {
        Caption = "Lot Blokaj Kaynağı";
        declareLookup(tmpKaynak, "STOCKID", {"STOCKNO", "STOCKNAME"});
        declareLookup(tmpKaynak, "GRADEID", {"GRADENAME"});
        tmpKaynak.Open();
        tmpKaynak.Append();
        tmpKaynak["KIND"].OnChange += [this](Field&) { showFieldsOfKind(); };
        layout({
            Fields{Choice{"KIND", "Kaynak", sourceKinds}.named("cbKaynak"),
                   Edit{"SOURCENO", "Kaynak No"}.named("edtKaynakNo").width(20), Lookup{"STOCKNO", "Stok No"}.width(20),
                   Lookup{"STOCKNAME", "Stok Adı"}.width(36), Lookup{"GRADENAME", "Nitelik"}.width(24),
                   Check{"GRADEALL", "Tüm Nitelikleri Bloke Et"}, Edit{"ACIKLAMA", "Blokaj Nedeni?"}.width(36)}
                .on(tmpKaynak),
            Buttons{OkButton{[this] { tmpKaynak.CheckBrowseMode(); }, "Oluştur"}, CancelButton{"Kapat"}},
        });
        get<Control>("edtKaynakNo").OnKeyDown += [this](Control&, KeyEvent& key) {
            if (key.Key == Qt::Key_Return) {
                tmpKaynak.CheckBrowseMode();
                ModalResult = mrOk;
            }
        };
        showFieldsOfKind();
    }

    void showFieldsOfKind() {
        const bool ofAStock = tmpKaynak["KIND"].AsInteger() == OfAStock;
        for (const char* name : {"edtSTOCKNO", "edtSTOCKNAME", "edtGRADENAME", "edtGRADEALL"})
            get<Control>(name).Visible = ofAStock;
        get<Control>("edtKaynakNo").Visible = !ofAStock;
    }
};

class TfrmStockLotsBlock final : public TfrmUpKartForm {
    int deletedLot_ = 0;

    void define() override {
        Caption = "Stok Lot Blokaj İşlemleri";
        master({.table = "VE_STOCKLOTSBLOCK", .key = "STOCKLOTSBLOCKID", .order = "TRANSDATE"});
        list({Column{"STATUS", "Durum"}.choice({{Active, "Aktif"}, {Cancelled, "İptal"}}),
              Column{"LOTNO", "Lot No"}.width(16), Column{"TRANSDATE", "Blokaj Tarihi"},
              Column{"DESCRIPTION", "Blokaj Açıklama"}.width(30), Column{"CANCELDATE", "İptal Tarihi"},
              Column{"CANCELDESCRIPTION", "İptal Açıklama"}.width(30), Column{"ROOT", "Kaynak"}.choice(sourceKinds),
              Column{"ROOTRECEIPTNO", "Kaynak No"}, Column{"OPPLOTNO", "Karşı Lot No"}, Column{"BATCHNO", "Parti No"}});
        group("Blokaj", Lookup{"LOTNO", "Lot No"}.width(20), Edit{"OPPLOTNO", "Karşı Lot No"}.readOnly(),
              Edit{"BATCHNO", "Parti No"}.readOnly(), DateEdit{"TRANSDATE", "Blokaj Tarihi"}.required(),
              Edit{"DESCRIPTION", "Blokaj Açıklama"}.width(36),
              Choice{"STATUS", "Durum", {{Active, "Aktif"}, {Cancelled, "İptal"}}}.required());
        group("İptal ve Kaynak", DateEdit{"CANCELDATE", "İptal Tarihi"},
              Edit{"CANCELDESCRIPTION", "İptal Açıklama"}.width(36), Choice{"ROOT", "Kaynak", sourceKinds},
              Edit{"ROOTID", "Kaynak Ref."}, Edit{"ROOTRECEIPTNO", "Kaynak No"});
        page("Not", Memo{"BLOCKAGENOTE", "Not"}.height(6));
        toolbar(Button{"btnKaynak", "Kaynaktan Oluştur", [this] { blockFromSource(); }}.icon("select").hint(
            "Üretim Siparişi veya İş Emri Numarası Seç"));
        declareLookup(qryMaster, "STOCKLOTSID", {"LOTNO", "OPPLOTNO", "BATCHNO"});
        qryMaster["STOCKLOTSID"].Required = true;
        qryMaster["STOCKLOTSID"].DisplayLabel = "Lot Ref.";
        qryMaster["STOCKLOTSBLOCKID"].DisplayLabel = "Blokaj Ref.";
        qryMaster["STATUS"].OnChange += [this](Field& status) {
            if (status.AsInteger() == Cancelled && qryMaster["CANCELDATE"].IsNull())
                qryMaster["CANCELDATE"] = ServerDate().startOfDay();
        };
    }

    void qryMasterAfterInsert() override {
        TfrmUpKartForm::qryMasterAfterInsert();
        qryMaster["STATUS"] = Active;
        qryMaster["TRANSDATE"] = ServerDate().startOfDay();
    }

    void writeWithRecord() override {
        TfrmUpKartForm::writeWithRecord();
        RefreshLotBlockedFlag(qryMaster["STOCKLOTSID"].AsInteger());
    }

    void qryMasterBeforeDelete() override {
        deletedLot_ = qryMaster.State() == dsInsert ? 0 : qryMaster["STOCKLOTSID"].AsInteger();
        TfrmUpKartForm::qryMasterBeforeDelete();
    }

    void qryMasterAfterDelete() override {
        TfrmUpKartForm::qryMasterAfterDelete();
        if (deletedLot_ > 0)
            RefreshLotBlockedFlag(std::exchange(deletedLot_, 0));
    }

    // Bulk creation

    void blockFromSource() {
        if (qryMaster.editing())
            MessageAbort("Kayıt İşlemini Tamamlamadan İşlem Yapamazsınız.");
        const auto dialog = makeForm<TfrmStockLotsBlockKaynak>(this);
        if (dialog->ShowModal() != mrOk)
            throw Abort();
        const DataSet& source = dialog->tmpKaynak;
        const int kind = source["KIND"].AsInteger();
        const QString number = source["SOURCENO"].AsString().trimmed();
        int sourceId = 0;
        const std::vector<int> lots = lotsOf(source, kind, number, sourceId);
        if (lots.empty()) {
            const auto kindText = std::find_if(sourceKinds.begin(), sourceKinds.end(),
                                               [&](const ChoiceItem& item) { return item.value.toInt() == kind; });
            MessageAbort((kindText == sourceKinds.end() ? QString() : kindText->description) + " / " + number +
                         "Fiş Bulunamadı");
        }
        for (const int lot : lots) {
            const Value lotNo =
                db().scalar("SELECT LOTNO FROM STOCKLOTS WHERE " + CompanyCond() + " AND STOCKLOTSID = :LOT", lot);
            if (db().scalar("SELECT COUNT(*) FROM STOCKLOTSBLOCK WHERE " + CompanyCond() + " AND STOCKLOTSID = :LOT",
                            lot)
                    .toInt() > 0) {
                MsgUyar(lotNo.toString() + " Lot Blokajlı Seçemezsiniz.");
                continue;
            }
            BTNYeniClick();
            qryMaster["ROOT"] = kind;
            if (kind != OfAStock) {
                qryMaster["ROOTRECEIPTNO"] = number;
                qryMaster["ROOTID"] = sourceId;
            }
            qryMaster["STOCKLOTSID"] = lot;
            qryMaster["DESCRIPTION"] = source["ACIKLAMA"].value();
            btnKaydetClick();
        }
    }

    /// The lots that the order or job order produced, or those of the stock that are on hand.
    static std::vector<int> lotsOf(const DataSet& source, int kind, const QString& number, int& sourceId) {
        Values found;
        const auto producedBy = [&](const QString& table, const QString& numberColumn, const QString& idColumn,
                                    const QString& outputColumn) {
            sourceId = db().scalar("SELECT " + idColumn + " FROM " + table + " WHERE " + CompanyCond() + " AND " +
                                       numberColumn + " = :NO",
                                   number)
                           .toInt();
            for (const Values& row :
                 db().select("SELECT STOCKID,STOCKLOTSID FROM PRECEIPTOT WHERE COMPANYID=:COMPANYID "
                             "AND " +
                                 outputColumn + "=:ID AND GRADEID=0 and STOCKLOTSID > 0",
                             session().CompanyId, sourceId)
                     .rows)
                found.push_back(row[1]);
        };
        if (kind == ProductionOrders)
            producedBy("PORDERS", "PORDERSNO", "PORDERSID", "PORDERSID");
        else if (kind == JobOrders)
            producedBy("PJOBORDERPROT", "RECEIPTNO", "RECEIPTID", "PJOBORDERID");
        else if (kind == OfAStock) {
            if (source["STOCKID"].AsInteger() <= 0)
                throw Abort();
            const bool allGrades = source["GRADEALL"].AsBoolean();
            for (const Values& row :
                 db().select("SELECT STOCKLOTSID FROM STOCKTRANS WHERE COMPANYID = :COMPANYID AND STOCKID = :STOCKID "
                             "AND STOCKLOTSID > 0 AND (:ALLGRADES = 1 OR ISNULL(GRADEID, 0) = :GRADEID) "
                             "GROUP BY STOCKLOTSID HAVING SUM(CASE WHEN QENTRY > 0 THEN QENTRY ELSE 0 END) - "
                             "SUM(CASE WHEN QEXIT > 0 THEN QEXIT ELSE 0 END) > 0 ORDER BY STOCKLOTSID",
                             session().CompanyId, source["STOCKID"].AsInteger(), allGrades ? 1 : 0,
                             source["GRADEID"].AsInteger())
                     .rows)
                found.push_back(row[0]);
            if (found.empty())
                MessageAbort("Stok İçin Bloke Edilecek Lot Bulunamadı.");
        } else
            throw Abort();
        std::vector<int> lots;
        for (const Value& lot : found)
            lots.push_back(lot.toInt());
        return lots;
    }
};

} // namespace

const RegisterForm<TfrmStockLotsBlock> lotBlockageSlips{"TfrmStockLotsBlock"};
const RegisterForm<TfrmStockLotsBlockKaynak> lotBlockageSources{"TfrmStockLotsBlockKaynak"};

} // namespace kavrel
